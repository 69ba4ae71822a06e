// The notepad's file commands driven through the menus: opening a file into a new
// document window, Save and Save As, a failed save, and the question asked before a
// changed document closes. Files live in a temporary folder; the dialogs and boxes
// are answered through their hooks.
#include "tests/AsUser.h"
#include "tests/BlockGuard.h"
#include "NotepadFixture.h"

#include <QScopeGuard>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace npfixture;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using platform::forms;
using notepad::kFalse;
using notepad::kTrue;

// "Привет," CR LF "мир" in code page 1251.
static const QByteArray kGreeting("\xcf\xf0\xe8\xe2\xe5\xf2,\r\n\xec\xe8\xf0");

// Makes something at path that is no regular file, of the kind named: "folder",
// "pipe", "socket" (bound to *socket, which the caller closes), "device" (a link to a
// null device: the test's own where it may make one, else the system's) or "pipe
// link". False when it cannot be made.
static bool makeNoFile(const QString &kind, const QString &path, int *socket)
{
    // POSIX calls get the path in the file system's encoding from QFile::encodeName.
    const QByteArray native = QFile::encodeName(path);
    // The sibling "thing" in the same folder is the real pipe or device that a "pipe link" or
    // "device" path is made a link to.
    const QString beside = QFileInfo(path).absolutePath() + QStringLiteral("/thing");
    const QByteArray besideNative = QFile::encodeName(beside);
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(native.constData(), 0600) == 0;
    if (kind == QLatin1String("pipe link"))
        return ::mkfifo(besideNative.constData(), 0600) == 0 && QFile::link(beside, path);
    if (kind == QLatin1String("device")) {
        // When mknod fails, as it does without the right to make devices, the link goes to the
        // system's own null device instead.
        if (::mknod(besideNative.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            return QFile::link(beside, path);
        return QFile::link(QStringLiteral("/dev/null"), path);
    }
    *socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The >= comparison keeps one byte of sun_path free, and the zeroed address supplies the NUL
    // that ends the copied path.
    if (*socket < 0 || std::size_t(native.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
    // Binding a Unix socket to a path creates the socket entry in the file system at that path.
    return ::bind(*socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
}

class TestDocumentFiles : public QObject
{
    Q_OBJECT

    Run run;

    // Opens the file through the frame's "Открыть"; the new document, or nullptr.
    frmNotePad *openFile(const QString &path)
    {
        // The answer is queued before the menu is triggered, since the Open dialog takes it
        // through its hook while trigger runs.
        answerFileDialog(path);
        // With a document open its own menu is used; with none, only the frame's menu exists.
        MDINOTE1::Frame()->activeDocument() ? MDINOTE1::Frame()->activeDocument()->mnuFOpen->trigger()
                                            : MDINOTE1::Frame()->mnuFOpen->trigger();
        frmNotePad *doc = MDINOTE1::ActiveDocument();
        // The new document is recognised by its file path; when the open fails the previous
        // document stays active and nullptr is returned.
        return doc && doc->filePath() == QFileInfo(path).absoluteFilePath() ? doc : nullptr;
    }

private slots:
    void initTestCase() { registerWindows(); }
    void init()
    {
        // Each test function starts a fresh run and a notepad with one untitled document, tag 1.
        run.start();
        openNotepad();
    }
    void cleanup() { run.finish(); }

    void openReadsCp1251File()
    {
        const QString path = run.path(QStringLiteral("greeting.txt"));
        QVERIFY(writeBytes(path, kGreeting));
        frmNotePad *doc = openFile(path);
        QVERIFY(doc);
        // The opened file becomes the second window, tag 2, beside the untitled document that init
        // opened.
        QCOMPARE(doc->Tag(), QStringLiteral("2"));
        // The caption is the path in upper case; saveOnFileDocumentWritesItsRealPath shows the
        // file keeps its real name.
        QCOMPARE(doc->Caption(), path.toUpper());
        QCOMPARE(doc->Text1->toPlainText(), QStringLiteral("Привет,\nмир"));
        // "Привет," is 7 characters, CR LF counts 2 and "мир" 3: 12, while toPlainText shows the
        // break as a single newline.
        QCOMPARE(doc->Text1->textLength(), 12); // CR LF counts as two
        QVERIFY(shown(doc));
        // DocumentStates is indexed by the document's tag.
        QCOMPARE(MDINOTE1::DocumentStates()[2].Changed, kFalse);
        QVERIFY(boxes().isEmpty());
        // Clean: it closes without a question.
        doc->mnuFClose->trigger();
        QVERIFY(!document(2));
        QVERIFY(boxes().isEmpty());
    }

    void openAfterEveryDocumentClosedShowsEditButtons()
    {
        frmMDI *frame = MDINOTE1::Frame();
        document(1)->mnuFClose->trigger();
        // With no document left, the frame hides its Cut button.
        QVERIFY(!frame->imgCutButton->isVisible());
        const QString path = run.path(QStringLiteral("empty.txt"));
        QVERIFY(writeBytes(path, QByteArray()));
        frmNotePad *doc = openFile(path);
        QVERIFY(doc);
        // With slot 1 free again, the opened file takes tag 1 rather than a new one.
        QCOMPARE(doc->Tag(), QStringLiteral("1"));
        QCOMPARE(doc->Text1->toPlainText(), QString());
        QCOMPARE(MDINOTE1::DocumentStates()[1].Changed, kFalse);
        QVERIFY(frame->imgCutButton->isVisible() && frame->imgCopyButton->isVisible()
                && frame->imgPasteButton->isVisible());
    }

    void openCancelledDoesNothing()
    {
        // std::nullopt answers the dialog as if it were cancelled.
        answerFileDialog(std::nullopt);
        document(1)->mnuFOpen->trigger();
        QCOMPARE(fileDialogs().size(), 1);
        QCOMPARE(fileDialogs()[0].kind, platform::FileDialogKind::Open);
        // upperBound staying at 1 shows no document slot was added.
        QCOMPARE(MDINOTE1::DocumentStates().upperBound(), 1);
        QVERIFY(boxes().isEmpty());
    }

    // Whatever is no regular file is refused at once: nothing waits on a pipe.
    void openFailureGivesMessageAndNoWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << "missing.txt" << "missing";
        QTest::newRow("a folder") << "folder" << "folder";
        QTest::newRow("a named pipe") << "pipe.txt" << "pipe";
        QTest::newRow("a socket") << "socket.txt" << "socket";
        QTest::newRow("a link to a device") << "null.txt" << "device";
    }
    void openFailureGivesMessageAndNoWindow()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        const QString path = run.path(name);
        const QByteArray native = QFile::encodeName(path);
        int socket = -1;
        // The "missing" kind makes nothing, so the path does not exist.
        if (kind != QLatin1String("missing"))
            QVERIFY(makeNoFile(kind, path, &socket));
        // The guard watches native around the open; stop reports whether the open waited on it, so
        // a blocking open of a pipe fails the check instead of hanging the run.
        blockguard::Guard guard(blockguard::unblockFifo(native));
        const bool opened = openFile(path);
        const bool waited = guard.stop();
        // The socket is closed before any check, because a failing QVERIFY returns from the
        // function at once.
        if (socket >= 0)
            ::close(socket);
        QVERIFY2(!waited, "the open waited on the file");
        QVERIFY(!opened);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text, QStringLiteral("Can't open file: ") + path);
        QCOMPARE(boxes()[0].title, QStringLiteral("Velmora"));
        QCOMPARE(boxes()[0].buttons, MsgButtons::OK);
        QCOMPARE(boxes()[0].icon, MsgIcon::None);
        QCOMPARE(MDINOTE1::DocumentStates().upperBound(), 1);
        QCOMPARE(MDINOTE1::ActiveDocument(), document(1));
    }

    void fileTheBoxCannotTakeGivesMessageAndNoWindow()
    {
        const QString path = run.path(QStringLiteral("greeting.txt"));
        QVERIFY(writeBytes(path, kGreeting));
        QSettings ini(platform::settings::iniPath(), QSettings::IniFormat);
        // The code page is read from the settings file when a file opens, so an unknown name there
        // makes the open itself fail; sync writes it out before the open.
        ini.setValue(QStringLiteral("Notepad/CodePage"), QStringLiteral("no-such-code-page"));
        ini.sync();
        QVERIFY(!openFile(path));
        // The setting is removed right after the open so the remaining checks and later tests use
        // the default code page.
        ini.remove(QStringLiteral("Notepad"));
        QCOMPARE(boxes().size(), 1);
        // Only the start is compared: after the path and a newline comes a reason the test does
        // not fix.
        QVERIFY(boxes()[0].text.startsWith(QStringLiteral("Can't open file: ") + path + QLatin1Char('\n')));
        QVERIFY(!document(2));
        QCOMPARE(MDINOTE1::DocumentStates().upperBound(), 1); // no slot was taken
        QCOMPARE(MDINOTE1::ActiveDocument(), document(1));
        // Document 1 stays open, so the edit buttons stay shown.
        QVERIFY(MDINOTE1::Frame()->imgCutButton->isVisible());
    }

    // A file whose bytes a save would not write back as they were: the warning comes
    // once, wherever in the file they lie; a big file's comes when the whole file is in.
    void warningWhereverTheBytesLie_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<bool>("closeWhileLoading");
        QTest::addColumn<QString>("warning");
        const QString bytes = QStringLiteral("Some bytes of this file are not characters of the code page UTF-8: "
                                             "saving the file would change them.");
        const QString separator = QStringLiteral("The character U+2029 in line %1 becomes a line break in the "
                                                 "notepad: saving the file would change it.");
        QTest::newRow("small file") << 3 << QByteArray("\xff") << false << bytes;
        QTest::newRow("big file, bad byte at its end") << 150000 << QByteArray("\xff") << false << bytes;
        QTest::newRow("big file, separator in its last line")
            << 150000 << QByteArray("x\xe2\x80\xa9y") << false << separator.arg(150001);
        QTest::newRow("big file, clean") << 150000 << QByteArray("end") << false << QString();
        // A document closed before its load ends shows no warning at all.
        QTest::newRow("big file closed while it loads") << 150000 << QByteArray("\xff") << true << QString();
    }
    void warningWhereverTheBytesLie()
    {
        QFETCH(int, lines);
        QFETCH(QByteArray, tail);
        QFETCH(bool, closeWhileLoading);
        QFETCH(QString, warning);
        const QString path = run.path(QStringLiteral("utf8.txt"));
        // Each line is "line ", one two-byte UTF-8 letter and a newline; the tail follows with no
        // newline after it.
        QVERIFY(writeBytes(path, QByteArray("line \xd1\x81\n").repeated(lines) + tail));
        QSettings ini(platform::settings::iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Notepad/CodePage"), QStringLiteral("UTF-8"));
        ini.sync();
        frmNotePad *doc = openFile(path);
        ini.remove(QStringLiteral("Notepad"));
        QVERIFY(doc);
        // QPointer turns null when the box is deleted, as happens when its document closes while
        // loading.
        const QPointer<notepad::TextBox> box = doc->Text1;
        // A 3-line file is read at once; only the big files are still loading when openFile
        // returns, and they must not warn before the load ends.
        if (lines > 3) {
            QVERIFY(box->isLoading());
            QVERIFY(boxes().isEmpty());
        }
        if (closeWhileLoading)
            doc->mnuFClose->trigger();
        // QTRY_VERIFY spins the event loop until the load has ended or the box is gone.
        QTRY_VERIFY(!box || !box->isLoading());
        QTest::qWait(50); // the warning follows the load's end
        QCOMPARE(boxes().size(), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty()) {
            QCOMPARE(boxes()[0].text, warning);
            QCOMPARE(boxes()[0].icon, MsgIcon::Exclamation);
            // The whole file is in: a paragraph separator is a line break of its own.
            QCOMPARE(box->lineCount(), lines + 1 + int(tail.contains("\xe2\x80\xa9")));
        }
    }

    // A byte order mark is a character of the file like any other: no warning, and a
    // save, with an edit or without, writes it back as it was; a file without one
    // gets none.
    void byteOrderMarkComesBack_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QString>("text");
        const QString text = QStringLiteral("Привет,\r\nмир");
        QTest::newRow("UTF-8 with a mark") << "UTF-8" << QByteArray("\xef\xbb\xbf") << text;
        QTest::newRow("UTF-8 without") << "UTF-8" << QByteArray() << text;
        QTest::newRow("UTF-16LE with a mark") << "UTF-16LE" << QByteArray("\xff\xfe") << text;
        QTest::newRow("UTF-16LE without") << "UTF-16LE" << QByteArray() << text;
        QTest::newRow("UTF-16BE with a mark") << "UTF-16BE" << QByteArray("\xfe\xff") << text;
        QTest::newRow("UTF-16 with a little-endian mark") << "UTF-16" << QByteArray("\xff\xfe") << text;
        // The explicit length 4 keeps the two NUL bytes of the UTF-32LE mark.
        QTest::newRow("UTF-32LE with a mark") << "UTF-32LE" << QByteArray("\xff\xfe\0\0", 4) << text;
        // In a single-byte code page the bytes of a UTF-8 mark are three letters.
        QTest::newRow("windows-1251, a UTF-8 mark") << "windows-1251" << QByteArray("\xef\xbb\xbf") << text;
    }
    void byteOrderMarkComesBack()
    {
        QFETCH(QString, codePage);
        QFETCH(QByteArray, mark);
        QFETCH(QString, text);
        const auto cp = notepad::CodePage::forName(codePage);
        // A refused encode gives "?" so the comparison below fails visibly instead of matching an
        // empty array.
        const auto encode = [&cp](const QString &chars) {
            QByteArray out;
            qsizetype bad = -1;
            return cp->encode(chars, &out, &bad) ? out : QByteArray("?");
        };
        // The file is the mark, if any, followed by the encoded text, which carries no mark of its
        // own.
        const QByteArray file = mark + encode(text);
        const QString path = run.path(QStringLiteral("marked.txt"));
        QVERIFY(writeBytes(path, file));
        QSettings ini(platform::settings::iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Notepad/CodePage"), codePage);
        ini.sync();
        frmNotePad *doc = openFile(path);
        QVERIFY(doc);
        QTRY_VERIFY(!doc->Text1->isLoading());
        // endsWith allows the leading U+FEFF, or the three letters in windows-1251, that a mark
        // reads as.
        QVERIFY2(doc->Text1->toPlainText().endsWith(QStringLiteral("Привет,\nмир")), qPrintable(doc->Text1->toPlainText()));
        // A save with no edit must write the very bytes the file had, mark included.
        doc->mnuFSave->trigger();
        QCOMPARE(bytes(path), file);
        doc->Text1->moveCursor(QTextCursor::End);
        type(doc, QStringLiteral("!"));
        doc->mnuFSave->trigger();
        ini.remove(QStringLiteral("Notepad"));
        // The typed "!" appears at the end encoded in the same code page, and the mark is still at
        // the front.
        QCOMPARE(bytes(path), file + encode(QStringLiteral("!")));
        QVERIFY(boxes().isEmpty());
    }

    void saveOnFileDocumentWritesItsRealPath()
    {
        const QString path = run.path(QStringLiteral("notes.txt"));
        QVERIFY(writeBytes(path, kGreeting));
        frmNotePad *doc = openFile(path);
        QVERIFY(doc);
        doc->Text1->moveCursor(QTextCursor::End);
        type(doc, QStringLiteral("!"));
        QCOMPARE(MDINOTE1::DocumentStates()[2].Changed, kTrue);
        // The dialog count is taken first to show that Save on a document of a file asks for no
        // name.
        const int dialogs = fileDialogs().size();
        doc->mnuFSave->trigger();
        QCOMPARE(fileDialogs().size(), dialogs); // no dialog
        // In code page 1251 the "!" is one byte appended after the original CR LF bytes.
        QCOMPARE(bytes(path), kGreeting + '!');
        // The upper-cased caption is never used as a file name.
        QVERIFY(!QFile::exists(path.toUpper()));
        QCOMPARE(doc->Caption(), path.toUpper());
        QCOMPARE(MDINOTE1::DocumentStates()[2].Changed, kFalse);
        QVERIFY(boxes().isEmpty());
    }

    void saveOnUntitledDocumentAsks_data()
    {
        QTest::addColumn<bool>("newDocument");
        QTest::newRow("first document") << false;
        QTest::newRow("new document") << true;
    }
    void saveOnUntitledDocumentAsks()
    {
        QFETCH(bool, newDocument);
        // New on the first document makes a second untitled one, which becomes the active
        // document.
        if (newDocument)
            document(1)->mnuFNew->trigger();
        frmNotePad *doc = MDINOTE1::ActiveDocument();
        const QString caption = doc->Caption();
        type(doc, QStringLiteral("текст"));
        // The first Save on an untitled document opens a Save dialog; it is cancelled here and the
        // document stays changed.
        answerFileDialog(std::nullopt);
        doc->mnuFSave->trigger();
        QCOMPARE(fileDialogs().size(), 1);
        QCOMPARE(fileDialogs()[0].kind, platform::FileDialogKind::Save);
        QCOMPARE(doc->Caption(), caption);
        QVERIFY(MDINOTE1::IsChanged(doc));
        // A cancelled dialog writes nothing and says nothing.
        QVERIFY(boxes().isEmpty());

        const QString path = run.path(QStringLiteral("Текст.txt"));
        answerFileDialog(path);
        doc->mnuFSave->trigger();
        // Saved in code page 1251, the five typed letters give five bytes.
        QCOMPARE(bytes(path), QByteArray("\xf2\xe5\xea\xf1\xf2"));
        QCOMPARE(doc->Caption(), path.toUpper());
        QVERIFY(!MDINOTE1::IsChanged(doc));
    }

    void saveAsReplacesExistingFile()
    {
        const QString path = run.path(QStringLiteral("old.txt"));
        QVERIFY(writeBytes(path, "old contents"));
        frmNotePad *doc = document(1);
        type(doc, QStringLiteral("new"));
        answerFileDialog(path);
        doc->mnuFSaveAs->trigger();
        // Save As onto an existing file replaces its whole contents without asking.
        QCOMPARE(bytes(path), QByteArray("new"));
        QVERIFY(boxes().isEmpty());
        QCOMPARE(doc->Caption(), path.toUpper());
    }

    void failedSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("why"); // "", "readonly", "folder" or "full"
        // The target lies in folders that do not exist, so nothing is written beforehand and no
        // file can appear.
        QTest::newRow("missing folder") << "no/such/folder/a.txt" << "text" << "";
        QTest::newRow("character the code page lacks") << "a.txt" << "текст 中" << "";
        QTest::newRow("read-only file") << "locked.txt" << "text" << "readonly";
        QTest::newRow("a folder in the way") << "taken" << "text" << "folder";
        QTest::newRow("a disk that fills up") << "a.txt" << "longer text" << "full";
    }
    void failedSaveChangesNothing()
    {
        QFETCH(QString, target);
        QFETCH(QString, typed);
        QFETCH(QString, why);
        const QString path = run.path(target);
        const QByteArray old("old contents");
        if (why == QLatin1String("readonly")) {
            QVERIFY(writeBytes(path, old));
            // Read permission for the owner only, so opening the file for writing fails.
            QFile::setPermissions(path, QFile::ReadOwner);
        } else if (why == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (!target.contains(QLatin1Char('/'))) {
            QVERIFY(writeBytes(path, old));
        }

        frmNotePad *doc = document(1);
        type(doc, typed);
        answerFileDialog(path);
        // A full disk: files may grow to 4 bytes, a write past that comes back short.
        rlimit before = {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit full = before;
        if (why == QLatin1String("full"))
            full.rlim_cur = 4;
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process; the old handler is put back afterwards.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &full), 0);
        doc->mnuFSaveAs->trigger();
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);

        QCOMPARE(boxes().size(), 1);
        QVERIFY(!boxes()[0].text.isEmpty());
        QCOMPARE(boxes()[0].title, QStringLiteral("Velmora"));
        QCOMPARE(boxes()[0].buttons, MsgButtons::OK);
        QCOMPARE(boxes()[0].icon, MsgIcon::Exclamation);
        // A failed Save As keeps the caption and the changed flag as they were.
        QCOMPARE(doc->Caption(), QStringLiteral("Untiled"));
        QCOMPARE(MDINOTE1::DocumentStates()[1].Changed, kTrue);
        QCOMPARE(doc->Text1->toPlainText(), typed);
        // Where a file existed it still holds the old contents; a missing folder or a folder in
        // the way leaves no file.
        if (QFileInfo(path).isFile())
            QCOMPARE(bytes(path), old);
        else
            QVERIFY(!QFileInfo(path).isFile());
        // A character the code page lacks is named in the box.
        if (typed.contains(QStringLiteral("中")))
            QVERIFY(boxes()[0].text.contains(QStringLiteral("中")));
    }

    // Save As onto what is no regular file: the failure box, and the thing stays what
    // it was, with nothing new beside it.
    void saveOntoWhatIsNoFileLeavesIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a named pipe") << "pipe" << "It is a named pipe.";
        QTest::newRow("a socket") << "socket" << "It is a socket.";
        QTest::newRow("a link to the null device") << "device" << "It is a device.";
        QTest::newRow("a folder") << "folder" << "It is a folder.";
        QTest::newRow("a link to a named pipe") << "pipe link" << "It is a named pipe.";
    }
    void saveOntoWhatIsNoFileLeavesIt()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = run.path(QStringLiteral("target"));
        const QByteArray native = QFile::encodeName(path);
        int socket = -1;
        QVERIFY(makeNoFile(kind, path, &socket));
        // Running as root with the link pointing at the system's own null device, the save is
        // skipped rather than run against it.
        if (::geteuid() == 0 && QFileInfo(path).symLinkTarget() == QLatin1String("/dev/null"))
            QSKIP("no device can be made here, and the system's own is not to be risked");
        // The scope guard closes the socket on every return, failed checks included.
        const auto closeSocket = qScopeGuard([socket] {
            if (socket >= 0)
                ::close(socket);
        });
        // lstat records the link itself and stat what it leads to, and the listing records the
        // folder, so each can be compared after the save.
        struct stat link = {};
        struct stat thing = {};
        QCOMPARE(::lstat(native.constData(), &link), 0);
        QCOMPARE(::stat(native.constData(), &thing), 0);
        const QDir folder(run.path(QString()));
        const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        const QStringList entries = folder.entryList(all);

        frmNotePad *doc = document(1);
        type(doc, QStringLiteral("text"));
        answerFileDialog(path);
        // The guard is armed around the save so that a save that opens the pipe and waits is
        // reported rather than hanging.
        blockguard::Guard guard(blockguard::unblockFifo(native));
        doc->mnuFSaveAs->trigger();
        QVERIFY2(!guard.stop(), "the save waited on the pipe");

        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text, QStringLiteral("Can't save file: %1\n%2").arg(path, reason));
        QCOMPARE(boxes()[0].title, QStringLiteral("Velmora"));
        QCOMPARE(boxes()[0].icon, MsgIcon::Exclamation);
        QCOMPARE(doc->Caption(), QStringLiteral("Untiled"));
        QCOMPARE(MDINOTE1::DocumentStates()[1].Changed, kTrue);
        // The same thing, of the same kind, and nothing beside it.
        struct stat linkAfter = {};
        struct stat thingAfter = {};
        QCOMPARE(::lstat(native.constData(), &linkAfter), 0);
        QCOMPARE(::stat(native.constData(), &thingAfter), 0);
        // The same inodes and modes prove nothing was replaced by a regular file, and the same
        // listing proves no other file was left in the folder.
        QCOMPARE(linkAfter.st_ino, link.st_ino);
        QCOMPARE(linkAfter.st_mode, link.st_mode);
        QCOMPARE(thingAfter.st_ino, thing.st_ino);
        QCOMPARE(thingAfter.st_mode, thing.st_mode);
        QCOMPARE(folder.entryList(all), entries);
    }

    // Under a file-size limit (as `prlimit --fsize` sets) a save that would pass it
    // fails as on a full disk: the program goes on, the old file stays whole, and
    // nothing is left beside it.
    void saveBeyondTheFileSizeLimitFails()
    {
        platform::guardProcess(); // as the program does at its start
        const QString path = run.path(QStringLiteral("notes.txt"));
        // 1000 lines of 10 bytes give 10000 bytes, below the 16384-byte limit set below; the 20000
        // added characters would take the file past it.
        const QByteArray old = QByteArray("old line\r\n").repeated(1000);
        QVERIFY(writeBytes(path, old));
        frmNotePad *doc = openFile(path);
        QVERIFY(doc);
        doc->Text1->moveCursor(QTextCursor::End);
        doc->Text1->insertPlainText(QString(20000, QLatin1Char('x')));
        QVERIFY(MDINOTE1::IsChanged(doc));
        rlimit before = {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit lowered = before;
        // 16 << 10 is 16384 bytes.
        lowered.rlim_cur = 16 << 10;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
        {
            // The guard restores the limit when the block ends, before any check below runs.
            const auto back = qScopeGuard([&before] { ::setrlimit(RLIMIT_FSIZE, &before); });
            doc->mnuFSave->trigger();
        }

        QCOMPARE(boxes().size(), 1);
        // The reason shown is the system's text for EFBIG, the error a write past the file-size
        // limit returns.
        QCOMPARE(boxes()[0].text, QStringLiteral("Can't save file: %1\n%2").arg(path, QString::fromLocal8Bit(std::strerror(EFBIG))));
        QCOMPARE(boxes()[0].title, QStringLiteral("Velmora"));
        QCOMPARE(boxes()[0].icon, MsgIcon::Exclamation);
        QVERIFY(MDINOTE1::IsChanged(doc));
        QCOMPARE(bytes(path), old);
        // Only notes.txt remains: whatever the failed save wrote was removed again.
        QCOMPARE(QDir(run.path(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("notes.txt")});
    }

    // A user's file saved by the administrator stays the user's, with its permissions.
    void saveKeepsTheOwnerOfTheFile()
    {
        if (!asuser::isAdministrator())
            QSKIP("only the administrator may give a file to another user");
        const QString path = run.path(QStringLiteral("theirs.txt"));
        QVERIFY(writeBytes(path, "abc"));
        // The file is given to another user with mode 0600 before the notepad opens it.
        QVERIFY(asuser::giveFile(path, asuser::kUser, asuser::kUserGroup, 0600));
        frmNotePad *doc = openFile(path);
        QVERIFY(doc);
        doc->Text1->moveCursor(QTextCursor::End);
        type(doc, QStringLiteral("d"));
        doc->mnuFSave->trigger();
        QVERIFY(boxes().isEmpty());
        QCOMPARE(bytes(path), QByteArray("abcd"));
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_uid, asuser::kUser);
        QCOMPARE(info.st_gid, asuser::kUserGroup);
        // Only the permission bits, masked with 07777, are compared; the file-type bits of st_mode
        // are left out.
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
    }

    // A user who may write another user's file but not give it away: the save goes
    // on, and a box says whose the file was and whose it is now.
    void saveThatCannotKeepTheOwnerSaysSo()
    {
        if (!asuser::isAdministrator())
            QSKIP("needs the administrator to act as another user");
        // The folder is made writable by everyone so the save, run as asuser::kNobody, may write
        // in it.
        QCOMPARE(::chmod(QFile::encodeName(run.path(QString())).constData(), 0777), 0);
        const QString path = run.path(QStringLiteral("shared.txt"));
        QVERIFY(writeBytes(path, "abc"));
        // Mode 0666 lets any user write the file, while only its owner or the administrator may
        // change its owner.
        QVERIFY(asuser::giveFile(path, asuser::kUser, asuser::kUserGroup, 0666));
        frmNotePad *doc = openFile(path);
        QVERIFY(doc);
        doc->Text1->moveCursor(QTextCursor::End);
        type(doc, QStringLiteral("d"));
        {
            // The save runs while the AsUser object lives; the block's end returns to the
            // administrator before the checks.
            const asuser::AsUser nobody(asuser::kNobody, asuser::kNoGroup);
            QVERIFY(nobody.ok());
            doc->mnuFSave->trigger();
        }
        QCOMPARE(bytes(path), QByteArray("abcd"));
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The file now belongs to the user who saved it, and the save still counts as done, with
        // one warning box.
        QCOMPARE(info.st_uid, asuser::kNobody);
        QVERIFY(!MDINOTE1::IsChanged(doc));
        QCOMPARE(boxes().size(), 1);
        const QString text = boxes()[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("File saved: %1\nIts owner could not be kept: it belonged to ").arg(path)),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(" and now belongs to ")), qPrintable(text));
        QCOMPARE(boxes()[0].title, QStringLiteral("Velmora"));
        QCOMPARE(boxes()[0].icon, MsgIcon::Exclamation);
    }

    // --- the close question ------------------------------------------------------

    void closeQuestionAsks()
    {
        frmNotePad *doc = document(1);
        type(doc, QStringLiteral("x"));
        // The queued answer is taken by the next message box; Cancel keeps the document open.
        platform::dialogs_test::queueMsgBox(MsgResult::Cancel);
        doc->mnuFClose->trigger();
        QCOMPARE(boxes().size(), 1);
        const auto &box = boxes()[0];
        // The two lines are joined by QChar(10) and then QChar(13), in that order.
        QCOMPARE(box.text, QStringLiteral("Файл [Untiled] не сохранен.") + QChar(10) + QChar(13)
                               + QStringLiteral("Сохранить файл?"));
        QCOMPARE(box.title, QStringLiteral("Блокнот"));
        QCOMPARE(box.buttons, MsgButtons::YesNoCancel);
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(box.defaultButton, 0); // Yes
        QCOMPARE(document(1), doc);
        QVERIFY(shown(doc));
    }

    void closeQuestionAnswers_data()
    {
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<QString>("saveTo"); // "-" for a cancelled dialog
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::newRow("Cancel") << MsgResult::Cancel << QString() << false << false;
        QTest::newRow("No") << MsgResult::No << QString() << true << false;
        // Yes with a cancelled dialog keeps the document, changed.
        QTest::newRow("Yes, dialog cancelled") << MsgResult::Yes << "-" << false << false;
        QTest::newRow("Yes, saved") << MsgResult::Yes << "saved.txt" << true << true;
        // A target in a missing folder makes the save fail, and the document stays open.
        QTest::newRow("Yes, save fails") << MsgResult::Yes << "missing/saved.txt" << false << false;
    }
    void closeQuestionAnswers()
    {
        QFETCH(MsgResult, answer);
        QFETCH(QString, saveTo);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        // A document of a file: Yes still asks for a name, starting empty.
        const QString original = run.path(QStringLiteral("original.txt"));
        QVERIFY(writeBytes(original, "abc"));
        frmNotePad *doc = openFile(original);
        QVERIFY(doc);
        doc->Text1->moveCursor(QTextCursor::End);
        type(doc, QStringLiteral("d"));
        platform::dialogs_test::queueMsgBox(answer);
        // "-" queues a cancelled dialog, an empty saveTo queues none, and a name is answered
        // inside the run's folder.
        if (saveTo == QLatin1String("-"))
            answerFileDialog(std::nullopt);
        else if (!saveTo.isEmpty())
            answerFileDialog(run.path(saveTo));
        const int dialogs = fileDialogs().size();
        doc->mnuFClose->trigger();

        // Only Yes opens a file dialog, even though the document already has a file.
        QCOMPARE(fileDialogs().size() - dialogs, answer == MsgResult::Yes ? 1 : 0);
        QCOMPARE(!document(2), closes);
        // Whatever the answer, the original file is never written.
        QCOMPARE(bytes(original), QByteArray("abc"));
        if (written)
            QCOMPARE(bytes(run.path(saveTo)), QByteArray("abcd"));
        if (!closes) {
            QCOMPARE(doc->Text1->toPlainText(), QStringLiteral("abcd"));
            QCOMPARE(doc->Caption(), original.toUpper());
            QCOMPARE(MDINOTE1::DocumentStates()[2].Changed, kTrue);
        } else {
            // A closed document leaves its slot marked Closed.
            QCOMPARE(MDINOTE1::DocumentStates()[2].Closed, kTrue);
        }
    }

    void eachQuestionSavesItsOwnWindow()
    {
        frmMDI *frame = MDINOTE1::Frame();
        // New makes document 2, which becomes the active one.
        frame->activeDocument()->mnuFNew->trigger();
        type(document(1), QStringLiteral("first"));
        type(document(2), QStringLiteral("second"));
        QCOMPARE(frame->activeDocument(), document(2));
        const QString a = run.path(QStringLiteral("a.txt"));
        const QString b = run.path(QStringLiteral("b.txt"));
        // Each close question takes the next queued answer and dialog: document 1 is asked first
        // although document 2 is active, so a.txt receives "first" and b.txt "second".
        platform::dialogs_test::queueMsgBox(MsgResult::Yes);
        answerFileDialog(a);
        platform::dialogs_test::queueMsgBox(MsgResult::Yes);
        answerFileDialog(b);
        frame->close();
        QCOMPARE(bytes(a), QByteArray("first"));
        QCOMPARE(bytes(b), QByteArray("second"));
        // Closing the frame after both saves ends the run.
        QVERIFY(run.ended);
    }
};

QTEST_MAIN(TestDocumentFiles)
#include "tst_documentfiles.moc"
