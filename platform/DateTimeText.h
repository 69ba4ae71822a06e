#pragma once
// Date-time values and their text forms.
//
// A date-time value is a double: the number of days counted from 30 December 1899, whose
// fraction is the time of day. A time alone has a zero whole part, so it lies in [0, 1).
// Before 30 December 1899 the whole part is negative and the fraction still counts forward
// from midnight: -1.25 is 29 December 1899, 06:00.
//
// Every text function takes the locale whose formats it uses; the program passes the
// system locale, tests pin one.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

namespace platform {

// The time of day as the fraction of a day.
double timeOfDayValue(QTime time);
// A date and a time of day as one value.
double dateTimeValue(QDate date, QTime time = QTime(0, 0));
double dateTimeValue(const QDateTime& dateTime);

// The date and the time of day that a value stands for (whole seconds).
QDate dateOfValue(double value);
QTime timeOfValue(double value);

// The locale's long time format: hours, minutes and seconds, without the time zone that
// QLocale::LongFormat carries.
QString longTimeFormat(const QLocale& locale = QLocale::system());
QString longTimeText(QTime time, const QLocale& locale = QLocale::system());

// "Medium Time": the 12-hour hour and the minutes, two digits each, a blank, and the
// locale's AM or PM designator (which may be empty).
QString mediumTimeText(QTime time, const QLocale& locale = QLocale::system());

// The value that a text gives when it reads as a date or a time by the locale's rules: the
// locale's short date; a time with or without seconds (24-hour, or 12-hour with the AM/PM
// designator); a date followed by a time. A time alone gives a zero whole part. Blanks
// around the text are ignored. Anything else gives no value.
std::optional<double> readDateTime(const QString& text, const QLocale& locale = QLocale::system());

// The text form of a value: a time alone (zero whole part) in the long time format;
// otherwise the short date, followed by the long time when the value has a time of day.
QString dateTimeText(double value, const QLocale& locale = QLocale::system());

} // namespace platform
