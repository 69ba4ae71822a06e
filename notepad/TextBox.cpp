#include "notepad/TextBox.h"

#include "notepad/DocumentFile.h"

#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <optional>

namespace notepad {

// The text of a selection of a box, read from the box only when something asks for
// it. The offer holds while the box's text stays as it was; after a change it offers
// nothing, unless its text was kept before (a copy to the clipboard, a drop).
class SelectionOffer : public QMimeData
{
public:
    SelectionOffer(const TextBox *box, int start, int end)
        : m_box(box), m_start(start), m_end(end), m_revision(box->m_revision)
    {
    }
    // Takes the text now, while it is still the selection's.
    void keep() const
    {
        if (!m_kept && current())
            m_kept = m_box->textBetween(m_start, m_end);
    }
    QStringList formats() const override
    {
        return m_kept || current() ? QStringList {plain()} : QStringList();
    }
    bool hasFormat(const QString &mimeType) const override
    {
        return mimeType == plain() && (m_kept || current());
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        Q_UNUSED(type);
        if (mimeType != plain())
            return {};
        if (m_kept)
            return *m_kept;
        if (current())
            return m_box->textBetween(m_start, m_end);
        return {};
    }

private:
    static QString plain() { return QStringLiteral("text/plain"); }
    bool current() const { return m_box && !m_box->isLoading() && m_box->m_revision == m_revision; }

    QPointer<const TextBox> m_box;
    int m_start;
    int m_end;
    quint64 m_revision;
    mutable std::optional<QString> m_kept;
};

// The kinds of the lines that one change of the text took away and made, kept on the
// editor's undo stack within the change's own step: the editor brings the text of the
// lines back, this brings their kinds.
class BreakUndo : public QAbstractUndoItem
{
public:
    BreakUndo(TextBox *box, int line, std::vector<Break> removed, std::vector<Break> added)
        : m_box(box), m_line(line), m_removed(std::move(removed)), m_added(std::move(added))
    {
    }
    void undo() override
    {
        if (m_box)
            m_box->replayLines(m_line, m_added, m_removed);
    }
    void redo() override
    {
        if (m_box)
            m_box->replayLines(m_line, m_removed, m_added);
    }

private:
    QPointer<TextBox> m_box;
    int m_line; // the line before the lines changed
    std::vector<Break> m_removed;
    std::vector<Break> m_added;
};

namespace {

// Loading: the first slice fills the first screen; later slices aim at kSliceMs each,
// starting when the first screen has been painted or after kSliceStartDelay.
constexpr qsizetype kFirstSlice = 32 * 1024;
constexpr qint64 kSliceMs = 30;
constexpr qint64 kShowEveryMs = 250; // how often the view learns of the lines loaded
constexpr int kSliceStartDelay = 100;
// A file's pieces: their size, and how many may wait, made ready, for the box.
constexpr qsizetype kPieceBytes = 256 * 1024;
constexpr int kPiecesAhead = 8;

// A long line keeps what its layout has worked out (the runs of its script, the
// attributes of its characters, its glyphs) from one use to the next. The editor's
// layout forgets all of it after each paint, so that every blink of the caret (its
// rectangle, then its paint) worked through the whole line again.
void keepLayout(const QTextBlock &block)
{
    if (block.length() <= TextBox::kLongLine)
        return;
    QTextLayout *layout = block.layout();
    if (!layout->cacheEnabled())
        layout->setCacheEnabled(true);
}

// The last cursor position of a line that stands at or before `x` (from the layout's
// left). The layout measures a line in 64ths of a pixel in an int, so the x of a
// position past about 33 million pixels wraps: the search takes an x smaller than one
// before it for the end, and never bisects blindly over the whole line.
int positionAt(const QTextLine &line, qreal x)
{
    const int end = line.textStart() + line.textLength();
    int low = line.textStart();
    qreal lowX = line.cursorToX(low);
    if (lowX >= x)
        return low;
    int high = low;
    for (int step = 1;; step = step > end / 2 ? end : step * 2) {
        high = qMin(end, low + step);
        const qreal highX = line.cursorToX(high);
        if (highX >= x || highX < lowX)
            break;
        if (high == end)
            return end;
        low = high;
        lowX = highX;
    }
    while (high - low > 1) {
        const int mid = low + (high - low) / 2;
        const qreal midX = line.cursorToX(mid);
        if (midX >= x || midX < lowX) {
            high = mid;
        } else {
            low = mid;
            lowX = midX;
        }
    }
    return low;
}

// The characters of a long line from `from` to `to`, laid out on their own where the
// line's layout puts them (`x`: the x of `from` in the line).
void layOutPiece(QTextLayout *piece, const QTextLine &line, qreal x)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    piece->setTextOption(option);
    piece->setCacheEnabled(true);
    piece->beginLayout();
    QTextLine pieceLine = piece->createLine();
    pieceLine.setLeadingIncluded(true);
    pieceLine.setLineWidth(qreal(INT_MAX / 256));
    pieceLine.setPosition(QPointF(x, line.y()));
    piece->endLayout();
}

} // namespace

