#pragma once
// The recent-file list: up to four file names, newest first, kept in the section
// "Recent Files" of "MDINOTE.INI" as "RecentFile1" to "RecentFile4", and offered by
// the recent items at the end of the file menus of the frame and of every document
// window. The list lives only in the file; the frame's item captions, as the last
// refresh left them, tell which names are listed.
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QMenu;

namespace notepad {

// The recent items mnuRecentFile(0) to mnuRecentFile(4) of one window: item 0 is
// the separator ahead of the entries, items 1 to 4 the entries, newest first.
class RecentItems
{
public:
    static constexpr int kCount = 5;

    virtual ~RecentItems() = default;
    virtual QString caption(int index) const = 0;
    virtual void setCaption(int index, const QString &caption) = 0;
    virtual bool isVisible(int index) const = 0;
    virtual void setVisible(int index, bool visible) = 0;

    // "-" for the separator, "RecentFile1" to "RecentFile4" for the entries.
    static QString designedCaption(int index);
};

// The recent items as actions added at the end of a file menu, hidden, with their
// designed captions; each action's name is "mnuRecentFile(i)". A caption shows as
// it is (an "&" in a file name is no access key).
class RecentMenuItems : public RecentItems
{
public:
    // The Click of entry i (1 to 4) runs onClick(i).
    explicit RecentMenuItems(QMenu *fileMenu, const std::function<void(int)> &onClick = {});
    // The items a window made itself, 0 to 4, as they stand; their captions are their texts.
    explicit RecentMenuItems(const std::array<QAction *, kCount> &actions);

    QAction *action(int index) const { return m_actions.at(index); }
    // The items by index, 0 (the separator) to 4.
    QMap<int, QAction *> actions() const;

    QString caption(int index) const override { return m_captions.at(index); }
    void setCaption(int index, const QString &caption) override;
    bool isVisible(int index) const override;
    void setVisible(int index, bool visible) override;

private:
    std::array<QAction *, kCount> m_actions{};
    std::array<QString, kCount> m_captions;
};

// The list's rules without windows: FILOPEN::RememberRecentFile and
// MDINOTE1::RefreshRecentMenus run them with the frame's and the documents' items.
namespace recent {

extern const QString kIniFile;  // "MDINOTE.INI"
extern const QString kSection;  // "Recent Files"
extern const QString kNotUsed;  // "Not Used": the default of every read
// The read buffer's first size: room for the longest path (4,095 bytes, never more
// characters than bytes). A value that fills it is read again into a bigger one, so
// every value comes back whole.
constexpr int kBufferSize = 4096;

// Whether the name equals, exactly, the caption of one of the frame's items 1 to 4.
bool isListed(const RecentItems &frame, const QString &name);

// Moves the valid entries 3, 2 and 1 one key down and writes the name as entry 1.
void push(const QString &name);

// Shows each valid entry in the frame's items and then in the items of every
// document window whose slot is in use (given in slot order). Hides nothing.
void showEntries(RecentItems &frame, const QList<RecentItems *> &documents);

// Records a name opened or saved under a new name: pushed unless listed already,
// then the menus refreshed.
void remember(const QString &name, RecentItems &frame, const QList<RecentItems *> &documents);

} // namespace recent
} // namespace notepad
