#pragma once
// Forms runtime services: the program's windows by name, loaded on first use,
// shown modeless without an owner, hidden with their state, unloaded through
// QueryUnload/Unload; the end of the program when no window is loaded any more.
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>

#include <QPushButton>
class QTimer;

namespace platform {

class DataControl;

// Why a window is asked whether it may unload.
enum class UnloadMode {
    Code,          // unloaded by the program
    TitleBar,      // its own title-bar close
    ParentClosing, // its multi-document parent is closing
    ProgramEnding, // the program is about to end; nothing unloads, the window may refuse
};

enum class Border {
    Sizable,     // sizable with minimise and maximise buttons
    FixedDialog, // fixed size, no minimise/maximise, no taskbar button
};

// Base of every window of the program. A window is in the designed face at 8.25 points,
// regular, the application's default font (useDefaultFont), which its making sets.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(const QString &name);
    ~Form() override;

    const QString &formName() const { return m_name; }

    // --- design -----------------------------------------------------------
    void setClientTwips(int w, int h);
    void placeTwips(int x, int y);
    void setBackColour(quint32 value);
    void setBorder(Border border);
    // Enter clicks the default button (unless the focus is on another button), Esc the cancel button.
    void setDefaultButton(QPushButton *button) { m_default = button; }
    void setCancelButton(QPushButton *button) { m_cancel = button; }
    QPushButton *defaultButton() const { return m_default; }
    QPushButton *cancelButton() const { return m_cancel; }
    // A timer of the window, started at load when enabled; it fires while the window is
    // hidden or minimised and stops when it unloads.
    QTimer *addTimer(const QString &name, int intervalMs, bool enabled = true);
    // A data control of the window: opened at load, closed (pending edits written) at unload.
    void addDataControl(DataControl *control);
    const QList<DataControl *> &dataControls() const { return m_dataControls; }
    // A tool window: its title-bar close unloads it and then shows the main menu,
    // so the user is never left without a window.
    void setReturnsToMenuOnClose(bool on) { m_returnsToMenu = on; }
    bool returnsToMenuOnClose() const { return m_returnsToMenu; }

protected:
    // Event handlers of the window; the defaults do nothing.
    virtual void Form_Load() {}
    // Return false to cancel the unload.
    virtual bool Form_QueryUnload(UnloadMode mode)
    {
        Q_UNUSED(mode);
        return true;
    }
    virtual void Form_Unload() {}

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class Forms;
    struct TimerSpec {
        QTimer *timer;
        bool enabled;
    };
    QString m_name;
    QPointer<QPushButton> m_default;
    QPointer<QPushButton> m_cancel;
    QList<TimerSpec> m_timers;
    QList<DataControl *> m_dataControls;
    bool m_returnsToMenu = false;
};

// Windows come in two kinds. A named window is registered by name with a factory and
// has one instance, made on its first use. A window with many instances (a document
// window, say) is made by its owner and handed to the registry by its pointer: load(),
// show(), hide() and unload() by the instance give it the same load, QueryUnload and
// Unload rules, and it counts as a loaded window for the end of the program. Either kind
// may sit inside a multi-document parent (a QMdiSubWindow in a QMdiArea of another
// window): it is that window's child, closed with it, and shown and hidden with its
// sub-window.
class Forms
{
public:
    using Factory = std::function<Form *()>;

    static Forms &instance();

    void registerForm(const QString &name, Factory factory);
    bool isRegistered(const QString &name) const;
    // Builds every registered window (without loading it) and lists each whose window
    // calls itself by another name than the one it is registered under, as
    // "registered as X, names itself Y". Empty when every name agrees.
    QStringList nameMismatches() const;

    // The window every tool returns to (see backToMainMenu); set by the program.
    void setMainMenu(const QString &name) { m_mainMenu = name; }
    const QString &mainMenu() const { return m_mainMenu; }

    // The window, loaded first when it is not (its use loads it). nullptr for an unknown
    // name, and for a window whose Load handler unloaded it again.
    // Throws std::logic_error when the factory's window names itself otherwise.
    Form *form(const QString &name);
    template <class T> T *get(const QString &name) { return dynamic_cast<T *>(form(name)); }
    // The window when it is loaded; never loads.
    Form *loaded(const QString &name) const;
    bool isLoaded(const QString &name) const { return loaded(name) != nullptr; }
    QStringList loadedNames() const;

    // Modeless show without owner; a visible window comes to the front.
    // Returns false (and shows nothing) for a name that is not registered, and for a
    // window whose Load handler unloaded it.
    bool show(const QString &name);
    // Hides the window; it stays loaded with its contents and timers.
    void hide(const QString &name);
    // QueryUnload (may cancel), Unload, then the window goes; the next use loads it afresh.
    // Returns true when the window is no longer loaded.
    bool unload(const QString &name, UnloadMode mode = UnloadMode::Code);

