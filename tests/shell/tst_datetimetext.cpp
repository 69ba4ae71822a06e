// Date-time values and their text forms in pinned locales.
#include "platform/DateTimeText.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// "system" is the one name given special meaning. It yields the process's system locale, which one
// roundTrip row uses; every other name, "C" included, goes straight to QLocale's constructor.
QLocale localeNamed(const QString& name)
{
    return name == QLatin1String("system") ? QLocale::system() : QLocale(name);
}

// 9 March 2024 is day 45360.
constexpr double kMar9 = 45360;

// The C library's locales the tests pin, compiled into a folder of the test's own, so that
// the test does not depend on which locales the machine has made.
bool compileLocales(const QString& folder)
{
    // Each of the three locales is compiled from its source with the UTF-8 charmap into
    // folder/<name>.UTF-8. The first one that leaves no LC_TIME file stops the loop and fails the
    // whole set.
    for (const char* name : {"ru_RU", "en_US", "en_GB"}) {
        QProcess localedef;
        // The arguments go as a list, so no shell parses them. The exit code is not looked at, and
        // each locale gets up to two minutes.
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QString::fromLatin1(name), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                         folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".UTF-8")});
        // localedef warns (and exits 1) over harmless things in the sources; what counts is the result.
        if (!localedef.waitForFinished(120000) || !QFileInfo::exists(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".UTF-8/LC_TIME")))
            return false;
    }
    return true;
}

} // namespace

// A data-driven QtTest: each *_data slot fills a table of named rows, and QtTest runs the slot of
// the same name once per row, which takes the columns by name with QFETCH.
class TestDateTimeText : public QObject
{
    Q_OBJECT

    QTemporaryDir m_locales;

private slots:
    // Runs once, before any test. The C library's locales must exist before the rows that use
    // them, so a failed compile stops everything here with a message that names the setup script.
    void initTestCase()
    {
        QVERIFY2(compileLocales(m_locales.path()), "localedef and the locales' sources are needed: run scripts/setup.sh");
        // LOCPATH is set only after every compile has succeeded, and points the C library's locale
        // loading at the temporary folder. m_locales is a member, so the folder lasts as long as
        // the test object.
        qputenv("LOCPATH", QFile::encodeName(m_locales.path()));
    }

