#include "platform/DateTimeText.h"

#include <QStringDecoder>
#include <QStringList>
#include <clocale>
#include <cmath>
#include <langinfo.h>
#include <locale.h>

namespace platform {

namespace {

constexpr qint64 kSecondsPerDay = 86400;

QDate epoch()
{
    return QDate(1899, 12, 30);
}

// A value as whole days from the epoch and whole seconds into that day.
struct DaySeconds {
    qint64 days = 0;
    qint64 seconds = 0;
};

DaySeconds split(double value)
{
    DaySeconds ds;
    const double whole = std::trunc(value);
    ds.days = static_cast<qint64>(whole);
    ds.seconds = std::llround(std::fabs(value - whole) * kSecondsPerDay);
    if (ds.seconds >= kSecondsPerDay) { // 23:59:59.6 and later round to the next midnight
        ds.seconds -= kSecondsPerDay;
        ds.days += 1;
    }
    return ds;
}

// Drops the time-zone sections ('t' outside quotes) from a Qt time format, with the blank
// that separated them and any brackets or commas left empty around them.
QString withoutZone(const QString& format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            continue;
        }
        if (!quoted && c == u't') {
            while (i + 1 < format.size() && format.at(i + 1) == u't')
                ++i;
            if (!out.isEmpty() && out.back().isSpace()) {
                while (i + 1 < format.size() && format.at(i + 1).isSpace())
                    ++i;
            }
            continue;
        }
        out += c;
    }
    out.replace(QStringLiteral("()"), QString());
    out.replace(QStringLiteral("[]"), QString());
    auto junk = [](QChar c) { return c.isSpace() || c == u','; };
    while (!out.isEmpty() && junk(out.back()))
        out.chop(1);
    while (!out.isEmpty() && junk(out.front()))
        out.remove(0, 1);
    return out;
}

// The same format with one-digit days, months, hours, minutes and seconds, which read the
// two-digit forms as well ("d.M.yyyy" reads "09.03.2024" and "9.3.2024").
QString lenient(const QString& format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        const bool field = !quoted && QStringView(u"dMHhms").contains(c);
        out += field && run == 2 ? QString(c) : format.mid(i, run);
        i += run;
    }
    return out;
}

void addOnce(QStringList& list, const QString& format)
{
    const QString f = lenient(format);
    if (!f.isEmpty() && !list.contains(f))
        list.append(f);
}

QStringList timeFormats(const QLocale& locale)
{
    QStringList formats;
    addOnce(formats, longTimeFormat(locale));
    addOnce(formats, withoutZone(locale.timeFormat(QLocale::ShortFormat)));
    addOnce(formats, QStringLiteral("H:mm:ss"));
    addOnce(formats, QStringLiteral("H:mm"));
    if (!locale.amText().isEmpty() && !locale.pmText().isEmpty()) {
        addOnce(formats, QStringLiteral("h:mm:ss AP"));
        addOnce(formats, QStringLiteral("h:mm AP")); // also reads "Medium Time"
    }
    return formats;
}

// The AM or PM designator as the C library's locale writes it. Qt's own locale data may
// differ: it gives "PM" for Russian, where the C library's ru_RU leaves it empty. The
// system locale is the one the environment names; a pinned locale is looked up by its name.
// A locale the C library does not have is its "C" locale, as it would be for the program.
QString cLibraryDesignator(bool pm, const QLocale& locale)
{
    const nl_item item = pm ? PM_STR : AM_STR;
    locale_t c = (locale_t)0;
    if (locale == QLocale::system()) {
        c = newlocale(LC_TIME_MASK, "", (locale_t)0);
    } else {
        const QByteArray name = locale.name().toLatin1();
        c = newlocale(LC_TIME_MASK, (name + ".UTF-8").constData(), (locale_t)0);
        if (c == (locale_t)0)
            c = newlocale(LC_TIME_MASK, name.constData(), (locale_t)0);
    }
    if (c == (locale_t)0)
        c = newlocale(LC_TIME_MASK, "C", (locale_t)0);
    if (c == (locale_t)0)
        return pm ? QStringLiteral("PM") : QStringLiteral("AM");
    const QByteArray bytes(nl_langinfo_l(item, c));
    QStringDecoder decode(nl_langinfo_l(CODESET, c));
    QString text = decode.isValid() ? decode(bytes) : QString::fromLocal8Bit(bytes);
    freelocale(c);
    return text;
}

