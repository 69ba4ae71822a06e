/*
 * Builds the main frame: its own menus, a toolbar strip of image buttons, and a client area
 * holding the document windows. A document is adopted once into a sub-window that is hidden, not
 * deleted, when closed; showDocument places a never-placed window in a cascade, shows it and puts
 * the focus in its text. updateMenuBar puts the active visible document's menus in the bar, or the
 * frame's own, and runs whenever the active window changes or a document is shown, hidden,
 * activated or destroyed. When a sub-window is hidden, the next visible one is activated. Menu and
 * toolbar handlers pass on to MDINOTE1 and FILOPEN.
 */
#include "notepad/frmMDI.h"

#include "notepad/FILOPEN.h"
#include "notepad/MDINOTE1.h"
#include "notepad/TextBox.h"
#include "notepad/frmNotePad.h"
#include "platform/Menus.h"
#include "platform/Units.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QVBoxLayout>

using namespace platform;

namespace notepad {

frmMDI::frmMDI()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("Блокнот"));

    // Its own menus; no shortcut keys.
    menuBar = makeMenuBar(this);
    // The menus made here are kept in m_ownMenus, the list the bar shows while no document is
    // active.
    auto addMenu = [this](const QString &name, const QString &title) {
        QMenu *menu = makeMenu(name, title, this);
        m_ownMenus.append(menu);
        return menu;
    };
    mnuFile = addMenu(QStringLiteral("mnuFile"), QStringLiteral("Файл"));
    mnuFNew = addItem(mnuFile, QStringLiteral("mnuFNew"), QStringLiteral("Новый"));
    mnuFOpen = addItem(mnuFile, QStringLiteral("mnuFOpen"), QStringLiteral("Открыть"));
    Exit = addItem(mnuFile, QStringLiteral("Exit"), QStringLiteral("Выход"));
    // Each recent-file item's click reaches mnuRecentFile_Click with its index.
    m_recentItems = std::make_unique<RecentMenuItems>(mnuFile, [this](int i) { mnuRecentFile_Click(i); });
    mnuRecentFile = m_recentItems->actions();
    mnuOptions = addMenu(QStringLiteral("mnuOptions"), QStringLiteral("Настройка"));
    mnuOToolbar = addItem(mnuOptions, QStringLiteral("mnuOToolbar"), QStringLiteral("Покозать кнопки"));
    mnuOToolbar->setCheckable(true);
    mnuHelp = addMenu(QStringLiteral("mnuHelp"), QStringLiteral("Помощь"));
    mnuAbout = addItem(mnuHelp, QStringLiteral("mnuAbout"), QStringLiteral("О пограмме"));

    // The toolbar strip along the top of the client area, the documents below it.
    picToolbar = new PictureBox(this, QStringLiteral("picToolbar"), QString(), 0, 0, 7875, 375);
    picToolbar->setBackColour(0x00927A67);
    // A fixed height, with the stretch given to mdiArea below, leaves every other pixel of the
    // frame to the documents.
    picToolbar->setFixedHeight(twips(375));
    // A click on the strip or its images leaves the focus in the active document.
    picToolbar->setFocusPolicy(Qt::NoFocus);
    imgFileNewButton = addButton(QStringLiteral("imgFileNewButton"), 0, imgFileNewButtonUp, imgFileNewButtonDn);
    imgFileOpenButton = addButton(QStringLiteral("imgFileOpenButton"), 360, imgFileOpenButtonUp, imgFileOpenButtonDn);
    imgCutButton = addButton(QStringLiteral("imgCutButton"), 840, imgCutButtonUp, imgCutButtonDn);
    imgCopyButton = addButton(QStringLiteral("imgCopyButton"), 1200, imgCopyButtonUp, imgCopyButtonDn);
    imgPasteButton = addButton(QStringLiteral("imgPasteButton"), 1560, imgPasteButtonUp, imgPasteButtonDn);

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(QColor(0, 128, 128));
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(picToolbar);
    layout->addWidget(mdiArea, 1);

    // The designed client area lies under the menu bar, measured with its menus in it.
    updateMenuBar();
    setClientUnderMenuBar(this, menuBar, 7875, 5880);
    placeTwips(2355, 1875);

    connect(mdiArea, &QMdiArea::subWindowActivated, this, &frmMDI::updateMenuBar);
    connect(Exit, &QAction::triggered, this, &frmMDI::Exit_Click);
    connect(mnuFNew, &QAction::triggered, this, &frmMDI::mnuFNew_Click);
    connect(mnuFOpen, &QAction::triggered, this, &frmMDI::mnuFOpen_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmMDI::mnuAbout_Click);
    connect(mnuOptions, &QMenu::aboutToShow, this, &frmMDI::mnuOptions_Click);
    connect(mnuOToolbar, &QAction::triggered, this, &frmMDI::mnuOToolbar_Click);
    connect(imgFileNewButton, &ImageButton::clicked, this, &frmMDI::imgFileNewButton_Click);
    connect(imgFileOpenButton, &ImageButton::clicked, this, &frmMDI::imgFileOpenButton_Click);
    connect(imgCutButton, &ImageButton::clicked, this, &frmMDI::imgCutButton_Click);
    connect(imgCopyButton, &ImageButton::clicked, this, &frmMDI::imgCopyButton_Click);
    connect(imgPasteButton, &ImageButton::clicked, this, &frmMDI::imgPasteButton_Click);
}

