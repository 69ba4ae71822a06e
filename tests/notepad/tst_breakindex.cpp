// The per-line break index: the kinds it keeps and its CR LF counts, against a plain
// list, through inserts and erases that split and empty its chunks.
#include "notepad/BreakIndex.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace notepad;

namespace {

qint64 crlfUpTo(const std::vector<Break> &model, int line)
{
    return std::count(model.begin(), model.begin() + line + 1, Break::CrLf);
}

// Compares everything the index exposes against the plain list: its size, its CrLf total, and the
// kind and prefix count of every line, so it costs time quadratic in the size and is run only at
// the start and end of a sequence of edits.
void expectSame(const BreakIndex &index, const std::vector<Break> &model)
{
    QCOMPARE(index.size(), int(model.size()));
    QCOMPARE(index.crlfTotal(), qint64(std::count(model.begin(), model.end(), Break::CrLf)));
    for (int line = 0; line < int(model.size()); ++line) {
        QCOMPARE(index.at(line), model[std::size_t(line)]);
        QCOMPARE(index.crlfBefore(line), crlfUpTo(model, line));
    }
}

Break kindFor(quint32 r)
{
    static const Break kinds[] = {Break::CrLf, Break::CrLf, Break::Lf, Break::Cr};
    return kinds[r % 4];
}

} // namespace

class TestBreakIndex : public QObject
{
    Q_OBJECT

private slots:
    void startsWithOneLine()
    {
        const BreakIndex index;
        // A default-built index already holds one line, of kind None, and no CrLf.
        expectSame(index, {Break::None});
    }

    void editsAgainstAPlainList_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("maxRun");
        QTest::addColumn<quint32>("seed");
        // maxRun bounds how many lines one insert or erase touches: small runs keep edits inside a
        // chunk, runs near the line count split chunks or empty them, and the last row grows from
        // a single line.
        QTest::newRow("one chunk, small edits") << 50 << 3 << 1u;
        QTest::newRow("many chunks, small edits") << 5000 << 5 << 2u;
        QTest::newRow("many chunks, runs that split and empty chunks") << 5000 << 3000 << 3u;
        QTest::newRow("from one line, large inserts") << 1 << 2500 << 4u;
    }
    void editsAgainstAPlainList()
    {
        QFETCH(int, lines);
        QFETCH(int, maxRun);
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        std::vector<Break> model {Break::None};
        for (int i = 1; i < lines; ++i)
            model.push_back(kindFor(random.generate()));
        BreakIndex index;
        index.reset(model);
        expectSame(index, model);
        for (int step = 0; step < 300; ++step) {
            const int size = int(model.size());
            const int line = 1 + int(random.bounded(quint32(size)));
            const int run = 1 + int(random.bounded(quint32(maxRun)));
            switch (random.bounded(3)) {
            case 0: {
                std::vector<Break> added;
                for (int i = 0; i < run; ++i)
                    added.push_back(kindFor(random.generate()));
                // The index takes a pointer and a count, and the same kinds go into the model at
                // the same place, so both keep the same order.
                index.insert(line, added.data(), run);
                model.insert(model.begin() + line, added.begin(), added.end());
                break;
            }
            case 1: {
                index.erase(line, run);
                model.erase(model.begin() + std::min(line, size), model.begin() + std::min(line + run, size));
                break;
            }
            default:
                // Only a line that exists is set; line equal to size leaves both lists as they
                // were.
                if (line < size) {
                    const Break kind = kindFor(random.generate());
                    index.set(line, kind);
                    model[std::size_t(line)] = kind;
                }
                break;
            }
            QCOMPARE(index.size(), int(model.size()));
            // One random prefix count per step keeps each step cheap while still catching a wrong
            // count soon after the edit that caused it.
            const int probe = int(random.bounded(quint32(model.size())));
            QCOMPARE(index.crlfBefore(probe), crlfUpTo(model, probe));
        }
        expectSame(index, model);
    }
};

QTEST_APPLESS_MAIN(TestBreakIndex)
#include "tst_breakindex.moc"
