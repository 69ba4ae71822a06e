#pragma once
// How a database failure is worded for the user, the same for the data control, the
// settings' first run and the vault.
#include <QString>

class QSqlError;

namespace platform {

// Why a statement on a database failed, as the end of a Russian sentence ("файл
// базы данных повреждён."), with the driver's own text on a line of its own.
QString databaseErrorText(const QSqlError &error);
// What keeps a database file from being opened before the database engine is asked
// (no name, a folder at its path, a missing folder or file), as the end of a
// sentence; empty when the file is there.
QString databaseFileProblem(const QString &path);

} // namespace platform
