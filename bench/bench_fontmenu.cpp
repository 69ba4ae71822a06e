// Building a document window's font items from the screen's fonts: asking for the
// families and making one item per family in a fresh submenu, as each window's load
// does. Prints how many families the machine has; 500 made-up families stand for a
// machine with many fonts.
//
//   ./build/bench/bench_fontmenu            (offscreen unless QT_QPA_PLATFORM says otherwise)
//   ./build/bench/bench_fontmenu -median 5  (steadier figures)
#include "notepad/FontMenu.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QMenu>
#include <QtTest>

using namespace notepad;

class BenchFontMenu : public QObject
{
    Q_OBJECT

    static int build(const QStringList &families)
    {
        QMenu submenu;
        QAction *element0 = submenu.addAction(QStringLiteral("Выбрать шрифт"));
        return int(fonts::buildItems(&submenu, element0, families).size());
    }
    static int build() { return build(QFontDatabase::families()); }

private slots:
    void firstWindow()
    {
        // The first window of a run also pays for reading the font list.
        QElapsedTimer timer;
        timer.start();
        const int items = build();
        qInfo("first build: %d families, %.3f ms", items, timer.nsecsElapsed() / 1e6);
    }

    void eachWindow()
    {
        int items = 0;
        QBENCHMARK {
            items = build();
        }
        QCOMPARE(items, int(QFontDatabase::families().size()));
    }

    void fiveHundredFamilies()
    {
        // A machine with many fonts installed, by made-up names.
        QStringList families;
        for (int i = 0; i < 500; ++i)
            families.append(QStringLiteral("Family %1 Sans").arg(i, 3, 10, QLatin1Char('0')));
        int items = 0;
        QBENCHMARK {
            items = build(families);
        }
        QCOMPARE(items, 500);
    }
};

QTEST_MAIN(BenchFontMenu)
#include "bench_fontmenu.moc"
