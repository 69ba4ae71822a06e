/*
 * A widget that paints one of two pixmaps and acts as a button. A press shows the pressed picture,
 * and moves let toolbar::lookAfterMove choose the picture. A left release over it shows the raised
 * one and emits clicked(), unless the press was the second of a double-click.
 */
#include "notepad/ImageButton.h"

#include "notepad/ToolbarRules.h"
#include "platform/Units.h"

#include <QMouseEvent>
#include <QPainter>

namespace notepad {

namespace {

// The buttons held, as the image's mouse events count them.
int buttonValue(Qt::MouseButtons buttons)
{
    // Held buttons map to toolbar codes ORed together; left and right held give kLeftButton |
    // kRightButton, and none gives 0.
    return (buttons & Qt::LeftButton ? toolbar::kLeftButton : 0)
           | (buttons & Qt::RightButton ? toolbar::kRightButton : 0)
           | (buttons & Qt::MiddleButton ? toolbar::kMiddleButton : 0);
}

} // namespace

ImageButton::ImageButton(QWidget *parent, const QString &name, const QPixmap &raised, const QPixmap &pressed,
                         int x, int y)
    : QWidget(parent), m_raised(raised), m_pressed(pressed), m_shown(&m_raised)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    move(platform::twips(x), platform::twips(y));
    resize(m_raised.size());
}

void ImageButton::showPicture(const QPixmap &picture)
{
    // Every caller passes m_raised or m_pressed, so m_shown points at a member of this widget.
    m_shown = &picture;
    resize(picture.size());
    update();
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, *m_shown);
}

void ImageButton::mousePressEvent(QMouseEvent *)
{
    m_doubleClick = false;
    showPicture(m_pressed);
}

void ImageButton::mouseDoubleClickEvent(QMouseEvent *)
{
    m_doubleClick = true;
}

void ImageButton::mouseMoveEvent(QMouseEvent *event)
{
    // Pointer and size go to lookAfterMove in twips; an empty result leaves the picture as it is.
    const QPointF at = event->position() * platform::kTwipsPerPixel;
    const auto look = toolbar::lookAfterMove(buttonValue(event->buttons()), float(at.x()), float(at.y()),
                                             width() * platform::kTwipsPerPixel, height() * platform::kTwipsPerPixel);
    if (look)
        showPicture(*look == toolbar::Look::Pressed ? m_pressed : m_raised);
}

void ImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Released over the image it shows at that moment: a click.
    const bool click = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
                       && !m_doubleClick;
    // Cleared only once no button is held.
    if (!event->buttons())
        m_doubleClick = false;
    showPicture(m_raised);
    if (click) {
        repaint(); // the raised picture is on the screen before the command runs
        emit clicked();
    }
}

} // namespace notepad
