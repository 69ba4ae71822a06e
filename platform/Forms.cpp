#include "platform/Forms.h"

#include "platform/DataControl.h"
#include "platform/Units.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace platform {

// --- Form ------------------------------------------------------------------

Form::Form(const QString &name)
    : QWidget(nullptr)
    , m_name(name)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.ico")));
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
    if (forms().loaded(m_name) == this)
        forms().unload(m_name, UnloadMode::TitleBar);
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

Form *Forms::loaded(const QString &name) const
{
    auto it = m_loaded.constFind(name);
    return it == m_loaded.constEnd() ? nullptr : it.value().data();
}

QStringList Forms::loadedNames() const
{
    QStringList names;
    for (auto it = m_loaded.constBegin(); it != m_loaded.constEnd(); ++it)
        if (it.value())
            names.append(it.key());
    return names;
}

Form *Forms::form(const QString &name)
{
    if (Form *f = loaded(name))
        return f;
    auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd())
        return nullptr;

    Form *f = (*factory)();
    m_loaded.insert(name, f);
    for (const auto &t : f->m_timers)
        if (t.enabled)
            t.timer->start();
    for (DataControl *dc : f->m_dataControls)
        dc->open();
    f->Form_Load();
    return f;
}

bool Forms::show(const QString &name)
{
    Form *f = form(name);
    if (!f)
        return false;
    f->show();
    f->raise();
    f->activateWindow();
    return true;
}

void Forms::hide(const QString &name)
{
    if (Form *f = form(name))
        f->hide();
}

bool Forms::unload(const QString &name, UnloadMode mode)
{
    Form *f = loaded(name);
    if (!f)
        return true;
    if (m_unloading.contains(name))
        return false;
    m_unloading.append(name);
    const bool go = f->Form_QueryUnload(mode);
    if (go)
        f->Form_Unload();
    m_unloading.removeAll(name);
    if (!go)
        return false;

    const bool toMenu = mode == UnloadMode::TitleBar && f->returnsToMenuOnClose();
    m_loaded.remove(name);
    finishUnload(f);

    if (toMenu && name != QLatin1String(kMainMenu))
        show(QString::fromLatin1(kMainMenu));
    if (loadedNames().isEmpty())
        end();
    return true;
}

void Forms::stopAndClose(Form *f)
{
    for (const auto &t : f->m_timers)
        t.timer->stop();
    for (DataControl *dc : f->m_dataControls)
        dc->close();
}

void Forms::finishUnload(Form *f)
{
    stopAndClose(f);
    f->hide();
    f->deleteLater();
}

void Forms::endNow()
{
    for (const auto &f : std::as_const(m_loaded)) {
        if (f)
            stopAndClose(f);
    }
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

void Forms::resetForTests()
{
    const auto all = m_loaded;
    m_loaded.clear();
    for (const auto &f : all) {
        if (!f)
            continue;
        stopAndClose(f);
        delete f.data();
    }
    m_states.clear();
    m_unloading.clear();
    m_ended = false;
}

void backToMainMenu(Form *caller)
{
    forms().show(QString::fromLatin1(kMainMenu));
    if (caller)
        forms().hide(caller->formName());
}

} // namespace platform
