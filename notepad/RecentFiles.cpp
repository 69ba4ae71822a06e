/*
 * Keeps up to four recent file names in a private profile file and shows them in menu items.
 * RecentMenuItems wraps five actions, item 0 a separator, and keeps each caption apart from the
 * action text, where every '&' is doubled. push() moves entries one key down and writes the new
 * name as entry 1. showEntries() reads each entry back through one ReadBuffer into the frame's
 * items and then each document's. remember() joins them, skipping the push for a name the frame
 * already lists.
 */
#include "notepad/RecentFiles.h"

#include "platform/Controls.h"
#include "platform/Menus.h"
#include "platform/Profile.h"

#include <QAction>
#include <QMenu>

namespace notepad {

QString RecentItems::designedCaption(int index)
{
    return index == 0 ? QStringLiteral("-") : QStringLiteral("RecentFile%1").arg(index);
}

RecentMenuItems::RecentMenuItems(QMenu *fileMenu, const std::function<void(int)> &onClick)
{
    const QString name = QStringLiteral("mnuRecentFile");
    // Entries get a click handler only when onClick is set, each bound to its own index.
    m_actions[0] = platform::addSeparator(fileMenu, platform::elementName(name, 0));
    for (int i = 1; i < kCount; ++i) {
        std::function<void()> click;
        if (onClick)
            click = [onClick, i] { onClick(i); };
        m_actions[i] = platform::addItem(fileMenu, platform::elementName(name, i), QString(), QKeySequence(), click);
    }
    for (int i = 0; i < kCount; ++i) {
        m_actions[i]->setVisible(false);
        setCaption(i, designedCaption(i));
    }
}

RecentMenuItems::RecentMenuItems(const std::array<QAction *, kCount> &actions) : m_actions(actions)
{
    for (int i = 0; i < kCount; ++i)
        m_captions[i] = m_actions[i]->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QMap<int, QAction *> RecentMenuItems::actions() const
{
    QMap<int, QAction *> items;
    for (int i = 0; i < kCount; ++i)
        items.insert(i, m_actions[i]);
    return items;
}

void RecentMenuItems::setCaption(int index, const QString &caption)
{
    m_captions[index] = caption;
    // The separator's text is never changed; only its caption is kept.
    if (index > 0) {
        QString shown = caption;
        m_actions[index]->setText(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}

bool RecentMenuItems::isVisible(int index) const
{
    return m_actions.at(index)->isVisible();
}

void RecentMenuItems::setVisible(int index, bool visible)
{
    m_actions[index]->setVisible(visible);
}

namespace recent {

const QString kIniFile = QStringLiteral("MDINOTE.INI");
const QString kSection = QStringLiteral("Recent Files");
const QString kNotUsed = QStringLiteral("Not Used");

namespace {

QString keyOf(int entry)
{
    return QStringLiteral("RecentFile%1").arg(entry);
}

// The read buffer of one push or refresh: made once, all NUL, used for every read.
class ReadBuffer
{
public:
    ReadBuffer() : m_text(kBufferSize, QChar(0)) {}

    // Reads the entry's key whole; true when the entry is valid: at least one character
    // came back, and the buffer's first eight characters are not exactly "Not Used".
    bool readEntry(int entry)
    {
        int count = 0;
        for (;;) {
            const int size = int(m_text.size());
            count = platform::GetPrivateProfileString(kSection, keyOf(entry), kNotUsed, m_text.data(), size, kIniFile);
            // A read may stop one short of the end rather than halve a character.
            if (count < size - 2)
                break;
            // The buffer doubles, 4096 to 8192, all NUL, and the key is read again.
            m_text.fill(QChar(0), qsizetype(size) * 2);
        }
        return count >= 1 && QStringView(m_text).left(kNotUsed.size()) != kNotUsed;
    }
    // The entry's value: the buffer's text before its first NUL.
    QString value() const { return m_text.left(m_text.indexOf(QChar(0))); }

private:
    QString m_text;
};

void showEntry(RecentItems &items, int entry, const QString &value)
{
    // Showing any entry shows the separator too.
    items.setVisible(0, true);
    items.setCaption(entry, value);
    items.setVisible(entry, true);
}

} // namespace

bool isListed(const RecentItems &frame, const QString &name)
{
    for (int i = 1; i <= 4; ++i) {
        // An exact, case-sensitive comparison with the frame's captions; the file is not read.
        if (frame.caption(i) == name)
            return true;
    }
    return false;
}

void push(const QString &name)
{
    ReadBuffer buffer;
    // Runs downward so each key is copied before it is overwritten: 3 to 4, then 2 to 3, then 1 to
    // 2. An invalid entry is not copied, and the key after it keeps its value.
    for (int i = 3; i >= 1; --i) {
        if (buffer.readEntry(i))
            platform::WritePrivateProfileString(kSection, keyOf(i + 1), buffer.value(), kIniFile);
    }
    platform::WritePrivateProfileString(kSection, keyOf(1), name, kIniFile);
}

void showEntries(RecentItems &frame, const QList<RecentItems *> &documents)
{
    ReadBuffer buffer;
    for (int i = 1; i <= 4; ++i) {
        // An invalid entry leaves its items as they are.
        if (!buffer.readEntry(i))
            continue;
        const QString value = buffer.value();
        showEntry(frame, i, value);
        for (RecentItems *document : documents)
            showEntry(*document, i, value);
    }
}

void remember(const QString &name, RecentItems &frame, const QList<RecentItems *> &documents)
{
    // A listed name keeps its place and takes no second key.
    if (!isListed(frame, name))
        push(name);
    showEntries(frame, documents);
}

} // namespace recent
} // namespace notepad
