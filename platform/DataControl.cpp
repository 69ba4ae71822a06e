#include "platform/DataControl.h"

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTextEdit>
#include <QToolButton>

#include <type_traits>

namespace platform {

namespace {

constexpr int kCaptionIndent = 2;  // pixels between an arrow button and the caption
constexpr int kNarrowestArrow = 9; // the narrowest arrow button, in pixels

// One of the four arrow buttons: a raised button with a black arrow, and a bar
// before it for the first record, after it for the last.
class ArrowButton : public QToolButton
{
public:
    enum Kind { First, Previous, Next, Last };
    ArrowButton(QWidget *parent, Kind kind) : QToolButton(parent), m_kind(kind) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.text.clear();
        option.icon = QIcon();
        option.arrowType = Qt::NoArrow;
        p.drawComplexControl(QStyle::CC_ToolButton, option);

        const bool left = m_kind == First || m_kind == Previous;
        const bool bar = m_kind == First || m_kind == Last;
        const int half = qBound(2, (qMin(width() - 4, height()) - 1) / 2, 4); // half the arrow's height
        const int arrowWidth = half + 1;
        const int barWidth = bar ? 2 : 0; // a one-pixel bar and a pixel of space
        const int shift = isDown() ? 1 : 0;
        int x = (width() - arrowWidth - barWidth) / 2 + shift;
        const int y = height() / 2 + shift;
        const QColor ink = palette().color(QPalette::Active, QPalette::ButtonText);
        if (bar && left) {
            p.fillRect(x, y - half, barWidth - 1, 2 * half + 1, ink);
            x += barWidth;
        }
        // The arrow, column by column from its point.
        for (int i = 0; i < arrowWidth; ++i) {
            const int column = left ? x + i : x + arrowWidth - 1 - i;
            p.fillRect(column, y - i, 1, 2 * i + 1, ink);
        }
        if (bar && !left)
            p.fillRect(x + arrowWidth + 1, y - half, barWidth - 1, 2 * half + 1, ink);
    }

private:
    Kind m_kind;
};

// Runs f on the box as the kind of text box it is (QLineEdit, QPlainTextEdit or
// QTextEdit); for another widget, f does not run and the result is its type's default.
template <class F>
auto withTextBox(QWidget *box, F &&f) -> decltype(f(static_cast<QLineEdit *>(nullptr)))
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return f(line);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return f(plain);
    if (auto *rich = qobject_cast<QTextEdit *>(box))
        return f(rich);
    using Result = decltype(f(static_cast<QLineEdit *>(nullptr)));
    if constexpr (!std::is_void_v<Result>)
        return Result();
}

template <class Box> constexpr bool kIsLine = std::is_same_v<std::remove_cv_t<Box>, QLineEdit>;

} // namespace