    // --- windows by instance (many instances of one class, or any loaded window) ---
    // Loads the window when it is not loaded: starts its enabled timers, opens its data
    // controls and runs its Load handler; it counts as loaded before the handler runs.
    // Returns false when the Load handler unloaded it (it is then on its way out).
    bool load(Form *form);
    bool isLoaded(const Form *form) const;
    // Loads the window first when it is not loaded; show() answers false when it is gone.
    bool show(Form *form);
    void hide(Form *form);
    // QueryUnload (may cancel), Unload, then the window is destroyed (deleteLater; with
    // its sub-window when it is a multi-document child). Closing a multi-document parent
    // runs its QueryUnload, each loaded child's QueryUnload (ParentClosing; hidden ones
    // too; one cancel stops it all), each child's Unload, then the parent's Unload.
    // Returns true when the window is no longer loaded.
    bool unload(Form *form, UnloadMode mode = UnloadMode::Code);
    // Every loaded window, named or not, in the order they were loaded.
    QList<Form *> loadedForms() const;
    // The loaded windows that sit inside the parent, in the order they were loaded.
    QList<Form *> children(const Form *parent) const;
    // Runs the QueryUnload of each loaded child of the parent in turn, with the mode;
    // false at the first that refuses (the rest are not asked). Nothing unloads.
    bool queryUnloadChildren(const Form *parent, UnloadMode mode);

    // Asks before the program ends: the QueryUnload of every loaded window that is not a
    // child of another (UnloadMode::ProgramEnding), in load order. False at the first that
    // refuses; nothing unloads either way. A multi-document parent answers for its children.
    // A window whose unload is under way is not asked.
    bool queryEnd();

    // Ends the program at once: no QueryUnload/Unload handler runs, but every data
    // control writes its pending edits so nothing typed is lost (except a control set
    // not to write at the end, see DataControl::setWritesAtProgramEnd).
    void endNow();
    bool hasEnded() const { return m_ended; }
    // What ending does; by default it leaves the event loop.
    void setEndHandler(std::function<void()> handler) { m_endHandler = std::move(handler); }

    // A window's own fields that outlive hiding and unloading, kept for the whole run.
    // One name holds one type: asking it for another throws std::logic_error.
    template <class S> S &state(const QString &name)
    {
        auto it = m_states.find(name);
        if (it == m_states.end())
            it = m_states.insert(name, {std::make_shared<S>(), std::type_index(typeid(S))});
        else if (it->type != std::type_index(typeid(S)))
            throw std::logic_error("the state of window " + name.toStdString() + " is a "
                                   + it->type.name() + ", asked for as a " + typeid(S).name());
        return *std::static_pointer_cast<S>(it->object);
    }

    // The last step of a run, once its event loop has stopped: every data control writes
    // its pending edits, then every loaded window is deleted, with the windows still
    // waiting to be deleted after their unload; no QueryUnload or Unload handler runs.
    // The windows' own fields are forgotten too, so the run leaves nothing allocated.
    void closeDown();

    // Tests: closeDown(), and the registry is ready for the next run.
    void resetForTests();

private:
    Forms() = default;
    struct State {
        std::shared_ptr<void> object;
        std::type_index type;
    };
    // Stops the window's timers and closes its data controls (pending edits written;
    // at the program's end only by the controls that write then).
    static void stopAndClose(Form *form, bool programEnding = false);
    // The window's QueryUnload, guarded against a second unload of it meanwhile.
    bool query(Form *form, UnloadMode mode);
    // The window's Unload, then it leaves the loaded windows and is destroyed.
    void finishUnload(Form *form);
    void forget(Form *form);
    void end();

    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<Form>> m_named;
    QList<QPointer<Form>> m_loaded; // in load order
    QHash<QString, State> m_states;
    QList<const Form *> m_unloading;
    QString m_mainMenu;
    bool m_ended = false;
    std::function<void()> m_endHandler;
};

inline Forms &forms() { return Forms::instance(); }

// The way back from a tool: show the main menu, then hide the window being left.
void backToMainMenu(Form *caller);

// SIGTERM, SIGHUP and SIGINT end the program as endNow() does, from the event loop.
// Call once the application object exists.
void endOnTerminationSignals();

// What the program sets for itself at its start: a write past the file-size limit
// fails rather than ending the program (SIGXFSZ ignored), and no core dump of its
// memory, which holds passwords, is written (RLIMIT_CORE 0, not dumpable).
void guardProcess();

// Ends the threads of Qt's global pool, which painting uses to convert and scale big
// images, and waits until the system has none of them left: Qt lets a pooled thread go
// while it is still finishing, so a process that ends right after would leave it
// running, with what it holds. Call at the program's end, after the last paint.
// False when some thread was still there at the deadline.
bool endPoolThreads(QDeadlineTimer deadline = QDeadlineTimer(10000));

} // namespace platform
