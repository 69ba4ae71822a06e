#pragma once
// The designed controls: labels, picture boxes, images, command buttons and text
// boxes placed in twips, named by their designed names.
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <optional>

namespace platform {

// A label's designed look, in the order a layout gives it ("13.5 pt bold; 0x000000FF
// on 0x00C6AB97"): a size or a weight asks for the designed font, at 8.25 points
// unless a size is given; without either the label keeps its window's font. Colours
// are 0x00BBGGRR values; without a back colour the label is transparent.
struct LabelStyle {
    double points = 0;
    bool bold = false;
    bool italic = false;
    std::optional<quint32> fore = std::nullopt;
    std::optional<quint32> back = std::nullopt;
};

// A label as designed: its caption laid out word by word within its width, where a
// run of several blanks after a word ends the line, as the designed texts use them,
// and no glyph touches the right edge; an optional
// access key (&) that moves the focus to its buddy; opaque or transparent back.
// Clicks on a label are its own: they do not reach the control beneath.
class Label : public QLabel
{
    Q_OBJECT
public:
    Label(QWidget *parent, const QString &name, const QString &caption, int x, int y, int w, int h,
          const LabelStyle &style = {});

    void setStyle(const LabelStyle &style);

    void setBackColour(quint32 value);   // opaque back in that colour
    void setForeColour(quint32 value);
    void setSingleBorder(bool on);       // flat single-line border
    void setWrap(bool on);               // word wrap (on by default)

    // The lines the caption takes within the label (access-key marks removed).
    QStringList layoutLines() const;
    // The lines of a text within a width: words wrap where they do not fit, and a run
    // of several blanks after a word ends its line. With maxLines, runs that would
    // make more lines than that stay as spacing instead.
    static QStringList layoutLines(const QString &text, const QFontMetrics &metrics, int width,
                                   int maxLines = 0);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList linesIn(const QString &shown, const QRect &area) const;

    bool m_wrap = true;
    bool m_border = false;
};

// A picture box: shows its picture at its natural size from the top left corner,
// may hold other controls, and reports a click on itself.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    PictureBox(QWidget *parent, const QString &name, const QString &picture, int x, int y, int w, int h);
    const QPixmap &picture() const { return m_picture; }
    void setBackColour(quint32 value);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    bool m_pressed = false;
};

// An image: a still picture; clicks stop at it.
class Image : public QLabel
{
    Q_OBJECT
public:
    Image(QWidget *parent, const QString &name, const QString &picture, int x, int y, int w, int h);
};

// A command button whose caption breaks into lines at blanks when it is wider than
// the button, as designed buttons do.
class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption,
                        int x, int y, int w, int h);
QLineEdit *makeTextBox(QWidget *parent, const QString &name, int x, int y, int w, int h);

// Lets a line box take text of any length (by default it cuts at 32,767 characters).
void setNoLengthLimit(QLineEdit *box);

// Keeps what is selected in the box out of the primary selection (X11's select-to-copy,
// pasted with the middle button): when the program offers as the primary selection the
// text selected in such a box, the offer is withdrawn at once. For boxes that show a
// secret as plain text; the explicit copy command still copies.
void keepOutOfPrimarySelection(QLineEdit *box);
// Whether an offered text is what one of those boxes has selected.
bool isSecretSelection(const QString &offered);

// Gives the widgets the tab order listed, in that order.
void setTabOrder(std::initializer_list<QWidget *> order);

// A control-array element's name: "Number(7)".
QString elementName(const QString &array, int index);

} // namespace platform
