/*
 * Turns a failed database statement or an unusable file path into the end of a Russian sentence
 * for the user. databaseErrorText maps the engine's result code to a cause and adds the engine's
 * or driver's own text on a line of its own. databaseFileProblem checks the path on disk before
 * the engine is asked.
 */
#include "platform/DatabaseErrors.h"

#include <QFileInfo>
#include <QObject>
#include <QSqlError>

namespace platform {

QString databaseErrorText(const QSqlError &error)
{
    // The engine's primary result codes.
    enum : int { Perm = 3, Busy = 5, Locked = 6, ReadOnly = 8, IoErr = 10, Corrupt = 11, Full = 13,
                 CantOpen = 14, Constraint = 19, Auth = 23, NotADb = 26 };
    bool known = false;
    // The mask keeps the primary code of an extended one: 2067 & 0xFF is 19, which is Constraint.
    const int code = error.nativeErrorCode().toInt(&known) & 0xFF;
    QString cause;
    // A code that is not a number becomes -1 and gets the generic cause.
    switch (known ? code : -1) {
    case Busy:
    case Locked: cause = QObject::tr("база данных занята другой программой."); break;
    case ReadOnly: cause = QObject::tr("база данных доступна только для чтения."); break;
    case Full: cause = QObject::tr("на диске нет свободного места."); break;
    case Corrupt: cause = QObject::tr("файл базы данных повреждён."); break;
    case NotADb: cause = QObject::tr("файл не является базой данных."); break;
    case CantOpen: cause = QObject::tr("файл не удаётся открыть."); break;
    case Perm:
    case Auth: cause = QObject::tr("нет прав доступа к файлу."); break;
    case IoErr: cause = QObject::tr("ошибка чтения или записи на диске."); break;
    case Constraint: cause = QObject::tr("база данных отказалась принять запись."); break;
    default: cause = QObject::tr("ошибка базы данных."); break;
    }
    // The engine's text is preferred; the driver's text is used only when the engine gave none.
    const QString detail = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    if (!detail.isEmpty())
        cause += QObject::tr("\nПодробности: %1").arg(detail);
    return cause;
}

QString databaseFileProblem(const QString &path)
{
    if (path.isEmpty())
        return QObject::tr("имя файла не задано.");
    const QFileInfo fi(path);
    if (fi.isDir())
        return QObject::tr("по этому пути находится папка, а не файл.");
    if (!fi.exists()) {
        // For a missing file, a missing folder is named first, since it is the deeper cause.
        const QFileInfo folder(fi.absolutePath());
        if (!folder.isDir())
            return QObject::tr("папка \"%1\" не найдена.").arg(folder.filePath());
        return QObject::tr("файл не найден.");
    }
    // An existing file passes here even if it is unreadable or not a database; the engine reports
    // those cases.
    return QString();
}

} // namespace platform