frmMDI::~frmMDI()
{
    // The client area's windows go after this part of the frame: they must not call back.
    disconnect(mdiArea, nullptr, this, nullptr);
}

ImageButton *frmMDI::addButton(const QString &name, int left, Image *&up, Image *&dn)
{
    // The holders stand in a row right of the buttons, never shown.
    auto holder = [this](const QString &holderName) {
        // Each holder stands 360 further right for every Image already under the strip, so the
        // first button's holders stand at 2040 and 2400.
        const int left = 2040 + 360 * int(picToolbar->findChildren<Image *>().size());
        auto *image = new Image(picToolbar, holderName, QStringLiteral(":/pictures/%1.bmp").arg(holderName), left, 0, 375, 330);
        image->resize(image->pixmap().size());
        image->hide();
        return image;
    };
    up = holder(name + QStringLiteral("Up"));
    dn = holder(name + QStringLiteral("Dn"));
    // The button takes the holders' pictures, and the caller's up and dn members are left pointing
    // at the holders.
    return new ImageButton(picToolbar, name, up->pixmap(), dn->pixmap(), left, 0);
}

void frmMDI::Form_Load()
{
    // The frame shows itself before anything else.
    forms().show(formName());
    // Relative paths used later are taken from the program's own folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    MDINOTE1::MakeFirstSlot();
    frmNotePad *first = MDINOTE1::LoadDocument(1);
    // The first document starts unchanged, whatever its loading left in its slot state.
    MDINOTE1::DocumentStates()[1].Changed = kFalse;
    // LoadDocument can give null; then nothing is shown.
    if (first)
        showDocument(first); // keeps its design caption
    MDINOTE1::RefreshRecentMenus();
}

bool frmMDI::Form_QueryUnload(UnloadMode mode)
{
    // The program is ending without the frame's close: every changed document, hidden
    // ones too, asks its close question first; a cancel stops the end.
    if (mode == UnloadMode::ProgramEnding) {
        // The first cancel ends the loop: documents after it are not asked.
        for (frmNotePad *document : MDINOTE1::LoadedDocuments())
            if (!FILOPEN::CloseQuestion(document))
                return false;
    }
    return true;
}

void frmMDI::Form_Unload()
{
    if (MDINOTE1::AnyDocumentOpen() == kFalse)
        forms().endNow();
}

void frmMDI::Exit_Click()
{
    backToMainMenu(this);
}

void frmMDI::mnuFNew_Click()
{
    MDINOTE1::NewDocument();
}

void frmMDI::mnuFOpen_Click()
{
    FILOPEN::ChooseAndOpenFile();
}

void frmMDI::mnuAbout_Click()
{
    forms().show(QStringLiteral("About"));
}

void frmMDI::mnuRecentFile_Click(int index)
{
    MDINOTE1::RecentItemChosen(*m_recentItems, index);
}

void frmMDI::mnuOptions_Click()
{
    MDINOTE1::ToolbarMenuOpening(this);
}

void frmMDI::mnuOToolbar_Click()
{
    MDINOTE1::ToolbarItemChosen(this);
}

