// The recent-file list over prepared INI files: names recorded into the file and shown
// in the recent items of the frame and of the document windows, entries that are not
// valid passed over, listed names left where they are, nothing ever hidden.
#include "notepad/RecentFiles.h"
#include "platform/Profile.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace notepad;

namespace {

// prepareIni leaves out a key holding this value. iniEntries passes it as the default, so a key
// that is absent reads back as this value.
const QString kMissing = QStringLiteral("<missing>"); // no such key in the file
// Used as the expected value for a hidden item that still has its designed caption.
const QString kHidden = QStringLiteral("<hidden>");   // the item is hidden, with its designed caption

QString iniPath()
{
    // init checks that this path lies under the temporary HOME, so the tests never write to the
    // real profile.
    return platform::profilePath(recent::kIniFile);
}

QByteArray iniBytes()
{
    QFile f(iniPath());
    // "<no file>" cannot be the content of a real INI file, so a test can tell that no file was
    // made.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("<no file>");
}

// Writes entries 1 to 4 (kMissing leaves the key out); an empty list leaves no file.
void prepareIni(const QStringList &entries)
{
    // The old file is removed so each row starts from exactly its own entries. An empty list then
    // leaves no file at all.
    QFile::remove(iniPath());
    for (int i = 0; i < entries.size(); ++i) {
        // List index i is written to key RecentFile(i+1), since the keys are numbered 1 to 4.
        if (entries.at(i) != kMissing)
            QVERIFY(platform::WritePrivateProfileString(recent::kSection, QStringLiteral("RecentFile%1").arg(i + 1),
                                                        entries.at(i), recent::kIniFile));
    }
}

QStringList iniEntries()
{
    QStringList entries;
    for (int i = 1; i <= 4; ++i) {
        // The buffer holds 65,536 NUL characters, which is more than the longest entry in the data
        // (8,190 characters). The text is cut at the first NUL that follows what was read.
        QString buffer(1 << 16, QChar(0));
        platform::GetPrivateProfileString(recent::kSection, QStringLiteral("RecentFile%1").arg(i), kMissing,
                                          buffer.data(), int(buffer.size()), recent::kIniFile);
        entries.append(buffer.left(buffer.indexOf(QChar(0))));
    }
    return entries;
}

// What items 1 to 4 show: their captions, or kHidden for a hidden item that still
// has its designed caption.
QStringList shown(const RecentItems &items)
{
    QStringList list;
    for (int i = 1; i <= 4; ++i) {
        if (items.isVisible(i))
            list.append(items.caption(i));
        else
            list.append(items.caption(i) == RecentItems::designedCaption(i) ? kHidden : QStringLiteral("<hidden: %1>").arg(items.caption(i)));
    }
    return list;
}

// Item 0 is the separator. It must be visible exactly when at least one of items 1 to 4 is
// visible.
bool separatorShownWithEntries(const RecentItems &items)
{
    bool any = false;
    for (int i = 1; i <= 4; ++i)
        any = any || items.isVisible(i);
    return items.isVisible(0) == any;
}

// The file menus of a frame and of document windows, with their recent items.
struct Menus {
    QMenu frameMenu;
    // frameMenu is declared before frame, so the menu exists when the items are built on it, and
    // the items are destroyed before the menu is.
    RecentMenuItems frame{&frameMenu};
    // The two vectors run in parallel. Their elements are held by unique_ptr, so the reference
    // that addDocument returns stays valid when a vector grows. documents is declared last, so it
    // is destroyed before the menus.
    std::vector<std::unique_ptr<QMenu>> documentMenus;
    std::vector<std::unique_ptr<RecentMenuItems>> documents;

