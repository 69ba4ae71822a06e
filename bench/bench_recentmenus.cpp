// Refreshing the recent items of the frame and of 200 loaded document windows, each
// item an action in its window's file menu, from an INI file with four entries.
//
//   ./build/bench/bench_recentmenus            (offscreen unless QT_QPA_PLATFORM says otherwise)
//   ./build/bench/bench_recentmenus -median 5  (steadier figures)
#include "notepad/RecentFiles.h"
#include "platform/Profile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace notepad;

class BenchRecentMenus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QMenu m_frameMenu;
    RecentMenuItems m_frame{&m_frameMenu};
    std::vector<std::unique_ptr<QMenu>> m_menus;
    std::vector<std::unique_ptr<RecentMenuItems>> m_items;
    QList<RecentItems *> m_documents;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        for (int i = 1; i <= 4; ++i)
            QVERIFY(platform::WritePrivateProfileString(recent::kSection, QStringLiteral("RecentFile%1").arg(i),
                                                        QStringLiteral("/home/user/Документы/письмо %1.txt").arg(i),
                                                        recent::kIniFile));
        for (int i = 0; i < 200; ++i) {
            m_menus.push_back(std::make_unique<QMenu>());
            m_items.push_back(std::make_unique<RecentMenuItems>(m_menus.back().get()));
            m_documents.append(m_items.back().get());
        }
    }

    void firstRefresh()
    {
        // Every item is shown and every caption set.
        QElapsedTimer timer;
        timer.start();
        recent::showEntries(m_frame, m_documents);
        qInfo("first refresh with %d documents: %.3f ms", int(m_documents.size()), timer.nsecsElapsed() / 1e6);
        QVERIFY(m_documents.last()->isVisible(4));
        QCOMPARE(m_documents.last()->caption(4), m_frame.caption(4));
    }

    void refreshAgain()
    {
        QBENCHMARK {
            recent::showEntries(m_frame, m_documents);
        }
    }
};

QTEST_MAIN(BenchRecentMenus)
#include "bench_recentmenus.moc"
