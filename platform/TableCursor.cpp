/*
 * Moves through one table of an SQLite file record by record, finding each record by its rowid,
 * and writes edited fields back. setSource() names the file and table, addField() adds the fields,
 * and open() checks that the table, each field and rowid exist. Every read goes through fetch(),
 * which keeps the current rowid and the stored values; write() fills unedited fields from those
 * values. Field names are matched in lower case, and each cursor has a connection name of its own,
 * added on the first open() and removed with the cursor.
 */
#include "platform/TableCursor.h"

#include "platform/DatabaseErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Doubles each quote inside the name and wraps the whole in quotes, so any text stays one
// identifier: a"b becomes "a""b".
QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

TableCursor::TableCursor()
    : m_connection(QStringLiteral("dc-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

TableCursor::~TableCursor()
{
    // The connection exists only after open() has run, so a cursor that was never opened has
    // nothing to remove.
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

void TableCursor::setSource(const QString &databaseFile, const QString &table)
{
    m_database = databaseFile;
    m_table = table;
}

// The key must already be in lower case; it is compared with each field's name lowered, and the
// first match is returned, else -1.
int TableCursor::fieldIndex(const QString &key) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.toLower() == key)
            return i;
    return -1;
}

void TableCursor::addField(const QString &name, std::shared_ptr<FieldCodec> codec)
{
    // A name already present in another letter case adds no second field: the first spelling
    // stays, and the new codec is taken only when the field had none.
    const int i = fieldIndex(name.toLower());
    if (i < 0)
        m_fields.append({name, std::move(codec)});
    else if (!m_fields.at(i).codec)
        m_fields[i].codec = std::move(codec);
}

QStringList TableCursor::fieldNames() const
{
    QStringList names;
    for (const Field &f : m_fields)
        names.append(f.name);
    return names;
}

std::shared_ptr<FieldCodec> TableCursor::codec(const QString &field) const
{
    const int i = fieldIndex(field.toLower());
    return i < 0 ? nullptr : m_fields.at(i).codec;
}

// The rowid is always column 0, so field i comes back at column i + 1 in fetch(): fields Name, Age
// give rowid, "Name", "Age".
QString TableCursor::selectList() const
{
    QString list = QStringLiteral("rowid");
    for (const Field &f : m_fields)
        list += QStringLiteral(", ") + quoteIdentifier(f.name);
    return list;
}

QSqlDatabase TableCursor::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

void TableCursor::close()
{
    database().close();
}

QString TableCursor::readFailure(const QString &error) const
{
    return tr("Не удалось прочитать таблицу \"%1\" базы данных \"%2\": %3").arg(m_table, m_database, error);
}

bool TableCursor::open(QString *message)
{
    // On any failure the connection is closed and *message says why; on success the file's
    // identity is noted for followFile().
    const auto fail = [&](const QString &why) {
        *message = why;
        close();
        return false;
    };
    const QString problem = databaseFileProblem(m_database);
    if (!problem.isEmpty())
        return fail(tr("Не удалось открыть базу данных \"%1\": %2").arg(m_database, problem));
    // A second open() reuses the connection made by the first and points it at the current file.
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_database);
    if (!db.open())
        return fail(tr("Не удалось открыть базу данных \"%1\": %2").arg(m_database, databaseErrorText(db.lastError())));

    // The table's fields; a missing table has none.
    QSet<QString> columns;
    {
        QSqlQuery info(db);
        // Column 1 of table_info is a column's name. A table that does not exist gives no rows
        // rather than an error, hence the check for an empty set.
        if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(m_table))))
            return fail(tr("Не удалось открыть базу данных \"%1\": %2").arg(m_database, databaseErrorText(info.lastError())));
        while (info.next())
            columns.insert(info.value(1).toString().toLower());
    }
    if (columns.isEmpty())
        return fail(tr("В базе данных \"%1\" нет таблицы \"%2\".").arg(m_database, m_table));
    // Each added field must be a column, letter case aside; columns that were not added are simply
    // not read.
    for (const Field &f : std::as_const(m_fields))
        if (!columns.contains(f.name.toLower()))
            return fail(tr("В таблице \"%1\" базы данных \"%2\" нет поля \"%3\".").arg(m_table, m_database, f.name));

    // Records are found by their rowid; a table made without one cannot be moved through.
    {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT rowid FROM %1 LIMIT 0").arg(quoteIdentifier(m_table)))) {
            const QSqlError e = probe.lastError();
            // SQLite's generic error code, 1, is taken as the missing rowid and named so; any
            // other code is a plain read failure.
            return fail(e.nativeErrorCode() == QLatin1String("1")
                            ? tr("Таблицу \"%1\" базы данных \"%2\" нельзя открыть: у неё нет номеров строк (rowid).\n"
                                 "Подробности: %3").arg(m_table, m_database, e.databaseText())
                            : readFailure(databaseErrorText(e)));
        }
    }
    m_fileId = fileId();
    return true;
}

