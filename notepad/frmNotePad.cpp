/*
 * The document window builds its text box and its own menu bar of popup menus, and wires each item
 * to a handler that mostly passes the work on to MDINOTE1, FILOPEN, the edit and font helpers, or
 * the frame reached through MDINOTE1::Frame(). The menus are kept in m_menus and deleted in the
 * destructor; the frame reads them through menus() to show them while this window is active. An
 * event filter on Text1 sends the clipboard keys and the context menu's cut, copy and paste to the
 * edit menu's items, so each path runs the same handlers. The window's slot, read from its Tag,
 * ties it to an entry of MDINOTE1's document states, which Form_Unload marks closed. Font items
 * after the first are added in Form_Load, after construction.
 */
#include "notepad/frmNotePad.h"

#include "notepad/EditCommands.h"
#include "notepad/FILOPEN.h"
#include "notepad/FontMenu.h"
#include "notepad/MDINOTE1.h"
#include "notepad/TextBox.h"
#include "notepad/frmFind.h"
#include "notepad/frmMDI.h"
#include "platform/Controls.h"
#include "platform/Menus.h"
#include "platform/Units.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPalette>

using namespace platform;

namespace notepad {

QString frmNotePad::designCaption()
{
    return QStringLiteral("Untiled");
}

frmNotePad::frmNotePad()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(designCaption());
    setBackColour(0x80000005);
    paintText(this, 0x80000008);
    setFont(designFont(8.25, true));
    // The client area is set to 7920 by 6315 twips, the same size sizeHint reports.
    setClientTwips(7920, 6315);

    // Text1 must exist before the connections below, which take its signals and install the filter
    // on it.
    fillText1();

    // The menu bar, in its designed order; the frame shows it while this window is active.
    // The menus are popups of their own, deleted with it.
    auto addMenu = [this](const QString &name, const QString &title) {
        QMenu *menu = makeMenu(name, title);
        m_menus.append(menu);
        return menu;
    };
    mnuFile = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&Файл"));
    mnuFNew = addItem(mnuFile, QStringLiteral("mnuFNew"), QStringLiteral("&Новый"));
    mnuFOpen = addItem(mnuFile, QStringLiteral("mnuFOpen"), QStringLiteral("&Открыть"));
    mnuFClose = addItem(mnuFile, QStringLiteral("mnuFClose"), QStringLiteral("&Отмена"));
    mnuFSave = addItem(mnuFile, QStringLiteral("mnuFSave"), QStringLiteral("&Сохранить"));
    mnuFSaveAs = addItem(mnuFile, QStringLiteral("mnuFSaveAs"), QStringLiteral("Сохранить &как..."));
    mnuFSep = addSeparator(mnuFile, QStringLiteral("mnuFSep"));
    mnuFExit = addItem(mnuFile, QStringLiteral("mnuFExit"), QStringLiteral("Выход"));
    // The recent-file items are made on mnuFile once its other items are in place, and
    // mnuRecentFile is filled from the same object's actions, so both name the same items.
    m_recentItems = std::make_unique<RecentMenuItems>(mnuFile, [this](int i) { mnuRecentFile_Click(i); });
    mnuRecentFile = m_recentItems->actions();

    mnuEdit = addMenu(QStringLiteral("mnuEdit"), QStringLiteral("&Правка"));
    mnuECut = addItem(mnuEdit, QStringLiteral("mnuECut"), QStringLiteral("Отменить"), QKeySequence(QStringLiteral("Ctrl+X")));
    mnuECopy = addItem(mnuEdit, QStringLiteral("mnuECopy"), QStringLiteral("&Копировать"), QKeySequence(QStringLiteral("Ctrl+C")));
    mnuEPaste = addItem(mnuEdit, QStringLiteral("mnuEPaste"), QStringLiteral("&Вставить"), QKeySequence(QStringLiteral("Ctrl+V")));
    mnuEDelete = addItem(mnuEdit, QStringLiteral("mnuEDelete"), QStringLiteral("Удалить"), QKeySequence(Qt::Key_Delete));
    mnuESep1 = addSeparator(mnuEdit, QStringLiteral("mnuESep1"));
    mnuESelectAll = addItem(mnuEdit, QStringLiteral("mnuESelectAll"), QStringLiteral("Выделить &Всё"));
    mnuETime = addItem(mnuEdit, QStringLiteral("mnuETime"), QStringLiteral("Время/&Дата"));

