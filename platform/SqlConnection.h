#pragma once
// A database connection of one's own to a database file: opened when made, closed and
// removed when it goes, so that nothing of it outlives the work it was made for.
#include <QSqlDatabase>
#include <QString>

namespace platform {

class SqlConnection
{
public:
    // `purpose` starts the connection's name, which is unique.
    SqlConnection(const QString &purpose, const QString &file);
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    bool isOpen() const { return m_open; }
    // The driver's text of a failed open.
    QString error() const { return m_error; }

private:
    QString m_name;
    bool m_open = false;
    QString m_error;
};

} // namespace platform
