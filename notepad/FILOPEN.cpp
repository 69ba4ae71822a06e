#include "notepad/FILOPEN.h"

#include "notepad/DocumentFile.h"
#include "notepad/MDINOTE1.h"
#include "notepad/RecentFiles.h"
#include "notepad/TextBox.h"
#include "notepad/frmMDI.h"
#include "notepad/frmNotePad.h"
#include "platform/Dialogs.h"

#include <QFileInfo>

using namespace platform;

namespace notepad::FILOPEN {

bool IsUntitled(const QString &caption)
{
    return caption.left(8) == QLatin1String("Untitled") || caption == frmNotePad::designCaption();
}

void ChooseAndOpenFile()
{
    const std::optional<QString> path = openFileName();
    if (!path)
        return; // cancelled: nothing opened, nothing recorded
    OpenFileInNewWindow(*path);
    RememberRecentFile(*path);
}

QString AskSaveFileName()
{
    return saveFileName().value_or(QString());
}

void OpenFileInNewWindow(const QString &path)
{
    frmMDI *frame = MDINOTE1::Frame();
    if (!frame)
        return;
    // A file that cannot be read is reported before any slot is taken. Only a regular
    // file is opened, and nothing waits: a pipe or a device is refused at once.
    const auto codePage = CodePage::forName(notepad::codePage());
    QByteArray bytes;
    QString error;
    if (!DocumentFile::read(path, *codePage, &bytes, &error)) {
        msgBox(error);
        return;
    }

    const qint16 i = MDINOTE1::TakeSlot();
    if (i == DocumentSlots::kNoSlot)
        return;
    // The Tag comes before the text, so the change handler finds its slot. The text box
    // shows the hourglass while the rest of a big file comes in.
    frmNotePad *document = MDINOTE1::LoadDocument(i);
    if (!document)
        return;
    document->Text1->loadBytes(std::move(bytes), codePage);
    document->setCaption(path.toUpper());
    document->setFilePath(QFileInfo(path).absoluteFilePath());
    MDINOTE1::DocumentStates()[i].Changed = kFalse;
    frame->showDocument(document);
    MDINOTE1::ShowEditButtons(true);
    // Bytes that a save would change may lie anywhere in the file: a big file warns
    // when the whole of it is in, once the load has returned to the event loop.
    TextBox *box = document->Text1;
    const auto warn = [box] {
        if (const QString warning = box->loadWarning(); !warning.isEmpty())
            msgBox(warning, MsgButtons::OK, MsgIcon::Exclamation, appTitle());
    };
    if (box->isLoading())
        QObject::connect(box, &TextBox::loaded, box, warn,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    else
        warn();
}

bool SaveDocument(frmNotePad *window, const QString &path)
{
    if (!window)
        return false;
    // The text box shows the hourglass while it writes.
    QString error;
    QString notice;
    if (!window->Text1->saveFile(path, &error, &notice)) {
        msgBox(error, MsgButtons::OK, MsgIcon::Exclamation, appTitle());
        return false;
    }
    // Saved, but given to this user: its owner has to hear of it.
    if (!notice.isEmpty())
        msgBox(notice, MsgButtons::OK, MsgIcon::Exclamation, appTitle());
    window->setCaption(path.toUpper());
    window->setFilePath(QFileInfo(path).absoluteFilePath());
    MDINOTE1::SetChanged(window, false);
    return true;
}

void Save(frmNotePad *window)
{
    if (!window)
        return;
    // A document of a file is written to its real path; the caption only shows it.
    const QString name = IsUntitled(window->Caption()) || window->filePath().isEmpty()
        ? AskSaveFileName()
        : window->filePath();
    if (!name.isEmpty())
        SaveDocument(window, name);
}

void SaveAs(frmNotePad *window)
{
    if (!window)
        return;
    const QString name = AskSaveFileName();
    if (name.isEmpty())
        return;
    SaveDocument(window, name);
    RememberRecentFile(name);
}

bool CloseQuestion(frmNotePad *window)
{
    if (!window || !MDINOTE1::IsChanged(window))
        return true;
    const frmMDI *frame = MDINOTE1::Frame();
    const QString text = QStringLiteral("Файл [") + window->Caption() + QStringLiteral("] не сохранен.")
        + QChar(10) + QChar(13) + QStringLiteral("Сохранить файл?");
    const MsgResult answer = msgBox(text, MsgButtons::YesNoCancel, MsgIcon::Exclamation,
                                    frame ? frame->windowTitle() : QStringLiteral("Блокнот"), 0);
    switch (answer) {
    case MsgResult::No:
        return true; // closes unsaved; the flag stays until the slot is taken again
    case MsgResult::Yes: {
        // Always asks for a name, also for a document that has a file.
        const QString name = AskSaveFileName();
        if (name.isEmpty())
            return false;
        // A failed save keeps the window open with its text and its flag.
        return SaveDocument(window, name);
    }
    default:
        return false;
    }
}

void RememberRecentFile(const QString &path)
{
    if (frmMDI *frame = MDINOTE1::Frame())
        recent::remember(path, frame->recentItems(), MDINOTE1::DocumentRecentItems());
}

} // namespace notepad::FILOPEN
