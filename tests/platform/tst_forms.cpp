// The forms registry with small test windows: loading on first use, show, hide,
// unload (by code and by the title bar), the end of the program, the immediate
// end, per-window state, the way back to the main menu, Enter and Esc.
#include "platform/Controls.h"
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "SqliteFile.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace platform;

namespace {

// What the test windows did, in order, across loads and unloads.
QStringList g_log;
// The database the test windows' data control opens.
QString g_database;

QString modeName(UnloadMode mode)
{
    switch (mode) {
    case UnloadMode::Code: return QStringLiteral("Code");
    case UnloadMode::TitleBar: return QStringLiteral("TitleBar");
    case UnloadMode::ParentClosing: return QStringLiteral("ParentClosing");
    }
    return QString();
}

struct WindowState {
    int loads = 0;
    QString remembered;
};

class TestWindow : public Form
{
public:
    explicit TestWindow(const QString &name)
        : Form(name)
    {
        setClientTwips(4800, 3600);
        Text1 = makeTextBox(this, QStringLiteral("Text1"), 120, 120, 2400, 300);
        Text1->setText(QStringLiteral("designed"));
        Text2 = makeTextBox(this, QStringLiteral("Text2"), 120, 540, 2400, 300);
        cmdOK = makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), 120, 1000, 1200, 375);
        cmdOther = makeButton(this, QStringLiteral("cmdOther"), QStringLiteral("Other"), 1440, 1000, 1200, 375);
        cmdCancel = makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 2760, 1000, 1200, 375);
        setDefaultButton(cmdOK);
        setCancelButton(cmdCancel);
        for (QPushButton *b : {cmdOK, cmdOther, cmdCancel})
            connect(b, &QPushButton::clicked, this,
                    [this, b] { g_log << formName() + QLatin1Char('.') + b->objectName() + QStringLiteral("_Click"); });

        Timer1 = addTimer(QStringLiteral("Timer1"), 10);
        connect(Timer1, &QTimer::timeout, this, [this] { ++ticks; });

        Data1 = new DataControl(this, QStringLiteral("Data1"), QStringLiteral("Data1"), 120, 2400, 3600, 330);
        Data1->setSource(g_database, QStringLiteral("address"));
        Data1->bind(Text2, QStringLiteral("name"));
        addDataControl(Data1);
    }

    QLineEdit *Text1;
    QLineEdit *Text2;
    QPushButton *cmdOK;
    QPushButton *cmdOther;
    QPushButton *cmdCancel;
    QTimer *Timer1;
    DataControl *Data1;

    bool refuseUnload = false;
    int ticks = 0;
    bool timerActiveAtLoad = false;
    bool dataOpenAtLoad = false;
    QString text2AtLoad;

protected:
    void Form_Load() override
    {
        g_log << formName() + QStringLiteral(".Load");
        timerActiveAtLoad = Timer1->isActive();
        dataOpenAtLoad = Data1->isOpen();
        text2AtLoad = Text2->text();
        ++forms().state<WindowState>(formName()).loads;
    }
    bool Form_QueryUnload(UnloadMode mode) override
    {
        g_log << formName() + QStringLiteral(".QueryUnload(%1)").arg(modeName(mode));
        return !refuseUnload;
    }
    void Form_Unload() override { g_log << formName() + QStringLiteral(".Unload"); }
    void showEvent(QShowEvent *event) override
    {
        if (!event->spontaneous())
            g_log << formName() + QStringLiteral(".show");
        Form::showEvent(event);
    }
    void hideEvent(QHideEvent *event) override
    {
        if (!event->spontaneous())
            g_log << formName() + QStringLiteral(".hide");
        Form::hideEvent(event);
    }
};

