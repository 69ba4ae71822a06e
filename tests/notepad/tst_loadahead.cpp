// A file's pieces made ready for the box: taken in order they give the file's text,
// the kind of each of its breaks and its first warning, whatever the pieces' size and
// whether a thread of their own or the taker makes them; a load given up midway ends.
#include "notepad/LoadAhead.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace notepad;

namespace {

struct Taken {
    QString text;
    std::vector<Break> kinds;
    QStringList warnings;
    int pieces = 0;
    Break newBreak = Break::None;
    bool odd = false;
};

Taken takeAll(LoadAhead &ahead, qsizetype first, qsizetype size, bool ownThread)
{
    Taken all;
    const auto add = [&all](const LoadPiece &piece) {
        all.text += piece.text;
        all.kinds.insert(all.kinds.end(), piece.kinds.cbegin(), piece.kinds.cend());
        if (!piece.warning.isEmpty())
            all.warnings.append(piece.warning);
        all.newBreak = piece.newBreak;
        all.odd = all.odd || piece.odd;
        ++all.pieces;
    };
    add(ahead.first(first));
    ahead.start(size, 2, ownThread);
    while (std::optional<LoadPiece> piece = ahead.take())
        add(*piece);
    return all;
}

QByteArray lines(int n, const QByteArray &line, const QByteArray &brk)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += line + QByteArray::number(i) + brk;
    return out;
}

} // namespace

class TestLoadAhead : public QObject
{
    Q_OBJECT
private slots:
    void piecesMakeTheWholeFile_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QString>("text");   // the text the editor gets
        QTest::addColumn<QString>("copy");   // the search copy
        QTest::addColumn<QString>("kinds");  // one letter per break: C (CR LF), L, R
        QTest::addColumn<int>("newBreak");
        QTest::addColumn<QString>("warning");

