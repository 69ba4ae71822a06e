/*
 * Builds the weekly planner window inside a client widget: an outer frame, a data control, and one
 * frame per day made from the kDays rows. Each day frame holds a text box bound to that day's
 * field and, on days with a tick name, an "urgent" tick that is bound to nothing. defaultTable
 * builds the table from the same kDays rows. The menu opens the calendar window, empties the seven
 * boxes, or returns to the menu.
 */
#include "records/Form3.h"

#include "platform/DataControl.h"
#include "platform/Units.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>

using namespace platform;

namespace records {

namespace {

constexpr int kClientWidth = 7410;
constexpr int kClientHeight = 7470;

// One row per day: the object names of its frame, text box and tick, and the data field its box is
// bound to.
struct Day {
    const char *frame;
    const char *caption;
    const char *box;
    const char *field;
    const char *check; // nullptr: no "urgent" tick on that day
};

// Ordered Monday to Sunday; a row's index sets its frame's place, its slot in dayFrames and
// dayBoxes, and which TextN member gets its box.
constexpr Day kDays[] = {
    {"Frame2", "Понедельник", "Text1", "poned", "Check3"},
    {"Frame3", "Вторник", "Text2", "vtornik", "Check1"},
    {"Frame4", "Среда", "Text3", "sreda", "Check2"},
    {"Frame5", "Четверг", "Text4", "chetverg", "Check4"},
    {"Frame6", "Пятница", "Text5", "patnisa", "Check5"},
    {"Frame7", "Суббота", "Text6", "subbota", nullptr},
    {"Frame8", "Воскресенье", "Text7", "voskresenie", nullptr},
};

constexpr quint32 kOuterCaption = 0x00FF0000;   // blue
constexpr quint32 kWorkdayCaption = 0x8000000D; // the system's highlight colour
constexpr quint32 kWeekendCaption = 0x000000FF; // red
constexpr quint32 kUrgentCaption = 0x000000C0;  // dark red

// The day frames, one below the other inside the outer frame.
constexpr int kDayLeft = 240;
constexpr int kDayTop = 360;
// The pitch is 90 twips more than a frame's height, which leaves a gap between frames. Sunday, at
// index 6, starts at 360 + 6 × 1005 = 6390 and ends at 7305, inside the 7470-high outer frame.
constexpr int kDayPitch = 1005;
constexpr int kDayWidth = 6930;
constexpr int kDayHeight = 915;

void captionColour(QGroupBox *frame, quint32 value)
{
    paintText(frame, value);
}

} // namespace

TableSpec Form3::defaultTable()
{
    return tableOf("planner", kDays);
}

Form3::Form3()
    : BookWindow(kName)
{
    setWindowTitle(QStringLiteral("Записи на текущую неделю"));

    mnuFilez = addMenu("mnuFilez", QStringLiteral("Файл"));
    mnuKalend = addItem(mnuFilez, "mnuKalend", QStringLiteral("Календарь"), QKeySequence(),
                        [this] { mnuKalend_Click(); });
    mnuOchis = addItem(mnuFilez, "mnuOchis", QStringLiteral("Очистить"), QKeySequence(),
                       [this] { mnuOchis_Click(); });
    mnuTire3 = addSeparator(mnuFilez, "mnuTire3");
    mnuExit4 = addItem(mnuFilez, "mnuExit4", QStringLiteral("Выход"), QKeySequence(),
                       [this] { mnuExit4_Click(); });

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setClient(client, kClientWidth, kClientHeight);
    placeTwips(2610, 630);

    Frame1 = new QGroupBox(QStringLiteral("           <<<  Что нужно сделать на этой неделе ... >>>"
                                          "                    "),
                           client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(0, 0, kClientWidth, kClientHeight));
    Frame1->setFont(designFont(9.75, true, true));
    captionColour(Frame1, kOuterCaption);

    // Top 7440 in a 7470-high client leaves 30 twips of the control inside the designed area.
    Data3 = addData(client, "Data3", QStringLiteral("Data1"), 0, 7440, 3735, 345);

    const int boxWidths[2] = {4920, 6690}; // with a tick, without
    for (int i = 0; i < 7; ++i) {
        const Day &d = kDays[i];
        auto *frame = new QGroupBox(QString::fromUtf8(d.caption), Frame1);
        frame->setObjectName(QString::fromLatin1(d.frame));
        frame->setGeometry(twipsRect(kDayLeft, kDayTop + i * kDayPitch, kDayWidth, kDayHeight));
        frame->setFont(designFont(8.25, true));
        // A day with a tick is drawn as a workday, and a day without one as a weekend.
        captionColour(frame, d.check ? kWorkdayCaption : kWeekendCaption);
        dayFrames[size_t(i)] = frame;

        // A day with a tick gets the narrower box: 120 + 4920 ends at 5040, short of the tick at
        // 5280. Without a tick, 120 + 6690 ends at 6810, inside the 6930-wide frame.
        QLineEdit *box = makeTextBox(frame, QString::fromLatin1(d.box), 120, 450, boxWidths[d.check ? 0 : 1], 315);
        box->setFont(designFont());
        Data3->bind(box, QString::fromLatin1(d.field));
        dayBoxes[size_t(i)] = box;

        if (d.check) {
            auto *check = new QCheckBox(QStringLiteral("Срочно !"), frame);
            check->setObjectName(QString::fromLatin1(d.check));
            check->setGeometry(twipsRect(5280, 450, 1440, 315));
            check->setFont(designFont(8.25, true));
            paintText(check, kUrgentCaption);
        }
    }
    Text1 = dayBoxes[0];
    Text2 = dayBoxes[1];
    Text3 = dayBoxes[2];
    Text4 = dayBoxes[3];
    Text5 = dayBoxes[4];
    Text6 = dayBoxes[5];
    Text7 = dayBoxes[6];
    // The ticks are found by the object names set from kDays, so renaming one there leaves its
    // member null. findChild searches through the client and the frames, so nesting depth does not
    // matter.
    Check3 = findChild<QCheckBox *>(QStringLiteral("Check3"));
    Check1 = findChild<QCheckBox *>(QStringLiteral("Check1"));
    Check2 = findChild<QCheckBox *>(QStringLiteral("Check2"));
    Check4 = findChild<QCheckBox *>(QStringLiteral("Check4"));
    Check5 = findChild<QCheckBox *>(QStringLiteral("Check5"));

    // The data control lies over the bottom edge of the frame: at the designed size only
    // a strip of it shows, and enlarging the window uncovers it.
    Data3->raise();

    // Each weekday's box is followed by its tick, the weekend boxes follow each other, and the
    // last entry leads back to Monday.
    platform::setTabOrder({Text1, Check3, Text2, Check1, Text3, Check2, Text4, Check4, Text5, Check5,
                           Text6, Text7, Text1});
    Text1->setFocus();

    setReturnsToMenuOnClose(true);
}

void Form3::mnuKalend_Click()
{
    forms().show(QStringLiteral("kalend"));
}

void Form3::mnuOchis_Click()
{
    // Only the text boxes are emptied; the urgent ticks keep their state.
    clearBoxes({Text1, Text2, Text3, Text4, Text5, Text6, Text7});
}

void Form3::mnuExit4_Click()
{
    backToMenu();
}

} // namespace records
