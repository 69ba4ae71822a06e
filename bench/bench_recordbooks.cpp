// The record books on a small and a large table: loading a book's window (its data
// control opening on the first record) and each move should cost the same on 100,000
// records as on 10, with every box of the book bound.
//
//   ./build/bench/bench_recordbooks            (offscreen unless QT_QPA_PLATFORM says otherwise)
//   ./build/bench/bench_recordbooks -median 5  (steadier figures)
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Settings.h"
#include "records/Form1.h"
#include "records/Form2.h"
#include "records/Form3.h"
#include "records/Form6.h"

#include <QApplication>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// One book under test: the window's name, the function giving its default table (name and fields),
// and the object name of the window's data control.
struct BookSpec {
    const char *window;
    TableSpec (*table)();
    const char *data;
};

// A data row's "book" column indexes this array. Form1 and Form6 both look up a data control named
// Data1.
const BookSpec kBooks[] = {
    {records::Form1::kName, &records::Form1::defaultTable, "Data1"},
    {records::Form2::kName, &records::Form2::defaultTable, "Data2"},
    {records::Form6::kName, &records::Form6::defaultTable, "Data1"},
    {records::Form3::kName, &records::Form3::defaultTable, "Data3"},
};

// Every book gets a table of each size. The benchmarks expect a move to cost the same on either.
constexpr int kSizes[] = {10, 100000};

// The table's own name with the row count appended: a table named T at size 10 becomes "T_10".
QString tableName(const BookSpec &b, int size)
{
    return QStringLiteral("%1_%2").arg(b.table().name).arg(size);
}

// Finds the data control by its object name among the window's children. findChild gives null when
// no child matches, and callers use the result unchecked.
DataControl *dataOf(const char *window, const char *data)
{
    return forms().form(QString::fromLatin1(window))->findChild<DataControl *>(QString::fromLatin1(data));
}

} // namespace

class BenchRecordBooks : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;

    // Adds one data row per book and size, eight in all, tagged like "<window> 100000 records".
    void books()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("size");
        for (int i = 0; i < int(std::size(kBooks)); ++i)
            for (int size : kSizes)
                QTest::addRow("%s %d records", kBooks[i].window, size) << i << size;
    }

    // Points the book's window at its table of that size.
    void pointAt(const BookSpec &b, int size)
    {
        // Forms are reset before the settings change, so no window from an earlier data row stays
        // in use once this row points elsewhere.
        forms().resetForTests();
        // Each window reads its database and record source from its own group in the program's INI
        // file. sync() writes them to disk before the window is next fetched.
        QSettings s(settings::iniPath(), QSettings::IniFormat);
        s.beginGroup(QString::fromLatin1(b.window));
        s.setValue(QStringLiteral("DatabaseName"), m_file);
        s.setValue(QStringLiteral("RecordSource"), tableName(b, size));
        s.endGroup();
        s.sync();
    }

