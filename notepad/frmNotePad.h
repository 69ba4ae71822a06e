#pragma once
// The document window: one instance for each open document, shown inside the
// notepad frame, holding the document's text in one text box. Its menu bar stands
// in the frame's menu bar while it is the frame's active document.
#include "notepad/RecentFiles.h"
#include "platform/Forms.h"

#include <QList>
#include <QMap>

#include <memory>

class QAction;
class QKeyEvent;
class QMenu;

namespace notepad {

class TextBox;

class frmNotePad : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "frmNotePad";
    // The design caption, kept by document 1.
    static QString designCaption();

    frmNotePad();
    ~frmNotePad() override;

    // The slot number as decimal text, set by the window's creator.
    const QString &Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    // The slot the Tag names; 0 when it names none.
    int slot() const;

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    // The real path of the document's file; empty while it has none. Its caption is the
    // path in upper case, which on a case-sensitive file system names another file.
    const QString &filePath() const { return m_filePath; }
    void setFilePath(const QString &path) { m_filePath = path; }

    // The top-level menus of the window's menu bar, in order.
    const QList<QMenu *> &menus() const { return m_menus; }
    // The designed size of the window's client area.
    QSize sizeHint() const override;

    TextBox *Text1 = nullptr;

    QMenu *mnuFile = nullptr;
    QAction *mnuFNew = nullptr;
    QAction *mnuFOpen = nullptr;
    QAction *mnuFClose = nullptr;
    QAction *mnuFSave = nullptr;
    QAction *mnuFSaveAs = nullptr;
    QAction *mnuFSep = nullptr;
    QAction *mnuFExit = nullptr;
    QMap<int, QAction *> mnuRecentFile; // elements 0 (the separator) to 4
    // The items mnuRecentFile(0) to (4) as the recent-file list reads and sets them.
    RecentItems &recentItems() { return *m_recentItems; }

    QMenu *mnuEdit = nullptr;
    QAction *mnuECut = nullptr;
    QAction *mnuECopy = nullptr;
    QAction *mnuEPaste = nullptr;
    QAction *mnuEDelete = nullptr;
    QAction *mnuESep1 = nullptr;
    QAction *mnuESelectAll = nullptr;
    QAction *mnuETime = nullptr;

    QMenu *mnuSearch = nullptr;
    QAction *mnuSFind = nullptr;
    QAction *mnuSFindNext = nullptr;

    QMenu *mnuOptions = nullptr;
    QAction *mnuOToolbar = nullptr;
    QMenu *mnuFont = nullptr;
    QMap<int, QAction *> mnuFontName; // element 0 at design, the others made at load

    QMenu *mnuWindow = nullptr;
    QAction *mnuWCascade = nullptr;
    QAction *mnuWTile = nullptr;

    QMenu *mnuHelp = nullptr;
    QAction *mnuAbout = nullptr;

    void Text1_Change();
    void mnuFNew_Click();
    void mnuFOpen_Click();
    void mnuFClose_Click();
    void mnuFSave_Click();
    void mnuFSaveAs_Click();
    void mnuFExit_Click();
    void mnuWCascade_Click();
    void mnuWTile_Click();
    void mnuAbout_Click();
    void mnuECut_Click();
    void mnuECopy_Click();
    void mnuEPaste_Click();
    void mnuEDelete_Click();
    void mnuESelectAll_Click();
    void mnuETime_Click();
    void mnuSFind_Click();
    void mnuSFindNext_Click();
    // The find dialog, when it is open, stays in front of the document being worked in.
    void Text1_GotFocus();
    void mnuRecentFile_Click(int index);
    void mnuOptions_Click();
    void mnuOToolbar_Click();
    void mnuFontName_Click(int index);
    // The window list below the two items of "&Окно": the frame's shown documents by caption.
    void mnuWindow_Click();

protected:
    // Builds the font items from the screen's fonts.
    void Form_Load() override;
    bool Form_QueryUnload(platform::UnloadMode mode) override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillText1();
    // The edit menu's item that a key for cut, copy or paste stands for, if any.
    QAction *clipboardItem(const QKeyEvent *key) const;
    void showTextMenu(const QPoint &at);

    QString m_tag;
    QString m_filePath;
    QList<QMenu *> m_menus;
    QList<QAction *> m_windowList;
    std::unique_ptr<RecentMenuItems> m_recentItems;
};

} // namespace notepad
