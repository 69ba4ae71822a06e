/*
 * Exercises the calculator engine with no window: a Calculator wrapper presses keys by their
 * captions and records every message through the engine's message handler instead of showing it.
 * The tests compare the readout after each key, the engine's fields (entry state, pending
 * operator, operand count, point position, left and right values), the messages for division by
 * zero and for numbers out of range, and every short key sequence. text and describe turn the
 * fields' variants into strings, so table rows can give empty, typed and computed values as plain
 * text. Each test makes its own Calculator, so no state passes from one row to the next.
 */
#include "calculator/CalculatorEngine.h"
#include "calculator/NumberText.h"

#include <QTest>

#include <utility>
#include <vector>

using Message = std::pair<QString, QString>; // text, title

namespace {

// An engine whose messages are recorded instead of shown.
struct Calculator {
    CalculatorEngine engine;
    std::vector<Message> messages;

    Calculator()
    {
        // The handler is set before any key, so a message raised in the middle of a key lands in
        // messages in order, text first and title second; divisionByZero replaces it with one that
        // also samples the readout.
        engine.setMessageHandler([this](const QString &text, const QString &title) {
            messages.emplace_back(text, title);
        });
    }

    // Presses one key given by its caption.
    void press(const QString &key)
    {
        // Only a one-character digit goes to digitKey; "C" and "CE" both reach clearKey, so the
        // tables cannot tell them apart; every other caption, "=" included, goes to operatorKey.
        if (key.size() == 1 && key.at(0).isDigit())
            engine.digitKey(key);
        else if (key == u".")
            engine.decimalKey();
        else if (key == u"%")
            engine.percentKey();
        else if (key == u"C" || key == u"CE")
            engine.clearKey();
        else
            engine.operatorKey(key);
    }

    // Presses keys given as captions separated by blanks; returns the readout after each.
    QStringList pressAll(const QString &keys)
    {
        QStringList readouts;
        // Empty parts are skipped, so an empty key string presses nothing and yields an empty
        // list; otherwise there is one readout per key, e.g. "5 + 3 =" gives four.
        for (const QString &key : keys.split(u' ', Qt::SkipEmptyParts)) {
            press(key);
            readouts << engine.readout();
        }
        return readouts;
    }
};

// Any value that holds no QString reads as "<empty>", which is how the tables write a field that
// is not set.
QString text(const CalculatorFields::Text &value)
{
    const QString *t = std::get_if<QString>(&value);
    return t ? *t : QStringLiteral("<empty>");
}

// The "text " and "number " prefixes keep a typed left operand ("text 5.") apart from a computed
// one ("number 8"); a number is written through NumberText::write, so 8.0 reads "number 8".
QString describe(const std::variant<std::monostate, QString, double> &value)
{
    if (const QString *t = std::get_if<QString>(&value))
        return QStringLiteral("text ") + *t;
    if (const double *d = std::get_if<double>(&value))
        return QStringLiteral("number ") + NumberText::write(*d);
    return QStringLiteral("<empty>");
}

// The digits of a number as keys: "1 0 0".
QString keysOf(const QString &number)
{
    // Splits a number into one key per character: "100" becomes "1 0 0", which lets the range
    // tests type numbers hundreds of digits long.
    QStringList keys;
    for (QChar c : number)
        keys << QString(c);
    return keys.join(u' ');
}

QString ones(int count)
{
    // ones(3) is "1 1 1".
    return keysOf(QString(count, u'1'));
}

} // namespace

class TestCalculatorEngine : public QObject {
    Q_OBJECT

private slots:
    void keySequences_data();
    void keySequences();
    void fieldsAfterKeys_data();
    void fieldsAfterKeys();
    void divisionByZero_data();
    void divisionByZero();
    void resetReadoutKeepsTheCalculation();
    void countStopsAtTwo_data();
    void countStopsAtTwo();
    void noSequenceGetsStuck();
    void beyondTheRange_data();
    void beyondTheRange();
};

