#pragma once
// What the notepad's window tests share: the program's windows registered, the main
// menu's "Блокнот" that opens the notepad, answered boxes and file dialogs, a
// temporary folder for the files, and the end of the program observed instead of
// carried out.
#include "app/Windows.h"
#include "notepad/FILOPEN.h"
#include "notepad/MDINOTE1.h"
#include "notepad/TextBox.h"
#include "notepad/frmMDI.h"
#include "notepad/frmNotePad.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Profile.h"
#include "platform/Settings.h"
#include "shell/MnuBook.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace npfixture {

using notepad::frmMDI;
using notepad::frmNotePad;
namespace MDINOTE1 = notepad::MDINOTE1;

class Run
{
public:
    bool ended = false;
    std::unique_ptr<QTemporaryDir> dir;

    // The home of this test program: its config folder, with the notepad's recent-file
    // list, is its own, so test programs running side by side never share a file.
    static QTemporaryDir &home()
    {
        static QTemporaryDir dir;
        return dir;
    }

    // A run keeps the recent-file list of the runs before it unless it is told otherwise.
    void start(bool freshRecentList = true)
    {
        QVERIFY(home().isValid());
        qputenv("HOME", QFile::encodeName(home().path()));
        if (freshRecentList)
            QFile::remove(platform::profilePath(QStringLiteral("MDINOTE.INI")));
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(platform::settings::iniPath().startsWith(home().path()));
        // The notepad's settings as they are by default.
        QSettings(platform::settings::iniPath(), QSettings::IniFormat).remove(QStringLiteral("Notepad"));
        platform::forms().resetForTests();
        platform::forms().setEndHandler([this] { ended = true; });
        ended = false;
        platform::dialogs_test::enable();
        platform::dialogs_test::reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void finish()
    {
        platform::forms().resetForTests();
        platform::dialogs_test::reset();
        dir.reset();
    }
    QString path(const QString &name) const { return dir->filePath(name); }
};

inline void registerWindows()
{
    app::registerWindows();
}

inline shell::MnuBook *mainMenu()
{
    return platform::forms().get<shell::MnuBook>(QStringLiteral("MnuBook"));
}

// The main menu shown and its "Блокнот" clicked.
inline frmMDI *openNotepad()
{
    shell::MnuBook *menu = mainMenu();
    menu->Timer1->stop();
    platform::forms().show(QStringLiteral("MnuBook"));
    QTest::mouseClick(menu->Command5, Qt::LeftButton);
    return MDINOTE1::Frame();
}

inline frmNotePad *document(int slot)
{
    // The window of the slot while it is loaded.
    auto &docs = MDINOTE1::Documents();
    frmNotePad *doc = slot < docs.size() ? docs.at(slot).data() : nullptr;
    return platform::forms().isLoaded(doc) ? doc : nullptr;
}

inline QMdiSubWindow *subWindow(frmNotePad *doc)
{
    return qobject_cast<QMdiSubWindow *>(doc->parentWidget());
}

inline bool shown(frmNotePad *doc)
{
    return doc && subWindow(doc) && subWindow(doc)->isVisibleTo(MDINOTE1::Frame()->mdiArea);
}

// Types the text into the document's text box, one key at a time (Cyrillic too).
inline void type(frmNotePad *doc, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, doc->Text1, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The captions of the menus on the frame's menu bar.
inline QStringList menuBarTitles(frmMDI *frame)
{
    QStringList titles;
    for (QAction *a : frame->menuBar->actions())
        titles << a->text();
    return titles;
}

inline QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

inline const QList<platform::dialogs_test::MsgBoxCall> &boxes()
{
    return platform::dialogs_test::msgBoxCalls();
}

// The file dialogs asked for, and the answers they will give (std::nullopt: cancel).
inline const QList<platform::dialogs_test::FileDialogCall> &fileDialogs()
{
    return platform::dialogs_test::fileDialogCalls();
}
inline void answerFileDialog(std::optional<QString> answer)
{
    platform::dialogs_test::queueFileDialog(std::move(answer));
}

// The close question's text for a caption.
inline QString closeQuestion(const QString &caption)
{
    return QStringLiteral("Файл [") + caption + QStringLiteral("] не сохранен.\n\rСохранить файл?");
}

} // namespace npfixture
