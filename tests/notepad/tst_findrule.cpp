/*
 * Checks notepad::FindRule and the TextCopy it reads, against expected positions and against a
 * plain scan of one whole QString. A FindState carries the needle, the direction, the last search
 * position and a first-find flag. FindRule::next reads and updates that state from a caret, while
 * FindRule::find takes only the copy, needle, start and direction. TextCopy holds the text in
 * pieces of a chosen size, so each case runs at several sizes to catch occurrences that cross
 * pieces. Random edits to a copy are checked against a QString model after every step.
 */
#include "notepad/FindRule.h"

#include <QRandomGenerator>
#include <QTest>

using notepad::FindRule;
using notepad::FindState;
using notepad::TextCopy;

namespace {
// Values for FindState::findDirection; otherDirectionsSearchUp shows that any value but 1 searches
// up.
constexpr int Down = 1;
constexpr int Up = 0;
// Results are compared as value_or(NotFound), so an expected -1 in a row means FindRule returned
// no position.
const qint64 NotFound = -1;
} // namespace

class tst_FindRule : public QObject
{
    Q_OBJECT

private slots:
    // One search from a caret, with the state before it; the occurrence found (or -1)
    // and the last search position it leaves.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<qint64>("caret");
        QTest::addColumn<qint64>("lastPosition");
        QTest::addColumn<bool>("firstFind");
        QTest::addColumn<int>("direction");
        QTest::addColumn<qint64>("found");
        QTest::addColumn<qint64>("lastAfter");

        // In cats the needle occurs at 0, 6 and 11, whatever the case; the string is 15 characters
        // long.
        const QString cats = QStringLiteral("Кот и кот, КОТ.");
        const QString cat = QStringLiteral("кот");
        // A first search down starts at the caret itself, so an occurrence right at the caret is
        // found.
        QTest::newRow("1 first down at the caret") << cats << cat << 0LL << 0LL << true << Down << 0LL << 0LL;
        // A repeated search with the caret on the last position starts one past it: from 0 the
        // next start tried is 1, which reaches 6.
        QTest::newRow("2 repeated down steps off") << cats << cat << 0LL << 0LL << false << Down << 6LL << 6LL;
        QTest::newRow("3 repeated down") << cats << cat << 6LL << 6LL << false << Down << 11LL << 11LL;
        // When nothing is found, lastFindPosition takes the caret; here both are 11.
        QTest::newRow("4 down never wraps") << cats << cat << 11LL << 11LL << false << Down << NotFound << 11LL;
        // Searching up, the first start tried is caret - 2, capped at the last start that still
        // fits: from 15 that is min(13, 12) = 12, which reaches 11.
        QTest::newRow("5 first up from the end") << cats << cat << 15LL << 11LL << true << Up << 11LL << 11LL;
        QTest::newRow("6 repeated up") << cats << cat << 11LL << 11LL << false << Up << 6LL << 6LL;
        QTest::newRow("7 repeated up") << cats << cat << 6LL << 6LL << false << Up << 0LL << 0LL;
        QTest::newRow("8 up never wraps") << cats << cat << 0LL << 0LL << false << Up << NotFound << 0LL;
        QTest::newRow("9 first up at 0 has no candidate") << cats << cat << 0LL << 0LL << true << Up << NotFound << 0LL;
        QTest::newRow("10 caret moved, down from it") << cats << cat << 7LL << 6LL << false << Down << 11LL << 11LL;
        // The caret is at 7, not on the last position 6: up tries 5 first and so passes 6,
        // reaching 0.
        QTest::newRow("11 caret moved, up passes the one just before") << cats << cat << 7LL << 6LL << false << Up << 0LL << 0LL;
        QTest::newRow("12 first down finds the selected word again") << cats << cat << 6LL << 0LL << true << Down << 6LL << 6LL;