// In the readouts a typed number keeps a trailing point ("5.") and a computed result has none
// ("8"), so each row shows which keys computed and which only typed.
void TestCalculatorEngine::keySequences_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("readouts");

    // Worked sequences from the first opening.
    QTest::newRow("first digit") << "7" << QStringList{"7."};
    QTest::newRow("leading zeros stay") << "0 7" << QStringList{"0.", "07."};
    QTest::newRow("point and fraction") << "1 2 . 5" << QStringList{"1.", "12.", "12.", "12.5"};
    QTest::newRow("point first") << ". 5" << QStringList{"0.", "0.5"};
    QTest::newRow("second point") << "1 . . 5" << QStringList{"1.", "1.", "1.", "1.5"};
    QTest::newRow("add") << "5 + 3 =" << QStringList{"5.", "5.", "3.", "8"};
    QTest::newRow("chain") << "5 + 3 + 2 =" << QStringList{"5.", "5.", "3.", "8", "2.", "10"};
    QTest::newRow("left to right") << "1 + 2 X 3 =" << QStringList{"1.", "1.", "2.", "3", "3.", "9"};
    QTest::newRow("second = repeats nothing") << "5 + 3 = =" << QStringList{"5.", "5.", "3.", "8", "8"};
    QTest::newRow("number after = starts anew")
        << "5 + 3 = 2 +" << QStringList{"5.", "5.", "3.", "8", "2.", "2."};
    QTest::newRow("minus after = subtracts")
        << "5 + 3 = - 2 =" << QStringList{"5.", "5.", "3.", "8", "8", "2.", "6"};
    // A minus before any number starts a negative number shown as "-0."; after an operator a minus
    // shows a lone "-" until a digit follows.
    QTest::newRow("sign of first number") << "- 5 + 2 =" << QStringList{"-0.", "-5.", "-5.", "2.", "-3"};
    QTest::newRow("sign of right operand") << "5 X - 3 =" << QStringList{"5.", "5.", "-", "-3.", "-15"};
    QTest::newRow("minus minus") << "5 - - 3 =" << QStringList{"5.", "5.", "-", "-3.", "8"};
    QTest::newRow("two signs") << "- -" << QStringList{"-0.", "-0."};
    QTest::newRow("quarter") << "1 / 4 =" << QStringList{"1.", "1.", "4.", "0.25"};
    // After the refused division the readout goes back to the left operand, "10.".
    QTest::newRow("divide by zero") << "1 0 / 0 =" << QStringList{"1.", "10.", "10.", "0.", "10."};
    // The percent key divides the typed number by 100 (10 shows 0.1), and "=" then gives 200 × 0.1
    // = 20; the multiply row below gives the same 20 with "X" as the operator.
    QTest::newRow("percent of the left operand")
        << "2 0 0 + 1 0 % =" << QStringList{"2.", "20.", "200.", "200.", "1.", "10.", "0.1", "20"};
    QTest::newRow("percent") << "5 0 %" << QStringList{"5.", "50.", "0.5"};
    // 1 / 3 shows 0.333333333333333, and multiplying that shown value by 3 gives 0.999999999999999
    // rather than 1: the operand passes through its 15-digit text.
    QTest::newRow("operands pass through 15 digits")
        << "1 / 3 X 3 =" << QStringList{"1.", "1.", "3.", "0.333333333333333", "3.", "0.999999999999999"};
    QTest::newRow("small result in exponent form")
        << "1 / 1 0 0 0 0 0 ="
        << QStringList{"1.", "1.", "1.", "10.", "100.", "1000.", "10000.", "100000.", "1E-05"};
    // 99999999 × 99999999 = 9999999800000001, shown in exponent form as 9.9999998E+15.
    QTest::newRow("large result in exponent form")
        << "9 9 9 9 9 9 9 9 X 9 9 9 9 9 9 9 9 ="
        << QStringList{"9.", "99.", "999.", "9999.", "99999.", "999999.", "9999999.", "99999999.",
                       "99999999.", "9.", "99.", "999.", "9999.", "99999.", "999999.", "9999999.",
                       "99999999.", "9.9999998E+15"};
    QTest::newRow("negative zero result") << "- 0 X 5 =" << QStringList{"-0.", "-0.", "-0.", "5.", "0"};
    // An operator with nothing typed leaves "0."; the "=" after 5 then shows the typed "5."
    // unchanged, with no computation.
    QTest::newRow("operator before any number") << "+ 5 =" << QStringList{"0.", "5.", "5."};

    // Edge cases.
    QTest::newRow("digit after result") << "5 + 3 = 4" << QStringList{"5.", "5.", "3.", "8", "4."};
    QTest::newRow("digit after percentage") << "5 0 % 7" << QStringList{"5.", "50.", "0.5", "7."};
    QTest::newRow("digit after clear") << "1 2 C 3" << QStringList{"1.", "12.", "0.", "3."};
    QTest::newRow("digit after CE") << "1 2 CE 3" << QStringList{"1.", "12.", "0.", "3."};
    QTest::newRow("digit after operator") << "1 2 + 3" << QStringList{"1.", "12.", "12.", "3."};
    QTest::newRow("digit after first sign") << "- 7" << QStringList{"-0.", "-7."};
    QTest::newRow("point after operator")
        << "5 + . 5 =" << QStringList{"5.", "5.", "0.", "0.5", "5.5"};
    QTest::newRow("point after sign of right operand")
        << "5 X - . 5 =" << QStringList{"5.", "5.", "-", "-0.", "-0.5", "-2.5"};
    QTest::newRow("point after first sign") << "- . 5" << QStringList{"-0.", "-0.", "-0.5"};
    QTest::newRow("point while typing")
        << "1 2 . 3 . 4" << QStringList{"1.", "12.", "12.", "12.3", "12.3", "12.34"};
    QTest::newRow("minus computes with two operands")
        << "2 0 0 + 1 0 % - 5 ="
        << QStringList{"2.", "20.", "200.", "200.", "1.", "10.", "0.1", "20", "5.", "15"};
    QTest::newRow("operator while a sign waits")
        << "5 + - X 3 =" << QStringList{"5.", "5.", "-", "-", "-3.", "-3"};
    QTest::newRow("third minus") << "5 - - - 3 =" << QStringList{"5.", "5.", "-", "-", "-3.", "3"};
    QTest::newRow("percent of a lone minus") << "8 / - %" << QStringList{"8.", "8.", "-", "0"};
    QTest::newRow("= with pending =") << "5 = 3 =" << QStringList{"5.", "5.", "3.", "3."};
    QTest::newRow("clear after operator") << "5 + C =" << QStringList{"5.", "5.", "0.", "0."};
    QTest::newRow("clear keeps the operands")
        << "5 + 3 C 2 =" << QStringList{"5.", "5.", "3.", "0.", "2.", "7"};
    QTest::newRow("percent with multiply")
        << "2 0 0 X 1 0 % =" << QStringList{"2.", "20.", "200.", "200.", "1.", "10.", "0.1", "20"};
    QTest::newRow("small exponent reads back")
        << "1 / 1 0 0 0 0 0 = X 2 ="
        << QStringList{"1.", "1.", "1.", "10.", "100.", "1000.", "10000.", "100000.", "1E-05",
                       "1E-05", "2.", "2E-05"};
    // 1E+15 is written in exponent form, while dividing it by 10 gives 1E+14, written out in full
    // as 100000000000000.
    QTest::newRow("1E+15 reads back")
        << "1 0 0 0 0 0 0 0 X 1 0 0 0 0 0 0 0 0 = / 1 0 ="
        << QStringList{"1.", "10.", "100.", "1000.", "10000.", "100000.", "1000000.", "10000000.",
                       "10000000.", "1.", "10.", "100.", "1000.", "10000.", "100000.", "1000000.",
                       "10000000.", "100000000.", "1E+15", "1E+15", "1.", "10.", "100000000000000"};
    QTest::newRow("large exponent reads back")
        << "9 9 9 9 9 9 9 9 X 9 9 9 9 9 9 9 9 = / 2 ="
        << QStringList{"9.", "99.", "999.", "9999.", "99999.", "999999.", "9999999.", "99999999.",
                       "99999999.", "9.", "99.", "999.", "9999.", "99999.", "999999.", "9999999.",
                       "99999999.", "9.9999998E+15", "9.9999998E+15", "2.", "4.9999999E+15"};
}