TextBox::TextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    m_sliceTimer.setSingleShot(true);
    connect(&m_sliceTimer, &QTimer::timeout, this, &TextBox::appendNextSlice);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(document(), &QTextDocument::contentsChange, this, &TextBox::onContentsChange);
    connect(document(), &QTextDocument::contentsChanged, this, &TextBox::recordPendingUndo);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_quiet)
            emit changed();
    });
    // The caret's rectangle is asked for at every blink, even while its line is off view.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { keepLayout(textCursor().block()); });
}

namespace {

// A copy to the clipboard (the editor's own copy and cut) must outlive the text it was
// taken from; the primary selection and a drag read the box when asked.
void keepClipboardOffer()
{
    if (const auto *offer = dynamic_cast<const SelectionOffer *>(QGuiApplication::clipboard()->mimeData()))
        offer->keep();
}

} // namespace

QMimeData *TextBox::createMimeDataFromSelection() const
{
    // The clipboard is reached at the first offer, not when a box is made: a new
    // window spares its making.
    static const bool watching = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, qApp,
                                                  &keepClipboardOffer);
    Q_UNUSED(watching);
    const QTextCursor c = textCursor();
    return new SelectionOffer(this, c.selectionStart(), c.selectionEnd());
}

void TextBox::dropEvent(QDropEvent *event)
{
    // A move within the box removes the dragged text before it inserts it.
    if (const auto *offer = dynamic_cast<const SelectionOffer *>(event->mimeData()))
        offer->keep();
    QPlainTextEdit::dropEvent(event);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    // BackSpace at the start of a line and Delete at its end join two lines. The editor
    // makes such a join a lone change, which nothing can join on its undo stack: the
    // kinds of the breaks would be an undo step of their own. The box joins the lines
    // itself, in an edit block, which the kinds join.
    QTextCursor join = textCursor();
    const bool back = event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
    if (isReadOnly() || join.hasSelection()
        || !(back ? join.atBlockStart() && !join.atStart()
                  : event->matches(QKeySequence::Delete) && join.atBlockEnd() && !join.atEnd())) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    join.movePosition(back ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    join.removeSelectedText();
    setTextCursor(join);
    event->accept();
}

TextBox::~TextBox()
{
    abandonLoad();
}

void TextBox::settle() const
{
    if (m_load)
        const_cast<TextBox *>(this)->finishLoading();
}

void TextBox::paintEvent(QPaintEvent *event)
{
    if (!paintLongLines(event))
        QPlainTextEdit::paintEvent(event);
    // The first screen is on view: the rest of the file follows.
    if (m_load && m_load->waitingForPaint) {
        m_load->waitingForPaint = false;
        m_sliceTimer.start(0);
    }
}

bool TextBox::paintLongLines(QPaintEvent *event)
{
    const int viewHeight = viewport()->height();
    bool any = false;
    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && offset.y() <= viewHeight; block = block.next()) {
        if (block.length() > kLongLine) {
            keepLayout(block);
            any = true;
        }
        offset.ry() += blockBoundingRect(block).height();
    }
    if (!any)
        return false;

    // The editor's own paint, but for the long lines, which are drawn as far as they
    // are on view.
    QPainter painter(viewport());
    offset = contentOffset();
    QRect er = event->rect();
    const QRect viewportRect = viewport()->rect();
    const bool editable = !isReadOnly();
    const qreal maximumWidth = document()->documentLayout()->documentSize().width();
    painter.setBrushOrigin(offset);
    // The right margin stays clear of a selection that runs to the end of a line.
    const int maxX = int(offset.x() + qMax(qreal(viewportRect.width()), maximumWidth) - document()->documentMargin()
                         + cursorWidth());
    er.setRight(qMin(er.right(), maxX));
    painter.setClipRect(er);

    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    painter.setPen(context.palette.text().color());
    QTextBlock block = firstVisibleBlock();
    for (; block.isValid(); block = block.next()) {
        const QRectF r = blockBoundingRect(block).translated(offset);
        if (block.isVisible() && r.bottom() >= er.top() && r.top() <= er.bottom()) {
            QList<QTextLayout::FormatRange> selections;
            const int blpos = block.position();
            const int bllen = block.length();
            for (const QAbstractTextDocumentLayout::Selection &range : context.selections) {
                const int selStart = range.cursor.selectionStart() - blpos;
                const int selEnd = range.cursor.selectionEnd() - blpos;
                if (selStart < bllen && selEnd > 0 && selEnd > selStart)
                    selections.append({selStart, selEnd - selStart, range.format});
            }
            const QTextLayout *layout = block.layout();
            const bool drawCursor = (editable || (textInteractionFlags() & Qt::TextSelectableByKeyboard))
                                    && context.cursorPosition >= blpos && context.cursorPosition < blpos + bllen;
            if (bllen > kLongLine) {
                // Only the piece of the line on view is drawn, laid out where the
                // line's layout has it; the caret with it when it stands there.
                const OnView &view = onView(block, er.translated(-offset.toPoint()));
                QTextLayout piece(view.text, document()->defaultFont());
                layOutPiece(&piece, layout->lineAt(0), view.x);
                QList<QTextLayout::FormatRange> onPiece;
                for (const QTextLayout::FormatRange &selection : std::as_const(selections)) {
                    const int start = qMax(0, selection.start - view.from);
                    const int end = qMin(selection.start + selection.length, bllen) - view.from;
                    if (end > start)
                        onPiece.append({start, end - start, selection.format});
                }
                piece.draw(&painter, offset + layout->position(), onPiece, er);
                const int caret = context.cursorPosition - blpos;
                if (drawCursor && caret >= view.from && caret <= view.from + view.text.size())
                    piece.drawCursor(&painter, offset + layout->position(), caret - view.from, cursorWidth());
            } else {
                layout->draw(&painter, offset, selections, er);
                if (drawCursor)
                    layout->drawCursor(&painter, offset, context.cursorPosition - blpos, cursorWidth());
            }
        }
        offset.ry() += r.height();
        if (offset.y() > viewportRect.height())
            break;
    }
    if (backgroundVisible() && !block.isValid() && offset.y() <= er.bottom()
        && (centerOnScroll() || verticalScrollBar()->maximum() == verticalScrollBar()->minimum()))
        painter.fillRect(QRect(QPoint(er.left(), int(offset.y())), er.bottomRight()), palette().window());
    return true;
}

