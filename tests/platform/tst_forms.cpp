// The forms registry with small test windows: loading on first use, show, hide,
// unload (by code and by the title bar), the end of the program, the immediate
// end, per-window state, the way back to the main menu, Enter and Esc.
#include "platform/Controls.h"
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "tests/BlockGuard.h"
#include "SqliteFile.h"
#include "WhenBoxShows.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>

using namespace platform;

namespace {

// What the test windows did, in order, across loads and unloads.
QStringList g_log;
// The database the test windows' data control opens.
QString g_database;

// Turns an UnloadMode into the word the QueryUnload log entries carry, e.g.
// "Alpha.QueryUnload(TitleBar)"; the tests compare whole log lists literally, so these spellings
// must match the expected lists exactly.
QString modeName(UnloadMode mode)
{
    switch (mode) {
    case UnloadMode::Code: return QStringLiteral("Code");
    case UnloadMode::TitleBar: return QStringLiteral("TitleBar");
    case UnloadMode::ParentClosing: return QStringLiteral("ParentClosing");
    case UnloadMode::ProgramEnding: return QStringLiteral("ProgramEnding");
    }
    // Reached only for a value that none of the four cases names; it keeps every path returning a
    // value.
    return QString();
}

// Per-name state held by the registry's state<T>() store: loads counts how often Form_Load ran for
// that name across unloads, and remembered is a value the tests set and read back.
// stateOutlivesUnload shows it survives an unload; closeDownWritesEditsThenDeletesEveryWindow
// shows closeDown clears it.
struct WindowState {
    int loads = 0;
    QString remembered;
};

// A Form with two text boxes, three buttons, a timer and a data control. Each handler appends an
// entry to g_log, so the tests can check the order of Load, QueryUnload, Unload, show and hide.
// The public flag fields steer how the handlers answer, and the *AtLoad fields keep what Form_Load
// saw.
class TestWindow : public Form
{
public:
    // Built either by a factory registered under the same name or directly as an instance. The
    // name passed on must match the registered one; windowThatNamesItselfOtherwiseFailsLoudly
    // shows a mismatch is refused.
    explicit TestWindow(const QString &name)
        : Form(name)
    {
        setClientTwips(4800, 3600);
        Text1 = makeTextBox(this, QStringLiteral("Text1"), 120, 120, 2400, 300);
        // "designed" is what a freshly loaded window shows; unload checks that a reload after
        // "typed" brings it back.
        Text1->setText(QStringLiteral("designed"));
        Text2 = makeTextBox(this, QStringLiteral("Text2"), 120, 540, 2400, 300);
        cmdOK = makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), 120, 1000, 1200, 375);
        cmdOther = makeButton(this, QStringLiteral("cmdOther"), QStringLiteral("Other"), 1440, 1000, 1200, 375);
        cmdCancel = makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 2760, 1000, 1200, 375);
        // These are the buttons that Enter and Esc click in enterAndEsc, unless focus is on
        // another button.
        setDefaultButton(cmdOK);
        setCancelButton(cmdCancel);
        // Each click logs "<form>.<button>_Click", e.g. "Alpha.cmdOK_Click"; b is captured by
        // value so each lambda names its own button.
        for (QPushButton *b : {cmdOK, cmdOther, cmdCancel})
            connect(b, &QPushButton::clicked, this,
                    [this, b] { g_log << formName() + QLatin1Char('.') + b->objectName() + QStringLiteral("_Click"); });

        // The timer is handed to the form rather than started here. The tests expect it active by
        // the time Form_Load runs and stopped after unload or the immediate end. The short
        // interval lets hideKeepsWindowContentsAndTimer see several ticks quickly.
        Timer1 = addTimer(QStringLiteral("Timer1"), 10);
        connect(Timer1, &QTimer::timeout, this, [this] { ++ticks; });

        // Bound to the address table's name column, so a loaded window shows "Ann" in Text2 after
        // init. The tests expect an edit in Text2 to be written back on unload, endNow, closeDown
        // and a termination signal.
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

    // refuseUnload answers QueryUnload for every mode except ProgramEnding; refuseProgramEnd
    // answers only ProgramEnding.
    bool refuseUnload = false;
    bool refuseProgramEnd = false;
    bool unloadInLoad = false;   // its Load handler unloads it
    bool reenterUnload = false;  // its Unload handler asks to unload it again, once
    bool loadedAtLoad = false;   // counted as loaded while its Load handler ran
    Form *namedAtLoad = nullptr; // what its name found while its Load handler ran
    // Counts timer firings; hideKeepsWindowContentsAndTimer uses it to show the timer keeps
    // running while the window is hidden.
    int ticks = 0;
    // Snapshots taken inside Form_Load, so the tests can check what the registry had readied
    // before the handler ran.
    bool timerActiveAtLoad = false;
    bool dataOpenAtLoad = false;
    QString text2AtLoad;

