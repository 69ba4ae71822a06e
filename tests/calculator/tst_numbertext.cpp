/*
 * Checks NumberText's conversion between doubles and readout text, without any window. Writing
 * keeps at most 15 significant digits and drops trailing zeros; it uses exponent form below 0.0001
 * and from 1e15 up. Reading takes the leading number of the text, reads text without digits as 0,
 * and gives no value beyond the double range. writeInRange gives nothing for values whose written
 * text would not read back, and both directions ignore the default locale.
 */
#include "calculator/NumberText.h"

#include <QLocale>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <limits>

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void write_data();
    void write();
    void writtenTextReadsBack_data();
    void writtenTextReadsBack();
    void read_data();
    void read();
    void readBeyondRange_data();
    void readBeyondRange();
    void writeInRange_data();
    void writeInRange();
    void ignoresTheLocale();
};

void TestNumberText::write_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("8") << 8.0 << "8";
    QTest::newRow("-15") << -15.0 << "-15";
    QTest::newRow("0.25") << 0.25 << "0.25";
    QTest::newRow("one third") << 1.0 / 3.0 << "0.333333333333333";
    // Rounded to 15 digits, sqrt(2) is 1.41421356237310; the trailing zero is dropped.
    QTest::newRow("square root of 2") << std::sqrt(2.0) << "1.4142135623731";
    QTest::newRow("0.0001") << 0.0001 << "0.0001";
    QTest::newRow("0.00001") << 0.00001 << "1E-05";
    QTest::newRow("1e15") << 1e15 << "1E+15";
    QTest::newRow("1.5e20") << 1.5e20 << "1.5E+20";

    QTest::newRow("zero") << 0.0 << "0";
    // The sign of negative zero is not written.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("largest fixed") << 999999999999999.0 << "999999999999999";
    QTest::newRow("1e14 stays fixed") << 1e14 << "100000000000000";
    // Rounding to 15 digits carries into a sixteenth digit, so the result is written as 1E+15
    // rather than 1000000000000000.
    QTest::newRow("rounds up into exponent form") << 999999999999999.9 << "1E+15";
    QTest::newRow("rounds to 15 digits") << 123456789012345678.0 << "1.23456789012346E+17";
    // In double, 0.1 + 0.2 lies just above 0.3; rounding to 15 digits hides the difference.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("negative below one") << -0.5 << "-0.5";
    QTest::newRow("negative small") << -0.000015 << "-1.5E-05";
    QTest::newRow("three exponent digits") << 1e100 << "1E+100";
    QTest::newRow("tiny") << 1e-300 << "1E-300";
    QTest::newRow("fraction with zeros") << 1000.005 << "1000.005";
    // The product lies just under 1e16 and needs more than 15 digits; rounded, it becomes
    // 9.9999998 in exponent form.
    QTest::newRow("9.9999998e15") << 99999999.0 * 99999999.0 << "9.9999998E+15";
}

void TestNumberText::write()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(NumberText::write(value), text);
}

// Reuses write's rows; only their text column is fetched.
void TestNumberText::writtenTextReadsBack_data()
{
    write_data();
}

// A readout written from a result is read back as the next operand: same number, same text.
void TestNumberText::writtenTextReadsBack()
{
    QFETCH(QString, text);
    const std::optional<double> value = NumberText::read(text);
    QVERIFY(value);
    // Compares text rather than numbers, since the value read back is the rounded one.
    QCOMPARE(NumberText::write(*value), text);
}

void TestNumberText::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("leading zero") << "07." << 7.0;
    QTest::newRow("negative") << "-3." << -3.0;
    QTest::newRow("fraction") << "12.5" << 12.5;
    QTest::newRow("exponent") << "1E-05" << 0.00001;
    QTest::newRow("exponent plus") << "1.5E+20" << 1.5e20;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("minus point") << "-." << 0.0;
    QTest::newRow("no digit before point") << ".5" << 0.5;
    QTest::newRow("no digit after point") << "5." << 5.0;
    QTest::newRow("designed readout") << "0." << 0.0;
    QTest::newRow("plus sign") << "+5" << 5.0;
    QTest::newRow("stops at a letter") << "12abc" << 12.0;
    // Only the point separates the fraction, whatever the locale; a second point, or a comma, ends
    // the number.
    QTest::newRow("stops at a second point") << "1.2.3" << 1.2;
    QTest::newRow("comma is no separator") << "1,5" << 1.0;
    // A second sign ends the number before any digit, so the text reads as 0.
    QTest::newRow("two signs") << "--5" << 0.0;
    // A dangling E, with or without a sign, is not taken into the number.
    QTest::newRow("E without digits") << "1E" << 1.0;
    QTest::newRow("E and sign without digits") << "1E+x" << 1.0;
    QTest::newRow("lower-case e") << "2e3" << 2000.0;
    QTest::newRow("point then exponent") << "5.E2" << 500.0;
    QTest::newRow("largest double") << "1.7976931348623157E+308" << DBL_MAX;
    QTest::newRow("smallest denormal") << "4.94065645841247E-324" << 4.94065645841247e-324;
    // Underflow reads as 0, while overflow gives no value at all.
    QTest::newRow("too small reads as zero") << "1E-400" << 0.0;
    QTest::newRow("long fraction too small") << "0." + QString(400, u'0') + "1" << 0.0;
    QTest::newRow("308 zeros") << "1" + QString(308, u'0') + "." << 1e308;
}

void TestNumberText::read()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    const std::optional<double> read = NumberText::read(text);
    QVERIFY(read);
    QCOMPARE(*read, value);
}

void TestNumberText::readBeyondRange_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("1E+309") << "1E+309";
    QTest::newRow("negative") << "-1E+400";
    // DBL_MAX rounded up to 15 digits lies past the largest double, so it cannot be read.
    QTest::newRow("15 digits of the largest double") << "1.79769313486232E+308";
    QTest::newRow("309 zeros") << "1" + QString(309, u'0') + ".";
    QTest::newRow("huge exponent") << "1E99999999999999999999";
}

void TestNumberText::readBeyondRange()
{
    QFETCH(QString, text);
    QVERIFY(!NumberText::read(text));
}

void TestNumberText::writeInRange_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text"); // empty: nothing

    QTest::newRow("1e308") << 1e308 << "1E+308";
    QTest::newRow("negative 1e308") << -1e308 << "-1E+308";
    // DBL_MAX written to 15 digits is 1.79769313486232E+308, which readBeyondRange shows cannot be
    // read back, so nothing is returned.
    QTest::newRow("largest double rounds past the range") << DBL_MAX << "";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "";
}

void TestNumberText::writeInRange()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    const std::optional<QString> written = NumberText::writeInRange(value);
    QCOMPARE(written.value_or(QString()), text);
}

void TestNumberText::ignoresTheLocale()
{
    const QLocale saved;
    // The German locale writes a comma for the decimal point. The saved default is restored before
    // any QCOMPARE, because a failing comparison returns from the function and would leave the
    // locale set.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString written = NumberText::write(1234.5);
    const std::optional<double> read = NumberText::read(QStringLiteral("12.5"));
    QLocale::setDefault(saved);

    QCOMPARE(written, QStringLiteral("1234.5"));
    QVERIFY(read);
    QCOMPARE(*read, 12.5);
}

// Nothing here shows a widget, so no QApplication is created.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
