// Settings and the first run, each test in a home folder of its own: defaults,
// values from the INI file, the first-run database and the private data folder.
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace platform;

namespace {

// The permission bits of a file or folder, as in "chmod".
int mode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

QStringList columns(const QString &file, const QString &table)
{
    QStringList names;
    for (const QVariantList &row : sqlitefile::rows(file, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
        names.append(row.at(1).toString());
    return names;
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    QString dataFolderPath() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Velmora");
    }
    void writeIni(const QString &group, const QString &key, const QString &value)
    {
        QSettings s(settings::iniPath(), QSettings::IniFormat);
        s.setValue(group + QLatin1Char('/') + key, value);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        dialogs_test::enable();
    }

    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        qputenv("HOME", QFile::encodeName(m_home->path()));
        settings::resetRegistrations();
        settings::registerRecordSource(QStringLiteral("Book"),
                                       {QStringLiteral("address"), {QStringLiteral("name"), QStringLiteral("e-mail")}});
        settings::registerRecordSource(QStringLiteral("Keys"),
                                       {QStringLiteral("creds"), {QStringLiteral("userName"), QStringLiteral("pass")}, true});
        dialogs_test::reset();
    }

    void cleanup() { m_home.reset(); }

    void filesStayInTheTestHome()
    {
        QVERIFY(settings::iniPath().startsWith(m_home->path() + QLatin1Char('/')));
        QVERIFY(settings::iniPath().endsWith(QStringLiteral("/Velmora/Velmora.ini")));
        QVERIFY(settings::defaultDatabase().startsWith(m_home->path() + QLatin1Char('/')));
    }

    void defaults()
    {
        const RecordSource book = settings::recordSource(QStringLiteral("Book"));
        QCOMPARE(book.database, dataFolderPath() + QStringLiteral("/book.db"));
        QCOMPARE(book.database, settings::defaultDatabase());
        QCOMPARE(book.recordSource, QStringLiteral("address"));
        QCOMPARE(settings::recordSource(QStringLiteral("Keys")).recordSource, QStringLiteral("creds"));
        // Asking creates neither the settings nor the database.
        QVERIFY(!QFile::exists(settings::iniPath()));
        QVERIFY(!QFile::exists(settings::defaultDatabase()));
    }

    void iniValuesOverride_data()
    {
        QTest::addColumn<QString>("database"); // empty: not in the INI file
        QTest::addColumn<QString>("source");
        QTest::newRow("both") << "/srv/books/other.db" << "people";
        QTest::newRow("database only") << "/srv/books/other.db" << QString();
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
        QCOMPARE(book.database, database.isEmpty() ? settings::defaultDatabase() : database);
        QCOMPARE(book.recordSource, source.isEmpty() ? QStringLiteral("address") : source);
        // Another window keeps its defaults.
        QCOMPARE(settings::recordSource(QStringLiteral("Keys")).database, settings::defaultDatabase());
        QCOMPARE(settings::recordSource(QStringLiteral("Keys")).recordSource, QStringLiteral("creds"));
    }

    void firstRunCreatesTheDefaultDatabase()
    {
        QString error;
        QVERIFY2(settings::prepareFirstRun(&error), qPrintable(error));
        const QString db = settings::defaultDatabase();

        QVERIFY(QFile::exists(db));
        QCOMPARE(mode(dataFolderPath()), 0700);
        QCOMPARE(mode(db), 0600);
        QCOMPARE(QDir(dataFolderPath()).entryList(QDir::Files), QStringList{QStringLiteral("book.db")});

        QCOMPARE(columns(db, QStringLiteral("address")), (QStringList{"name", "e-mail"}));
        QCOMPARE(columns(db, QStringLiteral("creds")), (QStringList{"userName", "pass"}));
        QCOMPARE(sqlitefile::count(db, QStringLiteral("address")), 0);
        // The seeded record: every field empty text.
        QCOMPARE(sqlitefile::rows(db, QStringLiteral("SELECT userName IS NULL, userName, pass IS NULL, pass FROM creds")),
                 (QList<QVariantList>{{0, QString(""), 0, QString("")}}));

        // The settings name each window's database and record source.
        QSettings s(settings::iniPath(), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("Book/DatabaseName")).toString(), db);
        QCOMPARE(s.value(QStringLiteral("Book/RecordSource")).toString(), QStringLiteral("address"));
        QCOMPARE(s.value(QStringLiteral("Keys/RecordSource")).toString(), QStringLiteral("creds"));
    }

    void laterRunsKeepTheDatabaseAndSettings()
    {
        QVERIFY(settings::prepareFirstRun());
        const QString db = settings::defaultDatabase();
        QVERIFY(sqlitefile::exec(db, {QStringLiteral("UPDATE creds SET userName = 'boss'"),
                                      QStringLiteral("INSERT INTO address VALUES ('Ann', 'a@x')")}));
        writeIni(QStringLiteral("Book"), QStringLiteral("RecordSource"), QStringLiteral("people"));

        QVERIFY(settings::prepareFirstRun());

        QCOMPARE(sqlitefile::value(db, QStringLiteral("SELECT userName FROM creds")).toString(), QStringLiteral("boss"));
        QCOMPARE(sqlitefile::count(db, QStringLiteral("creds")), 1);
        QCOMPARE(sqlitefile::count(db, QStringLiteral("address")), 1);
        QCOMPARE(settings::recordSource(QStringLiteral("Book")).recordSource, QStringLiteral("people"));
    }

    void sharedTableIsCreatedOnce()
    {
        settings::registerRecordSource(QStringLiteral("Work"),
                                       {QStringLiteral("Address"), {QStringLiteral("name"), QStringLiteral("e-mail")}});
        QString error;
        QVERIFY2(settings::prepareFirstRun(&error), qPrintable(error));
        QCOMPARE(sqlitefile::value(settings::defaultDatabase(),
                                   QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")).toInt(), 2);
    }

    void databaseNamedInSettingsIsNotCreated()
    {
        const QString elsewhere = m_home->filePath(QStringLiteral("elsewhere.db"));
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
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 1);
        QVERIFY(dialogs_test::msgBoxCalls().first().text.contains(elsewhere));
        data->close();
        QVERIFY(!QFile::exists(elsewhere));
    }

    void firstRunFailureIsReported()
    {
        // Something that is not a folder stands where the data folder belongs.
        QVERIFY(QDir().mkpath(QFileInfo(dataFolderPath()).path()));
        {
            QFile blocker(dataFolderPath());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QString error;
        QVERIFY(!settings::prepareFirstRun(&error));
        QVERIFY2(error.contains(QStringLiteral("book.db")), qPrintable(error));
        QVERIFY(QFileInfo(dataFolderPath()).isFile());
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