    mnuSearch = addMenu(QStringLiteral("mnuSearch"), QStringLiteral("&Поиск"));
    mnuSFind = addItem(mnuSearch, QStringLiteral("mnuSFind"), QStringLiteral("&Искать"));
    mnuSFindNext = addItem(mnuSearch, QStringLiteral("mnuSFindNext"), QStringLiteral("Искать &Далее"), QKeySequence(Qt::Key_F3));

    mnuOptions = addMenu(QStringLiteral("mnuOptions"), QStringLiteral("&Настройка"));
    mnuOToolbar = addItem(mnuOptions, QStringLiteral("mnuOToolbar"), QStringLiteral("&Покозать кнопки"));
    // mnuOptions' aboutToShow, connected below, calls MDINOTE1::ToolbarMenuOpening each time the
    // menu opens.
    mnuOToolbar->setCheckable(true);
    mnuFont = addSubmenu(mnuOptions, QStringLiteral("mnuFont"), QStringLiteral("&Шрифт"));
    // Only font item 0 is made here; Form_Load adds the others under keys from 1.
    mnuFontName.insert(0, addItem(mnuFont, elementName(QStringLiteral("mnuFontName"), 0), QStringLiteral("Выбрать шрифт")));

    mnuWindow = addMenu(QStringLiteral("mnuWindow"), QStringLiteral("&Окно"));
    mnuWCascade = addItem(mnuWindow, QStringLiteral("mnuWCascade"), QStringLiteral("&Меньше"));
    mnuWTile = addItem(mnuWindow, QStringLiteral("mnuWTile"), QStringLiteral("&Больше"));

    mnuHelp = addMenu(QStringLiteral("mnuHelp"), QStringLiteral("Помощь"));
    mnuAbout = addItem(mnuHelp, QStringLiteral("mnuAbout"), QStringLiteral("О программе"));

    connect(Text1, &TextBox::changed, this, &frmNotePad::Text1_Change);
    connect(mnuFNew, &QAction::triggered, this, &frmNotePad::mnuFNew_Click);
    connect(mnuFOpen, &QAction::triggered, this, &frmNotePad::mnuFOpen_Click);
    connect(mnuFClose, &QAction::triggered, this, &frmNotePad::mnuFClose_Click);
    connect(mnuFSave, &QAction::triggered, this, &frmNotePad::mnuFSave_Click);
    connect(mnuFSaveAs, &QAction::triggered, this, &frmNotePad::mnuFSaveAs_Click);
    connect(mnuFExit, &QAction::triggered, this, &frmNotePad::mnuFExit_Click);
    connect(mnuWCascade, &QAction::triggered, this, &frmNotePad::mnuWCascade_Click);
    connect(mnuWTile, &QAction::triggered, this, &frmNotePad::mnuWTile_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmNotePad::mnuAbout_Click);
    connect(mnuECut, &QAction::triggered, this, &frmNotePad::mnuECut_Click);
    connect(mnuECopy, &QAction::triggered, this, &frmNotePad::mnuECopy_Click);
    connect(mnuEPaste, &QAction::triggered, this, &frmNotePad::mnuEPaste_Click);
    connect(mnuEDelete, &QAction::triggered, this, &frmNotePad::mnuEDelete_Click);
    connect(mnuESelectAll, &QAction::triggered, this, &frmNotePad::mnuESelectAll_Click);
    connect(mnuETime, &QAction::triggered, this, &frmNotePad::mnuETime_Click);
    connect(mnuSFind, &QAction::triggered, this, &frmNotePad::mnuSFind_Click);
    connect(mnuSFindNext, &QAction::triggered, this, &frmNotePad::mnuSFindNext_Click);
    // The edit menu owns its keys: the text box's own cut, copy, paste and delete never
    // see them, and the box's focus keeps the find dialog in front.
    Text1->installEventFilter(this);
    // With a custom policy the box emits customContextMenuRequested instead of showing its default
    // menu, so showTextMenu can build and reroute it.
    Text1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Text1, &QWidget::customContextMenuRequested, this, &frmNotePad::showTextMenu);
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmNotePad::mnuWindow_Click);
    connect(mnuOptions, &QMenu::aboutToShow, this, &frmNotePad::mnuOptions_Click);
    connect(mnuOToolbar, &QAction::triggered, this, &frmNotePad::mnuOToolbar_Click);
    // One connection for every font item, those made at load too.
    connect(mnuFont, &QMenu::triggered, this, [this](QAction *item) { mnuFontName_Click(mnuFontName.key(item, -1)); });
}

