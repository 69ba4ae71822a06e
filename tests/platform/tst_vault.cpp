// The vault: its key made, wrapped and unwrapped with the login password, wrapped
// again with a new password in the transaction of the new hash; the encrypted form of
// a field value; and the password field's codec on a data control: what the box shows,
// what is stored, and values it cannot read kept as they are.
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/Vault.h"
#include "SqliteFile.h"
#include "tests/TempHome.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <chrono>
#include <latch>
#include <memory>
#include <thread>

using namespace platform;

namespace {

const QString kTable = QStringLiteral("passwords");
const QString kField = QStringLiteral("password");

QString vaultFile()
{
    return settings::defaultDatabase();
}

QVariant wrappedKey()
{
    return sqlitefile::value(vaultFile(), QStringLiteral("SELECT key FROM vault ORDER BY rowid"));
}

bool setWrappedKey(const QVariant &value)
{
    return sqlitefile::exec(vaultFile(), {QStringLiteral("UPDATE vault SET key = '%1'").arg(value.toString())});
}

// Types the text into the widget one key at a time, Cyrillic included.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// A keeper in small: a data control on the passwords table, the name box plain and
// the password box through the vault's codec.
struct Keeper {
    QWidget window;
    DataControl *data;
    QLineEdit *name;
    QLineEdit *password;

    explicit Keeper(const QString &file)
    {
        data = new DataControl(&window, QStringLiteral("Data1"), QStringLiteral("Data1"), 0, 0, 4000, 330);
        name = new QLineEdit(&window);
        password = new QLineEdit(&window);
        data->setSource(file, kTable);
        data->bind(name, QStringLiteral("name"));
        data->bind(password, kField, vault::passwordCodec(kTable));
        window.show();
        data->open();
    }
    ~Keeper() { data->close(); }
    void next() { QTest::mouseClick(data->findChild<QToolButton *>(QStringLiteral("Next")), Qt::LeftButton); }
    void first() { QTest::mouseClick(data->findChild<QToolButton *>(QStringLiteral("First")), Qt::LeftButton); }
};

// Another program on the vault's database, in a thread of its own: it opens a
// transaction with `begin`, runs the statements, and returns once it has; the thread
// then holds the transaction for `ms` milliseconds and ends it with `end`.
std::thread otherProgram(const QString &begin, const QStringList &statements, int ms, const QString &end)
{
    auto started = std::make_shared<std::latch>(1);
    std::thread t([=] {
        const QString conn = QStringLiteral("other program");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            db.setDatabaseName(vaultFile());
            db.open();
            QSqlQuery q(db);
            q.exec(begin);
            for (const QString &statement : statements)
                q.exec(statement);
            started->count_down();
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            q.exec(end);
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
    });
    started->wait();
    return t;
}

} // namespace

class TestVault : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_keeper; // the keeper's database: the program's own one

    QStringList storedPasswords()
    {
        QStringList out;
        for (const auto &row : sqlitefile::rows(m_keeper, QStringLiteral("SELECT password FROM passwords ORDER BY rowid")))
            out.append(row.at(0).toString());
        return out;
    }

    void addPasswords(const QStringList &values)
    {
        QStringList statements;
        for (const QString &v : values)
            statements.append(QStringLiteral("INSERT INTO passwords (name, password) VALUES ('n', '%1')").arg(v));
        QVERIFY(sqlitefile::exec(m_keeper, statements));
    }