const TextBox::OnView &TextBox::onView(const QTextBlock &block, const QRect &clip)
{
    // The caret's blinks repaint within the part of the line last found on view.
    const QTextLayout *layout = block.layout();
    const QTextLine line = layout->lineAt(0);
    const qreal left = clip.left() - layout->position().x();
    const qreal right = clip.right() + 1 - layout->position().x();
    OnView &view = m_onView;
    if (view.layout == layout && view.revision == m_revision && view.width == line.naturalTextWidth()
        && view.left <= left && right <= view.right)
        return view;
    // Two more characters on each side for glyphs that overhang.
    int from = positionAt(line, left);
    int to = positionAt(line, right) + 1;
    for (int i = 0; i < 2; ++i) {
        from = layout->previousCursorPosition(from);
        to = layout->nextCursorPosition(to);
    }
    QTextCursor piece(block);
    piece.setPosition(block.position() + from);
    piece.setPosition(block.position() + qMin(to, block.length() - 1), QTextCursor::KeepAnchor);
    view = OnView {layout, m_revision, line.naturalTextWidth(), left, right, from, line.cursorToX(from), piece.selectedText()};
    return view;
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    // Lines never wrap, so a new width changes no line: pass the resize on as one of
    // the height only, which spares the editor laying out every line again.
    QResizeEvent sameWidth(event->size(), QSize(event->size().width(), event->oldSize().height()));
    QPlainTextEdit::resizeEvent(&sameWidth);
}

