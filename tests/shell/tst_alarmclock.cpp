// The clock-and-alarm rules of the main menu, run tick by tick without a window.
#include "platform/DateTimeText.h"
#include "shell/AlarmClock.h"

#include <QtTest>

using shell::AlarmClock;

namespace {

// A minimised tick replaces this caption with the time, as the display rows show.
const QString kDesignedCaption = QStringLiteral("Меню программы");

// A main menu reduced to what the tick reads and writes: the clock label, the caption and
// the window state, with the timer's ticks 500 ms apart.
struct Menu {
    AlarmClock clock;
    QLocale locale;
    QString label;
    QString caption = kDesignedCaption;
    bool minimised = false;
    // Times are stored without milliseconds, so a beep on a tick at 12:01:00.500 is recorded as
    // 12:01:00.
    QList<QTime> beeps;
    QStringList captions; // every caption written

    explicit Menu(const QLocale& l) : locale(l) {}

    // Passes the current state to the clock and applies the result as the window would: it records
    // a beep, writes the label only when asked, and puts the time in the caption.
    void tickAt(QTime now)
    {
        const auto r = clock.tick({now, label, caption, minimised}, locale);
        if (r.beep)
            beeps.append(QTime(now.hour(), now.minute(), now.second()));
        if (r.setLabel)
            label = r.labelText;
        if (r.putTimeInTitle) {
            // Every caption written is also appended to captions, so minimisedRun can check the
            // exact sequence.
            caption = platform::mediumTimeText(now, locale);
            captions.append(caption);
        }
    }
    // Ticks from `from` for `seconds` seconds, every 500 ms (wrapping at midnight).
    void run(QTime from, int seconds)
    {
        // Makes two ticks a second; run(QTime(23, 0), 7200) makes 14400 ticks, the last at
        // 00:59:59.500, because addMSecs wraps past midnight.
        for (int i = 0; i < seconds * 2; ++i)
            tickAt(from.addMSecs(500 * i));
    }
    // Feeds text as if it were typed into the alarm prompt; an empty string is what Cancel gives.
    void enter(const QString& text) { clock.answer(text, locale); }
};

QLocale localeNamed(const QString& name)
{
    // "system" uses the host's locale, so every test that has locale rows also runs under whatever
    // locale the machine has.
    return name == QLatin1String("system") ? QLocale::system() : QLocale(name);
}

void addLocaleRows(const char* what)
{
    // Adds one row per locale, named like "no alarm, ru_RU".
    for (const char* name : {"system", "ru_RU", "en_US"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(what, name))) << QString::fromLatin1(name);
}

} // namespace

