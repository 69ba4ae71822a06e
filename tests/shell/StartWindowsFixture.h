#pragma once
// What the tests of the start-up, login and credentials windows share: a private home
// for the settings and databases, the program's list of windows with a bare main menu,
// the credentials database, typing as a user types, and the end of the program observed.
#include "app/Windows.h"
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/PasswordHash.h"
#include "platform/Settings.h"
#include "platform/SqlConnection.h"
#include "tests/TempHome.h"
#include "tests/platform/SqliteFile.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>
#include <optional>

namespace fixture {

// The main menu as far as the login is concerned: a window that can be shown, and that
// notes whether the login window was still visible when it came up (show, then hide).
class MenuStub : public platform::Form
{
public:
    MenuStub() : Form(QStringLiteral("MnuBook")) { setWindowTitle(QStringLiteral("MnuBook")); }
    bool loginVisibleAtShow = false;

protected:
    void showEvent(QShowEvent *event) override
    {
        const platform::Form *login = platform::forms().loaded(QStringLiteral("frmLogin"));
        loginVisibleAtShow = login && login->isVisible();
        Form::showEvent(event);
    }
};

// The program's windows, with the main menu replaced by the stub.
inline void registerWindows()
{
    app::registerWindows();
    platform::forms().registerForm(QStringLiteral("MnuBook"), [] { return new MenuStub(); });
}

// Types the text into the widget one key at a time, Cyrillic included.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Replaces the whole text of a box the way a user does: select all, then type.
inline void retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

inline bool menuShown()
{
    platform::Form *menu = platform::forms().loaded(QStringLiteral("MnuBook"));
    return menu && menu->isVisible();
}

// Logs in as a user does, in the login window (shown first); whether the menu came up.
inline bool logIn(const QString &name, const QString &password)
{
    auto *login = platform::forms().get<platform::Form>(QStringLiteral("frmLogin"));
    platform::forms().show(QStringLiteral("frmLogin"));
    auto *nameBox = login->findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *passwordBox = login->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    retype(nameBox, name);
    retype(passwordBox, password);
    QTest::mouseClick(login->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    return menuShown();
}

inline void altKey(QWidget *widget, QChar letter)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(letter.toUpper().unicode()), QString(), Qt::AltModifier);
}

// A connection of its own to a database file, closed and removed when it goes.
class Db
{
public:
    explicit Db(const QString &path)
        : m_connection(QStringLiteral("test"), path)
    {
        if (!m_connection.isOpen())
            qFatal("cannot open %s", qPrintable(path));
    }
    bool exec(const QString &sql, const QVariantList &args = {})
    {
        QSqlQuery q(m_connection.db());
        if (!q.prepare(sql))
            return false;
        for (const QVariant &a : args)
            q.addBindValue(a);
        return q.exec();
    }
    // The rows of a query, each as its list of values.
    QList<QVariantList> rows(const QString &sql) { return sqlitefile::rowsOn(m_connection.db(), sql); }

private:
    platform::SqlConnection m_connection;
};

// Every test starts with no window loaded, no box asked, and its own credentials database.
class Case
{
public:
    Case()
    {
        platform::forms().resetForTests();
        platform::dialogs_test::enable();
        platform::dialogs_test::reset();
        platform::forms().setEndHandler([this] { ++ends; });
        dbPath = dir.filePath(QStringLiteral("book.db"));
    }
    ~Case()
    {
        platform::forms().resetForTests();
        platform::dialogs_test::reset();
        QSettings(platform::settings::iniPath(), QSettings::IniFormat).remove(QStringLiteral("Form4"));
    }

    // The credentials table with the given records (clear passwords are stored hashed, as
    // the program stores them; NULL stays NULL) and Form4 pointed at it.
    void credentials(const QList<std::pair<QVariant, QVariant>> &records)
    {
        {
            Db db(dbPath);
            QVERIFY(db.exec(QStringLiteral("CREATE TABLE credentials (userName TEXT, pass TEXT)")));
            for (const auto &[name, pass] : records) {
                const QVariant stored = pass.isNull() ? pass : QVariant(platform::hashPassword(pass.toString()));
                QVERIFY(db.exec(QStringLiteral("INSERT INTO credentials VALUES (?, ?)"), {name, stored}));
            }
        }
        pointForm4At(dbPath, QStringLiteral("credentials"));
    }

    static void pointForm4At(const QString &database, const QString &table)
    {
        QSettings s(platform::settings::iniPath(), QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Form4"));
        s.setValue(QStringLiteral("DatabaseName"), database);
        s.setValue(QStringLiteral("RecordSource"), table);
        s.endGroup();
        s.sync();
    }

    QList<QVariantList> records()
    {
        Db db(dbPath);
        return db.rows(QStringLiteral("SELECT userName, pass FROM credentials ORDER BY rowid"));
    }

    QTemporaryDir dir;
    QString dbPath;
    int ends = 0;
};

// Runs the test object with the settings and the data folder in a temporary home.
inline int run(QObject *tests, int argc, char **argv)
{
    QTemporaryDir home;
    temphome::use(home);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    registerWindows();
    return QTest::qExec(tests, argc, argv);
}

} // namespace fixture

#define VELMORA_WINDOW_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        TestClass tests;                                                                           \
        return fixture::run(&tests, argc, argv);                                                   \
    }
