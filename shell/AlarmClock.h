#pragma once
// The main menu's clock and daily alarm, without the window: the answer to the alarm prompt
// and the 500 ms tick. The window feeds in what it shows and carries out what a tick returns.
#include <QLocale>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <variant>

namespace shell {

class AlarmClock
{
public:
    // The alarm time: a text (never reached) or a date-time value (days from 30 December 1899).
    using Setting = std::variant<QString, double>;

    Setting AlarmSetting = QString();
    // -1 once the alarm has sounded, back to 0 when a tick finds the time of day before it.
    qint16 AlarmRang = 0;

    // The prompt's default text: the setting as text (a value in its platform text form).
    QString promptDefault(const QLocale& locale = QLocale::system()) const;

    enum class Answer {
        Off,     // empty answer (or Cancel): the alarm is off
        Set,     // read as a date or a time: the setting holds its value
        Invalid, // kept as text; the caller tells the user it is not a valid time
    };
    // Takes the prompt's answer (the empty text for Cancel).
    Answer answer(const QString& text, const QLocale& locale = QLocale::system());

    // Whether a time of day (a value in [0, 1)) has reached the setting.
    bool reached(double timeOfDay) const;

    struct TickInput {
        QTime now;            // the current time of day
        QString label;        // the clock label's caption
        QString caption;      // the window's caption
        bool minimised = false;
    };
    struct TickResult {
        bool beep = false;             // sound one system beep
        bool putTimeInTitle = false;   // set the caption to the time ("Medium Time")
        bool setLabel = false;         // set the clock label to labelText
        QString labelText;
    };
    // One tick of the timer.
    TickResult tick(const TickInput& in, const QLocale& locale = QLocale::system());
};

} // namespace shell