DataControl::DataControl(QWidget *parent, const QString &name, const QString &caption,
                         int x, int y, int w, int h)
    : QWidget(parent)
{
    setObjectName(name);
    setGeometry(twipsRect(x, y, w, h));
    setAutoFillBackground(true);

    // The caption in the designed font keeps the room it needs; the four arrow
    // buttons share the rest, none wider than the control is high.
    setFont(designFont());
    const int captionWidth = fontMetrics().horizontalAdvance(caption) + 2 * kCaptionIndent;
    const int arrowWidth = qBound(kNarrowestArrow, (width() - captionWidth) / 4, qMax(kNarrowestArrow, height()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto addButton = [&](const char *objName, ArrowButton::Kind kind) {
        auto *b = new ArrowButton(this, kind);
        b->setObjectName(QString::fromLatin1(objName));
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        b->setFixedWidth(arrowWidth);
        return b;
    };
    QToolButton *first = addButton("First", ArrowButton::First);
    QToolButton *prev = addButton("Previous", ArrowButton::Previous);
    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_caption->setIndent(kCaptionIndent);
    QToolButton *next = addButton("Next", ArrowButton::Next);
    QToolButton *last = addButton("Last", ArrowButton::Last);
    row->addWidget(first);
    row->addWidget(prev);
    row->addWidget(m_caption, 1);
    row->addWidget(next);
    row->addWidget(last);
    connect(first, &QToolButton::clicked, this, &DataControl::moveFirst);
    connect(prev, &QToolButton::clicked, this, &DataControl::movePrevious);
    connect(next, &QToolButton::clicked, this, &DataControl::moveNext);
    connect(last, &QToolButton::clicked, this, &DataControl::moveLast);
}

DataControl::~DataControl()
{
    // Pending edits are written by close(), which the window's unload and the end
    // of the program call; here only the connection goes, with the record source.
    m_open = false;
}

void DataControl::setSource(const QString &databaseFile, const QString &recordSource)
{
    m_source.setSource(databaseFile, recordSource);
}

void DataControl::bind(QWidget *box, const QString &field, std::shared_ptr<FieldCodec> codec)
{
    const int index = int(m_bindings.size());
    if (codec)
        box->installEventFilter(this); // typing over a held value
    m_source.addField(field, codec);
    m_bindings.append({box, field, std::move(codec)});
    withTextBox(box, [this, index](auto *b) {
        using Box = std::remove_pointer_t<decltype(b)>;
        // A longer stored value than a line box takes would show cut, and any edit of
        // it would store the cut text.
        if constexpr (kIsLine<Box>)
            setNoLengthLimit(b);
        connect(b, &Box::textChanged, this, [this, index] { onBoxChanged(index); });
    });
}

QString DataControl::boxText(const QWidget *box) const
{
    return withTextBox(const_cast<QWidget *>(box), [](auto *b) {
        if constexpr (kIsLine<std::remove_pointer_t<decltype(b)>>)
            return b->text();
        else
            return b->toPlainText();
    });
}

void DataControl::setBoxText(QWidget *box, const QString &text)
{
    withTextBox(box, [&text](auto *b) {
        if constexpr (kIsLine<std::remove_pointer_t<decltype(b)>>)
            b->setText(text);
        else
            b->setPlainText(text);
    });
}

void DataControl::setBoxCue(QWidget *box, const QString &cue)
{
    withTextBox(box, [&cue](auto *b) {
        if (b->placeholderText() != cue)
            b->setPlaceholderText(cue);
    });
}

void DataControl::showValue(const Binding &b, const QVariant &stored, bool keepSame)
{
    const QString text = b.codec ? b.codec->toText(stored) : (stored.isNull() ? QString() : stored.toString());
    if (!keepSame || boxText(b.box) != text)
        setBoxText(b.box, text);
    setBoxCue(b.box, b.codec ? b.codec->placeholder(stored) : QString());
}

void DataControl::showStored(const QString &field)
{
    const QString key = field.toLower();
    if (m_edited.contains(key) || m_held.contains(key))
        return;
    m_filling = true;
    for (const Binding &b : std::as_const(m_bindings))
        if (b.box && b.field.toLower() == key)
            showValue(b, m_source.value(key), true);
    m_filling = false;
}

void DataControl::report(const QString &message) const
{
    msgBox(message, MsgButtons::OK, MsgIcon::Exclamation);
}

bool DataControl::fail(const QString &message, bool reportIt)
{
    m_failed = true;
    m_open = false;
    m_readOnly = false;
    m_failure = message;
    m_source.setNewRecord();
    m_pending.clear();
    m_edited.clear();
    m_filling = true;
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.box) {
            setBoxText(b.box, QString());
            setBoxCue(b.box, QString());
        }
    }
    m_filling = false;
    m_source.close();
    if (reportIt)
        report(message);
    return false;
}

void DataControl::open()
{
    openSource(true);
}

bool DataControl::reopen()
{
    return openSource(false);
}

bool DataControl::openSource(bool reportIt)
{
    if (m_open)
        return true;
    m_failed = false;
    m_readOnly = false;
    m_failure.clear();
    m_heldReported = false;

    QString message;
    if (!m_source.open(&message))
        return fail(message, reportIt);
    const TableCursor::Fetched first = m_source.readFirst(&message);
    if (first == TableCursor::Fetched::Error)
        return fail(message, reportIt);
    if (first == TableCursor::Fetched::Row)
        showRecord();
    m_open = true;
    if (first == TableCursor::Fetched::NoRow)
        showNewRecord();

    const QString readOnly = m_source.readOnlyCause();
    if (!readOnly.isEmpty()) {
        m_readOnly = true;
        if (reportIt)
            report(tr("База данных \"%1\" открыта только для чтения: %2 Изменения не будут сохранены.")
                       .arg(m_source.databaseFile(), readOnly));
    }
    return true;
}

