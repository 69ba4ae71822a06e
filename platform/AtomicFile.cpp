#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool g_namelessAllowed = true;

// The file a write replaces: the final target of a symbolic link, else the path itself.
QString finalTarget(const QString &path)
{
    QString target = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

// The permissions a new file gets.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("It is a folder.");
    if (S_ISFIFO(mode))
        return QStringLiteral("It is a named pipe.");
    if (S_ISSOCK(mode))
        return QStringLiteral("It is a socket.");
    return QStringLiteral("It is a device.");
}

// "user:group", each by its name where it has one.
QString ownerName(uid_t uid, gid_t gid)
{
    const passwd *user = ::getpwuid(uid);
    const group *grp = ::getgrgid(gid);
    return (user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid)) + QLatin1Char(':')
           + (grp ? QString::fromLocal8Bit(grp->gr_name) : QString::number(gid));
}

// A short name in the folder that nothing holds yet, most likely.
QByteArray freshName(const QByteArray &folder)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = folder + "/.velmora-";
    for (int i = 0; i < 6; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return name;
}

} // namespace

AtomicFile::~AtomicFile()
{
    discard();
}

void AtomicFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_name.isEmpty())
        ::unlink(m_name.constData());
    m_name.clear();
    m_nameless = false;
}

AtomicFile::Status AtomicFile::fail(int error)
{
    m_error = QString::fromLocal8Bit(std::strerror(error));
    discard();
    return Status::Failed;
}

AtomicFile::Status AtomicFile::open(const QString &path)
{
    discard();
    m_error.clear();
    m_ownerKept = true;
    if (path.isEmpty())
        return fail(ENOENT);
    m_target = finalTarget(path);
    const QByteArray target = QFile::encodeName(m_target);
    struct stat old = {};
    m_existed = ::stat(target.constData(), &old) == 0;
    if (!m_existed && errno != ENOENT && errno != ENOTDIR)
        return fail(errno);
    // Only a regular file is replaced: a pipe, a socket or a device stays what it is.
    if (m_existed && !S_ISREG(old.st_mode)) {
        m_error = kindOf(old.st_mode);
        return Status::NotRegular;
    }
    if (m_existed && (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0 || !(old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))) {
        m_error = QStringLiteral("The file is read-only.");
        return Status::ReadOnly;
    }

    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
#ifdef O_TMPFILE
    // Nameless while it is written: a kill on the way leaves nothing in the folder.
    if (g_namelessAllowed) {
        m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            m_nameless = true;
        else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(errno);
    }
#endif
    // A file system without nameless files: a short name of its own beside the target.
    if (m_fd < 0) {
        m_name = folder + "/.velmora-XXXXXX";
        m_fd = ::mkostemp(m_name.data(), O_CLOEXEC);
        if (m_fd < 0) {
            const int error = errno;
            m_name.clear();
            return fail(error);
        }
    }

    if (m_existed) {
        // The old file's owner and group, where the process may give them; the group
        // alone where only that is allowed.
        struct stat now = {};
        if (::fstat(m_fd, &now) != 0)
            return fail(errno);
        m_oldUid = old.st_uid;
        m_oldGid = old.st_gid;
        m_uid = now.st_uid;
        m_gid = now.st_gid;
        if (m_uid != m_oldUid || m_gid != m_oldGid) {
            if (::fchown(m_fd, m_oldUid, m_oldGid) == 0) {
                m_uid = m_oldUid;
                m_gid = m_oldGid;
            } else if (errno != EPERM) {
                return fail(errno);
            } else if (m_gid != m_oldGid && ::fchown(m_fd, uid_t(-1), m_oldGid) == 0) {
                m_gid = m_oldGid;
            }
        }
        m_ownerKept = m_uid == m_oldUid && m_gid == m_oldGid;
    }
    // After the owner: giving a file away clears its set-user-ID and set-group-ID bits.
    if (::fchmod(m_fd, m_existed ? (old.st_mode & 07777) : newFileMode()) != 0)
        return fail(errno);
    return Status::Ok;
}

AtomicFile::Status AtomicFile::write(QByteArrayView bytes)
{
    if (m_fd < 0)
        return fail(EBADF);
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    // Every byte, however many calls it takes; a write that takes nothing is a full disk.
    while (left > 0) {
        const ssize_t n = ::write(m_fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            return fail(ENOSPC);
        at += n;
        left -= n;
    }
    return Status::Ok;
}

AtomicFile::Status AtomicFile::commit()
{
    if (m_fd < 0)
        return fail(EBADF);
    if (::fsync(m_fd) != 0)
        return fail(errno);
    if (m_nameless) {
        // A name only now, for the moment before it replaces the target: a link cannot
        // take the place of an existing file, a rename can.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
        for (int tries = 0;; ++tries) {
            const QByteArray name = freshName(folder);
            int linked = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno == ENOENT) // no /proc: only a privileged process links this way
                linked = ::linkat(m_fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH);
            if (linked == 0) {
                m_name = name;
                m_nameless = false;
                break;
            }
            if (errno != EEXIST || tries == 100)
                return fail(errno);
        }
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(m_name.constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(errno);
    m_name.clear();
    return Status::Ok;
}

QString AtomicFile::formerOwner() const
{
    return ownerName(m_oldUid, m_oldGid);
}

QString AtomicFile::owner() const
{
    return ownerName(m_uid, m_gid);
}

namespace atomicfile_test {
void setNamelessAllowed(bool allowed)
{
    g_namelessAllowed = allowed;
}
} // namespace atomicfile_test

} // namespace platform
