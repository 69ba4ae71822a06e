/*
 * Each object adds its own uniquely named SQLite connection, opens the file at once, and closes
 * and removes that connection when destroyed.
 */
#include "platform/SqlConnection.h"

#include <QSqlError>
#include <QUuid>

namespace platform {

SqlConnection::SqlConnection(const QString &purpose, const QString &file)
    : m_name(purpose + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(file);
    m_open = db.open();
    if (!m_open)
        m_error = db.lastError().text();
}

SqlConnection::~SqlConnection()
{
    // Closed first, so no open handle is left on the name being removed.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace platform
