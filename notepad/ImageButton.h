#pragma once
// An image that works as a toolbar button: it shows its pressed picture while a mouse
// button is held on it and its raised picture otherwise, takes the size of the picture
// it shows, and reports a click after showing the raised picture again. It never takes
// the keyboard focus, so the window that had it keeps it.
#include <QPixmap>
#include <QWidget>

namespace notepad {

class ImageButton : public QWidget
{
    Q_OBJECT
public:
    // x and y in twips; the image starts with its raised picture.
    ImageButton(QWidget *parent, const QString &name, const QPixmap &raised, const QPixmap &pressed, int x, int y);

    const QPixmap &picture() const { return *m_shown; }
    bool showsPressed() const { return m_shown == &m_pressed; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The image has no double-click handler: the second press of a double-click is no
    // press, and its release no click.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void showPicture(const QPixmap &picture);

    QPixmap m_raised;
    QPixmap m_pressed;
    const QPixmap *m_shown;
    bool m_doubleClick = false; // the button held is the second of a double-click
};

} // namespace notepad