frmNotePad::~frmNotePad()
{
    // The menus are top-level popups of their own; they go with the window.
    qDeleteAll(m_menus);
}

void frmNotePad::fillText1()
{
    Text1 = new TextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Placed at its designed size; resizeEvent later fits it to the window's whole client rect.
    Text1->setGeometry(twipsRect(0, 0, 7815, 6255));
    Text1->setFont(designFont(9.75, true));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Light grey, and the selection drawn alike with or without the focus.
    QPalette p = Text1->palette();
    const QColor grey(224, 224, 224);
    // Both the Active and Inactive groups get the same values, so the box does not change colour
    // when the window loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, grey);
        p.setColor(group, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(group, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    }
    Text1->setPalette(p);
}

QSize frmNotePad::sizeHint() const
{
    return twipsRect(0, 0, 7920, 6315).size();
}

int frmNotePad::slot() const
{
    bool ok = false;
    const int i = m_tag.toInt(&ok);
    // Tag "3" gives 3 when isSlot(3) holds; an empty Tag, text such as "x", or a number isSlot
    // rejects gives 0, which Form_Unload treats as no slot.
    return ok && MDINOTE1::DocumentStates().isSlot(i) ? i : 0;
}

void frmNotePad::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    const auto *sub = qobject_cast<const QMdiSubWindow *>(parentWidget());
    // While the window or its subwindow is minimised, or the height is 0, the box keeps its last
    // geometry instead of being shrunk to an empty rect; the next normal resize fits it again.
    if ((sub && sub->isMinimized()) || isMinimized() || height() == 0)
        return;
    Text1->setGeometry(rect());
}

void frmNotePad::Text1_Change()
{
    MDINOTE1::SetChanged(this, true);
}

void frmNotePad::mnuFNew_Click()
{
    MDINOTE1::NewDocument();
}

void frmNotePad::mnuFOpen_Click()
{
    FILOPEN::ChooseAndOpenFile();
}

void frmNotePad::mnuFClose_Click()
{
    // Unloads it: the close question may stop it.
    forms().unload(this);
}

void frmNotePad::mnuFSave_Click()
{
    FILOPEN::Save(this);
}

void frmNotePad::mnuFSaveAs_Click()
{
    FILOPEN::SaveAs(this);
}

void frmNotePad::mnuFExit_Click()
{
    // Hidden only: the window keeps its text and its slot.
    if (frmMDI *frame = MDINOTE1::Frame())
        frame->hideDocument(this);
}

void frmNotePad::mnuWCascade_Click()
{
    if (frmMDI *frame = MDINOTE1::Frame())
        frame->cascade();
}

void frmNotePad::mnuWTile_Click()
{
    if (frmMDI *frame = MDINOTE1::Frame())
        frame->tileHorizontally();
}

void frmNotePad::mnuAbout_Click()
{
    forms().show(QStringLiteral("About"));
}

