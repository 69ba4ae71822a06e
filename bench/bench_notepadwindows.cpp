// The notepad's windows: a new document window (its load builds one font item per
// font of the screen; prints how many families the machine has), and the refresh of
// the recent items of the frame and of 200 loaded document windows.
//
//   ./build/bench/bench_notepadwindows            (offscreen unless QT_QPA_PLATFORM says otherwise)
//   ./build/bench/bench_notepadwindows -median 5  (steadier figures)
#include "app/Windows.h"
#include "notepad/FILOPEN.h"
#include "notepad/FontMenu.h"
#include "notepad/MDINOTE1.h"
#include "notepad/RecentFiles.h"
#include "notepad/frmMDI.h"
#include "notepad/frmNotePad.h"
#include "platform/Forms.h"
#include "platform/Profile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace notepad;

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
        QVERIFY(platform::forms().show(QString::fromLatin1(frmMDI::kName)));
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
