#include "platform/Settings.h"

#include "platform/DataControl.h"
#include "platform/RegularFile.h"
#include "platform/SqlConnection.h"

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

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>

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

std::function<bool(const QString &, QFileDevice::Permissions)> &permissionSetter()
{
    static std::function<bool(const QString &, QFileDevice::Permissions)> setter = [](const QString &path,
                                                                                      QFileDevice::Permissions p) {
        return QFile::setPermissions(path, p);
    };
    return setter;
}

// Makes a file or folder private to its owner, and reads back that it is: a file
// system that ignores permissions leaves it open to others. Empty when done, else
// why not, as the end of a sentence.
QString makePrivate(const QString &path, QFileDevice::Permissions ownerOnly)
{
    if (!permissionSetter()(path, ownerOnly))
        return QObject::tr("права доступа изменить не удалось.");
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (QFileInfo(path).permissions() & others)
        return QObject::tr("файловая система не сохранила права доступа.");
    return QString();
}

const char *kDatabaseKey = "DatabaseName";
const char *kSourceKey = "RecordSource";

// The settings file through QSettings, which opens, reads and writes it itself: only
// when it can be used (see iniProblem()), else none.
std::unique_ptr<QSettings> open()
{
    if (!iniProblem().isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
}

bool sameFile(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// The data folder, made private when this makes it. A folder that cannot be made
// private is said in *warning; it is used all the same.
bool makeDataFolder(QString *error, QString *warning)
{
    const QString path = dataFolder();
    if (QFileInfo(path).isDir())
        return true;
    if (!QDir().mkpath(path)) {
        *error = QObject::tr("Не удалось создать базу данных \"%1\": папку \"%2\" создать нельзя, %3")
                     .arg(defaultDatabase(), path,
                          QFileInfo::exists(path) ? QObject::tr("по этому пути находится файл.")
                                                  : QObject::tr("нет прав на запись в папку выше."));
        return false;
    }
    const QString notPrivate = makePrivate(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!notPrivate.isEmpty())
        *warning = QObject::tr("Папку \"%1\" не удалось закрыть от других пользователей: %2 Они могут видеть "
                               "имена файлов в ней. Закройте её сами (chmod 700).").arg(path, notPrivate);
    return true;
}

// A connection of its own to a database file.
class Connection : public SqlConnection
{
public:
    explicit Connection(const QString &path) : SqlConnection(QStringLiteral("settings"), path) {}
};

// The registered tables that the database lacks (by name, letter case aside), each once.
// False when the list of tables cannot be read.
bool missingTables(const QSqlDatabase &db, QList<TableSpec> *missing, QSqlError *error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        *error = q.lastError();
        return false;
    }
    QStringList present;
    while (q.next())
        present.append(q.value(0).toString());
    missing->clear();
    for (const Registration &r : std::as_const(registrations())) {
        if (present.contains(r.table.name, Qt::CaseInsensitive))
            continue;
        present.append(r.table.name);
        missing->append(r.table);
    }
    return true;
}

bool createTables(const QSqlDatabase &db, const QList<TableSpec> &tables, QSqlError *error)
{
    QSqlQuery q(db);
    for (const TableSpec &t : tables) {
        QStringList cols;
        for (const QString &f : t.fields)
            cols.append(quoteIdentifier(f) + QStringLiteral(" TEXT"));
        if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(t.name), cols.join(QStringLiteral(", "))))) {
            *error = q.lastError();
            return false;
        }
        if (t.seedEmptyRecord) {
            QStringList marks;
            for (int i = 0; i < t.fields.size(); ++i)
                marks.append(QStringLiteral("''"));
            if (!q.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                            .arg(quoteIdentifier(t.name), marks.join(QStringLiteral(", "))))) {
                *error = q.lastError();
                return false;
            }
        }
    }
    return true;
}

// Adds the registered tables that the database lacks, all in one transaction; the
// tables it has and their records are never touched. Two copies of the program
// starting at once take turns: the second finds the tables made.
bool addMissingTables(const QString &path, QString *error)
{
    const auto failed = [&](const QSqlError &e) {
        *error = QObject::tr("Не удалось добавить таблицы в базу данных \"%1\": %2").arg(path, databaseErrorText(e));
        return false;
    };
    const QString problem = databaseFileProblem(path);
    if (!problem.isEmpty()) {
        *error = QObject::tr("Не удалось открыть базу данных \"%1\": %2").arg(path, problem);
        return false;
    }
    Connection c(path);
    if (!c.isOpen())
        return failed(c.db().lastError());
    QSqlDatabase db = c.db();
    QList<TableSpec> missing;
    QSqlError e;
    if (!missingTables(db, &missing, &e))
        return failed(e);
    if (missing.isEmpty())
        return true; // nothing to write: a read-only database is fine
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failed(q.lastError());
    if (!missingTables(db, &missing, &e) || !createTables(db, missing, &e)) {
        q.exec(QStringLiteral("ROLLBACK"));
        return failed(e);
    }
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const QSqlError commitError = q.lastError();
        q.exec(QStringLiteral("ROLLBACK"));
        return failed(commitError);
    }
    return true;
}

// Puts the finished file `from` in place at `to` in one step, only when nothing is there:
// never a copy that another program could read half written, never over a file that
// another copy of the program placed meanwhile.
bool placeWhenAbsent(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // A file system without that kind of rename: a hard link is made just as whole.
    return ::link(source.constData(), target.constData()) == 0;
}