// Every engine starts with the readout "0.", before any key.
void TestCalculatorEngine::keySequences()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, readouts);
    Calculator calculator;
    QCOMPARE(calculator.engine.readout(), QStringLiteral("0."));
    QCOMPARE(calculator.pressAll(keys), readouts);
}

void TestCalculatorEngine::fieldsAfterKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("entryState");
    QTest::addColumn<QString>("pendingOperator");
    QTest::addColumn<int>("operandCount");
    // afterPoint turns to -1 once the point is typed and stays there for the digits after it; the
    // start state and the digit rows have 0.
    QTest::addColumn<int>("afterPoint");
    QTest::addColumn<QString>("leftValue");
    QTest::addColumn<QString>("rightValue");

    QTest::newRow("start") << "" << "<empty>" << "<empty>" << 0 << 0 << "<empty>" << "<empty>";
    QTest::newRow("digit") << "5" << "NUMS" << "<empty>" << 0 << 0 << "<empty>" << "<empty>";
    QTest::newRow("point") << "5 ." << "NUMS" << "<empty>" << 0 << -1 << "<empty>" << "<empty>";
    QTest::newRow("digit after point") << "5 . 2" << "NUMS" << "<empty>" << 0 << -1 << "<empty>"
                                       << "<empty>";
    QTest::newRow("clear") << "5 . C" << "CE" << "<empty>" << 0 << 0 << "<empty>" << "<empty>";
    QTest::newRow("percent") << "5 %" << "OPS" << "%" << 1 << 0 << "<empty>" << "<empty>";
    QTest::newRow("first operand") << "5 +" << "OPS" << "+" << 1 << 0 << "text 5." << "<empty>";
    QTest::newRow("first sign") << "-" << "NEG" << "<empty>" << 0 << 0 << "<empty>" << "<empty>";
    QTest::newRow("sign of right operand")
        << "5 X -" << "NEG" << "X" << 1 << 0 << "text 5." << "<empty>";
    // Here the "X" keeps the pending "+" and the NEG state, and the left value becomes the text
    // "-".
    QTest::newRow("operator while a sign waits")
        << "5 + - X" << "NEG" << "+" << 1 << 0 << "text -" << "<empty>";
    // A computed result is stored as a number with the right operand kept as typed; "5 = 3 ="
    // keeps the text "3." instead, since nothing was computed.
    QTest::newRow("result is a number")
        << "5 + 3 =" << "OPS" << "=" << 1 << 0 << "number 8" << "3.";
    QTest::newRow("= keeps the text") << "5 = 3 =" << "OPS" << "=" << 1 << 0 << "text 3." << "3.";
    QTest::newRow("clear keeps count and operator")
        << "5 + 3 C" << "CE" << "+" << 1 << 0 << "text 5." << "<empty>";
    QTest::newRow("two operands after percent")
        << "2 + 1 %" << "OPS" << "%" << 2 << 0 << "text 2." << "<empty>";
}