TestWindow *window(const QString &name)
{
    return dynamic_cast<TestWindow *>(forms().loaded(name));
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestForms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_ends = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        g_database = m_dir.filePath(QStringLiteral("book.db"));
        dialogs_test::enable();
        for (const char *name : {"Alpha", "Beta", "MnuBook"}) {
            const QString n = QString::fromLatin1(name);
            forms().registerForm(n, [n] { return new TestWindow(n); });
        }
        forms().registerForm(QStringLiteral("Tool"), [] {
            auto *w = new TestWindow(QStringLiteral("Tool"));
            w->setReturnsToMenuOnClose(true);
            return w;
        });
        forms().setEndHandler([this] {
            ++m_ends;
            g_log << QStringLiteral("END");
        });
    }

    void init()
    {
        QVERIFY(sqlitefile::exec(g_database, {QStringLiteral("DROP TABLE IF EXISTS address"),
                                              QStringLiteral("CREATE TABLE address (name TEXT)"),
                                              QStringLiteral("INSERT INTO address VALUES ('Ann')")}));
        forms().resetForTests();
        flushDeletes();
        dialogs_test::reset();
        g_log.clear();
        m_ends = 0;
    }

    void cleanup()
    {
        // No test window may have met a failing data control.
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 0);
        forms().resetForTests();
        flushDeletes();
    }

    void loadsOnFirstUse_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("visible");
        QTest::newRow("show") << "show" << QStringList{"Alpha.Load", "Alpha.show"} << true;
        QTest::newRow("get") << "get" << QStringList{"Alpha.Load"} << false;
        QTest::newRow("hide") << "hide" << QStringList{"Alpha.Load"} << false;
    }
    void loadsOnFirstUse()
    {
        QFETCH(QString, use);
        QFETCH(QStringList, log);
        QFETCH(bool, visible);

        QVERIFY(!forms().isLoaded(QStringLiteral("Alpha")));
        if (use == QLatin1String("show"))
            QVERIFY(forms().show(QStringLiteral("Alpha")));
        else if (use == QLatin1String("get"))
            QVERIFY(forms().get<TestWindow>(QStringLiteral("Alpha")));
        else
            forms().hide(QStringLiteral("Alpha"));

        TestWindow *w = window(QStringLiteral("Alpha"));
        QVERIFY(w);
        QCOMPARE(g_log, log);
        QCOMPARE(w->isVisible(), visible);
        // Load runs after the enabled timers started and the data controls opened.
        QVERIFY(w->timerActiveAtLoad);
        QVERIFY(w->dataOpenAtLoad);
        QCOMPARE(w->text2AtLoad, QStringLiteral("Ann"));

        // Later uses find the same window without loading it again.
        QCOMPARE(forms().get<TestWindow>(QStringLiteral("Alpha")), w);
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        QCOMPARE(window(QStringLiteral("Alpha")), w);
        QCOMPARE(g_log.count(QStringLiteral("Alpha.Load")), 1);
        QCOMPARE(forms().loadedNames(), QStringList{QStringLiteral("Alpha")});
    }

    void unknownWindow()
    {
        QVERIFY(!forms().show(QStringLiteral("Nobody")));
        QVERIFY(!forms().form(QStringLiteral("Nobody")));
        QVERIFY(!forms().isLoaded(QStringLiteral("Nobody")));
        QVERIFY(forms().loadedNames().isEmpty());
        QCOMPARE(m_ends, 0);
    }

    void showIsModelessAndBringsToFront()
    {
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        TestWindow *a = window(QStringLiteral("Alpha"));
        QVERIFY(a->isVisible());
        QVERIFY(a->isWindow());
        QVERIFY(!a->parentWidget());
        QCOMPARE(a->windowModality(), Qt::NonModal);
        QVERIFY(!QApplication::activeModalWidget());

        QVERIFY(forms().show(QStringLiteral("Beta")));
        TestWindow *b = window(QStringLiteral("Beta"));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(b));
        // Showing a visible window brings it to the front.
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(a));
        QVERIFY(b->isVisible());
        QCOMPARE(g_log.count(QStringLiteral("Alpha.Load")), 1);
    }

    void hideKeepsWindowContentsAndTimer()
    {
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        TestWindow *w = window(QStringLiteral("Alpha"));
        w->Text1->setText(QStringLiteral("typed"));
        forms().hide(QStringLiteral("Alpha"));

        QVERIFY(!w->isVisible());
        QCOMPARE(window(QStringLiteral("Alpha")), w);
        const int ticks = w->ticks;
        QTRY_VERIFY(w->ticks > ticks + 2);

        QVERIFY(forms().show(QStringLiteral("Alpha")));
        QCOMPARE(window(QStringLiteral("Alpha")), w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->Text1->text(), QStringLiteral("typed"));
        QCOMPARE(g_log.count(QStringLiteral("Alpha.Load")), 1);
        QVERIFY(!g_log.contains(QStringLiteral("Alpha.Unload")));
        QCOMPARE(m_ends, 0);
    }

    void unload_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("by code") << false;
        QTest::newRow("title-bar close") << true;
    }
    void unload()
    {
        QFETCH(bool, titleBar);
        QVERIFY(forms().get<TestWindow>(QStringLiteral("Beta"))); // keeps the program going
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        TestWindow *w = window(QStringLiteral("Alpha"));
        w->Text1->setText(QStringLiteral("typed"));
        QPointer<TestWindow> old = w;
        QPointer<QTimer> timer = w->Timer1;
        g_log.clear();

        if (titleBar)
            w->close();
        else
            QVERIFY(forms().unload(QStringLiteral("Alpha")));

        const QString mode = titleBar ? QStringLiteral("TitleBar") : QStringLiteral("Code");
        QCOMPARE(g_log.mid(0, 2), (QStringList{QStringLiteral("Alpha.QueryUnload(%1)").arg(mode),
                                               QStringLiteral("Alpha.Unload")}));
        QVERIFY(!forms().isLoaded(QStringLiteral("Alpha")));
        QVERIFY(!forms().loadedNames().contains(QStringLiteral("Alpha")));
        QVERIFY(!old->isVisible());
        QVERIFY(!timer->isActive());
        flushDeletes();
        QVERIFY(old.isNull());

        // The next use loads it afresh with its designed values.
        TestWindow *fresh = forms().get<TestWindow>(QStringLiteral("Alpha"));
        QVERIFY(fresh);
        QCOMPARE(fresh->Text1->text(), QStringLiteral("designed"));
        QCOMPARE(g_log.count(QStringLiteral("Alpha.Load")), 1);
        QCOMPARE(m_ends, 0);
    }

    void unloadCancelled_data() { unload_data(); }
    void unloadCancelled()
    {
        QFETCH(bool, titleBar);
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        TestWindow *w = window(QStringLiteral("Alpha"));
        w->Text1->setText(QStringLiteral("typed"));
        w->refuseUnload = true;
        g_log.clear();

        if (titleBar)
            w->close();
        else
            QVERIFY(!forms().unload(QStringLiteral("Alpha")));

        const QString mode = titleBar ? QStringLiteral("TitleBar") : QStringLiteral("Code");
        QCOMPARE(g_log, QStringList{QStringLiteral("Alpha.QueryUnload(%1)").arg(mode)});
        QCOMPARE(window(QStringLiteral("Alpha")), w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->Text1->text(), QStringLiteral("typed"));
        QVERIFY(w->Timer1->isActive());
        QVERIFY(w->Data1->isOpen());
        // It was the only window: the program goes on all the same.
        QCOMPARE(m_ends, 0);
        flushDeletes();
        QCOMPARE(window(QStringLiteral("Alpha")), w);
    }

    void toolWindowClose_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("titleBar");
        QTest::addColumn<bool>("menuShown");
        QTest::newRow("tool, title-bar close") << "Tool" << true << true;
        QTest::newRow("tool, unload by code") << "Tool" << false << false;
        QTest::newRow("other window, title-bar close") << "Alpha" << true << false;
    }
    void toolWindowClose()
    {
        QFETCH(QString, name);
        QFETCH(bool, titleBar);
        QFETCH(bool, menuShown);
        QVERIFY(forms().show(name));
        g_log.clear();

        if (titleBar)
            window(name)->close();
        else
            QVERIFY(forms().unload(name));

        QVERIFY(!forms().isLoaded(name));
        QCOMPARE(forms().isLoaded(QStringLiteral("MnuBook")), menuShown);
        if (menuShown) {
            QVERIFY(window(QStringLiteral("MnuBook"))->isVisible());
            QVERIFY(g_log.indexOf(name + QStringLiteral(".Unload"))
                    < g_log.indexOf(QStringLiteral("MnuBook.Load")));
        }
        // Without the menu no window is left loaded, and the program ends.
        QCOMPARE(m_ends, menuShown ? 0 : 1);
    }

    void programEndsWhenNoWindowIsLoaded()
    {
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        TestWindow *b = forms().get<TestWindow>(QStringLiteral("Beta"));
        forms().hide(QStringLiteral("Alpha"));
        QCOMPARE(m_ends, 0); // no window visible, but both still loaded
        QVERIFY(forms().unload(QStringLiteral("Alpha")));
        QCOMPARE(m_ends, 0);

        b->refuseUnload = true;
        QVERIFY(!forms().unload(QStringLiteral("Beta")));
        QCOMPARE(m_ends, 0);
        QVERIFY(!forms().hasEnded());

        b->refuseUnload = false;
        QVERIFY(forms().unload(QStringLiteral("Beta")));
        QCOMPARE(m_ends, 1);
        QVERIFY(forms().hasEnded());
        QCOMPARE(g_log.last(), QStringLiteral("END"));
        QVERIFY(g_log.indexOf(QStringLiteral("Beta.Unload")) < g_log.indexOf(QStringLiteral("END")));

        // Unloading what is not loaded ends nothing a second time.
        QVERIFY(forms().unload(QStringLiteral("Beta")));
        QCOMPARE(m_ends, 1);
    }

    void endNowRunsNoHandlersButWritesEdits()
    {
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        QVERIFY(forms().get<TestWindow>(QStringLiteral("Beta")));
        TestWindow *a = window(QStringLiteral("Alpha"));
        a->Text2->setFocus();
        a->Text2->end(false);
        QTest::keyClicks(a->Text2, QStringLiteral("ie"));
        QCOMPARE(a->Text2->text(), QStringLiteral("Annie"));
        g_log.clear();

        forms().endNow();

        QCOMPARE(g_log, QStringList{QStringLiteral("END")});
        QCOMPARE(m_ends, 1);
        QVERIFY(!a->Timer1->isActive());
        QCOMPARE(sqlitefile::value(g_database, QStringLiteral("SELECT name FROM address")).toString(),
                 QStringLiteral("Annie"));
        QCOMPARE(sqlitefile::count(g_database, QStringLiteral("address")), 1);
    }

    void stateOutlivesUnload()
    {
        WindowState &s = forms().state<WindowState>(QStringLiteral("Alpha"));
        s.remembered = QStringLiteral("kept");
        QVERIFY(forms().get<TestWindow>(QStringLiteral("Beta")));
        QVERIFY(forms().get<TestWindow>(QStringLiteral("Alpha")));
        QCOMPARE(s.loads, 1);
        QVERIFY(forms().unload(QStringLiteral("Alpha")));
        flushDeletes();
        QVERIFY(forms().get<TestWindow>(QStringLiteral("Alpha")));

        QCOMPARE(&forms().state<WindowState>(QStringLiteral("Alpha")), &s);
        QCOMPARE(s.loads, 2);
        QCOMPARE(s.remembered, QStringLiteral("kept"));
        // Each window has its own.
        QCOMPARE(forms().state<WindowState>(QStringLiteral("Beta")).loads, 1);
    }

    void backToMainMenuShowsMenuThenHidesCaller()
    {
        QVERIFY(forms().show(QStringLiteral("Tool")));
        TestWindow *tool = window(QStringLiteral("Tool"));
        g_log.clear();

        backToMainMenu(tool);

        QCOMPARE(g_log, (QStringList{"MnuBook.Load", "MnuBook.show", "Tool.hide"}));
        QVERIFY(window(QStringLiteral("MnuBook"))->isVisible());
        QCOMPARE(window(QStringLiteral("Tool")), tool);
        QVERIFY(!tool->isVisible());
        QVERIFY(tool->Timer1->isActive());
        QCOMPARE(m_ends, 0);
    }

    void enterAndEsc_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("defaultEnabled");
        QTest::addColumn<QStringList>("clicks");
        const int none = Qt::NoModifier;
        QTest::newRow("Enter in a text box") << "Text1" << int(Qt::Key_Return) << none << true
                                             << QStringList{"Alpha.cmdOK_Click"};
        QTest::newRow("keypad Enter in a text box") << "Text1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                                    << true << QStringList{"Alpha.cmdOK_Click"};
        QTest::newRow("Enter on another button") << "cmdOther" << int(Qt::Key_Return) << none << true
                                                 << QStringList{"Alpha.cmdOther_Click"};
        QTest::newRow("Enter on the default button") << "cmdOK" << int(Qt::Key_Return) << none << true
                                                     << QStringList{"Alpha.cmdOK_Click"};
        QTest::newRow("Enter, default button disabled") << "Text1" << int(Qt::Key_Return) << none << false
                                                        << QStringList{};
        QTest::newRow("Esc in a text box") << "Text1" << int(Qt::Key_Escape) << none << true
                                           << QStringList{"Alpha.cmdCancel_Click"};
        QTest::newRow("Esc on another button") << "cmdOther" << int(Qt::Key_Escape) << none << true
                                               << QStringList{"Alpha.cmdCancel_Click"};
    }
    void enterAndEsc()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, defaultEnabled);
        QFETCH(QStringList, clicks);

        QVERIFY(forms().show(QStringLiteral("Alpha")));
        TestWindow *w = window(QStringLiteral("Alpha"));
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->cmdOK->setEnabled(defaultEnabled);
        auto *target = w->findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        g_log.clear();

        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(g_log, clicks);
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
