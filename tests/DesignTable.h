#pragma once
// What the design tables of the windows share: a control's text as the user reads it,
// a window's client area, and the checks of a window, of a control's place and of a
// look (font and colours), each against values in twips and 0x00BBGGRR colours; and the
// tables of controls and of looks, their columns and the check of a row.
#include "platform/Forms.h"
#include "platform/Units.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QtTest>

namespace design {

constexpr qint64 kNone = -1;   // not given: not checked
constexpr qint64 kSystem = -2; // the system's own colour for that part of the control

inline QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// The text the control shows: a label's, a button's or check box's caption, a frame's
// title, a box's text, or the caption of a data control.
inline QString textOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *box = qobject_cast<QLineEdit *>(w))
        return box->text();
    if (auto *frame = qobject_cast<QGroupBox *>(w))
        return frame->title();
    if (auto *caption = w->findChild<QLabel *>(QStringLiteral("Caption"), Qt::FindDirectChildrenOnly))
        return caption->text();
    return QString();
}

// The window's client area in pixels: the window below its menu bar, if it has one.
inline QSize clientSize(QWidget *window)
{
    if (QLayout *layout = window->layout())
        layout->activate();
    const auto *bar = window->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    const int barHeight = bar && !bar->isHidden() ? bar->geometry().bottom() + 1 : 0;
    return QSize(window->width(), window->height() - barHeight);
}

inline QColor expected(qint64 value, QPalette::ColorRole role)
{
    return value == kSystem ? QApplication::palette().color(role) : platform::colour(quint32(value));
}

// Caption, client size, place (x < 0: where the system puts a new window, so the program
// sets none), back colour, the common icon, and a sizable border or a fixed dialog one.
inline void checkWindow(QWidget *f, const QString &caption, QSize client, QPoint place, qint64 back,
                        bool fixedDialog)
{
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), caption);
    QCOMPARE(clientSize(f), QSize(platform::twips(client.width()), platform::twips(client.height())));
    if (place.x() >= 0)
        QCOMPARE(f->pos(), QPoint(platform::twips(place.x()), platform::twips(place.y())));
    else
        QVERIFY2(!f->testAttribute(Qt::WA_Moved), "placed by the program");
    if (back != kNone) {
        QVERIFY(f->autoFillBackground());
        QCOMPARE(f->palette().color(QPalette::Window), expected(back, QPalette::Window));
    }
    QVERIFY(!f->windowIcon().isNull());
    if (fixedDialog) {
        // No taskbar button, no minimise or maximise, not sizable.
        QCOMPARE(f->windowType(), Qt::Tool);
        QVERIFY(!(f->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(f->minimumSize(), f->maximumSize());
    } else {
        QCOMPARE(f->windowType(), Qt::Window);
        QVERIFY(f->minimumSize() != f->maximumSize());
    }
}

// The control's place in its parent, in twips.
inline void checkPlace(QWidget *w, const QRect &place)
{
    QVERIFY(w);
    QCOMPARE(w->geometry(), platform::twipsRect(place.x(), place.y(), place.width(), place.height()));
}

// The control's font ("MS Sans Serif" at the size, or the window's font when points is 0)
// and colours: its text in `fore`, an opaque back of `back`.
inline void checkLook(QWidget *w, double points, bool bold, bool italic, qint64 fore, qint64 back)
{
    QVERIFY(w);
    const QFont f = w->font();
    QCOMPARE(f.family(), QStringLiteral("MS Sans Serif"));
    if (points > 0) {
        QCOMPARE(f.pointSizeF(), points);
        QCOMPARE(f.bold(), bold);
        QCOMPARE(f.italic(), italic);
    }
    if (fore != kNone)
        QCOMPARE(w->palette().color(QPalette::WindowText), expected(fore, QPalette::WindowText));
    if (back != kNone) {
        QVERIFY(w->autoFillBackground());
        QCOMPARE(w->palette().color(QPalette::Window), expected(back, QPalette::Window));
    }
}

// The control of the window, which its use loads.
inline QWidget *control(const QString &window, const QString &name)
{
    platform::Form *f = platform::forms().form(window);
    return f ? f->findChild<QWidget *>(name) : nullptr;
}

// A table of controls: each control's text and place in its window.
inline void controlColumns()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text"); // null: not checked (bound boxes, pictures)
    QTest::addColumn<QRect>("place");  // twips, in the control that holds it
}
inline void checkControlRow()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QWidget *w = control(window, name);
    QVERIFY2(w, qPrintable(name));
    checkPlace(w, place);
    if (!text.isNull())
        QCOMPARE(textOf(w), text);
}

// A table of looks: each control's font and colours.
inline void lookColumns()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<qint64>("fore");
    QTest::addColumn<qint64>("back"); // an opaque back of that colour
}
inline void checkLookRow()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(qint64, fore);
    QFETCH(qint64, back);
    checkLook(control(window, name), points, bold, italic, fore, back);
}

} // namespace design
