// The code pages of the notepad's files: every byte of a single-byte code page reads
// as one character and writes back as the same byte; characters a code page lacks are
// refused with their place; code pages with multi-byte characters say when they
// cannot give the bytes back.
#include "notepad/CodePage.h"

#include <QtTest>

using namespace notepad;

class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("windows-1251") << QStringLiteral("windows-1251");
        QTest::newRow("KOI8-R") << QStringLiteral("KOI8-R");
        QTest::newRow("windows-1252") << QStringLiteral("windows-1252");
    }
    void everyByteRoundTrips()
    {
        QFETCH(QString, name);
        // forName always returns an object; an unknown name is reported through isValid rather
        // than a null pointer, as unknownName shows.
        const auto cp = CodePage::forName(name);
        QVERIFY(cp->isValid());
        QVERIFY(cp->isSingleByte());
        // All 256 byte values, in order, so a byte's position in the decoded text is its own
        // value.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        bool exact = false;
        // exact reports whether the decoded text will encode back to the same bytes; it starts
        // false so the check proves decode set it.
        const QString text = cp->decode(all, &exact);
        QVERIFY(exact);
        QCOMPARE(text.size(), 256);
        // 256 distinct characters mean no two bytes read as the same character, which is what lets
        // encode give back the original byte for each one.
        QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256); // one character per byte
        QByteArray back;
        // bad is where encode puts the index of the first character it refuses; it is not looked
        // at when encode succeeds.
        qsizetype bad = -1;
        QVERIFY(cp->encode(text, &back, &bad));
        QCOMPARE(back, all);
    }

    void knownCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Each row holds a code page name, the bytes of the file and the text they must read as;
        // encode must give the same bytes back.
        QTest::newRow("1251 Cyrillic") << QStringLiteral("windows-1251") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2 \xa8\xb8")
                                       << QStringLiteral("Привет Ёё");
        // A byte that the code page leaves undefined still reads as one character and writes back
        // as itself, as every byte must in everyByteRoundTrips.
        QTest::newRow("1251 undefined byte 0x98") << QStringLiteral("windows-1251") << QByteArray("\x98") << QStringLiteral("\u0098");
        // The explicit length 2 is needed because a NUL would end the literal; the expected text
        // likewise adds QChar(0) after the euro sign.
        QTest::newRow("1251 euro and NUL") << QStringLiteral("windows-1251") << QByteArray("\x88\0", 2) << QStringLiteral("€") + QChar(0);
        QTest::newRow("KOI8-R Cyrillic") << QStringLiteral("KOI8-R") << QByteArray("\xf0\xd2\xc9") << QStringLiteral("При");
    }
    void knownCharacters()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const auto cp = CodePage::forName(name);
        QCOMPARE(cp->decode(bytes), text);
        // back starts as "<" and must end up as "<" followed by the bytes: encode appends to what
        // the output already holds.
        QByteArray back("<");
        qsizetype bad = -1;
        QVERIFY(cp->encode(text, &back, &bad));
        QCOMPARE(back, "<" + bytes);
    }

    void refusesWhatItCannotHold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("badIndex");
        // badIndex counts QString positions: in "abü" the ü is at 2, in "Да 中" the 中 is at 3 after
        // two letters and a space.
        QTest::newRow("1251, Latin ü") << QStringLiteral("windows-1251") << QStringLiteral("abü") << 2;
        QTest::newRow("1251, Chinese") << QStringLiteral("windows-1251") << QStringLiteral("Да 中") << 3;
        QTest::newRow("1251, private-use character") << QStringLiteral("windows-1251") << QStringLiteral("\uf798") << 0;
        // Shift_JIS holds the Cyrillic letter at index 0 but refuses the Hebrew one at index 1.
        QTest::newRow("Shift_JIS, Cyrillic ok, Hebrew not") << QStringLiteral("Shift_JIS") << QStringLiteral("Жא") << 1;
    }
    void refusesWhatItCannotHold()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, badIndex);
        const auto cp = CodePage::forName(name);
        QVERIFY(cp->isValid());
        // The output starts as "old" and must still be exactly that after a refusal: a failed
        // encode appends nothing.
        QByteArray out("old");
        qsizetype bad = -1;
        QVERIFY(!cp->encode(text, &out, &bad));
        QCOMPARE(bad, qsizetype(badIndex));
        QCOMPARE(out, QByteArray("old"));
    }

    void multiByteCodePages()
    {
        const auto utf8 = CodePage::forName(QStringLiteral("UTF-8"));
        QVERIFY(utf8->isValid());
        QVERIFY(!utf8->isSingleByte());
        bool exact = false;
        // Well-formed UTF-8, here three two-byte letters and a newline, decodes with exact set.
        QCOMPARE(utf8->decode(QByteArray("\xd0\x9f\xd1\x80\xd0\xb8\n"), &exact), QStringLiteral("При\n"));
        QVERIFY(exact);
        // A byte that is not valid UTF-8 clears exact; the decoded text itself is not checked.
        utf8->decode(QByteArray("a\xff" "b"), &exact);
        QVERIFY(!exact);
        QByteArray out;
        qsizetype bad = -1;
        QVERIFY(utf8->encode(QStringLiteral("При"), &out, &bad));
        QCOMPARE(out, QByteArray("\xd0\x9f\xd1\x80\xd0\xb8"));
    }

    // A byte order mark reads as U+FEFF and so writes back; only a mark that the code
    // page cannot write back (the other byte order of "UTF-16") is read by its order
    // and said to change.
    void byteOrderMarks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exact");
        // A mark at the start and one inside the text are read the same way, as the character
        // U+FEFF.
        QTest::newRow("UTF-8") << "UTF-8" << QByteArray("\xef\xbb\xbf" "a") << QStringLiteral("\uFEFFa") << true;
        QTest::newRow("UTF-8, a mark inside") << "UTF-8" << QByteArray("a\xef\xbb\xbf") << QStringLiteral("a\uFEFF") << true;
        QTest::newRow("UTF-16LE") << "UTF-16LE" << QByteArray("\xff\xfe" "a\0", 4) << QStringLiteral("\uFEFFa") << true;
        QTest::newRow("UTF-16BE") << "UTF-16BE" << QByteArray("\xfe\xff\0a", 4) << QStringLiteral("\uFEFFa") << true;
        QTest::newRow("UTF-16, the machine's order") << "UTF-16" << QByteArray("\xff\xfe" "a\0", 4) << QStringLiteral("\uFEFFa") << true;
        // The only row with exact false: UTF-16 drops the mark of the other byte order and reads
        // the rest by it, so the text holds just the letter.
        QTest::newRow("UTF-16, the other order") << "UTF-16" << QByteArray("\xfe\xff\0a", 4) << QStringLiteral("a") << false;
        QTest::newRow("windows-1251, three letters") << "windows-1251" << QByteArray("\xef\xbb\xbf" "a") << QStringLiteral("п»їa") << true;
        // GB18030 writes U+FEFF as four bytes, which read back as that one character.
        QTest::newRow("GB18030") << "GB18030" << QByteArray("\x84\x31\x95\x33" "a") << QStringLiteral("\uFEFFa") << true;
    }
    void byteOrderMarks()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, exact);
        const auto cp = CodePage::forName(name);
        // isExact starts as the opposite of the expected value, so a decode that never writes it
        // fails the comparison.
        bool isExact = !exact;
        QCOMPARE(cp->decode(bytes, &isExact), text);
        QCOMPARE(isExact, exact);
        // Read in pieces, a byte at a time, it is the same text.
        QString pieces;
        // A piece size of 1 splits every multi-byte character and every mark across calls, so
        // decodeInPieces must carry its state from one piece to the next to give the same text as
        // decode.
        cp->decodeInPieces(bytes, 1, [&pieces](QStringView piece) { pieces += piece; });
        QCOMPARE(pieces, text);
        // Only an exact decode is required to encode back to the original bytes; the other-order
        // UTF-16 row would not.
        if (exact) {
            QByteArray back;
            qsizetype bad = -1;
            QVERIFY(cp->encode(text, &back, &bad));
            QCOMPARE(back, bytes);
        }
    }

    void unknownName()
    {
        // An unknown name gives an invalid code page that still reports the name it was asked for.
        const auto cp = CodePage::forName(QStringLiteral("no-such-code-page"));
        QVERIFY(!cp->isValid());
        QCOMPARE(cp->name(), QStringLiteral("no-such-code-page"));
    }
};

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
