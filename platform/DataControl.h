#pragma once
// The data control: a control on a window that owns one record source (a table in
// a database file) and feeds the text boxes bound to it field by field. Edits in
// the boxes are pending until the current record changes or the control closes.
#include "platform/DatabaseErrors.h"
#include "platform/TableCursor.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QSqlDatabase>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QSqlError;
class QToolButton;

namespace platform {

class DataControl : public QWidget
{
    Q_OBJECT
public:
    DataControl(QWidget *parent, const QString &name, const QString &caption,
                int x, int y, int w, int h);
    ~DataControl() override;

    void setSource(const QString &databaseFile, const QString &recordSource);
    QString databaseFile() const { return m_source.databaseFile(); }
    QString recordSource() const { return m_source.table(); }

    // Binds a text box (QLineEdit, QPlainTextEdit or QTextEdit) to a field.
    void bind(QWidget *box, const QString &field, std::shared_ptr<FieldCodec> codec = {});

    // Opens the record source on its first record; a failure is reported once. A
    // database that cannot be written is said once too: it opens, and edits are not stored.
    void open();
    // After a failed open: tries again without reporting (failure() tells the new
    // reason). True when the record source is open now.
    bool reopen();
    // Writes the pending edits and closes the record source; it is closed even when
    // that last write fails (reported).
    void close();
    // The close at the end of the program: as close(), except that a control told not
    // to write at the end drops its pending edits (they are stored only by an explicit
    // write, a move to another record or its window's unload).
    void closeAtProgramEnd();
    void setWritesAtProgramEnd(bool on) { m_writesAtEnd = on; }
    bool writesAtProgramEnd() const { return m_writesAtEnd; }

    bool isOpen() const { return m_open; }
    // The database, table or a field could not be opened: nothing typed is stored.
    bool hasFailed() const { return m_failed; }
    QString failure() const { return m_failure; }
    // Open, but the database file or its folder cannot be written: edits are dropped
    // when the record changes or the control closes.
    bool isReadOnly() const { return m_readOnly; }

    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();

    // The new, empty record shown past the last one (not stored until edited).
    bool isNewRecord() const { return m_source.rowId() < 0; }
    qint64 currentRowId() const { return m_source.rowId(); }
    // The field of the current record as it was read or last written.
    QVariant storedValue(const QString &field) const { return m_source.value(field.toLower()); }
    // Whether a box bound to the field was changed since the record was shown.
    bool isFieldEdited(const QString &field) const { return m_edited.contains(field.toLower()); }
    bool hasPendingEdits() const { return !m_edited.isEmpty(); }
    // Shows the field's stored value again in its boxes, through its codec, unless the
    // field was edited (or is held): for a codec that now shows the value otherwise.
    void showStored(const QString &field);

    // Writes the pending edits of the current record now; the boxes then show what was
    // stored. False when they could not be stored (reported: a failed or read-only
    // control, a refused write); the edits then stay pending. When the record is gone
    // from the table, the edits are stored as a new record (reported).
    bool writePending();

    // Wraps every write of the current record: it is given the control's connection,
    // the typed texts of the edited fields (by lower-case name) and the write itself,
    // so that it can store something else in the same transaction. It reports its own
    // failures; the control reports a failure of its own statement.
    using WriteGuard = std::function<bool(QSqlDatabase db, const QHash<QString, QString> &editedTexts,
                                          const std::function<bool()> &write)>;
    void setWriteGuard(WriteGuard guard) { m_writeGuard = std::move(guard); }

    // Whether the field of the current record is held by its codec (see FieldCodec).
    bool isFieldHeld(const QString &field) const { return m_held.contains(field.toLower()); }

signals:
    void recordShown();

private:
    struct Binding {
        QPointer<QWidget> box;
        QString field; // as bound
        std::shared_ptr<FieldCodec> codec;
    };

    bool openSource(bool report);
    bool fail(const QString &message, bool report = true);
    // Shows the record read; without one, the new record when elseNew, else the control
    // stays. A failed read is reported and the control stays.
    void go(TableCursor::Fetched fetched, const QString &message, bool elseNew);
    // Before a move: writes the pending edits (drops them when read-only). False when
    // they could not be written. *from is the rowid to move from.
    bool leaveRecord(qint64 *from);
    void showStoredInBoxes();
    // Shows a stored value in a box through its field's codec, with its cue; keepSame
    // leaves a box that shows that text already as it is (caret, undo).
    void showValue(const Binding &b, const QVariant &stored, bool keepSame);
    void setBoxCue(QWidget *box, const QString &cue);
    void report(const QString &message) const;
    void showRecord();
    void showNewRecord();
    void onBoxChanged(int bindingIndex);
    QString boxText(const QWidget *box) const;
    void setBoxText(QWidget *box, const QString &text);
    void setHeldLook(QWidget *box, bool held);
    void release(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:

    TableCursor m_source;
    QList<Binding> m_bindings;
    bool m_open = false;
    bool m_failed = false;
    bool m_readOnly = false;
    bool m_filling = false;
    QString m_failure;
    QHash<QString, QString> m_pending;  // by lower-case field name: the text typed
    QSet<QString> m_edited;
    QSet<QString> m_held; // by lower-case field name
    bool m_heldReported = false;
    bool m_writesAtEnd = true;
    bool m_closing = false; // the last write, of close()
    WriteGuard m_writeGuard;
    QLabel *m_caption = nullptr;
};

} // namespace platform
