#pragma once
// The notepad frame: a multi-document window holding the document windows in its
// teal client area, with the picture toolbar along its top edge and its own menus,
// which show only while no document window is active.
#include "notepad/ImageButton.h"
#include "notepad/RecentFiles.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

#include <QList>
#include <QMap>
#include <QPoint>

#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;

namespace notepad {

class frmNotePad;

class frmMDI : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "frmMDI";

    frmMDI();
    ~frmMDI() override;

    QMenuBar *menuBar = nullptr;
    QMdiArea *mdiArea = nullptr;

    QMenu *mnuFile = nullptr;
    QAction *mnuFNew = nullptr;
    QAction *mnuFOpen = nullptr;
    QAction *Exit = nullptr;
    QMap<int, QAction *> mnuRecentFile; // elements 0 (the separator) to 4
    QMenu *mnuOptions = nullptr;
    QAction *mnuOToolbar = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuAbout = nullptr;

    platform::PictureBox *picToolbar = nullptr;
    ImageButton *imgFileNewButton = nullptr;
    ImageButton *imgFileOpenButton = nullptr;
    ImageButton *imgCutButton = nullptr;
    ImageButton *imgCopyButton = nullptr;
    ImageButton *imgPasteButton = nullptr;
    // The hidden images that hold each button's raised (Up) and pressed (Dn) picture.
    platform::Image *imgFileNewButtonUp = nullptr;
    platform::Image *imgFileNewButtonDn = nullptr;
    platform::Image *imgFileOpenButtonUp = nullptr;
    platform::Image *imgFileOpenButtonDn = nullptr;
    platform::Image *imgCutButtonUp = nullptr;
    platform::Image *imgCutButtonDn = nullptr;
    platform::Image *imgCopyButtonUp = nullptr;
    platform::Image *imgCopyButtonDn = nullptr;
    platform::Image *imgPasteButtonUp = nullptr;
    platform::Image *imgPasteButtonDn = nullptr;

    // The items mnuRecentFile(0) to (4) as the recent-file list reads and sets them.
    RecentItems &recentItems() { return *m_recentItems; }

    // The document window that the frame reports as active: the current one of its
    // shown document windows; nullptr when there is none.
    frmNotePad *activeDocument() const;
    // The document windows on screen in the client area, in their stacking order.
    QList<frmNotePad *> shownDocuments() const;

    // Puts a document window into the client area (hidden until it is shown).
    void adopt(frmNotePad *document);
    // Shows a document window in the client area and makes it the active one.
    void showDocument(frmNotePad *document);
    void hideDocument(frmNotePad *document);
    void activateDocument(frmNotePad *document);

    // "&Меньше": a cascade; "&Больше": full-width windows one above another.
    void cascade();
    void tileHorizontally();

    void Exit_Click();
    void mnuFNew_Click();
    void mnuFOpen_Click();
    void mnuAbout_Click();
    void mnuRecentFile_Click(int index);
    void mnuOptions_Click();
    void mnuOToolbar_Click();
    void imgFileNewButton_Click();
    void imgFileOpenButton_Click();
    // Where the cut, copy and paste images run the clipboard commands on the active
    // document; not connected to them yet.
    void imgCutButton_Click();
    void imgCopyButton_Click();
    void imgPasteButton_Click();

protected:
    void Form_Load() override;
    bool Form_QueryUnload(platform::UnloadMode mode) override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The menu bar shows the active document's menus, else the frame's own.
    void updateMenuBar();
    // When the active document window went out of sight, the top one of the others
    // shown becomes the active one.
    void activateNext();
    // Places a document window shown for the first time: one title bar lower and further
    // right than the one placed before it, as large as designed where the client area
    // leaves room, else reaching to the area's edges; back at the top left when the edges
    // would cut it to less than half the area, as desktop programs place new children.
    void placeNew(QMdiSubWindow *sub);
    // The shown document windows that are not minimised, back to front.
    QList<QMdiSubWindow *> arrangedWindows() const;
    // A toolbar image button at its designed left, with its two hidden picture holders.
    ImageButton *addButton(const QString &name, int left, platform::Image *&up, platform::Image *&dn);

    QList<QMenu *> m_ownMenus;
    std::unique_ptr<RecentMenuItems> m_recentItems;
    QList<QMenu *> m_shownMenus;
    QPoint m_lastPlace;
    bool m_placedBefore = false;
};

} // namespace notepad