void frmNotePad::mnuWindow_Click()
{
    // This runs on every aboutToShow, so the items from the previous opening are deleted first;
    // otherwise the list would grow with each opening.
    for (QAction *item : std::as_const(m_windowList))
        delete item;
    m_windowList.clear();
    frmMDI *frame = MDINOTE1::Frame();
    if (!frame)
        return;
    const QList<frmNotePad *> shown = frame->shownDocuments();
    // With no shown documents, no separator is added, and only the two fixed items remain.
    if (shown.isEmpty())
        return;
    m_windowList.append(mnuWindow->addSeparator());
    frmNotePad *active = frame->activeDocument();
    int number = 0;
    for (frmNotePad *document : shown) {
        QString caption = document->Caption();
        // A caption "A&B" becomes "&1 A&&B", so its ampersand is drawn instead of making a
        // mnemonic, while the number keeps its own mnemonic.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = mnuWindow->addAction(QStringLiteral("&%1 %2").arg(++number).arg(caption));
        item->setCheckable(true);
        item->setChecked(document == active);
        // A QPointer becomes null when its window is destroyed, so an item for a window closed
        // since the menu was built does nothing.
        QPointer<frmNotePad> target(document);
        connect(item, &QAction::triggered, this, [target] {
            if (target)
                if (frmMDI *f = MDINOTE1::Frame())
                    f->activateDocument(target);
        });
        m_windowList.append(item);
    }
}

QAction *frmNotePad::clipboardItem(const QKeyEvent *key) const
{
    // matches() uses the platform's key bindings, so any key sequence the platform binds to Cut,
    // Copy or Paste is recognised, not just Ctrl+X, Ctrl+C and Ctrl+V.
    if (key->matches(QKeySequence::Cut))
        return mnuECut;
    if (key->matches(QKeySequence::Copy))
        return mnuECopy;
    if (key->matches(QKeySequence::Paste))
        return mnuEPaste;
    return nullptr;
}

void frmNotePad::showTextMenu(const QPoint &at)
{
    // The text box's own menu, its cut, copy and paste running the edit menu's commands.
    std::unique_ptr<QMenu> menu(Text1->createStandardContextMenu(at));
    const std::pair<const char *, QAction *> routes[] = {
        {"edit-cut", mnuECut}, {"edit-copy", mnuECopy}, {"edit-paste", mnuEPaste}};
    for (const auto &[name, item] : routes) {
        // The standard menu's actions are looked up by object name; when one is not found, that
        // item keeps the box's own behaviour.
        if (QAction *own = menu->findChild<QAction *>(QLatin1StringView(name))) {
            // Every receiver of the action's triggered signal is dropped first, so the box's own
            // command does not run alongside the edit menu's.
            disconnect(own, &QAction::triggered, nullptr, nullptr);
            connect(own, &QAction::triggered, item, &QAction::trigger);
        }
    }
    // exec blocks until the menu closes; the request's point is relative to the viewport, so it is
    // mapped from there.
    menu->exec(Text1->viewport()->mapToGlobal(at));
}

bool frmNotePad::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1) {
        switch (event->type()) {
        // When a key equals one of the four items' shortcuts, for example Ctrl+X against mnuECut,
        // the override is ignored so the box does not take the key, and the menu's shortcut fires
        // instead.
        case QEvent::ShortcutOverride: {
            const QKeyCombination key = static_cast<QKeyEvent *>(event)->keyCombination();
            for (const QAction *item : {mnuECut, mnuECopy, mnuEPaste, mnuEDelete}) {
                if (item->shortcut() == QKeySequence(key)) {
                    event->ignore(); // left to the menu's shortcut
                    // Returning true keeps Text1 from seeing the event at all.
                    return true;
                }
            }
            break;
        }
        case QEvent::KeyPress: {
            // The other keys that cut, copy and paste (Shift+Del, Ctrl+Ins, Shift+Ins, ...)
            // run the menu's commands too.
            const auto *key = static_cast<QKeyEvent *>(event);
            // A matched key triggers the edit menu's item, which runs the same handler as choosing
            // it from the menu.
            if (QAction *item = clipboardItem(key)) {
                item->trigger();
                return true;
            }
            if (edit::typedWithAlt(key))
                return true;
            break;
        }
        case QEvent::FocusIn:
            // The focus event is not consumed; it still goes on to the base filter.
            Text1_GotFocus();
            break;
        default:
            break;
        }
    }
    // Events not consumed above, and events for any other watched object, go to the base class's
    // filter.
    return Form::eventFilter(watched, event);
}

