#pragma once
// The program's settings (an INI file in the user's config folder) and its data
// folder. Each data control's window has a group with its database file and record
// source.
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace platform {

struct RecordSource {
    QString database;     // database file
    QString recordSource; // table
};

// A table of the default database: created with these text fields on first run.
struct TableSpec {
    QString name;
    QStringList fields;
    bool seedEmptyRecord = false; // one record with every field empty
};

namespace settings {

QString iniPath();
// Why the settings file cannot be used, as the end of a Russian sentence: it is no
// regular file (a folder, a pipe, a device, a link to one of them), it holds more
// than a small file may, or it cannot be read. Empty when it can be used, or when
// there is none yet. Such a file is never opened, read through or written: the
// program runs on the defaults.
QString iniProblem();
// One setting ("Group/Key") from the settings file; invalid when it is not set or the
// file cannot be used.
QVariant value(const QString &key);
// ~/.local/share/Velmora; made private (0700) with the default database, not before.
QString dataFolder();
QString defaultDatabase(); // book.db in the data folder

// The default record source of a window's data control, and its table in the
// default database. Registered before the first run is prepared.
void registerRecordSource(const QString &window, const TableSpec &table);
// A table of the default database that no window shows; created like the others.
void registerTable(const TableSpec &table);

// The window's database file and record source: the settings, else the defaults.
RecordSource recordSource(const QString &window);

// At every start: writes the missing settings (a settings file that cannot be used is
// said, and left as it is). When some window's settings use the
// default database, creates it with every registered table if the file does not
// exist (private, 0600, the data folder 0700), and adds the registered tables that
// it lacks (one made by an earlier version). Returns false with a message (a Russian
// sentence naming the file and the cause) when that fails, and when the folder or the
// file it made cannot be made private (then the database is there all the same).
bool prepareFirstRun(QString *error = nullptr);

// Tests: forgets the registered defaults.
void resetRegistrations();
// Tests: how permissions are set (QFile::setPermissions by default), to stand for a
// file system that refuses or ignores them.
void setPermissionSetterForTests(std::function<bool(const QString &, QFileDevice::Permissions)> setter);

} // namespace settings
} // namespace platform
