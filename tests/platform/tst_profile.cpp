// The profile functions over prepared INI files: reads into a buffer (defaults, the
// cut to size - 1, the NUL end), values that come back as written, writes that change
// one key and leave every other byte of the file alone, and writes that are refused.
#include "platform/Profile.h"

#include "tests/BlockGuard.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Every test that does not vary the section reads and writes this one.
const QString kSection = QStringLiteral("Recent Files");

// An absent file gives a marker, not an empty array, so a missing file never compares equal to an
// empty one.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return f.readAll();
}

// Opening WriteOnly truncates, so the file holds exactly these bytes afterwards.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A read through a buffer that starts full of marks, so that what the read leaves
// after its NUL shows.
struct Read {
    // What GetPrivateProfileString returned: the number of characters it copied, without the NUL.
    int count;
    QString text;      // the buffer before its first NUL
    bool nulEnded;     // a NUL right after the copied characters
    // True when every mark past the size given to the call is still '#'.
    bool restUntouched;
};

// The buffer holds 8 more marks than the size passed in, so a write past size lands on marks and
// shows. Example: size 5 and value "/home/u/a.txt" must give "/hom", a NUL at index 4, count 4,
// and marks still at indices 5 to 12.
Read read(const QString &file, const QString &section, const QString &key, const QString &def, int size)
{
    QString buffer(size + 8, QLatin1Char('#'));
    // Only size, not the buffer's real length, is given to the call.
    const int count = GetPrivateProfileString(section, key, def, buffer.data(), size, file);
    Read r{count, {}, false, true};
    // With no NUL, indexOf gives -1: text is then the whole buffer and nulEnded is false, because
    // count is never negative.
    const qsizetype nul = buffer.indexOf(QChar(0));
    r.text = buffer.left(nul);
    r.nulEnded = nul == count;
    // The check starts at count + 1 or at size, whichever is larger, so only the 8 spare marks
    // past size are checked. Characters between the NUL and size may be overwritten without
    // failing.
    for (qsizetype i = qMax<qsizetype>(count + 1, size); i < buffer.size(); ++i)
        r.restUntouched = r.restUntouched && buffer.at(i) == QLatin1Char('#');
    return r;
}

QString readBack(const QString &file, const QString &section, const QString &key)
{
    // 4096 is large enough that none of the values written here, the longest being 300 characters,
    // is cut. The default is the same one the read tests expect.
    return read(file, section, key, QStringLiteral("Not Used"), 4096).text;
}

} // namespace

// init gives every test function and every data row its own empty temporary folder. m_file names a
// profile in it that exists only once a test writes it. cleanup deletes the folder with all it
// holds.
class TestProfile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;

