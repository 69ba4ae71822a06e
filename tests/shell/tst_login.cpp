// The login against the credentials record, and the credentials window that changes it.
#include "StartWindowsFixture.h"

#include "platform/Sodium.h"
#include "platform/Vault.h"
#include "shell/Form4.h"
#include "shell/FormLoad1.h"
#include "shell/frmLogin.h"
#include "tests/PrimarySelection.h"
#include "tests/platform/SqliteFile.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <csignal>

#include <sodium.h>

using namespace platform;
using fixture::menuShown;
using fixture::typeText;
using sqlitefile::containsReadable;
using sqlitefile::folderBytes;

namespace {

// Outcomes travel through the data tables as int columns and are compared against these values
// again in the test slots.
enum Outcome { LogsIn, Silent, WrongPassword };

// The exact texts of the message boxes; they are compared whole, except where a test searches one
// for a part.
const QString kWrong = QStringLiteral("Введен не правельный пароль!");
const QString kAttention = QStringLiteral("Внимание !!!");
const QString kRefused = QStringLiteral("Не удалось прочитать учётную запись: вход невозможен.");

// The window is taken before it is shown, so the pointer returned is the one that gets shown. If
// it never becomes active, the test only warns and carries on.
shell::frmLogin *showLogin()
{
    auto *login = forms().get<shell::frmLogin>(QStringLiteral("frmLogin"));
    forms().show(QStringLiteral("frmLogin"));
    if (!QTest::qWaitForWindowActive(login))
        qWarning("login window not active");
    return login;
}

// Gives the credentials window that forms() holds. Tests compare it with forms().loaded to see
// that a show reused it rather than loading another.
shell::Form4 *credentialsWindow()
{
    return forms().get<shell::Form4>(QStringLiteral("Form4"));
}

} // namespace

// c holds one fixture::Case per test function and data row. init() builds it and cleanup()
// destroys it, so the credentials one row writes are gone before the next row starts.
class TestLogin : public QObject
{
    Q_OBJECT

    std::optional<fixture::Case> c;

    // A new run: nothing loaded, the vault's key forgotten, no box asked.
    void newRun()
    {
        // Used partway through a test to act as a fresh start while keeping the same Case and its
        // database. It clears the loaded windows, the vault's key and the list of boxes shown.
        forms().resetForTests();
        vault::lock();
        dialogs_test::reset();
    }

    // Puts the text into the box as a user pastes it: select all, then paste.
    static void paste(QLineEdit *box, const QString &text)
    {
        // The clipboard hands over the whole text at once, so a 40000-character box needs no
        // typing of each key. Ctrl+A first makes the paste replace what the box held, and the
        // clipboard is emptied afterwards so the text does not stay on it.
        QGuiApplication::clipboard()->setText(text);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QGuiApplication::clipboard()->clear();
    }

    void checkWrongPasswordBoxes(int count)
    {
        // Checks both the number of boxes shown so far and that every one is the wrong-password
        // box, with OK only and no icon. A count of 0 passes only when no box was shown at all.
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

    // Stored values are QVariant, so a row can give SQL NULL (a default QVariant) as well as an
    // empty string. The rows show that the name is compared exactly, with no trimming and no case
    // folding. A wrong name is refused without a box, and a wrong password with one.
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
        // A blank name is not trimmed to empty, so it fails against the empty record without a
        // box.
        QTest::newRow("empty record, blank name") << true << empty << empty << " " << "" << int(Silent);
        QTest::newRow("empty record, blank password") << true << empty << empty << "" << " " << int(WrongPassword);
        // NULL fields behave like empty strings.
        QTest::newRow("NULL fields, empty pair") << true << null << null << "" << "" << int(LogsIn);
        // With no record at all, the empty pair still logs in and any name is refused without a
        // box.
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
        // An empty stored password accepts only an empty typed password.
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
        // The login window opens with the password box focused.
        QCOMPARE(QApplication::focusWidget(), login->txtPassword);
        typeText(login->Text1, typedName);
        typeText(login->txtPassword, typedPassword);
        // The credentials window is not loaded before the first attempt reads it.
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
        // Every refusal leaves the login window up, the menu unloaded and both boxes as they were
        // typed.
        if (outcome != LogsIn) {
            QVERIFY(!forms().isLoaded(QStringLiteral("MnuBook")));
            QVERIFY(login->isVisible());
            QCOMPARE(login->Text1->text(), typedName);
            QCOMPARE(login->txtPassword->text(), typedPassword);
        }
        // No attempt, successful or not, ends the run.
        QCOMPARE(c->ends, 0);
    }