// Makes the database under a name of its own and moves it into place only when no
// file is there: a second copy of the program starting at the same moment loses the
// race quietly and uses the file the first one made. A file that cannot be made
// private is said in *warning; it is used all the same.
bool createDatabase(const QString &path, QString *error, QString *warning)
{
    const QString partial = QStringLiteral("%1.%2.new").arg(path, QUuid::createUuid().toString(QUuid::WithoutBraces));
    QString reason;
    {
        Connection c(partial);
        QSqlError e;
        if (!c.isOpen()) {
            reason = databaseErrorText(c.db().lastError());
        } else {
            const QString notPrivate = makePrivate(partial, QFile::ReadOwner | QFile::WriteOwner);
            if (!notPrivate.isEmpty())
                *warning = QObject::tr("Файл базы данных \"%1\" не удалось закрыть от других пользователей: %2 "
                                       "Они могут прочитать записи в нём. Закройте его сами (chmod 600).")
                               .arg(path, notPrivate);
            QSqlDatabase db = c.db();
            QList<TableSpec> tables;
            if (!db.transaction()) {
                reason = databaseErrorText(db.lastError());
            } else if (!missingTables(db, &tables, &e) || !createTables(db, tables, &e)) {
                reason = databaseErrorText(e);
                db.rollback();
            } else if (!db.commit()) {
                reason = databaseErrorText(db.lastError());
            }
        }
    }
    if (reason.isEmpty() && !placeWhenAbsent(partial, path) && !QFileInfo(path).isFile())
        reason = QObject::tr("не удалось переместить готовый файл на место.");
    QFile::remove(partial);
    if (!reason.isEmpty()) {
        *error = QObject::tr("Не удалось создать базу данных \"%1\": %2").arg(path, reason);
        return false;
    }
    return true;
}

} // namespace

QString iniPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Velmora/Velmora.ini");
}

QString iniProblem()
{
    QString systemReason;
    switch (checkRegularFile(iniPath(), kMaxSmallFileBytes, &systemReason)) {
    case RegularFile::Status::Ok:
    case RegularFile::Status::Missing:
        return QString();
    case RegularFile::Status::NotRegular:
        return QObject::tr("это не обычный файл, а папка, именованный канал, устройство или ссылка на них.");
    case RegularFile::Status::TooBig:
        return QObject::tr("файл больше %1 МБ, а настройки занимают несколько строк.").arg(kMaxSmallFileBytes >> 20);
    case RegularFile::Status::Failed:
        break;
    }
    return QObject::tr("файл не удаётся прочитать (%1).").arg(systemReason);
}

QVariant value(const QString &key)
{
    const std::unique_ptr<QSettings> s = open();
    return s ? s->value(key) : QVariant();
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Velmora");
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
    RecordSource src{defaultDatabase(), table};
    if (const std::unique_ptr<QSettings> s = open()) {
        s->beginGroup(window);
        src.database = s->value(QLatin1String(kDatabaseKey), src.database).toString();
        src.recordSource = s->value(QLatin1String(kSourceKey), src.recordSource).toString();
        s->endGroup();
    }
    return src;
}

bool prepareFirstRun(QString *error)
{
    // A settings file that cannot be used is said, and the defaults serve in its place.
    const QString problem = iniProblem();
    QStringList warnings(3);
    if (!problem.isEmpty())
        warnings[0] = QObject::tr("Файл настроек \"%1\" не используется: %2 Программа работает с настройками "
                                  "по умолчанию и ничего не записывает в этот файл.").arg(iniPath(), problem);
    const std::unique_ptr<QSettings> s =
        problem.isEmpty() ? std::make_unique<QSettings>(iniPath(), QSettings::IniFormat) : nullptr;
    bool defaultUsed = false;
    for (const Registration &r : std::as_const(registrations())) {
        if (r.window.isEmpty())
            continue; // a table without a window has no settings
        if (!s) {
            defaultUsed = true;
            continue;
        }
        s->beginGroup(r.window);
        if (!s->contains(QLatin1String(kDatabaseKey)))
            s->setValue(QLatin1String(kDatabaseKey), defaultDatabase());
        if (!s->contains(QLatin1String(kSourceKey)))
            s->setValue(QLatin1String(kSourceKey), r.table.name);
        defaultUsed = defaultUsed || sameFile(s->value(QLatin1String(kDatabaseKey)).toString(), defaultDatabase());
        s->endGroup();
    }
    if (s)
        s->sync();

    // The program's own database is made (and brought up to date) only for a window
    // that uses it; a database named in the settings is never made or changed.
    QString reason;
    bool ok = true;
    if (defaultUsed) {
        const QString db = defaultDatabase();
        ok = makeDataFolder(&reason, &warnings[1])
             && (QFileInfo::exists(db) || createDatabase(db, &reason, &warnings[2]))
             && addMissingTables(db, &reason);
    }
    warnings.removeAll(QString());
    if (!ok)
        warnings.prepend(reason);
    if (error)
        *error = warnings.join(QLatin1Char('\n'));
    return warnings.isEmpty();
}

void setPermissionSetterForTests(std::function<bool(const QString &, QFileDevice::Permissions)> setter)
{
    permissionSetter() = std::move(setter);
}

void resetRegistrations()
{
    registrations().clear();
}

} // namespace platform::settings
