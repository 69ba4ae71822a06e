#include "platform/Forms.h"

#include "platform/DataControl.h"
#include "platform/Units.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSocketNotifier>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

// --- Form ------------------------------------------------------------------

Form::Form(const QString &name)
    : QWidget(nullptr)
    , m_name(name)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.ico")));
    // A test's windows, made without the program's start, look as the program's do.
    useDefaultFont();
    setFont(designFont());
}

Form::~Form() = default;

void Form::setClientTwips(int w, int h)
{
    resize(twips(w), twips(h));
}

void Form::placeTwips(int x, int y)
{
    move(twips(x), twips(y));
}

void Form::setBackColour(quint32 value)
{
    fillBack(this, value);
}

void Form::setBorder(Border border)
{
    switch (border) {
    case Border::Sizable:
        setWindowFlags(Qt::Window);
        break;
    case Border::FixedDialog:
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                       | Qt::WindowCloseButtonHint);
        setFixedSize(size());
        break;
    }
}

QTimer *Form::addTimer(const QString &name, int intervalMs, bool enabled)
{
    auto *timer = new QTimer(this);
    timer->setObjectName(name);
    timer->setInterval(intervalMs);
    m_timers.append({timer, enabled});
    return timer;
}

void Form::addDataControl(DataControl *control)
{
    m_dataControls.append(control);
}

