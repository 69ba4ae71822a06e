// The recent-file list in the notepad's windows: names recorded by the open command
// and by Save As show at the end of the file menus of the frame and of every loaded
// document window, hidden ones too; a chosen item opens its file in a new window and
// leaves the list as it was; the list lasts from run to run.
#include "NotepadFixture.h"
#include "notepad/RecentFiles.h"
#include "platform/Profile.h"

using namespace npfixture;
using notepad::RecentItems;
namespace recent = notepad::recent;

namespace {

const QString kHidden = QStringLiteral("<hidden>");

QString keyOf(int entry)
{
    return QStringLiteral("RecentFile%1").arg(entry);
}

// Entries 1 to 4 of the INI file (an empty text stands for a missing key).
void prepareList(const QStringList &entries)
{
    QFile::remove(platform::profilePath(recent::kIniFile));
    for (int i = 0; i < entries.size(); ++i)
        if (!entries.at(i).isEmpty())
            QVERIFY(platform::WritePrivateProfileString(recent::kSection, keyOf(i + 1), entries.at(i), recent::kIniFile));
}

QStringList listed()
{
    QStringList entries;
    for (int i = 1; i <= 4; ++i) {
        QString buffer(1 << 16, QChar(0));
        platform::GetPrivateProfileString(recent::kSection, keyOf(i), QString(), buffer.data(), int(buffer.size()),
                                          recent::kIniFile);
        entries.append(buffer.left(buffer.indexOf(QChar(0))));
    }
    return entries;
}

// What a window's file menu offers after its fixed items: the captions of the shown
// recent items 1 to 4, kHidden for a hidden one; the separator shows with any entry.
QStringList offered(const QMap<int, QAction *> &items)
{
    QStringList list;
    bool any = false;
    for (int i = 1; i <= 4; ++i) {
        const QAction *item = items.value(i);
        any = any || item->isVisible();
        list.append(item->isVisible() ? item->text().replace(QStringLiteral("&&"), QStringLiteral("&")) : kHidden);
    }
    if (items.value(0)->isVisible() != any)
        list.append(QStringLiteral("<separator out of step>"));
    return list;
}

// A path of exactly `bytes` bytes in UTF-8 under the folder, made of the letter (an
// "a" evens out a Cyrillic letter's two bytes), in folders of at most 200 bytes each.
QString pathOfBytes(const QString &folder, int bytes, QChar letter)
{
    const auto part = [letter](int size) {
        const int width = int(QString(letter).toUtf8().size());
        return QString(size / width, letter) + QString(size % width, QLatin1Char('a'));
    };
    QString path = folder;
    int left = bytes - int(QFile::encodeName(folder).size());
    while (left > 256) {
        path += QLatin1Char('/') + part(200);
        left -= 201;
    }
    return path + QLatin1Char('/') + part(left - 1);
}

} // namespace

class TestNotepadRecent : public QObject
{
    Q_OBJECT

    Run run;

    QString makeFile(const QString &name, const QByteArray &text)
    {
        const QString path = run.path(name);
        if (!writeBytes(path, text))
            return QString();
        return path;
    }
    // The open command of the active document's menu, answered with the path.
    static void openThroughMenu(const QString &path)
    {
        answerFileDialog(path);
        MDINOTE1::ActiveDocument()->mnuFOpen->trigger();
    }

private slots:
    void initTestCase() { registerWindows(); }
    void init() { run.start(); }
    void cleanup() { run.finish(); }

    void loadShowsTheValidEntries()
    {
        // Only key 2 holds a name: the first refresh shows the separator and item 2.
        prepareList({QString(), QStringLiteral("/srv/notes/todo.txt")});
        frmMDI *frame = openNotepad();
        const QStringList expected{kHidden, QStringLiteral("/srv/notes/todo.txt"), kHidden, kHidden};
        QCOMPARE(offered(frame->mnuRecentFile), expected);
        QCOMPARE(offered(document(1)->mnuRecentFile), expected);
        // A new document made from the menu offers nothing until the next refresh.
        document(1)->mnuFNew->trigger();
        QCOMPARE(offered(document(2)->mnuRecentFile), QStringList(4, kHidden));
    }

