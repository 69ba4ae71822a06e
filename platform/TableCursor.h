#pragma once
// A data control's record source: one table of a database file, read one record at
// a time by rowid. It holds the current record's stored values and writes edits of
// it through the fields' codecs; the control shows them and says what goes wrong.
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace platform {

// Turns a stored field value into the text a box shows, and a box's text into the
// value to store. Without a codec a field shows and stores as plain text.
class FieldCodec
{
public:
    virtual ~FieldCodec() = default;
    virtual QString toText(const QVariant &stored) const = 0;
    virtual QVariant toStored(const QString &text) const = 0;

    // What a box shows greyed while it holds the empty text in place of a stored value
    // that toText() does not give, or an empty text. Typing into the box starts a new
    // value; a box left alone keeps the stored one.
    virtual QString placeholder(const QVariant &stored) const
    {
        Q_UNUSED(stored)
        return QString();
    }

    // Why a stored value may not be changed now (it cannot be read back, or nothing
    // typed could be stored), or an empty text when it may. The boxes of a held field
    // are read-only and the field keeps its stored value whatever code sets into them;
    // typing into such a box starts a new value when canStore() allows it.
    virtual QString whyHeld(const QVariant &stored) const
    {
        Q_UNUSED(stored)
        return QString();
    }
    virtual bool canStore() const { return true; }
    // A value kept in an older form: once shown, it is a pending edit of the record, so
    // the next write stores it in the current form.
    virtual bool isOutdated(const QVariant &stored) const
    {
        Q_UNUSED(stored)
        return false;
    }
};

class TableCursor
{
    Q_DECLARE_TR_FUNCTIONS(platform::TableCursor)
public:
    TableCursor();
    ~TableCursor();
    TableCursor(const TableCursor &) = delete;
    TableCursor &operator=(const TableCursor &) = delete;

    void setSource(const QString &databaseFile, const QString &table);
    QString databaseFile() const { return m_database; }
    QString table() const { return m_table; }

    // Adds a field to read and write. A field named again (in any case) counts once,
    // with the first codec given for it.
    void addField(const QString &name, std::shared_ptr<FieldCodec> codec = {});
    QStringList fieldNames() const; // as first named, in order
    std::shared_ptr<FieldCodec> codec(const QString &field) const;

    // Opens the database and checks the table, its fields and its rowids; reads no
    // record. False with the reason, for the user, when it cannot; the connection is
    // then closed.
    bool open(QString *message);
    void close();
    QSqlDatabase database() const;

    // Why the record source cannot be written now: the database file or its folder, a
    // view in place of a table, the engine's refusal; or an empty text when it can.
    QString readOnlyCause();
    // Whether the file opened is still at its path; a file put back there since is
    // opened again. False when no file is there (or it cannot be opened).
    bool followFile();

    // Reads a record into the current one. On NoRow or Error the current record stays;
    // an error gives the reason, for the user.
    enum class Fetched { Row, NoRow, Error };
    Fetched readFirst(QString *message);
    Fetched readLast(QString *message);
    Fetched readBefore(qint64 rowId, QString *message);
    Fetched readAfter(qint64 rowId, QString *message);

    // The new, empty record past the last one.
    void setNewRecord();
    qint64 rowId() const { return m_rowId; }
    // A field of the current record, by lower-case name, as read or last written.
    QVariant value(const QString &key) const { return m_stored.value(key); }

    // Writes the typed texts (by lower-case field name) into the current record, or
    // inserts them as a new record when it is the new one. A record gone from the table
    // is stored anew, whole. The guard wraps the write (see DataControl::WriteGuard);
    // when it refuses, it has said why. On Unprepared, Failed and WrittenAsNew the
    // message says what happened, for the user.
    enum class Written { Written, WrittenAsNew, Unprepared, Refused, Failed };
    using Guard = std::function<bool(const std::function<bool()> &write)>;
    Written write(const QHash<QString, QString> &texts, const Guard &guard, QString *message);

private:
    struct Field {
        QString name; // as first named
        std::shared_ptr<FieldCodec> codec;
    };
    // The file at the database's path (device and inode); invalid when there is none.
    struct FileId {
        quint64 device = 0;
        quint64 inode = 0;
        bool valid() const { return inode != 0; }
        bool operator==(const FileId &) const = default;
    };
    FileId fileId() const;
    int fieldIndex(const QString &key) const;
    QString selectList() const;
    QString readFailure(const QString &error) const;
    Fetched fetch(const QString &where, const QString &order, const QVariantList &args, QString *message);
    bool execWrite(const QString &sql, const QVariantList &values, qint64 rowId, QString *error);

    QString m_database;
    QString m_table;
    QString m_connection;
    QList<Field> m_fields;
    FileId m_fileId; // the file opened
    qint64 m_rowId = -1;
    QHash<QString, QVariant> m_stored; // by lower-case field name
};

// A name or a value written into SQL as a quoted identifier: "a""b".
QString quoteIdentifier(const QString &name);

} // namespace platform
