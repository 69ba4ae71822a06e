#pragma once
// The calendar window of the weekly planner: a month calendar to look at, which opens
// on its stored date at every load and keeps what the user left in it while hidden.
#include "platform/Controls.h"
#include "platform/Forms.h"

#include <QDate>

class QCalendarWidget;

namespace records {

class kalend : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "kalend";
    // The date the calendar shows, selected, when the window loads.
    static QDate storedDate() { return QDate(2003, 6, 16); }

    kalend();

    QCalendarWidget *MonthView1 = nullptr;
    platform::Image *Image1 = nullptr;
    QPushButton *Command1 = nullptr;

    void Command1_Click();
};

} // namespace records