void frmMDI::imgFileNewButton_Click()
{
    MDINOTE1::NewDocument();
}

void frmMDI::imgFileOpenButton_Click()
{
    FILOPEN::ChooseAndOpenFile();
}

void frmMDI::imgCutButton_Click()
{
    MDINOTE1::CutSelection();
}

void frmMDI::imgCopyButton_Click()
{
    MDINOTE1::CopySelection();
}

void frmMDI::imgPasteButton_Click()
{
    MDINOTE1::PasteClipboard();
}

// --- the client area ---------------------------------------------------------

// A document window placed in the client area when it was first shown.
static constexpr const char *kPlaced = "placed";

// How far each window of a cascade stands from the one before it: its title bar.
static int cascadeStep(const QMdiSubWindow *sub)
{
    return sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub) + 2;
}

static frmNotePad *documentOf(QMdiSubWindow *sub)
{
    // A null sub-window, or one whose widget is no frmNotePad, gives null.
    return sub ? qobject_cast<frmNotePad *>(sub->widget()) : nullptr;
}

static QMdiSubWindow *subWindowOf(frmNotePad *document)
{
    // A document's parent is a sub-window only once adopt has run, so a null here tells that it
    // has not been adopted.
    return document ? qobject_cast<QMdiSubWindow *>(document->parentWidget()) : nullptr;
}

frmNotePad *frmMDI::activeDocument() const
{
    QMdiSubWindow *sub = mdiArea->currentSubWindow();
    // A closed window is only hidden and can stay current, so a hidden current window counts as no
    // active document.
    return sub && sub->isVisibleTo(mdiArea) ? documentOf(sub) : nullptr;
}

QList<frmNotePad *> frmMDI::shownDocuments() const
{
    QList<frmNotePad *> shown;
    for (QMdiSubWindow *sub : mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (frmNotePad *document = documentOf(sub); document && sub->isVisibleTo(mdiArea))
            shown.append(document);
    return shown;
}

void frmMDI::adopt(frmNotePad *document)
{
    if (subWindowOf(document))
        return;
    QMdiSubWindow *sub = mdiArea->addSubWindow(document);
    // Closing a window only hides it, so the document and its sub-window stay for a later
    // showDocument.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWindowIcon(document->windowIcon());
    sub->hide();
    sub->installEventFilter(this);
    // Queued, so updateMenuBar runs after the destruction has finished, not from inside it.
    connect(document, &QObject::destroyed, this, &frmMDI::updateMenuBar, Qt::QueuedConnection);
}

void frmMDI::showDocument(frmNotePad *document)
{
    adopt(document);
    QMdiSubWindow *sub = subWindowOf(document);
    if (!sub)
        return;
    // kPlaced is set only by placeNew, so a window shown again after a close keeps the geometry it
    // had.
    if (!sub->property(kPlaced).toBool())
        placeNew(sub);
    forms().show(document);
    document->Text1->setFocus();
    updateMenuBar();
}

void frmMDI::hideDocument(frmNotePad *document)
{
    if (subWindowOf(document))
        forms().hide(document);
    updateMenuBar();
}

void frmMDI::activateDocument(frmNotePad *document)
{
    // A hidden document is not activated; the menus are brought up to date either way.
    if (QMdiSubWindow *sub = subWindowOf(document); sub && sub->isVisibleTo(mdiArea)) {
        mdiArea->setActiveSubWindow(sub);
        document->Text1->setFocus();
    }
    updateMenuBar();
}

bool frmMDI::eventFilter(QObject *watched, QEvent *event)
{
    // Hidden by its "Выход" or on its way out when it unloads.
    if (event->type() == QEvent::Hide) {
        // isHidden is true only for a window hidden itself, so minimising or hiding the frame
        // activates nothing.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(watched); sub && sub->isHidden())
            activateNext();
    }
    return Form::eventFilter(watched, event);
}

void frmMDI::activateNext()
{
    if (activeDocument())
        return;
    QList<QMdiSubWindow *> order = mdiArea->subWindowList(QMdiArea::StackingOrder);
    // StackingOrder runs from bottom to top, so walking it backwards finds the frontmost visible
    // document first.
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        if ((*it)->isVisibleTo(mdiArea) && documentOf(*it)) {
            activateDocument(documentOf(*it));
            return;
        }
    }
    updateMenuBar();
}