void TestCalculatorEngine::fieldsAfterKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, entryState);
    QFETCH(QString, pendingOperator);
    QFETCH(int, operandCount);
    QFETCH(int, afterPoint);
    QFETCH(QString, leftValue);
    QFETCH(QString, rightValue);

    Calculator calculator;
    calculator.pressAll(keys);
    const CalculatorFields &fields = calculator.engine.fields();
    QCOMPARE(text(fields.EntryState), entryState);
    QCOMPARE(text(fields.PendingOperator), pendingOperator);
    QCOMPARE(int(fields.OperandCount), operandCount);
    QCOMPARE(int(fields.AfterPoint), afterPoint);
    QCOMPARE(describe(fields.LeftValue), leftValue);
    QCOMPARE(text(fields.RightValue), rightValue);
}

void TestCalculatorEngine::divisionByZero_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("readout");     // right after the key that divides
    QTest::addColumn<QString>("leftValue");
    QTest::addColumn<QString>("pendingOperator");
    QTest::addColumn<QString>("thenKeys");
    QTest::addColumn<QString>("thenReadout"); // the keys go on from there

    // "readout" is checked right after the keys; in the last row the "+" performs 6 / 0, the left
    // value stays the number 6 and "+" becomes pending, so "2 =" gives 8.
    QTest::newRow("typed left operand") << "1 0 / 0 =" << "10." << "text 10." << "=" << "4 =" << "4.";
    QTest::newRow("zero with point") << "5 / 0 0 . 0 =" << "5." << "text 5." << "=" << "" << "5.";
    QTest::newRow("negative zero") << "5 / - 0 =" << "5." << "text 5." << "=" << "" << "5.";
    QTest::newRow("previous result")
        << "2 X 3 / 0 +" << "6" << "number 6" << "+" << "2 =" << "8";
}