    RecentMenuItems &addDocument()
    {
        documentMenus.push_back(std::make_unique<QMenu>());
        documents.push_back(std::make_unique<RecentMenuItems>(documentMenus.back().get()));
        return *documents.back();
    }
    QList<RecentItems *> documentItems() const
    {
        QList<RecentItems *> list;
        // Each RecentMenuItems pointer converts to RecentItems *, which is the type that
        // showEntries and remember take for the document windows.
        for (const auto &d : documents)
            list.append(d.get());
        return list;
    }
    // Loads the file's entries into the frame's items and into every document's items.
    void refresh() { recent::showEntries(frame, documentItems()); }
    // Records one name in the file and in every item set, the frame's and each document's.
    void remember(const QString &name) { recent::remember(name, frame, documentItems()); }
};

} // namespace

class TestRecentFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

private slots:
    // Test mode makes QStandardPaths use test locations instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Each test function gets a new empty home, so no file is left over from a previous
        // function.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        qputenv("HOME", QFile::encodeName(m_home->path()));
        QVERIFY(iniPath().startsWith(m_home->path()));
    }
    // Resetting the pointer deletes the temporary directory together with the INI file inside it.
    void cleanup() { m_home.reset(); }

    void itemsAsDesigned()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Выход"));
        // The items are added after the existing "Выход" action, so the menu should hold six
        // actions: that action followed by the five items.
        RecentMenuItems items(&menu);

        const QList<QAction *> actions = menu.actions();
        QCOMPARE(actions.size(), 6);
        for (int i = 0; i < RecentItems::kCount; ++i) {
            QCOMPARE(actions.at(i + 1), items.action(i));
            QCOMPARE(items.action(i)->objectName(), QStringLiteral("mnuRecentFile(%1)").arg(i));
            QVERIFY(!items.isVisible(i));
            // Every item, the separator included, starts hidden, has no shortcut and carries its
            // designed caption, such as RecentFile1 for item 1.
            QVERIFY(items.action(i)->shortcut().isEmpty());
            QCOMPARE(items.caption(i), RecentItems::designedCaption(i));
        }
        QVERIFY(items.action(0)->isSeparator());
        QCOMPARE(items.caption(1), QStringLiteral("RecentFile1"));
        QCOMPARE(items.caption(4), QStringLiteral("RecentFile4"));

        // A file name shows as it is: its "&" is no access key.
        items.setCaption(2, QStringLiteral("/home/u/R&D.txt"));
        QCOMPARE(items.caption(2), QStringLiteral("/home/u/R&D.txt"));
        QCOMPARE(items.action(2)->text(), QStringLiteral("/home/u/R&&D.txt"));
        QVERIFY(!items.action(2)->isSeparator());

        // Items a window made itself are taken as they stand.
        RecentMenuItems adopted({items.action(0), items.action(1), items.action(2), items.action(3), items.action(4)});
        QCOMPARE(adopted.caption(1), QStringLiteral("RecentFile1"));
        QCOMPARE(adopted.caption(2), QStringLiteral("/home/u/R&D.txt"));
        // The adopted set wraps the same QAction objects, so showing item 3 through it is also
        // seen through the first set.
        adopted.setVisible(3, true);
        QVERIFY(items.isVisible(3));
    }

    void remember_data()
    {
        QTest::addColumn<QStringList>("before");   // entries 1 to 4; empty: no file
        QTest::addColumn<QStringList>("names");    // recorded in this order
        QTest::addColumn<QStringList>("after");    // entries 1 to 4
        QTest::addColumn<QStringList>("items");    // what items 1 to 4 show afterwards

        // M and H are short names for the two markers, to keep the rows readable.
        const QString M = kMissing, H = kHidden;
        const QString a = QStringLiteral("/home/u/a.txt"), b = QStringLiteral("/home/u/b.txt"),
                      c = QStringLiteral("/home/u/c.txt"), d = QStringLiteral("/home/u/d.txt"),
                      e = QStringLiteral("/home/u/e.txt"), n = QStringLiteral("/home/u/new.txt");
        // longName has 300 characters and longest has 4,095. They check that long entries are
        // copied whole.
        const QString longName = QStringLiteral("/") + QString(299, QLatin1Char('x'));
        const QString longest = QStringLiteral("/") + QString(4094, QLatin1Char('x'));

        QTest::newRow("first name on a first run") << QStringList{} << QStringList{a} << QStringList{a, M, M, M}
                                                   << QStringList{a, H, H, H};
        // Each new name goes into entry 1 and pushes the others down one key. After five names, a
        // falls off the end.
        QTest::newRow("A to E: A is gone") << QStringList{} << QStringList{a, b, c, d, e}
                                           << QStringList{e, d, c, b} << QStringList{e, d, c, b};
        QTest::newRow("entry 3 overwrites entry 4") << QStringList{a, b, c, d} << QStringList{n}
                                                    << QStringList{n, a, b, c} << QStringList{n, a, b, c};
        // c is already shown by item 3, so nothing is written and nothing moves.
        QTest::newRow("a listed name is not moved") << QStringList{a, b, c, d} << QStringList{c}
                                                    << QStringList{a, b, c, d} << QStringList{a, b, c, d};
        // Names are compared exactly, so a name in upper case counts as a new one.
        QTest::newRow("letter case makes another name") << QStringList{a, M, M, M} << QStringList{a.toUpper()}
                                                       << QStringList{a.toUpper(), a, M, M} << QStringList{a.toUpper(), a, H, H};
        QTest::newRow("blanks make another name") << QStringList{a, M, M, M} << QStringList{a + QLatin1Char(' ')}
                                                 << QStringList{a + QLatin1Char(' '), a, M, M}
                                                 << QStringList{a + QLatin1Char(' '), a, H, H};
        // Hidden item 3 still carries its designed caption "RecentFile3", so this name counts as
        // listed. Nothing is written, and no file is made.
        QTest::newRow("a designed caption counts as listed") << QStringList{} << QStringList{QStringLiteral("RecentFile3")}
                                                             << QStringList{M, M, M, M} << QStringList{H, H, H, H};
        // Frame item 1 now shows a, so its designed caption "RecentFile1" is no longer listed. It
        // is recorded like any other name.
        QTest::newRow("only the frame's captions count") << QStringList{a, M, M, M} << QStringList{QStringLiteral("RecentFile1")}
                                                         << QStringList{QStringLiteral("RecentFile1"), a, M, M}
                                                         << QStringList{QStringLiteral("RecentFile1"), a, H, H};
        // A key whose source is missing is left as it is. Key 3 keeps c, because key 2 had nothing
        // to move down. Key 4 receives the old c, so keys 3 and 4 both end as c.
        QTest::newRow("no key 2: keys 3 and 4 end alike") << QStringList{a, M, c, M} << QStringList{n}
                                                          << QStringList{n, a, c, c} << QStringList{n, a, c, c};
        // Old entry 4 has no key to move into. Keys 2 to 4 keep their values because their
        // sources, keys 1 to 3, are missing.
        QTest::newRow("entry 4 is never read") << QStringList{M, M, M, d} << QStringList{n}
                                               << QStringList{n, M, M, d} << QStringList{n, H, H, d};
        // An entry that starts with "Not Used", or that is empty, is not moved. So key 2 keeps its
        // empty value, key 3 keeps c, and only c moves on into key 4.
        QTest::newRow("Not Used and empty entries are passed over")
            << QStringList{QStringLiteral("Not Used, really"), QString(), c, d} << QStringList{n}
            << QStringList{n, QString(), c, c} << QStringList{n, H, c, c};
        // Key 1 holds "Not Used" and is not moved, so key 2 keeps b. Key 3 receives b, and key 4
        // stays missing because key 3 was missing.
        QTest::newRow("exactly Not Used") << QStringList{QStringLiteral("Not Used"), b, M, M} << QStringList{n}
                                          << QStringList{n, b, b, M} << QStringList{n, b, b, H};
        // The "Not Used" test depends on letter case, so "not used" is a valid name and moves down
        // like any other.
        QTest::newRow("Not Used in other letters is a name")
            << QStringList{QStringLiteral("not used"), M, M, M} << QStringList{n}
            << QStringList{n, QStringLiteral("not used"), M, M} << QStringList{n, QStringLiteral("not used"), H, H};
        QTest::newRow("shorter than Not Used") << QStringList{QStringLiteral("Not Use"), M, M, M} << QStringList{n}
                                               << QStringList{n, QStringLiteral("Not Use"), M, M}
                                               << QStringList{n, QStringLiteral("Not Use"), H, H};
        QTest::newRow("300 characters move down whole") << QStringList{longName, M, M, M} << QStringList{n}
                                                        << QStringList{n, longName, M, M} << QStringList{n, longName, H, H};
        QTest::newRow("4,095 characters move down whole")
            << QStringList{longest, longName, M, M} << QStringList{n}
            << QStringList{n, longest, longName, M} << QStringList{n, longest, longName, H};
        // A name of 8,190 characters is recorded first. n then pushes it into entry 2 unchanged.
        QTest::newRow("longer than the first buffer") << QStringList{M, M, M, M} << QStringList{longest + longest, n}
                                                      << QStringList{n, longest + longest, M, M}
                                                      << QStringList{n, longest + longest, H, H};
        // Leading and trailing blanks, a comma, quotes, a semicolon, "=", "#" and Cyrillic letters
        // must all come back exactly as written.
        const QString awkward = QStringLiteral(" /home/u/Мои, \"файлы\"; a=b #1.txt ");
        QTest::newRow("awkward name") << QStringList{a, M, M, M} << QStringList{awkward}
                                      << QStringList{awkward, a, M, M} << QStringList{awkward, a, H, H};
    }
    void remember()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, names);
        QFETCH(QStringList, after);
        QFETCH(QStringList, items);
        prepareIni(before);

        Menus menus;
        menus.addDocument();
        menus.refresh(); // the frame's load
        // The second document is made after the load, so its items start hidden. remember must
        // still bring it up to the same captions as the frame.
        RecentMenuItems &fresh = menus.addDocument(); // a new document: no refresh yet
        QCOMPARE(shown(fresh), (QStringList{kHidden, kHidden, kHidden, kHidden}));

        for (const QString &name : std::as_const(names))
            menus.remember(name);

        QCOMPARE(iniEntries(), after);
        // The list has four keys: nothing moves on beyond entry 4.
        QVERIFY(!iniBytes().toLower().contains("recentfile5"));
        QCOMPARE(shown(menus.frame), items);
        QVERIFY(separatorShownWithEntries(menus.frame));
        for (const auto &document : menus.documents) {
            QCOMPARE(shown(*document), items);
            QVERIFY(separatorShownWithEntries(*document));
        }
    }

    // Remembering a name that is already listed must leave the file's bytes exactly as they were.
    void listedNameLeavesTheFileAlone()
    {
        prepareIni({QStringLiteral("/a.txt"), QStringLiteral("/b.txt")});
        const QByteArray before = iniBytes();
        Menus menus;
        menus.refresh();
        menus.remember(QStringLiteral("/b.txt"));
        QCOMPARE(iniBytes(), before);
    }

    void firstNameMakesTheFileWithEntryOneAlone()
    {
        Menus menus;
        // A refresh with no file must not create one, and it leaves every item and the separator
        // hidden.
        menus.refresh();
        QCOMPARE(iniBytes(), QByteArray("<no file>"));
        QCOMPARE(shown(menus.frame), (QStringList{kHidden, kHidden, kHidden, kHidden}));
        QVERIFY(!menus.frame.isVisible(0));

        menus.remember(QStringLiteral("/home/u/a.txt"));
        // The new file holds only the section header and entry 1. No placeholder keys are written
        // for entries 2 to 4.
        QCOMPARE(iniBytes(), QByteArray("[Recent Files]\nRecentFile1=/home/u/a.txt\n"));
    }

    void refreshShowsValidEntries_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("items");
        const QString M = kMissing, H = kHidden;
        QTest::newRow("no file") << QStringList{} << QStringList{H, H, H, H};
        QTest::newRow("entry 2 alone") << QStringList{M, QStringLiteral("/b.txt"), M, M}
                                       << QStringList{H, QStringLiteral("/b.txt"), H, H};
        QTest::newRow("all four") << QStringList{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c"), QStringLiteral("/d")}
                                  << QStringList{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c"), QStringLiteral("/d")};
        // "Not Used", an empty value and a value that starts with "Not Used" all count as not
        // valid, so their items stay hidden.
        QTest::newRow("not valid") << QStringList{QStringLiteral("Not Used"), QString(), QStringLiteral("Not Used: x"), M}
                                   << QStringList{H, H, H, H};
        // Entries longer than 254 characters, or made of non-Latin letters, are shown in full.
        QTest::newRow("longer than 254") << QStringList{QString(300, QLatin1Char('y')), M, M, M}
                                         << QStringList{QString(300, QLatin1Char('y')), H, H, H};
        QTest::newRow("Cyrillic, 4,095 characters") << QStringList{M, QString(4095, QChar(u'ж')), M, M}
                                                    << QStringList{H, QString(4095, QChar(u'ж')), H, H};
    }
    void refreshShowsValidEntries()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, items);
        prepareIni(entries);
        Menus menus;
        // Two documents are loaded together with the frame, and each must show the same items as
        // the frame.
        menus.addDocument();
        menus.addDocument();
        menus.refresh();
        QCOMPARE(shown(menus.frame), items);
        QVERIFY(separatorShownWithEntries(menus.frame));
        for (const auto &document : menus.documents)
            QCOMPARE(shown(*document), items);
    }

    void refreshNeverHides()
    {
        prepareIni({QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c"), QStringLiteral("/d")});
        Menus menus;
        menus.addDocument();
        menus.refresh();

        // The entries go bad behind the program's back: the items keep what they show.
        prepareIni({QStringLiteral("Not Used"), QString(), kMissing, QStringLiteral("/e")});
        menus.refresh();
        const QStringList kept{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c"), QStringLiteral("/e")};
        QCOMPARE(shown(menus.frame), kept);
        QCOMPARE(shown(*menus.documents.front()), kept);
        // The separator stays visible because the items it goes with stay visible.
        QVERIFY(menus.frame.isVisible(0));

        // The kept captions still count as listed.
        QVERIFY(recent::isListed(menus.frame, QStringLiteral("/b")));
        QVERIFY(!recent::isListed(menus.frame, QStringLiteral("/d")));
    }

    void listedTest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        // A name is listed only when it equals a whole caption exactly. Case, a trailing blank and
        // a part of a caption all fail, and so do the separator's caption and an empty name.
        QTest::newRow("entry 1") << QStringLiteral("/a.txt") << true;
        QTest::newRow("entry 4") << QStringLiteral("/d.txt") << true;
        QTest::newRow("other case") << QStringLiteral("/A.TXT") << false;
        QTest::newRow("trailing blank") << QStringLiteral("/a.txt ") << false;
        QTest::newRow("part of a caption") << QStringLiteral("/a") << false;
        QTest::newRow("separator's caption") << QStringLiteral("-") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void listedTest()
    {
        QFETCH(QString, name);
        QFETCH(bool, listed);
        QMenu menu;
        RecentMenuItems frame(&menu);
        // Only items 1 and 4 are given file names. Items 2 and 3 keep their designed captions.
        frame.setCaption(1, QStringLiteral("/a.txt"));
        frame.setCaption(4, QStringLiteral("/d.txt")); // hidden items count too
        QCOMPARE(recent::isListed(frame, name), listed);
    }
};

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