        QTest::newRow("mixed breaks, CR LF at every cut")
            << "windows-1251" << QByteArray("ab\r\ncd\nef\r\rgh\r\n") << qsizetype(3)
            << "ab\r\ncd\nef\r\rgh\r\n" << "ab\r\ncd\nef\r\rgh\r\n" << "CLRRC" << int(Break::CrLf) << QString();
        QTest::newRow("first break comes late")
            << "windows-1251" << QByteArray("a long first line\nb\r\nc") << qsizetype(4)
            << "a long first line\nb\r\nc" << "a long first line\nb\r\nc" << "LC" << int(Break::Lf) << QString();
        QTest::newRow("no break") << "windows-1251" << QByteArray("just one line") << qsizetype(2)
                                  << "just one line" << "just one line" << "" << int(Break::CrLf) << QString();
        QTest::newRow("empty file") << "windows-1251" << QByteArray() << qsizetype(2) << "" << "" << ""
                                    << int(Break::CrLf) << QString();
        // A separator takes the kind of the file's first break, in the copy too; a
        // separator before any break counts as a CR LF one.
        QTest::newRow("separators") << "UTF-8" << QByteArray("a\xe2\x80\xa9" "b\nc\xe2\x80\xa9" "d") << qsizetype(2)
                                    << QString::fromUtf8("a\xe2\x80\xa9" "b\nc\xe2\x80\xa9" "d") << "a\r\nb\nc\r\nd"
                                    << "CLC" << int(Break::CrLf)
                                    << "The character U+2029 in line 1 becomes a line break in the notepad: "
                                       "saving the file would change it.";
        // A line longer than the pieces comes whole, never cut inside a character.
        const QByteArray longLine = QStringLiteral("жизнь").repeated(100).toUtf8();
        QTest::newRow("lines longer than the pieces")
            << "UTF-8" << QByteArray(longLine + "\n" + longLine + "\r\nend") << qsizetype(7)
            << QString::fromUtf8(longLine + "\n" + longLine + "\r\nend")
            << QString::fromUtf8(longLine + "\n" + longLine + "\r\nend") << "LC" << int(Break::Lf) << QString();
        QTest::newRow("bad byte in a late piece, warned once")
            << "UTF-8" << QByteArray("one\ntwo\nthr\xff\nfour\xff\n") << qsizetype(4)
            << QString::fromUtf8("one\ntwo\nthr\xef\xbf\xbd\nfour\xef\xbf\xbd\n")
            << QString::fromUtf8("one\ntwo\nthr\xef\xbf\xbd\nfour\xef\xbf\xbd\n") << "LLLL" << int(Break::Lf)
            << "Some bytes of this file are not characters of the code page UTF-8: "
               "saving the file would change them.";
        // A byte order mark is a character that saves back as it was, at the start of
        // the file and at the start of any piece.
        QTest::newRow("byte order marks") << "UTF-8" << QByteArray("\xef\xbb\xbf" "ab\n\xef\xbb\xbf" "cd") << qsizetype(3)
                                          << QStringLiteral("\uFEFFab\n\uFEFFcd") << QStringLiteral("\uFEFFab\n\uFEFFcd") << "L"
                                          << int(Break::Lf) << QString();
    }
    void piecesMakeTheWholeFile()
    {
        QFETCH(QString, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, size);
        QFETCH(QString, text);
        QFETCH(QString, copy);
        QFETCH(QString, kinds);
        QFETCH(int, newBreak);
        QFETCH(QString, warning);
        for (const bool ownThread : {true, false}) {
            LoadAhead ahead(bytes, CodePage::forName(codePage));
            const Taken all = takeAll(ahead, size, size, ownThread);
            QVERIFY(ahead.whole());
            QVERIFY(!ahead.take());
            QCOMPARE(all.text, text);
            QString letters;
            for (const Break kind : all.kinds)
                letters += kind == Break::CrLf ? u'C' : kind == Break::Lf ? u'L' : u'R';
            QCOMPARE(letters, kinds);
            QCOMPARE(int(all.newBreak), newBreak);
            QCOMPARE(all.odd, kinds.count(kinds.isEmpty() ? u' ' : kinds.at(0)) != kinds.size());
            QCOMPARE(all.warnings, warning.isEmpty() ? QStringList() : QStringList {warning});
            QCOMPARE(ahead.takeCopy().toString(), copy);
        }
    }

    // Lines broken only by the characters that the editor also takes as breaks come in
    // pieces like any other lines: each piece ends after one of them, whole.
    void separatedLinesComeInPieces_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("copyBreak"); // the separator in the search copy
        QTest::addColumn<QString>("warning");
        const QString becomes = QStringLiteral("The character U+%1 in line 1 becomes a line break in the notepad: "
                                               "saving the file would change it.");
        QTest::newRow("UTF-8, paragraph separators") << "UTF-8" << QStringLiteral("\u2029") << "\r\n" << becomes.arg("2029");
        QTest::newRow("UTF-16LE, paragraph separators") << "UTF-16LE" << QStringLiteral("\u2029") << "\r\n" << becomes.arg("2029");
        QTest::newRow("UTF-16BE, the editor's own breaks") << "UTF-16BE" << QStringLiteral("\uFDD0") << "\r\n" << becomes.arg("FDD0");
        QTest::newRow("UTF-8, line separators") << "UTF-8" << QStringLiteral("\u2028") << QStringLiteral("\u2028") << QString();
        QTest::newRow("UTF-16LE, line separators") << "UTF-16LE" << QStringLiteral("\u2028") << QStringLiteral("\u2028") << QString();
        QTest::newRow("UTF-32LE, line separators") << "UTF-32LE" << QStringLiteral("\u2028") << QStringLiteral("\u2028") << QString();
    }
    void separatedLinesComeInPieces()
    {
        QFETCH(QString, codePage);
        QFETCH(QString, separator);
        QFETCH(QString, copyBreak);
        QFETCH(QString, warning);
        // U+2900 U+0020 and U+00FD U+D000 hold the bytes of U+2029 (UTF-16LE) and of
        // U+FDD0 (UTF-16BE) across two characters.
        QString text;
        for (int i = 0; i < 3000; ++i)
            text += QStringLiteral("строка \u2900 \u00FD\uD000 ") + QString::number(i) + separator;
        text += QStringLiteral("end");
        const auto cp = CodePage::forName(codePage);
        QByteArray bytes;
        qsizetype bad = -1;
        QVERIFY(cp->encode(text, &bytes, &bad));
        LoadAhead ahead(bytes, cp);
        // Sizes that fall inside a separator's bytes.
        QStringList pieces {ahead.first(1001).text};
        ahead.start(997, 2);
        while (std::optional<LoadPiece> piece = ahead.take())
            pieces.append(piece->text);
        QVERIFY(pieces.size() > 20);
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
            QVERIFY2(pieces[i].endsWith(separator), qPrintable(pieces[i].right(20)));
        QCOMPARE(pieces.join(QString()), text);
        QCOMPARE(ahead.takeCopy().toString(), QString(text).replace(separator, copyBreak));

        LoadAhead again(bytes, cp);
        const Taken all = takeAll(again, 1001, 997, false);
        QCOMPARE(all.text, text);
        QCOMPARE(all.warnings, warning.isEmpty() ? QStringList() : QStringList {warning});
    }

    // The editor's own text is cut the same way: after any character that begins a
    // line, never between a CR and its LF, a line longer than the size whole.
    void editorSlicesEndAfterEveryBreak_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QList<qsizetype>>("ends");
        QTest::newRow("paragraph separators") << QStringLiteral("ab\u2029cd\u2029ef") << qsizetype(4) << QList<qsizetype> {3, 6, 8};
        QTest::newRow("line separators") << QStringLiteral("ab\u2028cd\u2028ef") << qsizetype(4) << QList<qsizetype> {3, 6, 8};
        QTest::newRow("the editor's own breaks") << QStringLiteral("a\uFDD0b\uFDD1c") << qsizetype(2) << QList<qsizetype> {2, 4, 5};
        QTest::newRow("mixed, CR LF whole") << QStringLiteral("a\r\nb\u2029c\nd") << qsizetype(2) << QList<qsizetype> {3, 5, 7, 8};
        QTest::newRow("a line longer than the size") << QStringLiteral("abcdef\u2029g") << qsizetype(2) << QList<qsizetype> {7, 8};
    }
    void editorSlicesEndAfterEveryBreak()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, size);
        QFETCH(QList<qsizetype>, ends);
        QList<qsizetype> got;
        for (qsizetype next = 0; next < text.size(); next = got.back())
            got.append(sliceEnd(reinterpret_cast<const char16_t *>(text.constData()), text.size(), next, size));
        QCOMPARE(got, ends);
    }

    void manyPiecesInOrder()
    {
        // Pieces far smaller than the file, two at most waiting: every piece comes, in
        // the file's order, and no piece is cut inside a line break.
        const QByteArray bytes = lines(20000, "строка ", "\r\n");
        const auto cp = CodePage::forName(QStringLiteral("UTF-8"));
        LoadAhead ahead(bytes, cp);
        const Taken all = takeAll(ahead, 100, 1000, true);
        QCOMPARE(all.text, cp->decode(bytes));
        QVERIFY(all.pieces > 100);
        QCOMPARE(all.kinds, std::vector<Break>(20000, Break::CrLf));
    }

    void givenUpMidway()
    {
        // The taker stops taking while the maker waits for room: the end returns at once.
        const QByteArray bytes = lines(200000, "line ", "\n");
        QElapsedTimer timer;
        timer.start();
        {
            LoadAhead ahead(bytes, CodePage::forName(QStringLiteral("windows-1251")));
            ahead.first(1000);
            ahead.start(1000, 2);
            QVERIFY(ahead.take());
            QTest::qWait(20);
            QVERIFY(!ahead.whole());
        }
        QVERIFY(timer.elapsed() < 5000);
    }
};

QTEST_GUILESS_MAIN(TestLoadAhead)
#include "tst_loadahead.moc"
