#include "platform/Controls.h"

#include "platform/Units.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>

#include <limits>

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

Label::Label(QWidget *parent, const QString &name, const QString &caption, int x, int y, int w, int h,
             const LabelStyle &style)
    : QLabel(caption, parent)
{
    setObjectName(name);
    setGeometry(twipsRect(x, y, w, h));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_NoMousePropagation);
    setStyle(style);
}

void Label::setStyle(const LabelStyle &style)
{
    if (style.points > 0 || style.bold || style.italic)
        setFont(designFont(style.points > 0 ? style.points : kDesignPoints, style.bold, style.italic));
    if (style.fore)
        setForeColour(*style.fore);
    if (style.back)
        setBackColour(*style.back);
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

namespace {

// Runs of this many blanks or more after a word were typed to fill the rest of the line.
constexpr qsizetype kFillRun = 3;

// The width a text takes on screen: its advance, or more where its last glyph
// reaches past it.
int inkWidth(const QFontMetrics &fm, const QString &text)
{
    const int advance = fm.horizontalAdvance(text);
    if (text.isEmpty() || text.back() == QLatin1Char(' '))
        return advance;
    return advance + qMax(0, -fm.rightBearing(text.back()));
}

// Lays the text out within the width. A run of kFillRun or more blanks after a word
// ends the line when it starts before `fillUntil`; the places of those that ended a
// line are added to *fillBreaks.
QStringList layoutText(const QString &text, const QFontMetrics &fm, int width, qsizetype fillUntil,
                       QList<qsizetype> *fillBreaks)
{
    QStringList lines;
    qsizetype paraStart = 0;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString &para : paragraphs) {
        const qsizetype linesBefore = lines.size();
        QString line;
        bool hasWord = false;
        qsizetype i = 0;
        while (i < para.size()) {
            if (para.at(i) == QLatin1Char(' ')) {
                qsizetype end = i;
                while (end < para.size() && para.at(end) == QLatin1Char(' '))
                    ++end;
                // The blanks that fit stay on the line.
                qsizetype fit = 0;
                while (i + fit < end && fm.horizontalAdvance(line + QString(fit + 1, QLatin1Char(' '))) <= width)
                    ++fit;
                const bool overflows = i + fit < end && !line.isEmpty();
                const bool fills = hasWord && end - i >= kFillRun && paraStart + i < fillUntil;
                if (overflows || fills) {
                    // The run ends the line, and the rest of it goes with it: the next
                    // line starts with the next word.
                    if (fills && !overflows && fillBreaks)
                        fillBreaks->append(paraStart + i);
                    lines.append(line + QString(fit, QLatin1Char(' ')));
                    line.clear();
                    hasWord = false;
                } else {
                    line.append(QString(end - i, QLatin1Char(' ')));
                }
                i = end;
                continue;
            }
            qsizetype end = i;
            while (end < para.size() && para.at(end) != QLatin1Char(' '))
                ++end;
            QString word = para.mid(i, end - i);
            if (!line.isEmpty() && inkWidth(fm, line + word) > width) {
                lines.append(line);
                line.clear();
            }
            // A word longer than the whole width is broken between characters.
            while (word.size() > 1 && inkWidth(fm, word) > width) {
                qsizetype fit = 1;
                while (fit < word.size() && inkWidth(fm, word.left(fit + 1)) <= width)
                    ++fit;
                lines.append(word.left(fit));
                word = word.mid(fit);
            }
            line.append(word);
            hasWord = true;
            i = end;
        }
        // Blanks that end the paragraph add no empty line after it.
        if (!line.isEmpty() || lines.size() == linesBefore)
            lines.append(line);
        paraStart += para.size() + 1;
    }
    return lines;
}

} // namespace

QStringList Label::layoutLines(const QString &text, const QFontMetrics &fm, int width, int maxLines)
{
    QList<qsizetype> fillBreaks;
    QStringList lines = layoutText(text, fm, width, text.size(), &fillBreaks);
    // Where the filled lines are more than the label holds, the runs of blanks give
    // way to the text, the last first, and stay as spacing.
    while (maxLines > 0 && lines.size() > maxLines && !fillBreaks.isEmpty()) {
        const qsizetype until = fillBreaks.last();
        fillBreaks.clear();
        lines = layoutText(text, fm, width, until, &fillBreaks);
    }
    return lines;
}

QStringList Label::layoutLines() const
{
    return linesIn(stripMnemonic(text()), contentsRect());
}

QStringList Label::linesIn(const QString &shown, const QRect &area) const
{
    if (!m_wrap)
        return {shown};
    const QFontMetrics fm = fontMetrics();
    // One pixel stays free at the right, so that no glyph touches the edge.
    return layoutLines(shown, fm, area.width() - 1, qMax(1, area.height() / fm.height()));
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
    const QStringList lines = linesIn(shown, area);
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

void setNoLengthLimit(QLineEdit *box)
{
    box->setMaxLength(std::numeric_limits<int>::max());
}

namespace {

// The boxes kept out of the primary selection, and the watch on the clipboard that
// withdraws their text when it is offered there.
class SecretSelections : public QObject
{
public:
    static SecretSelections &instance()
    {
        static auto *watch = new SecretSelections(qApp);
        return *watch;
    }

    void add(QLineEdit *box)
    {
        m_boxes.removeAll(nullptr);
        if (!m_boxes.contains(box))
            m_boxes.append(box);
    }

    bool holds(const QString &offered) const
    {
        if (offered.isEmpty())
            return false;
        for (const QPointer<QLineEdit> &box : m_boxes)
            if (box && box->hasSelectedText() && box->selectedText() == offered)
                return true;
        return false;
    }

private:
    explicit SecretSelections(QObject *parent) : QObject(parent)
    {
        // The box has just offered its selection (a line box does so itself on each
        // selecting mouse release or key); the offer is taken back before any other
        // program can ask for it, since asking goes through this same event loop.
        QClipboard *clipboard = QGuiApplication::clipboard();
        connect(clipboard, &QClipboard::changed, this, [this, clipboard](QClipboard::Mode mode) {
            if (mode == QClipboard::Selection && clipboard->ownsSelection()
                && holds(clipboard->text(QClipboard::Selection)))
                clipboard->clear(QClipboard::Selection);
        });
    }

    QList<QPointer<QLineEdit>> m_boxes;
};

} // namespace

void keepOutOfPrimarySelection(QLineEdit *box)
{
    SecretSelections::instance().add(box);
}

bool isSecretSelection(const QString &offered)
{
    return SecretSelections::instance().holds(offered);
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
