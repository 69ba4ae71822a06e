// The record books' windows as designed: captions, client sizes, places, the data
// controls' captions, the buttons, the labels' fonts and colours, the planner's days and
// the calendar window, and the menus with their shortcut keys.
#include "BooksFixture.h"
#include "tests/DesignTable.h"

#include "records/Form3.h"
#include "records/kalend.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>

using namespace books;
using design::blanks;
using design::kNone;
using design::kSystem;
using platform::forms;
using platform::twips;

namespace {

// A control as a window shows it: found by name once the window has been shown.
QWidget *shown(const QString &window, const QString &name)
{
    // A window name the registry does not know gives null, so the caller's check fails and reports
    // the control's name.
    platform::Form *f = forms().form(window);
    if (!f)
        return nullptr;
    // The window is shown before the lookup so that its layouts have placed and sized the
    // controls; positions read afterwards are the shown ones.
    forms().show(f);
    // findChild searches the whole tree under the window, so a control inside a frame is found by
    // its object name as well.
    return f->findChild<QWidget *>(name);
}

// Where a control lies in its window, told as the layouts tell it: a corner of the
// client area, within a small margin.
enum Corner { Anywhere, TopLeft, TopRight, BottomLeft, BottomRight };
// The margin is kept in twips like every design size here and is turned into widget units by
// twips() wherever it is compared.
constexpr int kMargin = 120; // twips


} // namespace

// Each test reads a window's controls from the forms registry and compares their captions, sizes,
// places, looks and menus with the values in its data rows.
class TestRecordDesign : public QObject
{
    Q_OBJECT

    std::optional<Case> c;

private slots:
    // QtTest calls init and cleanup around every test function and every data row, so each row
    // gets a new Case and nothing is carried over from the row before.
    void init() { c.emplace(); }
    void cleanup() { c.reset(); }