void frmMDI::placeNew(QMdiSubWindow *sub)
{
    const QSize area = mdiArea->viewport()->size();
    // From the place, the designed size as far as the client area reaches.
    auto sizeAt = [&](QPoint place) {
        return sub->sizeHint()
            .boundedTo(QSize(area.width() - place.x(), area.height() - place.y()))
            .expandedTo(sub->minimumSizeHint());
    };
    QPoint place;
    // The first window goes at the top left; each later one a step below and right of the last
    // placed.
    if (m_placedBefore) {
        const int step = cascadeStep(sub);
        place = m_lastPlace + QPoint(step, step);
        // Cut down by the client area's edges to less than half of it: too small.
        const QSize size = sizeAt(place);
        // Area 800x600 and a designed 500x400 give least 400x300; place (450, 100) leaves width
        // 350, so with a small minimum the window goes back to (0, 0).
        const QSize least = sub->sizeHint().boundedTo(area / 2);
        if (size.width() < least.width() || size.height() < least.height())
            place = QPoint(0, 0);
    }
    sub->setGeometry(QRect(place, sizeAt(place)));
    sub->setProperty(kPlaced, true);
    // Kept even when the place started again, so the next window cascades from the corner.
    m_lastPlace = place;
    m_placedBefore = true;
}

QList<QMdiSubWindow *> frmMDI::arrangedWindows() const
{
    QList<QMdiSubWindow *> windows;
    // Bottom to top, so the last in the list is the front window.
    for (QMdiSubWindow *sub : mdiArea->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisibleTo(mdiArea) && !sub->isMinimized())
            windows.append(sub);
    return windows;
}

void frmMDI::cascade()
{
    // Each window one title bar lower and further right than the one behind it, all of
    // one size, the last (the active one) in front, reaching the client area's far corner.
    const QList<QMdiSubWindow *> windows = arrangedWindows();
    if (windows.isEmpty())
        return;
    const QRect area = mdiArea->viewport()->rect();
    const int step = cascadeStep(windows.first());
    const int n = int(windows.size());
    // Room for n - 1 steps, but at least two thirds of the area: 900x600, step 30 and 4 windows
    // give 810x510; 20 windows give 600x400.
    QSize size(area.width() - step * (n - 1), area.height() - step * (n - 1));
    size = size.expandedTo(area.size() * 2 / 3);
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *sub = windows.at(i);
        if (sub->isMaximized())
            sub->showNormal();
        // The step shrinks so the last window ends inside the area: 20 windows of 600 wide in 900
        // step by 300 / 19 = 15, the last ending at 885.
        const int offset = n > 1 ? i * qMin(step, (area.width() - size.width()) / (n - 1)) : 0;
        const int down = n > 1 ? i * qMin(step, (area.height() - size.height()) / (n - 1)) : 0;
        sub->setGeometry(QRect(QPoint(offset, down), size));
        // Raising in list order keeps the front window in front.
        sub->raise();
    }
}

void frmMDI::tileHorizontally()
{
    QList<QMdiSubWindow *> windows = arrangedWindows();
    if (windows.isEmpty())
        return;
    // Full-width windows one above another, the active one at the top.
    if (QMdiSubWindow *active = mdiArea->currentSubWindow(); windows.removeOne(active))
        windows.prepend(active);
    const QRect area = mdiArea->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        // Integer division spreads the remainder and leaves no gap: height 100 and 3 windows give
        // rows 0-33, 33-66 and 66-100.
        const int top = area.height() * i / n;
        const int bottom = area.height() * (i + 1) / n;
        QMdiSubWindow *sub = windows.at(i);
        if (sub->isMaximized())
            sub->showNormal();
        sub->setGeometry(0, top, area.width(), bottom - top);
    }
}

void frmMDI::updateMenuBar()
{
    const frmNotePad *document = activeDocument();
    const QList<QMenu *> wanted = document ? document->menus() : m_ownMenus;
    // The bar is rebuilt also when its entries no longer number as many as the list it last got.
    if (wanted == m_shownMenus && menuBar->actions().size() == wanted.size())
        return;
    menuBar->clear();
    for (QMenu *menu : wanted)
        menuBar->addMenu(menu);
    m_shownMenus = wanted;
}

} // namespace notepad
