#pragma once
// The program's settings (an INI file in the user's config folder) and its data
// folder. Each data control's window has a group with its database file and record
// source.
#include <QString>
#include <QStringList>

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
// ~/.local/share/Velmora, created private (0700) when missing.
QString dataFolder();
QString defaultDatabase(); // book.db in the data folder

// The default record source of a window's data control, and its table in the
// default database. Registered before the first run is prepared.
void registerRecordSource(const QString &window, const TableSpec &table);
// A table of the default database that no window shows; created like the others.
void registerTable(const TableSpec &table);

// The window's database file and record source: the settings, else the defaults.
RecordSource recordSource(const QString &window);

// First run: writes the missing settings, and creates the default database with
// every registered table when the file does not exist yet (private, 0600).
// Returns false with a reason when that fails.
bool prepareFirstRun(QString *error = nullptr);

// Tests: forgets the registered defaults.
void resetRegistrations();

} // namespace settings
} // namespace platform
