#include "platform/Settings.h"

#include "platform/DataControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

namespace platform::settings {

namespace {

struct Registration {
    QString window;
    TableSpec table;
};

QList<Registration> &registrations()
{
    static QList<Registration> list;
    return list;
}

const char *kDatabaseKey = "DatabaseName";
const char *kSourceKey = "RecordSource";

QSettings open()
{
    return QSettings(iniPath(), QSettings::IniFormat);
}

bool createDatabase(const QString &path, QString *error)
{
    const QString conn = QStringLiteral("first-run-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString partial = path + QStringLiteral(".new");
    QFile::remove(partial);
    bool ok = true;
    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(partial);
        if (!db.open()) {
            ok = false;
            reason = db.lastError().text();
        } else {
            QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
            QSqlQuery q(db);
            db.transaction();
            QStringList created;
            for (const Registration &r : std::as_const(registrations())) {
                if (created.contains(r.table.name, Qt::CaseInsensitive))
                    continue;
                created.append(r.table.name);
                QStringList cols;
                for (const QString &f : r.table.fields)
                    cols.append(quoteIdentifier(f) + QStringLiteral(" TEXT"));
                if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                                .arg(quoteIdentifier(r.table.name), cols.join(QStringLiteral(", "))))) {
                    ok = false;
                    reason = q.lastError().text();
                    break;
                }
                if (r.table.seedEmptyRecord) {
                    QStringList marks;
                    for (int i = 0; i < r.table.fields.size(); ++i)
                        marks.append(QStringLiteral("''"));
                    if (!q.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                    .arg(quoteIdentifier(r.table.name), marks.join(QStringLiteral(", "))))) {
                        ok = false;
                        reason = q.lastError().text();
                        break;
                    }
                }
            }
            if (ok && !db.commit()) {
                ok = false;
                reason = db.lastError().text();
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(conn);
    if (ok && !QFile::rename(partial, path)) {
        ok = false;
        reason = QStringLiteral("cannot rename %1").arg(partial);
    }
    if (!ok) {
        QFile::remove(partial);
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace

QString iniPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Velmora/Velmora.ini");
}

QString dataFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/Velmora");
    QDir dir(path);
    if (!dir.exists() && QDir().mkpath(path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString defaultDatabase()
{
    return dataFolder() + QStringLiteral("/book.db");
}

void registerRecordSource(const QString &window, const TableSpec &table)
{
    for (Registration &r : registrations()) {
        if (r.window == window) {
            r.table = table;
            return;
        }
    }
    registrations().append({window, table});
}

void registerTable(const TableSpec &table)
{
    for (const Registration &r : std::as_const(registrations()))
        if (r.window.isEmpty() && r.table.name == table.name)
            return;
    registrations().append({QString(), table});
}

RecordSource recordSource(const QString &window)
{
    QString table;
    for (const Registration &r : std::as_const(registrations()))
        if (r.window == window)
            table = r.table.name;
    QSettings s = open();
    s.beginGroup(window);
    RecordSource src;
    src.database = s.value(QLatin1String(kDatabaseKey), defaultDatabase()).toString();
    src.recordSource = s.value(QLatin1String(kSourceKey), table).toString();
    s.endGroup();
    return src;
}

bool prepareFirstRun(QString *error)
{
    QSettings s = open();
    for (const Registration &r : std::as_const(registrations())) {
        if (r.window.isEmpty())
            continue; // a table without a window has no settings
        s.beginGroup(r.window);
        if (!s.contains(QLatin1String(kDatabaseKey)))
            s.setValue(QLatin1String(kDatabaseKey), defaultDatabase());
        if (!s.contains(QLatin1String(kSourceKey)))
            s.setValue(QLatin1String(kSourceKey), r.table.name);
        s.endGroup();
    }
    s.sync();

    const QString db = defaultDatabase();
    if (QFileInfo::exists(db))
        return true;
    return createDatabase(db, error);
}

void resetRegistrations()
{
    registrations().clear();
}

} // namespace platform::settings
