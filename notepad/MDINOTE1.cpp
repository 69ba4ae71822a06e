/*
 * Notepad-wide commands over state that platform::forms() keeps per run: a table of slot states
 * and a list of window pointers, both indexed by slot, where slot 0 names no document. The slot
 * functions keep the list as long as the table through matchBounds(). Change flags are read and
 * written in the states by a window's slot(). The remaining commands reach windows through Frame()
 * and its active document: the toolbar mark and strip, the edit images, the recent-file menus,
 * find-next and the clipboard.
 */
#include "notepad/MDINOTE1.h"

#include "notepad/FILOPEN.h"
#include "notepad/frmMDI.h"
#include "notepad/frmNotePad.h"
#include "notepad/RecentFiles.h"
#include "notepad/TextBox.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>

namespace notepad::MDINOTE1 {

namespace {

// The module's state lives as long as the run (tests start a new run afresh).
struct Module {
    DocumentSlots states;
    QList<QPointer<frmNotePad>> documents;
};

Module &module()
{
    return platform::forms().state<Module>(QStringLiteral("MDINOTE1"));
}

// Keeps the windows' table as long as the states' table.
void matchBounds()
{
    Module &m = module();
    // An upperBound of 3 gives four elements, 0 to 3; a bound below 0 gives an empty list.
    m.documents.resize(qMax(m.states.upperBound() + 1, 0));
}

} // namespace

DocumentSlots &DocumentStates()
{
    return module().states;
}

QList<QPointer<frmNotePad>> &Documents()
{
    return module().documents;
}

void MakeFirstSlot()
{
    Module &m = module();
    m.states.reset(1);
    // reset(1) gives states 0 to 1, matching the two window elements.
    m.documents = QList<QPointer<frmNotePad>>(2);
}

qint16 FindFreeSlot()
{
    const qint16 i = module().states.takeFreeSlot();
    // takeFreeSlot may add a slot at the end, so the window list grows to match before any caller
    // indexes it.
    matchBounds();
    return i;
}

qint16 TakeSlot()
{
    const qint16 i = FindFreeSlot();
    // kNoSlot is still returned after the message, so each caller checks it.
    if (i == DocumentSlots::kNoSlot)
        platform::msgBox(QStringLiteral("Открыто %1 документов, больше открыть нельзя. Закройте ненужные окна.")
                             .arg(DocumentSlots::kMaxSlot),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    return i;
}

qint16 AnyDocumentOpen()
{
    return module().states.anyInUse();
}

frmNotePad *LoadDocument(int slot)
{
    Module &m = module();
    frmMDI *frame = Frame();
    // Without a loaded frame no window can be adopted.
    if (!frame || !m.states.isSlot(slot))
        return nullptr;
    matchBounds();
    QPointer<frmNotePad> &element = m.documents[slot];
    // A freed slot's window went with its unload; the slot's next document loads afresh.
    if (!element || !platform::forms().isLoaded(element)) {
        element = new frmNotePad();
        frame->adopt(element);
        platform::forms().load(element);
    }
    // Tag is set each time, for a reused window too.
    element->setTag(QString::number(slot));
    return element;
}

void NewDocument()
{
    if (!Frame())
        return;
    const qint16 i = TakeSlot();
    if (i == DocumentSlots::kNoSlot)
        return;
    // A reused slot does not carry the flag of the document that used it before.
    DocumentStates()[i].Changed = kFalse;
    frmNotePad *document = LoadDocument(i);
    if (!document)
        return;
    // Slot 3 gives the caption "Untitled:3".
    document->setCaption(QStringLiteral("Untitled:") + QString::number(i));
    Frame()->showDocument(document);
    ShowEditButtons(true);
}

void SetChanged(const frmNotePad *window, bool changed)
{
    if (const int i = window ? window->slot() : 0)
        DocumentStates()[i].Changed = changed ? kTrue : kFalse;
}

bool IsChanged(const frmNotePad *window)
{
    const int i = window ? window->slot() : 0;
    // Any value other than kFalse counts as changed; a window without a slot reads as unchanged.
    return i != 0 && DocumentStates()[i].Changed != kFalse;
}

QList<frmNotePad *> LoadedDocuments()
{
    QList<frmNotePad *> loaded;
    const Module &m = module();
    for (int i = 1; i < m.documents.size(); ++i)
        if (m.states[i].Closed == kFalse && platform::forms().isLoaded(m.documents[i]))
            loaded.append(m.documents[i]);
    return loaded;
}

frmMDI *Frame()
{
    // A lookup among loaded forms; qobject_cast gives null unless the form found is an frmMDI.
    return qobject_cast<frmMDI *>(platform::forms().loaded(QString::fromLatin1(frmMDI::kName)));
}

frmNotePad *ActiveDocument()
{
    frmMDI *frame = Frame();
    return frame ? frame->activeDocument() : nullptr;
}

void ShowEditButtons(bool visible)
{
    if (frmMDI *frame = Frame()) {
        frame->imgCutButton->setVisible(visible);
        frame->imgCopyButton->setVisible(visible);
        frame->imgPasteButton->setVisible(visible);
    }
}

void RefreshRecentMenus()
{
    if (frmMDI *frame = Frame())
        recent::showEntries(frame->recentItems(), DocumentRecentItems());
}

QList<RecentItems *> DocumentRecentItems()
{
    QList<RecentItems *> items;
    for (frmNotePad *document : LoadedDocuments())
        items.append(&document->recentItems());
    return items;
}

bool ToolbarShown()
{
    const frmMDI *frame = Frame();
    return frame && !frame->picToolbar->isHidden();
}

void RecentItemChosen(RecentItems &items, int index)
{
    // The caption is the file name itself, as showEntries set it.
    FILOPEN::OpenFileInNewWindow(items.caption(index));
    RefreshRecentMenus();
}

namespace {

// The toolbar item of the frame or of a document window.
QAction *toolbarItem(platform::Form *window)
{
    // Any other form gives null, and the toolbar commands then do nothing.
    if (auto *frame = qobject_cast<frmMDI *>(window))
        return frame->mnuOToolbar;
    if (auto *document = qobject_cast<frmNotePad *>(window))
        return document->mnuOToolbar;
    return nullptr;
}

} // namespace

void ToolbarMenuOpening(platform::Form *window)
{
    if (QAction *item = toolbarItem(window))
        item->setChecked(ToolbarShown());
}

void ToolbarItemChosen(platform::Form *window)
{
    if (QAction *item = toolbarItem(window))
        item->setChecked(!item->isChecked());
    ToggleToolbar(window);
}

void ToggleToolbar(platform::Form *window)
{
    frmMDI *frame = Frame();
    QAction *item = toolbarItem(window);
    if (!frame || !item)
        return;
    item->setChecked(!item->isChecked());
    if (window != frame)
        frame->mnuOToolbar->setChecked(item->isChecked());
    frame->picToolbar->setVisible(item->isChecked());
}

namespace {

// The text box of the frame's active document window, if there is one.
TextBox *activeTextBox()
{
    frmNotePad *document = ActiveDocument();
    return document ? document->Text1 : nullptr;
}

} // namespace

FindState &findState()
{
    // A function-local static rather than part of Module, so a new run does not reset it.
    static FindState state;
    return state;
}

void FindNextMatch()
{
    TextBox *target = activeTextBox();
    if (!target)
        return;
    FindState &state = findState();
    // Copied before the search, so the selection length and the message use the text as it was
    // searched.
    const QString needle = state.findText;
    const auto found = FindRule::next(state, target->characters(), target->selStart());
    if (found) {
        target->setSelStart(*found);
        // Found at 10 with "abc", the selection covers 10 to 12.
        target->setSelLength(needle.size());
    } else {
        platform::msgBox(QStringLiteral("Cannot find \"") + needle + u'"', platform::MsgButtons::OK,
                         platform::MsgIcon::None, platform::appTitle());
    }
}

void CopySelection()
{
    if (TextBox *target = activeTextBox())
        QApplication::clipboard()->setText(target->selText());
}

void CutSelection()
{
    if (TextBox *target = activeTextBox()) {
        QApplication::clipboard()->setText(target->selText());
        // The selection is removed only after it went to the clipboard.
        target->replaceSelection(QString());
    }
}

void PasteClipboard()
{
    if (TextBox *target = activeTextBox())
        target->replaceSelection(QApplication::clipboard()->text());
}

} // namespace notepad::MDINOTE1
