#pragma once
// Forms runtime services: the program's windows by name, loaded on first use,
// shown modeless without an owner, hidden with their state, unloaded through
// QueryUnload/Unload; the end of the program when no window is loaded any more.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include <QPushButton>
class QTimer;

namespace platform {

class DataControl;

enum class UnloadMode { Code, TitleBar, ParentClosing };

enum class Border {
    Sizable,     // sizable with minimise and maximise buttons
    FixedDialog, // fixed size, no minimise/maximise, no taskbar button
};

// Base of every window of the program.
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

class Forms
{
public:
    using Factory = std::function<Form *()>;

    static Forms &instance();

    void registerForm(const QString &name, Factory factory);
    bool isRegistered(const QString &name) const;

    // The window, loaded first when it is not (its use loads it). nullptr for an unknown name.
    Form *form(const QString &name);
    template <class T> T *get(const QString &name) { return dynamic_cast<T *>(form(name)); }
    // The window when it is loaded; never loads.
    Form *loaded(const QString &name) const;
    bool isLoaded(const QString &name) const { return loaded(name) != nullptr; }
    QStringList loadedNames() const;

    // Modeless show without owner; a visible window comes to the front.
    // Returns false (and does nothing) for a name that is not registered.
    bool show(const QString &name);
    // Hides the window; it stays loaded with its contents and timers.
    void hide(const QString &name);
    // QueryUnload (may cancel), Unload, then the window goes; the next use loads it afresh.
    // Returns true when the window is no longer loaded.
    bool unload(const QString &name, UnloadMode mode = UnloadMode::Code);

    // Ends the program at once: no QueryUnload/Unload handler runs, but every data
    // control writes its pending edits so nothing typed is lost.
    void endNow();
    bool hasEnded() const { return m_ended; }
    // What ending does; by default it leaves the event loop.
    void setEndHandler(std::function<void()> handler) { m_endHandler = std::move(handler); }

    // A window's own fields that outlive hiding and unloading, kept for the whole run.
    template <class S> S &state(const QString &name)
    {
        auto it = m_states.find(name);
        if (it == m_states.end())
            it = m_states.insert(name, std::static_pointer_cast<void>(std::make_shared<S>()));
        return *std::static_pointer_cast<S>(it.value());
    }

    // Tests: destroys every window without running handlers and forgets every state.
    void resetForTests();

private:
    Forms() = default;
    // Stops the window's timers and closes its data controls (pending edits written).
    static void stopAndClose(Form *form);
    void finishUnload(Form *form);
    void end();

    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<Form>> m_loaded;
    QHash<QString, std::shared_ptr<void>> m_states;
    QStringList m_unloading;
    bool m_ended = false;
    std::function<void()> m_endHandler;
};

inline Forms &forms() { return Forms::instance(); }

// Name of the main menu window, to which every tool returns.
inline constexpr const char *kMainMenu = "MnuBook";

// The way back from a tool: show the main menu, then hide the window being left.
void backToMainMenu(Form *caller);

} // namespace platform
