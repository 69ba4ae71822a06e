#include "platform/Controls.h"

#include "platform/Units.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace platform {

namespace {

// The caption without access-key marks ("&&" stands for "&"); *accessAt receives
// the place of the access key in the result, or -1.
QString stripMnemonic(const QString &caption, qsizetype *accessAt = nullptr)
{
    QString out;
    out.reserve(caption.size());
    if (accessAt)
        *accessAt = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
            if (accessAt && *accessAt < 0 && caption.at(i) != QLatin1Char('&'))
                *accessAt = out.size();
        }
        out.append(caption.at(i));
    }
    return out;
}

} // namespace

// --- Label -----------------------------------------------------------------

Label::Label(QWidget *parent, const QString &name, const QString &caption, int x, int y, int w, int h)
    : QLabel(caption, parent)
{
    setObjectName(name);
    setGeometry(twipsRect(x, y, w, h));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_NoMousePropagation);
}

void Label::setBackColour(quint32 value)
{
    fillBack(this, value);
}

void Label::setForeColour(quint32 value)
{
    paintText(this, value);
}

void Label::setSingleBorder(bool on)
{
    m_border = on;
    update();
}

void Label::setWrap(bool on)
{
    m_wrap = on;
    update();
}

QStringList Label::layoutLines(const QString &text, const QFontMetrics &fm, int width)
{
    QStringList lines;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString &para : paragraphs) {
        QString line;
        int lineWidth = 0;
        qsizetype i = 0;
        while (i < para.size()) {
            if (para.at(i) == QLatin1Char(' ')) {
                const int sw = fm.horizontalAdvance(QLatin1Char(' '));
                if (lineWidth + sw > width && !line.isEmpty()) {
                    // A blank that does not fit ends the line, and the rest of its run
                    // of blanks goes with it: the next line starts with the next word.
                    lines.append(line);
                    line.clear();
                    lineWidth = 0;
                    while (i < para.size() && para.at(i) == QLatin1Char(' '))
                        ++i;
                    continue;
                } else {
                    line.append(QLatin1Char(' '));
                    lineWidth += sw;
                }
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < para.size() && para.at(end) != QLatin1Char(' '))
                ++end;
            QString word = para.mid(i, end - i);
            int ww = fm.horizontalAdvance(word);
            if (lineWidth + ww > width && !line.isEmpty()) {
                lines.append(line);
                line.clear();
                lineWidth = 0;
            }
            // A word longer than the whole width is broken between characters.
            while (ww > width && word.size() > 1) {
                qsizetype fit = 1;
                while (fit < word.size() && fm.horizontalAdvance(word.left(fit + 1)) <= width)
                    ++fit;
                lines.append(word.left(fit));
                word = word.mid(fit);
                ww = fm.horizontalAdvance(word);
            }
            line.append(word);
            lineWidth += ww;
            i = end;
        }
        lines.append(line);
    }
    return lines;
}

QStringList Label::layoutLines() const
{
    const QString shown = stripMnemonic(text());
    if (!m_wrap)
        return {shown};
    return layoutLines(shown, fontMetrics(), contentsRect().width());
}

bool Label::event(QEvent *event)
{
    // The access key only moves the focus to the buddy: a buddy button is not pressed.
    if (event->type() == QEvent::Shortcut && buddy()) {
        QWidget *target = buddy();
        if (target->isEnabled() && target->focusPolicy() != Qt::NoFocus)
            target->setFocus(Qt::ShortcutFocusReason);
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        return true;
    }
    return QLabel::event(event);
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect area = rect();
    if (m_border) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(area.adjusted(0, 0, -1, -1));
        area.adjust(2, 1, -2, -1);
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    const QFontMetrics fm = fontMetrics();
    qsizetype accessAt = -1;
    const QString shown = stripMnemonic(text(), &accessAt);
    const QStringList lines = m_wrap ? layoutLines(shown, fm, area.width()) : QStringList{shown};
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    int y = area.top();
    qsizetype offset = 0; // where the line starts in the shown text
    for (const QString &line : lines) {
        if (y > area.bottom())
            break;
        // Lines follow one another in the text, apart from the blanks or the line
        // break that ended the line before.
        while (offset < shown.size() && shown.mid(offset, line.size()) != line)
            ++offset;
        const int lw = fm.horizontalAdvance(line);
        int x = area.left();
        if (horizontal & Qt::AlignRight)
            x = area.right() + 1 - lw;
        else if (horizontal & Qt::AlignHCenter)
            x = area.left() + (area.width() - lw) / 2;
        p.drawText(x, y + fm.ascent(), line);
        if (accessAt >= offset && accessAt < offset + line.size()) {
            const int ux = x + fm.horizontalAdvance(line.left(accessAt - offset));
            const int uw = fm.horizontalAdvance(line.at(accessAt - offset));
            const int uy = y + fm.ascent() + fm.underlinePos();
            p.drawLine(ux, uy, ux + uw - 1, uy);
        }
        offset += line.size();
        y += fm.height();
    }
}

// --- PictureBox ------------------------------------------------------------

PictureBox::PictureBox(QWidget *parent, const QString &name, const QString &picture,
                       int x, int y, int w, int h)
    : QWidget(parent)
    , m_picture(picture)
{
    setObjectName(name);
    setGeometry(twipsRect(x, y, w, h));
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setBackColour(quint32 value)
{
    fillBack(this, value);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_picture.isNull())
        p.drawPixmap(0, 0, m_picture);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

// --- Image -----------------------------------------------------------------

Image::Image(QWidget *parent, const QString &name, const QString &picture, int x, int y, int w, int h)
    : QLabel(parent)
{
    setObjectName(name);
    setGeometry(twipsRect(x, y, w, h));
    setPixmap(QPixmap(picture));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_NoMousePropagation);
}

// --- helpers ---------------------------------------------------------------

void CommandButton::paintEvent(QPaintEvent *event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int room = width() - 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
    if (option.text.contains(QLatin1Char(' ')) && fontMetrics().horizontalAdvance(option.text) > room) {
        option.text = Label::layoutLines(option.text, fontMetrics(), room).join(QLatin1Char('\n'));
        QPainter p(this);
        style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
        return;
    }
    QPushButton::paintEvent(event);
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption,
                        int x, int y, int w, int h)
{
    auto *b = new CommandButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(twipsRect(x, y, w, h));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

QLineEdit *makeTextBox(QWidget *parent, const QString &name, int x, int y, int w, int h)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setGeometry(twipsRect(x, y, w, h));
    return t;
}

void setTabOrder(std::initializer_list<QWidget *> order)
{
    QWidget *prev = nullptr;
    for (QWidget *w : order) {
        if (prev)
            QWidget::setTabOrder(prev, w);
        prev = w;
    }
}

QString elementName(const QString &array, int index)
{
    return QStringLiteral("%1(%2)").arg(array).arg(index);
}

} // namespace platform