void TestCalculatorEngine::divisionByZero()
{
    QFETCH(QString, keys);
    QFETCH(QString, readout);
    QFETCH(QString, leftValue);
    QFETCH(QString, pendingOperator);
    QFETCH(QString, thenKeys);
    QFETCH(QString, thenReadout);

    Calculator calculator;
    // The message comes in the middle of the key: the readout still shows the zero then.
    QString readoutDuringMessage;
    // Sampling the readout inside the handler checks the order within the key: the message comes
    // while the readout still reads as zero, before the left operand is put back.
    calculator.engine.setMessageHandler([&](const QString &text, const QString &title) {
        calculator.messages.emplace_back(text, title);
        readoutDuringMessage = calculator.engine.readout();
    });
    calculator.pressAll(keys);

    // Exactly one message, whatever the row; the keys that follow must not raise another, as the
    // second count check shows.
    QCOMPARE(calculator.messages.size(), std::size_t(1));
    QCOMPARE(calculator.messages[0].first, QStringLiteral("Can't divide by zero"));
    QCOMPARE(calculator.messages[0].second, QStringLiteral("Calculator"));
    QVERIFY(NumberText::read(readoutDuringMessage) == 0.0);

    const CalculatorFields &fields = calculator.engine.fields();
    QCOMPARE(calculator.engine.readout(), readout);
    QCOMPARE(describe(fields.LeftValue), leftValue);
    // After a dropped division the engine is left as after an operator key: one operand and the
    // OPS state.
    QCOMPARE(int(fields.OperandCount), 1);
    QCOMPARE(text(fields.EntryState), QStringLiteral("OPS"));
    QCOMPARE(text(fields.PendingOperator), pendingOperator);

    calculator.pressAll(thenKeys);
    QCOMPARE(calculator.engine.readout(), thenReadout);
    QCOMPARE(calculator.messages.size(), std::size_t(1));
}

// The window puts the readout back to "0." when it loads again; the calculation goes on.
void TestCalculatorEngine::resetReadoutKeepsTheCalculation()
{
    // "5 +" leaves a left operand and a pending "+", which must survive resetReadout; "3 =" then
    // still gives 5 + 3 = 8.
    Calculator calculator;
    calculator.pressAll(QStringLiteral("5 +"));
    const CalculatorFields before = calculator.engine.fields();

    calculator.engine.resetReadout();
    QCOMPARE(calculator.engine.readout(), QStringLiteral("0."));
    const CalculatorFields &after = calculator.engine.fields();
    QCOMPARE(describe(after.LeftValue), describe(before.LeftValue));
    QCOMPARE(text(after.EntryState), text(before.EntryState));
    QCOMPARE(text(after.PendingOperator), text(before.PendingOperator));
    QCOMPARE(after.OperandCount, before.OperandCount);

    QCOMPARE(calculator.pressAll(QStringLiteral("3 =")), (QStringList{"3.", "8"}));
}