void Form::closeEvent(QCloseEvent *event)
{
    // The title-bar close is an unload; the registry decides whether the window goes.
    event->ignore();
    if (forms().isLoaded(this))
        forms().unload(this, UnloadMode::TitleBar);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad's Enter comes with the keypad modifier: it is Enter all the same.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        if (auto *focused = qobject_cast<QPushButton *>(focusWidget()); focused && focused->isEnabled()) {
            focused->click();
            return;
        }
        if (m_default && m_default->isEnabled() && m_default->isVisible()) {
            m_default->click();
            return;
        }
    } else if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (m_cancel && m_cancel->isEnabled() && m_cancel->isVisible()) {
            m_cancel->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// --- Forms -----------------------------------------------------------------

namespace {

// The sub-window that holds a multi-document child, else nullptr.
QMdiSubWindow *subWindowOf(const Form *form)
{
    return qobject_cast<QMdiSubWindow *>(form->parentWidget());
}

// What shows and hides on screen for the window: its sub-window, or itself.
QWidget *frameOf(Form *form)
{
    if (QMdiSubWindow *sub = subWindowOf(form))
        return sub;
    return form;
}

bool isInside(const QWidget *parent, const QWidget *widget)
{
    for (const QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (w == parent)
            return true;
    return false;
}

} // namespace

Forms &Forms::instance()
{
    static Forms registry;
    return registry;
}

void Forms::registerForm(const QString &name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

bool Forms::isRegistered(const QString &name) const
{
    return m_factories.contains(name);
}

QStringList Forms::nameMismatches() const
{
    QStringList out;
    for (auto it = m_factories.constBegin(); it != m_factories.constEnd(); ++it) {
        std::unique_ptr<Form> built(it.value()());
        if (built->formName() != it.key())
            out.append(QStringLiteral("registered as %1, names itself %2").arg(it.key(), built->formName()));
    }
    out.sort();
    return out;
}

Form *Forms::loaded(const QString &name) const
{
    Form *f = m_named.value(name).data();
    return f && isLoaded(f) ? f : nullptr;
}

QStringList Forms::loadedNames() const
{
    QStringList names;
    for (auto it = m_named.constBegin(); it != m_named.constEnd(); ++it)
        if (it.value() && isLoaded(it.value()))
            names.append(it.key());
    return names;
}

bool Forms::isLoaded(const Form *f) const
{
    if (!f)
        return false;
    for (const auto &p : m_loaded)
        if (p == f)
            return true;
    return false;
}

QList<Form *> Forms::loadedForms() const
{
    QList<Form *> out;
    for (const auto &p : m_loaded)
        if (p)
            out.append(p);
    return out;
}

QList<Form *> Forms::children(const Form *parent) const
{
    QList<Form *> out;
    for (Form *f : loadedForms())
        if (isInside(parent, f))
            out.append(f);
    return out;
}

Form *Forms::form(const QString &name)
{
    if (Form *f = loaded(name))
        return f;
    auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd())
        return nullptr;

    Form *f = (*factory)();
    if (f->formName() != name) {
        const std::string message = "window registered as " + name.toStdString() + " names itself "
                                    + f->formName().toStdString();
        delete f;
        throw std::logic_error(message);
    }
    m_named.insert(name, f);
    return load(f) ? f : nullptr;
}

bool Forms::load(Form *f)
{
    if (!f)
        return false;
    if (isLoaded(f))
        return true;
    // Loaded before its Load handler runs, so that what the handler touches of its own
    // window finds this one and does not load a second copy.
    m_loaded.append(f);
    for (const auto &t : f->m_timers)
        if (t.enabled)
            t.timer->start();
    for (DataControl *dc : f->m_dataControls)
        dc->open();
    f->Form_Load();
    return isLoaded(f);
}

bool Forms::show(const QString &name)
{
    Form *f = form(name);
    return f && show(f);
}

bool Forms::show(Form *f)
{
    if (!load(f))
        return false;
    QWidget *frame = frameOf(f);
    frame->show();
    f->show();
    frame->raise();
    if (QMdiSubWindow *sub = subWindowOf(f); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        f->activateWindow();
    return true;
}

void Forms::hide(const QString &name)
{
    if (Form *f = form(name))
        hide(f);
}

void Forms::hide(Form *f)
{
    if (load(f))
        frameOf(f)->hide();
}

bool Forms::unload(const QString &name, UnloadMode mode)
{
    Form *f = loaded(name);
    return !f || unload(f, mode);
}

bool Forms::query(Form *f, UnloadMode mode)
{
    // A window already on its way out (its question still open) refuses a second unload.
    if (m_unloading.contains(f))
        return false;
    m_unloading.append(f);
    const QPointer<Form> guard = f;
    const bool go = f->Form_QueryUnload(mode);
    m_unloading.removeOne(f);
    return go && guard;
}

bool Forms::queryUnloadChildren(const Form *parent, UnloadMode mode)
{
    QList<QPointer<Form>> kids;
    for (Form *k : children(parent))
        kids.append(k);
    for (const auto &k : kids)
        if (k && isLoaded(k) && !query(k, mode))
            return false;
    return true;
}

bool Forms::unload(Form *f, UnloadMode mode)
{
    if (!isLoaded(f))
        return true;
    if (m_unloading.contains(f))
        return false;
    m_unloading.append(f);
    bool go = f->Form_QueryUnload(mode) && queryUnloadChildren(f, UnloadMode::ParentClosing);
    if (go) {
        QList<QPointer<Form>> kids;
        for (Form *k : children(f))
            kids.append(k);
        for (const auto &k : kids)
            if (k && isLoaded(k) && !m_unloading.contains(k)) {
                m_unloading.append(k);
                finishUnload(k);
                m_unloading.removeOne(k);
            }
        finishUnload(f);
    }
    m_unloading.removeOne(f);
    if (!go)
        return false;

    const QString menu = m_mainMenu;
    if (mode == UnloadMode::TitleBar && f->returnsToMenuOnClose() && !menu.isEmpty()
        && f->formName() != menu)
        show(menu);
    if (loadedForms().isEmpty())
        end();
    return true;
}

bool Forms::queryEnd()
{
    QList<QPointer<Form>> tops;
    const QList<Form *> all = loadedForms();
    for (Form *f : all) {
        const bool child = std::any_of(all.begin(), all.end(), [f](Form *p) { return isInside(p, f); });
        if (!child)
            tops.append(f);
    }
    // A window whose own unload is under way is deciding already (its title-bar close may
    // be what asks for the end): it is not asked again.
    for (const auto &f : tops)
        if (f && isLoaded(f) && !m_unloading.contains(f) && !query(f, UnloadMode::ProgramEnding))
            return false;
    return true;
}

void Forms::stopAndClose(Form *f, bool programEnding)
{
    for (const auto &t : f->m_timers)
        t.timer->stop();
    for (DataControl *dc : f->m_dataControls) {
        if (programEnding)
            dc->closeAtProgramEnd();
        else
            dc->close();
    }
}

void Forms::finishUnload(Form *f)
{
    f->Form_Unload();
    forget(f);
    stopAndClose(f);
    QWidget *frame = frameOf(f);
    frame->hide();
    frame->deleteLater();
}

void Forms::forget(Form *f)
{
    m_loaded.removeIf([f](const QPointer<Form> &p) { return !p || p == f; });
    for (auto it = m_named.begin(); it != m_named.end();) {
        if (!it.value() || it.value() == f)
            it = m_named.erase(it);
        else
            ++it;
    }
}

void Forms::endNow()
{
    for (Form *f : loadedForms())
        stopAndClose(f, true);
    end();
}

void Forms::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_endHandler)
        m_endHandler();
    else
        QCoreApplication::exit(0);
}

void Forms::closeDown()
{
    const QList<QPointer<Form>> all = m_loaded;
    m_loaded.clear();
    m_named.clear();
    m_unloading.clear();
    // Every edit is written before any window goes.
    for (const auto &f : all)
        if (f)
            stopAndClose(f);
    // A multi-document parent takes its children with it; a child goes with its sub-window.
    for (const auto &f : all)
        if (f)
            delete frameOf(f);
    m_states.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Forms::resetForTests()
{
    closeDown();
    m_ended = false;
}

void backToMainMenu(Form *caller)
{
    forms().show(forms().mainMenu());
    if (caller)
        forms().hide(caller);
}

// --- the end on a termination signal ---------------------------------------

namespace {

int g_signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int signal)
{
    // Only what is safe in a signal handler: one byte down the pipe.
    const unsigned char byte = static_cast<unsigned char>(signal);
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void endOnTerminationSignals()
{
    if (g_signalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        qWarning("no pipe for the termination signals: %s", strerror(errno));
        return;
    }
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        unsigned char byte;
        while (::read(g_signalPipe[0], &byte, 1) > 0) {
        }
        forms().endNow();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a call that blocks the user-interface thread returns with EINTR
    // rather than waiting on, so that the thread gets back to the event loop, which
    // runs the end. Our own reads and writes of files retry on EINTR.
    action.sa_flags = 0;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

void guardProcess()
{
    // A file that would grow past the file-size limit: the write fails ("File too
    // large") and the save or record write fails as on a full disk, rather than the
    // signal ending the program with every unsaved edit.
    std::signal(SIGXFSZ, SIG_IGN);
    // The memory of a logged-in program holds the password and the keeper's shown
    // passwords: no core dump of it is ever written, and no other process of the user
    // may read its memory.
    const rlimit none = {0, 0};
    if (::setrlimit(RLIMIT_CORE, &none) != 0)
        qWarning("core dumps stay on: %s", strerror(errno));
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        qWarning("the program stays dumpable: %s", strerror(errno));
}

// --- the end of the pool's threads -----------------------------------------

namespace {

// Whether the system still lists a thread of this process under the name Qt gives
// the threads of its pools.
bool aPooledThreadIsLeft()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Thread (pooled)")
            return true;
    }
    return false;
}

} // namespace

bool endPoolThreads(QDeadlineTimer deadline)
{
    // Qt's own wait ends with the threads' run, not with the threads: each is let go to
    // finish on its own, and is gone only when the system no longer lists it.
    if (!QThreadPool::globalInstance()->waitForDone(int(qMin<qint64>(deadline.remainingTime(), INT_MAX))))
        return false;
    while (aPooledThreadIsLeft()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

} // namespace platform
