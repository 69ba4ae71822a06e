// The login opens the password keeper's vault with the password it accepts; a new
// password set in the credentials window wraps the same key, in the same write as the
// new hash, so that the keeper's passwords follow the login password.
#include "StartWindowsFixture.h"

#include "platform/Vault.h"
#include "shell/Form4.h"
#include "shell/frmLogin.h"

#include <QFile>

using namespace platform;
using fixture::typeText;

namespace {

const QString kTable = QStringLiteral("passwords");
const QString kField = QStringLiteral("password");

bool menuShown()
{
    Form *menu = forms().loaded(QStringLiteral("MnuBook"));
    return menu && menu->isVisible();
}

QVariant wrappedKey()
{
    fixture::Db db(settings::defaultDatabase());
    const auto rows = db.rows(QStringLiteral("SELECT key FROM vault ORDER BY rowid"));
    return rows.isEmpty() ? QVariant() : rows.first().first();
}

} // namespace

class TestVaultLogin : public QObject
{
    Q_OBJECT

    std::optional<fixture::Case> c;

    // The program's own database as a first run makes it, its credentials record set
    // to the pair (a NULL password is stored as it is, any other in the given form).
    void firstRun(const QString &name, const QString &storedPass)
    {
        QFile::remove(settings::defaultDatabase());
        QSettings(settings::iniPath(), QSettings::IniFormat).remove(QStringLiteral("Form4"));
        QString error;
        QVERIFY2(settings::prepareFirstRun(&error), qPrintable(error));
        fixture::Db db(settings::defaultDatabase());
        QVERIFY(db.exec(QStringLiteral("UPDATE credentials SET userName = ?, pass = ?"), {name, storedPass}));
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS passwords (name TEXT, password TEXT)")));
    }

    // A new run: nothing loaded, the key forgotten.
    void newRun()
    {
        forms().resetForTests();
        vault::lock();
        dialogs_test::reset();
    }

    bool logIn(const QString &name, const QString &password)
    {
        auto *login = forms().get<shell::frmLogin>(QStringLiteral("frmLogin"));
        forms().show(QStringLiteral("frmLogin"));
        fixture::retype(login->Text1, name);
        fixture::retype(login->txtPassword, password);
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        return menuShown();
    }

    // Sets a new password in the credentials window, then closes it from its title bar,
    // which writes the record.
    void changePassword(const QString &password, int moves = 0)
    {
        forms().show(QStringLiteral("Form4"));
        auto *f = forms().get<shell::Form4>(QStringLiteral("Form4"));
        for (int i = 0; i < moves; ++i)
            f->Data1->moveNext();
        fixture::retype(f->Text1, password);
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        f->close();
        QVERIFY(!forms().isLoaded(QStringLiteral("Form4")));
    }

private slots:
    void init()
    {
        c.emplace();
        vault::lock();
    }
    void cleanup()
    {
        c.reset();
        vault::lock();
    }

    void firstLoginMakesTheVault_data()
    {
        QTest::addColumn<QString>("stored"); // the credentials' pass as stored
        QTest::addColumn<QString>("typed");
        QTest::newRow("hashed password") << hashPassword(QStringLiteral("тайна")) << "тайна";
        QTest::newRow("clear text of an older version") << "тайна" << "тайна";
        QTest::newRow("no password set") << "" << "";
    }
    void firstLoginMakesTheVault()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        firstRun(QStringLiteral("Оля"), stored);
        QVERIFY(wrappedKey().isNull());
        QVERIFY(logIn(QStringLiteral("Оля"), typed));
        QVERIFY(vault::isUnlocked());
        const QString wrapped = wrappedKey().toString();
        QVERIFY(!wrapped.isEmpty());
        const QString sealed = *vault::encrypt(QStringLiteral("секрет"), kTable, kField);

