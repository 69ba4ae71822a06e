// The login opens the password keeper's vault with the password it accepts; a new
// password set in the credentials window wraps the same key, in the same write as the
// new hash, so that the keeper's passwords follow the login password.
#include "StartWindowsFixture.h"
#include "tests/platform/SqliteFile.h"

#include "platform/Vault.h"
#include "records/Form6.h"
#include "shell/Form4.h"
#include "shell/frmLogin.h"

#include <QDir>
#include <QFile>
#include <QToolButton>

using namespace platform;
using fixture::logIn;
using fixture::menuShown;
using fixture::typeText;
using sqlitefile::containsReadable;
using sqlitefile::folderBytes;

namespace {

// Tests, at window level, that logging in unlocks a vault whose key is kept wrapped in the
// database's vault table, and that changing the login password rewraps that key. Each test builds
// a fresh first-run database with firstRun, logs in, seals or checks values with vault::encrypt
// and vault::decrypt, then calls newRun to act as a restart before logging in again. The helpers
// read the raw key row and the stored keeper passwords straight from SQLite, so the assertions
// check what is on disk as well as what the windows show. The Form4 credentials window and the
// Form6 keeper window are driven through their widgets.
const QString kTable = QStringLiteral("passwords");
// kTable and kField are the pair every encrypt and decrypt call here passes, so each decrypt uses
// the same pair its value was sealed with.
const QString kField = QStringLiteral("password");

// Returns the key column of the first vault row in rowid order, or a null QVariant when the table
// has no rows; tests compare its text before and after an action to see whether the key was
// rewrapped.
QVariant wrappedKey()
{
    fixture::Db db(settings::defaultDatabase());
    const auto rows = db.rows(QStringLiteral("SELECT key FROM vault ORDER BY rowid"));
    return rows.isEmpty() ? QVariant() : rows.first().first();
}

// Shows the keeper window by name, then returns the loaded instance for the test to drive.
records::Form6 *showKeeper()
{
    forms().show(QStringLiteral("Form6"));
    return forms().get<records::Form6>(QStringLiteral("Form6"));
}

// Finds the QToolButton under the keeper's Data1 by object name, such as "Next" or "First", and
// clicks it.
void clickData(records::Form6 *keeper, const char *button)
{
    QTest::mouseClick(keeper->Data1->findChild<QToolButton *>(QLatin1String(button)), Qt::LeftButton);
}

// Reads the password column as stored, sealed or not, in rowid order, bypassing the keeper window.
QStringList keeperPasswords(const QString &file)
{
    fixture::Db db(file);
    QStringList out;
    for (const auto &row : db.rows(QStringLiteral("SELECT password FROM passwords ORDER BY rowid")))
        out.append(row.at(0).toString());
    return out;
}

} // namespace

// Each test gets its own fixture::Case in c, made in init and dropped in cleanup;
// keeperWithPasswordsItCannotRead uses its dir for a second database file.
class TestVaultLogin : public QObject
{
    Q_OBJECT

    std::optional<fixture::Case> c;

    // The program's own database as a first run makes it, its credentials record set
    // to the pair (a NULL password is stored as it is, any other in the given form).
    void firstRun(const QString &name, const QString &storedPass)
    {
        // Deleting the database file and the Form4 settings group makes prepareFirstRun build
        // everything anew, so no key or record from an earlier case remains.
        QFile::remove(settings::defaultDatabase());
        QSettings(settings::iniPath(), QSettings::IniFormat).remove(QStringLiteral("Form4"));
        QString error;
        QVERIFY2(settings::prepareFirstRun(&error), qPrintable(error));
        fixture::Db db(settings::defaultDatabase());
        // The UPDATE has no WHERE, so every credentials row gets this pair.
        QVERIFY(db.exec(QStringLiteral("UPDATE credentials SET userName = ?, pass = ?"), {name, storedPass}));
        // Gives the keeper a passwords table to write to, unless the first run already made one.
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS passwords (name TEXT, password TEXT)")));
    }

