// Files put whole in the place of others: a new file, a replaced one that keeps its
// permissions and its owner, links written through, and failures and kills that leave
// the old file whole with nothing beside it. Every test runs twice: with files that
// have no name while they are written, and as on a file system without them.
#include "platform/AtomicFile.h"
#include "platform/Forms.h"
#include "tests/AsUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::AtomicFile;
using Status = AtomicFile::Status;

namespace {

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct stat statOf(const QString &path)
{
    struct stat info = {};
    [[maybe_unused]] const int rc = ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Replaces the file at path with the bytes: the status of the first step that fails.
Status replace(AtomicFile &file, const QString &path, const QByteArray &bytes)
{
    Status status = file.open(path);
    if (status == Status::Ok)
        status = file.write(bytes);
    if (status == Status::Ok)
        status = file.commit();
    return status;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList entries() const
    {
        return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<bool>("nameless");
        QTest::newRow("nameless while written") << true;
        QTest::newRow("named while written") << false;
    }
    void init()
    {
        QFETCH_GLOBAL(bool, nameless);
        platform::atomicfile_test::setNamelessAllowed(nameless);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup()
    {
        platform::atomicfile_test::setNamelessAllowed(true);
        m_dir.reset();
    }

    void newFileTakesItsName()
    {
        AtomicFile file;
        QCOMPARE(replace(file, path(QStringLiteral("new.txt")), "abc"), Status::Ok);
        QCOMPARE(read(path(QStringLiteral("new.txt"))), QByteArray("abc"));
        QCOMPARE(statOf(path(QStringLiteral("new.txt"))).st_mode & 07777, 0666 & ~currentUmask());
        QCOMPARE(entries(), QStringList{QStringLiteral("new.txt")});
    }

    // Each mode differs from what a new file gets.
    void replacementKeepsPermissions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("owner only") << 0600;
        QTest::newRow("group reads") << 0640;
        QTest::newRow("everyone writes") << 0666;
        QTest::newRow("executable, set-user-ID") << 04755;
    }
    void replacementKeepsPermissions()
    {
        QFETCH(int, mode);
        const QString file = path(QStringLiteral("kept.txt"));
        QVERIFY(writeFile(file, "old"));
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
        const ino_t before = statOf(file).st_ino;
        AtomicFile atomic;
        QCOMPARE(replace(atomic, file, "new"), Status::Ok);
        QVERIFY(atomic.ownerKept());
        QCOMPARE(read(file), QByteArray("new"));
        QCOMPARE(int(statOf(file).st_mode & 07777), mode);
        QVERIFY(statOf(file).st_ino != before); // replaced, not written over
        QCOMPARE(entries(), QStringList{QStringLiteral("kept.txt")});
    }

    void linksAreWrittenThrough()
    {
        const QString target = path(QStringLiteral("target.txt"));
        QVERIFY(writeFile(target, "old"));
        QVERIFY(QFile::link(target, path(QStringLiteral("link"))));
        QVERIFY(QFile::link(path(QStringLiteral("link")), path(QStringLiteral("chain"))));
        AtomicFile file;
        QCOMPARE(replace(file, path(QStringLiteral("chain")), "new"), Status::Ok);
        QCOMPARE(file.target(), target);
        QCOMPARE(read(target), QByteArray("new"));
        QVERIFY(QFileInfo(path(QStringLiteral("link"))).isSymLink());
        QVERIFY(QFileInfo(path(QStringLiteral("chain"))).isSymLink());
        // A dangling link makes its target.
        QVERIFY(QFile::link(path(QStringLiteral("made.txt")), path(QStringLiteral("dangling"))));
        QCOMPARE(replace(file, path(QStringLiteral("dangling")), "made"), Status::Ok);
        QCOMPARE(read(path(QStringLiteral("made.txt"))), QByteArray("made"));
        QVERIFY(QFileInfo(path(QStringLiteral("dangling"))).isSymLink());
        QCOMPARE(entries().size(), 5);
    }

    // What is no regular file stays as it is, whatever is written.
    void onlyARegularFileIsReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a named pipe") << "pipe" << "It is a named pipe.";
        QTest::newRow("a folder") << "folder" << "It is a folder.";
    }
    void onlyARegularFileIsReplaced()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString target = path(QStringLiteral("target"));
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(target));
        const struct stat before = statOf(target);
        AtomicFile file;
        QCOMPARE(file.open(target), Status::NotRegular);
        QCOMPARE(file.errorString(), reason);
        QCOMPARE(statOf(target).st_ino, before.st_ino);
        QCOMPARE(statOf(target).st_mode, before.st_mode);
        QCOMPARE(entries(), QStringList{QStringLiteral("target")});
    }

    // The administrator saving a user's file gives the replacement back to that user.
    void replacementKeepsTheOwner()
    {
        if (!asuser::isAdministrator())
            QSKIP("only the administrator may give a file to another user");
        const QString file = path(QStringLiteral("theirs.txt"));
        QVERIFY(writeFile(file, "old"));
        QVERIFY(asuser::giveFile(file, asuser::kUser, asuser::kUserGroup, 0600));
        AtomicFile atomic;
        QCOMPARE(replace(atomic, file, "new"), Status::Ok);
        QVERIFY(atomic.ownerKept());
        QCOMPARE(read(file), QByteArray("new"));
        QCOMPARE(statOf(file).st_uid, asuser::kUser);
        QCOMPARE(statOf(file).st_gid, asuser::kUserGroup);
        QCOMPARE(statOf(file).st_mode & 07777, mode_t(0600));
    }

    // A user who may write another user's file, but not give it away: the replacement
    // is written and becomes that user's, with the old group where the user is in it,
    // and says so.
    void anOwnerThatMayNotBeGivenIsTold_data()
    {
        QTest::addColumn<bool>("inTheGroup");
        QTest::addColumn<gid_t>("groupAfter");
        QTest::newRow("a group the user is not in") << false << asuser::kNoGroup;
        QTest::newRow("a group the user is in besides its own") << true << asuser::kUserGroup;
    }
    void anOwnerThatMayNotBeGivenIsTold()
    {
        QFETCH(bool, inTheGroup);
        QFETCH(gid_t, groupAfter);
        if (!asuser::isAdministrator())
            QSKIP("needs the administrator to act as another user");
        QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777), 0);
        const QString file = path(QStringLiteral("shared.txt"));
        QVERIFY(writeFile(file, "old"));
        QVERIFY(asuser::giveFile(file, asuser::kUser, asuser::kUserGroup, 0666));
        AtomicFile atomic;
        Status status = Status::Failed;
        {
            std::vector<gid_t> groups;
            if (inTheGroup)
                groups.push_back(asuser::kUserGroup);
            const asuser::AsUser nobody(asuser::kNobody, asuser::kNoGroup, groups);
            QVERIFY(nobody.ok());
            status = replace(atomic, file, "new");
        }
        QCOMPARE(status, Status::Ok);
        QCOMPARE(read(file), QByteArray("new"));
        QVERIFY(!atomic.ownerKept());
        QCOMPARE(statOf(file).st_uid, asuser::kNobody);
        QCOMPARE(statOf(file).st_gid, groupAfter);
        QCOMPARE(statOf(file).st_mode & 07777, mode_t(0666));
        // Named as the system names them: "nobody:…" now, someone else's before.
        const passwd *nobody = ::getpwuid(asuser::kNobody);
        QVERIFY2(atomic.owner().startsWith((nobody ? QString::fromLocal8Bit(nobody->pw_name) : QStringLiteral("65534"))
                                           + QLatin1Char(':')),
                 qPrintable(atomic.owner()));
        QVERIFY(atomic.formerOwner() != atomic.owner());
        QCOMPARE(entries(), QStringList{QStringLiteral("shared.txt")});
    }

    // A write that fails on the way, or a file never committed: the old file stays
    // whole, and nothing is left beside it.
    void unfinishedFileLeavesTheOldOne_data()
    {
        QTest::addColumn<bool>("pastTheLimit");
        QTest::newRow("a write past the file-size limit") << true;
        QTest::newRow("dropped before its commit") << false;
    }
    void unfinishedFileLeavesTheOldOne()
    {
        QFETCH(bool, pastTheLimit);
        const QString file = path(QStringLiteral("old.txt"));
        const QByteArray old = QByteArray("old line\n").repeated(1000);
        QVERIFY(writeFile(file, old));
        // As the program runs: a write past the limit fails rather than ending it.
        platform::guardProcess();
        rlimit before = {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit lowered = before;
        lowered.rlim_cur = 16 << 10;
        {
            AtomicFile atomic;
            QCOMPARE(atomic.open(file), Status::Ok);
            if (pastTheLimit) {
                QCOMPARE(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
                const Status status = atomic.write(QByteArray(64 << 10, 'n'));
                ::setrlimit(RLIMIT_FSIZE, &before);
                QCOMPARE(status, Status::Failed);
                QCOMPARE(atomic.errorString(), QString::fromLocal8Bit(std::strerror(EFBIG)));
                QCOMPARE(atomic.commit(), Status::Failed);
            } else {
                QCOMPARE(atomic.write(QByteArray(64 << 10, 'n')), Status::Ok);
            }
        }
        QCOMPARE(read(file), old);
        QCOMPARE(entries(), QStringList{QStringLiteral("old.txt")});
    }

    // The program killed while it writes: the file being written goes with it.
    void killDuringTheWriteLeavesNothing()
    {
        QFETCH_GLOBAL(bool, nameless);
        if (!nameless)
            QSKIP("a file written under a name of its own stays when the program is killed");
        const QString file = path(QStringLiteral("old.txt"));
        QVERIFY(writeFile(file, "old"));
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(ready[0]);
            AtomicFile atomic;
            if (atomic.open(file) != Status::Ok || atomic.write(QByteArray(1 << 20, 'n')) != Status::Ok)
                ::_exit(1);
            const char byte = 1;
            [[maybe_unused]] const ssize_t n = ::write(ready[1], &byte, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        const ssize_t n = ::read(ready[0], &byte, 1); // 0 when the child gave up
        ::close(ready[0]);
        const QStringList during = entries();
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(n, ssize_t(1));
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(during, QStringList{QStringLiteral("old.txt")});
        QCOMPARE(entries(), QStringList{QStringLiteral("old.txt")});
        QCOMPARE(read(file), QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
