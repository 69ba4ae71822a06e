#pragma once
// What the tests of the record books share: a private home with the program's own
// settings and book.db made afresh for every test, the program's list of windows with
// the real main menu, typing as a user types, and the end of the program observed.
#include "app/Windows.h"
#include "records/Form6.h"
#include "platform/Dialogs.h"
#include "platform/DataControl.h"
#include "platform/Forms.h"
#include "platform/Settings.h"
#include "platform/Units.h"
#include "platform/Vault.h"
#include "shell/MnuBook.h"
#include "tests/platform/SqliteFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace books {

inline QString database() { return platform::settings::defaultDatabase(); }

// Types the text into the box at its cursor, one character (or surrogate pair) a key.
inline void typeText(QWidget *box, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, n);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key(key.at(0).toUpper().unicode()), key, Qt::NoModifier);
        i += n - 1;
    }
}

// Replaces the box's text the way a user does: select all, then type.
inline void retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        typeText(box, text);
}

template <class W> W *window(const char *name)
{
    return platform::forms().get<W>(QString::fromLatin1(name));
}

inline bool visible(const char *name)
{
    const QWidget *w = platform::forms().loaded(QString::fromLatin1(name));
    return w && w->isVisible();
}

inline QWidget *control(const char *window, const QString &name)
{
    platform::Form *f = platform::forms().form(QString::fromLatin1(window));
    return f ? f->findChild<QWidget *>(name) : nullptr;
}

inline QLineEdit *box(const char *window, const QString &name)
{
    return qobject_cast<QLineEdit *>(control(window, name));
}

inline void click(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A data control's navigation button: "First", "Previous", "Next" or "Last".
inline void move(const char *window, const char *data, const char *button)
{
    QWidget *control = books::control(window, QString::fromLatin1(data));
    QVERIFY(control);
    click(control->findChild<QToolButton *>(QString::fromLatin1(button)));
}

// Shows the main menu with its clock stopped (the tests do not watch it).
inline shell::MnuBook *showMenu()
{
    platform::forms().show(QStringLiteral("MnuBook"));
    auto *menu = window<shell::MnuBook>("MnuBook");
    menu->Timer1->stop();
    return menu;
}

// Opens a book from the main menu, as a user does.
inline platform::Form *openFromMenu(const char *button, const char *name)
{
    shell::MnuBook *menu = showMenu();
    QTest::mouseClick(menu->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
    platform::Form *f = platform::forms().loaded(QString::fromLatin1(name));
    if (f && !QTest::qWaitForWindowActive(f))
        qWarning("%s is not active", name);
    return f;
}

// Notes, each time the main menu shows, whether the window being left was still visible
// then: a book shows the main menu first and hides itself after.
class MenuShowWatch : public QObject
{
public:
    explicit MenuShowWatch(QWidget *left)
        : m_left(left)
    {
        platform::forms().form(QStringLiteral("MnuBook"))->installEventFilter(this);
    }
    QList<bool> leftVisibleAtShow;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            leftVisibleAtShow.append(m_left->isVisible());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_left;
};

// Rows of a table of the program's database, in record order; a value the vault
// encrypted reads as its text (one it cannot decrypt stays as stored).
inline QList<QVariantList> rows(const QString &table, const QStringList &fields)
{
    QStringList quoted;
    for (const QString &f : fields)
        quoted.append(QLatin1Char('"') + f + QLatin1Char('"'));
    QList<QVariantList> out = sqlitefile::rows(database(), QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid")
                                                               .arg(quoted.join(QStringLiteral(", ")), table));
    for (QVariantList &row : out)
        for (int i = 0; i < row.size(); ++i)
            if (platform::vault::isEncrypted(row.at(i).toString()))
                if (const auto text = platform::vault::decrypt(row.at(i).toString(), table, fields.at(i)))
                    row[i] = *text;
    return out;
}

inline QVariantList values(const QStringList &texts)
{
    QVariantList out;
    for (const QString &t : texts)
        out.append(t);
    return out;
}

// Points a window's data control at another database file or table.
inline void setSource(const char *window, const QString &database, const QString &table)
{
    QSettings s(platform::settings::iniPath(), QSettings::IniFormat);
    s.beginGroup(QString::fromLatin1(window));
    s.setValue(QStringLiteral("DatabaseName"), database);
    s.setValue(QStringLiteral("RecordSource"), table);
    s.endGroup();
    s.sync();
}

// Every test starts with no window loaded, no box asked, fresh settings and a fresh
// book.db holding every default table.
class Case
{
public:
    int ends = 0;

    Case()
    {
        platform::forms().resetForTests();
        platform::forms().setEndHandler([this] { ++ends; });
        platform::dialogs_test::enable();
        platform::dialogs_test::reset();
        QFile::remove(platform::settings::iniPath());
        QFile::remove(database());
        QString error;
        if (!platform::settings::prepareFirstRun(&error))
            qWarning("first run: %s", qPrintable(error));
        // The first run's login, with the empty password, opens the keeper's vault.
        if (!platform::vault::unlock(QString()))
            qWarning("vault: %s", qPrintable(platform::vault::lockReason()));
    }
    ~Case()
    {
        platform::vault::lock();
        platform::forms().resetForTests();
        platform::dialogs_test::reset();
    }
};

inline int run(QObject *tests, int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The keeper as users get it: its password field through the vault's codec.
    app::registerWindows();
    return QTest::qExec(tests, argc, argv);
}

} // namespace books

#define VELMORA_BOOKS_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        TestClass tests;                                                                           \
        return books::run(&tests, argc, argv);                                                     \
    }
