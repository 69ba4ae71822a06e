// Password hashing and the password field's codec: what is stored, what matches,
// what a box shows, and that the clear password never reaches the database file.
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/PasswordHash.h"
#include "SqliteFile.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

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
        QTest::newRow("hash, the mask typed") << QVariant(hashPassword("abc")) << PasswordHashCodec::mask() << false;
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

    void codecShowsMaskNeverTheHash()
    {
        PasswordHashCodec codec;
        const QVariant stored = codec.toStored(QStringLiteral("secret"));
        QVERIFY(isPasswordHash(stored.toString()));
        QVERIFY(verifyPassword(QStringLiteral("secret"), stored));

        const QString shown = codec.toText(stored);
        QCOMPARE(shown, PasswordHashCodec::mask());
        QVERIFY(!shown.isEmpty());
        QVERIFY(shown != stored.toString());
        QVERIFY(!verifyPassword(shown, stored));
        QCOMPARE(codec.toText(QVariant(QString(""))), QString());
        QCOMPARE(codec.toText(QVariant(QMetaType(QMetaType::QString))), QString());
        // A clear password of an older record is not shown either.
        QCOMPARE(codec.toText(QVariant(QStringLiteral("old"))), PasswordHashCodec::mask());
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

        // Read back, the box holds the mask, not the hash.
        QWidget window;
        auto *data = new DataControl(&window, QStringLiteral("Data1"), QStringLiteral("Data1"), 0, 0, 3000, 300);
        auto *pass = new QLineEdit(&window);
        data->setSource(file, QStringLiteral("creds"));
        data->bind(pass, QStringLiteral("pass"), std::make_shared<PasswordHashCodec>());
        data->open();
        QCOMPARE(pass->text(), PasswordHashCodec::mask());
        QVERIFY(!data->hasPendingEdits());
        data->close();
        QCOMPARE(sqlitefile::value(file, QStringLiteral("SELECT pass FROM creds")), stored);
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 0);
    }

    // Typing into a box that shows a stored password never keeps the mask.
    void typingOverTheMask_data()
    {
        QTest::addColumn<int>("cursorAt"); // where the caret stands before typing; -1: all selected
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("backspaceFirst");
        QTest::addColumn<QString>("expected");
        QTest::newRow("caret at the end, type") << 8 << QStringLiteral("new") << false << QStringLiteral("new");
        QTest::newRow("caret at the start, type") << 0 << QStringLiteral("new") << false << QStringLiteral("new");
        QTest::newRow("all selected, type") << -1 << QStringLiteral("new") << false << QStringLiteral("new");
        QTest::newRow("one backspace empties") << 8 << QString() << true << QString();
        QTest::newRow("backspace then type") << 8 << QStringLiteral("x") << true << QStringLiteral("x");
    }

    void typingOverTheMask()
    {
        QFETCH(int, cursorAt);
        QFETCH(QString, typed);
        QFETCH(bool, backspaceFirst);
        QFETCH(QString, expected);

        QLineEdit box;
        box.setEchoMode(QLineEdit::Password);
        guardPasswordMask(&box);
        box.setText(PasswordHashCodec::mask());
        QCOMPARE(box.text(), PasswordHashCodec::mask()); // set by code: left alone
        if (cursorAt < 0)
            box.selectAll();
        else
            box.setCursorPosition(cursorAt);
        if (backspaceFirst)
            QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), expected);
    }
};

QTEST_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