protected:
    // The order matters: everything is recorded before the optional self-unload, so the snapshots
    // and the loads count hold even for a window that never finishes loading.
    void Form_Load() override
    {
        g_log << formName() + QStringLiteral(".Load");
        timerActiveAtLoad = Timer1->isActive();
        dataOpenAtLoad = Data1->isOpen();
        text2AtLoad = Text2->text();
        // Both lookups run during the window's own Load; the tests expect this to find the window
        // itself, meaning it already counts as loaded.
        loadedAtLoad = forms().isLoaded(this);
        namedAtLoad = forms().loaded(formName());
        // Indexing by name creates the entry on first use, so the first load of a name leaves
        // loads at 1 (stateOutlivesUnload).
        ++forms().state<WindowState>(formName()).loads;
        // Unloading from inside Load: loadHandlerThatUnloadsWins expects the show or load that
        // caused it to return false, no show to be logged, and the order Load, QueryUnload(Code),
        // Unload.
        if (unloadInLoad)
            forms().unload(this);
    }
    bool Form_QueryUnload(UnloadMode mode) override
    {
        g_log << formName() + QStringLiteral(".QueryUnload(%1)").arg(modeName(mode));
        // Returning true lets the unload go on. For example, with only refuseProgramEnd set, a
        // TitleBar or Code query still returns true, and only a ProgramEnding query returns false.
        return mode == UnloadMode::ProgramEnding ? !refuseProgramEnd : !refuseUnload;
    }
    void Form_Unload() override
    {
        g_log << formName() + QStringLiteral(".Unload");
        // The flag is cleared before the nested request, so the request is made only once. arg()
        // formats the bool result as a number, so a refused request logs "again:0".
        if (reenterUnload) {
            reenterUnload = false;
            g_log << QStringLiteral("again:%1").arg(forms().unload(this));
        }
    }
    void showEvent(QShowEvent *event) override
    {
        // Only non-spontaneous events are logged, that is, those raised by the program's own
        // show() and hide() rather than by the window system. This keeps the expected logs
        // independent of the desktop.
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

// A multi-document parent: its documents sit in sub-windows of its area. At the end of
// the program it answers for them.
class Frame : public TestWindow
{
public:
    // The area is a child of the frame, and its documents become sub-windows of it. The fixed
    // geometry gives the area a visible size.
    Frame()
        : TestWindow(QStringLiteral("Frame"))
    {
        area = new QMdiArea(this);
        area->setGeometry(0, 0, 300, 200);
    }
    // A document window in a sub-window of the area, loaded and shown (or left hidden).
    TestWindow *addDocument(const QString &name, bool shown = true)
    {
        // The document goes into the area before it is shown or loaded, so it already sits in a
        // QMdiSubWindow when the registry handles it. The tests then find it among
        // forms().children(frame), and its hide and show act on the sub-window.
        auto *doc = new TestWindow(name);
        area->addSubWindow(doc);
        if (shown)
            forms().show(doc);
        else
            forms().load(doc);
        return doc;
    }
    QMdiArea *area;

protected:
    // The documents are forwarded only for ProgramEnding. For a title-bar close, the registry
    // itself asks them with ParentClosing, as closingAMultiDocumentParent logs. In
    // askedBeforeTheProgramEnds this yields Frame, then Doc1, then Doc2.
    bool Form_QueryUnload(UnloadMode mode) override
    {
        const bool go = TestWindow::Form_QueryUnload(mode);
        // go is checked first, so a frame that refuses does not ask its documents at all.
        if (go && mode == UnloadMode::ProgramEnding)
            return forms().queryUnloadChildren(this, mode);
        return go;
    }
};

// Looks up an already loaded named window. It gives null when the lookup finds nothing or the
// window is not a TestWindow. The tests use it to inspect a window without going through get<>(),
// which loads on first use.
TestWindow *window(const QString &name)
{
    return dynamic_cast<TestWindow *>(forms().loaded(name));
}

// The log without the shows and hides.
QStringList handlers(const QStringList &log)
{
    // Show and hide entries depend on visibility and ordering details; dropping them leaves the
    // handler entries and END for exact comparison.
    QStringList out;
    for (const QString &entry : log)
        if (!entry.endsWith(QLatin1String(".show")) && !entry.endsWith(QLatin1String(".hide")))
            out << entry;
    return out;
}

// Delivers pending deleteLater requests at once. A QPointer to an unloaded window becomes null
// within the test without returning to the event loop. The tests expect an unloaded window to
// still exist right after unload and to be gone after this call.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The test cases run in declaration order, with init before each one and cleanup after it. The
// registry is a single global shared by all of them, so each test starts from resetForTests.
class TestForms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts calls of the end handler; every test expects 0 or 1.
    int m_ends = 0;

private slots:
    // Runs once. The factories and the main-menu name stay registered across resetForTests, since
    // later tests load Alpha, Frame and the others after each reset. With dialogs_test enabled,
    // box calls are recorded for cleanup to count.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        g_database = m_dir.filePath(QStringLiteral("book.db"));
        dialogs_test::enable();
        for (const char *name : {"Alpha", "Beta", "MnuBook"}) {
            const QString n = QString::fromLatin1(name);
            // n is captured by value because the factory is called long after this loop iteration
            // ends.
            forms().registerForm(n, [n] { return new TestWindow(n); });
        }
        // MnuBook is the window that backToMainMenu shows and that a Tool title-bar close returns
        // to.
        forms().setMainMenu(QStringLiteral("MnuBook"));
        forms().registerForm(QStringLiteral("Frame"), [] { return new Frame(); });
        // The flag is set before the factory returns, so it is already in force when the registry
        // runs Form_Load.
        forms().registerForm(QStringLiteral("SelfUnload"), [] {
            auto *w = new TestWindow(QStringLiteral("SelfUnload"));
            w->unloadInLoad = true;
            return w;
        });
        forms().registerForm(QStringLiteral("Tool"), [] {
            auto *w = new TestWindow(QStringLiteral("Tool"));
            // With this set, toolWindowClose expects a title-bar close to show MnuBook, but an
            // unload by code not to.
            w->setReturnsToMenuOnClose(true);
            return w;
        });
        // Logs END so the tests can check that the end came after the last Unload, or that it came
        // alone in the immediate end.
        forms().setEndHandler([this] {
            ++m_ends;
            g_log << QStringLiteral("END");
        });
    }

    void init()
    {
        // Each test starts with a fresh table holding one 'Ann' row. A write-back check then means
        // "the edit replaced Ann", and count() can show no row was added.
        QVERIFY(sqlitefile::exec(g_database, {QStringLiteral("DROP TABLE IF EXISTS address"),
                                              QStringLiteral("CREATE TABLE address (name TEXT)"),
                                              QStringLiteral("INSERT INTO address VALUES ('Ann')")}));
        // Windows left over are unloaded and then actually deleted. g_log and m_ends are cleared
        // afterwards, so nothing logged by the reset counts against the test.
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

    // Each way of first touching a not-yet-loaded window loads it; only show also makes it
    // visible, and hide on an unloaded window leaves it loaded but hidden.
    void loadsOnFirstUse_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("visible");
        QTest::newRow("show") << "show" << QStringList{"Alpha.Load", "Alpha.show"} << true;
        QTest::newRow("get") << "get" << QStringList{"Alpha.Load"} << false;
        QTest::newRow("hide") << "hide" << QStringList{"Alpha.Load"} << false;
    }
    // After the first use, get, show and the lookup must all return the very same object, and Load
    // must have run once.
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
        // It already counted as loaded, so its Load handler found this very window.
        QVERIFY(w->loadedAtLoad);
        QCOMPARE(w->namedAtLoad, w);

        // Later uses find the same window without loading it again.
        QCOMPARE(forms().get<TestWindow>(QStringLiteral("Alpha")), w);
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        QCOMPARE(window(QStringLiteral("Alpha")), w);
        QCOMPARE(g_log.count(QStringLiteral("Alpha.Load")), 1);
        QCOMPARE(forms().loadedNames(), QStringList{QStringLiteral("Alpha")});
    }

    // A name nobody registered yields false or null and loads nothing. Since no window went away,
    // the end handler is not called.
    void unknownWindow()
    {
        QVERIFY(!forms().show(QStringLiteral("Nobody")));
        QVERIFY(!forms().form(QStringLiteral("Nobody")));
        QVERIFY(!forms().isLoaded(QStringLiteral("Nobody")));
        QVERIFY(forms().loadedNames().isEmpty());
        QCOMPARE(m_ends, 0);
    }

    // A shown window is a modeless top-level window with no parent, and showing a second window
    // does not disturb the first.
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
        // Activation arrives asynchronously from the window system, so QTRY_COMPARE processes
        // events until it holds or times out.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(b));
        // Showing a visible window brings it to the front.
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(a));
        QVERIFY(b->isVisible());
        QCOMPARE(g_log.count(QStringLiteral("Alpha.Load")), 1);
    }

    // Hiding keeps the object, its typed text and its running timer. The ticks check waits until
    // at least three more firings have happened after the hide.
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
    // Beta is loaded first so that unloading Alpha does not leave zero loaded windows, which would
    // end the program (see programEndsWhenNoWindowIsLoaded).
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
        // Only the first two entries are checked; anything after them, such as a hide, is not.
        QCOMPARE(g_log.mid(0, 2), (QStringList{QStringLiteral("Alpha.QueryUnload(%1)").arg(mode),
                                               QStringLiteral("Alpha.Unload")}));
        QVERIFY(!forms().isLoaded(QStringLiteral("Alpha")));
        QVERIFY(!forms().loadedNames().contains(QStringLiteral("Alpha")));
        // The old window still exists right after unload, because its deletion is deferred; its
        // timer is already stopped. flushDeletes then destroys it.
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
    // No other window is loaded here, yet a refused unload must leave everything as it was and
    // must not end the program.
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
        // Flushing deferred deletes proves nothing was queued to destroy the refused window.
        flushDeletes();
        QCOMPARE(window(QStringLiteral("Alpha")), w);
    }

    // Only a title-bar close of the Tool window, which returns to the menu on close, brings up
    // MnuBook. An unload by code, or closing an ordinary window, does not.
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
            // The menu is loaded after the tool's Unload has run, not before.
            QVERIFY(g_log.indexOf(name + QStringLiteral(".Unload"))
                    < g_log.indexOf(QStringLiteral("MnuBook.Load")));
        }
        // Without the menu no window is left loaded, and the program ends.
        QCOMPARE(m_ends, menuShown ? 0 : 1);
    }

    // The end comes only when no window is loaded, not when none is visible. A refused unload
    // keeps the window loaded and so ends nothing.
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
        // END comes after Beta's Unload handler.
        QVERIFY(g_log.indexOf(QStringLiteral("Beta.Unload")) < g_log.indexOf(QStringLiteral("END")));

        // Unloading what is not loaded ends nothing a second time.
        QVERIFY(forms().unload(QStringLiteral("Beta")));
        // Unloading a name that is not loaded returns true and calls the end handler no second
        // time.
        QCOMPARE(m_ends, 1);
    }

    void endNowRunsNoHandlersButWritesEdits()
    {
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        QVERIFY(forms().get<TestWindow>(QStringLiteral("Beta")));
        TestWindow *a = window(QStringLiteral("Alpha"));
        a->Text2->setFocus();
        // end(false) moves the cursor to the end without selecting, so the typed "ie" is appended:
        // "Ann" + "ie" = "Annie".
        a->Text2->end(false);
        QTest::keyClicks(a->Text2, QStringLiteral("ie"));
        QCOMPARE(a->Text2->text(), QStringLiteral("Annie"));
        g_log.clear();

        // The immediate end: only END is logged, so no QueryUnload or Unload handler runs. The
        // timer stops and the pending edit is still written.
        forms().endNow();

        QCOMPARE(g_log, QStringList{QStringLiteral("END")});
        QCOMPARE(m_ends, 1);
        QVERIFY(!a->Timer1->isActive());
        QCOMPARE(sqlitefile::value(g_database, QStringLiteral("SELECT name FROM address")).toString(),
                 QStringLiteral("Annie"));
        // A count of 1 shows the edit replaced the existing row rather than adding one.
        QCOMPARE(sqlitefile::count(g_database, QStringLiteral("address")), 1);
    }

    // The end of a run: every edit is written, then every window goes (hidden ones, the
    // children of a multi-document parent, and one unloaded just before), and no handler
    // runs; the windows' own fields go too.
    void closeDownWritesEditsThenDeletesEveryWindow()
    {
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        QPointer<TestWindow> a = window(QStringLiteral("Alpha"));
        QPointer<TestWindow> b = forms().get<TestWindow>(QStringLiteral("Beta"));
        forms().state<WindowState>(QStringLiteral("Beta")).remembered = QStringLiteral("kept");
        QVERIFY(forms().show(QStringLiteral("Frame")));
        QPointer<TestWindow> frame = window(QStringLiteral("Frame"));
        // Doc1 sits in a sub-window of the frame's area; sub keeps that sub-window to check that
        // closeDown destroys it too.
        QPointer<TestWindow> doc = static_cast<Frame *>(frame.data())->addDocument(QStringLiteral("Doc1"));
        QPointer<QWidget> sub = doc->parentWidget();
        QPointer<TestWindow> tool = forms().get<TestWindow>(QStringLiteral("Tool"));
        QVERIFY(forms().unload(QStringLiteral("Tool")));
        // The Tool window is unloaded but its deletion is still pending, so closeDown must also
        // destroy a window already on its way out.
        QVERIFY(tool); // on its way out
        a->Text2->setText(QStringLiteral("Annie"));
        g_log.clear();

        forms().closeDown();

        QCOMPARE(handlers(g_log), QStringList());
        // closeDown calls no end handler, unlike the last unload.
        QCOMPARE(m_ends, 0);
        for (const QPointer<TestWindow> &w : {a, b, frame, doc, tool})
            QVERIFY(w.isNull());
        QVERIFY(sub.isNull());
        QVERIFY(forms().loadedForms().isEmpty());
        QVERIFY(!forms().isLoaded(QStringLiteral("Alpha")));
        QCOMPARE(sqlitefile::value(g_database, QStringLiteral("SELECT name FROM address")).toString(),
                 QStringLiteral("Annie"));
        // The per-name state is cleared as well: reading it again yields a default WindowState.
        QCOMPARE(forms().state<WindowState>(QStringLiteral("Beta")).remembered, QString());
    }

    // Beta stays loaded so that unloading Alpha does not end the program.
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

        // The reference taken before the first load stays valid across unload and reload: the
        // registry hands back the same object, whose loads reached 2.
        QCOMPARE(&forms().state<WindowState>(QStringLiteral("Alpha")), &s);
        QCOMPARE(s.loads, 2);
        QCOMPARE(s.remembered, QStringLiteral("kept"));
        // Each window has its own.
        QCOMPARE(forms().state<WindowState>(QStringLiteral("Beta")).loads, 1);
    }

    // backToMainMenu loads and shows the menu before hiding the caller. The caller stays loaded
    // with its timer running.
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

    // The inner unload, requested from Alpha's own Unload handler, returns false ("again:0"), and
    // the outer one completes. No other window is loaded, so END follows.
    void unloadIsNotReentered()
    {
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        window(QStringLiteral("Alpha"))->reenterUnload = true;
        g_log.clear();

        QVERIFY(forms().unload(QStringLiteral("Alpha")));

        // The second request, made while the first is under way, is refused.
        QCOMPARE(handlers(g_log), (QStringList{"Alpha.QueryUnload(Code)", "Alpha.Unload", "again:0", "END"}));
        QCOMPARE(m_ends, 1);
    }

    void loadHandlerThatUnloadsWins_data()
    {
        QTest::addColumn<bool>("byName");
        QTest::newRow("named window") << true;
        QTest::newRow("instance") << false;
    }
    // Either way the self-unload inside Load wins: the show returns false and the window is not
    // loaded afterwards.
    void loadHandlerThatUnloadsWins()
    {
        QFETCH(bool, byName);
        QVERIFY(forms().get<TestWindow>(QStringLiteral("Beta"))); // keeps the program going
        g_log.clear();
        QPointer<TestWindow> w;
        if (byName) {
            QVERIFY(!forms().show(QStringLiteral("SelfUnload")));
            // Nothing is kept under the name, so a later use would run the factory and Load again.
            QVERIFY(!forms().form(QStringLiteral("SelfUnload"))); // a later use loads it again
        } else {
            w = new TestWindow(QStringLiteral("SelfUnload"));
            w->unloadInLoad = true;
            QVERIFY(!forms().show(w));
            QVERIFY(!forms().isLoaded(w));
        }

        QVERIFY(!forms().isLoaded(QStringLiteral("SelfUnload")));
        QVERIFY(!g_log.contains(QStringLiteral("SelfUnload.show")));
        QCOMPARE(g_log.mid(0, 3), (QStringList{"SelfUnload.Load", "SelfUnload.QueryUnload(Code)", "SelfUnload.Unload"}));
        // Any top-level widget with that object name must be hidden.
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY(top->objectName() != QLatin1String("SelfUnload") || !top->isVisible());
        flushDeletes();
        // An instance unloaded during its Load is deleted by the registry after the deferred
        // deletes are flushed.
        if (!byName)
            QVERIFY(w.isNull());
        QCOMPARE(forms().loadedNames(), QStringList{QStringLiteral("Beta")});
        QCOMPARE(m_ends, 0);
    }

    // Windows with many instances, made by their owner and handled by the instance.
    void instances_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("unload by code") << false << false;
        QTest::newRow("title-bar close") << true << false;
        QTest::newRow("unload by code, refused") << false << true;
        QTest::newRow("title-bar close, refused") << true << true;
    }
    // Instances are handled through their pointers rather than names; they count as loaded windows
    // but are not listed in loadedNames.
    void instances()
    {
        QFETCH(bool, titleBar);
        QFETCH(bool, refuse);
        QPointer<TestWindow> one = new TestWindow(QStringLiteral("Doc1"));
        QPointer<TestWindow> two = new TestWindow(QStringLiteral("Doc2"));
        QVERIFY(!forms().isLoaded(one));

        // Load: timers started, data controls open, then Load, as for a named window.
        QVERIFY(forms().load(one));
        // A second load of a loaded instance returns true and does not run Load again.
        QVERIFY(forms().load(one)); // once loaded it stays the same
        QCOMPARE(g_log, QStringList{"Doc1.Load"});
        QVERIFY(one->timerActiveAtLoad);
        QVERIFY(one->dataOpenAtLoad);
        QCOMPARE(one->text2AtLoad, QStringLiteral("Ann"));
        QVERIFY(one->loadedAtLoad);
        QVERIFY(!one->isVisible());
        QVERIFY(forms().show(two)); // a show loads it first
        QVERIFY(two->isVisible());
        // The loaded list keeps load order: one was loaded before two.
        QCOMPARE(forms().loadedForms(), (QList<Form *>{one, two}));
        QVERIFY(forms().loadedNames().isEmpty()); // instances are not named windows

        forms().hide(two);
        QVERIFY(!two->isVisible());
        QVERIFY(forms().isLoaded(two));
        QVERIFY(forms().show(one));
        // Text2 holds an edit that is not yet written; it is checked after two goes.
        two->Text2->setText(QStringLiteral("Bob")); // a pending edit
        two->refuseUnload = refuse;
        g_log.clear();

        if (titleBar)
            two->close();
        else
            QCOMPARE(forms().unload(two), !refuse);

        const QString mode = titleBar ? QStringLiteral("TitleBar") : QStringLiteral("Code");
        QCOMPARE(g_log.value(0), QStringLiteral("Doc2.QueryUnload(%1)").arg(mode));
        flushDeletes();
        // After a refusal only the query is logged, the window stays loaded with its timer
        // running, and a later unload without refusal succeeds.
        if (refuse) {
            QCOMPARE(g_log.size(), 1);
            QVERIFY(forms().isLoaded(two));
            QVERIFY(two->Timer1->isActive());
            two->refuseUnload = false;
            QVERIFY(forms().unload(two));
            flushDeletes();
        } else {
            QCOMPARE(g_log.value(1), QStringLiteral("Doc2.Unload"));
        }
        // In every row two ends up deleted and its edit "Bob" written.
        QVERIFY(two.isNull());
        // Its data control wrote the edit as it closed.
        QCOMPARE(sqlitefile::value(g_database, QStringLiteral("SELECT name FROM address")).toString(),
                 QStringLiteral("Bob"));

        // An instance is a loaded window: the program ends only when the last one goes.
        QCOMPARE(m_ends, 0);
        // Alpha is loaded before one goes, so only unloading Alpha, the last loaded window, calls
        // the end handler.
        QVERIFY(forms().get<TestWindow>(QStringLiteral("Alpha")));
        QVERIFY(forms().unload(one));
        QCOMPARE(m_ends, 0);
        QVERIFY(forms().unload(QStringLiteral("Alpha")));
        QCOMPARE(m_ends, 1);
        flushDeletes();
        QVERIFY(one.isNull());
    }

    void documentsInAMultiDocumentParent()
    {
        QVERIFY(forms().show(QStringLiteral("Frame")));
        auto *frame = dynamic_cast<Frame *>(forms().loaded(QStringLiteral("Frame")));
        QPointer<TestWindow> one = frame->addDocument(QStringLiteral("Doc1"));
        QPointer<TestWindow> two = frame->addDocument(QStringLiteral("Doc2"));
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow *>(one->parentWidget());
        QVERIFY(sub);
        QCOMPARE(forms().children(frame), (QList<Form *>{one, two}));

        // Hide and show act on the sub-window; a show makes it the active one.
        forms().hide(one);
        QVERIFY(!sub->isVisible());
        QVERIFY(forms().show(one));
        QVERIFY(sub->isVisible());
        QCOMPARE(frame->area->activeSubWindow(), sub.data());

        // The sub-window's close box unloads the document and its sub-window goes with it.
        g_log.clear();
        // Closing the sub-window counts as a title-bar close of the document. The frame and Doc2
        // stay loaded, so the program does not end.
        sub->close();
        QCOMPARE(handlers(g_log), (QStringList{"Doc1.QueryUnload(TitleBar)", "Doc1.Unload"}));
        flushDeletes();
        QVERIFY(one.isNull());
        QVERIFY(sub.isNull());
        QCOMPARE(forms().children(frame), QList<Form *>{two});
        QVERIFY(forms().isLoaded(frame));
        QCOMPARE(m_ends, 0);
    }

    // The parent is asked first, then each child in order with ParentClosing. The first refusal
    // stops the asking, and nothing unloads unless all agree. For example, if Doc2 refuses, the
    // log ends after Doc2's query (asked.mid(0, 3)). If the hidden Doc3 refuses, all four are
    // asked but none unloads. When nobody refuses, the children unload before the frame, and END
    // follows.
    void closingAMultiDocumentParent_data()
    {
        QTest::addColumn<QString>("refuser");
        QTest::addColumn<QStringList>("log");
        const QStringList asked{"Frame.QueryUnload(TitleBar)", "Doc1.QueryUnload(ParentClosing)",
                                "Doc2.QueryUnload(ParentClosing)", "Doc3.QueryUnload(ParentClosing)"};
        QTest::newRow("nobody refuses") << QString()
                                        << asked + QStringList{"Doc1.Unload", "Doc2.Unload", "Doc3.Unload",
                                                               "Frame.Unload", "END"};
        QTest::newRow("the parent refuses") << "Frame" << asked.mid(0, 1);
        QTest::newRow("the second child refuses") << "Doc2" << asked.mid(0, 3);
        QTest::newRow("the hidden child refuses") << "Doc3" << asked;
    }
    void closingAMultiDocumentParent()
    {
        QFETCH(QString, refuser);
        QFETCH(QStringList, log);
        QVERIFY(forms().show(QStringLiteral("Frame")));
        auto *frame = dynamic_cast<Frame *>(forms().loaded(QStringLiteral("Frame")));
        QList<QPointer<TestWindow>> docs{frame->addDocument(QStringLiteral("Doc1")),
                                         frame->addDocument(QStringLiteral("Doc2")),
                                         frame->addDocument(QStringLiteral("Doc3"), false)};
        // refuseUnload covers TitleBar and ParentClosing alike, so this one flag makes the named
        // window the refuser; an empty refuser sets it on none.
        for (TestWindow *w : {static_cast<TestWindow *>(frame), docs[0].data(), docs[1].data(), docs[2].data()})
            w->refuseUnload = w->formName() == refuser;
        g_log.clear();

        frame->close();

        QCOMPARE(handlers(g_log), log);
        flushDeletes();
        for (const auto &doc : docs)
            QCOMPARE(doc.isNull(), refuser.isEmpty());
        QCOMPARE(forms().isLoaded(QStringLiteral("Frame")), !refuser.isEmpty());
        if (!refuser.isEmpty()) {
            QVERIFY(frame->isVisible());
            QVERIFY(docs[0]->isVisible());
            QVERIFY(!docs[2]->isVisible());
            // After any refusal all three documents remain children of the frame, and the hidden
            // one stays hidden.
            QCOMPARE(forms().children(frame).size(), docs.size());
        }
    }

    // Before the program ends, every loaded top-level window may refuse; a multi-document
    // parent asks its documents. Nothing unloads either way.
    void askedBeforeTheProgramEnds_data()
    {
        QTest::addColumn<QString>("refuser");
        QTest::addColumn<QStringList>("log");
        const QStringList all{"Alpha.QueryUnload(ProgramEnding)", "Frame.QueryUnload(ProgramEnding)",
                              "Doc1.QueryUnload(ProgramEnding)", "Doc2.QueryUnload(ProgramEnding)",
                              "Beta.QueryUnload(ProgramEnding)"};
        QTest::newRow("nobody refuses") << QString() << all;
        QTest::newRow("a window refuses") << "Alpha" << all.mid(0, 1);
        QTest::newRow("a hidden document refuses") << "Doc1" << all.mid(0, 3);
        QTest::newRow("the last window refuses") << "Beta" << all;
    }
    // queryEnd asks the loaded top-level windows in load order: Alpha, Frame (which asks Doc1,
    // then Doc2), then Beta. It stops at the first refusal and returns false. "The last window
    // refuses" is the only refusing row in which every window is still asked.
    void askedBeforeTheProgramEnds()
    {
        QFETCH(QString, refuser);
        QFETCH(QStringList, log);
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        QVERIFY(forms().show(QStringLiteral("Frame")));
        auto *frame = dynamic_cast<Frame *>(forms().loaded(QStringLiteral("Frame")));
        frame->addDocument(QStringLiteral("Doc1"), false);
        frame->addDocument(QStringLiteral("Doc2"));
        QVERIFY(forms().get<TestWindow>(QStringLiteral("Beta")));
        const QList<Form *> loaded = forms().loadedForms();
        // The static_cast holds because every loaded form here is a TestWindow; the flag is set on
        // the documents as well.
        for (Form *f : loaded)
            static_cast<TestWindow *>(f)->refuseProgramEnd = f->formName() == refuser;
        g_log.clear();

        QCOMPARE(forms().queryEnd(), refuser.isEmpty());

        QCOMPARE(g_log, log);
        // Asking unloads nothing: the loaded list is unchanged and nothing was hidden.
        QCOMPARE(forms().loadedForms(), loaded);
        QVERIFY(window(QStringLiteral("Alpha"))->isVisible());
        QCOMPARE(m_ends, 0);
    }

    // A box stays whole, and answers, when a handler unloads the window it was asked over.
    void boxOutlivesTheWindowBehindIt_data()
    {
        QTest::addColumn<bool>("input");
        QTest::newRow("message box") << false;
        QTest::newRow("input box") << true;
    }
    void boxOutlivesTheWindowBehindIt()
    {
        QFETCH(bool, input);
        QVERIFY(forms().get<TestWindow>(QStringLiteral("Beta"))); // keeps the program going
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        QPointer<TestWindow> alpha = window(QStringLiteral("Alpha"));
        // Alpha is active first, so the box comes up over it.
        QVERIFY(QTest::qWaitForWindowActive(alpha));
        // With dialogs_test disabled the real boxes are shown, and whenBoxShows answers them.
        dialogs_test::disable();
        bool boxWhole = false;
        // Runs while the box is open: it unloads and deletes Alpha underneath it, then presses
        // Return only if the box still exists. A QVERIFY here returns only from the lambda, so
        // boxWhole, checked after dialogs_test is enabled again, is what fails the test.
        const auto unloadThenAnswer = [&](QDialog *box) {
            const QPointer<QDialog> guard = box;
            QVERIFY(forms().unload(QStringLiteral("Alpha")));
            flushDeletes();
            boxWhole = alpha.isNull() && guard;
            if (guard)
                QTest::keyClick(box, Qt::Key_Return);
        };
        if (input) {
            boxes::whenBoxShows<QInputDialog>([&](QInputDialog *box) {
                box->findChild<QLineEdit *>()->setText(QStringLiteral("typed"));
                unloadThenAnswer(box);
            });
            // Return accepts the box, so the text set in its line edit comes back as the answer.
            QCOMPARE(inputBox(QStringLiteral("Name?")), QStringLiteral("typed"));
        } else {
            boxes::whenBoxShows<QMessageBox>(unloadThenAnswer);
            QCOMPARE(msgBox(QStringLiteral("Sure?"), MsgButtons::YesNo), MsgResult::Yes);
        }
        dialogs_test::enable();
        QVERIFY(boxWhole);
        QCOMPARE(m_ends, 0);
    }

    void stateHoldsOneTypePerName()
    {
        forms().state<WindowState>(QStringLiteral("Alpha")).loads = 3;
        // A name holds state of a single type: asking for another type throws std::logic_error and
        // leaves the existing value (3) untouched.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, forms().state<QString>(QStringLiteral("Alpha")));
        QCOMPARE(forms().state<WindowState>(QStringLiteral("Alpha")).loads, 3);
        // A name with no state yet yields a default value of the requested type.
        QCOMPARE(forms().state<QString>(QStringLiteral("Beta")), QString());
    }

    void windowThatNamesItselfOtherwiseFailsLoudly()
    {
        QVERIFY(forms().nameMismatches().isEmpty());
        forms().registerForm(QStringLiteral("Liar"), [] { return new TestWindow(QStringLiteral("Other")); });

        // The mismatch is recorded when the factory is registered, before anything tries to load
        // it.
        QCOMPARE(forms().nameMismatches(), QStringList{QStringLiteral("registered as Liar, names itself Other")});
        // Showing it throws instead of loading a window under the wrong name, so Load never runs
        // and nothing is logged.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, forms().show(QStringLiteral("Liar")));
        QVERIFY(forms().loadedForms().isEmpty());
        QVERIFY(g_log.isEmpty()); // nothing loaded
    }

    // A termination signal ends the program as the immediate end does.
    void terminationSignalEndsNow_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void terminationSignalEndsNow()
    {
        QFETCH(int, signal);
        // Installs the signal handling the test relies on; each row then raises one termination
        // signal.
        endOnTerminationSignals();
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        TestWindow *a = window(QStringLiteral("Alpha"));
        a->Text2->setText(QStringLiteral("Signalled"));
        g_log.clear();

        ::raise(signal);

        // QTRY_COMPARE processes events while waiting, so the end may arrive some time after the
        // signal rather than at once. It then behaves like endNow: only END is logged, the timer
        // stops and the edit is written.
        QTRY_COMPARE(m_ends, 1);
        QCOMPARE(g_log, QStringList{QStringLiteral("END")});
        QVERIFY(!a->Timer1->isActive());
        QCOMPARE(sqlitefile::value(g_database, QStringLiteral("SELECT name FROM address")).toString(),
                 QStringLiteral("Signalled"));
    }

    // What the program sets for itself at its start: its memory, which holds the
    // passwords, goes to no core dump and to no other process of the user; a write
    // past the file-size limit fails rather than ending the program.
    void guardedProcessKeepsItsMemoryAndItsEdits()
    {
        // Both the soft and the hard core-size limit must be zero, so the process cannot raise the
        // soft limit again.
        guardProcess();
        rlimit core = {};
        QCOMPARE(::getrlimit(RLIMIT_CORE, &core), 0);
        QCOMPARE(core.rlim_cur, rlim_t(0));
        QCOMPARE(core.rlim_max, rlim_t(0));
        QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
        struct sigaction action = {};
        QCOMPARE(::sigaction(SIGXFSZ, nullptr, &action), 0);
        QVERIFY(action.sa_handler == SIG_IGN);
    }

    // A termination signal ends the program also while the user-interface thread is
    // stuck in a call that blocks: the call gives up (EINTR) rather than waiting on,
    // and the end writes what was typed.
    void terminationSignalInterruptsABlockedCall()
    {
        endOnTerminationSignals();
        QVERIFY(forms().show(QStringLiteral("Alpha")));
        window(QStringLiteral("Alpha"))->Text2->setText(QStringLiteral("Typed before the kill"));
        g_log.clear();
        int fds[2];
        // O_CLOEXEC keeps the pipe out of any child process.
        QCOMPARE(::pipe2(fds, O_CLOEXEC), 0);
        // Nothing ever comes down the pipe, unless the guard has to free the read.
        blockguard::Guard guard([fd = fds[1]] {
            const char byte = 0;
            [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
        });
        std::atomic<bool> done {false};
        const pthread_t self = ::pthread_self();
        // SIGTERM is resent every 50 ms until the read returns, because a single signal could
        // arrive before read() has started to block.
        std::thread killer([&done, self] {
            while (!done) {
                ::pthread_kill(self, SIGTERM);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        char byte = 0;
        const ssize_t n = ::read(fds[0], &byte, 1);
        // errno is saved at once, before the join and the other calls that follow can change it.
        const int error = errno;
        // The killer is stopped and joined before the descriptors are closed and before any check
        // can return early.
        done = true;
        killer.join();
        // The test requires stop() to return false.
        QVERIFY(!guard.stop());
        ::close(fds[0]);
        ::close(fds[1]);
        QCOMPARE(n, ssize_t(-1));
        QCOMPARE(error, EINTR);

        QTRY_COMPARE(m_ends, 1);
        QCOMPARE(g_log, QStringList{QStringLiteral("END")});
        QCOMPARE(sqlitefile::value(g_database, QStringLiteral("SELECT name FROM address")).toString(),
                 QStringLiteral("Typed before the kill"));
    }

    // Painting leaves threads in Qt's global pool. At the program's end they go, and the
    // end waits until the system has none of them left, not only until Qt has let them
    // go: here one holds on in its thread's own end, past Qt's wait.
    void poolThreadsAreGoneAtTheEnd()
    {
        // Static, because the captureless lambda and the thread-local destructor can only reach
        // objects with static storage. The destructor runs when the pool thread exits, after the
        // task has finished, and blocks on the semaphore until the test releases it.
        static QSemaphore letGo;
        static std::atomic<bool> gone {false};
        struct Lingering {
            ~Lingering()
            {
                letGo.acquire();
                gone = true;
            }
        };
        QThreadPool::globalInstance()->start([] { thread_local Lingering lingering; });
        // If a check returns early, the guard releases the semaphore so the pool thread is not
        // left blocked; it is dismissed before the manual release so the semaphore is not released
        // twice.
        auto release = qScopeGuard([] { letGo.release(); }); // should a check fail
        QThreadPool::globalInstance()->waitForDone(); // Qt is done with its thread

        // Qt is done with the task, but the thread is still held in its thread-local destructor,
        // so endPoolThreads reports failure at its 100 ms deadline.
        QVERIFY(!endPoolThreads(QDeadlineTimer(100)));
        QVERIFY(!gone);
        release.dismiss();
        letGo.release();
        // Once released, the thread can finish its destructor, and endPoolThreads returns true
        // well within its deadline.
        QVERIFY(endPoolThreads(QDeadlineTimer(60000)));
        QVERIFY(gone);
    }

    // Enter clicks the default button from a text box, including keypad Enter, which carries
    // KeypadModifier. On another focused button, Enter clicks that button. A disabled default
    // button makes Enter click nothing. Esc clicks the cancel button wherever focus is.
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
        // The window must be active before focus can be set and key events reach the focused
        // widget.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->cmdOK->setEnabled(defaultEnabled);
        auto *target = w->findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        g_log.clear();

        // The key and modifiers are kept as int in the test data, so they are cast back to Qt
        // types here.
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(g_log, clicks);
    }
};

// Creates the application object and runs the private slots in order, with init and cleanup around
// each test.
QTEST_MAIN(TestForms)
#include "tst_forms.moc"
