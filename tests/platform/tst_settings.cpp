// Settings and the first run, each test in a home folder of its own: defaults,
// values from the INI file, the first-run database and the private data folder.
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "SqliteFile.h"
#include "tests/BlockGuard.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <latch>
#include <thread>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace platform;

namespace {

// The permission bits of a file or folder, as in "chmod".
int mode(const QString &path)
{
    // Zero-initialised so that no field is left unset on the failure path; stat follows links, so
    // a link reports the mode of what it points to.
    struct stat st {};
    // A path that cannot be stat'ed gives -1, which never equals a real mode such as 0700, so a
    // missing file makes the comparison fail instead of passing.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits: a folder with st_mode 040700 yields 0700.
    return int(st.st_mode & 07777);
}

// What stands at a path, the path itself not followed: its kind, device number, inode,
// size and time of change, and for a link what it points to and what stands there.
QString whatIsAt(const QString &path)
{
    // The encoded name is kept in a local so that its buffer outlives the lstat call.
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // lstat describes a link itself rather than its target, so replacing a link with a regular
    // file shows up as a change.
    if (::lstat(name.constData(), &st) != 0)
        return QStringLiteral("<nothing>");
    // The change time to the nanosecond, the inode and the device number all go into the text, so
    // a rewrite, chmod, rename-over or replacement between two calls makes the strings differ; the
    // mode is printed in octal.
    QString text = QStringLiteral("mode %1 rdev %2 inode %3 size %4 changed %5.%6")
                       .arg(st.st_mode, 0, 8)
                       .arg(quint64(st.st_rdev))
                       .arg(quint64(st.st_ino))
                       .arg(qint64(st.st_size))
                       .arg(qint64(st.st_ctim.tv_sec))
                       .arg(qint64(st.st_ctim.tv_nsec));
    // For a link, the text of its target is appended, and that target is described the same way,
    // so a chain of links is followed hop by hop.
    if (S_ISLNK(st.st_mode)) {
        const QString target = QFile::symLinkTarget(path);
        text += QStringLiteral(" -> %1: %2").arg(target, whatIsAt(target));
    }
    return text;
}

QStringList columns(const QString &file, const QString &table)
{
    QStringList names;
    for (const QVariantList &row : sqlitefile::rows(file, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
        names.append(row.at(1).toString());
    return names;
}

} // namespace

// Each test slot runs with HOME pointed at a fresh temporary folder, so the settings file, the
// data folder and the databases of one test are never seen by the next.
class TestSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    // Built from Qt's generic data location, which depends on HOME and test mode, so it moves with
    // the home that init sets.
    QString dataFolderPath() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Velmora");
    }
    // The group and key are joined with a slash, so ("Book", "RecordSource") becomes the key
    // RecordSource under [Book]; the value is written to disk when the local QSettings is
    // destroyed at the end of the call.
    void writeIni(const QString &group, const QString &key, const QString &value)
    {
        QSettings s(settings::iniPath(), QSettings::IniFormat);
        s.setValue(group + QLatin1Char('/') + key, value);
    }

private slots:
    // Runs once before all slots; Qt's test mode keeps the standard locations apart from the
    // user's real folders.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        dialogs_test::enable();
    }

    // Runs before every slot: the previous test's registrations are cleared, so extra windows such
    // as "Work" or "Broken" registered by one test do not leak into later ones.
    void init()
    {
        // A new temporary folder per test; it is removed again in cleanup.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        // The process environment is changed, so every path derived from HOME after this line lies
        // inside the test home.
        qputenv("HOME", QFile::encodeName(m_home->path()));
        settings::resetRegistrations();
        // "Book" uses table address with columns name and e-mail; "Keys" uses table creds with
        // userName and pass, plus a third setting of true.
        settings::registerRecordSource(QStringLiteral("Book"),
                                       {QStringLiteral("address"), {QStringLiteral("name"), QStringLiteral("e-mail")}});
        settings::registerRecordSource(QStringLiteral("Keys"),
                                       {QStringLiteral("creds"), {QStringLiteral("userName"), QStringLiteral("pass")}, true});
        dialogs_test::reset();
    }

    // Destroying the QTemporaryDir deletes the whole test home together with everything the test
    // created in it.
    void cleanup() { m_home.reset(); }

    void filesStayInTheTestHome()
    {
        // The trailing slash makes sure the path lies inside the home and does not merely start
        // with the same characters.
        QVERIFY(settings::iniPath().startsWith(m_home->path() + QLatin1Char('/')));
        QVERIFY(settings::iniPath().endsWith(QStringLiteral("/Velmora/Velmora.ini")));
        QVERIFY(settings::defaultDatabase().startsWith(m_home->path() + QLatin1Char('/')));
    }

    void defaults()
    {
        const RecordSource book = settings::recordSource(QStringLiteral("Book"));
        // The default database is book.db in the data folder, and both windows share it unless the
        // settings say otherwise.
        QCOMPARE(book.database, dataFolderPath() + QStringLiteral("/book.db"));
        QCOMPARE(book.database, settings::defaultDatabase());
        QCOMPARE(book.recordSource, QStringLiteral("address"));
        QCOMPARE(settings::recordSource(QStringLiteral("Keys")).recordSource, QStringLiteral("creds"));
        // Asking creates neither the settings nor the database, nor its folder.
        QVERIFY(!QFile::exists(settings::iniPath()));
        QVERIFY(!QFile::exists(settings::defaultDatabase()));
        QVERIFY(!QFileInfo::exists(dataFolderPath()));
    }

    void iniValuesOverride_data()
    {
        // An empty value means the row writes nothing for that key.
        QTest::addColumn<QString>("database"); // empty: not in the INI file
        QTest::addColumn<QString>("source");
        QTest::newRow("both") << "/srv/books/other.db" << "people";
        QTest::newRow("database only") << "/srv/books/other.db" << QString();
        // A value containing a double quote and SQL text must come back exactly as written, as
        // plain text.
        QTest::newRow("record source only") << QString() << "address\"; DROP TABLE x; --";
    }
    void iniValuesOverride()
    {
        QFETCH(QString, database);
        QFETCH(QString, source);
        if (!database.isEmpty())
            writeIni(QStringLiteral("Book"), QStringLiteral("DatabaseName"), database);
        if (!source.isEmpty())
            writeIni(QStringLiteral("Book"), QStringLiteral("RecordSource"), source);

        const RecordSource book = settings::recordSource(QStringLiteral("Book"));
        // Whatever the INI file does not set falls back to the default database or the registered
        // table.
        QCOMPARE(book.database, database.isEmpty() ? settings::defaultDatabase() : database);
        QCOMPARE(book.recordSource, source.isEmpty() ? QStringLiteral("address") : source);
        // Another window keeps its defaults.
        QCOMPARE(settings::recordSource(QStringLiteral("Keys")).database, settings::defaultDatabase());
        QCOMPARE(settings::recordSource(QStringLiteral("Keys")).recordSource, QStringLiteral("creds"));
    }

    // A settings file that is no regular file of a sane size is said once at the start,
    // never waited on, read or written through; the program runs on the defaults.
    void unusableSettingsFileIsSaidAndLeftAlone_data()
    {
        // Each kind places something at the settings path that must be reported and not used.
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("link to a device") << "device";
        QTest::newRow("folder") << "folder";
        QTest::newRow("over 1 MiB") << "big";
    }
    void unusableSettingsFileIsSaidAndLeftAlone()
    {
        QFETCH(QString, kind);
        const QString ini = settings::iniPath();
        const QString folder = QFileInfo(ini).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        const QByteArray name = QFile::encodeName(ini);
        // Settings that would be taken if the file were read.
        const QByteArray big = "[Book]\nRecordSource=people\n" + QByteArray(1 << 20, ';');
        if (kind == QLatin1String("pipe")) {
            // Opening a FIFO for reading blocks until a writer appears, so any read of the
            // settings file would hang here without the guard below.
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            // A device of the test's own, like /dev/null, where one can be made: a write
            // through the link must never replace a device the system relies on.
            QString device = m_home->filePath(QStringLiteral("null"));
            // mknod of a character device usually needs privileges; an ordinary user falls back to
            // /dev/null, where the checks below show that nothing was written.
            if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                // Root could write through the link into the system's /dev/null, so the row is
                // skipped instead.
                if (::geteuid() == 0)
                    QSKIP("no device can be made here, and root must not be pointed at /dev/null");
                device = QStringLiteral("/dev/null");
            }
            // QFile::link(target, link) makes the settings path a symbolic link pointing at the
            // device.
            QVERIFY(QFile::link(device, ini));
        } else if (kind == QLatin1String("folder")) {
            // The folder is given an entry so that it is not empty and cannot simply be removed.
            QVERIFY(QDir().mkdir(ini));
            QVERIFY(QDir(ini).mkdir(QStringLiteral("inside")));
        } else {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(big), qint64(big.size()));
        }
        // Snapshots taken before startup, so that any change to the file or any extra file beside
        // it, hidden ones included, is caught afterwards.
        const QString before = whatIsAt(ini);
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

        // The guard is built from the FIFO's path and covers the startup steps up to stop(); the
        // check below reads a true result from stop() as the settings file having been waited on.
        blockguard::Guard guard(blockguard::unblockFifo(name));
        QString error;
        // The same steps the program takes at start: first run, lookups, then a data control
        // opening on the result.
        const bool ok = settings::prepareFirstRun(&error);
        const RecordSource book = settings::recordSource(QStringLiteral("Book"));
        const QVariant setting = settings::value(QStringLiteral("Book/RecordSource"));
        QWidget window;
        // The DataControl is parented to the window and is deleted along with it.
        auto *data = new DataControl(&window, QStringLiteral("Data1"), QStringLiteral("Data1"), 0, 0, 3000, 300);
        data->setSource(book.database, book.recordSource);
        data->bind(new QLineEdit(&window), QStringLiteral("name"));
        data->open();
        // Evaluated before the other checks, so that a failing check, which leaves the slot early,
        // does not skip the guard's result.
        QVERIFY2(!guard.stop(), "the settings file was waited on");

        // Said once, naming the file and why, at the start only.
        QVERIFY(!ok);
        // The path appears exactly once in the message: reported once, not for every lookup.
        QCOMPARE(error.count(ini), qsizetype(1));
        QVERIFY2(error.contains(QStringLiteral("с настройками по умолчанию")), qPrintable(error));
        // The reason differs by kind: an oversized file gets its own phrase, and the other three
        // share one.
        QVERIFY2(error.contains(kind == QLatin1String("big") ? QStringLiteral("больше 1 МБ")
                                                             : QStringLiteral("не обычный файл")),
                 qPrintable(error));
        // The problem goes back through the error string; no message box is shown.
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
        // The defaults serve: the default database is made and the window opens on it.
        QCOMPARE(book.database, settings::defaultDatabase());
        QCOMPARE(book.recordSource, QStringLiteral("address"));
        // An invalid QVariant means the lookup gave no value at all, not even one taken from the
        // file.
        QVERIFY(!setting.isValid());
        // The first run still made the default database, with the registered table and columns.
        QCOMPARE(columns(settings::defaultDatabase(), QStringLiteral("address")), (QStringList{"name", "e-mail"}));
        QVERIFY(data->isOpen());
        data->close();
        // The file is left as it was; nothing is made beside it.
        QCOMPARE(whatIsAt(ini), before);
        // For the large file, the content is also compared byte for byte.
        if (kind == QLatin1String("big")) {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), big);
        }
        // No lock file, temporary file or backup was left in the folder.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), entries);
    }

    // Settings kept elsewhere, with a link in the config folder: read and written
    // through the link, which stays.
    void settingsThroughALink()
    {
        // The settings path is made a link to a file outside the config folder, already holding a
        // value for Book.
        const QString ini = settings::iniPath();
        QVERIFY(QDir().mkpath(QFileInfo(ini).absolutePath()));
        const QString kept = m_home->filePath(QStringLiteral("kept.ini"));
        {
            QSettings s(kept, QSettings::IniFormat);
            s.setValue(QStringLiteral("Book/RecordSource"), QStringLiteral("people"));
        }
        // QFile::link(target, link): the path ini becomes a link to kept.
        QVERIFY(QFile::link(kept, ini));

        QString error;
        QVERIFY2(settings::prepareFirstRun(&error), qPrintable(error));
        // The value comes from the linked file; Keys, absent there, keeps its default.
        QCOMPARE(settings::recordSource(QStringLiteral("Book")).recordSource, QStringLiteral("people"));
        QCOMPARE(settings::recordSource(QStringLiteral("Keys")).recordSource, QStringLiteral("creds"));
        // Writing settings did not replace the link with a regular file.
        QCOMPARE(QFile::symLinkTarget(ini), kept);
        QSettings s(kept, QSettings::IniFormat);
        // Values written by the first run arrived in the linked file itself.
        QCOMPARE(s.value(QStringLiteral("Keys/RecordSource")).toString(), QStringLiteral("creds"));
        QCOMPARE(s.value(QStringLiteral("Book/DatabaseName")).toString(), settings::defaultDatabase());
    }

    void firstRunCreatesTheDefaultDatabase()
    {
        QString error;
        QVERIFY2(settings::prepareFirstRun(&error), qPrintable(error));
        const QString db = settings::defaultDatabase();

        QVERIFY(QFile::exists(db));
        // The data folder is owner-only (0700) and the database owner read/write only (0600).
        QCOMPARE(mode(dataFolderPath()), 0700);
        QCOMPARE(mode(db), 0600);
        // QDir::Files lists files alone; only book.db may be there, with no journal or temporary
        // files left behind.
        QCOMPARE(QDir(dataFolderPath()).entryList(QDir::Files), QStringList{QStringLiteral("book.db")});

        QCOMPARE(columns(db, QStringLiteral("address")), (QStringList{"name", "e-mail"}));
        QCOMPARE(columns(db, QStringLiteral("creds")), (QStringList{"userName", "pass"}));
        // The address table is created empty.
        QCOMPARE(sqlitefile::count(db, QStringLiteral("address")), 0);
        // The seeded record: every field empty text.
        QCOMPARE(sqlitefile::rows(db, QStringLiteral("SELECT userName IS NULL, userName, pass IS NULL, pass FROM creds")),
                 (QList<QVariantList>{{0, QString(""), 0, QString("")}}));

        // The settings name each window's database and record source.
        QSettings s(settings::iniPath(), QSettings::IniFormat);
        // After a first run the INI file names the database and record source explicitly, so later
        // runs read them from there.
        QCOMPARE(s.value(QStringLiteral("Book/DatabaseName")).toString(), db);
        QCOMPARE(s.value(QStringLiteral("Book/RecordSource")).toString(), QStringLiteral("address"));
        QCOMPARE(s.value(QStringLiteral("Keys/RecordSource")).toString(), QStringLiteral("creds"));
    }

    // A file system that refuses permissions, or takes them without a word and keeps
    // none: the folder and the file that could not be made private are said.
    void permissionThatCannotBeSetIsSaid_data()
    {
        // "refuse" makes the setter report failure; "ignore" makes it report success without
        // changing anything.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("which"); // "folder", "file" or "both"
        QTest::newRow("refused for the folder") << "refuse" << "folder";
        QTest::newRow("refused for the file") << "refuse" << "file";
        QTest::newRow("ignored for both") << "ignore" << "both";
    }
    void permissionThatCannotBeSetIsSaid()
    {
        QFETCH(QString, how);
        QFETCH(QString, which);
        // The setter intercepts paths that match "which": with "file" and the database path,
        // isFolder is false and (false == false) holds, so that path is intercepted while the
        // folder is set normally.
        settings::setPermissionSetterForTests([&](const QString &path, QFileDevice::Permissions p) {
            const bool isFolder = QFileInfo(path).isDir();
            if (which == QLatin1String("both") || (which == QLatin1String("folder")) == isFolder)
                return how == QLatin1String("ignore");
            return QFile::setPermissions(path, p);
        });
        QString error;
        const bool ok = settings::prepareFirstRun(&error);
        // The normal setter is restored before any check, because a failing QVERIFY leaves the
        // slot and would otherwise leave the stub in place for later tests.
        settings::setPermissionSetterForTests([](const QString &path, QFileDevice::Permissions p) {
            return QFile::setPermissions(path, p);
        });
        QVERIFY(!ok);
        const QString db = settings::defaultDatabase();
        // "both" turns on both expectations; "folder" and "file" each turn on just one.
        const bool folder = which != QLatin1String("file");
        const bool file = which != QLatin1String("folder");
        QCOMPARE(error.contains(QStringLiteral("Папку \"%1\" не удалось закрыть").arg(dataFolderPath())), folder);
        QCOMPARE(error.contains(QStringLiteral("Файл базы данных \"%1\" не удалось закрыть").arg(db)), file);
        // The folder stays at mode 0700 exactly when its setter was left alone.
        QCOMPARE(mode(dataFolderPath()) == 0700, !folder);
        // The database is there all the same, with its tables.
        QVERIFY(QFile::exists(db));
        QCOMPARE(mode(db) == 0600, !file);
        QCOMPARE(columns(db, QStringLiteral("address")), (QStringList{"name", "e-mail"}));
    }

    void laterRunsKeepTheDatabaseAndSettings()
    {
        // Without an error string, only the result is checked.
        QVERIFY(settings::prepareFirstRun());
        const QString db = settings::defaultDatabase();
        // A changed credential row and a new address row, made between the two runs.
        QVERIFY(sqlitefile::exec(db, {QStringLiteral("UPDATE creds SET userName = 'boss'"),
                                      QStringLiteral("INSERT INTO address VALUES ('Ann', 'a@x')")}));
        writeIni(QStringLiteral("Book"), QStringLiteral("RecordSource"), QStringLiteral("people"));

        // A second run must not reseed, recreate or overwrite the database, nor rewrite a value
        // the user changed in the INI file.
        QVERIFY(settings::prepareFirstRun());

        QCOMPARE(sqlitefile::value(db, QStringLiteral("SELECT userName FROM creds")).toString(), QStringLiteral("boss"));
        // Still one creds row: the seed row is not added again.
        QCOMPARE(sqlitefile::count(db, QStringLiteral("creds")), 1);
        QCOMPARE(sqlitefile::count(db, QStringLiteral("address")), 1);
        QCOMPARE(settings::recordSource(QStringLiteral("Book")).recordSource, QStringLiteral("people"));
    }

    void sharedTableIsCreatedOnce()
    {
        // SQLite table names ignore case, so "Address" is the same table as Book's "address".
        settings::registerRecordSource(QStringLiteral("Work"),
                                       {QStringLiteral("Address"), {QStringLiteral("name"), QStringLiteral("e-mail")}});
        QString error;
        QVERIFY2(settings::prepareFirstRun(&error), qPrintable(error));
        // Exactly two tables, address and creds: the shared table is made once and no second copy
        // fails or appears.
        QCOMPARE(sqlitefile::value(settings::defaultDatabase(),
                                   QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")).toInt(), 2);
    }

    void databaseNamedInSettingsIsNotCreated()
    {
        const QString elsewhere = m_home->filePath(QStringLiteral("elsewhere.db"));
        // A database named in the settings belongs to whoever named it, so the first run must not
        // create it.
        writeIni(QStringLiteral("Book"), QStringLiteral("DatabaseName"), elsewhere);
        QVERIFY(settings::prepareFirstRun());
        QVERIFY(!QFile::exists(elsewhere));
        QCOMPARE(settings::recordSource(QStringLiteral("Book")).database, elsewhere);

        // The data control reports it, and still does not create it.
        QWidget window;
        auto *data = new DataControl(&window, QStringLiteral("Data1"), QStringLiteral("Data1"), 0, 0, 3000, 300);
        auto *box = new QLineEdit(&window);
        const RecordSource src = settings::recordSource(QStringLiteral("Book"));
        data->setSource(src.database, src.recordSource);
        data->bind(box, QStringLiteral("name"));
        data->open();
        QVERIFY(data->hasFailed());
        // Exactly one message box, naming the missing path.
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 1);
        QVERIFY(dialogs_test::msgBoxCalls().first().text.contains(elsewhere));
        data->close();
        // Even after opening and closing the control, the file still does not exist.
        QVERIFY(!QFile::exists(elsewhere));
    }

    void defaultDatabaseOnlyWhenAWindowUsesIt_data()
    {
        // Each listed window gets other.db as its database in the INI file.
        QTest::addColumn<QStringList>("elsewhere"); // windows whose settings name another database
        QTest::newRow("no window elsewhere") << QStringList{};
        QTest::newRow("one window elsewhere") << QStringList{"Book"};
        QTest::newRow("every window elsewhere") << QStringList{"Book", "Keys"};
    }
    void defaultDatabaseOnlyWhenAWindowUsesIt()
    {
        QFETCH(QStringList, elsewhere);
        const QString other = m_home->filePath(QStringLiteral("other.db"));
        for (const QString &window : elsewhere)
            writeIni(window, QStringLiteral("DatabaseName"), other);

        QString error;
        QVERIFY2(settings::prepareFirstRun(&error), qPrintable(error));

        // Only Book and Keys are registered, so the default database is needed unless both of them
        // point elsewhere.
        const bool used = elsewhere.size() < 2;
        QCOMPARE(QFile::exists(settings::defaultDatabase()), used);
        // When no window uses it, not even the data folder is made.
        QCOMPARE(QFileInfo::exists(dataFolderPath()), used);
        // The database named in the settings is not made either.
        QVERIFY(!QFile::exists(other));
    }

    void olderDefaultDatabaseGetsTheMissingTables()
    {
        // A third window whose table the older database lacks.
        settings::registerRecordSource(QStringLiteral("Work"),
                                       {QStringLiteral("work"), {QStringLiteral("name"), QStringLiteral("phone")}});
        // An earlier version's database: the credentials alone, and a table of the user's own.
        QVERIFY(QDir().mkpath(dataFolderPath()));
        const QString db = settings::defaultDatabase();
        QVERIFY(sqlitefile::exec(db, {QStringLiteral("CREATE TABLE creds (userName TEXT, pass TEXT)"),
                                      QStringLiteral("INSERT INTO creds VALUES ('boss', '$argon2id$stored')"),
                                      QStringLiteral("CREATE TABLE mine (note TEXT)"),
                                      QStringLiteral("INSERT INTO mine VALUES ('keep me')")}));
        // A database that a window's settings name is never changed, whatever it lacks.
        const QString other = m_home->filePath(QStringLiteral("other.db"));
        QVERIFY(sqlitefile::exec(other, {QStringLiteral("CREATE TABLE people (name TEXT)")}));
        // The bytes taken before the run show afterwards that other.db was not touched.
        const QByteArray otherBefore = sqlitefile::bytes(other);
        writeIni(QStringLiteral("Work"), QStringLiteral("DatabaseName"), other);
        // Names and CREATE statements of every table, sorted, to compare the schema across runs.
        const auto schema = [&] {
            return sqlitefile::rows(db, QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
        };

        QString error;
        QVERIFY2(settings::prepareFirstRun(&error), qPrintable(error));

        QCOMPARE(columns(db, QStringLiteral("address")), (QStringList{"name", "e-mail"}));
        QCOMPARE(columns(db, QStringLiteral("work")), (QStringList{"name", "phone"}));
        QCOMPARE(sqlitefile::count(db, QStringLiteral("address")), 0);
        // The existing credential row is kept, not replaced by the seed row.
        QCOMPARE(sqlitefile::rows(db, QStringLiteral("SELECT userName, pass FROM creds")),
                 (QList<QVariantList>{{QStringLiteral("boss"), QStringLiteral("$argon2id$stored")}}));
        // The stored CREATE statement is unchanged, so creds was neither dropped and made again
        // nor altered.
        QCOMPARE(sqlitefile::rows(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'creds'")),
                 (QList<QVariantList>{{QStringLiteral("CREATE TABLE creds (userName TEXT, pass TEXT)")}}));
        // A table no window registers is left with its data.
        QCOMPARE(sqlitefile::rows(db, QStringLiteral("SELECT note FROM mine")),
                 (QList<QVariantList>{{QStringLiteral("keep me")}}));
        QCOMPARE(sqlitefile::bytes(other), otherBefore);

        // The next start finds nothing to add.
        const auto after = schema();
        QVERIFY(settings::prepareFirstRun());
        QCOMPARE(schema(), after);
        QCOMPARE(sqlitefile::count(db, QStringLiteral("creds")), 1);
    }

    void upgradeIsOneTransaction()
    {
        // The second missing table cannot be made: the first is not left behind either.
        settings::registerRecordSource(QStringLiteral("Broken"),
                                       {QStringLiteral("broken"), {QStringLiteral("a"), QStringLiteral("A")}});
        QVERIFY(QDir().mkpath(dataFolderPath()));
        const QString db = settings::defaultDatabase();
        QVERIFY(sqlitefile::exec(db, {QStringLiteral("CREATE TABLE creds (userName TEXT, pass TEXT)")}));
        const QByteArray before = sqlitefile::bytes(db);

        QString error;
        QVERIFY(!settings::prepareFirstRun(&error));
        // The error must name the database; the word "duplicate" may appear only after the first
        // line of the message.
        QVERIFY2(error.contains(db) && !error.section(QLatin1Char('\n'), 0, 0).contains(QLatin1String("duplicate")),
                 qPrintable(error));
        // Identical bytes show that the table made before the failure was rolled back as well.
        QCOMPARE(sqlitefile::bytes(db), before);
    }

    void readOnlyDefaultDatabase_data()
    {
        // Whether the read-only database already has every table the registered windows need.
        QTest::addColumn<bool>("complete");
        QTest::newRow("nothing to add") << true;
        QTest::newRow("a table to add") << false;
    }
    void readOnlyDefaultDatabase()
    {
        QFETCH(bool, complete);
        QVERIFY(QDir().mkpath(dataFolderPath()));
        const QString db = settings::defaultDatabase();
        QVERIFY(sqlitefile::exec(db, {QStringLiteral("CREATE TABLE creds (userName TEXT, pass TEXT)")}));
        if (complete)
            QVERIFY(sqlitefile::exec(db, {QStringLiteral("CREATE TABLE address (name TEXT, \"e-mail\" TEXT)")}));
        // The file is read-only before the run; the snapshot below is what must still be there
        // afterwards.
        QVERIFY(sqlitefile::markReadOnly(db));
        const QByteArray before = sqlitefile::bytes(db);

        QString error;
        // With nothing to add the run succeeds without writing; with a table missing it fails.
        QCOMPARE(settings::prepareFirstRun(&error), complete);
        if (!complete)
            QVERIFY2(error.contains(db) && error.contains(QStringLiteral("только для чтения")), qPrintable(error));
        QCOMPARE(sqlitefile::bytes(db), before);
    }

    void recreatedAfterTheUserDeletesIt()
    {
        QVERIFY(settings::prepareFirstRun());
        const QString db = settings::defaultDatabase();
        QVERIFY(sqlitefile::exec(db, {QStringLiteral("UPDATE creds SET userName = 'boss'")}));
        // Removing the database after the first run, as a user might.
        QVERIFY(QFile::remove(db));

        QString error;
        QVERIFY2(settings::prepareFirstRun(&error), qPrintable(error));
        // Made again from scratch: the seed values come back empty, not "boss", and the mode is
        // 0600 again.
        QCOMPARE(sqlitefile::rows(db, QStringLiteral("SELECT userName, pass FROM creds")),
                 (QList<QVariantList>{{QString(""), QString("")}}));
        QCOMPARE(mode(db), 0600);
    }

    void copiesStartingAtOnceAllSucceed()
    {
        // Four copies in each of ten rounds, so that a race between them has more chances to show.
        constexpr int kCopies = 4;
        for (int round = 0; round < 10; ++round) {
            QTemporaryDir home;
            // Each round gets a fresh home, so every round starts from a true first run.
            qputenv("HOME", QFile::encodeName(home.path()));
            // The latch opens only when all four threads have arrived, so their calls start
            // together.
            std::latch start(kCopies);
            QStringList errors;
            QMutex lock;
            std::vector<std::thread> copies;
            for (int i = 0; i < kCopies; ++i) {
                // The lambda takes the round's locals by reference; all threads are joined before
                // those locals go out of scope at the end of the round.
                copies.emplace_back([&] {
                    start.arrive_and_wait();
                    QString error;
                    if (!settings::prepareFirstRun(&error)) {
                        // Errors come from several threads, so appending to the list is done under
                        // the mutex.
                        QMutexLocker locked(&lock);
                        errors.append(error);
                    }
                });
            }
            for (std::thread &t : copies)
                t.join();
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
            const QString db = settings::defaultDatabase();
            // One creds row shows the seed was inserted once, not once per copy.
            QCOMPARE(sqlitefile::count(db, QStringLiteral("creds")), 1);
            QCOMPARE(columns(db, QStringLiteral("address")), (QStringList{"name", "e-mail"}));
            // No file but book.db, so no leftover temporary or journal file from the race.
            QCOMPARE(QDir(dataFolderPath()).entryList(QDir::Files), QStringList{QStringLiteral("book.db")});
        }
    }

    void firstRunFailureIsReported()
    {
        // Something that is not a folder stands where the data folder belongs.
        QVERIFY(QDir().mkpath(QFileInfo(dataFolderPath()).path()));
        {
            // The file is closed at the end of the inner scope, before the run starts.
            QFile blocker(dataFolderPath());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QString error;
        QVERIFY(!settings::prepareFirstRun(&error));
        // The error names the database that could not be made.
        QVERIFY2(error.contains(QStringLiteral("book.db")), qPrintable(error));
        // The first run must not remove or replace the file standing in the folder's place.
        QVERIFY(QFileInfo(dataFolderPath()).isFile());
    }
};

// QTEST_MAIN makes the application object and runs the slots; the moc include is needed because a
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
