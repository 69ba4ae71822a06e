// The data control's table cursor without a window: which codec a field named
// more than once writes and reads through.
#include "platform/TableCursor.h"
#include "SqliteFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// Stores a box's text behind a mark of its own.
class MarkingCodec : public FieldCodec
{
public:
    // toStored puts the mark in front of the text; toText drops as many leading characters as the
    // mark has, without checking them. With mark "A:", "x" is stored as "A:x" and read back as
    // "x".
    explicit MarkingCodec(QString mark) : m_mark(std::move(mark)) {}
    QString toText(const QVariant &stored) const override { return stored.toString().mid(m_mark.size()); }
    QVariant toStored(const QString &text) const override { return m_mark + text; }

private:
    QString m_mark;
};

} // namespace

class TestTableCursor : public QObject
{
    Q_OBJECT
private slots:
    // Each row sets the codecs given to the first and the third naming of the field, and the exact
    // text expected in the file after "x" is written.
    void fieldNamedTwiceWritesThroughItsFirstCodec_data()
    {
        QTest::addColumn<QString>("firstMark");  // empty: no codec
        QTest::addColumn<QString>("secondMark"); // empty: no codec
        QTest::addColumn<QString>("stored");
        QTest::newRow("no codec") << QString() << QString() << QStringLiteral("x");
        QTest::newRow("codec named second") << QString() << QStringLiteral("B:") << QStringLiteral("B:x");
        QTest::newRow("codec named first") << QStringLiteral("A:") << QString() << QStringLiteral("A:x");
        QTest::newRow("first codec holds") << QStringLiteral("A:") << QStringLiteral("B:") << QStringLiteral("A:x");
    }
    void fieldNamedTwiceWritesThroughItsFirstCodec()
    {
        QFETCH(QString, firstMark);
        QFETCH(QString, secondMark);
        QFETCH(QString, stored);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("book.db"));
        QVERIFY(sqlitefile::exec(file, {QStringLiteral("CREATE TABLE t (name TEXT, note TEXT)")}));
        // An empty mark yields a null pointer, so that naming adds the field without a codec.
        const auto codec = [](const QString &mark) {
            return mark.isEmpty() ? std::shared_ptr<FieldCodec>() : std::make_shared<MarkingCodec>(mark);
        };

        TableCursor cursor;
        cursor.setSource(file, QStringLiteral("t"));
        cursor.addField(QStringLiteral("name"), codec(firstMark));
        cursor.addField(QStringLiteral("Note"));
        // This differs from "name" only in case, and fieldNames below keeps two entries, so it
        // names the same field again rather than a third one.
        cursor.addField(QStringLiteral("NAME"), codec(secondMark));
        QCOMPARE(cursor.fieldNames(), (QStringList{QStringLiteral("name"), QStringLiteral("Note")}));
        QString message;
        QVERIFY2(cursor.open(&message), qPrintable(message));
        // The table was just created and holds no rows, so the first read finds none and rowId
        // stays -1.
        QCOMPARE(cursor.readFirst(&message), TableCursor::Fetched::NoRow);
        QCOMPARE(cursor.rowId(), -1);

        QCOMPARE(cursor.write({{QStringLiteral("name"), QStringLiteral("x")}}, {}, &message),
                 TableCursor::Written::Written);
        QVERIFY(cursor.rowId() >= 0);
        // The file holds the first naming's mark only: in "first codec holds", A: and then B: give
        // "A:x", not "B:x".
        QCOMPARE(sqlitefile::rows(file, QStringLiteral("SELECT rowid, name FROM t")),
                 (QList<QVariantList>{{cursor.rowId(), stored}}));
        QCOMPARE(cursor.value(QStringLiteral("name")).toString(), stored);

        // Leaving the written row and reading again shows the same stored text comes back from the
        // file.
        cursor.setNewRecord();
        QCOMPARE(cursor.readFirst(&message), TableCursor::Fetched::Row);
        QCOMPARE(cursor.value(QStringLiteral("name")).toString(), stored);
        cursor.close();
    }
};

QTEST_GUILESS_MAIN(TestTableCursor)
#include "tst_tablecursor.moc"