    void windows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("client"); // twips, below the menu bar
        QTest::addColumn<QPoint>("place");  // twips; (-1, -1): where the system puts it
        QTest::newRow("Form1") << "Form1" << "Личная Записная книжка v. 1.0" << QSize(11160, 6540)
                               << QPoint(510, 1095);
        QTest::newRow("Form2") << "Form2" << "Рабочая записная книжка v. 1.0" << QSize(10320, 6510)
                               << QPoint(825, 1380);
        QTest::newRow("Form6") << "Form6" << "Хранитель паролей" << QSize(8025, 5835) << QPoint(-1, -1);
        QTest::newRow("Form3") << "Form3" << "Записи на текущую неделю" << QSize(7410, 7470) << QPoint(2610, 630);
        QTest::newRow("kalend") << "kalend" << "Календарь" << QSize(4680, 2400) << QPoint(-1, -1);
    }
    // Checks the caption, the design size and the place first; the window is then shown, enlarged
    // and checked for controls that moved.
    void windows()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QSize, client);
        QFETCH(QPoint, place);
        platform::Form *f = forms().form(window);
        QVERIFY(f);
        // Every one can be resized.
        design::checkWindow(f, caption, client, place, kNone, false);
        // A failed check inside the helper cannot end this function by itself, so the flag is read
        // here and the row stops at the first failure.
        if (QTest::currentTestFailed())
            return;
        // Shown as designed, and its controls keep their places when it grows.
        QVERIFY(forms().show(f));
        // Waits until the window is on screen so that its client size and the children's positions
        // are final before they are read.
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // The design size is in twips; Form1's 11160 by 6540, for example, is converted to widget
        // units on each side before the comparison.
        QCOMPARE(design::clientSize(f), QSize(twips(client.width()), twips(client.height())));
        // Records each control's position relative to the window before the resize; only widgets
        // that are not windows are kept, because the menus' popups are separate top-level windows.
        QHash<QWidget *, QPoint> before;
        for (QWidget *w : f->findChildren<QWidget *>())
            if (!w->isWindow()) // not the menus' popups
                before.insert(w, w->mapTo(f, QPoint()));
        // Grows the window by 900 twips each way, converted, so that a control tied to the right
        // or bottom edge would move visibly.
        const QSize larger = f->size() + QSize(twips(900), twips(900));
        f->resize(larger);
        // Polls, because the window system may apply the resize of a shown window some time after
        // the call.
        QTRY_COMPARE(f->size(), larger);
        // A control whose position changed fails the row and is reported by its object name.
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            QVERIFY2(it.key()->mapTo(f, QPoint()) == it.value(), qPrintable(it.key()->objectName()));
    }

    // Captions as designed, blanks included; sizes and corners where the layouts give them.
    void controls_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text"); // null: none to check
        QTest::addColumn<QSize>("size");   // twips; invalid: not given
        QTest::addColumn<int>("corner");
        // A null QString, unlike an empty one, makes controls() skip the caption check for that
        // row.
        const QString none;
        // clang-format off
        QTest::newRow("Form1 Data1") << "Form1" << "Data1" << blanks(6) + "<<<Личная база >>>" << QSize(3615, 375) << int(BottomLeft);
        QTest::newRow("Form1 Command1") << "Form1" << "Command1" << "Очистить" << QSize() << int(Anywhere);
        QTest::newRow("Form1 Command2") << "Form1" << "Command2" << "Выход" << QSize() << int(Anywhere);
        QTest::newRow("Form1 Command3") << "Form1" << "Command3" << "Смена базы" << QSize() << int(Anywhere);
        QTest::newRow("Form2 Data2") << "Form2" << "Data2" << blanks(1) + "<<< Рабочая база >>>" << QSize(3135, 375) << int(BottomLeft);
        QTest::newRow("Form2 Command1") << "Form2" << "Command1" << "Очистить" << QSize() << int(Anywhere);
        QTest::newRow("Form2 Command2") << "Form2" << "Command2" << "Выход" << QSize() << int(Anywhere);
        QTest::newRow("Form2 Command3") << "Form2" << "Command3" << "Смена базы" << QSize() << int(Anywhere);
        QTest::newRow("Form6 Data1") << "Form6" << "Data1" << blanks(13) + "База паролей" << QSize(3615, 375) << int(BottomLeft);
        QTest::newRow("Form6 Command2") << "Form6" << "Command2" << "Очистить" << QSize() << int(Anywhere);
        QTest::newRow("Form6 Command1") << "Form6" << "Command1" << "Выход" << QSize() << int(Anywhere);
        QTest::newRow("Form3 Frame1") << "Form3" << "Frame1"
            << blanks(11) + "<<<  Что нужно сделать на этой неделе ... >>>" + blanks(20) << QSize(7410, 7470) << int(TopLeft);
        QTest::newRow("Form3 Data3") << "Form3" << "Data3" << "Data1" << QSize(3735, 345) << int(Anywhere);
        QTest::newRow("kalend MonthView1") << "kalend" << "MonthView1" << none << QSize(2490, 2370) << int(TopLeft);
        QTest::newRow("kalend Image1") << "kalend" << "Image1" << none << QSize(1815, 1770) << int(TopRight);
        QTest::newRow("kalend Command1") << "kalend" << "Command1" << "&Выход" << QSize(1095, 615) << int(BottomRight);
        // clang-format on
    }
    void controls()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QFETCH(int, corner);
        // Shows the window before checking, so sizes and corners come from the laid-out window.
        QWidget *w = shown(window, name);
        QVERIFY2(w, qPrintable(name));
        if (!text.isNull())
            QCOMPARE(design::textOf(w), text);
        // A default QSize is invalid, so rows that give none leave the control's size to its
        // layout.
        if (size.isValid())
            QCOMPARE(w->size(), QSize(twips(size.width()), twips(size.height())));
        // geometry() is relative to the parent, and the parent's rect() starts at 0,0, so both
        // rectangles are in the same coordinates.
        const QRect client = w->parentWidget()->rect();
        const QRect r = w->geometry();
        const int m = twips(kMargin);
        QVERIFY(client.contains(r) || name == u"Data3"); // the planner's lies over the bottom edge
        // Example: for Form1's Data1 (BottomLeft), its left edge must be within the margin of 0
        // and its bottom within the margin of the parent's bottom.
        switch (corner) {
        case TopLeft:
            QVERIFY(r.left() <= m && r.top() <= m);
            break;
        case TopRight:
            QVERIFY(client.right() - r.right() <= m && r.top() <= m);
            break;
        case BottomLeft:
            QVERIFY(r.left() <= m && client.bottom() - r.bottom() <= m);
            break;
        case BottomRight:
            QVERIFY(client.right() - r.right() <= m && client.bottom() - r.bottom() <= m);
            break;
        // With Anywhere, only the containment check above applies.
        default:
            break;
        }
    }

    // Along the bottom edge: the data control at the left, then the buttons from left to
    // right, all below the boxes.
    void bottomRow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("Form1") << "Form1" << QStringList{"Data1", "Command1", "Command2", "Command3"};
        QTest::newRow("Form2") << "Form2" << QStringList{"Data2", "Command1", "Command2", "Command3"};
        QTest::newRow("Form6") << "Form6" << QStringList{"Data1", "Command2", "Command1"};
    }
    void bottomRow()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, row);
        // Takes the bottom of the lowest line edit in the window; it stays 0 when the window has
        // none.
        int lowestBox = 0;
        for (QLineEdit *box : forms().form(window)->findChildren<QLineEdit *>())
            lowestBox = std::max(lowestBox, box->geometry().bottom());
        // Starting at -1 lets the first control stand at x = 0; after that, each control must
        // begin to the right of the previous control's right edge, so the row is ordered and has
        // no overlaps.
        int left = -1;
        for (const QString &name : row) {
            QWidget *w = shown(window, name);
            QVERIFY2(w, qPrintable(name));
            QVERIFY2(w->geometry().left() > left, qPrintable(name));
            QVERIFY2(w->geometry().top() > lowestBox, qPrintable(name));
            // Each control in the row must also end within the margin of its parent's bottom edge.
            QVERIFY2(w->parentWidget()->rect().bottom() - w->geometry().bottom() <= twips(kMargin), qPrintable(name));
            left = w->geometry().right();
        }
    }

    // Every label of the window, in its font and colours.
    void labels_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<qint64>("fore");
        QTest::addColumn<qint64>("back");
        QTest::newRow("Form1 on its colour") << "Form1" << 10 << false << kNone << qint64(0x00C0C000);
        QTest::newRow("Form2 in the system's colours") << "Form2" << 9 << false << kSystem << kSystem;
        QTest::newRow("Form6 bold") << "Form6" << 4 << true << kNone << qint64(0x00C0C000);
    }
    void labels()
    {
        QFETCH(QString, window);
        QFETCH(int, count);
        QFETCH(bool, bold);
        QFETCH(qint64, fore);
        QFETCH(qint64, back);
        // findChildren searches the whole tree, so labels inside frames are counted; an added or
        // removed label fails on the count before any look is checked.
        const QList<platform::Label *> labels = forms().form(window)->findChildren<platform::Label *>();
        QCOMPARE(labels.size(), count);
        for (platform::Label *label : labels) {
            // Every label must have the designed point size, the row's boldness, no italics, and
            // the row's foreground and background values.
            design::checkLook(label, platform::kDesignPoints, bold, false, fore, back);
            // The helper's failure does not name the label, so its text is logged before the row
            // stops.
            if (QTest::currentTestFailed()) {
                qWarning("label \"%s\"", qPrintable(label->text()));
                return;
            }
        }
    }

    void looks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("points"); // 0: not given
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<qint64>("fore");
        const qint64 highlight = 0x8000000D;
        const qint64 red = 0x000000FF;
        const qint64 darkRed = 0x000000C0;
        // Frame1 is the only row that gives a point size; the other rows pass 0.0, so their size
        // is not checked.
        QTest::newRow("Frame1") << "Frame1" << 9.75 << true << true << qint64(0x00FF0000);
        // Frame2 to Frame6 are Monday to Friday (see plannerDays), and they share one colour; the
        // weekend frames and the ticks each have another.
        for (const char *frame : {"Frame2", "Frame3", "Frame4", "Frame5", "Frame6"})
            QTest::newRow(frame) << frame << 0.0 << false << false << highlight;
        for (const char *frame : {"Frame7", "Frame8"})
            QTest::newRow(frame) << frame << 0.0 << false << false << red;
        for (const char *check : {"Check3", "Check1", "Check2", "Check4", "Check5"})
            QTest::newRow(check) << check << 0.0 << false << false << darkRed;
    }
    void looks()
    {
        QFETCH(QString, name);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(qint64, fore);
        // No background is checked for any row.
        design::checkLook(shown(QStringLiteral("Form3"), name), points, bold, italic, fore, kNone);
    }

    // The seven days one below the other, Monday at the top, each frame holding its box
    // at its left and, Monday to Friday, its "Срочно !" tick at its right.
    void plannerDays()
    {
        // A Day entry holds object names and a caption; the weekend entries have a null check
        // because their frames hold no tick.
        struct Day {
            const char *frame, *caption, *box, *check;
        };
        const Day days[] = {
            {"Frame2", "Понедельник", "Text1", "Check3"}, {"Frame3", "Вторник", "Text2", "Check1"},
            {"Frame4", "Среда", "Text3", "Check2"},       {"Frame5", "Четверг", "Text4", "Check4"},
            {"Frame6", "Пятница", "Text5", "Check5"},     {"Frame7", "Суббота", "Text6", nullptr},
            {"Frame8", "Воскресенье", "Text7", nullptr},
        };
        QWidget *outer = shown(QStringLiteral("Form3"), QStringLiteral("Frame1"));
        // below starts at -1 so Monday's frame may start at 0; every later frame must start under
        // the bottom of the one before, which proves both the order and that the frames do not
        // overlap.
        int below = -1;
        // Holds the width of the last workday box seen; the array order puts Friday just before
        // Saturday, so both weekend boxes are compared with Friday's box.
        int workdayBox = 0;
        for (const Day &d : days) {
            const QString frameName = QString::fromLatin1(d.frame);
            // qobject_cast gives null when the control is not a group box, and the next check then
            // fails with the frame's name.
            auto *frame = qobject_cast<QGroupBox *>(shown(QStringLiteral("Form3"), frameName));
            QVERIFY2(frame, d.frame);
            QCOMPARE(frame->parentWidget(), outer);
            QCOMPARE(frame->title(), QString::fromUtf8(d.caption));
            QVERIFY2(frame->geometry().top() > below, d.frame);
            below = frame->geometry().bottom();

            // Takes the first line edit under the frame; the name check confirms it is that day's
            // box.
            auto *box = frame->findChild<QLineEdit *>();
            QVERIFY2(box, d.frame);
            QCOMPARE(box->objectName(), QString::fromLatin1(d.box));
            const QList<QCheckBox *> ticks = frame->findChildren<QCheckBox *>();
            if (d.check) {
                QCOMPARE(ticks.size(), 1);
                QCOMPARE(ticks.first()->objectName(), QString::fromLatin1(d.check));
                QCOMPARE(ticks.first()->text(), QStringLiteral("Срочно !"));
                // The box must end before the tick begins: box on the left, tick on the right.
                QVERIFY(box->geometry().right() < ticks.first()->geometry().left());
                workdayBox = box->width();
            } else {
                QVERIFY2(ticks.isEmpty(), d.frame);
                QVERIFY2(box->width() > workdayBox, d.frame); // the weekend's boxes are wider
            }
        }
        // Counts every group box under Frame1, so an eighth frame fails even if the seven days
        // pass.
        QCOMPARE(outer->findChildren<QGroupBox *>().size(), 7);
    }

    // The calendar and the picture lie side by side: the picture never covers the calendar.
    void calendarBesidePicture()
    {
        QWidget *calendar = shown(QStringLiteral("kalend"), QStringLiteral("MonthView1"));
        QWidget *picture = shown(QStringLiteral("kalend"), QStringLiteral("Image1"));
        QVERIFY(calendar && picture);
        QVERIFY(!calendar->geometry().intersects(picture->geometry()));
        QVERIFY(QTest::qWaitForWindowExposed(calendar->window()));
        const QRect r = calendar->geometry();
        // Samples the calendar's corners and centre; childAt returns the widget at the point,
        // which must be the calendar or one of its own parts, so any widget lying over it fails.
        for (const QPoint &p : {r.topLeft(), r.topRight(), r.center(), r.bottomLeft(), r.bottomRight()}) {
            QWidget *at = calendar->window()->childAt(p);
            QVERIFY(at == calendar || calendar->isAncestorOf(at));
        }
    }

    // Each window's menus in order, with their items, separators and shortcut keys.
    void menus_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("menus"); // "name title"
        QTest::addColumn<QStringList>("items"); // "menu/item|caption|shortcut"; "-" for a line
        QTest::newRow("Form1") << "Form1" << QStringList{"mnuFile Файл", "mnuHelp Помощь"}
                               << QStringList{"mnuFile/mnuClose|Очистить|Ctrl+W", "mnuFile/mnuTire|-|",
                                              "mnuFile/mnuExit|Выход|F12", "mnuHelp/mnuHelp1|Справка|F1",
                                              "mnuHelp/mnuAbout|О программе|"};
        QTest::newRow("Form2") << "Form2" << QStringList{"mnuFile1 Файл", "mnuHelp2 Помощь"}
                               << QStringList{"mnuFile1/mnuClose1|Очистить|Ctrl+W", "mnuFile1/mnuTire1|-|",
                                              "mnuFile1/mnuExit1|Выход|F12", "mnuHelp2/mnuHelp3|Справка|F1",
                                              "mnuHelp2/mnuAbout1|О пограмме|"};
        QTest::newRow("Form3") << "Form3" << QStringList{"mnuFilez Файл"}
                               << QStringList{"mnuFilez/mnuKalend|Календарь|", "mnuFilez/mnuOchis|Очистить|",
                                              "mnuFilez/mnuTire3|-|", "mnuFilez/mnuExit4|Выход|"};
        QTest::newRow("Form6") << "Form6" << QStringList{} << QStringList{};
        QTest::newRow("kalend") << "kalend" << QStringList{} << QStringList{};
    }
    void menus()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, menus);
        QFETCH(QStringList, items);
        platform::Form *f = forms().form(window);
        QStringList gotMenus, gotItems;
        // A window without a menu bar gives two empty lists, which is what the Form6 and kalend
        // rows expect.
        if (auto *bar = f->findChild<QMenuBar *>()) {
            for (QAction *top : bar->actions()) {
                QMenu *menu = top->menu();
                // Every entry of the menu bar must open a menu.
                QVERIFY(menu);
                gotMenus.append(menu->objectName() + u' ' + menu->title());
                // Builds entries in the data's format, such as "mnuFile/mnuTire|-|" for a
                // separator and "mnuFile/mnuClose|Очистить|Ctrl+W" for an item; PortableText keeps
                // key names the same under any locale.
                for (QAction *item : menu->actions())
                    gotItems.append(menu->objectName() + u'/' + item->objectName() + u'|'
                                    + (item->isSeparator() ? QStringLiteral("-") : item->text()) + u'|'
                                    + item->shortcut().toString(QKeySequence::PortableText));
            }
        }
        QCOMPARE(gotMenus, menus);
        QCOMPARE(gotItems, items);
        // No other shortcut key anywhere in the window.
        int shortcuts = 0;
        // Counts the shortcuts of every action anywhere in the window, not only those in the
        // menus, so a stray shortcut changes the total.
        for (QAction *a : f->findChildren<QAction *>())
            shortcuts += a->shortcuts().size();
        // The pattern matches entries whose last field is not empty: Form1 has Ctrl+W, F12 and F1,
        // so 3; Form3 has 0.
        QCOMPARE(shortcuts, int(items.filter(QRegularExpression(QStringLiteral("\\|[^|]+$"))).size()));
    }
};

VELMORA_BOOKS_TEST_MAIN(TestRecordDesign)
#include "tst_recorddesign.moc"
