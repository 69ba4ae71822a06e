/*
 * Builds the calendar window: a month calendar opened on the stored date, a picture, and an exit
 * button that hides the window by its own name. A filter on the calendar's day-column area catches
 * its resizes, and each one recomputes the day heads. dayHeads picks short names when every day's
 * name fits one column, and single letters otherwise.
 */
#include "records/kalend.h"

#include "platform/Units.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QStyle>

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
    // The day heads follow the width of the columns.
    if (auto *view = MonthView1->findChild<QAbstractItemView *>()) {
        // If no item view is found, m_days stays null and fitDayHeads measures the whole calendar
        // instead.
        m_days = view->viewport();
        m_days->installEventFilter(this);
    }
    // Runs once before any resize event, so the heads fit from the first showing.
    fitDayHeads();
    MonthView1->setSelectedDate(storedDate());
    // Selecting a date does not by itself choose the page shown, so the stored date's month is
    // paged to as well.
    MonthView1->setCurrentPage(storedDate().year(), storedDate().month());

    Image1 = new Image(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/kalend.gif"),
                       2820, 0, 1815, 1770);
    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("&Выход"), 3540, 1770, 1095, 615);
    connect(Command1, &QPushButton::clicked, this, &kalend::Command1_Click);

    platform::setTabOrder({MonthView1, Command1, MonthView1});
    MonthView1->setFocus();
}

QCalendarWidget::HorizontalHeaderFormat kalend::dayHeads(const QLocale &locale, const QFont &font,
                                                          int columnWidth)
{
    // The heads may be drawn bold; the cell keeps a margin each side of its text.
    QFont bold(font);
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // For example, a focus margin of 2 gives 2 × (2 + 1) = 6 pixels, so a 30-pixel name needs a
    // column of at least 36.
    const int margin = 2 * (QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    // Any one name that is too wide switches all seven heads to single letters.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        if (metrics.horizontalAdvance(locale.dayName(day, QLocale::ShortFormat)) + margin > columnWidth)
            return QCalendarWidget::SingleLetterDayNames;
    return QCalendarWidget::ShortDayNames;
}

void kalend::fitDayHeads()
{
    const int width = m_days ? m_days->width() : MonthView1->width();
    // Seven columns share the width: a 280-pixel area gives 40-pixel columns.
    MonthView1->setHorizontalHeaderFormat(dayHeads(MonthView1->locale(), MonthView1->font(), width / 7));
}

bool kalend::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_days && event->type() == QEvent::Resize)
        fitDayHeads();
    // A resize is never consumed here; the base filter still sees every event.
    return Form::eventFilter(watched, event);
}

void kalend::Command1_Click()
{
    forms().hide(formName());
}

} // namespace records