// The operand count must never pass 2, however often the percent key repeats.
void TestCalculatorEngine::countStopsAtTwo_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("readouts");

    // A second percent replaces the right operand.
    QTest::newRow("percent twice")
        << "2 0 0 + 1 0 % % ="
        << QStringList{"2.", "20.", "200.", "200.", "1.", "10.", "0.1", "0.001", "0.2"};
    // A number typed after the percent key is the right operand of the pending "%".
    QTest::newRow("number after percent")
        << "2 0 0 + 1 0 % 5 + 1 ="
        << QStringList{"2.", "20.", "200.", "200.", "1.", "10.", "0.1", "5.", "1000", "1.", "1001"};
    QTest::newRow("operators compute again")
        << "2 0 0 + 1 0 % % % + 3 ="
        << QStringList{"2.", "20.", "200.", "200.", "1.", "10.", "0.1", "0.001", "1E-05", "0.002",
                       "3.", "3.002"};
    QTest::newRow("percent without operator")
        << "5 0 % % % ="
        << QStringList{"5.", "50.", "0.5", "0.005", "5E-05", "0"};
}

void TestCalculatorEngine::countStopsAtTwo()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, readouts);
    Calculator calculator;
    QStringList seen;
    // The count is checked after every key, not only at the end, and the failure names the key
    // that broke it.
    for (const QString &key : keys.split(u' ')) {
        calculator.press(key);
        seen << calculator.engine.readout();
        QVERIFY2(calculator.engine.fields().OperandCount <= 2, qPrintable(key));
    }
    QCOMPARE(seen, readouts);
}

// Every sequence of up to five keys leaves a readout that reads as a number and a
// calculator that still computes: "C = 2 + 3 =" then always gives 5.
void TestCalculatorEngine::noSequenceGetsStuck()
{
    // Ten keys and lengths up to five: digits counts in base ten through all 10^5 sequences of
    // five keys, and for each the prefixes of lengths 1 to 5 are replayed, so the short sequences
    // are tried many times over.
    const QStringList alphabet{"5", "0", ".", "+", "-", "X", "/", "=", "%", "C"};
    const int length = 5;
    std::vector<int> digits(length, 0);
    for (;;) {
        for (int used = 1; used <= length; ++used) {
            Calculator calculator;
            QStringList sequence;
            for (int i = 0; i < used; ++i) {
                sequence << alphabet[digits[i]];
                calculator.press(alphabet[digits[i]]);
            }
            const QString readout = calculator.engine.readout();
            const qint16 count = calculator.engine.fields().OperandCount;
            // The readout must read back as a number and the count must lie within 0 to 2.
            if (count < 0 || count > 2 || !NumberText::read(readout)) {
                QFAIL(qPrintable(sequence.join(u' ') + " leaves count " + QString::number(count)
                                 + " and readout " + readout));
            }
            // After any sequence, clearing and computing 2 + 3 must show "5": no state stays
            // stuck.
            calculator.pressAll(QStringLiteral("C = 2 + 3 ="));
            if (calculator.engine.readout() != u"5")
                QFAIL(qPrintable(sequence.join(u' ') + " then C = 2 + 3 = shows "
                                 + calculator.engine.readout()));
        }
        // digits[0] is the lowest place; a place that reaches ten goes back to 0 and carries, e.g.
        // {9,9,0,0,0} becomes {0,0,1,0,0}; when the carry runs past the last place every sequence
        // has been tried.
        int i = 0;
        while (i < length && ++digits[i] == int(alphabet.size()))
            digits[i++] = 0;
        if (i == length)
            break;
    }
}

