// Fresh memory mapped in one step: which pages it maps, and that it changes no byte.
#include "platform/FreshMemory.h"

#include <QtTest>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

const std::size_t kPage = std::size_t(sysconf(_SC_PAGESIZE));
constexpr int kPages = 64;

// A fresh anonymous region: no page of it is mapped until touched.
struct Region {
    char *base = nullptr;
    Region()
    {
        void *p = mmap(nullptr, kPages * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base = p == MAP_FAILED ? nullptr : static_cast<char *>(p);
    }
    ~Region()
    {
        if (base)
            munmap(base, kPages * kPage);
    }
    // "x" for each page in memory, "." for each page not.
    QByteArray resident() const
    {
        std::vector<unsigned char> v(kPages);
        if (mincore(base, kPages * kPage, v.data()) != 0)
            return QByteArray();
        QByteArray out;
        for (unsigned char c : v)
            out += (c & 1) ? 'x' : '.';
        return out;
    }
};

QByteArray pattern(int before, int mapped)
{
    return QByteArray(before, '.') + QByteArray(mapped, 'x') + QByteArray(kPages - before - mapped, '.');
}

} // namespace

class TestFreshMemory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Region probe;
        QVERIFY(probe.base);
        if (madvise(probe.base, kPage, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
            QSKIP("this kernel cannot map pages in advance");
    }

    void mapsTheWholePagesInside_data()
    {
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<QByteArray>("expected");
        const auto page = qsizetype(kPage);
        QTest::newRow("whole pages") << page << 32 * page << pattern(1, 32);
        // The pages only partly inside stay for their first touch: they may belong to
        // something else.
        QTest::newRow("ends inside pages") << page + 100 << 32 * page << pattern(2, 31);
        QTest::newRow("the whole region") << qsizetype(0) << kPages * page << pattern(0, kPages);
        QTest::newRow("too small to be worth it") << page << qsizetype(64 * 1024 - 1) << pattern(0, 0);
        QTest::newRow("nothing") << page << qsizetype(0) << pattern(0, 0);
    }
    void mapsTheWholePagesInside()
    {
        QFETCH(qsizetype, offset);
        QFETCH(qsizetype, bytes);
        QFETCH(QByteArray, expected);
        Region region;
        QVERIFY(region.base);
        QCOMPARE(region.resident(), pattern(0, 0));
        platform::mapForWriting(region.base + offset, std::size_t(bytes));
        QCOMPARE(region.resident(), expected);
    }

    void changesNoByte()
    {
        Region region;
        QVERIFY(region.base);
        // Some pages written before, the rest fresh: afterwards the written bytes are
        // as they were and the fresh ones read zero.
        for (int i = 0; i < kPages; i += 3)
            std::memset(region.base + std::size_t(i) * kPage, 'a' + i % 26, kPage);
        platform::mapForWriting(region.base, kPages * kPage);
        QCOMPARE(region.resident(), pattern(0, kPages));
        for (int i = 0; i < kPages; ++i) {
            const char expected = i % 3 == 0 ? char('a' + i % 26) : '\0';
            const char *p = region.base + std::size_t(i) * kPage;
            QVERIFY2(p[0] == expected && p[kPage - 1] == expected, qPrintable(QStringLiteral("page %1").arg(i)));
        }
        platform::mapForWriting(nullptr, kPages * kPage); // no region: nothing happens
    }
};

QTEST_GUILESS_MAIN(TestFreshMemory)
#include "tst_freshmemory.moc"