private slots:
    // Registers a factory for each window, then builds one SQLite file holding two tables per
    // book.
    void initTestCase()
    {
        // Messages are counted here rather than shown, and cleanupTestCase requires the count to
        // be zero.
        dialogs_test::enable();
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("books.db"));
        forms().registerForm(QStringLiteral("Form1"), [] { return new records::Form1(); });
        forms().registerForm(QStringLiteral("Form2"), [] { return new records::Form2(); });
        forms().registerForm(QStringLiteral("Form6"), [] { return new records::Form6(); });
        forms().registerForm(QStringLiteral("Form3"), [] { return new records::Form3(); });

        // A named connection of its own, so it can be removed once the setup is done.
        const QString conn = QStringLiteral("bench-setup");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            db.setDatabaseName(m_file);
            QVERIFY(db.open());
            // A single transaction for every insert: 4 books times (10 + 100,000) rows is 400,040
            // rows, committed together.
            QVERIFY(db.transaction());
            QSqlQuery q(db);
            for (const BookSpec &b : kBooks) {
                const QStringList fields = b.table().fields;
                QStringList columns, marks;
                for (const QString &f : fields) {
                    // Every column is quoted TEXT, with one "?" per field for the prepared insert.
                    columns.append(quoteIdentifier(f) + QStringLiteral(" TEXT"));
                    marks.append(QStringLiteral("?"));
                }
                for (int size : kSizes) {
                    const QString table = quoteIdentifier(tableName(b, size));
                    QVERIFY2(q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(u','))),
                             qPrintable(q.lastError().text()));
                    QVERIFY(q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(u','))));
                    // Rows go into fresh tables in order, so their rowids run from 1 to size.
                    // next, previous and last depend on that numbering.
                    for (int i = 1; i <= size; ++i) {
                        for (const QString &f : fields)
                            q.addBindValue(QStringLiteral("%1 of record %2, with some more text").arg(f).arg(i));
                        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
                    }
                }
            }
            // The query is released before the commit and close.
            q.finish();
            QVERIFY(db.commit());
            db.close();
        }
        // The db handle has gone out of scope by now, so the connection is no longer in use when
        // it is removed.
        QSqlDatabase::removeDatabase(conn);
    }

    void cleanupTestCase()
    {
        forms().resetForTests();
        // Nothing may have failed quietly behind the figures.
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 0);
    }

    // Loading the window: built, its data control opened on the first record.
    void load_data() { books(); }
    // Each iteration builds the window and unloads it. The checks afterwards fetch the window
    // again and expect the first record, rowid 1.
    void load()
    {
        QFETCH(int, book);
        QFETCH(int, size);
        const BookSpec &b = kBooks[book];
        pointAt(b, size);
        const QString name = QString::fromLatin1(b.window);
        QBENCHMARK {
            forms().form(name);
            forms().unload(name);
        }
        QVERIFY(dataOf(b.window, b.data)->isOpen());
        QCOMPARE(dataOf(b.window, b.data)->currentRowId(), 1);
    }

    // Next from the first record on; at the last one it starts again from the first.
    void next_data() { books(); }
    // Wraps at rowid == size. With 10 records, rowid 10 goes back to 1 instead of moving past the
    // end.
    void next()
    {
        QFETCH(int, book);
        QFETCH(int, size);
        const BookSpec &b = kBooks[book];
        pointAt(b, size);
        DataControl *data = dataOf(b.window, b.data);
        QVERIFY(data->isOpen());
        QBENCHMARK {
            if (data->currentRowId() == size)
                data->moveFirst();
            else
                data->moveNext();
        }
        QVERIFY(!data->isNewRecord());
    }

    // Previous from the last record on; at the first one it starts again from the last.
    void previous_data() { books(); }
    // Starts from the last record and wraps at rowid 1 back to the last.
    void previous()
    {
        QFETCH(int, book);
        QFETCH(int, size);
        const BookSpec &b = kBooks[book];
        pointAt(b, size);
        DataControl *data = dataOf(b.window, b.data);
        data->moveLast();
        QBENCHMARK {
            if (data->currentRowId() == 1)
                data->moveLast();
            else
                data->movePrevious();
        }
        QVERIFY(!data->isNewRecord());
    }

    void last_data() { books(); }
    // Repeated moveLast on an already open control must land on rowid == size each time.
    void last()
    {
        QFETCH(int, book);
        QFETCH(int, size);
        const BookSpec &b = kBooks[book];
        pointAt(b, size);
        DataControl *data = dataOf(b.window, b.data);
        QBENCHMARK {
            data->moveLast();
        }
        QCOMPARE(data->currentRowId(), size);
    }
};

int main(int argc, char *argv[])
{
    // Offscreen only when no platform is already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The config and data homes point into this run's temporary folder, and QStandardPaths runs in
    // test mode.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // Keeps the application from quitting whenever load() closes its last window.
    QApplication::setQuitOnLastWindowClosed(false);
    // An end handler that does nothing, so the run ends only through qExec's return.
    forms().setEndHandler([] {});
    BenchRecordBooks bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_recordbooks.moc"