TableCursor::FileId TableCursor::fileId() const
{
    // Device and inode together tell one file from another put at the same path; an empty id when
    // stat fails.
    struct stat st {};
    if (::stat(QFile::encodeName(m_database).constData(), &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

bool TableCursor::followFile()
{
    const FileId now = fileId();
    // An unchanged id returns whether it is valid. A changed, valid id means the file was
    // replaced, and the connection is reopened on it. A file that is gone gives false and leaves
    // the connection as it was.
    if (now == m_fileId)
        return now.valid();
    if (!now.valid())
        return false;
    // Another file at the path (the one deleted, put back): the connection goes to it.
    QSqlDatabase db = database();
    db.close();
    if (!db.open())
        return false;
    m_fileId = now;
    return true;
}

QString TableCursor::readOnlyCause()
{
    const QFileInfo fi(m_database);
    // The checks run cheapest first, and the first cause found is returned: the file's write
    // permission, then the folder's, then whether the source is a view, and last a write asked of
    // the engine.
    if (::access(QFile::encodeName(fi.absoluteFilePath()).constData(), W_OK) != 0)
        return tr("файл защищён от записи.");
    // The engine keeps its journal beside the file while it writes.
    if (::access(QFile::encodeName(fi.absolutePath()).constData(), W_OK) != 0)
        return tr("папка \"%1\" защищена от записи.").arg(fi.absolutePath());
    // A view has no rows of its own to write, and no rowid to find a record by, even
    // one whose triggers take writes.
    {
        QSqlQuery view(database());
        view.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"));
        view.addBindValue(m_table);
        if (view.exec() && view.next())
            return tr("источник записей \"%1\" — представление (view), а не таблица.").arg(m_table);
    }
    // With no fields there is no column to probe a write with, so nothing more is asked.
    if (m_fields.isEmpty())
        return QString();
    // Asks the engine itself: a write that changes nothing, without waiting for a lock.
    QSqlQuery q(database());
    int timeout = 0;
    // The lock wait is read, set to 0 so the probe fails at once instead of waiting on another
    // writer, and put back afterwards.
    if (q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next())
        timeout = q.value(0).toInt();
    q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    const QString field = quoteIdentifier(m_fields.first().name);
    // WHERE 0 matches no row, so nothing changes even when writing is allowed.
    const bool wrote = q.exec(QStringLiteral("UPDATE %1 SET %2 = %2 WHERE 0").arg(quoteIdentifier(m_table), field));
    const QSqlError e = q.lastError();
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(timeout));
    // The low byte of an extended SQLite code is its primary code, and only 8, SQLite's read-only
    // code, counts; a busy lock or any other failure gives an empty cause.
    if (!wrote && (e.nativeErrorCode().toInt() & 0xFF) == 8)
        return tr("база данных не принимает записи.");
    return QString();
}

TableCursor::Fetched TableCursor::fetch(const QString &where, const QString &order, const QVariantList &args,
                                          QString *message)
{
    QSqlQuery q(database());
    // For readAfter(5) with fields Name and Age this builds SELECT rowid, "Name", "Age" FROM "t"
    // WHERE rowid > ? ORDER BY rowid LIMIT 1, with 5 bound.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(), quoteIdentifier(m_table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT 1");
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &a : args)
            q.addBindValue(a);
        ok = q.exec();
    }
    // A read that fails part way ends next() with the error set.
    const bool row = ok && q.next();
    // NoRow needs a read that finished without an error; a next() that failed part way is an
    // Error.
    if (!ok || (!row && q.lastError().isValid())) {
        *message = readFailure(databaseErrorText(q.lastError()));
        return Fetched::Error;
    }
    if (!row)
        return Fetched::NoRow;
    // Only a Row replaces the current rowid and the stored values; NoRow and Error leave them as
    // they were.
    m_rowId = q.value(0).toLongLong();
    m_stored.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_stored.insert(m_fields.at(i).name.toLower(), q.value(i + 1));
    return Fetched::Row;
}

TableCursor::Fetched TableCursor::readFirst(QString *message)
{
    return fetch(QString(), QStringLiteral("rowid"), {}, message);
}

TableCursor::Fetched TableCursor::readLast(QString *message)
{
    return fetch(QString(), QStringLiteral("rowid DESC"), {}, message);
}

TableCursor::Fetched TableCursor::readBefore(qint64 rowId, QString *message)
{
    return fetch(QStringLiteral("rowid < ?"), QStringLiteral("rowid DESC"), {rowId}, message);
}

