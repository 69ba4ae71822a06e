#include "records/kalend.h"

#include "platform/Units.h"

#include <QCalendarWidget>

using namespace platform;

namespace records {

kalend::kalend()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("Календарь"));
    setClientTwips(4680, 2400);

    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setGeometry(twipsRect(0, 0, 2490, 2370));
    MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    MonthView1->setSelectedDate(storedDate());
    MonthView1->setCurrentPage(storedDate().year(), storedDate().month());

    Image1 = new Image(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/kalend.gif"),
                       2820, 0, 1815, 1770);
    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("&Выход"), 3540, 1770, 1095, 615);
    connect(Command1, &QPushButton::clicked, this, &kalend::Command1_Click);

    platform::setTabOrder({MonthView1, Command1, MonthView1});
    MonthView1->setFocus();
}

void kalend::Command1_Click()
{
    forms().hide(formName());
}

} // namespace records
