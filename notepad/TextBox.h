#pragma once
// The text box of a notepad document. It holds exactly the characters of the file it
// read: the kind of every line break (CR LF, LF, CR) is kept beside the editor's
// blocks, so a file read and saved again without an edit gives the same bytes.
// Positions of the program count a CR LF break as two characters; they convert to and
// from the editor's positions through a per-line index, never by walking the text.
#include "notepad/BreakIndex.h"
#include "notepad/CodePage.h"
#include "notepad/LoadAhead.h"
#include "notepad/TextCopy.h"

#include <QAbstractUndoItem>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <memory>

namespace notepad {

class TextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);
    ~TextBox() override;

    // Reads the file whole into the box (DocumentFile::read): afterwards the text is
    // exactly the file's characters, with the kind of every line break kept. False
    // (box unchanged) with the message to show in *error when the file cannot be read,
    // is no regular file, is too big, ... Shows the hourglass while it works.
    // A big file comes in progressively: the first screen at once, the rest in slices
    // after the box has first painted, while the box is read-only and the hourglass
    // shows; loaded() tells when it is whole. Every call of this class's own API
    // completes the load first, so it always sees the whole text; the slices raise no
    // changed().
    bool loadFile(const QString &path, QString *error);
    // The same for bytes already read (DocumentFile::read) in the code page.
    void loadBytes(QByteArray bytes, std::shared_ptr<const CodePage> codePage);
    bool isLoading() const { return m_load != nullptr; }
    // Completes a load under way at once.
    void finishLoading();
    // Writes the whole text to the file atomically in the code page, line breaks as
    // they were read or typed (DocumentFile::write). False with the message to show
    // in *error and nothing written; true with what the user should still know in
    // *notice, if anything.
    bool saveFile(const QString &path, QString *error, QString *notice = nullptr) const;
    // Whether the file just loaded holds characters that a save would not write back
    // as they were (empty when none). While a load is under way it tells of the part
    // already in; the whole file's answer comes with loaded().
    QString loadWarning() const { return m_loadWarning; }

    // Positions of the program: a CR LF break counts as two characters, a lone CR or
    // LF as one. A position inside a CR LF break, or inside a character beyond U+FFFF,
    // stands before it for the start of a selection and after it for the end.
    qint64 textLength() const;
    qint64 selStart() const;
    qint64 selLength() const;
    void setSelStart(qint64 pos);     // collapses the selection at pos (clamped)
    void setSelLength(qint64 length); // extends from selStart (clamped)
    QString selText() const;          // breaks as stored (CR LF as "\r\n")
    // Replaces the selection as typing would (one undo step, change signal), caret
    // after it; line breaks in `text` (CR LF, LF or CR) take the kind of new breaks.
    // A big text goes in as a file loads: the first screen at once, the rest in
    // slices while the box is read-only and the hourglass shows (isLoading() until
    // loaded()); still one undo step and one change signal.
    void replaceSelection(const QString &text);

    // The whole text as the positions above count it, kept current with every change.
    const TextCopy &characters() const;

    // The lines (blocks) of the document.
    int lineCount() const;
    QString lineText(int line) const;  // without its break
    QString lineBreak(int line) const; // "\r\n", "\n", "\r" or "" (last line)
    qint64 lineStart(int line) const;
    int lineAt(qint64 pos) const;

    // The kind a newly typed line break takes: CR LF in a new document, else the kind
    // of the file's first break.
    Break newBreak() const { return m_newBreak; }

    // A line longer than this (in editor characters) keeps its layout between paints
    // and is drawn only as far as it is on view.
    static constexpr int kLongLine = 1 << 15;

signals:
    // Every change of the text (typed or by code).
    void changed();
    // A progressive load or paste has completed.
    void loaded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The selection offered to the clipboard, a drag or the primary selection: its
    // text is read from the box only when something asks for it, so selecting the
    // whole of a big text copies nothing.
    QMimeData *createMimeDataFromSelection() const override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A file coming in (bytes) or a paste going in (text), slice by slice.
    struct Load {
        std::unique_ptr<LoadAhead> ahead; // a file's pieces, made ready
        bool begun = false;               // its first piece is in the box
        std::vector<Break> kinds {Break::None};
        QString text;       // a paste's text
        QTextCursor cursor; // where the paste goes on: the selection replaced follows it
        qsizetype toRemove = 0; // characters of the selection replaced still in the box
        bool paste = false;
        qsizetype next = 0;                // a paste's first character not yet in the box
        qsizetype sliceBytes = 512 * 1024; // size of a paste's next slice
        QElapsedTimer shown;               // since the box last showed the lines loaded
        int linesShown = 0;                // lines the view knew of then
        bool wasReadOnly = false;
        bool hourglass = false;
        bool waitingForPaint = false;
    };
    friend class SelectionOffer;
    bool moreToCome() const;
    void startSlices();
    void nextSlice(qsizetype size);
    void insertPiece(LoadPiece piece);
    void pasteSlice(qsizetype size);
    qsizetype pasteSliceEnd(qsizetype size) const;
    void appendNextSlice();
    void showLoadedLines();
    void endLoad();
    void abandonLoad();
    void settle() const;
    // Paints the view when a long line is on it: the editor's own paint would draw the
    // whole of that line, and lay it out afresh, at every blink of the caret.
    bool paintLongLines(QPaintEvent *event);
    // The piece of a long line that a paint shows (clip in the view's coordinates).
    struct OnView {
        const QTextLayout *layout = nullptr;
        quint64 revision = 0;
        qreal width = 0;
        qreal left = 0; // the x range of the line that the piece covers
        qreal right = 0;
        int from = 0;   // its first character in the line
        qreal x = 0;    // where the line has it
        QString text;
    };
    const OnView &onView(const QTextBlock &block, const QRect &clip);
    OnView m_onView;
    // The text between two editor positions, line breaks as stored.
    QString textBetween(int start, int end) const;

    void onContentsChange(int position, int charsRemoved, int charsAdded);
    // An undo or redo puts the kinds of the lines back (BreakUndo) before the editor
    // reports the change: the change then follows the index as it stands.
    void followReplay(const QTextBlock &first, int b1, int position, int charsRemoved, int charsAdded);
    void recordPendingUndo();
    void replayLines(int line, const std::vector<Break> &gone, const std::vector<Break> &back);
    Break kindOf(const QTextBlock &block) const;
    qint64 toProgram(int editorPos) const;
    int toEditor(qint64 pos, bool afterBreak) const;

    BreakIndex m_breaks;
    TextCopy m_copy;
    Break m_newBreak = Break::CrLf;
    int m_blockCount = 1;
    quint64 m_revision = 0; // counts the changes of the document
    bool m_loading = false; // the box is being filled: no change is tracked
    bool m_quiet = false;   // a background slice: no changed()
    // An undo or redo step has put kinds back: the change it reports next follows the
    // index. The CR LF breaks the index counted before the step.
    bool m_replay = false;
    std::unique_ptr<QAbstractUndoItem> m_pendingUndo; // a change's kinds for its undo step
    qint64 m_replayCrLf = 0;
    friend class BreakUndo;
    std::unique_ptr<Load> m_load;
    QTimer m_sliceTimer;
    QString m_loadWarning;
};

} // namespace notepad