private slots:
    // Test mode sends QStandardPaths' writable locations to test folders, never the user's real
    // configuration.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_file = m_dir->filePath(QStringLiteral("MDINOTE.INI"));
    }
    void cleanup() { m_dir.reset(); }

    void readsIntoTheBuffer_data()
    {
        // The marker is never written, so with it the profile does not exist.
        QTest::addColumn<QByteArray>("file"); // "<none>": no file at all
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("expected");

        const QByteArray recent = "[Recent Files]\nRecentFile1=/home/u/a.txt\nRecentFile2=\n";
        const QString one = QStringLiteral("RecentFile1");
        QTest::newRow("value") << recent << kSection << one << 255 << QStringLiteral("/home/u/a.txt");
        QTest::newRow("no file gives the default") << QByteArray("<none>") << kSection << one << 255 << QStringLiteral("Not Used");
        QTest::newRow("no section gives the default")
            << QByteArray("[Other]\nRecentFile1=x\n") << kSection << one << 255 << QStringLiteral("Not Used");
        QTest::newRow("no key gives the default") << recent << kSection << QStringLiteral("RecentFile3") << 255 << QStringLiteral("Not Used");
        // A key that is present with nothing after '=' gives an empty value with count 0, not the
        // default.
        QTest::newRow("empty value is empty, not the default") << recent << kSection << QStringLiteral("RecentFile2") << 255 << QString();
        // Size 5 holds four characters and the NUL, so count is 4.
        QTest::newRow("cut to size - 1") << recent << kSection << one << 5 << QStringLiteral("/hom");
        // The default is cut the same way: "Not Used" in a buffer of 4 gives "Not" with count 3.
        QTest::newRow("default cut to size - 1") << recent << kSection << QStringLiteral("RecentFile4") << 4 << QStringLiteral("Not");
        // With size 1 the only slot goes to the NUL and count is 0.
        QTest::newRow("size 1 holds only the NUL") << recent << kSection << one << 1 << QString();
        QTest::newRow("names match whatever their case")
            << QByteArray("[recent FILES]\nrecentfile1=x\n") << kSection << one << 255 << QStringLiteral("x");
        QTest::newRow("blanks around the names and the value")
            << QByteArray("  [ Recent Files ]  \n\tRecentFile1  =   spaced out \t\n") << kSection << one << 255 << QStringLiteral("spaced out");
        QTest::newRow("quotes around the value go")
            << QByteArray("[Recent Files]\nRecentFile1=\"  padded  \"\n") << kSection << one << 255 << QStringLiteral("  padded  ");
        QTest::newRow("single quotes too")
            << QByteArray("[Recent Files]\nRecentFile1='x'\n") << kSection << one << 255 << QStringLiteral("x");
        // Quotes go only when both ends carry the same one; a double quote ending in a single one
        // is kept as it stands.
        QTest::newRow("unpaired quotes stay")
            << QByteArray("[Recent Files]\nRecentFile1=\"x'\n") << kSection << one << 255 << QStringLiteral("\"x'");
        QTest::newRow("key of another section")
            << QByteArray("[Other]\nRecentFile1=no\n[Recent Files]\nRecentFile2=yes\n") << kSection << one << 255 << QStringLiteral("Not Used");
        // A key counts only in lines under its own section's header, not in a later section.
        QTest::newRow("key of a later section")
            << QByteArray("[Recent Files]\nRecentFile2=yes\n[Other]\nRecentFile1=no\n") << kSection << one << 255 << QStringLiteral("Not Used");
        QTest::newRow("commented key")
            << QByteArray("[Recent Files]\n;RecentFile1=old\nRecentFile1=new\n") << kSection << one << 255 << QStringLiteral("new");
        // When a key is repeated, the first occurrence wins.
        QTest::newRow("first of two keys") << QByteArray("[Recent Files]\nRecentFile1=a\nRecentFile1=b\n") << kSection << one << 255 << QStringLiteral("a");
        // A section that appears twice is read as one: the key under its second header is found.
        QTest::newRow("second header of the section")
            << QByteArray("[Recent Files]\nRecentFile2=a\n[Other]\n[Recent Files]\nRecentFile1=b\n") << kSection << one << 255 << QStringLiteral("b");
        QTest::newRow("CR LF lines") << QByteArray("[Recent Files]\r\nRecentFile1=c:\\a b.txt\r\n") << kSection << one << 255 << QStringLiteral("c:\\a b.txt");
        // The line before any header does not belong to the section, and a leading byte order mark
        // must not spoil the parse of what follows.
        QTest::newRow("byte order mark")
            << QByteArray("\xEF\xBB\xBFRecentFile1=top\n[Recent Files]\nRecentFile1=x\n") << kSection << one << 255 << QStringLiteral("x");
        QTest::newRow("no line end at the end") << QByteArray("[Recent Files]\nRecentFile1=last") << kSection << one << 255 << QStringLiteral("last");
        QTest::newRow("Cyrillic, UTF-8") << QByteArray("[Recent Files]\nRecentFile1=/home/u/Письмо.txt\n") << kSection << one << 255
                                       << QStringLiteral("/home/u/Письмо.txt");
        // The last character takes two UTF-16 units, and size 4 has room for just three units, so
        // the read stops at "ab" with count 2 instead of copying half of it.
        QTest::newRow("a cut never halves a character")
            << QByteArray("[Recent Files]\nRecentFile1=ab\xF0\x9F\x98\x80\n") << kSection << one << 4 << QStringLiteral("ab");
    }
    void readsIntoTheBuffer()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, size);
        QFETCH(QString, expected);
        if (file != "<none>")
            writeBytes(m_file, file);

        const Read r = read(m_file, section, key, QStringLiteral("Not Used"), size);
        QCOMPARE(r.text, expected);
        // The count matches the characters copied, whether value or default.
        QCOMPARE(r.count, int(expected.size()));
        QVERIFY(r.nulEnded);
        QVERIFY(r.restUntouched);
        // Reading must neither create a missing file nor change an existing one.
        QVERIFY(!QFile::exists(m_file) || readBytes(m_file) == file); // reading changes nothing
    }

    void sizeBelowOneCopiesNothing()
    {
        writeBytes(m_file, "[Recent Files]\nRecentFile1=x\n");
        QString buffer(4, QLatin1Char('#'));
        // Size 0 gives 0 and writes nothing, not even a NUL, so all four marks remain.
        QCOMPARE(GetPrivateProfileString(kSection, QStringLiteral("RecentFile1"), QString(), buffer.data(), 0, m_file), 0);
        QCOMPARE(buffer, QStringLiteral("####"));
    }

    // Each value has something that the reader trims, unquotes or could take for structure; a
    // write has to store it so that it reads back unchanged.
    void awkwardValuesComeBackAsWritten_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("commas") << QStringLiteral("/home/u/a,b,c.txt");
        QTest::newRow("semicolon and hash") << QStringLiteral("; not a comment # nor this");
        QTest::newRow("equals signs") << QStringLiteral("a=b==c");
        QTest::newRow("quotes inside") << QStringLiteral("say \"hi\" it's");
        QTest::newRow("wrapped in double quotes") << QStringLiteral("\"quoted\"");
        QTest::newRow("wrapped in single quotes") << QStringLiteral("'quoted'");
        QTest::newRow("a lone quote") << QStringLiteral("\"");
        QTest::newRow("two quotes") << QStringLiteral("\"\"");
        QTest::newRow("leading and trailing blanks") << QStringLiteral("  both ends  ");
        QTest::newRow("tabs at the ends") << QStringLiteral("\tx\t");
        QTest::newRow("only blanks") << QStringLiteral("   ");
        QTest::newRow("empty") << QString();
        QTest::newRow("Cyrillic") << QStringLiteral("/home/пользователь/Мои документы/заметки.txt");
        QTest::newRow("brackets") << QStringLiteral("[Recent Files]");
        QTest::newRow("backslashes") << QStringLiteral("C:\\DOCS\\A.TXT");
        QTest::newRow("long") << QString(300, QLatin1Char('x'));
    }
    void awkwardValuesComeBackAsWritten()
    {
        QFETCH(QString, value);
        // Once into a new file, once over an existing key among others.
        QVERIFY(WritePrivateProfileString(kSection, QStringLiteral("RecentFile1"), value, m_file));
        QCOMPARE(readBack(m_file, kSection, QStringLiteral("RecentFile1")), value);
        // Writing a plain value and then overwriting it checks replacement, not just appending.
        QVERIFY(WritePrivateProfileString(kSection, QStringLiteral("RecentFile2"), QStringLiteral("before"), m_file));
        QVERIFY(WritePrivateProfileString(kSection, QStringLiteral("RecentFile2"), value, m_file));
        QCOMPARE(readBack(m_file, kSection, QStringLiteral("RecentFile2")), value);
        // Rewriting RecentFile2 must leave RecentFile1 as it was.
        QCOMPARE(readBack(m_file, kSection, QStringLiteral("RecentFile1")), value);
    }

    // Each expected result is the original bytes with exactly one change, so any other byte that
    // moves fails the comparison.
    void writeChangesOnlyItsKey_data()
    {
        QTest::addColumn<QByteArray>("before"); // "<none>": no file at all
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        const QString one = QStringLiteral("RecentFile1");
        const QByteArray busy = "; notes kept by hand\n"
                                "[Other]\n"
                                "Key = kept as typed ; with its comment\n"
                                "\n"
                                "[Recent Files]\n"
                                "  RecentFile1 =  /old.txt\n"
                                "RecentFile3=/c.txt\n"
                                "\n"
                                "[Tail]\n"
                                "bad bytes=\xFF\xFE\n";
        QTest::newRow("new file") << QByteArray("<none>") << kSection << one << QStringLiteral("/a.txt")
                                  << QByteArray("[Recent Files]\nRecentFile1=/a.txt\n");
        // The key is given in lower case but matches the line: its indent, its spelling and " ="
        // stay, and everything after '=' is replaced, spaces included.
        QTest::newRow("replaced value keeps the key's own spelling")
            << busy << kSection << QStringLiteral("recentfile1") << QStringLiteral("/new.txt")
            << QByteArray(busy).replace("  RecentFile1 =  /old.txt\n", "  RecentFile1 =/new.txt\n");
        // The new key goes after the section's last key and before the blank line that follows it.
        QTest::newRow("new key at the end of its section")
            << busy << kSection << QStringLiteral("RecentFile2") << QStringLiteral("/b.txt")
            << QByteArray(busy).replace("RecentFile3=/c.txt\n", "RecentFile3=/c.txt\nRecentFile2=/b.txt\n");
        // A missing section is appended at the very end, and the bytes in [Tail] that are not
        // valid UTF-8 come through untouched.
        QTest::newRow("new section at the end")
            << busy << QStringLiteral("New") << one << QStringLiteral("/n.txt")
            << busy + "[New]\nRecentFile1=/n.txt\n";
        // A missing final line end is added before the new line, so the new key does not run into
        // the old value.
        QTest::newRow("file without a line end at its end")
            << QByteArray("[Recent Files]\nRecentFile1=/a.txt") << kSection << QStringLiteral("RecentFile2") << QStringLiteral("/b.txt")
            << QByteArray("[Recent Files]\nRecentFile1=/a.txt\nRecentFile2=/b.txt\n");
        // New lines take the line end that the file already uses.
        QTest::newRow("CR LF file gets CR LF lines")
            << QByteArray("[Other]\r\nx=1\r\n") << kSection << one << QStringLiteral("/a.txt")
            << QByteArray("[Other]\r\nx=1\r\n[Recent Files]\r\nRecentFile1=/a.txt\r\n");
        QTest::newRow("replaced CR LF line keeps its CR LF")
            << QByteArray("[Recent Files]\r\nRecentFile1=/a.txt\r\n") << kSection << one << QStringLiteral("/b.txt")
            << QByteArray("[Recent Files]\r\nRecentFile1=/b.txt\r\n");
        // Only the part of the value before its first NUL is stored.
        QTest::newRow("value up to its first NUL")
            << QByteArray("<none>") << kSection << one << QStringLiteral("/a.txt") + QChar(0) + QStringLiteral("rest")
            << QByteArray("[Recent Files]\nRecentFile1=/a.txt\n");
        // Quoting keeps the outer blanks, which the reader would otherwise trim away (the "blanks
        // around" read row), and the reader drops the quotes again.
        QTest::newRow("blanks at the ends are quoted")
            << QByteArray("<none>") << kSection << one << QStringLiteral(" x ")
            << QByteArray("[Recent Files]\nRecentFile1=\" x \"\n");
        QTest::newRow("byte order mark stays")
            << QByteArray("\xEF\xBB\xBF[Recent Files]\nRecentFile1=/a.txt\n") << kSection << one << QStringLiteral("/b.txt")
            << QByteArray("\xEF\xBB\xBF[Recent Files]\nRecentFile1=/b.txt\n");
    }
    void writeChangesOnlyItsKey()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        if (before != "<none>")
            writeBytes(m_file, before);

        QVERIFY(WritePrivateProfileString(section, key, value, m_file));
        QCOMPARE(readBytes(m_file), after);
        // Nothing left beside the file.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("MDINOTE.INI")});
    }

    void writesThatCannotReadBackAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QString one = QStringLiteral("RecentFile1");
        // A line break in a file name would otherwise start a line of its own.
        QTest::newRow("line feed in the value") << kSection << one << QStringLiteral("/a\nRecentFile2=/evil");
        QTest::newRow("carriage return in the value") << kSection << one << QStringLiteral("/a\r.txt");
        // A ']' in the section name would close the header early, so the section could never be
        // found again.
        QTest::newRow("bracket in the section") << QStringLiteral("A]B") << one << QStringLiteral("x");
        QTest::newRow("line break in the section") << QStringLiteral("A\n[B") << one << QStringLiteral("x");
        // An '=' in the key would split it differently when read back.
        QTest::newRow("equals sign in the key") << kSection << QStringLiteral("a=b") << QStringLiteral("x");
        QTest::newRow("empty key") << kSection << QString() << QStringLiteral("x");
    }
    void writesThatCannotReadBackAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray before = "[Recent Files]\nRecentFile1=/kept.txt\n";
        writeBytes(m_file, before);
        QVERIFY(!WritePrivateProfileString(section, key, value, m_file));
        // A refused write leaves the existing file byte for byte as it was.
        QCOMPARE(readBytes(m_file), before);
    }

    void failedWritesLeaveWhatWasThere()
    {
        // The name stands for a folder: nothing is written in its place.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("MDINOTE.INI")));
        // A folder with the profile's name makes the write fail, and the folder stays a folder.
        QVERIFY(!WritePrivateProfileString(kSection, QStringLiteral("RecentFile1"), QStringLiteral("/x"), m_file));
        QVERIFY(QFileInfo(m_file).isDir());

        // The file's folder cannot be made.
        const QString blocker = m_dir->filePath(QStringLiteral("plain"));
        writeBytes(blocker, "not a folder");
        // The path runs through a regular file, so its folder can never be made; the write fails
        // and the file that is in the way keeps its bytes.
        QVERIFY(!WritePrivateProfileString(kSection, QStringLiteral("RecentFile1"), QStringLiteral("/x"),
                                           blocker + QStringLiteral("/MDINOTE.INI")));
        QCOMPARE(readBytes(blocker), QByteArray("not a folder"));
    }

    void unreadableFileIsNotReplaced()
    {
        // The superuser ignores permission bits, so neither failure below would happen for that
        // user.
        if (::geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        const QByteArray before = "[Recent Files]\nRecentFile1=/kept.txt\n";
        writeBytes(m_file, before);

        // Replacing it would lose its lines.
        QFile::setPermissions(m_file, QFile::WriteOwner);
        // A file that is write-only cannot be read, so a write that rewrote it would drop the
        // RecentFile1 line; the write has to fail instead.
        QVERIFY(!WritePrivateProfileString(kSection, QStringLiteral("RecentFile2"), QStringLiteral("/x"), m_file));
        // Read permission comes back before readBytes, which needs it to open the file.
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(readBytes(m_file), before);

        // A folder that cannot be written.
        QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner);
        // The file itself is writable again here; only its folder is not, and the test requires
        // the write to fail even so.
        QVERIFY(!WritePrivateProfileString(kSection, QStringLiteral("RecentFile1"), QStringLiteral("/x"), m_file));
        // Write permission on the folder is restored so that cleanup can delete it.
        QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(readBytes(m_file), before);
    }

    // A profile that is no regular file of a sane size is passed over at once: reads
    // give the default, writes change nothing and never go through it.
    void oddProfilesArePassedOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("link to a device") << "device";
        QTest::newRow("folder") << "folder";
        QTest::newRow("over 1 MiB") << "big";
    }
    void oddProfilesArePassedOver()
    {
        QFETCH(QString, kind);
        // The raw calls below need the path in the local file name encoding.
        const QByteArray name = QFile::encodeName(m_file);
        // The header and key line make 36 bytes, so with (1 << 20) - 35 semicolons the file is
        // 1048577 bytes, one byte over 1 MiB, and it still holds a readable key.
        const QByteArray big = "[Recent Files]\nRecentFile1=/big.txt\n" + QByteArray((1 << 20) - 35, ';');
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_file));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(m_file));
        else
            writeBytes(m_file, big);
        struct stat before = {};
        // lstat does not follow a link, so the mode and inode recorded are those of the entry
        // itself, not of what it points to.
        QCOMPARE(::lstat(name.constData(), &before), 0);

        // The guard spans the read and the write; if stop() returns true, the test fails with the
        // message that the calls waited on the file.
        blockguard::Guard guard(blockguard::unblockFifo(name));
        const Read r = read(m_file, kSection, QStringLiteral("RecentFile1"), QStringLiteral("Not Used"), 255);
        const bool written = WritePrivateProfileString(kSection, QStringLiteral("RecentFile1"), QStringLiteral("/x"), m_file);
        QVERIFY2(!guard.stop(), "the profile functions waited on the file");
        QCOMPARE(r.text, QStringLiteral("Not Used"));
        QVERIFY(!written);

        struct stat after = {};
        QCOMPARE(::lstat(name.constData(), &after), 0);
        // The same mode and inode show that the entry was neither replaced nor turned into a new
        // regular file.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        if (kind == QLatin1String("big"))
            QCOMPARE(readBytes(m_file), big);
        // No entry besides the profile may appear, whether temporary, hidden or special.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList {QStringLiteral("MDINOTE.INI")});
    }

    void nameWithoutFolderLivesInTheConfigFolder()
    {
        // With test mode on, pointing HOME at the temporary folder keeps the generic config
        // location under it, as the next check confirms.
        qputenv("HOME", QFile::encodeName(m_dir->path()));
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               + QStringLiteral("/Velmora");
        QVERIFY(folder.startsWith(m_dir->path()));
        // A bare name resolves to the application's subfolder of the config location.
        QCOMPARE(profilePath(QStringLiteral("MDINOTE.INI")), folder + QStringLiteral("/MDINOTE.INI"));
        // The folder does not exist yet, so the write below must create it.
        QVERIFY(!QDir(folder).exists());

        QVERIFY(WritePrivateProfileString(kSection, QStringLiteral("RecentFile1"), QStringLiteral("/a.txt"),
                                          QStringLiteral("MDINOTE.INI")));
        QCOMPARE(readBytes(folder + QStringLiteral("/MDINOTE.INI")), QByteArray("[Recent Files]\nRecentFile1=/a.txt\n"));
        QCOMPARE(readBack(QStringLiteral("MDINOTE.INI"), kSection, QStringLiteral("RecentFile1")), QStringLiteral("/a.txt"));
    }
};

// No window is shown, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