        // b starts at 1 = caret - 1, but up tries 2 - 2 = 0 first, so nothing is found and
        // lastFindPosition becomes the caret, 2.
        QTest::newRow("ab: b up from the end") << QStringLiteral("ab") << QStringLiteral("b") << 2LL << 0LL << true << Up << NotFound << 2LL;
        QTest::newRow("ab: a up from the end") << QStringLiteral("ab") << QStringLiteral("a") << 2LL << 0LL << true << Up << 0LL << 0LL;

        // A CR LF break counts as two characters.
        const QString lines = QStringLiteral("one\r\ntwo\r\nOne");
        // In lines the starts are o 0, CR 3, LF 4, t 5, second CR 8, O 10; every character counts,
        // so One is at 10.
        QTest::newRow("crlf: down past two breaks") << lines << QStringLiteral("one") << 1LL << 0LL << true << Down << 10LL << 10LL;
        QTest::newRow("crlf: up over a break") << lines << QStringLiteral("TWO") << 13LL << 0LL << true << Up << 5LL << 5LL;
        QTest::newRow("crlf: caret inside a break") << lines << QStringLiteral("two") << 4LL << 0LL << true << Down << 5LL << 5LL;
        QTest::newRow("lf and lone cr count one") << QStringLiteral("a\nb\rc") << QStringLiteral("c") << 0LL << 0LL << true << Down << 4LL << 4LL;
        QTest::newRow("search text across a break") << lines << QStringLiteral("E\r\nt") << 0LL << 0LL << true << Down << 2LL << 2LL;
        QTest::newRow("search text across a break, up") << lines << QStringLiteral("o\r\nO") << 13LL << 0LL << true << Up << 7LL << 7LL;
        QTest::newRow("search text across a break, repeated up") << QStringLiteral("ab\r\nab\r\nab") << QStringLiteral("B\r\nA")
                                                                 << 5LL << 5LL << false << Up << 1LL << 1LL;
        // Up from 5 tries min(3, 8) = 3, then down to 0, where ONE CR LF fits.
        QTest::newRow("search text across a break, up to the start") << lines << QStringLiteral("ONE\r\n") << 5LL << 0LL << true << Up << 0LL << 0LL;
        QTest::newRow("search text across a break, up passes the one just before")
            << lines << QStringLiteral("e\r\nT") << 3LL << 0LL << true << Up << NotFound << 3LL;
        // Repeated at the end: p is one past the end, p - 2 leaves too few characters, p - 3 fits.
        QTest::newRow("up candidate too close to the end") << QStringLiteral("xab") << QStringLiteral("ab") << 3LL << 3LL << false << Up << 1LL << 1LL;
        QTest::newRow("down from the end") << QStringLiteral("abc") << QStringLiteral("c") << 3LL << 0LL << true << Down << NotFound << 3LL;
        // The repeated search starts one past 0, not past the end of the occurrence at 0, so the
        // overlapping one at 1 is found.
        QTest::newRow("overlapping occurrence down") << QStringLiteral("aaaa") << QStringLiteral("aa") << 0LL << 0LL << false << Down << 1LL << 1LL;
        QTest::newRow("overlapping occurrence up") << QStringLiteral("aaaa") << QStringLiteral("aa") << 2LL << 2LL << false << Up << 1LL << 1LL;

        // Letter case is ignored for Cyrillic and Latin alike, character by character.
        QTest::newRow("case: Latin") << QStringLiteral("xx HeLLo") << QStringLiteral("hello") << 0LL << 0LL << true << Down << 3LL << 3LL;
        QTest::newRow("case: Cyrillic ё") << QStringLiteral("ЕЛКА Ёлка") << QStringLiteral("ёЛКА") << 0LL << 0LL << true << Down << 5LL << 5LL;
        // ß has no one-character upper case: it must stay one character, so positions after it hold.
        QTest::newRow("case: lengths unchanged") << QStringLiteral("ßx straße X") << QStringLiteral("x") << 1LL << 0LL << true << Down << 1LL << 1LL;
        // e x starts at 8 only if ß stays a single character when upper-cased.
        QTest::newRow("case: after ß") << QStringLiteral("ßx straße X") << QStringLiteral("e x") << 0LL << 0LL << true << Down << 8LL << 8LL;