        // The next run opens the same vault with the same password.
        newRun();
        QVERIFY(logIn(QStringLiteral("Оля"), typed));
        QVERIFY(vault::isUnlocked());
        QCOMPARE(vault::decrypt(sealed, kTable, kField), QStringLiteral("секрет"));
        QCOMPARE(wrappedKey().toString(), wrapped);
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
    }

    void newPasswordThenNewRun()
    {
        firstRun(QStringLiteral("Оля"), hashPassword(QStringLiteral("старый")));
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("старый")));
        const QString sealed = *vault::encrypt(QStringLiteral("секрет"), kTable, kField);
        const QString before = wrappedKey().toString();
        changePassword(QStringLiteral("новый"));
        QVERIFY(wrappedKey().toString() != before);
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());

        newRun();
        QVERIFY(!logIn(QStringLiteral("Оля"), QStringLiteral("старый")));
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 1);
        QCOMPARE(dialogs_test::msgBoxCalls().at(0).text, QStringLiteral("Введен не правельный пароль!"));
        QVERIFY(!vault::isUnlocked());
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("новый")));
        QVERIFY(vault::isUnlocked());
        QCOMPARE(vault::decrypt(sealed, kTable, kField), QStringLiteral("секрет"));
        // The old password no longer opens the key either.
        vault::lock();
        QVERIFY(!vault::unlock(QStringLiteral("старый")));
    }

    void onlyTheLoginRecordWrapsTheKey()
    {
        firstRun(QStringLiteral("Оля"), hashPassword(QStringLiteral("старый")));
        {
            fixture::Db db(settings::defaultDatabase());
            QVERIFY(db.exec(QStringLiteral("INSERT INTO credentials VALUES ('Катя', '')")));
        }
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("старый")));
        const QString before = wrappedKey().toString();
        changePassword(QStringLiteral("другой"), 1); // the second record: not the login's
        QCOMPARE(wrappedKey().toString(), before);

        newRun();
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("старый")));
        QVERIFY(vault::isUnlocked());
    }

    void failedWriteLeavesBothAsTheyWere()
    {
        firstRun(QStringLiteral("Оля"), hashPassword(QStringLiteral("старый")));
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("старый")));
        const QString sealed = *vault::encrypt(QStringLiteral("секрет"), kTable, kField);
        const QString before = wrappedKey().toString();
        {
            // The write of the new hash fails after the key has been wrapped again.
            fixture::Db db(settings::defaultDatabase());
            QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON credentials "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
        }
        changePassword(QStringLiteral("новый"));
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 1);
        QVERIFY(dialogs_test::msgBoxCalls().at(0).text.contains(QStringLiteral("disk full")));
        QCOMPARE(wrappedKey().toString(), before);

        newRun();
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("старый")));
        QVERIFY(vault::isUnlocked());
        QCOMPARE(vault::decrypt(sealed, kTable, kField), QStringLiteral("секрет"));
    }

    void unopenableVaultStillLetsTheUserIn_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("damaged") << "v1$3$garbage";
        QTest::newRow("wrapped under another password") << "";
    }
    void unopenableVaultStillLetsTheUserIn()
    {
        QFETCH(QString, key);
        firstRun(QStringLiteral("Оля"), hashPassword(QStringLiteral("pw")));
        QString stored = key;
        if (stored.isEmpty()) {
            QVERIFY(vault::unlock(QStringLiteral("another")));
            vault::lock();
            stored = wrappedKey().toString();
        } else {
            fixture::Db db(settings::defaultDatabase());
            QVERIFY(db.exec(QStringLiteral("INSERT INTO vault (key) VALUES (?)"), {stored}));
        }
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("pw")));
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
        QVERIFY(!vault::isUnlocked());
        QVERIFY(!vault::lockReason().isEmpty());
        QCOMPARE(wrappedKey().toString(), stored);
    }
};

VELMORA_WINDOW_TEST_MAIN(TestVaultLogin)
#include "tst_vaultlogin.moc"