bool TextBox::loadFile(const QString &path, QString *error)
{
    const auto cp = CodePage::forName(codePage());
    QByteArray bytes;
    if (!DocumentFile::read(path, *cp, &bytes, error))
        return false;
    loadBytes(std::move(bytes), cp);
    return true;
}

void TextBox::loadBytes(QByteArray bytes, std::shared_ptr<const CodePage> codePage)
{
    auto load = std::make_unique<Load>();
    load->ahead = std::make_unique<LoadAhead>(std::move(bytes), std::move(codePage));

    // The first screen goes in at once; the rest follows in slices while the box
    // stays read-only and the hourglass shows (finishLoading() completes it at once).
    abandonLoad();
    m_load = std::move(load);
    m_loading = true;
    m_loadWarning.clear();
    document()->setUndoRedoEnabled(false);
    startSlices();
}

void TextBox::startSlices()
{
    m_load->wasReadOnly = isReadOnly();
    if (m_load->paste) {
        pasteSlice(kFirstSlice);
    } else {
        insertPiece(m_load->ahead->first(kFirstSlice));
        m_load->ahead->start(kPieceBytes, kPiecesAhead);
    }
    if (moreToCome()) {
        setReadOnly(true);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_load->hourglass = true;
        m_load->waitingForPaint = true;
        m_sliceTimer.start(kSliceStartDelay);
    } else {
        endLoad();
    }
}

bool TextBox::moreToCome() const
{
    if (m_load->paste)
        return m_load->next < m_load->text.size() || m_load->toRemove > 0;
    return !m_load->ahead->whole();
}

void TextBox::nextSlice(qsizetype size)
{
    if (m_load->paste)
        pasteSlice(size);
    else if (std::optional<LoadPiece> piece = m_load->ahead->take())
        insertPiece(std::move(*piece));
}

void TextBox::pasteSlice(qsizetype size)
{
    Load &paste = *m_load;
    const QString &text = paste.text;
    const bool first = paste.next == 0;
    // Every slice joins the first one's edit: the whole paste is one undo step.
    if (first)
        paste.cursor.beginEditBlock();
    else
        paste.cursor.joinPreviousEditBlock();
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const bool blocked = layout->blockSignals(!first);
    // The first slice goes in before the selection it replaces, so the first screen
    // shows the new text at once; the selection then goes, a slice at a time, before
    // the rest of the text follows.
    if (!first && paste.toRemove > 0) {
        const qsizetype n = qMin(paste.toRemove, size);
        QTextCursor removal = paste.cursor;
        removal.setPosition(removal.position() + int(n), QTextCursor::KeepAnchor);
        removal.removeSelectedText();
        paste.toRemove -= n;
    } else {
        const qsizetype end = pasteSliceEnd(size);
        paste.cursor.insertText(text.mid(paste.next, end - paste.next));
        paste.next = end;
    }
    paste.cursor.endEditBlock();
    layout->blockSignals(blocked);
}

qsizetype TextBox::pasteSliceEnd(qsizetype size) const
{
    const QString &text = m_load->text;
    return sliceEnd(reinterpret_cast<const char16_t *>(text.constData()), text.size(), m_load->next, size);
}

void TextBox::insertPiece(LoadPiece piece)
{
    Load &load = *m_load;
    const int firstLine = int(load.kinds.size());
    load.kinds.insert(load.kinds.end(), piece.kinds.cbegin(), piece.kinds.cend());
    m_newBreak = piece.newBreak;
    if (m_loadWarning.isEmpty())
        m_loadWarning = piece.warning;
    if (!load.begun) {
        load.begun = true;
        m_copy.clear(); // the load's own copy takes its place when the file is whole
        setPlainText(piece.text);
    } else {
        // Lines added below the view: the editor's layout neither repaints nor
        // resizes for each piece (appendNextSlice() tells it now and then).
        QAbstractTextDocumentLayout *layout = document()->documentLayout();
        const bool blocked = layout->blockSignals(true);
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(piece.text);
        layout->blockSignals(blocked);
    }
    // Lines whose break differs from the kind of new breaks carry theirs in their
    // block state.
    if (piece.odd) {
        QTextBlock b = document()->findBlockByNumber(firstLine);
        for (std::size_t line = std::size_t(firstLine); line < load.kinds.size() && b.isValid(); ++line, b = b.next()) {
            if (load.kinds[line] != m_newBreak)
                b.setUserState(int(load.kinds[line]));
        }
    }
}