    // A new run: nothing loaded, the key forgotten.
    void newRun()
    {
        // Forms are reset, the key dropped and the message box log cleared, so the next logIn
        // starts like a fresh process and msgBoxCalls counts only what follows.
        forms().resetForTests();
        vault::lock();
        dialogs_test::reset();
    }

    // Sets a new password in the credentials window, then closes it from its title bar,
    // which writes the record.
    void changePassword(const QString &password, int moves = 0)
    {
        forms().show(QStringLiteral("Form4"));
        auto *f = forms().get<shell::Form4>(QStringLiteral("Form4"));
        // Each move steps Data1 one record forward before editing, so moves = 1 edits the second
        // credentials row.
        for (int i = 0; i < moves; ++i)
            f->Data1->moveNext();
        fixture::retype(f->Text1, password);
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        f->close();
        // Confirms that the close went through and unloaded the window.
        QVERIFY(!forms().isLoaded(QStringLiteral("Form4")));
    }

private slots:
    void init()
    {
        // Locking after the new Case means every test starts with no key in memory.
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
        // An empty stored pass is logged into with an empty typed password.
        QTest::newRow("no password set") << "" << "";
    }
    void firstLoginMakesTheVault()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        firstRun(QStringLiteral("Оля"), stored);
        // Before the first login the vault table has no row, so the login itself must create the
        // wrapped key.
        QVERIFY(wrappedKey().isNull());
        QVERIFY(logIn(QStringLiteral("Оля"), typed));
        QVERIFY(vault::isUnlocked());
        const QString wrapped = wrappedKey().toString();
        QVERIFY(!wrapped.isEmpty());
        // The value sealed now must decrypt after the restart, showing the second login recovered
        // the same key rather than a new one.
        const QString sealed = *vault::encrypt(QStringLiteral("секрет"), kTable, kField);

