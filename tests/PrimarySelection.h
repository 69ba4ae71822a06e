#pragma once
// Selecting a box's text as a user does, and what the program then offers as the primary
// selection (X11's select-to-copy). Only a platform with a primary selection (X11; the
// offscreen platform has none) can show it: tests ask primary::supported() first.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QtTest>

namespace primary {

enum How { Keys, Drag, DoubleClick };

inline bool supported()
{
    return QGuiApplication::clipboard()->supportsSelection();
}

// What this program offers as the primary selection now (empty when it offers none).
inline QString offered()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard->ownsSelection() ? clipboard->text(QClipboard::Selection) : QString();
}

inline void mouse(QLineEdit *box, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, box->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(box, &e);
}

// Selects the whole text of a box (a single word for DoubleClick) with the keyboard or
// the mouse, the box's window on the screen.
inline void select(QLineEdit *box, How how)
{
    box->activateWindow();
    box->setFocus();
    const int y = box->height() / 2;
    switch (how) {
    case Keys:
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
        break;
    case Drag: {
        const QPoint from(2, y);
        const QPoint to(box->width() - 2, y);
        mouse(box, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(box, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(box, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        break;
    }
    case DoubleClick: {
        // As the window system delivers it: the second press comes as a double click.
        const QPoint at(6, y);
        mouse(box, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(box, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        mouse(box, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        mouse(box, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        break;
    }
    }
}

} // namespace primary