void TextBox::appendNextSlice()
{
    if (!m_load)
        return;
    QElapsedTimer timer;
    timer.start();
    // Each turn takes a steady share of time, so the window stays responsive.
    m_quiet = true;
    if (m_load->paste) {
        nextSlice(m_load->sliceBytes);
        const qint64 spent = qMax(qint64(1), timer.elapsed());
        m_load->sliceBytes = qBound(kFirstSlice, m_load->sliceBytes * kSliceMs / spent, qsizetype(8) << 20);
    } else {
        do
            nextSlice(kPieceBytes);
        while (moreToCome() && timer.elapsed() < kSliceMs);
    }
    m_quiet = false;
    if (moreToCome()) {
        if (!m_load->shown.isValid() || m_load->shown.elapsed() >= kShowEveryMs) {
            showLoadedLines();
            m_load->shown.start();
        }
        m_sliceTimer.start(0);
    } else {
        endLoad();
    }
}

void TextBox::showLoadedLines()
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
    // Lines that a load adds below the view change nothing on it: the scroll bars
    // learn of them, the view is painted again only when it reaches them.
    const int lastOnView = firstVisibleBlock().blockNumber() + viewport()->height() / qMax(1, fontMetrics().lineSpacing()) + 1;
    if (!m_load || m_load->paste || lastOnView >= m_load->linesShown)
        viewport()->update();
    if (m_load)
        m_load->linesShown = document()->blockCount();
}

void TextBox::finishLoading()
{
    if (!m_load)
        return;
    m_sliceTimer.stop();
    m_quiet = true;
    while (moreToCome())
        nextSlice(qsizetype(1) << 40);
    m_quiet = false;
    endLoad();
}

void TextBox::abandonLoad()
{
    if (!m_load)
        return;
    m_sliceTimer.stop();
    if (m_load->hourglass)
        QGuiApplication::restoreOverrideCursor();
    setReadOnly(m_load->wasReadOnly);
    m_load.reset();
    m_loading = false;
}

void TextBox::endLoad()
{
    if (m_load->paste) {
        setTextCursor(m_load->cursor); // the caret after the text
    } else {
        m_copy = m_load->ahead->takeCopy();
        m_breaks.reset(m_load->kinds);
        m_blockCount = document()->blockCount();
        Q_ASSERT(std::size_t(m_blockCount) == m_load->kinds.size());
        document()->setUndoRedoEnabled(true);
    }
    setReadOnly(m_load->wasReadOnly);
    const bool background = m_load->hourglass;
    if (background) {
        QGuiApplication::restoreOverrideCursor();
        showLoadedLines();
    }
    m_load.reset();
    m_loading = false;
    if (background)
        emit loaded();
}

bool TextBox::saveFile(const QString &path, QString *error, QString *notice) const
{
    settle();
    // The text goes out in pieces of whole lines, each break as the characters of its
    // kind: no copy of the whole text, no walk over the editor's blocks.
    constexpr int kPiece = 1 << 20;
    const QTextDocument *doc = document();
    const int total = doc->characterCount() - 1;
    QTextCursor cursor(document());
    int at = 0;
    int line = 0;
    const auto next = [&](QString *out) {
        if (at >= total)
            return false;
        int end = qMin(total, at + kPiece);
        if (end < total) {
            const QTextBlock block = doc->findBlock(end);
            end = block.position() > at ? block.position() : qMin(total, block.position() + block.length());
        }
        cursor.setPosition(at);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        const QString piece = cursor.selectedText();
        out->clear();
        out->reserve(piece.size() + piece.size() / 16);
        qsizetype from = 0;
        for (qsizetype i = 0; i < piece.size(); ++i) {
            if (piece.at(i).unicode() != 0x2029)
                continue;
            out->append(QStringView(piece).sliced(from, i - from));
            out->append(breakChars(m_breaks.at(++line)));
            from = i + 1;
        }
        out->append(QStringView(piece).sliced(from));
        at = end;
        return true;
    };
    return DocumentFile::write(path, *CodePage::forName(codePage()), next, error, notice);
}

Break TextBox::kindOf(const QTextBlock &block) const
{
    const int state = block.userState();
    return state < 0 ? m_newBreak : Break(state);
}

