#pragma once
// A file the program reads whole. Only a regular file is read: a pipe, a socket, a
// device or a folder is refused before anything opens it (opening a pipe waits for a
// writer; reading a device may never end), and again on the open handle, which is
// opened without waiting, so no call here can block. Reads stop at a bound given by
// the caller.
#include <QByteArray>
#include <QString>

namespace platform {

class RegularFile
{
public:
    enum class Status {
        Ok,
        Missing,    // no file at the path
        NotRegular, // a folder, pipe, socket or device
        TooBig,     // more bytes than the bound
        Failed,     // the system refused (errorString() tells why)
    };

    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    // Opens the file for reading, a symbolic link followed to its target.
    Status open(const QString &path);
    // Its size when opened.
    qint64 size() const { return m_size; }
    // Reads the file whole into *bytes: TooBig, and *bytes empty, when it holds more
    // than maxBytes (it may have grown since it opened).
    Status readAll(qint64 maxBytes, QByteArray *bytes);
    void close();
    // The system's reason of the last failure.
    QString errorString() const { return m_error; }

private:
    Status fail(int error);

    int m_fd = -1;
    qint64 m_size = 0;
    QString m_error;
};

// Opens and reads the file at path whole, within maxBytes.
RegularFile::Status readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes);

// The most a small file of the program's own may hold (its settings, a profile file
// such as the notepad's recent-file list): a few keys, with room to spare. A bigger
// one is never read, nor written over.
constexpr qint64 kMaxSmallFileBytes = qint64(1) << 20;

// Whether the file at path may be read within maxBytes: Ok, Missing (nothing there
// yet), or why not, without reading it; *error gets the system's reason of a Failed.
RegularFile::Status checkRegularFile(const QString &path, qint64 maxBytes, QString *error = nullptr);

} // namespace platform