void frmNotePad::mnuECut_Click()
{
    MDINOTE1::CutSelection();
}

void frmNotePad::mnuECopy_Click()
{
    MDINOTE1::CopySelection();
}

void frmNotePad::mnuEPaste_Click()
{
    MDINOTE1::PasteClipboard();
}

void frmNotePad::mnuEDelete_Click()
{
    edit::deleteAtFocus();
}

void frmNotePad::mnuESelectAll_Click()
{
    // Acts on MDINOTE1::ActiveDocument() and does nothing when that returns null.
    if (frmNotePad *document = MDINOTE1::ActiveDocument())
        edit::selectAll(document->Text1);
}

void frmNotePad::mnuETime_Click()
{
    edit::insertDateTime(Text1);
}

void frmNotePad::mnuSFind_Click()
{
    // Reaching the find box loads the dialog, hidden, when it is not loaded.
    auto *find = forms().get<frmFind>(QString::fromLatin1(frmFind::kName));
    if (!find)
        return;
    // The current selection seeds the find box, and firstFind is set before the dialog is shown.
    const QString selected = Text1->selText();
    find->Text1->setText(selected.isEmpty() ? QString() : selected);
    MDINOTE1::findState().firstFind = true;
    forms().show(QString::fromLatin1(frmFind::kName));
}

void frmNotePad::mnuSFindNext_Click()
{
    // Before any find text is set, Find Next opens the find dialog instead of searching.
    if (!MDINOTE1::findState().findText.isEmpty())
        MDINOTE1::FindNextMatch();
    else
        mnuSFind_Click();
}

void frmNotePad::Text1_GotFocus()
{
    // Asking whether the dialog is visible loads it, hidden, when it is not loaded.
    Form *find = forms().form(QString::fromLatin1(frmFind::kName));
    if (find && find->isVisible())
        find->raise();
}

void frmNotePad::mnuRecentFile_Click(int index)
{
    MDINOTE1::RecentItemChosen(*m_recentItems, index);
}

void frmNotePad::mnuOptions_Click()
{
    MDINOTE1::ToolbarMenuOpening(this);
}

void frmNotePad::mnuOToolbar_Click()
{
    MDINOTE1::ToolbarItemChosen(this);
}

void frmNotePad::mnuFontName_Click(int index)
{
    // An item not in mnuFontName is looked up by the constructor's lambda as key -1, for which
    // value() returns null, so nothing changes.
    if (const QAction *item = mnuFontName.value(index))
        fonts::setFontName(Text1, fonts::itemFont(item));
}

void frmNotePad::Form_Load()
{
    // Font item 0 is passed in to build from; element 0 of the returned list is skipped, so key 0
    // keeps the design item. Three returned items add keys 1 and 2.
    const QList<QAction *> items = fonts::buildItems(mnuFont, mnuFontName.value(0), fonts::screenFonts());
    for (int k = 1; k < int(items.size()); ++k)
        mnuFontName.insert(k, items.at(k));
}

bool frmNotePad::Form_QueryUnload(UnloadMode mode)
{
    Q_UNUSED(mode);
    // The mode is not consulted: every unload, mnuFClose's included, stops when CloseQuestion
    // returns false.
    return FILOPEN::CloseQuestion(this);
}

void frmNotePad::Form_Unload()
{
    const int i = slot();
    // A window with no valid slot leaves the document states untouched.
    if (i == 0)
        return;
    MDINOTE1::DocumentStates()[i].Closed = kTrue;
    // Hidden document windows count as open here.
    if (MDINOTE1::AnyDocumentOpen() == kFalse)
        MDINOTE1::ShowEditButtons(false);
}

} // namespace notepad
