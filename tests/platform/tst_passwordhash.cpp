// Password hashing and the password field's codec: what is stored, what matches,
// what a box shows, and that the clear password never reaches the database file.
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/PasswordHash.h"
#include "platform/Sodium.h"
#include "SqliteFile.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sodium.h>

using namespace platform;

class TestPasswordHash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { dialogs_test::enable(); }

    void hashRoundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("latin") << "secret";
        QTest::newRow("cyrillic") << "пароль";
        QTest::newRow("blanks around") << " pass word ";
    }
    void hashRoundTrip()
    {
        QFETCH(QString, password);
        const QString hash = hashPassword(password);
        QVERIFY(isPasswordHash(hash));
        QVERIFY(verifyPassword(password, hash));
        QVERIFY(!verifyPassword(password + QLatin1Char('x'), hash));
        QVERIFY(!verifyPassword(password.toUpper() == password ? password.toLower() : password.toUpper(), hash));
        QVERIFY(!verifyPassword(password.trimmed() == password ? password + QLatin1Char(' ') : password.trimmed(), hash));
        QVERIFY(!verifyPassword(QString(), hash));
        // Salted: the same password hashes differently each time.
        QVERIFY(hashPassword(password) != hash);
    }

    void storedValues_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        const QVariant null = QVariant(QMetaType(QMetaType::QString));
        QTest::newRow("NULL, empty typed") << null << "" << true;
        QTest::newRow("NULL, something typed") << null << "a" << false;
        QTest::newRow("empty, empty typed") << QVariant(QString("")) << "" << true;
        QTest::newRow("empty, blank typed") << QVariant(QString("")) << " " << false;
        QTest::newRow("clear text, same") << QVariant(QString("abc")) << "abc" << true;
        QTest::newRow("clear text, other case") << QVariant(QString("abc")) << "ABC" << false;
        QTest::newRow("clear text, trailing blank") << QVariant(QString("abc")) << "abc " << false;
        QTest::newRow("clear text, empty typed") << QVariant(QString("abc")) << "" << false;
        QTest::newRow("hash, empty typed") << QVariant(hashPassword("abc")) << "" << false;
    }
    void storedValues()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(verifyPassword(typed, stored), matches);
    }

    void hashTypedAsPasswordDoesNotMatch()
    {
        const QString hash = hashPassword(QStringLiteral("abc"));
        QVERIFY(!verifyPassword(hash, hash));
    }

    void emptyPasswordStaysEmpty()
    {
        QCOMPARE(hashPassword(QString()), QString());
        PasswordHashCodec codec;
        const QVariant stored = codec.toStored(QString());
        QVERIFY(stored.isValid());
        QVERIFY(!stored.isNull());
        QCOMPARE(stored.toString(), QString());
        QVERIFY(verifyPassword(QString(), stored));
    }

    // The box of a password field shows a password that this run proved or stored, and
    // nothing, with a cue, in place of one it does not know: never the hash, never a
    // stand-in that an edit could take for the password.
    void codecShowsOnlyKnownPasswords()
    {
        PasswordHashCodec codec;
        const QVariant stored = codec.toStored(QStringLiteral("secret"));
        QVERIFY(isPasswordHash(stored.toString()));
        QVERIFY(verifyPassword(QStringLiteral("secret"), stored));
        QCOMPARE(codec.toText(stored), QStringLiteral("secret")); // stored by this run
        QCOMPARE(codec.placeholder(stored), QString());

        // Stored by another run: not shown until proved.
        const QVariant other = hashPassword(QStringLiteral("другой"));
        QCOMPARE(codec.toText(other), QString());
        QCOMPARE(codec.placeholder(other), PasswordHashCodec::unknownCue());
        rememberPassword(other, QStringLiteral("другой"));
        QCOMPARE(PasswordHashCodec().toText(other), QStringLiteral("другой"));
        QCOMPARE(codec.placeholder(other), QString());

        // No password: the empty box, which is the password itself.
        for (const QVariant &none : {QVariant(QString(QLatin1String(""))), QVariant(QMetaType(QMetaType::QString))}) {
            QCOMPARE(codec.toText(none), QString());
            QCOMPARE(codec.placeholder(none), QString());
        }
        // A clear password of an older record is not shown before a login proves it.
        QCOMPARE(codec.toText(QVariant(QStringLiteral("old"))), QString());
        QCOMPARE(codec.placeholder(QVariant(QStringLiteral("old"))), PasswordHashCodec::unknownCue());
    }

    void clearPasswordNeverReachesTheFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("book.db"));
        QVERIFY(sqlitefile::exec(file, {QStringLiteral("CREATE TABLE creds (userName TEXT, pass TEXT)"),
                                        QStringLiteral("INSERT INTO creds VALUES ('', '')")}));
        const QString password = QStringLiteral("Tajne-Heslo-77");
        {
            QWidget window;
            auto *data = new DataControl(&window, QStringLiteral("Data1"), QStringLiteral("Data1"), 0, 0, 3000, 300);
            auto *name = new QLineEdit(&window);
            auto *pass = new QLineEdit(&window);
            data->setSource(file, QStringLiteral("creds"));
            data->bind(name, QStringLiteral("userName"));
            data->bind(pass, QStringLiteral("pass"), std::make_shared<PasswordHashCodec>());
            data->open();
            QVERIFY(data->isOpen());
            QCOMPARE(pass->text(), QString());
            QTest::keyClicks(name, QStringLiteral("boss"));
            QTest::keyClicks(pass, password);
            data->close();
        }
        const QByteArray bytes = sqlitefile::bytes(file);
        QVERIFY(bytes.contains("boss"));
        QVERIFY(!bytes.contains(password.toUtf8()));
        QVERIFY(!bytes.contains(QByteArray(reinterpret_cast<const char *>(password.utf16()),
                                           password.size() * 2)));
        const QVariant stored = sqlitefile::value(file, QStringLiteral("SELECT pass FROM creds"));
        QVERIFY(verifyPassword(password, stored));

        // Read back in this run, the box holds the password stored, not the hash.
        QWidget window;
        auto *data = new DataControl(&window, QStringLiteral("Data1"), QStringLiteral("Data1"), 0, 0, 3000, 300);
        auto *pass = new QLineEdit(&window);
        data->setSource(file, QStringLiteral("creds"));
        data->bind(pass, QStringLiteral("pass"), std::make_shared<PasswordHashCodec>());
        data->open();
        QCOMPARE(pass->text(), password);
        QVERIFY(!data->hasPendingEdits());
        data->close();
        QCOMPARE(sqlitefile::value(file, QStringLiteral("SELECT pass FROM creds")), stored);
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 0);
    }

    // A stored password that the run does not know: the box is empty with the cue; left
    // alone it keeps the stored password; typed into, it holds what is typed, without the
    // cue, and that is stored.
    void boxOfAnUnknownPassword_data()
    {
        QTest::addColumn<QString>("typed"); // null: left alone
        QTest::addColumn<bool>("backspace"); // then one backspace
        QTest::newRow("left alone") << QString() << false;
        QTest::newRow("typed") << QStringLiteral("new one") << false;
        QTest::newRow("typed, then rubbed out") << QStringLiteral("x") << true;
    }
    void boxOfAnUnknownPassword()
    {
        QFETCH(QString, typed);
        QFETCH(bool, backspace);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("book.db"));
        const QString hash = hashPassword(QStringLiteral("прежний"));
        QVERIFY(sqlitefile::exec(file, {QStringLiteral("CREATE TABLE creds (pass TEXT)"),
                                        QStringLiteral("INSERT INTO creds VALUES ('%1')").arg(hash)}));
        QWidget window;
        auto *data = new DataControl(&window, QStringLiteral("Data1"), QStringLiteral("Data1"), 0, 0, 3000, 300);
        auto *pass = new QLineEdit(&window);
        pass->setEchoMode(QLineEdit::Password);
        data->setSource(file, QStringLiteral("creds"));
        data->bind(pass, QStringLiteral("pass"), std::make_shared<PasswordHashCodec>());
        data->open();
        QCOMPARE(pass->text(), QString());
        QCOMPARE(pass->placeholderText(), PasswordHashCodec::unknownCue());

        QTest::keyClick(pass, Qt::Key_Backspace); // nothing to rub out: no edit
        QTest::keyClicks(pass, typed);
        if (backspace)
            QTest::keyClick(pass, Qt::Key_Backspace);
        const QString expected = backspace ? QString() : typed;
        QCOMPARE(pass->text(), expected);
        QCOMPARE(data->hasPendingEdits(), !typed.isNull());
        QCOMPARE(pass->placeholderText().isEmpty(), !typed.isNull());
        data->close();

        const QVariant after = sqlitefile::value(file, QStringLiteral("SELECT pass FROM creds"));
        if (typed.isNull())
            QCOMPARE(after.toString(), hash);
        else
            QVERIFY(verifyPassword(expected, after) && !verifyPassword(QStringLiteral("прежний"), after));
    }

    // A hash whose cost is past the bound is refused unchecked; the program's own pass.
    void costlyHashesAreRefused_data()
    {
        QTest::addColumn<QString>("cost"); // what stands for "m=...,t=..." in a real hash
        QTest::addColumn<bool>("refused");
        QTest::newRow("the program's own") << QString() << false;
        QTest::newRow("at the bound") << "m=1048576,t=16" << false;
        QTest::newRow("1 GiB, 40 passes") << "m=1048576,t=40" << true;
        QTest::newRow("1 KiB more memory") << "m=1048577,t=2" << true;
        QTest::newRow("one pass more") << "m=65536,t=17" << true;
        QTest::newRow("memory past any number") << "m=99999999999999999999999,t=2" << true;
        QTest::newRow("cost unreadable") << "m=65536;t=2" << true;
    }
    void costlyHashesAreRefused()
    {
        QFETCH(QString, cost);
        QFETCH(bool, refused);
        QString hash = hashPassword(QStringLiteral("pw"));
        static const QRegularExpression own(QStringLiteral("m=\\d+,t=\\d+"));
        QVERIFY(hash.contains(own));
        if (!cost.isNull())
            hash.replace(own, cost);
        const QString why = hashRefusal(hash);
        QCOMPARE(!why.isEmpty(), refused);
        if (refused) {
            QVERIFY(!verifyPassword(QStringLiteral("pw"), hash));
            QVERIFY2(why.startsWith(QStringLiteral("хеш пароля в учётной записи ")), qPrintable(why));
        }
        if (cost.isNull())
            QVERIFY(verifyPassword(QStringLiteral("pw"), hash));
    }

    // A genuine hash one pass past the bound is refused even for its own password: it is
    // never checked.
    void hashPastTheBoundIsNeverChecked()
    {
        QVERIFY(sodiumReady());
        const QByteArray pw("pw");
        char out[crypto_pwhash_STRBYTES];
        for (const unsigned long long passes : {kMaxArgonPasses, kMaxArgonPasses + 1}) {
            QCOMPARE(crypto_pwhash_str(out, pw.constData(), pw.size(), passes, crypto_pwhash_MEMLIMIT_MIN), 0);
            QCOMPARE(crypto_pwhash_str_verify(out, pw.constData(), pw.size()), 0);
            QCOMPARE(verifyPassword(QStringLiteral("pw"), QString::fromLatin1(out)), passes <= kMaxArgonPasses);
        }
        const QString why = hashRefusal(QString::fromLatin1(out));
        QVERIFY2(why.contains(QStringLiteral("проходов %1;").arg(kMaxArgonPasses + 1)), qPrintable(why));
        QVERIFY2(why.contains(QStringLiteral("не больше 1048576 КиБ и 16 проходов")), qPrintable(why));
    }
};

QTEST_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