        // No occurrence begins or ends inside one character: between the CR and the LF of
        // a break, or between the halves of a character beyond U+FFFF. Such are passed over.
        const QString crlf = QStringLiteral("a\r\nb\r\nb");
        // In crlf the LF characters sit at 2 and 5, right after a CR, so each LF b would begin
        // inside a break.
        QTest::newRow("split: LF of a CR LF, down") << crlf << QStringLiteral("\nb") << 0LL << 0LL << true << Down << NotFound << 0LL;
        QTest::newRow("split: LF of a CR LF, up") << crlf << QStringLiteral("\nB") << 7LL << 0LL << true << Up << NotFound << 7LL;
        // b CR fits only at 3, where it ends between the CR at 4 and the LF at 5.
        QTest::newRow("split: CR of a CR LF") << crlf << QStringLiteral("b\r") << 0LL << 0LL << true << Down << NotFound << 0LL;
        QTest::newRow("split: a lone LF after one") << QStringLiteral("a\r\nb\nb") << QStringLiteral("\nb") << 0LL << 0LL << true << Down << 4LL << 4LL;
        QTest::newRow("split: a lone LF before one, up") << QStringLiteral("a\nb\r\nb") << QStringLiteral("\nb") << 6LL << 0LL << true << Up << 1LL << 1LL;
        // Repeated from 2, the search starts at 3 and takes the whole break at 4.
        QTest::newRow("split: a whole break") << crlf << QStringLiteral("\r\nB") << 2LL << 2LL << false << Down << 4LL << 4LL;
        // x is at 0 and y at 3; each smile takes two positions, 1 and 2, then 4 and 5.
        const QString smile = QStringLiteral("x\U0001F600y\U0001F600");
        QTest::newRow("split: the low half") << smile << QString(QChar(0xDE00)) << 0LL << 0LL << true << Down << NotFound << 0LL;
        QTest::newRow("split: the high half") << smile << QStringLiteral("x") + QChar(0xD83D) << 0LL << 0LL << true << Down << NotFound << 0LL;
        // Repeated from 1, the search starts at 2, inside the first smile, and reaches the second
        // one at 4.
        QTest::newRow("split: the whole character") << smile << QStringLiteral("\U0001F600") << 1LL << 1LL << false << Down << 4LL << 4LL;
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(qint64, caret);
        QFETCH(qint64, lastPosition);
        QFETCH(bool, firstFind);
        QFETCH(int, direction);
        QFETCH(qint64, found);
        QFETCH(qint64, lastAfter);