void TextBox::onContentsChange(int position, int charsRemoved, int charsAdded)
{
    ++m_revision;
    if (m_loading)
        return;
    const QTextDocument *doc = document();
    const int count = doc->blockCount();
    QTextBlock first = doc->findBlock(position);
    const QTextBlock last = doc->findBlock(qMin(position + charsAdded, doc->characterCount() - 1));
    const int b0 = first.blockNumber();
    const int b1 = last.blockNumber();
    if (m_replay) {
        followReplay(first, b1, position, charsRemoved, charsAdded);
        return;
    }
    const int removed = (b1 - b0) - (count - m_blockCount);
    m_blockCount = count;
    // The first line keeps the break before it, whichever block data the editor kept
    // when it joined lines.
    const Break keep = m_breaks.at(b0);
    first.setUserState(b0 > 0 && keep != m_newBreak ? int(keep) : -1);
    const qint64 removedCrLf = removed > 0 ? m_breaks.crlfBefore(b0 + removed) - m_breaks.crlfBefore(b0) : 0;
    std::vector<Break> gone = m_breaks.slice(b0 + 1, qMax(0, removed));
    m_breaks.erase(b0 + 1, qMax(0, removed));
    // Lines made by the change: new breaks take the kind of new breaks; lines that the
    // change only touched keep theirs.
    std::vector<Break> kinds;
    kinds.reserve(std::size_t(b1 - b0));
    for (QTextBlock b = first.next(); b.isValid() && kinds.size() < std::size_t(b1 - b0); b = b.next())
        kinds.push_back(kindOf(b));
    m_breaks.insert(b0 + 1, kinds.data(), int(kinds.size()));
    m_copy.follow(*doc, m_breaks, position, charsRemoved, charsAdded, removedCrLf);
    // The kinds join the change's undo step once the editor has finished the change
    // (nothing is recorded while the load fills the box with undo off, nor for a
    // change that left no step, as a new text).
    if (gone != kinds && doc->isUndoRedoEnabled() && doc->isUndoAvailable())
        m_pendingUndo = std::make_unique<BreakUndo>(this, b0, std::move(gone), std::move(kinds));
    else
        m_pendingUndo.reset();
}

void TextBox::recordPendingUndo()
{
    if (!m_pendingUndo)
        return;
    // The editor has laid the change out and told of it: joining its step now
    // repeats neither.
    const QSignalBlocker quiet(document());
    QTextCursor step(document());
    step.joinPreviousEditBlock();
    document()->appendUndoItem(m_pendingUndo.release());
    step.endEditBlock();
}

void TextBox::replayLines(int line, const std::vector<Break> &gone, const std::vector<Break> &back)
{
    if (!m_replay) {
        m_replay = true;
        m_replayCrLf = m_breaks.crlfTotal();
    }
    m_breaks.erase(line + 1, int(gone.size()));
    m_breaks.insert(line + 1, back.data(), int(back.size()));
}

void TextBox::followReplay(const QTextBlock &first, int b1, int position, int charsRemoved, int charsAdded)
{
    m_replay = false;
    m_blockCount = document()->blockCount();
    Q_ASSERT(m_breaks.size() == m_blockCount);
    // The lines the editor brought back carry no kind of their own: give them the
    // index's, for a later change that touches them.
    QTextBlock b = first;
    for (int line = first.blockNumber(); b.isValid() && line <= b1; ++line, b = b.next()) {
        const Break kind = m_breaks.at(line);
        b.setUserState(line > 0 && kind != m_newBreak ? int(kind) : -1);
    }
    // The step's CR LF breaks gone: those the index lost, and those now within the
    // lines the change reports as added.
    const int b0 = first.blockNumber();
    const qint64 removedCrLf = m_replayCrLf - m_breaks.crlfTotal() + m_breaks.crlfBefore(b1) - m_breaks.crlfBefore(b0);
    m_copy.follow(*document(), m_breaks, position, charsRemoved, charsAdded, removedCrLf);
}

const TextCopy &TextBox::characters() const
{
    settle();
    return m_copy;
}

qint64 TextBox::textLength() const
{
    settle();
    return document()->characterCount() - 1 + m_breaks.crlfTotal();
}

qint64 TextBox::toProgram(int editorPos) const
{
    return editorPos + m_breaks.crlfBefore(document()->findBlock(editorPos).blockNumber());
}

