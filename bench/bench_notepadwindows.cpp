// The notepad's windows: the frame with its first document as the user opens it (after
// the program's earlier windows), a new document window (its load builds one font item
// per font of the screen; prints how many families the machine has), and the refresh
// of the recent items of the frame and of 200 loaded document windows.
//
//   ./build/bench/bench_notepadwindows            (offscreen unless QT_QPA_PLATFORM says otherwise)
//   ./build/bench/bench_notepadwindows -median 5  (steadier figures)
#include "PaintCounter.h"
#include "app/Windows.h"
#include "notepad/FILOPEN.h"
#include "notepad/FontMenu.h"
#include "notepad/MDINOTE1.h"
#include "notepad/RecentFiles.h"
#include "notepad/TextBox.h"
#include "notepad/frmMDI.h"
#include "notepad/frmNotePad.h"
#include "platform/Forms.h"
#include "platform/Profile.h"
#include "platform/Units.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLabel>
#include <QtTest>

#include <functional>

using namespace notepad;

namespace {

void runUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

class BenchNotepadWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    static frmNotePad *newDocument()
    {
        MDINOTE1::NewDocument();
        return MDINOTE1::ActiveDocument();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
        app::registerWindows();
        for (int i = 1; i <= 4; ++i)
            QVERIFY(platform::WritePrivateProfileString(recent::kSection, QStringLiteral("RecentFile%1").arg(i),
                                                        QStringLiteral("/home/user/Документы/письмо %1.txt").arg(i),
                                                        recent::kIniFile));
        // The notepad opens from the main menu: windows of the program with text in the
        // designed font have been shown and painted before (the splash, the login, the
        // main menu), which pays the process's one-time costs of windows and fonts.
        QWidget before;
        before.setFont(platform::designFont(8.25, true));
        before.resize(300, 200);
        auto *label = new QLabel(QStringLiteral("Записная книжка"), &before);
        label->move(20, 20);
        PaintCounter beforePainted;
        before.installEventFilter(&beforePainted);
        before.show();
        runUntil([&] { return beforePainted.paints > 0; });

        QElapsedTimer timer;
        timer.start();
        QVERIFY(platform::forms().show(QString::fromLatin1(frmMDI::kName)));
        frmNotePad *first = MDINOTE1::ActiveDocument();
        QVERIFY(first);
        PaintCounter painted;
        first->Text1->viewport()->installEventFilter(&painted);
        runUntil([&] { return painted.paints > 0; });
        qInfo("the frame with its first document, shown and painted: %.1f ms (target <= 50 ms)",
              timer.nsecsElapsed() / 1e6);
        first->Text1->viewport()->removeEventFilter(&painted);
        qInfo("the font menu offers %d fonts", int(notepad::fonts::screenFonts().size()));
    }

    void newDocumentWindow()
    {
        frmNotePad *document = nullptr;
        QBENCHMARK {
            document = newDocument();
        }
        QVERIFY(document);
        QCOMPARE(document->mnuFontName.size(), notepad::fonts::screenFonts().size());
    }

    void firstRefreshWith200Documents()
    {
        // Windows made by the new-document command offer no recent items yet.
        while (MDINOTE1::LoadedDocuments().size() < 200)
            QVERIFY(newDocument());
        QElapsedTimer timer;
        timer.start();
        MDINOTE1::RefreshRecentMenus();
        qInfo("first refresh with %d documents: %.3f ms", int(MDINOTE1::LoadedDocuments().size()),
              timer.nsecsElapsed() / 1e6);
        QVERIFY(MDINOTE1::LoadedDocuments().last()->mnuRecentFile.value(4)->isVisible());
    }

    void refreshWith200Documents()
    {
        QBENCHMARK {
            MDINOTE1::RefreshRecentMenus();
        }
    }

    void cleanupTestCase() { platform::forms().resetForTests(); }
};

QTEST_MAIN(BenchNotepadWindows)
#include "bench_notepadwindows.moc"