        // The next run opens the same vault with the same password.
        newRun();
        QVERIFY(logIn(QStringLiteral("Оля"), typed));
        QVERIFY(vault::isUnlocked());
        QCOMPARE(vault::decrypt(sealed, kTable, kField), QStringLiteral("секрет"));
        // The second login leaves the stored key as it was.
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
        // A different wrapped key after the change shows the credentials window rewrapped it.
        QVERIFY(wrappedKey().toString() != before);
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());

        newRun();
        // The old password is refused with exactly one message box carrying this text, and the
        // vault stays locked.
        QVERIFY(!logIn(QStringLiteral("Оля"), QStringLiteral("старый")));
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 1);
        QCOMPARE(dialogs_test::msgBoxCalls().at(0).text, QStringLiteral("Введен не правельный пароль!"));
        QVERIFY(!vault::isUnlocked());
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("новый")));
        QVERIFY(vault::isUnlocked());
        // A value sealed before the change still decrypts: the key is the same, only its wrapping
        // is new.
        QCOMPARE(vault::decrypt(sealed, kTable, kField), QStringLiteral("секрет"));
        // The old password no longer opens the key either.
        vault::lock();
        // Unlocking directly with the old password also fails, so no wrap under it remains.
        QVERIFY(!vault::unlock(QStringLiteral("старый")));
    }

    void onlyTheLoginRecordWrapsTheKey()
    {
        firstRun(QStringLiteral("Оля"), hashPassword(QStringLiteral("старый")));
        {
            fixture::Db db(settings::defaultDatabase());
            // A second credentials row, with an empty pass, placed after the login's row.
            QVERIFY(db.exec(QStringLiteral("INSERT INTO credentials VALUES ('Катя', '')")));
        }
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("старый")));
        const QString before = wrappedKey().toString();
        changePassword(QStringLiteral("другой"), 1); // the second record: not the login's
        // Changing another record's password leaves the wrapped key untouched.
        QCOMPARE(wrappedKey().toString(), before);

        newRun();
        // The old password still logs in, so the login's own record was not changed.
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("старый")));
        QVERIFY(vault::isUnlocked());
    }

    void failedWriteLeavesBothAsTheyWere_data()
    {
        QTest::addColumn<QString>("refusing"); // the table whose write fails
        QTest::addColumn<QString>("message");
        // Each trigger aborts with 'disk full'; refusing credentials expects that text, refusing
        // vault expects Пароль не сменён.
        QTest::newRow("the new hash") << "credentials" << "disk full";
        QTest::newRow("the wrapped key") << "vault" << "Пароль не сменён";
    }
    void failedWriteLeavesBothAsTheyWere()
    {
        QFETCH(QString, refusing);
        QFETCH(QString, message);
        firstRun(QStringLiteral("Оля"), hashPassword(QStringLiteral("старый")));
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("старый")));
        const QString sealed = *vault::encrypt(QStringLiteral("секрет"), kTable, kField);
        const QString before = wrappedKey().toString();
        {
            fixture::Db db(settings::defaultDatabase());
            // The trigger aborts every UPDATE on the chosen table, so one half of the password
            // change fails.
            QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                .arg(refusing)));
        }
        changePassword(QStringLiteral("новый"));
        const auto &calls = dialogs_test::msgBoxCalls();
        QVERIFY(!calls.isEmpty());
        // Every message box shown must contain the expected text, not only the first.
        for (const auto &call : calls)
            QVERIFY2(call.text.contains(message), qPrintable(call.text));
        // After either failure, the key stays wrapped under the old password, the new one is
        // refused and the old one still opens the vault.
        QCOMPARE(wrappedKey().toString(), before);

        newRun();
        QVERIFY(!logIn(QStringLiteral("Оля"), QStringLiteral("новый")));
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("старый")));
        QVERIFY(vault::isUnlocked());
        QCOMPARE(vault::decrypt(sealed, kTable, kField), QStringLiteral("секрет"));
    }

    void unopenableVaultStillLetsTheUserIn_data()
    {
        QTest::addColumn<QString>("key");
        // A key value that the vault cannot open, stored as is.
        QTest::newRow("damaged") << "v1$3$garbage";
        QTest::newRow("wrapped under another password") << "";
    }
    void unopenableVaultStillLetsTheUserIn()
    {
        QFETCH(QString, key);
        firstRun(QStringLiteral("Оля"), hashPassword(QStringLiteral("pw")));
        QString stored = key;
        // With an empty row value, unlocking with "another" produces a wrapped key, which is then
        // read back; locking again leaves the login to try its own password against it.
        if (stored.isEmpty()) {
            QVERIFY(vault::unlock(QStringLiteral("another")));
            vault::lock();
            stored = wrappedKey().toString();
        } else {
            fixture::Db db(settings::defaultDatabase());
            QVERIFY(db.exec(QStringLiteral("INSERT INTO vault (key) VALUES (?)"), {stored}));
        }
        // The login succeeds with no message box, the vault stays locked with a reason recorded,
        // and the stored key is not overwritten.
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("pw")));
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
        QVERIFY(!vault::isUnlocked());
        QVERIFY(!vault::lockReason().isEmpty());
        QCOMPARE(wrappedKey().toString(), stored);
    }

    void keeperRoundTripThroughTheWindow()
    {
        firstRun(QStringLiteral("Оля"), hashPassword(QStringLiteral("вход")));
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("вход")));
        const QStringList typed{QStringLiteral("Пароль почты 1"), QStringLiteral("bank-PIN 7788")};
        {
            records::Form6 *keeper = showKeeper();
            for (const QString &password : typed) {
                typeText(keeper->Text1, QStringLiteral("логин"));
                // The password field must be editable while the vault is unlocked.
                QVERIFY(!keeper->Text2->isReadOnly());
                typeText(keeper->Text2, password);
                clickData(keeper, "Next");
            }
            // Going back shows each password decrypted in the field.
            clickData(keeper, "First");
            QCOMPARE(keeper->Text2->text(), typed.at(0));
            clickData(keeper, "Next");
            QCOMPARE(keeper->Text2->text(), typed.at(1));
            keeper->close();
        }
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
        const QStringList stored = keeperPasswords(settings::defaultDatabase());
        QCOMPARE(stored.size(), 2);
        const QByteArray bytes = folderBytes(settings::dataFolder());
        // Finding the readable login text shows the byte scan reaches the records; neither typed
        // password may appear readable, and each stored value must count as encrypted.
        QVERIFY(bytes.contains(QByteArrayLiteral("логин")));
        for (int i = 0; i < 2; ++i) {
            QVERIFY(vault::isEncrypted(stored.at(i)));
            QVERIFY(!containsReadable(bytes, typed.at(i)));
        }

        // A new run after a change of the login password shows the same passwords.
        changePassword(QStringLiteral("новый вход"));
        newRun();
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("новый вход")));
        records::Form6 *keeper = showKeeper();
        QCOMPARE(keeper->Text2->text(), typed.at(0));
        clickData(keeper, "Next");
        QCOMPARE(keeper->Text2->text(), typed.at(1));
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
    }

    void keeperWithPasswordsItCannotRead_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("pointed at another database") << "other database";
        QTest::newRow("vault table lost") << "table lost";
    }
    void keeperWithPasswordsItCannotRead()
    {
        QFETCH(QString, how);
        firstRun(QStringLiteral("Оля"), hashPassword(QStringLiteral("вход")));
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("вход")));
        const QString sealed = *vault::encrypt(QStringLiteral("чужой"), kTable, kField);
        QString file = settings::defaultDatabase();
        if (how == QLatin1String("other database")) {
            // A second database whose passwords table has four columns, matching the insert below.
            file = c->dir.filePath(QStringLiteral("other.db"));
            fixture::Db db(file);
            QVERIFY(db.exec(QStringLiteral("CREATE TABLE passwords (name TEXT, password TEXT, resurse TEXT, opisanie TEXT)")));
        }
        {
            fixture::Db db(file);
            QVERIFY(db.exec(QStringLiteral("INSERT INTO passwords VALUES ('a', ?, 'r', 'o')"), {sealed}));
        }
        {
            // The vault that sealed it is gone; the next login makes another.
            fixture::Db db(settings::defaultDatabase());
            // Dropping the vault table or deleting its rows removes the key that sealed the value.
            QVERIFY(db.exec(how == QLatin1String("table lost") ? QStringLiteral("DROP TABLE vault")
                                                                : QStringLiteral("DELETE FROM vault")));
        }
        QSettings ini(settings::iniPath(), QSettings::IniFormat);
        // Points the keeper at the chosen file; sync writes it before the restart reads the
        // settings.
        ini.setValue(QStringLiteral("Form6/DatabaseName"), file);
        ini.sync();

        newRun();
        QVERIFY(logIn(QStringLiteral("Оля"), QStringLiteral("вход")));
        QVERIFY(vault::isUnlocked());
        records::Form6 *keeper = showKeeper();
        // Showing the keeper gives one message about decryption failure; the name is shown while
        // the password field is empty and read-only.
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 1);
        QVERIFY(dialogs_test::msgBoxCalls().at(0).text.contains(QStringLiteral("не удаётся расшифровать")));
        QCOMPARE(keeper->Text1->text(), QStringLiteral("a"));
        QCOMPARE(keeper->Text2->text(), QString());
        QVERIFY(keeper->Text2->isReadOnly());
        // The rest works: the clear command and a move write the other fields only.
        QTest::mouseClick(keeper->Command2, Qt::LeftButton);
        // After the clear command, Next and then First return to the record, now showing " " as
        // its name.
        clickData(keeper, "Next");
        clickData(keeper, "First");
        QCOMPARE(keeper->Text1->text(), QStringLiteral(" "));
        // The sealed password stays as it was, both before and after close, and no further message
        // box appears.
        QCOMPARE(keeperPasswords(file), QStringList{sealed});
        keeper->close();
        QCOMPARE(keeperPasswords(file), QStringList{sealed});
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 1);
        // Dropping the Form6 group returns later tests to the default database.
        ini.remove(QStringLiteral("Form6"));
    }
};

VELMORA_WINDOW_TEST_MAIN(TestVaultLogin)
#include "tst_vaultlogin.moc"
