#pragma once
// A file written whole and then put in the place of the file at a path in one step:
// nothing ever sees it half written, and a failure on the way leaves the old file as
// it was. The new file has no name in the folder while it is written (where the file
// system allows it), so a program killed during the write leaves nothing behind; it
// takes a short name of its own only for the moment before it replaces the target.
//
// Only a regular file is replaced, or a name that does not exist yet: a folder, a
// pipe, a socket or a device stays as it is. A symbolic link is written through to its
// final target and stays a link. The replacement keeps the permissions, the owner and
// the group of the file it replaces, as far as the process may set them. Every write
// is checked; a write cut short fails.
#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

namespace platform {

class AtomicFile
{
public:
    enum class Status {
        Ok,
        NotRegular, // a folder, pipe, socket or device is in the way
        ReadOnly,   // the file may not be written
        Failed,     // the system refused (errorString() tells why)
    };

    AtomicFile() = default;
    // A file not committed goes, and takes nothing with it.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Starts the file that is to take the place of the one at path.
    Status open(const QString &path);
    Status write(QByteArrayView bytes);
    // Puts the whole file in the target's place, on the disk before it counts.
    Status commit();
    // Why the last call failed, as a sentence: "It is a folder.", "The file is
    // read-only." or the system's reason.
    QString errorString() const { return m_error; }

    // The file the replacement takes the place of: the final target of a link.
    QString target() const { return m_target; }
    // False when the file replaced had an owner or a group that the process may not
    // give (a file of another user, saved by one who is not the administrator): the
    // replacement belongs to the process's user then, and the names tell the change.
    bool ownerKept() const { return m_ownerKept; }
    QString formerOwner() const;
    QString owner() const;

private:
    Status fail(int error);
    void discard();

    QString m_target;
    QString m_error;
    QByteArray m_name; // the named file being written, when it has a name
    int m_fd = -1;
    bool m_nameless = false;
    bool m_existed = false;
    bool m_ownerKept = true;
    uid_t m_oldUid = 0;
    gid_t m_oldGid = 0;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

namespace atomicfile_test {
// Makes every file be written under a name of its own, as on a file system that has
// no nameless files.
void setNamelessAllowed(bool allowed);
} // namespace atomicfile_test

} // namespace platform
