#pragma once
// A test's own view of a database file: statements and queries through a
// connection of their own, opened and removed for each call.
#include "platform/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QtTest>

namespace sqlitefile {

// Runs the statements in one transaction. False (with a warning) when one fails.
inline bool exec(const QString &file, const QStringList &statements)
{
    platform::SqlConnection c(QStringLiteral("test"), file);
    if (!c.isOpen())
        return false;
    QSqlDatabase db = c.db();
    db.transaction();
    QSqlQuery q(db);
    bool ok = true;
    for (const QString &s : statements) {
        if (!q.exec(s)) {
            qWarning() << s << q.lastError().text();
            ok = false;
            break;
        }
    }
    q.finish();
    return ok ? db.commit() : (db.rollback(), false);
}

// Every row of a query, each row as its list of values.
inline QList<QVariantList> rows(const QString &file, const QString &sql);

// The same on a connection that is open already.
inline QList<QVariantList> rowsOn(const QSqlDatabase &db, const QString &sql)
{
    QList<QVariantList> out;
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        qWarning() << sql << q.lastError().text();
        return out;
    }
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row.append(q.value(i));
        out.append(row);
    }
    return out;
}

inline QList<QVariantList> rows(const QString &file, const QString &sql)
{
    platform::SqlConnection c(QStringLiteral("test"), file);
    return c.isOpen() ? rowsOn(c.db(), sql) : QList<QVariantList>();
}

// The single value of a query (invalid when there is no row).
inline QVariant value(const QString &file, const QString &sql)
{
    const auto r = rows(file, sql);
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

inline int count(const QString &file, const QString &table)
{
    return value(file, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
}

inline QByteArray bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Marks the file with a write version the engine does not know, so that it reads the
// database and never writes it, whoever runs it (root included).
inline bool markReadOnly(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadWrite) && f.seek(18) && f.write("\x03", 1) == 1;
}

// Every byte of the files of a folder: a database with any journal beside it.
inline QByteArray folderBytes(const QString &folder)
{
    QByteArray all;
    for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::Files))
        all += bytes(fi.filePath());
    return all;
}

// Whether the bytes hold the text readably: UTF-8 or UTF-16 in either byte order.
inline bool containsReadable(const QByteArray &bytes, const QString &text)
{
    const auto utf16 = [&](QSysInfo::Endian e) {
        QByteArray out;
        for (QChar ch : text) {
            const char hi = char(ch.unicode() >> 8), lo = char(ch.unicode() & 0xFF);
            out.append(e == QSysInfo::LittleEndian ? lo : hi);
            out.append(e == QSysInfo::LittleEndian ? hi : lo);
        }
        return out;
    };
    return bytes.contains(text.toUtf8()) || bytes.contains(utf16(QSysInfo::LittleEndian))
           || bytes.contains(utf16(QSysInfo::BigEndian));
}

} // namespace sqlitefile
