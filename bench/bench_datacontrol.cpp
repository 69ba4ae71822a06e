// The data control's cost per operation on a small and a large table: opening
// and each move should cost the same on 100,000 rows as on 10.
//
//   ./build/bench/bench_datacontrol            (offscreen unless QT_QPA_PLATFORM says otherwise)
//   ./build/bench/bench_datacontrol -median 5  (steadier figures)
#include "platform/DataControl.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// A window with a data control on one table, three boxes bound to it.
struct Book {
    QWidget window;
    DataControl *data;
    QLineEdit *name;
    QLineEdit *mail;
    QLineEdit *note;

    Book(const QString &file, const QString &table)
    {
        data = new DataControl(&window, QStringLiteral("Data1"), QStringLiteral("Data1"), 0, 0, 4000, 330);
        name = new QLineEdit(&window);
        mail = new QLineEdit(&window);
        note = new QLineEdit(&window);
        data->setSource(file, table);
        data->bind(name, QStringLiteral("name"));
        data->bind(mail, QStringLiteral("e-mail"));
        data->bind(note, QStringLiteral("note"));
    }
};

} // namespace

class BenchDataControl : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;

    void rows()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("size");
        QTest::newRow("10 rows") << "small" << 10;
        QTest::newRow("100000 rows") << "large" << 100000;
    }

private slots:
    void initTestCase()
    {
        dialogs_test::enable();
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("bench.db"));
        const QString conn = QStringLiteral("bench-setup");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            db.setDatabaseName(m_file);
            QVERIFY(db.open());
            QVERIFY(db.transaction());
            QSqlQuery q(db);
            for (const auto &[table, size] : {std::pair{"small", 10}, std::pair{"large", 100000}}) {
                QVERIFY2(q.exec(QStringLiteral("CREATE TABLE %1 (name TEXT, \"e-mail\" TEXT, note TEXT)")
                                    .arg(QLatin1String(table))),
                         qPrintable(q.lastError().text()));
                QVERIFY(q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(QLatin1String(table))));
                for (int i = 1; i <= size; ++i) {
                    q.addBindValue(QStringLiteral("name %1").arg(i));
                    q.addBindValue(QStringLiteral("person%1@example.org").arg(i));
                    q.addBindValue(QStringLiteral("a note of some length about person number %1").arg(i));
                    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
                }
            }
            q.finish();
            QVERIFY(db.commit());
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
    }

    void cleanupTestCase()
    {
        // Nothing may have failed quietly behind the figures.
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 0);
    }

    // Opening: the data control's open (file, table and fields checked, first
    // record shown), measured with the close that lets it open again.
    void open_data() { rows(); }
    void open()
    {
        QFETCH(QString, table);
        Book book(m_file, table);
        book.data->open();
        QVERIFY(book.data->isOpen());
        QBENCHMARK {
            book.data->close();
            book.data->open();
        }
        QCOMPARE(book.name->text(), QStringLiteral("name 1"));
    }

    // Next from the first record on; at the last one it starts again from the first.
    void next_data() { rows(); }
    void next()
    {
        QFETCH(QString, table);
        QFETCH(int, size);
        Book book(m_file, table);
        book.data->open();
        QVERIFY(book.data->isOpen());
        QBENCHMARK {
            if (book.data->currentRowId() == size)
                book.data->moveFirst();
            else
                book.data->moveNext();
        }
        QVERIFY(!book.data->isNewRecord());
    }

    // Previous from the last record on; at the first one it starts again from the last.
    void previous_data() { rows(); }
    void previous()
    {
        QFETCH(QString, table);
        Book book(m_file, table);
        book.data->open();
        book.data->moveLast();
        QVERIFY(book.data->isOpen());
        QBENCHMARK {
            if (book.data->currentRowId() == 1)
                book.data->moveLast();
            else
                book.data->movePrevious();
        }
        QVERIFY(!book.data->isNewRecord());
    }

    void last_data() { rows(); }
    void last()
    {
        QFETCH(QString, table);
        QFETCH(int, size);
        Book book(m_file, table);
        book.data->open();
        QVERIFY(book.data->isOpen());
        QBENCHMARK {
            book.data->moveLast();
        }
        QCOMPARE(book.data->currentRowId(), size);
        QCOMPARE(book.name->text(), QStringLiteral("name %1").arg(size));
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchDataControl bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_datacontrol.moc"