class TestAlarmClock : public QObject
{
    Q_OBJECT

private slots:
    void answer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("isValue");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("nextDefault");
        using A = AlarmClock::Answer;
        QTest::newRow("empty or Cancel") << "" << int(A::Off) << false << 0.0 << "";
        // A time is kept as a fraction of a day: 12:30 is 12.5 / 24, about 0.5208, and 7:05 PM is
        // 1145 / 1440.
        QTest::newRow("time") << "12:30" << int(A::Set) << true << 12.5 / 24 << "12:30:00";
        QTest::newRow("12-hour time") << "7:05 PM" << int(A::Set) << true << (19 * 60 + 5) / 1440.0 << "19:05:00";
        // With a date, the whole part counts days and the fraction is the time, so .5 is noon.
        QTest::newRow("date and time") << "9 Mar 2024 12:00" << int(A::Set) << true << 45360.5 << "9 Mar 2024 12:00:00";
        QTest::newRow("date alone") << "9 Mar 2024" << int(A::Set) << true << 45360.0 << "9 Mar 2024";
        // Text that cannot be read is kept as typed and offered again as the next default.
        QTest::newRow("word") << "soon" << int(A::Invalid) << false << 0.0 << "soon";
        QTest::newRow("blank") << " " << int(A::Invalid) << false << 0.0 << " ";
        QTest::newRow("out of range") << "24:00" << int(A::Invalid) << false << 0.0 << "24:00";
    }
    void answer()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(bool, isValue);
        QFETCH(double, value);
        QFETCH(QString, nextDefault);
        // The C locale keeps the parsing of "7:05 PM" and of month names independent of the host.
        const QLocale c("C");
        AlarmClock clock;
        // The value is seeded with 0.25 so that every row shows the answer replaces it; Off leaves
        // an empty string.
        clock.AlarmSetting = 0.25; // an earlier setting is replaced whatever the answer
        clock.AlarmRang = -1;
        QCOMPARE(int(clock.answer(text, c)), result);
        // AlarmSetting holds a double for a value it could parse and a QString otherwise.
        QCOMPARE(std::holds_alternative<double>(clock.AlarmSetting), isValue);
        if (isValue)
            QCOMPARE(std::get<double>(clock.AlarmSetting), value);
        else
            QCOMPARE(std::get<QString>(clock.AlarmSetting), text);
        // promptDefault formats a stored value, so "12:30" comes back as "12:30:00"; text comes
        // back as it was typed.
        QCOMPARE(clock.promptDefault(c), nextDefault);
        QCOMPARE(clock.AlarmRang, qint16(-1)); // the prompt never touches it
    }

    void startsOffAndSilent_data()
    {
        QTest::addColumn<QString>("locale");
        addLocaleRows("no alarm");
    }
    void startsOffAndSilent()
    {
        QFETCH(QString, locale);
        Menu m(localeNamed(locale));
        QCOMPARE(std::get<QString>(m.clock.AlarmSetting), QString());
        QCOMPARE(m.clock.AlarmRang, qint16(0));
        QCOMPARE(m.clock.promptDefault(m.locale), QString());
        // Two hours from 23:00, past midnight, with no setting: no beep.
        m.run(QTime(23, 0), 2 * 3600); // across midnight
        QVERIFY(m.beeps.isEmpty());
    }

    // One setting entered at `enteredAt`, then the clock runs on: when does it sound?
    void sounds_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("rangBefore");
        QTest::addColumn<QTime>("enteredAt");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QList<QTime>>("beeps");
        for (const char* name : {"system", "ru_RU", "en_US"}) {
            const QString l = QString::fromLatin1(name);
            // Each row's name joins what it tests with the locale name, and the locale is its
            // first column.
            auto row = [&](const char* what) -> QTestData& { return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(what, l))) << l; };
            // Entered at 12:00, 12:01 sounds once on the first tick of 12:01:00; the rest of the
            // three minutes stays silent.
            row("a minute ahead") << "12:01" << 0 << QTime(12, 0) << 180 << QList<QTime>{QTime(12, 1)};
            row("with seconds") << "12:00:30" << 0 << QTime(12, 0) << 60 << QList<QTime>{QTime(12, 0, 30)};
            // With AlarmRang 0, a time already passed sounds on the first tick, 12:00:10.
            row("passed today, alarm off") << "11:00" << 0 << QTime(12, 0, 10) << 60 << QList<QTime>{QTime(12, 0, 10)};
            // AlarmRang -1 means the alarm has already sounded today, so a passed time stays
            // silent until tomorrow.
            row("passed today, already sounded") << "11:00" << -1 << QTime(12, 0, 10) << 60 << QList<QTime>{};
            // Over 24 h 20 s: the passed 0:00:05 sounds at once at 23:59:50, then after midnight
            // at 0:00:05, and again the next day at 0:00:05.
            row("daily") << "0:00:05" << 0 << QTime(23, 59, 50) << 24 * 3600 + 20
                         << QList<QTime>{QTime(23, 59, 50), QTime(0, 0, 5), QTime(0, 0, 5)};
            // A value with a day count is above every time-of-day fraction, which stays under 1,
            // so it never sounds.
            row("later date never") << "9 Mar 2024 12:00" << 0 << QTime(11, 59) << 120 << QList<QTime>{};
            row("invalid never") << "soon" << 0 << QTime(11, 59) << 120 << QList<QTime>{};
        }
        // A date before 30 December 1899 lies before every time of day.
        QTest::newRow("earlier date, ru_RU") << "ru_RU" << "01.01.1899 12:00" << 0 << QTime(8, 0) << 60 << QList<QTime>{QTime(8, 0)};
    }
    void sounds()
    {
        QFETCH(QString, locale);
        QFETCH(QString, entry);
        QFETCH(int, rangBefore);
        QFETCH(QTime, enteredAt);
        QFETCH(int, seconds);
        QFETCH(QList<QTime>, beeps);
        Menu m(localeNamed(locale));
        // Set before the entry, since answer() never changes AlarmRang.
        m.clock.AlarmRang = qint16(rangBefore);
        m.enter(entry);
        m.run(enteredAt, seconds);
        QCOMPARE(m.beeps, beeps);
    }

    // A time that has passed after the alarm sounded waits for the next day.
    void passedSoundsTomorrow()
    {
        Menu m(QLocale("C"));
        m.clock.AlarmRang = -1;
        m.enter("11:00");
        // 11:00 has passed and the alarm has already sounded, so these five seconds stay silent.
        m.run(QTime(12, 0), 10);
        m.run(QTime(23, 59, 55), 10); // midnight: the time of day is before the setting again
        // After midnight the time of day is below 11:00 again, so AlarmRang returns to 0.
        QCOMPARE(m.clock.AlarmRang, qint16(0));
        // From 10:59:58 for five seconds crosses 11:00:00 and sounds once.
        m.run(QTime(10, 59, 58), 10);
        QCOMPARE(m.beeps, QList<QTime>{QTime(11, 0)});
    }

    void soundsAgainAfterNewEntry()
    {
        Menu m(QLocale("C"));
        m.enter("12:00");
        // From 11:59:58 for 3.5 s: one beep at 12:00:00.
        m.run(QTime(11, 59, 58), 7);
        QCOMPARE(m.beeps, QList<QTime>{QTime(12, 0)});
        m.enter("12:05"); // later today: sounds again
        m.run(QTime(12, 0, 5), 300);
        QCOMPARE(m.beeps, (QList<QTime>{QTime(12, 0), QTime(12, 5)}));
        // After the 12:05 beep AlarmRang is -1, so 12:02 stays silent through 12:06:05.
        m.enter("12:02"); // passed, and the alarm has sounded since: only tomorrow
        m.run(QTime(12, 5, 5), 60);
        QCOMPARE(m.beeps.size(), 2);
        // Crossing midnight resets AlarmRang; the next day's run from 12:01:58 sounds at 12:02:00.
        m.run(QTime(23, 59, 58), 4);
        m.run(QTime(12, 1, 58), 4);
        QCOMPARE(m.beeps, (QList<QTime>{QTime(12, 0), QTime(12, 5), QTime(12, 2)}));
    }

    void offAndOnAgain()
    {
        Menu m(QLocale("C"));
        m.enter("12:00");
        m.enter(""); // off
        m.run(QTime(11, 59, 50), 20);
        QVERIFY(m.beeps.isEmpty());
        m.enter("soon"); // invalid: off as well
        m.run(QTime(12, 0, 10), 5);
        QVERIFY(m.beeps.isEmpty());
        m.enter("12:00"); // passed, and never sounded: at the next new second
        // Starting at 12:00:15.200 with the label still showing an earlier second, the first tick
        // is a new second and the passed, unsounded 12:00 sounds there.
        m.run(QTime(12, 0, 15, 200), 3);
        QCOMPARE(m.beeps, QList<QTime>{QTime(12, 0, 15)});
    }

    // The label comparison comes first: a tick in a second that the label already shows
    // does nothing at all, not even the alarm.
    void sameSecondStopsTheTick()
    {
        const QLocale c("C");
        AlarmClock clock;
        clock.answer("11:00", c);
        // The label already shows 12:00:00 and the time is 12:00:00.500: the same second, so
        // nothing happens, even though 11:00 has passed.
        const auto r = clock.tick({QTime(12, 0, 0, 500), "12:00:00", kDesignedCaption, false}, c);
        QVERIFY(!r.beep);
        QVERIFY(!r.setLabel);
        QVERIFY(!r.putTimeInTitle);
        QCOMPARE(clock.AlarmRang, qint16(0));
        // One second later the tick goes on: the passed 11:00 sounds, the label moves on, and
        // AlarmRang becomes -1.
        const auto next = clock.tick({QTime(12, 0, 1), "12:00:00", kDesignedCaption, false}, c);
        QVERIFY(next.beep);
        QVERIFY(next.setLabel);
        QCOMPARE(next.labelText, QString("12:00:01"));
        QCOMPARE(clock.AlarmRang, qint16(-1));
    }

    void display_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("putTimeInTitle");
        QTest::addColumn<QString>("label"); // empty: the label is not written
        // In a normal window only the label is written; the caption is never changed, even when it
        // holds an old time.
        QTest::newRow("normal: label") << "C" << false << kDesignedCaption << QTime(12, 0, 30) << false << "12:00:30";
        QTest::newRow("normal: old time caption kept") << "C" << false << "11:59 AM" << QTime(12, 0, 30) << false << "12:00:30";
        QTest::newRow("normal en_US") << "en_US" << false << kDesignedCaption << QTime(15, 4, 5) << false << "3:04:05 PM";
        // Minimised, the designed caption is replaced by the time and the label is left alone.
        QTest::newRow("minimised: designed caption") << "C" << true << kDesignedCaption << QTime(12, 0, 30) << true << "";
        // The caption's time is compared with the current minute: "12:00 PM" at 12:00:59 stays,
        // and at 12:01 it is rewritten.
        QTest::newRow("minimised: same minute") << "C" << true << "12:00 PM" << QTime(12, 0, 59) << false << "";
        QTest::newRow("minimised: next minute") << "C" << true << "12:00 PM" << QTime(12, 1) << true << "";
        QTest::newRow("minimised: same minute, other hour") << "C" << true << "11:00 AM" << QTime(12, 0, 10) << true << "";
        // The same minute in the other half of the day counts as different, so the caption is
        // rewritten.
        QTest::newRow("minimised: same minute, other half day") << "C" << true << "12:00 AM" << QTime(12, 0, 10) << true << "";
        // Under ru_RU, a caption in 12-hour form that shows the current minute is still left
        // alone.
        QTest::newRow("minimised: ru same minute") << "ru_RU" << true << "03:04 PM" << QTime(15, 4, 40) << false << "";
        QTest::newRow("minimised: not a time") << "ru_RU" << true << "Меню" << QTime(15, 4, 40) << true << "";
    }
    void display()
    {
        QFETCH(QString, locale);
        QFETCH(bool, minimised);
        QFETCH(QString, caption);
        QFETCH(QTime, now);
        QFETCH(bool, putTimeInTitle);
        QFETCH(QString, label);
        AlarmClock clock;
        // The label passed in is empty, so every tick of a window that is not minimised counts as
        // a new second.
        const auto r = clock.tick({now, QString(), caption, minimised}, localeNamed(locale));
        QCOMPARE(r.putTimeInTitle, putTimeInTitle);
        // setLabel must be true exactly when a label text is expected.
        QCOMPARE(r.setLabel, !label.isEmpty());
        QCOMPARE(r.labelText, label);
    }

    // Minimised, the label stops and the caption follows the clock a minute at a time;
    // the alarm still sounds.
    void minimisedRun_data()
    {
        QTest::addColumn<QString>("locale");
        addLocaleRows("minimised");
    }
    void minimisedRun()
    {
        QFETCH(QString, locale);
        Menu m(localeNamed(locale));
        // Ten seconds from 12:00:00 end at 12:00:09.500, so the label shows 12:00:09.
        m.run(QTime(12, 0, 0), 10);
        const QString labelBefore = m.label;
        QCOMPARE(labelBefore, platform::longTimeText(QTime(12, 0, 9), m.locale));
        m.enter("12:01:30");
        m.minimised = true;
        // 340 ticks from 12:00:10 end at 12:02:59.500; captions are written at 12:00, because the
        // designed caption is replaced at once, then at 12:01 and 12:02.
        m.run(QTime(12, 0, 10), 170); // to 12:02:59.5
        QCOMPARE(m.label, labelBefore);
        QCOMPARE(m.captions, (QStringList{platform::mediumTimeText(QTime(12, 0), m.locale),
                                          platform::mediumTimeText(QTime(12, 1), m.locale),
                                          platform::mediumTimeText(QTime(12, 2), m.locale)}));
        QCOMPARE(m.beeps, QList<QTime>{QTime(12, 1, 30)});
        // Restored: the label takes up the clock, the caption keeps the last time.
        m.minimised = false;
        // After restoring, the next tick writes the label and the caption keeps the last minute it
        // showed.
        m.tickAt(QTime(12, 3));
        QCOMPARE(m.label, platform::longTimeText(QTime(12, 3), m.locale));
        QCOMPARE(m.caption, platform::mediumTimeText(QTime(12, 2), m.locale));
    }
};

QTEST_GUILESS_MAIN(TestAlarmClock)
#include "tst_alarmclock.moc"