std::optional<QTime> readTime(const QString& text, const QLocale& locale)
{
    for (const QString& format : timeFormats(locale)) {
        const QTime t = locale.toTime(text, format);
        if (t.isValid())
            return t;
    }
    // "Medium Time" carries the C library's designator, which Qt's reader may not know.
    for (const bool pm : {false, true}) {
        const QString ours = cLibraryDesignator(pm, locale);
        const QString qts = pm ? locale.pmText() : locale.amText();
        if (ours.isEmpty() || qts.isEmpty() || ours == qts || !text.endsWith(ours, Qt::CaseInsensitive))
            continue;
        const QString translated = text.left(text.size() - ours.size()) + qts;
        for (const QString& format : timeFormats(locale)) {
            const QTime t = locale.toTime(translated, format);
            if (t.isValid())
                return t;
        }
    }
    return std::nullopt;
}

std::optional<QDate> readDate(const QString& text, const QLocale& locale)
{
    // The short date, and the same with a four-digit year for a two-digit one or the other
    // way round; a two-digit year lies in 1930 to 2029.
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QStringList formats;
    addOnce(formats, shortFormat);
    QString other = shortFormat;
    if (other.contains(QStringLiteral("yyyy")))
        other.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
    else
        other.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    addOnce(formats, other);
    for (const QString& format : formats) {
        QDate d = locale.toDate(text, format);
        if (!d.isValid())
            continue;
        const bool twoDigitYear =
            format.contains(QStringLiteral("yy")) && !format.contains(QStringLiteral("yyyy"));
        if (twoDigitYear && d.year() < 1930)
            d = d.addYears(100);
        return d;
    }
    return std::nullopt;
}

} // namespace

double timeOfDayValue(QTime time)
{
    return double(time.msecsSinceStartOfDay()) / double(kSecondsPerDay * 1000);
}

double dateTimeValue(QDate date, QTime time)
{
    const double days = double(epoch().daysTo(date));
    const double fraction = timeOfDayValue(time);
    return days >= 0 ? days + fraction : days - fraction;
}

double dateTimeValue(const QDateTime& dateTime)
{
    return dateTimeValue(dateTime.date(), dateTime.time());
}

QDate dateOfValue(double value)
{
    return epoch().addDays(split(value).days);
}

QTime timeOfValue(double value)
{
    return QTime(0, 0).addSecs(int(split(value).seconds));
}

QString longTimeFormat(const QLocale& locale)
{
    return withoutZone(locale.timeFormat(QLocale::LongFormat));
}

QString longTimeText(QTime time, const QLocale& locale)
{
    return locale.toString(time, longTimeFormat(locale));
}

QString mediumTimeText(QTime time, const QLocale& locale)
{
    int hour = time.hour() % 12;
    if (hour == 0)
        hour = 12;
    const QString designator = cLibraryDesignator(time.hour() >= 12, locale);
    // "hh" without an AM/PM section is the plain two-digit hour in Qt formats.
    return locale.toString(QTime(hour, time.minute()), QStringLiteral("hh:mm")) + u' ' + designator;
}

std::optional<double> readDateTime(const QString& text, const QLocale& locale)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    if (const auto t = readTime(s, locale))
        return timeOfDayValue(*t);
    if (const auto d = readDate(s, locale))
        return dateTimeValue(*d);
    // A date followed by a time; the date itself may hold blanks ("9 Mar 2024").
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (!s.at(i).isSpace())
            continue;
        const QString datePart = s.left(i).trimmed();
        const QString timePart = s.mid(i + 1).trimmed();
        if (datePart.isEmpty() || timePart.isEmpty())
            continue;
        const auto d = readDate(datePart, locale);
        if (!d)
            continue;
        if (const auto t = readTime(timePart, locale))
            return dateTimeValue(*d, *t);
    }
    return std::nullopt;
}

QString dateTimeText(double value, const QLocale& locale)
{
    const DaySeconds ds = split(value);
    const QTime time = QTime(0, 0).addSecs(int(ds.seconds));
    if (ds.days == 0)
        return longTimeText(time, locale);
    QString text = locale.toString(epoch().addDays(ds.days), QLocale::ShortFormat);
    if (ds.seconds != 0)
        text += u' ' + longTimeText(time, locale);
    return text;
}

} // namespace platform
