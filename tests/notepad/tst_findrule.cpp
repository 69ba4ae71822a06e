#include "notepad/FindRule.h"

#include <QTest>

using notepad::FindRule;
using notepad::FindState;
using notepad::StringLines;

namespace {
constexpr int Down = 1;
constexpr int Up = 0;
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

        const QString cats = QStringLiteral("Кот и кот, КОТ.");
        const QString cat = QStringLiteral("кот");
        QTest::newRow("1 first down at the caret") << cats << cat << 0LL << 0LL << true << Down << 0LL << 0LL;
        QTest::newRow("2 repeated down steps off") << cats << cat << 0LL << 0LL << false << Down << 6LL << 6LL;
        QTest::newRow("3 repeated down") << cats << cat << 6LL << 6LL << false << Down << 11LL << 11LL;
        QTest::newRow("4 down never wraps") << cats << cat << 11LL << 11LL << false << Down << NotFound << 11LL;
        QTest::newRow("5 first up from the end") << cats << cat << 15LL << 11LL << true << Up << 11LL << 11LL;
        QTest::newRow("6 repeated up") << cats << cat << 11LL << 11LL << false << Up << 6LL << 6LL;
        QTest::newRow("7 repeated up") << cats << cat << 6LL << 6LL << false << Up << 0LL << 0LL;
        QTest::newRow("8 up never wraps") << cats << cat << 0LL << 0LL << false << Up << NotFound << 0LL;
        QTest::newRow("9 first up at 0 has no candidate") << cats << cat << 0LL << 0LL << true << Up << NotFound << 0LL;
        QTest::newRow("10 caret moved, down from it") << cats << cat << 7LL << 6LL << false << Down << 11LL << 11LL;
        QTest::newRow("11 caret moved, up passes the one just before") << cats << cat << 7LL << 6LL << false << Up << 0LL << 0LL;
        QTest::newRow("12 first down finds the selected word again") << cats << cat << 6LL << 0LL << true << Down << 6LL << 6LL;

        QTest::newRow("ab: b up from the end") << QStringLiteral("ab") << QStringLiteral("b") << 2LL << 0LL << true << Up << NotFound << 2LL;
        QTest::newRow("ab: a up from the end") << QStringLiteral("ab") << QStringLiteral("a") << 2LL << 0LL << true << Up << 0LL << 0LL;

        // A CR LF break counts as two characters.
        const QString lines = QStringLiteral("one\r\ntwo\r\nOne");
        QTest::newRow("crlf: down past two breaks") << lines << QStringLiteral("one") << 1LL << 0LL << true << Down << 10LL << 10LL;
        QTest::newRow("crlf: up over a break") << lines << QStringLiteral("TWO") << 13LL << 0LL << true << Up << 5LL << 5LL;
        QTest::newRow("crlf: caret inside a break") << lines << QStringLiteral("two") << 4LL << 0LL << true << Down << 5LL << 5LL;
        QTest::newRow("lf and lone cr count one") << QStringLiteral("a\nb\rc") << QStringLiteral("c") << 0LL << 0LL << true << Down << 4LL << 4LL;
        QTest::newRow("search text across a break") << lines << QStringLiteral("E\r\nt") << 0LL << 0LL << true << Down << 2LL << 2LL;
        QTest::newRow("search text across a break, up") << lines << QStringLiteral("o\r\nO") << 13LL << 0LL << true << Up << 7LL << 7LL;
        QTest::newRow("search text across a break, repeated up") << QStringLiteral("ab\r\nab\r\nab") << QStringLiteral("B\r\nA")
                                                                 << 5LL << 5LL << false << Up << 1LL << 1LL;
        QTest::newRow("search text across a break, up to the start") << lines << QStringLiteral("ONE\r\n") << 5LL << 0LL << true << Up << 0LL << 0LL;
        QTest::newRow("search text across a break, up passes the one just before")
            << lines << QStringLiteral("e\r\nT") << 3LL << 0LL << true << Up << NotFound << 3LL;
        // Repeated at the end: p is one past the end, p - 2 leaves too few characters, p - 3 fits.
        QTest::newRow("up candidate too close to the end") << QStringLiteral("xab") << QStringLiteral("ab") << 3LL << 3LL << false << Up << 1LL << 1LL;
        QTest::newRow("down from the end") << QStringLiteral("abc") << QStringLiteral("c") << 3LL << 0LL << true << Down << NotFound << 3LL;
        QTest::newRow("overlapping occurrence down") << QStringLiteral("aaaa") << QStringLiteral("aa") << 0LL << 0LL << false << Down << 1LL << 1LL;
        QTest::newRow("overlapping occurrence up") << QStringLiteral("aaaa") << QStringLiteral("aa") << 2LL << 2LL << false << Up << 1LL << 1LL;

        // Letter case is ignored for Cyrillic and Latin alike, character by character.
        QTest::newRow("case: Latin") << QStringLiteral("xx HeLLo") << QStringLiteral("hello") << 0LL << 0LL << true << Down << 3LL << 3LL;
        QTest::newRow("case: Cyrillic ё") << QStringLiteral("ЕЛКА Ёлка") << QStringLiteral("ёЛКА") << 0LL << 0LL << true << Down << 5LL << 5LL;
        // ß has no one-character upper case: it must stay one character, so positions after it hold.
        QTest::newRow("case: lengths unchanged") << QStringLiteral("ßx straße X") << QStringLiteral("x") << 1LL << 0LL << true << Down << 1LL << 1LL;
        QTest::newRow("case: after ß") << QStringLiteral("ßx straße X") << QStringLiteral("e x") << 0LL << 0LL << true << Down << 8LL << 8LL;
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

        FindState state;
        state.findText = needle;
        state.findDirection = direction;
        state.lastFindPosition = lastPosition;
        state.firstFind = firstFind;
        const StringLines lines(text);
        const auto result = FindRule::next(state, lines, caret);
        QCOMPARE(result.value_or(NotFound), found);
        QCOMPARE(state.lastFindPosition, lastAfter);
        QVERIFY(!state.firstFind);
    }

    // Any direction but 1 searches up.
    void otherDirectionsSearchUp()
    {
        FindState state{QStringLiteral("a"), 7, 0, true};
        const StringLines lines(QStringLiteral("a a"));
        QCOMPARE(FindRule::next(state, lines, 3).value_or(NotFound), 0LL);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("breaks");
        QTest::newRow("empty") << QString() << QStringList{""} << QStringList{""};
        QTest::newRow("kinds") << QStringLiteral("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"}
                               << QStringList{"\r\n", "\n", "\r", ""};
        QTest::newRow("final break") << QStringLiteral("a\r\n") << QStringList{"a", ""} << QStringList{"\r\n", ""};
        QTest::newRow("lf cr is two breaks") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"}
                                             << QStringList{"\n", "\r", ""};
    }

    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, breaks);
        const StringLines lines(text);
        QCOMPARE(lines.lineCount(), texts.size());
        QString joined;
        for (int i = 0; i < lines.lineCount(); ++i) {
            QCOMPARE(lines.lineText(i), texts.at(i));
            QCOMPARE(lines.lineBreak(i), breaks.at(i));
            QCOMPARE(lines.lineStart(i), qint64(joined.size()));
            QCOMPARE(lines.lineAt(joined.size()), i);
            joined += texts.at(i) + breaks.at(i);
        }
        QCOMPARE(joined, text);
        QCOMPARE(lines.length(), qint64(text.size()));
    }
};

QTEST_GUILESS_MAIN(tst_FindRule)
#include "tst_findrule.moc"