TableCursor::Fetched TableCursor::readAfter(qint64 rowId, QString *message)
{
    return fetch(QStringLiteral("rowid > ?"), QStringLiteral("rowid"), {rowId}, message);
}

void TableCursor::setNewRecord()
{
    // A negative rowid makes the next write() an INSERT.
    m_rowId = -1;
    m_stored.clear();
}

// A rowid of 0 or more is bound last, for the WHERE rowid = ? that ends the UPDATE text. A
// negative rowid means an INSERT, whose new rowid becomes current.
bool TableCursor::execWrite(const QString &sql, const QVariantList &values, qint64 rowId, QString *error)
{
    QSqlQuery q(database());
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (rowId >= 0)
            q.addBindValue(rowId);
        ok = q.exec();
    }
    if (!ok) {
        *error = databaseErrorText(q.lastError());
        return false;
    }
    if (rowId >= 0) {
        // This returns false with *error left empty, which is how write() tells a record that is
        // gone from a failure.
        if (q.numRowsAffected() == 0)
            return false; // no such record any more
    } else {
        m_rowId = q.lastInsertId().toLongLong();
    }
    return true;
}

TableCursor::Written TableCursor::write(const QHash<QString, QString> &texts, const Guard &guard, QString *message)
{
    // Every field of the record, the edited ones with their new values.
    QStringList fields;
    QVariantList values;
    QStringList editedFields;
    QVariantList editedValues;
    for (const Field &field : std::as_const(m_fields)) {
        const QString &f = field.name;
        const QString key = f.toLower();
        // Unedited fields keep the values last read, so the whole record can be inserted again if
        // it was deleted. The keys of texts must be lower-case field names.
        QVariant value = m_stored.value(key);
        if (texts.contains(key)) {
            const QString text = texts.value(key);
            value = field.codec ? field.codec->toStored(text) : QVariant(text);
            // An invalid result from a codec stops the write before anything reaches the database.
            if (!value.isValid()) {
                *message = tr("Не удалось записать поле \"%1\" таблицы \"%2\" базы данных \"%3\": "
                              "значение не удалось подготовить к хранению.").arg(f, m_table, m_database);
                return Written::Unprepared;
            }
            editedFields.append(f);
            editedValues.append(value);
        }
        fields.append(f);
        values.append(value);
    }

    const auto insertSql = [this](const QStringList &names) {
        QStringList quoted, marks;
        for (const QString &f : names) {
            quoted.append(quoteIdentifier(f));
            marks.append(QStringLiteral("?"));
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quoteIdentifier(m_table), quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    };
    QString error;
    bool storedAsNew = false;
    std::function<bool()> write;
    // A new record inserts only the edited fields; the other columns get whatever the table gives
    // columns left out of an INSERT.
    if (m_rowId < 0) {
        write = [&] { return execWrite(insertSql(editedFields), editedValues, -1, &error); };
    } else {
        QStringList sets;
        for (const QString &f : std::as_const(editedFields))
            sets.append(quoteIdentifier(f) + QStringLiteral(" = ?"));
        const QString updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                      .arg(quoteIdentifier(m_table), sets.join(QStringLiteral(", ")));
        // The query texts are built before the guard runs. The lambda takes error, storedAsNew and
        // the value lists by reference, so whatever it sets is seen after guard() returns.
        write = [&, updateSql] {
            if (execWrite(updateSql, editedValues, m_rowId, &error))
                return true;
            if (!error.isEmpty())
                return false;
            // The record was deleted (or renumbered) by someone else: keep what the user
            // sees, the whole record, as a new one.
            storedAsNew = true;
            // The fallback inserts every field, edited or not, and its new rowid becomes current.
            return execWrite(insertSql(fields), values, -1, &error);
        };
    }
    // A guard may put more into the same transaction; when it refuses, it has said why.
    const bool ok = guard ? guard(write) : write();
    // A failure with no error text means the guard refused or never ran the write; the caller gets
    // Refused and no message.
    if (!ok && error.isEmpty())
        return Written::Refused;
    if (!ok) {
        *message = tr("Не удалось записать запись в таблицу \"%1\" базы данных \"%2\": %3").arg(m_table, m_database, error);
        return Written::Failed;
    }
    // Only the edited values are copied into the stored ones; the unedited ones were already
    // there.
    for (int i = 0; i < editedFields.size(); ++i)
        m_stored.insert(editedFields.at(i).toLower(), editedValues.at(i));
    if (!storedAsNew)
        return Written::Written;
    *message = tr("Запись таблицы \"%1\" базы данных \"%2\" была удалена или изменена другой программой. "
                  "Ваши изменения сохранены как новая запись.").arg(m_table, m_database);
    return Written::WrittenAsNew;
}

} // namespace platform