int TextBox::toEditor(qint64 pos, bool afterBreak) const
{
    pos = qBound(qint64(0), pos, textLength());
    const int line = lineAt(pos);
    const QTextBlock block = document()->findBlockByNumber(line);
    const qint64 offset = pos - lineStart(line);
    const int length = block.length() - 1;
    if (offset > length) // between the CR and the LF of a CR LF break
        return block.position() + length + (afterBreak ? 1 : 0);
    const int at = block.position() + int(offset);
    // Nor between the two halves of a character beyond U+FFFF.
    if (offset > 0 && offset < length && document()->characterAt(at).isLowSurrogate()
        && document()->characterAt(at - 1).isHighSurrogate())
        return at + (afterBreak ? 1 : -1);
    return at;
}

qint64 TextBox::selStart() const
{
    settle();
    return toProgram(textCursor().selectionStart());
}

qint64 TextBox::selLength() const
{
    settle();
    const QTextCursor c = textCursor();
    return toProgram(c.selectionEnd()) - toProgram(c.selectionStart());
}

void TextBox::setSelStart(qint64 pos)
{
    settle();
    QTextCursor c = textCursor();
    c.setPosition(toEditor(pos, false));
    setTextCursor(c);
}

void TextBox::setSelLength(qint64 length)
{
    settle();
    const qint64 start = selStart();
    QTextCursor c = textCursor();
    c.setPosition(toEditor(start, false));
    c.setPosition(toEditor(start + qMax(qint64(0), length), true), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TextBox::selText() const
{
    settle();
    const QTextCursor c = textCursor();
    return textBetween(c.selectionStart(), c.selectionEnd());
}

QString TextBox::textBetween(int start, int end) const
{
    // The editor's own copy of the range, with U+2029 where a line ends; each of those
    // becomes the break stored for its line. The copy of the whole text is the
    // editor's cheapest; a cursor's copies only its range.
    QString copy;
    QStringView plain;
    if (end - start > (document()->characterCount() - 1) / 2) {
        copy = document()->toRawText();
        plain = QStringView(copy).sliced(start, end - start);
    } else {
        QTextCursor range(document());
        range.setPosition(start);
        range.setPosition(end, QTextCursor::KeepAnchor);
        copy = range.selectedText();
        plain = copy;
    }
    QString out;
    out.reserve(qsizetype(toProgram(end) - toProgram(start)));
    int line = document()->findBlock(start).blockNumber();
    qsizetype from = 0;
    for (qsizetype i = plain.indexOf(QChar::ParagraphSeparator); i >= 0;
         i = plain.indexOf(QChar::ParagraphSeparator, from)) {
        out.append(plain.sliced(from, i - from));
        out.append(breakChars(m_breaks.at(++line)));
        from = i + 1;
    }
    out.append(plain.sliced(from));
    return out;
}

void TextBox::replaceSelection(const QString &text)
{
    settle();
    // The editor takes CR LF, LF and a lone CR alike as one line break.
    if (text.size() <= kFirstSlice) {
        QTextCursor c = textCursor();
        c.insertText(text);
        setTextCursor(c);
        return;
    }
    // A big text goes in as a file comes in: the first screen at once, the rest in
    // slices while the box is read-only.
    m_load = std::make_unique<Load>();
    m_load->paste = true;
    m_load->text = text;
    m_load->cursor = textCursor();
    m_load->toRemove = m_load->cursor.selectionEnd() - m_load->cursor.selectionStart();
    m_load->cursor.setPosition(m_load->cursor.selectionStart());
    startSlices();
}

int TextBox::lineCount() const
{
    settle();
    return document()->blockCount();
}

QString TextBox::lineText(int line) const
{
    settle();
    return document()->findBlockByNumber(line).text();
}

QString TextBox::lineBreak(int line) const
{
    settle();
    if (line < 0 || line + 1 >= lineCount())
        return {};
    return breakChars(m_breaks.at(line + 1)).toString();
}

qint64 TextBox::lineStart(int line) const
{
    settle();
    line = qBound(0, line, lineCount() - 1);
    return document()->findBlockByNumber(line).position() + m_breaks.crlfBefore(line);
}

int TextBox::lineAt(qint64 pos) const
{
    settle();
    int low = 0;
    int high = lineCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (lineStart(mid) <= pos)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace notepad
