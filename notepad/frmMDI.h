#pragma once
// The notepad frame: a multi-document window holding the document windows in its
// teal client area, with the picture toolbar along its top edge and its own menus,
// which show only while no document window is active.
#include "platform/Controls.h"
#include "platform/Forms.h"

#include <QList>
#include <QMap>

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
    platform::Image *imgFileNewButton = nullptr;
    platform::Image *imgFileOpenButton = nullptr;
    platform::Image *imgCutButton = nullptr;
    platform::Image *imgCopyButton = nullptr;
    platform::Image *imgPasteButton = nullptr;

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
    platform::Image *addButton(const QString &name, int left, int width);

    QList<QMenu *> m_ownMenus;
    QList<QMenu *> m_shownMenus;
};

} // namespace notepad