void TestCalculatorEngine::beyondTheRange_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("readout");
    QTest::addColumn<QString>("thenKeys");
    QTest::addColumn<QString>("thenReadout");

    // e308 is 1E+308 written out in full, close to the largest double, about 1.8E+308.
    const QString e308 = "1" + QString(308, u'0');
    const QString e100 = "1" + QString(100, u'0');

    // A digit that would make the typed number too large is refused.
    QTest::newRow("typed number")
        << keysOf(e308 + "0") << 1 << e308 + "." << ". 5 + 1 =" << "1E+308";
    QTest::newRow("typed negative number")
        << "- " + keysOf("2" + QString(308, u'0')) << 1 << "-2" + QString(307, u'0') + "."
        << "X 1 =" << "-2E+307";
    QTest::newRow("digits after the point are taken")
        << keysOf(e308) + " . " + ones(50) << 0 << e308 + "." + QString(50, u'1') << "" << "";
    // A result that is too large leaves the left operand as it was.
    QTest::newRow("product of typed numbers")
        << keysOf(e308) + " X 1 0 =" << 1 << e308 + "." << "/ 1 0 =" << "1E+307";
    QTest::newRow("repeated multiplication")
        << keysOf(e100) + " X " + keysOf(e100) + " X " + keysOf(e100) + " X " + keysOf(e100) + " +"
        << 1 << "1E+300" << "1 =" << "1E+300";
    QTest::newRow("quotient")
        << keysOf(e308) + " / . 1 =" << 1 << e308 + "." << "" << "";
    QTest::newRow("negative sum")
        << "- " + keysOf(e308) + " - " + keysOf(e308) + " =" << 1 << "-" + e308 + "."
        << "/ 2 =" << "-5E+307";
    // The largest double is a number, but its 15-digit text would not read back.
    QTest::newRow("rounds past the range")
        << keysOf("17976931348623157" + QString(292, u'0')) + " + 0 =" << 1
        << "17976931348623157" + QString(292, u'0') + "." << "/ 2 =" << "8.98846567431158E+307";
    QTest::newRow("too small is zero")
        << ". " + keysOf(QString(299, u'0') + "1") + " X . " + keysOf(QString(299, u'0') + "1") + " ="
        << 0 << "0" << "" << "";
}

void TestCalculatorEngine::beyondTheRange()
{
    QFETCH(QString, keys);
    QFETCH(int, messages);
    QFETCH(QString, readout);
    QFETCH(QString, thenKeys);
    QFETCH(QString, thenReadout);

    Calculator calculator;
    calculator.pressAll(keys);
    // Every message in these rows must be the range message; a count of 0 means none was raised.
    QCOMPARE(int(calculator.messages.size()), messages);
    for (const Message &message : calculator.messages) {
        QCOMPARE(message.first, QStringLiteral("Number too large"));
        QCOMPARE(message.second, QStringLiteral("Calculator"));
    }
    QCOMPARE(calculator.engine.readout(), readout);
    // Whatever was refused, the readout must still read back as a number.
    QVERIFY(NumberText::read(calculator.engine.readout()));
    // A refused digit leaves the number being typed; a dropped result ends like a division.
    if (messages > 0 && text(calculator.engine.fields().EntryState) != u"NUMS") {
        QCOMPARE(int(calculator.engine.fields().OperandCount), 1);
        QCOMPARE(text(calculator.engine.fields().EntryState), QStringLiteral("OPS"));
    }

    // An empty thenKeys skips the follow-up; otherwise the keys must compute normally and raise no
    // further message.
    if (!thenKeys.isEmpty()) {
        calculator.pressAll(thenKeys);
        QCOMPARE(calculator.engine.readout(), thenReadout);
        QCOMPARE(int(calculator.messages.size()), messages);
    }
}

// The engine needs no QApplication, so the tests run without one.
QTEST_APPLESS_MAIN(TestCalculatorEngine)
#include "tst_calculatorengine.moc"