void DataControl::go(TableCursor::Fetched fetched, const QString &message, bool elseNew)
{
    switch (fetched) {
    case TableCursor::Fetched::Row:
        showRecord();
        break;
    case TableCursor::Fetched::NoRow:
        if (elseNew)
            showNewRecord();
        break;
    case TableCursor::Fetched::Error:
        report(message);
        break;
    }
}

void DataControl::showRecord()
{
    m_pending.clear();
    m_edited.clear();
    m_held.clear();
    QString whyHeld;
    QHash<QString, QString> outdated;
    m_filling = true;
    for (const Binding &b : std::as_const(m_bindings)) {
        if (!b.box)
            continue;
        const QString key = b.field.toLower();
        const QVariant v = m_source.value(key);
        showValue(b, v, false);
        const QString why = b.codec ? b.codec->whyHeld(v) : QString();
        setHeldLook(b.box, !why.isEmpty());
        if (!why.isEmpty()) {
            m_held.insert(key);
            if (whyHeld.isEmpty())
                whyHeld = why;
        } else if (b.codec && b.codec->isOutdated(v)) {
            outdated.insert(key, boxText(b.box));
        }
    }
    m_filling = false;
    for (auto it = outdated.cbegin(); it != outdated.cend(); ++it) {
        m_pending.insert(it.key(), it.value());
        m_edited.insert(it.key());
    }
    // One report for the window, not one per record.
    if (!whyHeld.isEmpty() && !m_heldReported) {
        m_heldReported = true;
        msgBox(whyHeld, MsgButtons::OK, MsgIcon::Exclamation);
    }
    emit recordShown();
}

void DataControl::showNewRecord()
{
    m_source.setNewRecord();
    showRecord();
}

void DataControl::onBoxChanged(int bindingIndex)
{
    // Edits count while the control is open, and after a failed open (so that asking
    // to store them can say they cannot be).
    if (m_filling || (!m_open && !m_failed))
        return;
    const Binding &b = m_bindings.at(bindingIndex);
    if (!b.box)
        return;
    const QString key = b.field.toLower();
    if (m_held.contains(key))
        return; // set by code: the held value stays
    m_pending.insert(key, boxText(b.box));
    m_edited.insert(key);
    // The field holds what the box shows now: no cue stands for a stored value any more.
    for (const Binding &other : std::as_const(m_bindings))
        if (other.box && other.field.toLower() == key)
            setBoxCue(other.box, QString());
}

bool DataControl::writePending()
{
    if (m_edited.isEmpty())
        return true;
    if (m_failed) {
        report(tr("Изменения не могут быть сохранены.\n%1").arg(m_failure));
        return false;
    }
    if (!m_open)
        return true;
    if (m_readOnly) {
        report(tr("Изменения не могут быть сохранены: база данных \"%1\" открыта только для чтения.")
                   .arg(m_source.databaseFile()));
        return false;
    }
    // A file deleted or moved away while the window is open takes no write (the engine
    // would call it read-only); a file put back in its place is opened again.
    if (!m_source.followFile()) {
        const QString gone = tr("Не удалось записать запись в таблицу \"%1\" базы данных \"%2\": файла базы данных "
                                "больше нет на этом месте (он удалён или перемещён).")
                                 .arg(m_source.table(), m_source.databaseFile());
        if (!m_closing) {
            report(gone + tr("\nИзменения остаются в окне: верните файл на место и перейдите к другой записи, "
                             "чтобы их сохранить."));
            return false;
        }
        // The window is going: the message keeps what was typed, to be copied from it.
        QString kept;
        for (const QString &f : m_source.fieldNames()) {
            const QString key = f.toLower();
            if (!m_edited.contains(key))
                continue;
            const bool secret = m_source.codec(key) != nullptr;
            kept += QStringLiteral("\n%1: %2").arg(f, secret ? tr("(не показывается)") : m_pending.value(key));
        }
        report(gone + tr("\nИзменения не сохранены. Вот они:") + kept);
        return false;
    }

    // A write guard may put more into the same transaction; when it refuses, it has said why.
    TableCursor::Guard guard;
    if (m_writeGuard)
        guard = [this](const std::function<bool()> &write) {
            return m_writeGuard(m_source.database(), m_pending, write);
        };
    QString message;
    const TableCursor::Written written = m_source.write(m_pending, guard, &message);
    switch (written) {
    case TableCursor::Written::Refused:
        return false;
    case TableCursor::Written::Unprepared:
    case TableCursor::Written::Failed:
        report(message);
        return false;
    case TableCursor::Written::Written:
    case TableCursor::Written::WrittenAsNew:
        break;
    }
    m_pending.clear();
    m_edited.clear();
    showStoredInBoxes();
    if (written == TableCursor::Written::WrittenAsNew)
        report(message);
    return true;
}

