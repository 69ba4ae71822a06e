#include "shell/AlarmClock.h"

#include "platform/DateTimeText.h"

namespace shell {

QString AlarmClock::promptDefault(const QLocale& locale) const
{
    if (const auto* text = std::get_if<QString>(&AlarmSetting))
        return *text;
    return platform::dateTimeText(std::get<double>(AlarmSetting), locale);
}

AlarmClock::Answer AlarmClock::answer(const QString& text, const QLocale& locale)
{
    AlarmSetting = text;
    if (text.isEmpty())
        return Answer::Off;
    if (const auto value = platform::readDateTime(text, locale)) {
        AlarmSetting = *value;
        return Answer::Set;
    }
    return Answer::Invalid;
}

bool AlarmClock::reached(double timeOfDay) const
{
    // A text is later than every time of day; a date after 30 December 1899 too.
    const auto* value = std::get_if<double>(&AlarmSetting);
    return value && *value <= timeOfDay;
}

AlarmClock::TickResult AlarmClock::tick(const TickInput& in, const QLocale& locale)
{
    TickResult result;
    const QTime now(in.now.hour(), in.now.minute(), in.now.second());
    const QString nowText = platform::longTimeText(now, locale);

    // The label shows this second already: nothing more to do until the next one. A
    // minimised window does not write the label, so then every tick goes on.
    if (in.label == nowText)
        return result;

    const double timeOfDay = platform::timeOfDayValue(now);
    if (reached(timeOfDay)) {
        if (AlarmRang == 0) {
            result.beep = true;
            AlarmRang = -1;
        }
    } else {
        AlarmRang = 0;
    }

    if (in.minimised) {
        // The caption shows the time while minimised; rewrite it when it is not a time or
        // shows another minute (or hour: a caption left from an earlier minimise may show
        // the same minute of another hour).
        const auto shown = platform::readDateTime(in.caption, locale);
        if (!shown) {
            result.putTimeInTitle = true;
        } else {
            const QTime t = platform::timeOfValue(*shown);
            result.putTimeInTitle = t.minute() != now.minute() || t.hour() != now.hour();
        }
    } else {
        result.setLabel = true;
        result.labelText = nowText;
    }
    return result;
}

} // namespace shell
