// The login against the credentials record, and the credentials window that changes it.
#include "StartWindowsFixture.h"

#include "shell/Form4.h"
#include "shell/frmLogin.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;
using fixture::typeText;

namespace {

enum Outcome { LogsIn, Silent, WrongPassword };

const QString kWrong = QStringLiteral("Введен не правельный пароль!");
const QString kAttention = QStringLiteral("Внимание !!!");
const QString kRefused = QStringLiteral("Не удалось прочитать учётную запись: вход невозможен.");

shell::frmLogin *showLogin()
{
    auto *login = forms().get<shell::frmLogin>(QStringLiteral("frmLogin"));
    forms().show(QStringLiteral("frmLogin"));
    if (!QTest::qWaitForWindowActive(login))
        qWarning("login window not active");
    return login;
}

shell::Form4 *credentialsWindow()
{
    return forms().get<shell::Form4>(QStringLiteral("Form4"));
}

bool menuShown()
{
    Form *menu = forms().loaded(QStringLiteral("MnuBook"));
    return menu && menu->isVisible();
}

// Every byte of the files in the folder (the database with any journal beside it).
QByteArray folderBytes(const QString &folder)
{
    QByteArray all;
    for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::Files)) {
        QFile f(fi.filePath());
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

bool containsReadable(const QByteArray &bytes, const QString &text)
{
    const auto utf16 = [&](QSysInfo::Endian e) {
        QByteArray out;
        for (QChar ch : text) {
            const char hi = char(ch.unicode() >> 8), lo = char(ch.unicode() & 0xFF);
            out.append(e == QSysInfo::LittleEndian ? lo : hi);
            out.append(e == QSysInfo::LittleEndian ? hi : lo);
        }
        return out;
    };
    return bytes.contains(text.toUtf8()) || bytes.contains(utf16(QSysInfo::LittleEndian))
           || bytes.contains(utf16(QSysInfo::BigEndian));
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

    std::optional<fixture::Case> c;

    void checkWrongPasswordBoxes(int count)
    {
        const auto &calls = dialogs_test::msgBoxCalls();
        QCOMPARE(calls.size(), count);
        for (const auto &call : calls) {
            QCOMPARE(call.text, kWrong);
            QCOMPARE(call.title, kAttention);
            QCOMPARE(call.buttons, MsgButtons::OK);
            QCOMPARE(call.icon, MsgIcon::None);
        }
    }

private slots:
    void init() { c.emplace(); }
    void cleanup() { c.reset(); }

    void login_data()
    {
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<QVariant>("storedName");
        QTest::addColumn<QVariant>("storedPass"); // in the clear here; stored hashed
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<int>("outcome");
        const QVariant empty = QString(QLatin1String(""));
        const QVariant null;
        const QVariant name = QStringLiteral("Ирина");
        const QVariant pass = QStringLiteral("тайна 7");
        // clang-format off
        QTest::newRow("empty record, empty pair") << true << empty << empty << "" << "" << int(LogsIn);
        QTest::newRow("empty record, blank name") << true << empty << empty << " " << "" << int(Silent);
        QTest::newRow("empty record, blank password") << true << empty << empty << "" << " " << int(WrongPassword);
        QTest::newRow("NULL fields, empty pair") << true << null << null << "" << "" << int(LogsIn);
        QTest::newRow("no record, empty pair") << false << null << null << "" << "" << int(LogsIn);
        QTest::newRow("no record, a name") << false << null << null << "Ирина" << "" << int(Silent);
        QTest::newRow("right pair") << true << name << pass << "Ирина" << "тайна 7" << int(LogsIn);
        QTest::newRow("name in small letters") << true << name << pass << "ирина" << "тайна 7" << int(Silent);
        QTest::newRow("name in capitals") << true << name << pass << "ИРИНА" << "тайна 7" << int(Silent);
        QTest::newRow("name with trailing blank") << true << name << pass << "Ирина " << "тайна 7" << int(Silent);
        QTest::newRow("name with leading blank") << true << name << pass << " Ирина" << "тайна 7" << int(Silent);
        QTest::newRow("wrong name, right password") << true << name << pass << "Ира" << "тайна 7" << int(Silent);
        QTest::newRow("wrong name, wrong password") << true << name << pass << "Ира" << "x" << int(Silent);
        QTest::newRow("wrong password") << true << name << pass << "Ирина" << "тайна" << int(WrongPassword);
        QTest::newRow("password in another case") << true << name << pass << "Ирина" << "Тайна 7" << int(WrongPassword);
        QTest::newRow("password with trailing blank") << true << name << pass << "Ирина" << "тайна 7 " << int(WrongPassword);
        QTest::newRow("empty password for a set one") << true << name << pass << "Ирина" << "" << int(WrongPassword);
        QTest::newRow("name set, password empty") << true << name << empty << "Ирина" << "" << int(LogsIn);
        QTest::newRow("name set, a password typed") << true << name << empty << "Ирина" << "a" << int(WrongPassword);
        // clang-format on
    }
    void login()
    {
        QFETCH(bool, hasRecord);
        QFETCH(QVariant, storedName);
        QFETCH(QVariant, storedPass);
        QFETCH(QString, typedName);
        QFETCH(QString, typedPassword);
        QFETCH(int, outcome);
        if (hasRecord)
            c->credentials({{storedName, storedPass}});
        else
            c->credentials({});

        shell::frmLogin *login = showLogin();
        QCOMPARE(QApplication::focusWidget(), login->txtPassword);
        typeText(login->Text1, typedName);
        typeText(login->txtPassword, typedPassword);
        QVERIFY(!forms().isLoaded(QStringLiteral("Form4")));
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);

        // The attempt read the credentials window, which stays loaded and hidden.
        Form *credentials = forms().loaded(QStringLiteral("Form4"));
        QVERIFY(credentials);
        QVERIFY(!credentials->isVisible());

        switch (outcome) {
        case LogsIn:
            QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
            QVERIFY(menuShown());
            // The menu came up while the login window was still there, which hid after it.
            QVERIFY(dynamic_cast<fixture::MenuStub *>(forms().loaded(QStringLiteral("MnuBook")))->loginVisibleAtShow);
            QCOMPARE(forms().loaded(QStringLiteral("frmLogin")), login);
            QVERIFY(!login->isVisible());
            break;
        case Silent:
            QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
            break;
        case WrongPassword:
            checkWrongPasswordBoxes(1);
            break;
        }
        if (outcome != LogsIn) {
            QVERIFY(!forms().isLoaded(QStringLiteral("MnuBook")));
            QVERIFY(login->isVisible());
            QCOMPARE(login->Text1->text(), typedName);
            QCOMPARE(login->txtPassword->text(), typedPassword);
        }
        QCOMPARE(c->ends, 0);
    }

    void wrongPasswordMessageEachTime()
    {
        c->credentials({{QStringLiteral("Ирина"), QStringLiteral("тайна")}});
        shell::frmLogin *login = showLogin();
        typeText(login->Text1, QStringLiteral("Ирина"));
        typeText(login->txtPassword, QStringLiteral("не та"));
        for (int i = 1; i <= 3; ++i) {
            QTest::keyClick(login->txtPassword, Qt::Key_Return);
            checkWrongPasswordBoxes(i);
            QVERIFY(login->isVisible());
            QCOMPARE(QApplication::focusWidget(), login->txtPassword);
            QCOMPARE(login->txtPassword->text(), QStringLiteral("не та"));
        }
        QVERIFY(!forms().isLoaded(QStringLiteral("MnuBook")));

        // The right one still gets in afterwards.
        fixture::retype(login->txtPassword, QStringLiteral("тайна"));
        QTest::keyClick(login->txtPassword, Qt::Key_Return);
        QVERIFY(menuShown());
        checkWrongPasswordBoxes(3);
    }

    void enterInEitherBoxLogsIn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("user name") << "Text1";
        QTest::newRow("password") << "txtPassword";
    }
    void enterInEitherBoxLogsIn()
    {
        QFETCH(QString, box);
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("pw")}});
        shell::frmLogin *login = showLogin();
        typeText(login->Text1, QStringLiteral("Оля"));
        typeText(login->txtPassword, QStringLiteral("pw"));
        auto *target = login->findChild<QLineEdit *>(box);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Enter);
        QVERIFY(menuShown());
        QVERIFY(!login->isVisible());
    }

    void firstLoginLoadsCredentialsHiddenAndLaterShowsTheSameBoxes()
    {
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("pw")}});
        shell::frmLogin *login = showLogin();
        typeText(login->Text1, QStringLiteral("Чужой"));
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        shell::Form4 *f = qobject_cast<shell::Form4 *>(forms().loaded(QStringLiteral("Form4")));
        QVERIFY(f);
        QVERIFY(!f->isVisible());
        QCOMPARE(f->Text2->text(), QStringLiteral("Оля"));
        const QString passwordBox = f->Text1->text();
        QVERIFY(!passwordBox.isEmpty());

        // "Смена пароля" later shows that same window with those boxes.
        QVERIFY(forms().show(QStringLiteral("Form4")));
        QCOMPARE(forms().loaded(QStringLiteral("Form4")), f);
        QVERIFY(f->isVisible());
        QCOMPARE(f->Text2->text(), QStringLiteral("Оля"));
        QCOMPARE(f->Text1->text(), passwordBox);
    }

    void storedPasswordIsAHashNothingReadable()
    {
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("старый пароль")}});
        const QString fresh = QStringLiteral("Новый пароль 42");
        shell::frmLogin *login = showLogin();

        // Changed in the credentials window, which the title-bar close then unloads.
        shell::Form4 *f = credentialsWindow();
        forms().show(QStringLiteral("Form4"));
        fixture::retype(f->Text1, fresh);
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        QVERIFY(!f->isVisible());
        f->close();
        QVERIFY(!forms().isLoaded(QStringLiteral("Form4")));

        const auto records = c->records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0).at(0).toString(), QStringLiteral("Оля"));
        QVERIFY2(records.at(0).at(1).toString().startsWith(QLatin1String("$argon2id$")),
                 qPrintable(records.at(0).at(1).toString()));
        const QByteArray bytes = folderBytes(c->dir.path());
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!containsReadable(bytes, fresh));
        QVERIFY(!containsReadable(bytes, QStringLiteral("старый пароль")));

        // The next attempt reads the record afresh: the new password, not the old one.
        typeText(login->Text1, QStringLiteral("Оля"));
        typeText(login->txtPassword, QStringLiteral("старый пароль"));
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        checkWrongPasswordBoxes(1);
        fixture::retype(login->txtPassword, fresh);
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QVERIFY(menuShown());
    }

    void neitherStandInNorHashIsAPassword()
    {
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("pw")}});
        const QString hash = c->records().at(0).at(1).toString();
        QVERIFY(isPasswordHash(hash));

        shell::Form4 *f = credentialsWindow();
        QVERIFY(!f->Text1->text().contains(QLatin1String("argon")));
        shell::frmLogin *login = showLogin();
        login->Text1->setText(QStringLiteral("Оля"));
        for (const QString &typed : {f->Text1->text(), hash}) {
            login->txtPassword->setText(typed);
            QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        }
        checkWrongPasswordBoxes(2);
        QVERIFY(!forms().isLoaded(QStringLiteral("MnuBook")));
    }

    void changesInThisRunCountAsTyped_data()
    {
        QTest::addColumn<QString>("newName");     // null: box untouched
        QTest::addColumn<QString>("newPassword"); // null: box untouched
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<int>("outcome");
        const QString untouched;
        QTest::newRow("new password") << untouched << "новый" << "Оля" << "новый" << int(LogsIn);
        QTest::newRow("old password after a change") << untouched << "новый" << "Оля" << "старый" << int(WrongPassword);
        QTest::newRow("new name, stored password") << "Катя" << untouched << "Катя" << "старый" << int(LogsIn);
        QTest::newRow("old name after a change") << "Катя" << untouched << "Оля" << "старый" << int(Silent);
        QTest::newRow("both new") << "Катя" << "новый" << "Катя" << "новый" << int(LogsIn);
    }
    void changesInThisRunCountAsTyped()
    {
        QFETCH(QString, newName);
        QFETCH(QString, newPassword);
        QFETCH(QString, typedName);
        QFETCH(QString, typedPassword);
        QFETCH(int, outcome);
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("старый")}});
        shell::frmLogin *login = showLogin();

        shell::Form4 *f = credentialsWindow();
        forms().show(QStringLiteral("Form4"));
        if (!newName.isNull())
            fixture::retype(f->Text2, newName);
        if (!newPassword.isNull())
            fixture::retype(f->Text1, newPassword);
        QTest::mouseClick(f->Command1, Qt::LeftButton);

        typeText(login->Text1, typedName);
        typeText(login->txtPassword, typedPassword);
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QCOMPARE(menuShown(), outcome == LogsIn);
        checkWrongPasswordBoxes(outcome == WrongPassword ? 1 : 0);
    }

    void cancelEmptiesThePassword()
    {
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("pw")}});
        shell::frmLogin *login = showLogin();
        shell::Form4 *f = credentialsWindow();
        forms().show(QStringLiteral("Form4"));
        fixture::retype(f->Text2, QStringLiteral("Ольга"));
        QTest::mouseClick(f->Command2, Qt::LeftButton);
        QVERIFY(!f->isVisible());
        QCOMPARE(f->Text1->text(), QString(QLatin1String("")));

        forms().show(QStringLiteral("Form4"));
        QCOMPARE(forms().loaded(QStringLiteral("Form4")), f);
        QCOMPARE(f->Text1->text(), QString());
        QCOMPARE(f->Text2->text(), QStringLiteral("Ольга"));

        // The title-bar close unloads it, and the record keeps the empty password.
        f->close();
        QVERIFY(!forms().isLoaded(QStringLiteral("Form4")));
        const auto records = c->records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0).at(0).toString(), QStringLiteral("Ольга"));
        QVERIFY(!records.at(0).at(1).isNull());
        QCOMPARE(records.at(0).at(1).toString(), QString(QLatin1String("")));

        typeText(login->Text1, QStringLiteral("Ольга"));
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QVERIFY(menuShown());
    }

    void loginWithinTheClosingCountStillOpensMenu()
    {
        c->credentials({{QString(QLatin1String("")), QString(QLatin1String(""))}});
        shell::frmLogin *login = showLogin();
        QTest::mouseClick(login->cmdCancel, Qt::LeftButton);
        QVERIFY(forms().loaded(QStringLiteral("FormLoad1"))->isVisible());
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QVERIFY(menuShown());
        QCOMPARE(c->ends, 0);
        QTRY_COMPARE_WITH_TIMEOUT(c->ends, 1, 5000);
    }

    void unreadableCredentialsRefuseEveryone_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("named"); // what the data control's own report names
        QTest::newRow("missing database") << "missing database" << "nowhere.db";
        QTest::newRow("missing table") << "missing table" << "credentials";
        QTest::newRow("missing field") << "missing field" << "pass";
        QTest::newRow("table named like SQL") << "table named like SQL" << "DROP TABLE";
    }
    void unreadableCredentialsRefuseEveryone()
    {
        QFETCH(QString, setup);
        QFETCH(QString, named);
        const QString missing = c->dir.filePath(QStringLiteral("nowhere.db"));
        if (setup == QLatin1String("missing database")) {
            fixture::Case::pointForm4At(missing, QStringLiteral("credentials"));
        } else if (setup == QLatin1String("missing table")) {
            {
                fixture::Db db(c->dbPath);
                QVERIFY(db.exec(QStringLiteral("CREATE TABLE other (userName TEXT, pass TEXT)")));
            }
            fixture::Case::pointForm4At(c->dbPath, QStringLiteral("credentials"));
        } else if (setup == QLatin1String("missing field")) {
            {
                fixture::Db db(c->dbPath);
                QVERIFY(db.exec(QStringLiteral("CREATE TABLE credentials (userName TEXT)")));
                QVERIFY(db.exec(QStringLiteral("INSERT INTO credentials VALUES ('')")));
            }
            fixture::Case::pointForm4At(c->dbPath, QStringLiteral("credentials"));
        } else {
            c->credentials({{QString(QLatin1String("")), QString(QLatin1String(""))}});
            fixture::Case::pointForm4At(c->dbPath, QStringLiteral("credentials\"; DROP TABLE credentials; --"));
        }

        // The empty pair, which an empty record would let in.
        shell::frmLogin *login = showLogin();
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);

        const auto &calls = dialogs_test::msgBoxCalls();
        QCOMPARE(calls.size(), 3);
        // The data control's own report, once, when the first attempt loads the window.
        QVERIFY2(calls.at(0).text.contains(named), qPrintable(calls.at(0).text));
        const QString reason = credentialsWindow()->Data1->failure();
        QVERIFY(!reason.isEmpty());
        for (int i : {1, 2}) {
            QCOMPARE(calls.at(i).text, kRefused + QLatin1Char('\n') + reason);
            QCOMPARE(calls.at(i).title, kAttention);
            QCOMPARE(calls.at(i).buttons, MsgButtons::OK);
            QCOMPARE(calls.at(i).icon, MsgIcon::Exclamation);
        }
        QVERIFY(!forms().isLoaded(QStringLiteral("MnuBook")));
        QVERIFY(login->isVisible());
        QVERIFY(!QFile::exists(missing));
        if (setup == QLatin1String("table named like SQL"))
            QCOMPARE(c->records().size(), 1);
    }

    void firstRunDatabaseLetsTheEmptyPairIn()
    {
        QFile::remove(settings::defaultDatabase());
        QString error;
        QVERIFY2(settings::prepareFirstRun(&error), qPrintable(error));
        const RecordSource source = settings::recordSource(QStringLiteral("Form4"));
        QCOMPARE(source.database, settings::defaultDatabase());
        QCOMPARE(source.recordSource, QStringLiteral("credentials"));
        {
            fixture::Db db(source.database);
            const auto rows = db.rows(QStringLiteral("SELECT userName, pass FROM credentials"));
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.at(0), (QVariantList{QString(QLatin1String("")), QString(QLatin1String(""))}));
        }

        shell::frmLogin *login = showLogin();
        QTest::keyClick(login->txtPassword, Qt::Key_Return);
        QVERIFY(menuShown());
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
    }
};

VELMORA_WINDOW_TEST_MAIN(TestLogin)
#include "tst_login.moc"