    // Each Return in the password box is a new attempt and adds exactly one box, so after i
    // attempts there are i boxes. The password stays typed and focused for the next try.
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
        // The successful attempt adds no box; the count is still three.
        checkWrongPasswordBoxes(3);
    }

    void enterInEitherBoxLogsIn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("user name") << "Text1";
        QTest::newRow("password") << "txtPassword";
    }
    // Key_Enter, the keypad key, submits from either box, not only from the password box.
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

    // An attempt refused by its name still loads the credentials window, hidden. The window shows
    // the stored name and an empty password box with the cue, since no password has been proved
    // yet.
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
        // No login has proved the password yet: the box stands empty for it, with the cue.
        QCOMPARE(f->Text1->text(), QString());
        QCOMPARE(f->Text1->placeholderText(), PasswordHashCodec::unknownCue());

        // "Смена пароля" later shows that same window with those boxes, the password
        // proved by the login in its box.
        fixture::retype(login->Text1, QStringLiteral("Оля"));
        fixture::retype(login->txtPassword, QStringLiteral("pw"));
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QVERIFY(menuShown());
        QVERIFY(forms().show(QStringLiteral("Form4")));
        // Showing it from the menu reuses the window that the first attempt loaded.
        QCOMPARE(forms().loaded(QStringLiteral("Form4")), f);
        QVERIFY(f->isVisible());
        QCOMPARE(f->Text2->text(), QStringLiteral("Оля"));
        QCOMPARE(f->Text1->text(), QStringLiteral("pw"));
        QCOMPARE(f->Text1->placeholderText(), QString());
        // Putting the proved password into the box at login is not an edit waiting to be written.
        QVERIFY(!f->Data1->hasPendingEdits());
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
        // The stored password is an Argon2id hash string, not the text.
        QVERIFY2(records.at(0).at(1).toString().startsWith(QLatin1String("$argon2id$")),
                 qPrintable(records.at(0).at(1).toString()));
        // The bytes of the whole case folder are searched, not just the table. The check that they
        // are not empty keeps the search from passing on nothing.
        const QByteArray bytes = folderBytes(c->dir.path());
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!containsReadable(bytes, fresh));
        QVERIFY(!containsReadable(bytes, QStringLiteral("старый пароль")));

        // The next attempt reads the record afresh: the new password, not the old one.
        typeText(login->Text1, QStringLiteral("Оля"));
        typeText(login->txtPassword, QStringLiteral("старый пароль"));
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        // The old password now gets the wrong-password box, and the new one logs in. The attempt
        // therefore read the changed record.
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
        // Before any login, the credentials window's password box holds no part of the hash text.
        QVERIFY(!f->Text1->text().contains(QLatin1String("argon")));
        shell::frmLogin *login = showLogin();
        login->Text1->setText(QStringLiteral("Оля"));
        // Two attempts: one with whatever that box holds, and one with the stored hash string
        // itself. Each must fail with its own box.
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
        // A default QString is null, unlike "", so it marks a box that the row leaves alone.
        const QString untouched;
        QTest::newRow("new password") << untouched << "новый" << "Оля" << "новый" << int(LogsIn);
        QTest::newRow("old password after a change") << untouched << "новый" << "Оля" << "старый" << int(WrongPassword);
        QTest::newRow("new name, stored password") << "Катя" << untouched << "Катя" << "старый" << int(LogsIn);
        QTest::newRow("old name after a change") << "Катя" << untouched << "Оля" << "старый" << int(Silent);
        QTest::newRow("both new") << "Катя" << "новый" << "Катя" << "новый" << int(LogsIn);
    }
    // Changes stored with Command1 count at the next attempt of the same run: the new name or
    // password works, and the old one does not.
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
        // Only a wrong password shows a box; a refused name and a login show none.
        checkWrongPasswordBoxes(outcome == WrongPassword ? 1 : 0);
    }

    // Command2 hides the window and empties its password box, leaving the name edit in the window;
    // the title-bar close then writes both.
    void cancelEmptiesThePassword()
    {
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("pw")}});
        QVERIFY(fixture::logIn(QStringLiteral("Оля"), QStringLiteral("pw")));
        shell::Form4 *f = credentialsWindow();
        forms().show(QStringLiteral("Form4"));
        QCOMPARE(f->Text1->text(), QStringLiteral("pw"));
        fixture::retype(f->Text2, QStringLiteral("Ольга"));
        QTest::mouseClick(f->Command2, Qt::LeftButton);
        QVERIFY(!f->isVisible());
        // The box now holds an empty string and shows no cue.
        QCOMPARE(f->Text1->text(), QString(QLatin1String("")));
        QCOMPARE(f->Text1->placeholderText(), QString());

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
        // The stored password is an empty string, not NULL, and a new run lets the renamed user in
        // with no password.
        QVERIFY(!records.at(0).at(1).isNull());
        QCOMPARE(records.at(0).at(1).toString(), QString(QLatin1String("")));

        newRun();
        QVERIFY(fixture::logIn(QStringLiteral("Ольга"), QString()));
    }

    // "&Сменить" stores a change at once; what is still pending in the credentials window
    // when the program ends is not written, so "&Отмена" never empties the password.
    // Moving to another record and the title-bar close still write it.
    void pendingCredentialsEditAtTheEnd_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("written");
        QTest::newRow("closing window's tick") << "tick" << false;
        QTest::newRow("closing window's title-bar close") << "closing title bar" << false;
        QTest::newRow("SIGTERM") << "SIGTERM" << false;
        QTest::newRow("SIGHUP") << "SIGHUP" << false;
        QTest::newRow("SIGINT") << "SIGINT" << false;
        QTest::newRow("move to another record") << "move" << true;
        QTest::newRow("title-bar close of the window") << "title bar" << true;
    }
    // In every row, Command2 leaves an edit pending. The row then ends the run, moves to another
    // record or closes the window, and the record shows whether the new name and the emptied
    // password reached the database.
    void pendingCredentialsEditAtTheEnd()
    {
        QFETCH(QString, how);
        QFETCH(bool, written);
        // A function-local static is initialised once, so the handling of termination signals is
        // installed on the first row and not again on later rows.
        static const bool signalsCaught = (endOnTerminationSignals(), true);
        Q_UNUSED(signalsCaught)
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("pw")}});
        shell::frmLogin *login = showLogin();
        typeText(login->Text1, QStringLiteral("Оля"));
        typeText(login->txtPassword, QStringLiteral("pw"));
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QVERIFY(menuShown());
        shell::Form4 *f = credentialsWindow();
        forms().show(QStringLiteral("Form4"));
        fixture::retype(f->Text2, QStringLiteral("Ольга"));
        QTest::mouseClick(f->Command2, Qt::LeftButton);
        QVERIFY(f->Data1->hasPendingEdits());

        // Either FormLoad1's timer tick or its title-bar close ends the run, which c->ends counts.
        if (how == QLatin1String("tick") || how == QLatin1String("closing title bar")) {
            forms().show(QStringLiteral("FormLoad1"));
            auto *closing = forms().get<shell::FormLoad1>(QStringLiteral("FormLoad1"));
            if (how == QLatin1String("tick"))
                closing->Timer1_Timer();
            else
                closing->close();
            QCOMPARE(c->ends, 1);
        } else if (how.startsWith(QLatin1String("SIG"))) {
            // raise sends the signal to this process. QTRY_COMPARE processes events until the end
            // is counted or it times out, so the end may come after raise returns.
            const int signal = how == QLatin1String("SIGTERM") ? SIGTERM : how == QLatin1String("SIGHUP") ? SIGHUP : SIGINT;
            ::raise(signal);
            QTRY_COMPARE(c->ends, 1);
        } else if (how == QLatin1String("move")) {
            // Moving to the next record writes the pending edit.
            QTest::mouseClick(f->Data1->findChild<QToolButton *>(QStringLiteral("Next")), Qt::LeftButton);
            QVERIFY(!f->Data1->hasPendingEdits());
        } else {
            f->close();
            QVERIFY(!forms().isLoaded(QStringLiteral("Form4")));
        }

        const auto records = c->records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0).at(0).toString(), written ? QStringLiteral("Ольга") : QStringLiteral("Оля"));
        // When the edit was written, the password is the empty one that Command2 left; otherwise
        // it is still "pw".
        QCOMPARE(verifyPassword(QStringLiteral("pw"), records.at(0).at(1)), !written);
        QCOMPARE(verifyPassword(QString(), records.at(0).at(1)), written);
    }

    // cmdCancel brings up FormLoad1. A login while it is still showing opens the menu without
    // ending the run at once, yet the run still ends within five seconds.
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
    // Each setup makes the credentials unreadable in a different way. In the last one the table
    // name carries an SQL statement, and the row checks at the end that the real credentials table
    // still holds its one row.
    void unreadableCredentialsRefuseEveryone()
    {
        QFETCH(QString, setup);
        QFETCH(QString, named);
        // The test never creates this path, and the final check shows that reading it did not
        // create it either.
        const QString missing = c->dir.filePath(QStringLiteral("nowhere.db"));
        if (setup == QLatin1String("missing database")) {
            fixture::Case::pointForm4At(missing, QStringLiteral("credentials"));
        } else if (setup == QLatin1String("missing table")) {
            {
                // The Db sits in its own block, so it is destroyed before the login window opens
                // the same file.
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
        // Two attempts with the empty pair, which an empty readable record would let in.
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);

        const auto &calls = dialogs_test::msgBoxCalls();
        // Three boxes: the data control's report once, when the first attempt loads the window,
        // and one refusal for each of the two attempts.
        QCOMPARE(calls.size(), 3);
        // The data control's own report, once, when the first attempt loads the window.
        QVERIFY2(calls.at(0).text.contains(named), qPrintable(calls.at(0).text));
        const QString reason = credentialsWindow()->Data1->failure();
        QVERIFY(!reason.isEmpty());
        for (int i : {1, 2}) {
            // A refusal is kRefused followed, on the next line, by the failure text that Data1
            // reports. It carries an exclamation icon, where the wrong-password box has none.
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

    // The database path is first missing, then a folder, then a real database. Each attempt
    // reports the cause it finds at that moment.
    void unreadableCredentialsAreReadAgainAtEachAttempt()
    {
        const QString path = c->dir.filePath(QStringLiteral("later.db"));
        fixture::Case::pointForm4At(path, QStringLiteral("credentials"));
        shell::frmLogin *login = showLogin();
        typeText(login->Text1, QStringLiteral("Оля"));
        typeText(login->txtPassword, QStringLiteral("pw"));

        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        const auto &calls = dialogs_test::msgBoxCalls();
        // The first attempt shows the data control's report and then a refusal that names the
        // missing file.
        QCOMPARE(calls.size(), 2);
        QVERIFY2(calls.at(1).text.startsWith(kRefused) && calls.at(1).text.contains(QStringLiteral("файл не найден")),
                 qPrintable(calls.at(1).text));

        // The next attempt tells the cause of now, not the one of the first attempt.
        QVERIFY(QDir().mkdir(path));
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        // One more box, naming the folder and no longer the missing file.
        QCOMPARE(calls.size(), 3);
        QVERIFY2(calls.at(2).text.startsWith(kRefused) && calls.at(2).text.contains(QStringLiteral("папка"))
                     && !calls.at(2).text.contains(QStringLiteral("файл не найден")),
                 qPrintable(calls.at(2).text));
        QVERIFY(!forms().isLoaded(QStringLiteral("MnuBook")));

        // Once the credentials are there, the same window lets the right pair in.
        QVERIFY(QDir().rmdir(path));
        {
            fixture::Db db(path);
            QVERIFY(db.exec(QStringLiteral("CREATE TABLE credentials (userName TEXT, pass TEXT)")));
            QVERIFY(db.exec(QStringLiteral("INSERT INTO credentials VALUES (?, ?)"),
                            {QStringLiteral("Оля"), hashPassword(QStringLiteral("pw"))}));
        }
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QVERIFY(menuShown());
        // The right pair logs in and no box is added.
        QCOMPARE(calls.size(), 3);
    }

    void clearPasswordOfAnOlderDatabase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::newRow("right password") << "тайна 7" << int(LogsIn);
        QTest::newRow("wrong password") << "тайна" << int(WrongPassword);
    }
    // The plain-text password still logs in, and the first login that proves it replaces it with a
    // hash. A wrong attempt leaves the stored text as it was.
    void clearPasswordOfAnOlderDatabase()
    {
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        const QString clear = QStringLiteral("тайна 7");
        {
            fixture::Db db(c->dbPath);
            QVERIFY(db.exec(QStringLiteral("CREATE TABLE credentials (userName TEXT, pass TEXT)")));
            QVERIFY(db.exec(QStringLiteral("INSERT INTO credentials VALUES (?, ?)"), {QStringLiteral("Оля"), clear}));
        }
        fixture::Case::pointForm4At(c->dbPath, QStringLiteral("credentials"));
        shell::frmLogin *login = showLogin();
        typeText(login->Text1, QStringLiteral("Оля"));
        typeText(login->txtPassword, typed);
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);

        QCOMPARE(menuShown(), outcome == LogsIn);
        checkWrongPasswordBoxes(outcome == WrongPassword ? 1 : 0);
        const QString stored = c->records().at(0).at(1).toString();
        QCOMPARE(c->records().at(0).at(0).toString(), QStringLiteral("Оля"));
        if (outcome == LogsIn) {
            // Hashed at the first login that proved it; it still lets the user in.
            QVERIFY2(isPasswordHash(stored), qPrintable(stored));
            QVERIFY(verifyPassword(clear, stored));
            QVERIFY(!credentialsWindow()->Data1->hasPendingEdits());
            // The credentials window shows the proved password, already written, so nothing is
            // pending.
            QCOMPARE(credentialsWindow()->Text1->text(), clear); // the password just proved
        } else {
            QCOMPARE(stored, clear);
            QCOMPARE(credentialsWindow()->Text1->text(), QString());
        }
    }

    // Command1 writes the name and the password at once, before any move, unload or end of the
    // run.
    void changeIsStoredAtOnce()
    {
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("pw")}});
        showLogin();
        shell::Form4 *f = credentialsWindow();
        forms().show(QStringLiteral("Form4"));
        fixture::retype(f->Text2, QStringLiteral("Катя"));
        fixture::retype(f->Text1, QStringLiteral("новый"));

        QTest::mouseClick(f->Command1, Qt::LeftButton);

        // On disk before any move, unload or end: a kill now loses nothing.
        QVERIFY(!f->isVisible());
        const auto records = c->records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0).at(0).toString(), QStringLiteral("Катя"));
        QVERIFY(verifyPassword(QStringLiteral("новый"), records.at(0).at(1)));
        QVERIFY(!f->Data1->hasPendingEdits());
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
    }

    void changeThatCannotBeStoredKeepsTheWindowOpen_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("saidAtOpen"); // messages when the window opened
        QTest::newRow("refused by the database") << "refused" << 0;
        QTest::newRow("read-only database") << "read-only" << 1;
    }
    // The read-only database is reported once, when the window opens. The trigger fires only on
    // update, so it says nothing at that point.
    void changeThatCannotBeStoredKeepsTheWindowOpen()
    {
        QFETCH(QString, cause);
        QFETCH(int, saidAtOpen);
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("pw")}});
        if (cause == QLatin1String("refused")) {
            fixture::Db db(c->dbPath);
            // The trigger aborts every UPDATE of the table, so the record still reads but no
            // change can be written.
            QVERIFY(db.exec(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE UPDATE ON credentials BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        } else {
            QVERIFY(sqlitefile::markReadOnly(c->dbPath));
        }
        const auto before = c->records();
        showLogin();
        shell::Form4 *f = credentialsWindow();
        forms().show(QStringLiteral("Form4"));
        const auto &calls = dialogs_test::msgBoxCalls();
        QCOMPARE(calls.size(), saidAtOpen);
        fixture::retype(f->Text2, QStringLiteral("Катя"));

        QTest::mouseClick(f->Command1, Qt::LeftButton);

        // A failed store adds one box that names the database path. The window stays visible with
        // the typed name, and the records stay as before.
        QCOMPARE(calls.size(), saidAtOpen + 1);
        QVERIFY2(calls.last().text.contains(c->dbPath), qPrintable(calls.last().text));
        QVERIFY(f->isVisible());
        QCOMPARE(f->Text2->text(), QStringLiteral("Катя"));
        QCOMPARE(c->records(), before);

        if (cause == QLatin1String("refused")) {
            // The user tries again once the database takes writes.
            {
                fixture::Db db(c->dbPath);
                QVERIFY(db.exec(QStringLiteral("DROP TRIGGER refuse")));
            }
            // Once the trigger is dropped, the same click stores the name and hides the window
            // without adding a box.
            QTest::mouseClick(f->Command1, Qt::LeftButton);
            QVERIFY(!f->isVisible());
            QCOMPARE(c->records().at(0).at(0).toString(), QStringLiteral("Катя"));
            QCOMPARE(calls.size(), saidAtOpen + 1);
        }
    }

    // The default database is removed first, so prepareFirstRun creates it. It must then hold a
    // credentials table with one row of two empty strings, which lets Return in the empty password
    // box log in.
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

    // --- the password box of the credentials window ---------------------------

    // The box holds the password the login proved: an edit of it edits that password.
    void editingTheStoredPasswordEditsIt()
    {
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("pass1")}});
        QVERIFY(fixture::logIn(QStringLiteral("Оля"), QStringLiteral("pass1")));
        forms().show(QStringLiteral("Form4")); // "Смена пароля"
        shell::Form4 *f = credentialsWindow();
        // End and then typing "2" appends to the proved "pass1", so the stored password becomes
        // "pass12".
        f->Text1->setFocus();
        QTest::keyClick(f->Text1, Qt::Key_End);
        typeText(f->Text1, QStringLiteral("2"));
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        QVERIFY(!f->isVisible());

        newRun();
        // In a new run the appended character alone is refused with a box, while the full "pass12"
        // logs in.
        QVERIFY(!fixture::logIn(QStringLiteral("Оля"), QStringLiteral("2")));
        checkWrongPasswordBoxes(1);
        QVERIFY(fixture::logIn(QStringLiteral("Оля"), QStringLiteral("pass12")));
    }

    // One star for each character of the password, in the window as the login left it,
    // loaded afresh after its title-bar close, and back on its record after a move; a
    // box left alone stores nothing.
    void passwordBoxShowsTheProvedPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("five characters") << "pass1";
        QTest::newRow("one character") << "x";
        QTest::newRow("Cyrillic with blanks") << " пароль с пробелами ";
        QTest::newRow("twenty-five characters") << "abcdefghijklmnopqrstuvwxy";
        QTest::newRow("none") << "";
    }
    // Two records, the first holding the row's password. check() runs at four points and must find
    // the window visible, one star per character, no cue and nothing pending.
    void passwordBoxShowsTheProvedPassword()
    {
        QFETCH(QString, password);
        c->credentials({{QStringLiteral("Оля"), password}, {QStringLiteral("Катя"), QStringLiteral("второй")}});
        const auto before = c->records();
        QVERIFY(fixture::logIn(QStringLiteral("Оля"), password));
        // The number of stars is the password's length: "pass1" shows five, and the empty password
        // shows none and no cue.
        const QString stars(password.size(), QLatin1Char('*'));
        const auto check = [&](const char *when) {
            shell::Form4 *f = credentialsWindow();
            QVERIFY2(f->isVisible(), when);
            QVERIFY2(f->Text1->displayText() == stars, when);
            QVERIFY2(f->Text1->placeholderText().isEmpty(), when);
            QVERIFY2(!f->Data1->hasPendingEdits(), when);
        };

        forms().show(QStringLiteral("Form4"));
        check("shown after the login");
        QTest::mouseClick(credentialsWindow()->Command1, Qt::LeftButton);
        forms().show(QStringLiteral("Form4"));
        check("shown again after \"&Сменить\"");
        credentialsWindow()->close();
        QVERIFY(!forms().isLoaded(QStringLiteral("Form4")));
        forms().show(QStringLiteral("Form4"));
        check("loaded afresh");
        // Moving to the next record and back to the first brings the proved password back into the
        // box.
        credentialsWindow()->Data1->moveNext();
        credentialsWindow()->Data1->moveFirst();
        check("back from another record");
        QTest::mouseClick(credentialsWindow()->Command1, Qt::LeftButton);
        credentialsWindow()->close();
        // Clicking Command1 with the box untouched and then closing stores nothing, so the records
        // match those from before the login.
        QCOMPARE(c->records(), before);
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
    }

    // A record whose password this run has not proved (another record, moved to with
    // the arrows): the box stands empty for it, with the cue; left alone it keeps the
    // password, typed into it takes the new one.
    void passwordNotProvedThisRun()
    {
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("pw")}, {QStringLiteral("Катя"), QStringLiteral("второй")}});
        const auto before = c->records();
        QVERIFY(fixture::logIn(QStringLiteral("Оля"), QStringLiteral("pw")));
        forms().show(QStringLiteral("Form4"));
        shell::Form4 *f = credentialsWindow();
        // This run's login did not prove the second record's password, so its box stands empty
        // with the cue.
        QTest::mouseClick(f->Data1->findChild<QToolButton *>(QStringLiteral("Next")), Qt::LeftButton);
        QCOMPARE(f->Text2->text(), QStringLiteral("Катя"));
        QCOMPARE(f->Text1->text(), QString());
        QCOMPARE(f->Text1->placeholderText(), PasswordHashCodec::unknownCue());

        // Left alone: nothing is stored. "&Отмена" has no password in the box to empty:
        // the box keeps its cue, and the record its password.
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        forms().show(QStringLiteral("Form4"));
        QTest::mouseClick(f->Command2, Qt::LeftButton);
        QCOMPARE(f->Text1->placeholderText(), PasswordHashCodec::unknownCue());
        QVERIFY(!f->Data1->hasPendingEdits());
        forms().show(QStringLiteral("Form4"));
        QTest::mouseClick(f->Data1->findChild<QToolButton *>(QStringLiteral("First")), Qt::LeftButton);
        // Back on the first record, the proved password returns to the box.
        QCOMPARE(f->Text1->text(), QStringLiteral("pw"));
        QCOMPARE(c->records(), before);

        // Typed into: the new password, and no cue any more.
        QTest::mouseClick(f->Data1->findChild<QToolButton *>(QStringLiteral("Next")), Qt::LeftButton);
        f->Text1->setFocus();
        typeText(f->Text1, QStringLiteral("новый"));
        QCOMPARE(f->Text1->placeholderText(), QString());
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        const auto after = c->records();
        // Only the second record changes; the first keeps its stored value.
        QCOMPARE(after.at(0), before.at(0));
        QVERIFY(verifyPassword(QStringLiteral("новый"), after.at(1).at(1)));
        forms().show(QStringLiteral("Form4"));
        // "новый" has five characters, hence five stars.
        QCOMPARE(f->Text1->displayText(), QStringLiteral("*****"));
    }

    // Whatever the credentials window stores, the login's boxes take back.
    void longestPairLogsIn()
    {
        c->credentials({{QString(QLatin1String("")), QString(QLatin1String(""))}});
        QVERIFY(fixture::logIn(QString(), QString()));
        // The name and the password are each 40000 characters. They are stored through the
        // credentials window and then pasted into the login boxes of a new run.
        const QString name = QString(40000, QChar(u'и'));
        QString password;
        // The password is built from numbered pieces, "Пароль-0 ", then "Пароль-9 " and so on,
        // each numbered by the length so far. It is then cut to exactly 40000 characters.
        while (password.size() < 40000)
            password += QStringLiteral("Пароль-%1 ").arg(password.size());
        password.truncate(40000);
        forms().show(QStringLiteral("Form4"));
        shell::Form4 *f = credentialsWindow();
        paste(f->Text2, name);
        paste(f->Text1, password);
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        QVERIFY(!f->isVisible());

        newRun();
        shell::frmLogin *login = showLogin();
        paste(login->Text1, name);
        paste(login->txtPassword, password);
        QCOMPARE(login->Text1->text(), name);
        QCOMPARE(login->txtPassword->text(), password);
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QVERIFY(menuShown());
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
    }

    // A stored hash that asks for more work than the bound is not checked: the login
    // says so at once and lets nobody in.
    void costlyHashIsRefused_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("cost"); // what the message tells of it
        QString tampered = hashPassword(QStringLiteral("pw"));
        // The tampered hash keeps its salt and digest but asks for 1048576 KiB and 40 passes. The
        // memory is at the bound, but the passes are over it.
        tampered.replace(QRegularExpression(QStringLiteral("m=\\d+,t=\\d+")), QStringLiteral("m=1048576,t=40"));
        QTest::newRow("1 GiB, 40 passes") << tampered
                                          << "требует слишком долгой проверки (памяти 1048576 КиБ, проходов 40; "
                                             "допустимо не больше 1048576 КиБ и 16 проходов)";
        // Genuine for "pw", one pass past the bound, cheap in memory.
        char genuine[crypto_pwhash_STRBYTES];
        // 2 is the length of "pw". The hash is made with one pass more than kMaxArgonPasses and
        // libsodium's least memory, which the expected text gives as 17 passes and 8 KiB.
        if (!sodiumReady() || crypto_pwhash_str(genuine, "pw", 2, kMaxArgonPasses + 1, crypto_pwhash_MEMLIMIT_MIN) != 0)
            qFatal("cannot hash");
        QTest::newRow("one pass past the bound") << QString::fromLatin1(genuine)
                                                 << "требует слишком долгой проверки (памяти 8 КиБ, проходов 17; "
                                                    "допустимо не больше 1048576 КиБ и 16 проходов)";
        QString unreadable = hashPassword(QStringLiteral("pw"));
        // With the comma before t= replaced, the cost can no longer be read, and the message says
        // so.
        unreadable.replace(QStringLiteral(",t="), QStringLiteral(";t="));
        QTest::newRow("cost unreadable") << unreadable << "не читается";
    }
    // Each hash is inserted straight into a new credentials table, so nothing rewrites it before
    // the login reads it.
    void costlyHashIsRefused()
    {
        QFETCH(QString, hash);
        QFETCH(QString, cost);
        {
            fixture::Db db(c->dbPath);
            QVERIFY(db.exec(QStringLiteral("CREATE TABLE credentials (userName TEXT, pass TEXT)")));
            QVERIFY(db.exec(QStringLiteral("INSERT INTO credentials VALUES (?, ?)"), {QStringLiteral("Оля"), hash}));
        }
        fixture::Case::pointForm4At(c->dbPath, QStringLiteral("credentials"));

        // The user name is looked at first, as ever.
        QVERIFY(!fixture::logIn(QStringLiteral("Ира"), QStringLiteral("pw")));
        // A wrong name is refused without a box, before the hash is looked at.
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());

        QVERIFY(!fixture::logIn(QStringLiteral("Оля"), QStringLiteral("pw")));
        const auto &calls = dialogs_test::msgBoxCalls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.at(0).text, QStringLiteral("Пароль не проверен: хеш пароля в учётной записи %1. Учётная запись "
                                                  "повреждена или изменена не этой программой: вход невозможен.")
                                       .arg(cost));
        QCOMPARE(calls.at(0).title, kAttention);
        QCOMPARE(calls.at(0).buttons, MsgButtons::OK);
        QCOMPARE(calls.at(0).icon, MsgIcon::Exclamation);
        QVERIFY(forms().loaded(QStringLiteral("frmLogin"))->isVisible());
        // The refused hash stays in the record unchanged.
        QCOMPARE(c->records().at(0).at(1).toString(), hash);
    }

    // Neither password box offers its text as the primary selection (a password box
    // never copies); the user-name box does, which shows that the platform offers one.
    void passwordBoxesAreNeverThePrimarySelection_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("offered");
        // Each of three ways of selecting text is tried on each of three boxes, and only the
        // user-name box is expected to offer its text.
        for (const auto &[how, name] : {std::pair{primary::Keys, "keys"}, std::pair{primary::Drag, "mouse"},
                                        std::pair{primary::DoubleClick, "double click"}}) {
            QTest::addRow("login password, %s", name) << "frmLogin" << "txtPassword" << int(how) << false;
            QTest::addRow("credentials password, %s", name) << "Form4" << "Text1" << int(how) << false;
            QTest::addRow("login user name, %s", name) << "frmLogin" << "Text1" << int(how) << true;
        }
    }
    void passwordBoxesAreNeverThePrimarySelection()
    {
        if (!primary::supported())
            QSKIP("the platform has no primary selection (run under X11: xvfb-run)");
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(int, how);
        QFETCH(bool, offered);
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("секрет42")}});
        QVERIFY(fixture::logIn(QStringLiteral("Оля"), QStringLiteral("секрет42")));
        // The selection is cleared first, so any text offered must come from this row's selection.
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
        forms().show(window);
        Form *w = forms().loaded(window);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *target = w->findChild<QLineEdit *>(box);
        target->setText(QStringLiteral("секрет42"));
        primary::select(target, primary::How(how));
        QVERIFY(target->hasSelectedText());
        // The offered selection must equal the box's selected text where offering is expected, and
        // be empty otherwise.
        QCOMPARE(primary::offered(), offered ? target->selectedText() : QString());
    }
};

VELMORA_WINDOW_TEST_MAIN(TestLogin)
#include "tst_login.moc"