private slots:
    void initTestCase()
    {
        dialogs_test::enable();
        settings::registerTable(vault::tableSpec());
        // The keeper uses the program's own database, so the first run makes it.
        settings::registerRecordSource(QStringLiteral("Form6"),
                                       {QStringLiteral("passwords"), {QStringLiteral("name"), QStringLiteral("password")}});
        vault::setKeeper(QStringLiteral("Form6"));
    }

    void init()
    {
        vault::lock();
        dialogs_test::reset();
        QFile::remove(vaultFile());
        QString error;
        QVERIFY2(settings::prepareFirstRun(&error), qPrintable(error));
        m_keeper = vaultFile();
        QVERIFY(sqlitefile::exec(m_keeper, {QStringLiteral("CREATE TABLE IF NOT EXISTS passwords (name TEXT, password TEXT)")}));
    }

    void cleanup() { vault::lock(); }

    void firstUnlockMakesTheVaultLaterOnesOpenIt()
    {
        QVERIFY(sqlitefile::rows(vaultFile(), QStringLiteral("SELECT * FROM vault")).isEmpty());
        QVERIFY(!vault::isUnlocked());
        QVERIFY(!vault::lockReason().isEmpty());
        QVERIFY(!vault::encrypt(QStringLiteral("x"), kTable, kField));

        QVERIFY(vault::unlock(QStringLiteral("пароль входа")));
        QVERIFY(vault::lockReason().isEmpty());
        const QString wrapped = wrappedKey().toString();
        QVERIFY(!wrapped.isEmpty());
        QVERIFY(!sqlitefile::containsReadable(wrapped.toUtf8(), QStringLiteral("пароль входа")));
        const QString sealed = *vault::encrypt(QStringLiteral("секрет"), kTable, kField);

        // A new run: the same password gives the same key; the wrapped key is not rewritten.
        vault::lock();
        QVERIFY(!vault::decrypt(sealed, kTable, kField));
        QVERIFY(vault::unlock(QStringLiteral("пароль входа")));
        QCOMPARE(vault::decrypt(sealed, kTable, kField), QStringLiteral("секрет"));
        QCOMPARE(wrappedKey().toString(), wrapped);
        QCOMPARE(sqlitefile::count(vaultFile(), QStringLiteral("vault")), 1);

        // Another password opens nothing and changes nothing.
        for (const QString &other : {QStringLiteral("Пароль входа"), QString(), QStringLiteral("пароль входа ")}) {
            QVERIFY(!vault::unlock(other));
            QVERIFY2(vault::lockReason().contains(QStringLiteral("не подходит")), qPrintable(vault::lockReason()));
            QVERIFY(!vault::decrypt(sealed, kTable, kField));
        }
        QCOMPARE(wrappedKey().toString(), wrapped);
        QCOMPARE(sqlitefile::count(vaultFile(), QStringLiteral("vault")), 1);
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
    }

    void olderDatabaseWithoutTheTableGetsOne()
    {
        QVERIFY(sqlitefile::exec(vaultFile(), {QStringLiteral("DROP TABLE vault")}));
        QVERIFY(vault::unlock(QString()));
        QCOMPARE(sqlitefile::count(vaultFile(), QStringLiteral("vault")), 1);
    }

    void missingDatabaseIsNotMade()
    {
        QFile::remove(vaultFile());
        QVERIFY(!vault::unlock(QStringLiteral("pw")));
        QVERIFY2(vault::lockReason().contains(vaultFile()), qPrintable(vault::lockReason()));
        QVERIFY(!QFile::exists(vaultFile()));
    }

    void damagedWrappedKeyIsRefusedAndKept_data()
    {
        QTest::addColumn<QString>("damage"); // how the stored text is changed
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a key") << "garbage" << "повреждён";
        QTest::newRow("unknown version") << "version" << "повреждён";
        QTest::newRow("a part missing") << "part" << "повреждён";
        QTest::newRow("memory beyond reason") << "memory" << "повреждён";
        // Just past the bound: a cost that large is refused before any of it runs.
        QTest::newRow("time beyond reason") << "time" << "повреждён";
        QTest::newRow("sealed key cut short") << "short" << "повреждён";
        QTest::newRow("sealed key tampered") << "tamper" << "не подходит";
        QTest::newRow("salt tampered") << "salt" << "не подходит";
    }
    void damagedWrappedKeyIsRefusedAndKept()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        vault::lock();
        QStringList parts = wrappedKey().toString().split(QLatin1Char('$'));
        QCOMPARE(parts.size(), 5);
        const auto flip = [](QString text) {
            // A different base64 letter in the middle: still decodes, other bytes.
            const int at = int(text.size()) / 2;
            text[at] = text.at(at) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
            return text;
        };
        QString damaged;
        if (damage == QLatin1String("garbage"))
            damaged = QStringLiteral("not a key at all");
        else if (damage == QLatin1String("version"))
            damaged = (parts[0] = QStringLiteral("v9"), parts.join(QLatin1Char('$')));
        else if (damage == QLatin1String("part"))
            damaged = (parts.removeAt(3), parts.join(QLatin1Char('$')));
        else if (damage == QLatin1String("memory"))
            damaged = (parts[2] = QStringLiteral("1099511627776"), parts.join(QLatin1Char('$')));
        else if (damage == QLatin1String("time"))
            damaged = (parts[1] = QStringLiteral("17"), parts.join(QLatin1Char('$')));
        else if (damage == QLatin1String("short"))
            damaged = (parts[4].chop(8), parts.join(QLatin1Char('$')));
        else if (damage == QLatin1String("tamper"))
            damaged = (parts[4] = flip(parts[4]), parts.join(QLatin1Char('$')));
        else
            damaged = (parts[3] = flip(parts[3]), parts.join(QLatin1Char('$')));
        QVERIFY(setWrappedKey(damaged));

        QVERIFY(!vault::unlock(QStringLiteral("pw")));
        QVERIFY2(vault::lockReason().contains(reason), qPrintable(vault::lockReason()));
        // Damaged is told before any key is derived: it is not the answer of a wrong password.
        QCOMPARE(vault::lockReason().contains(QStringLiteral("не подходит")), reason == QStringLiteral("не подходит"));
        QVERIFY(!vault::encrypt(QStringLiteral("x"), kTable, kField));
        // Kept as it was for whoever can mend it; no second vault beside it.
        QCOMPARE(wrappedKey().toString(), damaged);
        QCOMPARE(sqlitefile::count(vaultFile(), QStringLiteral("vault")), 1);
    }

    void encryptedValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin") << "hunter2";
        QTest::newRow("cyrillic with blanks") << " мой пароль ";
        QTest::newRow("one blank") << " ";
        QTest::newRow("beyond the BMP") << QString::fromUtf8("pa\xF0\x9F\x94\x91ss");
        QTest::newRow("long") << QString(5000, QLatin1Char('z'));
    }
    void encryptedValues()
    {
        QFETCH(QString, text);
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        const auto a = vault::encrypt(text, kTable, kField);
        const auto b = vault::encrypt(text, kTable, kField);
        QVERIFY(a && b);
        QVERIFY(vault::isEncrypted(*a));
        QVERIFY(*a != *b); // a fresh nonce each time
        QVERIFY(!sqlitefile::containsReadable(a->toUtf8(), text.trimmed().isEmpty() ? QStringLiteral("never") : text));
        QCOMPARE(vault::decrypt(*a, kTable, kField), text);
        QCOMPARE(vault::decrypt(*b, kTable, kField), text);
        // SQLite names are one name in any case.
        QCOMPARE(vault::decrypt(*a, QStringLiteral("Passwords"), QStringLiteral("PASSWORD")), text);
        // Bound to where it was written.
        QVERIFY(!vault::decrypt(*a, QStringLiteral("address"), kField));
        QVERIFY(!vault::decrypt(*a, kTable, QStringLiteral("name")));
    }

    void unreadableValues_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a letter changed") << "tamper";
        QTest::newRow("cut short") << "short";
        QTest::newRow("not base64") << "base64";
        QTest::newRow("prefix alone") << "prefix";
        QTest::newRow("under another vault's key") << "foreign";
    }
    void unreadableValues()
    {
        QFETCH(QString, damage);
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        QString value = *vault::encrypt(QStringLiteral("секрет"), kTable, kField);
        const int prefix = int(value.indexOf(QLatin1Char(':'), 6)) + 1;
        if (damage == QLatin1String("tamper")) {
            const int at = prefix + 30;
            value[at] = value.at(at) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        } else if (damage == QLatin1String("short")) {
            value.chop(4);
        } else if (damage == QLatin1String("base64")) {
            value.insert(prefix + 4, QLatin1Char('*'));
        } else if (damage == QLatin1String("prefix")) {
            value.truncate(prefix);
        } else {
            // The vault is gone (another database's keeper, or the table lost): a new key.
            QVERIFY(sqlitefile::exec(vaultFile(), {QStringLiteral("DELETE FROM vault")}));
            QVERIFY(vault::unlock(QStringLiteral("pw")));
        }
        QVERIFY(vault::isEncrypted(value));
        QVERIFY(!vault::decrypt(value, kTable, kField));
    }

    void newPasswordWrapsTheSameKey_data()
    {
        QTest::addColumn<bool>("otherFile"); // the credentials in another database
        QTest::newRow("credentials beside the vault") << false;
        QTest::newRow("credentials in another file") << true;
    }
    void newPasswordWrapsTheSameKey()
    {
        QFETCH(bool, otherFile);
        const QString credentials = otherFile ? m_dir.filePath(QStringLiteral("other.db")) : vaultFile();
        QVERIFY(sqlitefile::exec(credentials, {QStringLiteral("CREATE TABLE IF NOT EXISTS cred (pass TEXT)"),
                                               QStringLiteral("DELETE FROM cred"),
                                               QStringLiteral("INSERT INTO cred VALUES ('old')")}));
        QVERIFY(vault::unlock(QStringLiteral("старый")));
        const QString sealed = *vault::encrypt(QStringLiteral("секрет"), kTable, kField);

        const QString conn = QStringLiteral("rewrap");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            db.setDatabaseName(credentials);
            QVERIFY(db.open());
            // The record's write fails: neither the hash nor the wrapped key changes.
            const QString before = wrappedKey().toString();
            QVERIFY(!vault::rewrapWith(db, QStringLiteral("новый"), [&] {
                QSqlQuery(db).exec(QStringLiteral("UPDATE cred SET pass = 'new'"));
                return false;
            }));
            QCOMPARE(wrappedKey().toString(), before);
            QCOMPARE(sqlitefile::value(credentials, QStringLiteral("SELECT pass FROM cred")).toString(),
                     QStringLiteral("old"));

            QVERIFY(vault::rewrapWith(db, QStringLiteral("новый"), [&] {
                return QSqlQuery(db).exec(QStringLiteral("UPDATE cred SET pass = 'new'"));
            }));
            QVERIFY(wrappedKey().toString() != before);
            // The connection is as it was: the program's database is no longer attached.
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA database_list")));
            int schemas = 0;
            while (q.next())
                ++schemas;
            QCOMPARE(schemas, 1);
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
        QCOMPARE(sqlitefile::value(credentials, QStringLiteral("SELECT pass FROM cred")).toString(),
                 QStringLiteral("new"));
        QCOMPARE(sqlitefile::count(vaultFile(), QStringLiteral("vault")), 1);
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());

        // A new run: the old password opens nothing, the new one the same key.
        vault::lock();
        QVERIFY(!vault::unlock(QStringLiteral("старый")));
        QVERIFY(vault::unlock(QStringLiteral("новый")));
        QCOMPARE(vault::decrypt(sealed, kTable, kField), QStringLiteral("секрет"));
    }

    // The vault's row deleted during the run: the next change of password stores the
    // key in a row of its own, the one after it rewrites that row, and a later login with
    // the last password reads what was encrypted before.
    void vaultRowDeletedThenTwoChanges()
    {
        QVERIFY(vault::unlock(QStringLiteral("первый")));
        const QString sealed = *vault::encrypt(QStringLiteral("секрет"), kTable, kField);
        QVERIFY(sqlitefile::exec(vaultFile(), {QStringLiteral("DELETE FROM vault")}));

        const QString conn = QStringLiteral("changes");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            db.setDatabaseName(vaultFile());
            QVERIFY(db.open());
            for (const QString &password : {QStringLiteral("второй"), QStringLiteral("третий")}) {
                QVERIFY(vault::rewrapWith(db, password, [] { return true; }));
                QCOMPARE(sqlitefile::count(vaultFile(), QStringLiteral("vault")), 1);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());

        vault::lock();
        QVERIFY(!vault::unlock(QStringLiteral("второй")));
        QVERIFY(vault::unlock(QStringLiteral("третий")));
        QCOMPARE(vault::decrypt(sealed, kTable, kField), QStringLiteral("секрет"));
    }

    // A change of the login password while this run has not opened the vault: it would
    // leave the keeper's passwords readable only under the old password, so it is refused
    // while the keeper holds any; without such passwords a fresh key under the new
    // password serves; without a vault only the record is written.
    void changeWithoutTheKeyAtHand_data()
    {
        QTest::addColumn<QString>("vault");     // "one", "none"
        QTest::addColumn<QStringList>("stored"); // the keeper's passwords
        QTest::addColumn<bool>("changed");
        QTest::newRow("a password encrypted under the key") << "one" << QStringList{"", "clear", "sealed"} << false;
        QTest::newRow("no password under the key") << "one" << QStringList{"", "clear"} << true;
        QTest::newRow("an empty keeper") << "one" << QStringList{} << true;
        QTest::newRow("no vault at all") << "none" << QStringList{"clear"} << true;
    }
    void changeWithoutTheKeyAtHand()
    {
        QFETCH(QString, vault);
        QFETCH(QStringList, stored);
        QFETCH(bool, changed);
        QVERIFY(vault::unlock(QStringLiteral("старый")));
        const QString sealed = *vault::encrypt(QStringLiteral("секрет"), kTable, kField);
        vault::lock();
        if (vault == QLatin1String("none"))
            QVERIFY(sqlitefile::exec(vaultFile(), {QStringLiteral("DELETE FROM vault")}));
        for (QString &v : stored)
            if (v == QLatin1String("sealed"))
                v = sealed;
        addPasswords(stored);
        const QVariant before = wrappedKey();
        QVERIFY(sqlitefile::exec(vaultFile(), {QStringLiteral("CREATE TABLE cred (pass TEXT)"),
                                               QStringLiteral("INSERT INTO cred VALUES ('old')")}));

        const QString conn = QStringLiteral("change");
        bool done = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            db.setDatabaseName(vaultFile());
            QVERIFY(db.open());
            done = vault::rewrapWith(db, QStringLiteral("новый"), [&] {
                return QSqlQuery(db).exec(QStringLiteral("UPDATE cred SET pass = 'new'"));
            });
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
        QCOMPARE(done, changed);
        QCOMPARE(sqlitefile::value(vaultFile(), QStringLiteral("SELECT pass FROM cred")).toString(),
                 changed ? QStringLiteral("new") : QStringLiteral("old"));
        QCOMPARE(storedPasswords(), stored);
        const auto &calls = dialogs_test::msgBoxCalls();
        if (!changed) {
            // Said, with why and what to do; the vault stays as it was.
            QCOMPARE(calls.size(), 1);
            QVERIFY2(calls.first().text.startsWith(QStringLiteral("Пароль не сменён")), qPrintable(calls.first().text));
            QVERIFY2(calls.first().text.contains(QStringLiteral("войдите в неё снова с прежним паролем")),
                     qPrintable(calls.first().text));
            QCOMPARE(wrappedKey(), before);
            QVERIFY(!vault::isUnlocked());
            QVERIFY(vault::unlock(QStringLiteral("старый")));
            QCOMPARE(vault::decrypt(sealed, kTable, kField), QStringLiteral("секрет"));
            return;
        }
        QVERIFY(calls.isEmpty());
        if (vault == QLatin1String("none")) {
            // Nothing to wrap: the next login makes the vault.
            QVERIFY(!wrappedKey().isValid());
            QVERIFY(!vault::isUnlocked());
            return;
        }
        // The fresh key is this run's and the next run's, under the new password, in the
        // same one row.
        QVERIFY(wrappedKey() != before);
        QCOMPARE(sqlitefile::count(vaultFile(), QStringLiteral("vault")), 1);
        QVERIFY(vault::isUnlocked());
        const QString fresh = *vault::encrypt(QStringLiteral("новый секрет"), kTable, kField);
        vault::lock();
        QVERIFY(!vault::unlock(QStringLiteral("старый")));
        QVERIFY(vault::unlock(QStringLiteral("новый")));
        QCOMPARE(vault::decrypt(fresh, kTable, kField), QStringLiteral("новый секрет"));
    }

    // A database that another program keeps locked past the login's wait is not one
    // without a vault: the login says it is busy and makes nothing, even when the lock
    // goes while it would be making a key, and a later login opens the same key.
    void busyDatabaseIsNotAMissingVault()
    {
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        const QString sealed = *vault::encrypt(QStringLiteral("секрет"), kTable, kField);
        vault::lock();
        const QVariant before = wrappedKey();

        // Longer than the engine's wait for a lock (5 s), shorter than two.
        std::thread other = otherProgram(QStringLiteral("BEGIN EXCLUSIVE"), {}, 8000, QStringLiteral("ROLLBACK"));
        const bool opened = vault::unlock(QStringLiteral("pw"));
        const QString reason = vault::lockReason();
        other.join();

        QVERIFY(!opened);
        QVERIFY2(reason.contains(QStringLiteral("занята другой программой")), qPrintable(reason));
        QCOMPARE(sqlitefile::count(vaultFile(), QStringLiteral("vault")), 1);
        QCOMPARE(wrappedKey(), before);
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        QCOMPARE(vault::decrypt(sealed, kTable, kField), QStringLiteral("секрет"));
    }

    // Another copy of the program makes the vault while this one looks: this one waits
    // for it and opens the key it made, and the database keeps one key.
    void copyMakingTheVaultMeanwhileIsWaitedFor()
    {
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        const QString theirs = wrappedKey().toString();
        const QString sealed = *vault::encrypt(QStringLiteral("секрет"), kTable, kField);
        vault::lock();
        QVERIFY(sqlitefile::exec(vaultFile(), {QStringLiteral("DELETE FROM vault")}));

        std::thread other = otherProgram(QStringLiteral("BEGIN IMMEDIATE"),
                                         {QStringLiteral("INSERT INTO vault (key) VALUES ('%1')").arg(theirs)}, 500,
                                         QStringLiteral("COMMIT"));
        const bool opened = vault::unlock(QStringLiteral("pw"));
        other.join();
        QVERIFY2(opened, qPrintable(vault::lockReason()));
        QCOMPARE(sqlitefile::count(vaultFile(), QStringLiteral("vault")), 1);
        QCOMPARE(wrappedKey().toString(), theirs);
        QCOMPARE(vault::decrypt(sealed, kTable, kField), QStringLiteral("секрет"));
    }

    // More than one key row: which one is the vault cannot be told. The login says so,
    // a change of password is refused, and no row is added or changed.
    void severalKeysAreSaidNeverAddedTo()
    {
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        vault::lock();
        const QString first = wrappedKey().toString();
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        vault::lock();
        QVERIFY(sqlitefile::exec(vaultFile(), {QStringLiteral("INSERT INTO vault (key) VALUES ('%1')").arg(first)}));
        const auto before = sqlitefile::rows(vaultFile(), QStringLiteral("SELECT rowid, key FROM vault"));
        QCOMPARE(before.size(), 2);

        QVERIFY(!vault::unlock(QStringLiteral("pw")));
        QVERIFY2(vault::lockReason().contains(QStringLiteral("несколько ключей")), qPrintable(vault::lockReason()));

        bool wrote = false;
        QSqlDatabase db; // not reached
        QVERIFY(!vault::rewrapWith(db, QStringLiteral("new"), [&] { return wrote = true; }));
        QVERIFY(!wrote);
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 1);
        QVERIFY2(dialogs_test::msgBoxCalls().first().text.contains(QStringLiteral("несколько ключей")),
                 qPrintable(dialogs_test::msgBoxCalls().first().text));
        QCOMPARE(sqlitefile::rows(vaultFile(), QStringLiteral("SELECT rowid, key FROM vault")), before);
    }

    void codecTypedPasswordIsStoredEncrypted()
    {
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        const QString typed = QStringLiteral("Тайный пароль 1");
        {
            Keeper k(m_keeper);
            QVERIFY(k.data->isNewRecord());
            QVERIFY(!k.password->isReadOnly());
            k.name->setText(QStringLiteral("почта"));
            k.password->setFocus();
            typeText(k.password, typed);
            k.next();
            k.first();
            QCOMPARE(k.password->text(), typed);
        }
        const QStringList stored = storedPasswords();
        QCOMPARE(stored.size(), 1);
        QVERIFY(vault::isEncrypted(stored.at(0)));
        QVERIFY(!sqlitefile::containsReadable(sqlitefile::bytes(m_keeper), typed));

        // Read back in a new run.
        vault::lock();
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        Keeper again(m_keeper);
        QCOMPARE(again.password->text(), typed);
        QVERIFY(!again.data->hasPendingEdits());
        // An emptied password stays empty, not sealed.
        again.password->clear();
        again.next();
        QCOMPARE(storedPasswords(), QStringList{QString()});
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
    }

    void clearTextOfAnOlderVersionShowsThenIsStoredEncrypted()
    {
        addPasswords({QStringLiteral("старый пароль"), QString()});
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        {
            Keeper k(m_keeper);
            QCOMPARE(k.password->text(), QStringLiteral("старый пароль"));
            QVERIFY(!k.password->isReadOnly());
            k.next(); // the record is written as it is left
            QCOMPARE(k.password->text(), QString());
        }
        const QStringList stored = storedPasswords();
        QVERIFY(vault::isEncrypted(stored.at(0)));
        QCOMPARE(stored.at(1), QString()); // nothing to hide
        QVERIFY(!sqlitefile::containsReadable(sqlitefile::bytes(m_keeper), QStringLiteral("старый пароль")));
        Keeper again(m_keeper);
        QCOMPARE(again.password->text(), QStringLiteral("старый пароль"));
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
    }

    void unreadableValueIsKeptUntilANewOneIsTyped()
    {
        // Two records sealed under a vault that is then lost, one readable record.
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        const QString lost1 = *vault::encrypt(QStringLiteral("a"), kTable, kField);
        const QString lost2 = *vault::encrypt(QStringLiteral("b"), kTable, kField);
        QVERIFY(sqlitefile::exec(vaultFile(), {QStringLiteral("DELETE FROM vault")}));
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        const QString readable = *vault::encrypt(QStringLiteral("c"), kTable, kField);
        addPasswords({lost1, readable, lost2});

        {
            Keeper k(m_keeper);
            const QColor plain = k.name->palette().color(QPalette::Base);
            QCOMPARE(k.password->text(), QString());
            QVERIFY(k.password->isReadOnly());
            QVERIFY(k.password->palette().color(QPalette::Base) != plain); // greyed
            QVERIFY(k.data->isFieldHeld(kField));
            QCOMPARE(dialogs_test::msgBoxCalls().size(), 1);
            QVERIFY(dialogs_test::msgBoxCalls().at(0).text.contains(QStringLiteral("не удаётся расшифровать")));
            QCOMPARE(dialogs_test::msgBoxCalls().at(0).icon, MsgIcon::Exclamation);

            // Set by code (a clear command), with another field edited: the value stays.
            k.password->setText(QStringLiteral(" "));
            k.name->setText(QStringLiteral(" "));
            k.next();
            QCOMPARE(k.password->text(), QStringLiteral("c"));
            QVERIFY(!k.password->isReadOnly());
            QCOMPARE(k.password->palette().color(QPalette::Base), plain);
            k.next();
            QVERIFY(k.password->isReadOnly());
            QCOMPARE(dialogs_test::msgBoxCalls().size(), 1); // one message for the window
            QCOMPARE(storedPasswords(), (QStringList{lost1, readable, lost2}));

            // Typing a new password replaces it.
            k.password->setFocus();
            typeText(k.password, QStringLiteral("новый"));
            QVERIFY(!k.password->isReadOnly());
            QCOMPARE(k.password->text(), QStringLiteral("новый"));
            k.first();
        }
        const QStringList stored = storedPasswords();
        QCOMPARE(stored.at(0), lost1);
        QCOMPARE(stored.at(1), readable);
        QCOMPARE(vault::decrypt(stored.at(2), kTable, kField), QStringLiteral("новый"));
    }

    void withoutAKeyThePasswordFieldIsHeld()
    {
        QVERIFY(vault::unlock(QStringLiteral("pw")));
        const QString sealed = *vault::encrypt(QStringLiteral("секрет"), kTable, kField);
        addPasswords({sealed, QStringLiteral("в открытую")});
        vault::lock();
        QVERIFY(setWrappedKey(QStringLiteral("damaged")));
        QVERIFY(!vault::unlock(QStringLiteral("pw")));
        {
            Keeper k(m_keeper);
            QCOMPARE(k.password->text(), QString());
            QVERIFY(k.password->isReadOnly());
            QCOMPARE(dialogs_test::msgBoxCalls().size(), 1);
            const QString text = dialogs_test::msgBoxCalls().at(0).text;
            QVERIFY2(text.contains(QStringLiteral("закрыто")) && text.contains(QStringLiteral("повреждён")),
                     qPrintable(text));
            // Typing does not get through: nothing could be stored.
            k.password->setFocus();
            typeText(k.password, QStringLiteral("x"));
            QCOMPARE(k.password->text(), QString());
            k.name->setText(QStringLiteral("другое имя"));
            k.next();
            // A clear-text value still shows, read-only, and is left as it is.
            QCOMPARE(k.password->text(), QStringLiteral("в открытую"));
            QVERIFY(k.password->isReadOnly());
            QVERIFY(!k.data->hasPendingEdits());
            k.next();
            QCOMPARE(dialogs_test::msgBoxCalls().size(), 1);
        }
        QCOMPARE(storedPasswords(), (QStringList{sealed, QStringLiteral("в открытую")}));
        QCOMPARE(sqlitefile::value(m_keeper, QStringLiteral("SELECT name FROM passwords ORDER BY rowid")).toString(),
                 QStringLiteral("другое имя"));
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir home;
    temphome::use(home);
    QApplication app(argc, argv);
    TestVault tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_vault.moc"
