#pragma once
// The calendar window of the weekly planner: a month calendar to look at, which opens
// on its stored date at every load and keeps what the user left in it while hidden.
#include "platform/Controls.h"
#include "platform/Forms.h"

#include <QCalendarWidget>
#include <QDate>

namespace records {

class kalend : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "kalend";
    // The date the calendar shows, selected, when the window loads.
    static QDate storedDate() { return QDate(2003, 6, 16); }

    kalend();

    // The heads of the calendar's columns in the locale: its short day names ("пн", "вт")
    // where all of them fit a column of that width in the font, else their first letters.
    static QCalendarWidget::HorizontalHeaderFormat dayHeads(const QLocale &locale, const QFont &font,
                                                             int columnWidth);

    QCalendarWidget *MonthView1 = nullptr;
    platform::Image *Image1 = nullptr;
    QPushButton *Command1 = nullptr;

    void Command1_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The day heads that fit the calendar's columns as they now stand.
    void fitDayHeads();

    QWidget *m_days = nullptr; // the area of the calendar's day columns
};

} // namespace records
