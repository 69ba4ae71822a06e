// The vault's cost where the user waits for it: what opening the vault adds to the
// login (the key derived from the password and the wrapped key opened, or a vault
// made at the first login), and showing a keeper record with its password decrypted.
//
//   ./build/bench/bench_vault            (offscreen unless QT_QPA_PLATFORM says otherwise)
//   ./build/bench/bench_vault -median 5  (steadier figures)
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/Vault.h"
#include "tests/TempHome.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

using namespace platform;

namespace {

const QString kTable = QStringLiteral("passwords");
const int kRecords = 1000;

// A keeper in small: four boxes on the keeper's table, the password through the codec.
struct Keeper {
    QWidget window;
    DataControl *data;
    QLineEdit *boxes[4];

    Keeper(const QString &file, bool withCodec)
    {
        data = new DataControl(&window, QStringLiteral("Data1"), QStringLiteral("Data1"), 0, 0, 4000, 330);
        data->setSource(file, kTable);
        const char *fields[] = {"name", "password", "resurse", "opisanie"};
        for (int i = 0; i < 4; ++i) {
            boxes[i] = new QLineEdit(&window);
            data->bind(boxes[i], QLatin1String(fields[i]),
                       withCodec && i == 1 ? vault::passwordCodec(kTable) : std::shared_ptr<FieldCodec>());
        }
        data->open();
    }
};

// The processor time of this thread, which a busy machine does not stretch as it
// stretches the wall-clock figures.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

} // namespace

class BenchVault : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        dialogs_test::enable();
        // The program's database is made for a window that names it: here the
        // keeper's, with its table of passwords.
        settings::registerTable(vault::tableSpec());
        settings::registerRecordSource(QStringLiteral("frmBenchKeeper"),
                                       {kTable, {QStringLiteral("name"), QStringLiteral("password"),
                                                 QStringLiteral("resurse"), QStringLiteral("opisanie")}});
        QFile::remove(settings::defaultDatabase());
        QVERIFY(settings::prepareFirstRun());
    }

    void cleanupTestCase()
    {
        // Nothing may have failed quietly behind the figures.
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 0);
    }

    // The first login of a database without a vault: a key made, wrapped and stored.
    void firstLoginMakesTheVault()
    {
        const QString conn = QStringLiteral("bench-vault");
        QBENCHMARK {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
                db.setDatabaseName(settings::defaultDatabase());
                QVERIFY(db.open());
                QVERIFY(QSqlQuery(db).exec(QStringLiteral("DELETE FROM vault")));
                db.close();
            }
            QSqlDatabase::removeDatabase(conn);
            const double before = cpuMs();
            QVERIFY(vault::unlock(QStringLiteral("пароль входа")));
            qInfo("processor time: %.0f ms", cpuMs() - before);
        }
    }

    // Every later login: the key derived from the password opens the wrapped key.
    void loginOpensTheVault()
    {
        QVERIFY(vault::unlock(QStringLiteral("пароль входа")));
        QBENCHMARK {
            const double before = cpuMs();
            QVERIFY(vault::unlock(QStringLiteral("пароль входа")));
            qInfo("processor time: %.0f ms", cpuMs() - before);
        }
    }

    // Next through a keeper of encrypted passwords, each record shown with its password
    // decrypted; the same without the codec for comparison.
    void showRecord_data()
    {
        QTest::addColumn<bool>("withCodec");
        QTest::newRow("password decrypted") << true;
        QTest::newRow("password as stored") << false;
    }
    void showRecord()
    {
        QFETCH(bool, withCodec);
        QVERIFY(vault::unlock(QStringLiteral("пароль входа")));
        const QString file = settings::defaultDatabase();
        const QString conn = QStringLiteral("bench-setup");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QVERIFY(db.transaction());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS passwords "
                                          "(name TEXT, password TEXT, resurse TEXT, opisanie TEXT)")));
            QVERIFY(q.exec(QStringLiteral("DELETE FROM passwords")));
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO passwords (rowid, name, password, resurse, opisanie) "
                                             "VALUES (?, ?, ?, ?, ?)")));
            for (int i = 1; i <= kRecords; ++i) {
                q.addBindValue(i);
                q.addBindValue(QStringLiteral("login%1").arg(i));
                q.addBindValue(*vault::encrypt(QStringLiteral("a password of record %1").arg(i), kTable,
                                               QStringLiteral("password")));
                q.addBindValue(QStringLiteral("https://example.org/%1").arg(i));
                q.addBindValue(QStringLiteral("a description of some length for record %1").arg(i));
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
            q.finish();
            QVERIFY(db.commit());
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);

        Keeper keeper(file, withCodec);
        QVERIFY(keeper.data->isOpen());
        QBENCHMARK {
            if (keeper.data->currentRowId() == kRecords)
                keeper.data->moveFirst();
            else
                keeper.data->moveNext();
        }
        QVERIFY(!keeper.data->isNewRecord());
        if (withCodec)
            QCOMPARE(keeper.boxes[1]->text(),
                     QStringLiteral("a password of record %1").arg(keeper.data->currentRowId()));
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own database lives in a folder of the run's own.
    QTemporaryDir home;
    temphome::use(home);
    QApplication app(argc, argv);
    BenchVault bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_vault.moc"