    void recordedNamesReachEveryWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("opened") << "open";
        QTest::newRow("open failed") << "missing";
        QTest::newRow("saved as") << "save as";
    }
    void recordedNamesReachEveryWindow()
    {
        QFETCH(QString, how);
        prepareList({QStringLiteral("/old/one.txt")});
        frmMDI *frame = openNotepad();
        document(1)->mnuFNew->trigger();  // slot 2, no recent items yet
        document(2)->mnuFNew->trigger();  // slot 3, hidden by its "Выход" below
        document(3)->mnuFExit->trigger();
        QVERIFY(!shown(document(3)));

        QString name = makeFile(QStringLiteral("письмо, «черновик».txt"), "text");
        if (how == QLatin1String("open")) {
            openThroughMenu(name);
            QVERIFY(shown(document(4)));
        } else if (how == QLatin1String("missing")) {
            name = run.path(QStringLiteral("gone.txt"));
            openThroughMenu(name);
            QCOMPARE(boxes().size(), 1);
            QCOMPARE(boxes().first().text, QStringLiteral("Can't open file: ") + name);
        } else {
            name = run.path(QStringLiteral("saved as.txt"));
            answerFileDialog(name);
            document(2)->mnuFSaveAs->trigger();
            QCOMPARE(bytes(name), QByteArray());
        }

        QCOMPARE(listed(), (QStringList{name, QStringLiteral("/old/one.txt"), QString(), QString()}));
        const QStringList expected{name, QStringLiteral("/old/one.txt"), kHidden, kHidden};
        QCOMPARE(offered(frame->mnuRecentFile), expected);
        for (frmNotePad *doc : MDINOTE1::LoadedDocuments())
            QCOMPARE(offered(doc->mnuRecentFile), expected);
    }

    // Only Save As records its name, also when the write fails; Save, the close
    // question's Yes and a cancelled Save As leave the list as it was.
    void whatTheSavesRecord_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("target"); // "" for a cancelled dialog
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("Save As") << "save as" << "a.txt" << true << true;
        QTest::newRow("Save As, the write fails") << "save as" << "no/such/folder/a.txt" << false << true;
        QTest::newRow("Save As cancelled") << "save as" << "" << false << false;
        QTest::newRow("Save of a new document") << "save" << "a.txt" << true << false;
        QTest::newRow("Yes at the close question") << "close" << "a.txt" << true << false;
    }
    void whatTheSavesRecord()
    {
        QFETCH(QString, how);
        QFETCH(QString, target);
        QFETCH(bool, written);
        QFETCH(bool, recorded);
        prepareList({QStringLiteral("/old/one.txt")});
        const QString ini = platform::profilePath(recent::kIniFile);
        const QByteArray before = bytes(ini);
        frmMDI *frame = openNotepad();
        frmNotePad *doc = document(1);
        type(doc, QStringLiteral("text"));

        const QString name = target.isEmpty() ? QString() : run.path(target);
        answerFileDialog(target.isEmpty() ? std::nullopt : std::optional<QString>(name));
        if (how == QLatin1String("save as")) {
            doc->mnuFSaveAs->trigger();
        } else if (how == QLatin1String("save")) {
            doc->mnuFSave->trigger();
        } else {
            platform::dialogs_test::queueMsgBox(platform::MsgResult::Yes);
            doc->mnuFClose->trigger();
            QVERIFY(!document(1));
        }

        QCOMPARE(fileDialogs().size(), 1);
        QCOMPARE(boxes().size(), (how == QLatin1String("close") ? 1 : 0) + (written || target.isEmpty() ? 0 : 1));
        if (written)
            QCOMPARE(bytes(name), QByteArray("text"));
        else
            QCOMPARE(QDir(run.dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        if (recorded) {
            QCOMPARE(listed(), (QStringList{name, QStringLiteral("/old/one.txt"), QString(), QString()}));
            QCOMPARE(offered(frame->mnuRecentFile), (QStringList{name, QStringLiteral("/old/one.txt"), kHidden, kHidden}));
        } else {
            QCOMPARE(bytes(ini), before);
            QCOMPARE(offered(frame->mnuRecentFile), (QStringList{QStringLiteral("/old/one.txt"), kHidden, kHidden, kHidden}));
        }
    }

    void listedNameStaysWhereItIs()
    {
        frmMDI *frame = openNotepad();
        const QString a = makeFile(QStringLiteral("a.txt"), "A");
        const QString b = makeFile(QStringLiteral("b.txt"), "B");
        openThroughMenu(a);
        openThroughMenu(b);
        openThroughMenu(a);
        QCOMPARE(listed(), (QStringList{b, a, QString(), QString()}));
        // A name that differs only in letter case is another entry.
        const QString upper = a.toUpper();
        openThroughMenu(upper);
        QCOMPARE(listed(), (QStringList{upper, b, a, QString()}));
        QCOMPARE(offered(frame->mnuRecentFile), (QStringList{upper, b, a, kHidden}));
    }

    void chosenItemOpensItsFile_data()
    {
        QTest::addColumn<bool>("fromFrame");
        QTest::newRow("frame's menu") << true;
        QTest::newRow("document's menu") << false;
    }
    void chosenItemOpensItsFile()
    {
        QFETCH(bool, fromFrame);
        const QString first = makeFile(QStringLiteral("first.txt"), "one");
        const QString second = makeFile(QStringLiteral("Second & more.txt"), "two\r\nlines");
        prepareList({first, second});
        frmMDI *frame = openNotepad();
        if (fromFrame) {
            document(1)->mnuFClose->trigger(); // the frame's own menus show
            QVERIFY(!MDINOTE1::ActiveDocument());
            frame->mnuRecentFile.value(2)->trigger();
        } else {
            document(1)->mnuRecentFile.value(2)->trigger();
        }
        frmNotePad *doc = MDINOTE1::ActiveDocument();
        QVERIFY(doc);
        QCOMPARE(doc->Caption(), second.toUpper());
        QCOMPARE(doc->Text1->toPlainText(), QStringLiteral("two\nlines"));
        QVERIFY(!MDINOTE1::IsChanged(doc));
        // The list keeps its order; the new window offers it too.
        QCOMPARE(listed(), (QStringList{first, second, QString(), QString()}));
        QCOMPARE(offered(doc->mnuRecentFile), (QStringList{first, second, kHidden, kHidden}));
        QVERIFY(boxes().isEmpty());
    }

    // Paths up to the longest the system takes are offered, opened and moved whole.
    void longNamesStayWhole_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QChar>("letter");
        QTest::newRow("254 bytes") << 254 << QChar(u'x');
        QTest::newRow("255 bytes") << 255 << QChar(u'x');
        QTest::newRow("300 bytes") << 300 << QChar(u'x');
        QTest::newRow("4,095 bytes") << 4095 << QChar(u'x');
        QTest::newRow("300 bytes, Cyrillic (fewer characters)") << 300 << QChar(u'ж');
        QTest::newRow("600 bytes, Cyrillic") << 600 << QChar(u'ж');
        QTest::newRow("4,095 bytes, Cyrillic") << 4095 << QChar(u'ж');
    }
    void longNamesStayWhole()
    {
        QFETCH(int, bytes);
        QFETCH(QChar, letter);
        const QString name = pathOfBytes(run.dir->path(), bytes, letter);
        QCOMPARE(QFile::encodeName(name).size(), bytes);
        QVERIFY(QDir().mkpath(QFileInfo(name).path()));
        QVERIFY(writeBytes(name, "long"));
        const QString other = makeFile(QStringLiteral("other.txt"), "other");
        prepareList({name, other});

        frmMDI *frame = openNotepad();
        const QStringList offeredFirst{name, other, kHidden, kHidden};
        QCOMPARE(offered(frame->mnuRecentFile), offeredFirst);
        QCOMPARE(offered(document(1)->mnuRecentFile), offeredFirst);

        // Chosen, it opens.
        document(1)->mnuRecentFile.value(1)->trigger();
        QVERIFY(boxes().isEmpty());
        QCOMPARE(MDINOTE1::ActiveDocument()->Caption(), name.toUpper());
        QCOMPARE(MDINOTE1::ActiveDocument()->Text1->toPlainText(), QStringLiteral("long"));

        // A new name moves it one key down, whole, and from there it opens too.
        const QString fresh = makeFile(QStringLiteral("fresh.txt"), "fresh");
        openThroughMenu(fresh);
        QCOMPARE(listed(), (QStringList{fresh, name, other, QString()}));
        QCOMPARE(offered(frame->mnuRecentFile), (QStringList{fresh, name, other, kHidden}));
        MDINOTE1::ActiveDocument()->mnuRecentFile.value(2)->trigger();
        QVERIFY(boxes().isEmpty());
        QCOMPARE(MDINOTE1::ActiveDocument()->Caption(), name.toUpper());
    }

    void missingFileStaysListed()
    {
        const QString gone = run.path(QStringLiteral("deleted.txt"));
        prepareList({gone});
        frmMDI *frame = openNotepad();
        const int bound = MDINOTE1::DocumentStates().upperBound();
        frame->activeDocument()->mnuRecentFile.value(1)->trigger();
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes().first().text, QStringLiteral("Can't open file: ") + gone);
        QCOMPARE(MDINOTE1::DocumentStates().upperBound(), bound);
        QCOMPARE(listed(), (QStringList{gone, QString(), QString(), QString()}));
        QCOMPARE(offered(frame->mnuRecentFile), (QStringList{gone, kHidden, kHidden, kHidden}));
    }

    void listLastsFromRunToRun()
    {
        openNotepad();
        // A file outside the run's folder, which goes with the run.
        const QString name = Run::home().filePath(QStringLiteral("kept.txt"));
        QVERIFY(writeBytes(name, "kept"));
        openThroughMenu(name);
        run.finish();

        run.start(false);
        frmMDI *frame = openNotepad();
        QCOMPARE(offered(frame->mnuRecentFile), (QStringList{name, kHidden, kHidden, kHidden}));
        frame->activeDocument()->mnuRecentFile.value(1)->trigger();
        QCOMPARE(MDINOTE1::ActiveDocument()->Text1->toPlainText(), QStringLiteral("kept"));
    }
};

QTEST_MAIN(TestNotepadRecent)
#include "tst_notepadrecent.moc"