void DataControl::showStoredInBoxes()
{
    m_filling = true;
    for (const Binding &b : std::as_const(m_bindings)) {
        // A held box keeps what it shows until the user types a new value into it.
        if (!b.box || m_held.contains(b.field.toLower()))
            continue;
        showValue(b, m_source.value(b.field.toLower()), true);
    }
    m_filling = false;
}

void DataControl::setHeldLook(QWidget *box, bool held)
{
    // Only what this control made read-only is made writable again, with its own look.
    const char *mark = "heldPalette";
    const auto setReadOnly = [box](bool on) { withTextBox(box, [on](auto *b) { b->setReadOnly(on); }); };
    const QVariant saved = box->property(mark);
    if (held && !saved.isValid()) {
        box->setProperty(mark, QVariant::fromValue(box->palette()));
        // Greyed like a box that takes no input.
        QPalette greyed = box->palette();
        greyed.setColor(QPalette::Base, greyed.color(QPalette::Window));
        box->setPalette(greyed);
        setReadOnly(true);
    } else if (!held && saved.isValid()) {
        box->setPalette(saved.value<QPalette>());
        box->setProperty(mark, QVariant());
        setReadOnly(false);
    }
}

void DataControl::release(const QString &key)
{
    m_held.remove(key);
    for (const Binding &b : std::as_const(m_bindings))
        if (b.box && b.field.toLower() == key)
            setHeldLook(b.box, false);
}

bool DataControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !m_held.isEmpty()) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            for (const Binding &b : std::as_const(m_bindings)) {
                const QString key = b.field.toLower();
                if (b.box == watched && m_held.contains(key) && b.codec && b.codec->canStore()) {
                    // The user types a new value over the held one: the box takes the key.
                    release(key);
                    break;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DataControl::close()
{
    if (!m_open)
        return;
    if (m_readOnly) {
        m_pending.clear();
        m_edited.clear();
    } else {
        m_closing = true;
        writePending(); // a failure is reported; the control closes all the same
        m_closing = false;
    }
    m_open = false;
    m_source.close();
}

void DataControl::closeAtProgramEnd()
{
    if (!m_writesAtEnd) {
        m_pending.clear();
        m_edited.clear();
    }
    close();
}

bool DataControl::leaveRecord(qint64 *from)
{
    const qint64 at = m_source.rowId();
    if (m_readOnly) {
        // Said at open: edits of a read-only database are not stored.
        m_pending.clear();
        m_edited.clear();
    } else if (!writePending()) {
        return false;
    }
    // A new record just stored is left from its own place; a record stored anew
    // because it was gone is left from where it stood.
    *from = at < 0 ? m_source.rowId() : at;
    return true;
}

void DataControl::moveFirst()
{
    qint64 from = -1;
    if (!m_open || !leaveRecord(&from))
        return;
    QString message;
    go(m_source.readFirst(&message), message, true);
}

void DataControl::movePrevious()
{
    qint64 from = -1;
    if (!m_open || !leaveRecord(&from))
        return;
    QString message;
    if (from < 0) // from the new record back to the last stored one
        go(m_source.readLast(&message), message, true);
    else // before the first record the control stays where it is
        go(m_source.readBefore(from, &message), message, false);
}

void DataControl::moveNext()
{
    if (!m_open)
        return;
    if (m_source.rowId() < 0 && m_edited.isEmpty())
        return; // already on the new, untouched record
    qint64 from = -1;
    if (!leaveRecord(&from))
        return;
    QString message;
    if (from < 0) // the new record's edits were dropped: it stays, empty
        showNewRecord();
    else
        go(m_source.readAfter(from, &message), message, true);
}

void DataControl::moveLast()
{
    qint64 from = -1;
    if (!m_open || !leaveRecord(&from))
        return;
    QString message;
    go(m_source.readLast(&message), message, true);
}

} // namespace platform
