/*
 * Reads a file whole only when it is a regular file, checking its kind twice: by path before any
 * open, and on the handle after an open that does not wait. open() notes the size, and readAll()
 * then reads within a caller's bound. Every failure goes through fail(), which keeps the system's
 * text, closes the handle and sorts the error into Missing or Failed. readRegularFile() and
 * checkRegularFile() wrap one open, for a single read or a size check.
 */
#include "platform/RegularFile.h"

#include "platform/FreshMemory.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

RegularFile::~RegularFile()
{
    close();
}

// ENOENT and ENOTDIR (a part of the path that is no folder) both mean nothing is there and give
// Missing; every other errno gives Failed.
RegularFile::Status RegularFile::fail(int error)
{
    m_error = QString::fromLocal8Bit(std::strerror(error));
    close();
    return error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Failed;
}

RegularFile::Status RegularFile::open(const QString &path)
{
    close();
    m_error.clear();
    if (path.isEmpty())
        return fail(ENOENT);
    const QByteArray name = QFile::encodeName(path);
    // The kind first: a pipe is never opened, a device never read.
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0)
        return fail(errno);
    // NotRegular leaves the error text empty: no system call failed.
    if (!S_ISREG(info.st_mode))
        return Status::NotRegular;
    // Opened without waiting, in case something else took the path in between; the
    // handle's own kind decides.
    do {
        m_fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        return fail(errno);
    if (::fstat(m_fd, &info) != 0)
        return fail(errno);
    if (!S_ISREG(info.st_mode)) {
        close();
        return Status::NotRegular;
    }
    m_size = qint64(info.st_size);
    return Status::Ok;
}

RegularFile::Status RegularFile::readAll(qint64 maxBytes, QByteArray *bytes)
{
    bytes->clear();
    if (m_fd < 0)
        return fail(EBADF);
    if (m_size > maxBytes)
        return Status::TooBig;
    // One byte more than the bound tells a file that grew past it.
    QByteArray buffer(qsizetype(qMin(maxBytes, m_size) + 1), Qt::Uninitialized);
    mapForWriting(buffer.data(), std::size_t(buffer.size()));
    qint64 filled = 0;
    for (;;) {
        // The buffer is full only when the file grew past its opened size. With maxBytes 1 MiB and
        // a 100-byte file, the buffer is 101 bytes and the read ends at 100. A size of 0 at open
        // gives a 1-byte buffer, which grows to 4096 and then doubles, but never past maxBytes +
        // 1; filling that is TooBig.
        if (filled == buffer.size()) {
            if (filled > maxBytes)
                return Status::TooBig;
            buffer.resize(qsizetype(qMin(maxBytes + 1, qMax<qint64>(filled * 2, 4096))));
        }
        const ssize_t n = ::read(m_fd, buffer.data() + filled, size_t(buffer.size() - filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (n == 0)
            break;
        filled += n;
    }
    if (filled > maxBytes)
        return Status::TooBig;
    buffer.truncate(qsizetype(filled));
    *bytes = std::move(buffer);
    return Status::Ok;
}

void RegularFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

RegularFile::Status readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    bytes->clear();
    RegularFile file;
    const RegularFile::Status opened = file.open(path);
    return opened == RegularFile::Status::Ok ? file.readAll(maxBytes, bytes) : opened;
}

RegularFile::Status checkRegularFile(const QString &path, qint64 maxBytes, QString *error)
{
    RegularFile file;
    RegularFile::Status status = file.open(path);
    if (status == RegularFile::Status::Ok && file.size() > maxBytes)
        status = RegularFile::Status::TooBig;
    if (error)
        *error = file.errorString();
    return status;
}

} // namespace platform