    // A value counts days from 30 Dec 1899 as day 0, with the time as a fraction of a day. For
    // example, 18:00 is 18/24 = 0.75, and 1 Jan 1900 is day 2.
    void values_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<double>("value");
        QTest::newRow("epoch") << QDate(1899, 12, 30) << QTime(0, 0) << 0.0;
        QTest::newRow("epoch 18:00") << QDate(1899, 12, 30) << QTime(18, 0) << 0.75;
        QTest::newRow("next day") << QDate(1899, 12, 31) << QTime(0, 0) << 1.0;
        QTest::newRow("1 Jan 1900") << QDate(1900, 1, 1) << QTime(0, 0) << 2.0;
        QTest::newRow("9 Mar 2024 noon") << QDate(2024, 3, 9) << QTime(12, 0) << kMar9 + 0.5;
        // Before day 0 the fraction runs away from zero. 29 Dec 1899 is day -1, and 06:00 adds
        // 0.25 of a day on the negative side, which gives -1.25 rather than -0.75.
        QTest::newRow("29 Dec 1899 06:00") << QDate(1899, 12, 29) << QTime(6, 0) << -1.25;
        // 1899 is not a leap year, so 1 Jan 1899 lies 363 days before 30 Dec 1899.
        QTest::newRow("1 Jan 1899") << QDate(1899, 1, 1) << QTime(0, 0) << -363.0;
    }
    void values()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(double, value);
        // The date-and-time overload and the QDateTime overload must agree, and splitting the
        // value must give back the row's exact date and time.
        QCOMPARE(dateTimeValue(date, time), value);
        QCOMPARE(dateTimeValue(QDateTime(date, time)), value);
        QCOMPARE(dateOfValue(value), date);
        QCOMPARE(timeOfValue(value), time);
    }

    void timeOfDay()
    {
        QCOMPARE(timeOfDayValue(QTime(0, 0)), 0.0);
        QCOMPARE(timeOfDayValue(QTime(12, 0)), 0.5);
        // 13:37:21 is 49041 seconds, so its value is 49041/86400, about 0.5676.
        QCOMPARE(timeOfDayValue(QTime(13, 37, 21)), (13 * 3600 + 37 * 60 + 21) / 86400.0);
        // The last second of the day, 86399/86400 ≈ 0.9999884, must stay below a whole day.
        QVERIFY(timeOfDayValue(QTime(23, 59, 59)) < 1.0);
        // A fraction just short of midnight rounds to the next day, not to 24:00.
        QCOMPARE(dateOfValue(0.9999999), QDate(1899, 12, 31));
        // 0.9999999 of a day is 86399.99 seconds. The test expects this to count as the next day's
        // midnight, so the date moves on and the time is 00:00.
        QCOMPARE(timeOfValue(0.9999999), QTime(0, 0));
    }

    // Each row gives a locale, the Qt format string that longTimeFormat must derive for it, and
    // the text that longTimeText must write for 15:04:05.600.
    void longTime_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("C") << "C" << "HH:mm:ss" << "15:04:05";
        QTest::newRow("ru_RU") << "ru_RU" << "HH:mm:ss" << "15:04:05";
        QTest::newRow("en_US") << "en_US" << "h:mm:ss AP" << "3:04:05 PM";
        QTest::newRow("zone first") << "zh_CN" << "HH:mm:ss" << "15:04:05";
        // Persian digits, as the locale writes them.
        QTest::newRow("zone in brackets") << "fa_IR" << "H:mm:ss" << "۱۵:۰۴:۰۵";
        QTest::newRow("quoted text kept") << "bg_BG" << "H:mm:ss 'ч'." << "15:04:05 ч.";
    }
    void longTime()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QFETCH(QString, text);
        const QLocale l = localeNamed(locale);
        QCOMPARE(longTimeFormat(l), format);
        // The 600 milliseconds are never shown and never round the seconds up: every row expects
        // 05.
        QCOMPARE(longTimeText(QTime(15, 4, 5, 600), l), text);
    }

    // The medium form is a two-digit 12-hour clock with minutes and the designator. 00:05 becomes
    // "12:05 AM", and 15:04:59 becomes "03:04 PM" because the seconds are dropped, not rounded.
    void mediumTime_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("midnight") << "C" << QTime(0, 5) << "12:05 AM";
        QTest::newRow("noon") << "C" << QTime(12, 0) << "12:00 PM";
        QTest::newRow("afternoon, seconds dropped") << "C" << QTime(15, 4, 59) << "03:04 PM";
        QTest::newRow("morning en_US") << "en_US" << QTime(9, 30) << "09:30 AM";
        // The designator is the C library's: its Russian locale leaves both empty, where Qt's
        // own data says "AM" and "PM".
        QTest::newRow("ru_RU evening") << "ru_RU" << QTime(23, 59) << "11:59 ";
        // The blank before the designator is still written when the designator is empty, which is
        // why both Russian rows end in a blank.
        QTest::newRow("ru_RU morning") << "ru_RU" << QTime(10, 0) << "10:00 ";
        QTest::newRow("designator as the locale writes it") << "en_GB" << QTime(15, 4) << "03:04 pm";
        QTest::newRow("en_US evening") << "en_US" << QTime(22, 0) << "10:00 PM";
    }
    void mediumTime()
    {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QCOMPARE(mediumTimeText(time, localeNamed(locale)), text);
    }

    // Rows that must fail give 0.0, which read() never compares. t1230 is 12.5/24 ≈ 0.5208, half
    // past twelve.
    void read_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        const double t1230 = 12.5 / 24;
        QTest::newRow("C hh:mm") << "C" << "12:30" << true << t1230;
        QTest::newRow("C one-digit hour") << "C" << "7:05" << true << (7 * 60 + 5) / 1440.0;
        QTest::newRow("C seconds") << "C" << "12:30:15" << true << (12 * 3600 + 30 * 60 + 15) / 86400.0;
        QTest::newRow("C blanks around") << "C" << "  12:30 " << true << t1230;
        // PM adds twelve hours. 7:05 PM is 19×60+5 = 1145 minutes, which is 1145/1440 of a day.
        QTest::newRow("C pm") << "C" << "7:05 PM" << true << (19 * 60 + 5) / 1440.0;
        QTest::newRow("C pm lower case") << "C" << "07:05 pm" << true << (19 * 60 + 5) / 1440.0;
        // 12 AM is midnight and 12 PM is noon, so they give 0.0 and 0.5.
        QTest::newRow("C 12 AM") << "C" << "12:00 AM" << true << 0.0;
        QTest::newRow("C 12 PM") << "C" << "12:00 PM" << true << 0.5;
        QTest::newRow("C medium time") << "C" << "03:04 PM" << true << (15 * 60 + 4) / 1440.0;
        QTest::newRow("C midnight") << "C" << "0:00:00" << true << 0.0;
        QTest::newRow("C date") << "C" << "9 Mar 2024" << true << kMar9;
        QTest::newRow("C date and time") << "C" << "9 Mar 2024 12:00:00" << true << kMar9 + 0.5;
        QTest::newRow("C date and 12-hour time") << "C" << "9 Mar 2024 3:00 PM" << true << kMar9 + 0.625;
        // Hours past 23, minutes past 59 and hours past 12 with a designator all make the text
        // invalid. So do words, bare digits, empty or blank text, and anything left over after a
        // time.
        QTest::newRow("C 25 hours") << "C" << "25:00" << false << 0.0;
        QTest::newRow("C 60 minutes") << "C" << "12:60" << false << 0.0;
        QTest::newRow("C 13 PM") << "C" << "13:00 PM" << false << 0.0;
        QTest::newRow("C word") << "C" << "soon" << false << 0.0;
        QTest::newRow("C number") << "C" << "1230" << false << 0.0;
        QTest::newRow("C empty") << "C" << "" << false << 0.0;
        QTest::newRow("C blank") << "C" << " " << false << 0.0;
        QTest::newRow("C time then junk") << "C" << "12:30 x" << false << 0.0;
        QTest::newRow("ru date") << "ru_RU" << "09.03.2024" << true << kMar9;
        QTest::newRow("ru date one-digit") << "ru_RU" << "9.3.2024" << true << kMar9;
        QTest::newRow("ru two-digit year") << "ru_RU" << "09.03.24" << true << kMar9;
        QTest::newRow("ru date and time") << "ru_RU" << "09.03.2024 18:00" << true << kMar9 + 0.75;
        QTest::newRow("ru no 31 February") << "ru_RU" << "31.02.2024" << false << 0.0;
        QTest::newRow("ru before 1900") << "ru_RU" << "01.01.1899" << true << -363.0;
        QTest::newRow("ru before 1900 with time") << "ru_RU" << "29.12.1899 06:00" << true << -1.25;
        QTest::newRow("ru time") << "ru_RU" << "12:30" << true << t1230;
        // 12 PM is noon, so this reads as plain 12:30 even though the Russian locale writes no
        // designator.
        QTest::newRow("ru 12-hour time") << "ru_RU" << "12:30 PM" << true << t1230;
        QTest::newRow("en_US short date") << "en_US" << "3/9/24" << true << kMar9;
        QTest::newRow("en_US four-digit year") << "en_US" << "3/9/2024" << true << kMar9;
        // Two-digit years split between these rows: 30 reads as 1930 and 29 as 2029.
        QTest::newRow("en_US year 1930") << "en_US" << "1/1/30" << true << dateTimeValue(QDate(1930, 1, 1));
        QTest::newRow("en_US year 2029") << "en_US" << "12/31/29" << true << dateTimeValue(QDate(2029, 12, 31));
        QTest::newRow("en_US date and time") << "en_US" << "3/9/24 3:00:00 PM" << true << kMar9 + 0.625;
        QTest::newRow("en_US long time") << "en_US" << "3:04:05 PM" << true << (15 * 3600 + 4 * 60 + 5) / 86400.0;
        QTest::newRow("en_US 24-hour") << "en_US" << "15:04" << true << (15 * 60 + 4) / 1440.0;
        // en_US reads the month first, so 31 is refused as a month instead of being taken as a
        // day.
        QTest::newRow("en_US day-first refused") << "en_US" << "31/12/24" << false << 0.0;
    }
    void read()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const auto got = readDateTime(text, localeNamed(locale));
        QCOMPARE(got.has_value(), valid);
        if (valid)
            QCOMPARE(*got, value);
    }

    // What is written follows the value. No whole day gives the time alone, even for 0.0. No
    // fraction gives the date alone. Both give the date and then the long time.
    void text_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("C time alone") << "C" << 0.5 << "12:00:00";
        QTest::newRow("C midnight is a time") << "C" << 0.0 << "00:00:00";
        QTest::newRow("C date alone") << "C" << kMar9 << "9 Mar 2024";
        QTest::newRow("C date and time") << "C" << kMar9 + 0.5 << "9 Mar 2024 12:00:00";
        QTest::newRow("en_US time") << "en_US" << 0.75 << "6:00:00 PM";
        QTest::newRow("en_US date and time") << "en_US" << kMar9 + 0.625 << "3/9/24 3:00:00 PM";
        QTest::newRow("ru date and time") << "ru_RU" << kMar9 + 0.75 << "09.03.2024 18:00:00";
        QTest::newRow("ru before 1900") << "ru_RU" << -1.25 << "29.12.1899 06:00:00";
    }
    void text()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(dateTimeText(value, localeNamed(locale)), text);
    }

    // What the program writes it must read back: the alarm prompt offers the setting as
    // text, and the minimised caption is read to see whether the minute has moved on.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char* name : {"system", "C", "ru_RU", "en_US", "en_GB", "de_DE", "fi_FI", "ja_JP",
                                 "zh_CN", "ko_KR", "bg_BG", "ar_EG", "fa_IR"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Every value written by dateTimeText must read back as the identical double, in every locale
    // row.
    void roundTrip()
    {
        QFETCH(QString, locale);
        const QLocale l = localeNamed(locale);
        const QList<double> values{0.0,
                                   timeOfDayValue(QTime(0, 0, 1)),
                                   timeOfDayValue(QTime(9, 5, 7)),
                                   timeOfDayValue(QTime(12, 0)),
                                   timeOfDayValue(QTime(23, 59, 59)),
                                   kMar9,
                                   kMar9 + timeOfDayValue(QTime(21, 30, 45))};
        for (double v : values) {
            const QString text = dateTimeText(v, l);
            const auto back = readDateTime(text, l);
            QVERIFY2(back.has_value(), qPrintable(text));
            QCOMPARE(*back, v);
        }
        // All these times have zero seconds, so the seconds that the medium form drops cannot
        // change the minute being compared.
        for (const QTime& t : {QTime(0, 0), QTime(0, 59), QTime(11, 1), QTime(12, 0), QTime(13, 30), QTime(23, 59)}) {
            const QString text = mediumTimeText(t, l);
            const auto back = readDateTime(text, l);
            QVERIFY2(back.has_value(), qPrintable(text));
            // Without a designator the half of the day is not written; the minute always is.
            QCOMPARE(timeOfValue(*back).minute(), t.minute());
            // Hours are compared modulo 12, so either half of the day is accepted. In ru_RU, 13:30
            // is written "01:30 " and may read back as 1, which equals 13 % 12. 00:00 is written
            // "12:00 " and gives 12 % 12 = 0.
            QCOMPARE(timeOfValue(*back).hour() % 12, t.hour() % 12);
        }
    }
};

// The test makes no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestDateTimeText)
#include "tst_datetimetext.moc"