        // The same in pieces of every size: occurrences across pieces are found alike.
        for (const qsizetype pieceSize : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(65536)}) {
            FindState state;
            state.findText = needle;
            state.findDirection = direction;
            state.lastFindPosition = lastPosition;
            state.firstFind = firstFind;
            const TextCopy copy(text, pieceSize);
            const auto result = FindRule::next(state, copy, caret);
            QCOMPARE(result.value_or(NotFound), found);
            QCOMPARE(state.lastFindPosition, lastAfter);
            // Every call clears firstFind, whether or not it finds anything.
            QVERIFY(!state.firstFind);
        }
    }

    // Searching again from each occurrence found always moves on, down and up, until
    // nothing is left: never the same place twice.
    void repeatedSearchMovesOn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QList<qint64>>("down");
        // The characters run LF 0, b 1, CR 2, LF 3, b 4, LF 5, B 6, CR 7, b 8, CR 9, LF 10. LF b
        // at 3 and b CR at 1 and 8 split a CR LF, so they are not expected.
        const QString mixed = QStringLiteral("\nb\r\nb\nB\rb\r\n");
        QTest::newRow("LF first") << mixed << QStringLiteral("\nb") << QList<qint64>{0, 5};
        QTest::newRow("CR last") << mixed << QStringLiteral("b\r") << QList<qint64>{6};
        QTest::newRow("letters") << mixed << QStringLiteral("B") << QList<qint64>{1, 4, 6, 8};
    }
    void repeatedSearchMovesOn()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(QList<qint64>, down);
        const TextCopy copy(text, 2);
        for (const int direction : {Down, Up}) {
            // Fields in declaration order: findText, findDirection, lastFindPosition, firstFind.
            FindState state{needle, direction, 0, true};
            qint64 caret = direction == Down ? 0 : text.size();
            QList<qint64> seen;
            while (const auto found = FindRule::next(state, copy, caret)) {
                // Keeps a search that stops moving from looping forever: there cannot be more
                // occurrences than characters.
                QVERIFY(seen.size() < text.size());
                seen.append(*found);
                // Putting the caret on the occurrence makes the next call a repeated search from
                // lastFindPosition.
                caret = *found;
            }
            QList<qint64> expected = down;
            if (direction == Up)
                std::reverse(expected.begin(), expected.end());
            QCOMPARE(seen, expected);
        }
    }

    // Any direction but 1 searches up.
    void otherDirectionsSearchUp()
    {
        // Down from 3 in a a finds nothing. Up tries min(1, 2) = 1, then 0, so a result of 0 shows
        // that 7 searched up.
        FindState state{QStringLiteral("a"), 7, 0, true};
        const TextCopy text(QStringLiteral("a a"));
        QCOMPARE(FindRule::next(state, text, 3).value_or(NotFound), 0LL);
    }

    // Long random texts, searched in every direction from many places, in pieces of
    // several sizes: the same occurrences as a plain scan of the whole string.
    void matchesAPlainScan()
    {
        // A fixed seed makes every run, and so any failure, repeatable.
        QRandomGenerator random(5);
        // ı is an i; Greek iota has four forms that upper-case alike.
        const QString alphabet = QStringLiteral("aAbBiIı\r\n ιΙ\u1FBE\u0345") + QStringLiteral("\U0001F600");
        QString text;
        for (int i = 0; i < 3000; ++i)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        // True where a position lies between the CR and LF of a break or between the two halves of
        // a surrogate pair.
        const auto splits = [&](qint64 pos) {
            return pos > 0 && pos < text.size()
                   && ((text.at(pos - 1) == u'\r' && text.at(pos) == u'\n') || (text.at(pos - 1).isHighSurrogate() && text.at(pos).isLowSurrogate()));
        };
        // Compares each candidate, upper-cased character by character, with the needle, and
        // rejects any whose start or end splits a character. Up uses the same first candidate as
        // FindRule, from - 2 capped at the last start that fits.
        const auto plain = [&](const QString &needle, qint64 from, bool down) -> qint64 {
            const QString upper = notepad::upperEachChar(needle);
            const qint64 last = text.size() - needle.size();
            const auto at = [&](qint64 p) {
                return notepad::upperEachChar(QStringView(text).sliced(p, needle.size())) == upper && !splits(p) && !splits(p + needle.size());
            };
            if (down) {
                for (qint64 p = from; p <= last; ++p)
                    if (at(p))
                        return p;
            } else {
                for (qint64 p = qMin(from - 2, last); p >= 0; --p)
                    if (at(p))
                        return p;
            }
            return NotFound;
        };
        for (const qsizetype pieceSize : {qsizetype(7), qsizetype(64), qsizetype(65536)}) {
            const TextCopy copy(text, pieceSize);
            for (int round = 0; round < 300; ++round) {
                // Starts stop at size - 5, so a needle of up to 4 characters always lies wholly
                // inside the text.
                const qint64 start = random.bounded(int(text.size() - 4));
                QString needle = text.mid(start, 1 + random.bounded(4));
                if (random.bounded(2))
                    needle = needle.toUpper();
                // from may be the text size itself, the caret past the end.
                const qint64 from = random.bounded(int(text.size() + 1));
                for (const bool down : {true, false})
                    QCOMPARE(FindRule::find(copy, needle, from, down).value_or(NotFound), plain(needle, from, down));
            }
        }
    }

    // The copy that the search reads: edits anywhere, in pieces of several sizes, against
    // a plain string; appended text with characters the editor takes as breaks.
    void copyFollowsEdits_data()
    {
        QTest::addColumn<qsizetype>("pieceSize");
        QTest::newRow("1") << qsizetype(1);
        QTest::newRow("3") << qsizetype(3);
        QTest::newRow("16") << qsizetype(16);
    }
    void copyFollowsEdits()
    {
        QFETCH(qsizetype, pieceSize);
        // The seed follows the piece size, so each row runs its own fixed edit sequence.
        QRandomGenerator random{quint32(pieceSize)};
        QString model = QStringLiteral("one\r\ntwo\nthree\rfour");
        TextCopy copy(model, pieceSize);
        const QString pieces[] = {QStringLiteral("x"), QStringLiteral("\r\n"), QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDEF")};
        for (int step = 0; step < 300; ++step) {
            const qint64 at = qint64(random.bounded(quint32(model.size() + 1)));
            // Three times in four under 3 characters are removed, otherwise under 60, never more
            // than remain after at.
            const qint64 removed = qMin(qint64(model.size()) - at, qint64(random.bounded(random.bounded(4) ? 3 : 60)));
            QString added;
            for (int i = int(random.bounded(3)); i > 0; --i)
                added += pieces[random.bounded(int(std::size(pieces)))];
            copy.replace(at, removed, added);
            model.replace(at, removed, added);
            QCOMPARE(copy.size(), qint64(model.size()));
            QCOMPARE(copy.toString(), model);
            // After each edit every piece is non-empty unless it is the only one, is at most twice
            // pieceSize, and matches the model at its start.
            for (int i = 0; i < copy.pieceCount(); ++i) {
                QVERIFY(!copy.piece(i).isEmpty() || copy.pieceCount() == 1);
                QVERIFY(copy.piece(i).size() <= 2 * pieceSize);
                QCOMPARE(copy.piece(i), QStringView(model).sliced(copy.pieceStart(i), copy.piece(i).size()));
            }
            const qint64 probe = qint64(random.bounded(quint32(model.size() + 1)));
            QCOMPARE(copy.mid(probe, 5), model.mid(probe, 5));
            // The model holds no surrogates, so here only a position between CR and LF splits a
            // character.
            QCOMPARE(copy.splitsCharacter(probe), probe > 0 && probe < model.size() && model.at(probe - 1) == u'\r' && model.at(probe) == u'\n');
        }
        // Typing at one place: the piece it goes into is split before it grows past twice
        // its size.
        const qint64 middle = model.size() / 2;
        // Inserts 5 * pieceSize characters one after another at the same place.
        for (qint64 i = 0; i < 5 * pieceSize; ++i) {
            copy.replace(middle + i, 0, u"y");
            model.insert(middle + i, u'y');
        }
        QCOMPARE(copy.toString(), model);
        for (int i = 0; i < copy.pieceCount(); ++i)
            QVERIFY(copy.piece(i).size() <= 2 * pieceSize);

        // Emptied, the copy keeps a single empty piece, which the check at 300 allows.
        copy.replace(0, copy.size(), QString());
        QCOMPARE(copy.size(), 0);
        QCOMPARE(copy.pieceCount(), 1);

        // append puts the given break in place of each U+2029, so the first call adds a CR LF b
        // and the second a lone LF.
        copy.append(QStringLiteral("a\u2029b"), u"\r\n");
        copy.append(QString(QChar(0x2029)), u"\n");
        QCOMPARE(copy.toString(), QStringLiteral("a\r\nb\n"));
    }
};

QTEST_GUILESS_MAIN(tst_FindRule)
#include "tst_findrule.moc"
