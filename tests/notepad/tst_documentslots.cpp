// The document slots without windows: the lowest free slot wins, the table grows by
// one slot only when none is free, freed slots count as closed, and the table ends
// at the largest 16-bit slot number.
#include "notepad/DocumentSlots.h"

#include <QtTest>

using notepad::DocumentSlots;
using notepad::kFalse;
using notepad::kTrue;

class TestDocumentSlots : public QObject
{
    Q_OBJECT

private slots:
    // A script of takes ("+", the slot expected) and frees ("-", the slot freed) on a
    // table made as the frame's load makes it (slot 1 in use), then the bounds.
    void takesAndFrees_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<int>("upperBound");
        QTest::newRow("first load") << QStringList{} << 1;
        QTest::newRow("a new document grows the table") << QStringList{"+2"} << 2;
        QTest::newRow("a freed middle slot is taken again")
            << QStringList{"+2", "+3", "-2", "+2"} << 3;
        QTest::newRow("two freed slots are taken lowest first")
            << QStringList{"+2", "+3", "-1", "-2", "+1", "+2", "+4"} << 4;
        QTest::newRow("every slot freed") << QStringList{"+2", "-1", "-2", "+1", "+2"} << 2;
        QTest::newRow("the last slot freed is taken before growing")
            << QStringList{"+2", "+3", "-3", "+3", "+4"} << 4;
    }
    void takesAndFrees()
    {
        QFETCH(QStringList, script);
        QFETCH(int, upperBound);
        DocumentSlots table;
        table.reset(1);
        for (const QString &step : script) {
            const int slot = step.mid(1).toInt();
            if (step.startsWith(QLatin1Char('+'))) {
                QCOMPARE(int(table.takeFreeSlot()), slot);
                QCOMPARE(table[slot].Closed, kFalse);
            } else {
                table[slot].Closed = kTrue;
            }
        }
        QCOMPARE(table.upperBound(), upperBound);
    }

    void newSlotStartsInUseAndClean()
    {
        DocumentSlots table;
        table.reset(1);
        table[1].Changed = kTrue;
        QCOMPARE(int(table.takeFreeSlot()), 2);
        QCOMPARE(table[2].Closed, kFalse);
        QCOMPARE(table[2].Changed, kFalse);
        // Taking a freed slot again leaves its flag to the caller, who clears it.
        table[1].Closed = kTrue;
        QCOMPARE(int(table.takeFreeSlot()), 1);
        QCOMPARE(table[1].Changed, kTrue);
    }

    void anyDocumentOpen()
    {
        DocumentSlots table;
        QCOMPARE(table.anyInUse(), kFalse); // nothing made yet
        table.reset(0);
        QCOMPARE(table.anyInUse(), kFalse); // only slot 0, never used
        table.reset(1);
        QCOMPARE(table.anyInUse(), kTrue);
        table.takeFreeSlot();
        table[1].Closed = kTrue;
        QCOMPARE(table.anyInUse(), kTrue);
        table[2].Closed = kTrue;
        QCOMPARE(table.anyInUse(), kFalse);
        // Slot 0's flag never counts.
        table[0].Closed = kFalse;
        QCOMPARE(table.anyInUse(), kFalse);
    }

    void beforeFirstSlotGrowsToSlotOne()
    {
        DocumentSlots table;
        QCOMPARE(int(table.takeFreeSlot()), 1);
        QCOMPARE(table.upperBound(), 1);
    }

    void endsAtTheLargestSlotNumber()
    {
        DocumentSlots table;
        table.reset(1);
        for (int i = 2; i <= DocumentSlots::kMaxSlot; ++i)
            QCOMPARE(int(table.takeFreeSlot()), i);
        QCOMPARE(table.upperBound(), 32767);
        QCOMPARE(table.takeFreeSlot(), DocumentSlots::kNoSlot);
        QCOMPARE(table.upperBound(), 32767);
        // A freed slot can still be taken.
        table[20000].Closed = kTrue;
        QCOMPARE(int(table.takeFreeSlot()), 20000);
    }
};

QTEST_GUILESS_MAIN(TestDocumentSlots)
#include "tst_documentslots.moc"
