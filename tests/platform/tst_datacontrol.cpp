// The data control over SQLite, on a small test window: opening on the first
// record, moving, pending edits and when they are written, the new record past
// the last, failures reported once, quoted names, write failures.
#include "platform/Controls.h"
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "SqliteFile.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

using namespace platform;

namespace {

// Where the test window's data control looks; each test sets them before loading.
QString g_database;
// Data1's record source; openFailureReportedOnce puts missing names, a table without rowid and
// names holding quotes and SQL here, and expects each to be taken only as a name.
QString g_table;
// Field shown by Text3; the default "e-mail" holds a hyphen, so any SQL that names it must quote
// it, as the test's own queries do with \"e-mail\".
QString g_thirdField;
// Counts Form_Unload calls; pendingEditWrittenAtClose expects 1 after an unload by code or a
// title-bar close and 0 after endNow, which ends without unloading.
int g_unloads = 0;

// Text1 and Text2 share the field "name"; Text3 shows the third field.
class BookWindow : public Form
{
public:
    // Places three boxes and Data1 in twips, points Data1 at the globals, binds the boxes and only
    // then hands Data1 to the form, so the source and bindings are in place before the form sees
    // the control.
    BookWindow()
        : Form(QStringLiteral("Book"))
    {
        setClientTwips(6000, 3000);
        Text1 = makeTextBox(this, QStringLiteral("Text1"), 120, 120, 3000, 300);
        Text2 = makeTextBox(this, QStringLiteral("Text2"), 120, 540, 3000, 300);
        Text3 = makeTextBox(this, QStringLiteral("Text3"), 120, 960, 3000, 300);
        // Data1 sits below the three boxes; its navigation buttons are found later as its children
        // by object name.
        Data1 = new DataControl(this, QStringLiteral("Data1"), QStringLiteral("Data1"), 120, 1500, 4000, 330);
        // The globals are read here, when the window is built, so a test must set g_database,
        // g_table and g_thirdField before its first call to book(); changes after that do not
        // reach this window.
        Data1->setSource(g_database, g_table);
        Data1->bind(Text1, QStringLiteral("name"));
        // Binding Text2 to the same field as Text1 is what
        // sharedFieldShowsAndTakesEditsFromEitherBox and the shared-box data row rely on.
        Data1->bind(Text2, QStringLiteral("name"));
        Data1->bind(Text3, g_thirdField);
        // The close tests depend on the form writing Data1's pending edits at unload, title-bar
        // close and endNow, and on a failed write there being reported.
        addDataControl(Data1);
    }
    QLineEdit *Text1;
    QLineEdit *Text2;
    QLineEdit *Text3;
    DataControl *Data1;

protected:
    // Counts only; the field writes at close are checked from the database, not from here.
    void Form_Unload() override { ++g_unloads; }
};

// The window registered as "Book" in initTestCase; the tests expect this to build and load a fresh
// BookWindow when none is loaded, which is the case at the start of each test after init.
BookWindow *book()
{
    // The factory in initTestCase runs here, so the window's control reads the globals as they
    // stand at this call.
    return forms().get<BookWindow>(QStringLiteral("Book"));
}

// Replaces a box's text the way a user does: select all, type.
void typeInto(QLineEdit *box, const QString &text)
{
    // Focus and select-all first, so the typed keys replace the whole content instead of being
    // inserted at the cursor; the edit then counts for the bound field like a user's.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

void click(BookWindow *w, const QString &button)
{
    // Looks up a navigation button ("First", "Previous", "Next" or "Last") by object name among
    // Data1's children.
    auto *b = w->Data1->findChild<QToolButton *>(button);
    // On a missing button the failure is recorded and this helper returns without clicking.
    QVERIFY2(b, qPrintable(button));
    QTest::mouseClick(b, Qt::LeftButton);
}

QStringList texts(BookWindow *w)
{
    // Order is Text1, Text2, Text3, so an expected list such as {"Ann", "Ann", "a@x"} reads name,
    // name, third field.
    return {w->Text1->text(), w->Text2->text(), w->Text3->text()};
}

// Runs a statement on the data control's own connection to the file, as if the
// database changed its mind after the window opened (a remount, a full disk).
void onControlsConnection(const QString &file, const QString &statement)
{
    // Counts open connections on the file; the check below requires exactly one, so the statement
    // reaches the control's connection and no other.
    int found = 0;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        // Closed connections are skipped and matching is by file path only, so the comparison
        // needs g_database exactly as the control was given it.
        if (db.isOpen() && db.databaseName() == file) {
            QSqlQuery q(db);
            QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
            ++found;
        }
    }
    QCOMPARE(found, 1);
}

// Overwrites the first page of the table's records with bytes that are no page at all,
// leaving the list of tables readable.
void damageTable(const QString &file, const QString &table)
{
    // Size in bytes of one database page; page numbers below count in these units.
    const int page = sqlitefile::value(file, QStringLiteral("PRAGMA page_size")).toInt();
    // SQLite's rootpage for the table: the 1-based number of the page where its records start.
    const int root = sqlitefile::value(file, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'")
                                                 .arg(table)).toInt();
    // A root above 1 means page 1, which holds the list of tables, is never overwritten.
    QVERIFY(page > 0 && root > 1);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Page n starts at (n - 1) * page bytes; with 4096-byte pages and root 2 the write begins at
    // offset 4096.
    QVERIFY(f.seek(qint64(root - 1) * page));
    // Exactly one page of 0xff bytes, checked by the byte count written.
    QCOMPARE(f.write(QByteArray(page, '\xff')), qint64(page));
}

// The first line of a message: the sentence, without the driver's detail below it.
QString sentence(const QString &message)
{
    // Text before the first newline, or the whole message when it has none.
    return message.section(QLatin1Char('\n'), 0, 0);
}

} // namespace

// Each test gets a new folder and database in init; message boxes are counted through
// dialogs_test, and end-of-program calls through m_ends.
class TestDataControl : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Times the forms' end handler ran in the current test; reset in init.
    int m_ends = 0;

    // Reads through sqlitefile, apart from the control, so it shows what is really in the file; a
    // NULL name comes back as an empty string.
    QString nameOf(qint64 rowid) const
    {
        return sqlitefile::value(g_database, QStringLiteral("SELECT name FROM address WHERE rowid = %1").arg(rowid))
            .toString();
    }
    // Rows in address as the file holds them; 3 after init.
    int addressCount() const { return sqlitefile::count(g_database, QStringLiteral("address")); }
    // Message boxes recorded since dialogs_test::reset in init.
    int messages() const { return int(dialogs_test::msgBoxCalls().size()); }

private slots:
    // Runs once for the whole run: dialog recording, the "Book" factory and the end handler stay
    // in place across tests.
    void initTestCase()
    {
        dialogs_test::enable();
        // Every creation builds a new BookWindow, which reads the globals at that moment.
        forms().registerForm(QStringLiteral("Book"), [] { return new BookWindow(); });
        // Captures this; it is safe across tests because the handler only increments a member that
        // init resets.
        forms().setEndHandler([this] { ++m_ends; });
    }

    // Each test and each data row starts from the same three address rows in a new temporary
    // folder.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The default database; openFailureReportedOnce later points g_database at other files in
        // this folder.
        g_database = m_dir->filePath(QStringLiteral("book.db"));
        g_table = QStringLiteral("address");
        g_thirdField = QStringLiteral("e-mail");
        // Counters from the last test must not leak into this one.
        g_unloads = 0;
        m_ends = 0;
        // Stored out of rowid order: the first record is rowid 3.
        QVERIFY(sqlitefile::exec(g_database, {
            QStringLiteral("CREATE TABLE address (name TEXT, \"e-mail\" TEXT, note TEXT)"),
            QStringLiteral("INSERT INTO address (rowid, name, \"e-mail\", note) VALUES (7, 'Cy', 'c@x', 'n7')"),
            QStringLiteral("INSERT INTO address (rowid, name, \"e-mail\", note) VALUES (3, 'Ann', 'a@x', 'n3')"),
            QStringLiteral("INSERT INTO address (rowid, name, \"e-mail\", note) VALUES (5, NULL, 'b@x', 'n5')"),
            QStringLiteral("CREATE TABLE x (a TEXT)"),
            QStringLiteral("CREATE TABLE keyed (name TEXT PRIMARY KEY, \"e-mail\" TEXT) WITHOUT ROWID"),
            QStringLiteral("INSERT INTO keyed VALUES ('Kim', 'k@x')"),
        }));
        // Forms and recorded dialogs are reset after the file exists, so the next book() builds a
        // window on this file with no messages counted.
        forms().resetForTests();
        dialogs_test::reset();
    }

    // Order matters: forms are reset and deferred deletes delivered so the window and its control
    // are destroyed before the folder holding their database is removed.
    void cleanup()
    {
        forms().resetForTests();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Deletes the folder and everything in it.
        m_dir.reset();
    }

    // Rowid 3 was inserted second, yet it is expected first: records go in rowid order 3, 5, 7,
    // not insertion order.
    void opensOnFirstRecord()
    {
        BookWindow *w = book();
        QVERIFY(w->Data1->isOpen());
        QCOMPARE(w->Data1->currentRowId(), 3);
        QCOMPARE(texts(w), (QStringList{"Ann", "Ann", "a@x"}));
        QVERIFY(!w->Data1->hasPendingEdits());
        QCOMPARE(messages(), 0);
    }

    // Records go in rowid order 3 (Ann), 5 (NULL name, shown as empty) and 7 (Cy); past 7 lies the
    // new record.
    void navigation_data()
    {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<qint64>("rowid"); // -1: the new record
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("next") << QStringList{"Next"} << qint64(5) << QStringList{"", "", "b@x"};
        QTest::newRow("next, next") << QStringList{"Next", "Next"} << qint64(7) << QStringList{"Cy", "Cy", "c@x"};
        QTest::newRow("last") << QStringList{"Last"} << qint64(7) << QStringList{"Cy", "Cy", "c@x"};
        QTest::newRow("last, previous") << QStringList{"Last", "Previous"} << qint64(5) << QStringList{"", "", "b@x"};
        QTest::newRow("last, first") << QStringList{"Last", "First"} << qint64(3) << QStringList{"Ann", "Ann", "a@x"};
        // Previous on the first record is expected to stay on rowid 3.
        QTest::newRow("before the first stays") << QStringList{"Previous"} << qint64(3)
                                                << QStringList{"Ann", "Ann", "a@x"};
        // Next on the last record moves to the new record, which shows all boxes empty.
        QTest::newRow("past the last") << QStringList{"Last", "Next"} << qint64(-1) << QStringList{"", "", ""};
        // A second Next from the new record stays there.
        QTest::newRow("past the last twice") << QStringList{"Last", "Next", "Next"} << qint64(-1)
                                             << QStringList{"", "", ""};
        QTest::newRow("back from the new record") << QStringList{"Last", "Next", "Previous"} << qint64(7)
                                                  << QStringList{"Cy", "Cy", "c@x"};
        QTest::newRow("new record, last") << QStringList{"Last", "Next", "Last"} << qint64(7)
                                          << QStringList{"Cy", "Cy", "c@x"};
    }
    // Clicks the buttons in order, then checks position, new-record state and shown texts; no edit
    // is made, so nothing may be pending.
    void navigation()
    {
        QFETCH(QStringList, buttons);
        QFETCH(qint64, rowid);
        QFETCH(QStringList, shown);
        BookWindow *w = book();
        for (const QString &b : buttons)
            click(w, b);
        QCOMPARE(w->Data1->currentRowId(), rowid);
        // Rowid -1 in the data means the new record.
        QCOMPARE(w->Data1->isNewRecord(), rowid < 0);
        QCOMPARE(texts(w), shown);
        QVERIFY(!w->Data1->hasPendingEdits());

        // Moving alone stores nothing, not even the new record.
        QVERIFY(forms().unload(QStringLiteral("Book")));
        // Still 3 rows after unload, even in rows that end on the new record.
        QCOMPARE(addressCount(), 3);
        QCOMPARE(messages(), 0);
    }

    // box is the edited box, typed picks keys or setText, move is the button clicked afterwards,
    // column is the field that must change in rowid 3.
    void pendingEditWrittenWhenRecordChanges_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("column");
        QTest::newRow("typed, next") << "Text1" << true << "Next" << "name";
        QTest::newRow("by code, next") << "Text1" << false << "Next" << "name";
        // Previous on the first record does not move, yet the pending edit is still expected to be
        // written.
        QTest::newRow("typed, previous (stays)") << "Text1" << true << "Previous" << "name";
        // First while on rowid 3 re-selects the same record and still writes.
        QTest::newRow("by code, first (same record)") << "Text1" << false << "First" << "name";
        // An edit in Text2 writes the same field "name" as Text1.
        QTest::newRow("typed in the shared box, last") << "Text2" << true << "Last" << "name";
        QTest::newRow("typed, field e-mail") << "Text3" << true << "Next" << "e-mail";
        QTest::newRow("by code, field e-mail") << "Text3" << false << "Last" << "e-mail";
    }
    // Edits rowid 3, checks nothing is written while pending, clicks a button, then checks that
    // exactly the edited field changed.
    void pendingEditWrittenWhenRecordChanges()
    {
        QFETCH(QString, box);
        QFETCH(bool, typed);
        QFETCH(QString, move);
        QFETCH(QString, column);
        BookWindow *w = book();
        auto *edit = w->findChild<QLineEdit *>(box);
        // The column is quoted so "e-mail" works as a name.
        const QString select = QStringLiteral("SELECT \"%1\" FROM address WHERE rowid = 3").arg(column);
        const QString before = sqlitefile::value(g_database, select).toString();

        // Both routes must mark the field edited: keys as a user types them and a setText call
        // from code.
        if (typed)
            typeInto(edit, QStringLiteral("Bea"));
        else
            edit->setText(QStringLiteral("Bea"));

        // Pending: nothing written yet.
        QVERIFY(w->Data1->hasPendingEdits());
        // isFieldEdited takes the field name, not the box name: an edit in Text2 marks "name".
        QVERIFY(w->Data1->isFieldEdited(column));
        QCOMPARE(sqlitefile::value(g_database, select).toString(), before);

        // The button click is what triggers the write.
        click(w, move);

        // Still record 3, whichever way the control moved.
        QCOMPARE(sqlitefile::value(g_database, select).toString(), QStringLiteral("Bea"));
        QVERIFY(!w->Data1->hasPendingEdits());
        // Only the edited field is written.
        QCOMPARE(sqlitefile::value(g_database, QStringLiteral("SELECT note FROM address WHERE rowid = 3")).toString(),
                 QStringLiteral("n3"));
        // The other bound field of rowid 3 must keep its value: for a name edit the e-mail stays
        // a@x, for an e-mail edit the name stays Ann.
        if (column == QLatin1String("name"))
            QCOMPARE(sqlitefile::value(g_database, QStringLiteral("SELECT \"e-mail\" FROM address WHERE rowid = 3"))
                         .toString(), QStringLiteral("a@x"));
        else
            QCOMPARE(nameOf(3), QStringLiteral("Ann"));
        // An edit of an existing record updates it and adds no row.
        QCOMPARE(addressCount(), 3);

        // Coming back shows the written value.
        click(w, QStringLiteral("First"));
        // First shows rowid 3 again, read back with the written value.
        QCOMPARE(edit->text(), QStringLiteral("Bea"));
        QCOMPARE(messages(), 0);
    }

    // Both boxes show the same field, and the last edit before the move is what is written.
    void sharedFieldShowsAndTakesEditsFromEitherBox()
    {
        BookWindow *w = book();
        QCOMPARE(w->Text2->text(), w->Text1->text());
        typeInto(w->Text1, QStringLiteral("One"));
        typeInto(w->Text2, QStringLiteral("Two"));
        click(w, QStringLiteral("Next"));
        // Text2 was typed after Text1, so its "Two" replaces "One".
        QCOMPARE(nameOf(3), QStringLiteral("Two")); // the last edit of the field
        click(w, QStringLiteral("Previous"));
        QCOMPARE(texts(w), (QStringList{"Two", "Two", "a@x"}));
    }

    // how selects the way the window closes; unloads is the Form_Unload count expected for it.
    void pendingEditWrittenAtClose_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("unloads");
        QTest::newRow("unload by code") << "code" << 1;
        QTest::newRow("title-bar close") << "title bar" << 1;
        // endNow skips Form_Unload, yet the pending edits are still expected to be written.
        QTest::newRow("immediate end") << "end now" << 0;
    }
    void pendingEditWrittenAtClose()
    {
        QFETCH(QString, how);
        QFETCH(int, unloads);
        // Shown, not only loaded, so a title-bar close acts on a visible window.
        QVERIFY(forms().show(QStringLiteral("Book")));
        BookWindow *w = book();
        // Moves to rowid 5, whose name is NULL, so the edits change a NULL name and the e-mail.
        click(w, QStringLiteral("Next"));
        typeInto(w->Text1, QStringLiteral("Zed"));
        typeInto(w->Text3, QStringLiteral("z@x"));

        if (how == QLatin1String("code"))
            QVERIFY(forms().unload(QStringLiteral("Book")));
        else if (how == QLatin1String("title bar"))
            w->close();
        else
            forms().endNow();

        // 1 for unload and title-bar close, 0 for endNow.
        QCOMPARE(g_unloads, unloads);
        // Every route ends the program once, since this is the only window.
        QCOMPARE(m_ends, 1);
        // Both edited fields of rowid 5 were written at close.
        QCOMPARE(sqlitefile::rows(g_database, QStringLiteral("SELECT name, \"e-mail\" FROM address WHERE rowid = 5")),
                 (QList<QVariantList>{{QStringLiteral("Zed"), QStringLiteral("z@x")}}));
        // Rowid 3 was never edited and keeps Ann.
        QCOMPARE(nameOf(3), QStringLiteral("Ann"));
        QCOMPARE(addressCount(), 3);
        QCOMPARE(messages(), 0);
    }

    // A line box takes any length: a long stored value shows whole, and an edit of it
    // stores exactly what the box holds.
    void longValueShowsAndIsWrittenBackWhole_data()
    {
        // Two edits at the end of an existing long value and one setText on the new record.
        QTest::addColumn<QString>("edit");
        QTest::newRow("one Backspace at the end") << "backspace";
        QTest::newRow("a character typed at the end") << "type";
        QTest::newRow("set by code on the new record") << "new";
    }
    // A 100,000-character name is shown whole in both boxes, and the edited value is written back
    // exactly.
    void longValueShowsAndIsWrittenBackWhole()
    {
        QFETCH(QString, edit);
        QString value;
        // Repeats digits 0 to 9: "0123456789…" up to 100,000 characters.
        for (int i = 0; value.size() < 100000; ++i)
            value += QString::number(i % 10);
        // Digits only, so inserting the value straight into the SQL needs no escaping.
        QVERIFY(sqlitefile::exec(g_database, {QStringLiteral("UPDATE address SET name = '%1' WHERE rowid = 3").arg(value)}));
        BookWindow *w = book();
        QCOMPARE(w->Text1->text(), value);
        QCOMPARE(w->Text2->text(), value);
        QVERIFY(!w->Data1->hasPendingEdits());

        QString expected = value;
        qint64 row = 3;
        // On the new record the row's rowid is known only after the write, so row is read again
        // below.
        if (edit == QLatin1String("new")) {
            click(w, QStringLiteral("Last"));
            click(w, QStringLiteral("Next"));
            QVERIFY(w->Data1->isNewRecord());
            expected = value + QStringLiteral("!");
            w->Text1->setText(expected);
        } else {
            w->Text1->setFocus();
            // Moves the cursor to the end without selecting, so the key acts on the last character
            // only.
            w->Text1->end(false);
            if (edit == QLatin1String("backspace")) {
                QTest::keyClick(w->Text1, Qt::Key_Backspace);
                // One Backspace at the end removes the last digit, leaving 99,999 characters.
                expected.chop(1);
            } else {
                QTest::keyClicks(w->Text1, QStringLiteral("x"));
                expected += QLatin1Char('x');
            }
        }
        QCOMPARE(w->Text1->text(), expected);
        // Writes the pending edit without moving; returns true on success.
        QVERIFY(w->Data1->writePending());
        if (edit == QLatin1String("new"))
            row = w->Data1->currentRowId();
        QCOMPARE(nameOf(row), expected);
        // The shared box shows the same written value.
        QCOMPARE(w->Text2->text(), expected);
        QCOMPARE(messages(), 0);
    }

    // The new record is inserted only when it has an edit and the control leaves it or is told to
    // write, and only once.
    void newRecordIsStoredOnceEdited()
    {
        BookWindow *w = book();
        click(w, QStringLiteral("Last"));
        click(w, QStringLiteral("Next"));
        QVERIFY(w->Data1->isNewRecord());
        typeInto(w->Text1, QStringLiteral("Eve"));
        // Typing alone inserts nothing.
        QCOMPARE(addressCount(), 3);

        click(w, QStringLiteral("Previous"));
        // Leaving the edited new record inserts it as a fourth row.
        QCOMPARE(addressCount(), 4);
        QCOMPARE(texts(w), (QStringList{"Cy", "Cy", "c@x"}));
        // The largest rowid was 7, so SQLite gives the new row 8.
        QCOMPARE(nameOf(8), QStringLiteral("Eve"));
        // An unedited field of a new row stays NULL, not an empty string.
        QVERIFY(sqlitefile::value(g_database, QStringLiteral("SELECT \"e-mail\" FROM address WHERE rowid = 8")).isNull());

        click(w, QStringLiteral("Last"));
        QCOMPARE(w->Data1->currentRowId(), 8);
        QCOMPARE(w->Text1->text(), QStringLiteral("Eve"));
        click(w, QStringLiteral("Next"));
        QVERIFY(w->Data1->isNewRecord());
        // Past rowid 8 is again an empty new record.
        QCOMPARE(texts(w), (QStringList{"", "", ""}));

        // Written once, then edited again before moving: still one new row.
        typeInto(w->Text1, QStringLiteral("Fay"));
        // The first write inserts a row with rowid 9; the control then stays on that row.
        QVERIFY(w->Data1->writePending());
        QCOMPARE(addressCount(), 5);
        QCOMPARE(w->Data1->currentRowId(), 9);
        // Edited after the insert, so unload must update row 9 instead of inserting again.
        w->Text3->setText(QStringLiteral("f@x"));
        QVERIFY(forms().unload(QStringLiteral("Book")));
        // Still 5 rows, meaning no second insert.
        QCOMPARE(addressCount(), 5);
        QCOMPARE(sqlitefile::rows(g_database, QStringLiteral("SELECT name, \"e-mail\" FROM address WHERE rowid = 9")),
                 (QList<QVariantList>{{QStringLiteral("Fay"), QStringLiteral("f@x")}}));
        QCOMPARE(messages(), 0);
    }

    // buttons are clicked on the empty table, typed goes into Text1 afterwards, stored is the
    // expected row count.
    void emptyTableIsTheNewRecord_data()
    {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        // An untouched new record is never stored, with or without moves.
        QTest::newRow("nothing typed") << QStringList{} << QString() << 0;
        QTest::newRow("moves, nothing typed") << QStringList{"Next", "Previous", "First", "Last"} << QString() << 0;
        QTest::newRow("typed") << QStringList{} << "Gus" << 1;
        QTest::newRow("moves, then typed") << QStringList{"Last", "Previous", "Next"} << "Gus" << 1;
    }
    // With every row deleted, the control opens on the new record, stays there after any button,
    // and stores it only when something was typed.
    void emptyTableIsTheNewRecord()
    {
        QFETCH(QStringList, buttons);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        // Runs before book(), so the control opens on an empty table.
        QVERIFY(sqlitefile::exec(g_database, {QStringLiteral("DELETE FROM address")}));
        BookWindow *w = book();
        QVERIFY(w->Data1->isOpen());
        // Open, yet with no rows the only place is the new record.
        QVERIFY(w->Data1->isNewRecord());
        QCOMPARE(texts(w), (QStringList{"", "", ""}));
        for (const QString &b : buttons)
            click(w, b);
        QVERIFY(w->Data1->isNewRecord());
        if (!typed.isEmpty())
            typeInto(w->Text1, typed);

        // Unload writes a typed new record as the only row.
        QVERIFY(forms().unload(QStringLiteral("Book")));
        QCOMPARE(addressCount(), stored);
        if (stored)
            QCOMPARE(sqlitefile::value(g_database, QStringLiteral("SELECT name FROM address")).toString(), typed);
        QCOMPARE(messages(), 0);
    }

    // Each row makes opening fail in one way; a single message must name the file, table or field
    // given and state the cause in its first line.
    void openFailureReportedOnce_data()
    {
        QTest::addColumn<QString>("database"); // file name in the test folder
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("named"); // what the message names
        QTest::addColumn<QString>("cause"); // what its first line says of the cause
        // File names are relative to the test folder; named is what the message must contain.
        QTest::newRow("missing database") << "missing.db" << "address" << "e-mail" << "missing.db" << "файл не найден";
        QTest::newRow("missing folder") << "nowhere/book.db" << "address" << "e-mail" << "nowhere/book.db"
                                        << "папка";
        // A folder, made by the test, stands where the database file is expected.
        QTest::newRow("a folder at the path") << "folder.db" << "address" << "e-mail" << "folder.db"
                                              << "находится папка, а не файл";
        // notes.txt holds plain text, not a database.
        QTest::newRow("not a database") << "notes.txt" << "address" << "e-mail" << "notes.txt"
                                        << "файл не является базой данных";
        // damaged.db is a copy of book.db whose address records page is overwritten by
        // damageTable.
        QTest::newRow("damaged records") << "damaged.db" << "address" << "e-mail" << "damaged.db"
                                         << "файл базы данных повреждён";
        // Here the message must name the table, not the file.
        QTest::newRow("missing table") << "book.db" << "people" << "e-mail" << "people" << "нет таблицы";
        // keyed is WITHOUT ROWID; records are found by rowid, so opening is expected to fail.
        QTest::newRow("table without rowid") << "book.db" << "keyed" << "e-mail" << "keyed" << "rowid";
        // The table name holds a quote and a DROP TABLE x; the test later checks that table x
        // still exists and is empty, so the name never ran as SQL.
        QTest::newRow("record source with SQL in it")
            << "book.db" << "address\"; DROP TABLE x; --" << "e-mail" << "address\"; DROP TABLE x; --" << "нет таблицы";
        QTest::newRow("missing field") << "book.db" << "address" << "phone" << "phone" << "нет поля";
        // Same for a field name: the whole text is a field name that address lacks.
        QTest::newRow("field with SQL in it") << "book.db" << "address" << "name\" FROM x; --" << "name\" FROM x; --"
                                              << "нет поля";
    }
    // Opens once on a failing source, checks the single message and its wording, then works the
    // window and checks that no file was created or changed.
    void openFailureReportedOnce()
    {
        QFETCH(QString, database);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, named);
        QFETCH(QString, cause);
        // The exact bytes are compared at the end to show notes.txt was never written.
        const QByteArray notes("just some notes\n");
        {
            QFile f(m_dir->filePath(QStringLiteral("notes.txt")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(notes);
        }
        // Made for the "a folder at the path" row and present in every row.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.db")));
        // Copied from the good book.db before g_database is changed.
        QVERIFY(QFile::copy(g_database, m_dir->filePath(QStringLiteral("damaged.db"))));
        damageTable(m_dir->filePath(QStringLiteral("damaged.db")), QStringLiteral("address"));
        // Taken before the switch, so book.db can be checked unchanged in every row, including
        // those that open other files.
        const QByteArray bookBefore = sqlitefile::bytes(g_database);
        g_database = m_dir->filePath(database);
        g_table = table;
        g_thirdField = field;
        // For the missing database and folder rows this is false, and it must stay false: a failed
        // open creates no file.
        const bool existed = QFile::exists(g_database);
        const QByteArray before = sqlitefile::bytes(g_database);

        BookWindow *w = book();
        QVERIFY(w);
        QVERIFY(w->Data1->hasFailed());
        QVERIFY(!w->Data1->isOpen());
        // Exactly one report at open.
        QCOMPARE(messages(), 1);
        const auto call = dialogs_test::msgBoxCalls().first();
        // One sentence naming the file or the table and the cause; the driver's text may follow.
        QVERIFY2(sentence(call.text).contains(named), qPrintable(call.text));
        QVERIFY2(sentence(call.text).contains(cause), qPrintable(call.text));
        // The driver's own wording must stay off the first line.
        QVERIFY2(!sentence(call.text).contains(QLatin1String("Unable")), qPrintable(call.text));
        // The full folder path must appear, not only the short name.
        QVERIFY2(call.text.contains(m_dir->path()), qPrintable(call.text));
        // A plain OK box.
        QCOMPARE(call.buttons, MsgButtons::OK);
        // A failed control shows nothing in its boxes.
        QCOMPARE(texts(w), (QStringList{"", "", ""}));

        // The window works on; nothing typed is stored and nothing is reported again.
        typeInto(w->Text1, QStringLiteral("Ivy"));
        // Every button on a failed control: nothing may be reported again or stored.
        for (const char *b : {"Next", "Last", "Previous", "First"})
            click(w, QString::fromLatin1(b));
        // The typed text stays in the box since no record is read over it.
        QCOMPARE(w->Text1->text(), QStringLiteral("Ivy"));
        QVERIFY(forms().unload(QStringLiteral("Book")));
        // Still one message after moves and unload.
        QCOMPARE(messages(), 1);

        QCOMPARE(QFile::exists(g_database), existed); // never created
        QCOMPARE(sqlitefile::bytes(g_database), before);
        QCOMPARE(sqlitefile::bytes(m_dir->filePath(QStringLiteral("notes.txt"))), notes);
        QCOMPARE(sqlitefile::bytes(m_dir->filePath(QStringLiteral("book.db"))), bookBefore);
        // x is empty and still listed, so the SQL held in the names ran neither as DROP TABLE nor
        // as a query.
        QCOMPARE(sqlitefile::count(m_dir->filePath(QStringLiteral("book.db")), QStringLiteral("x")), 0);
        QCOMPARE(sqlitefile::value(m_dir->filePath(QStringLiteral("book.db")),
                                   QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'x'")).toInt(), 1);
    }

    // Every button meets the same read failure.
    void readFailureWhileMovingStaysOnTheRecord_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("next") << "Next";
        QTest::newRow("previous") << "Previous";
        QTest::newRow("first") << "First";
        QTest::newRow("last") << "Last";
    }
    // A move whose read fails is reported once and leaves the control on the record it was on,
    // with that record's texts shown.
    void readFailureWhileMovingStaysOnTheRecord()
    {
        QFETCH(QString, button);
        BookWindow *w = book();
        click(w, QStringLiteral("Next"));
        // Rowid 5 is chosen so staying put is visible: NULL name, e-mail b@x.
        QCOMPARE(w->Data1->currentRowId(), 5);
        // The table goes away under the open control, so the move cannot read.
        QVERIFY(sqlitefile::exec(g_database, {QStringLiteral("ALTER TABLE address RENAME TO gone")}));

        // The move needs to read a table that now has another name.
        click(w, button);

        // One message naming the file and the table address.
        QCOMPARE(messages(), 1);
        const QString text = dialogs_test::msgBoxCalls().first().text;
        QVERIFY2(sentence(text).contains(g_database) && sentence(text).contains(QLatin1String("address")),
                 qPrintable(text));
        // Still rowid 5, not moved and not on the new record.
        QCOMPARE(w->Data1->currentRowId(), 5);
        QVERIFY(!w->Data1->isNewRecord());
        QCOMPARE(texts(w), (QStringList{"", "", "b@x"}));
        // A read failure while moving does not close the control.
        QVERIFY(w->Data1->isOpen());

        // What is typed afterwards belongs to that record, never to a new one.
        QVERIFY(sqlitefile::exec(g_database, {QStringLiteral("ALTER TABLE gone RENAME TO address")}));
        // With the table back, this edit belongs to rowid 5.
        typeInto(w->Text1, QStringLiteral("Hal"));
        QVERIFY(forms().unload(QStringLiteral("Book")));
        // Written into rowid 5 at unload, not added as a row.
        QCOMPARE(nameOf(5), QStringLiteral("Hal"));
        QCOMPARE(addressCount(), 3);
        QCOMPARE(messages(), 1);
    }

    // Both ways make rowid 3 disappear from under the control.
    void editOfARecordGoneUnderneathIsStoredAsNew_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("deleted") << "DELETE FROM address WHERE rowid = 3";
        // The row stays with its data but under rowid 30.
        QTest::newRow("renumbered") << "UPDATE address SET rowid = 30 WHERE rowid = 3";
    }
    // When the edited record no longer exists under its rowid, the whole shown record with the
    // edit is inserted as a new row and the user is told once.
    void editOfARecordGoneUnderneathIsStoredAsNew()
    {
        QFETCH(QString, change);
        BookWindow *w = book();
        // The edit is pending before the record goes.
        typeInto(w->Text1, QStringLiteral("Bea"));
        QVERIFY(sqlitefile::exec(g_database, {change}));

        // The write for rowid 3 finds no row; the control is expected to insert instead.
        click(w, QStringLiteral("Next"));

        QCOMPARE(messages(), 1);
        const QString text = dialogs_test::msgBoxCalls().first().text;
        // The message names the file and says the record was stored as a new one.
        QVERIFY2(text.contains(g_database) && text.contains(QStringLiteral("новая запись")), qPrintable(text));
        // The whole record as it was shown, with the edit, is a new row.
        QCOMPARE(sqlitefile::rows(g_database, QStringLiteral("SELECT name, \"e-mail\" FROM address WHERE name = 'Bea'")),
                 (QList<QVariantList>{{QStringLiteral("Bea"), QStringLiteral("a@x")}}));
        QVERIFY(!w->Data1->hasPendingEdits());
        // The move goes on from where the record stood.
        QCOMPARE(w->Data1->currentRowId(), 5);
        // The new row has the largest rowid: 8 after a delete (largest 7), or 31 after a renumber
        // (largest 30), so Last shows Bea in both cases.
        click(w, QStringLiteral("Last"));
        QCOMPARE(w->Text1->text(), QStringLiteral("Bea"));
        QVERIFY(forms().unload(QStringLiteral("Book")));
        // Still the one message from the move.
        QCOMPARE(messages(), 1);
    }

    // Three ways a database can be unwritable at open.
    void readOnlyDatabaseIsSaidOnceAtOpen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("marked read-only in the file") << "header";
        QTest::newRow("read-only file") << "file";
        QTest::newRow("read-only folder") << "folder";
    }
    // An unwritable database still opens and reads; one message at open says edits will not be
    // saved, and later edits are dropped without a word.
    void readOnlyDatabaseIsSaidOnceAtOpen()
    {
        QFETCH(QString, how);
        // The mark is inside the file, so this case also runs as root.
        if (how == QLatin1String("header")) {
            QVERIFY(sqlitefile::markReadOnly(g_database));
        } else if (::geteuid() == 0) {
            QSKIP("root writes to read-only files and folders");
        } else if (how == QLatin1String("file")) {
            QVERIFY(QFile::setPermissions(g_database, QFile::ReadOwner));
        } else {
            // The file keeps its write bit, but no new file can be made beside it in the folder.
            QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
        }
        // The file's bytes must be the same at the end.
        const QByteArray before = sqlitefile::bytes(g_database);

        BookWindow *w = book();
        // Read-only is not a failure: the control is open and not failed.
        QVERIFY(w->Data1->isOpen());
        QVERIFY(!w->Data1->hasFailed());
        QVERIFY(w->Data1->isReadOnly());
        QCOMPARE(texts(w), (QStringList{"Ann", "Ann", "a@x"}));
        // The only message in the whole test.
        QCOMPARE(messages(), 1);
        const QString text = dialogs_test::msgBoxCalls().first().text;
        QVERIFY2(text.contains(g_database) && text.contains(QStringLiteral("Изменения не будут сохранены.")),
                 qPrintable(text));

        // It reads and moves; edits are dropped without another word.
        typeInto(w->Text1, QStringLiteral("Hal"));
        // Leaving the edited record moves normally, with no message and no write.
        click(w, QStringLiteral("Next"));
        QCOMPARE(w->Data1->currentRowId(), 5);
        click(w, QStringLiteral("Previous"));
        // Back on rowid 3 the edit is gone: Ann again.
        QCOMPARE(texts(w), (QStringList{"Ann", "Ann", "a@x"}));
        click(w, QStringLiteral("Last"));
        click(w, QStringLiteral("Next"));
        // Text typed into the new record is dropped as well.
        typeInto(w->Text1, QStringLiteral("New"));
        click(w, QStringLiteral("Next"));
        QVERIFY(w->Data1->isNewRecord());
        // The second Next stays on the new record and clears the dropped text.
        QCOMPARE(w->Text1->text(), QString());
        typeInto(w->Text1, QStringLiteral("Ivy"));
        // Unload with an edit pending writes nothing and says nothing.
        QVERIFY(forms().unload(QStringLiteral("Book")));
        QCOMPARE(messages(), 1);
        // Restores the folder's write bit so the file can be read and the folder removed in
        // cleanup; in the other rows this is harmless.
        QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Not one byte of the database changed.
        QCOMPARE(sqlitefile::bytes(g_database), before);
    }

    // A view in place of a table is said at open like a database that cannot be
    // written: the window reads it, and nothing typed is taken as stored. A view whose
    // triggers take writes too: records are found by rowid, and a view has none.
    void viewIsSaidReadOnlyAtOpen_data()
    {
        // Plain view and a view with INSTEAD OF triggers; both are expected read-only.
        QTest::addColumn<QStringList>("triggers");
        QTest::newRow("plain view") << QStringList{};
        QTest::newRow("view with INSTEAD OF triggers") << QStringList{
            QStringLiteral("CREATE TRIGGER vaddr_update INSTEAD OF UPDATE ON vaddr BEGIN "
                           "UPDATE address SET name = NEW.name WHERE name IS OLD.name; END"),
            QStringLiteral("CREATE TRIGGER vaddr_insert INSTEAD OF INSERT ON vaddr BEGIN "
                           "INSERT INTO address (name, \"e-mail\") VALUES (NEW.name, NEW.\"e-mail\"); END")};
    }
    // Opens on a view named in another letter case, checks the open message and that a requested
    // write is refused, while moves and close drop edits.
    void viewIsSaidReadOnlyAtOpen()
    {
        QFETCH(QStringList, triggers);
        // The view has only name and e-mail, both bound; address's own rows are still there for
        // it.
        QVERIFY(sqlitefile::exec(g_database, QStringList{QStringLiteral(
            "CREATE VIEW vaddr AS SELECT name, \"e-mail\" FROM address")} + triggers));
        // The view was made as vaddr; opening as VAddr must find it.
        g_table = QStringLiteral("VAddr"); // a name's letter case does not matter
        const QByteArray before = sqlitefile::bytes(g_database);

        BookWindow *w = book();
        QVERIFY(w->Data1->isOpen());
        QVERIFY(!w->Data1->hasFailed());
        // Read-only for a view even when its triggers would accept writes.
        QVERIFY(w->Data1->isReadOnly());
        QCOMPARE(messages(), 1);
        const QString text = dialogs_test::msgBoxCalls().first().text;
        // The message quotes the name as the program gave it, VAddr.
        QVERIFY2(text.contains(g_database) && text.contains(QStringLiteral("только для чтения"))
                     && text.contains(QStringLiteral("\"VAddr\"")) && text.contains(QStringLiteral("Изменения не будут сохранены.")),
                 qPrintable(text));

        // Asked to store an edit, it says it cannot; a move and the close drop it without a word.
        typeInto(w->Text1, QStringLiteral("Hal"));
        // An explicit write is refused and returns false, with a second message.
        QVERIFY(!w->Data1->writePending());
        QCOMPARE(messages(), 2);
        QVERIFY2(dialogs_test::msgBoxCalls().at(1).text.contains(QStringLiteral("не могут быть сохранены")),
                 qPrintable(dialogs_test::msgBoxCalls().at(1).text));
        // After that refusal a move drops the new edit silently.
        click(w, QStringLiteral("Last"));
        typeInto(w->Text1, QStringLiteral("Ivy"));
        QVERIFY(forms().unload(QStringLiteral("Book")));
        // Still two: the unload adds none.
        QCOMPARE(messages(), 2);
        QCOMPARE(sqlitefile::bytes(g_database), before);
    }

    // cause picks how the write fails; said is what the first line must contain.
    void writeFailureKeepsEditsAndReports_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("said"); // the cause as the message states it
        QTest::newRow("refused by the database") << "trigger" << "отказалась принять запись";
        QTest::newRow("read-only after the window opened") << "read-only" << "только для чтения";
        QTest::newRow("disk full") << "full" << "нет свободного места";
        QTest::newRow("past the file-size limit") << "limit" << "ошибка чтения или записи";
    }
    // Each cause makes the write for rowid 3 fail on the move; the test checks one message, that
    // the control stays with the edit pending, then what happens on retry or close.
    void writeFailureKeepsEditsAndReports()
    {
        QFETCH(QString, cause);
        QFETCH(QString, said);
        // Aborts every UPDATE of address, so editing an existing record fails while reads go on.
        if (cause == QLatin1String("trigger")) {
            QVERIFY(sqlitefile::exec(g_database, {QStringLiteral(
                "CREATE TRIGGER refuse BEFORE UPDATE ON address BEGIN SELECT RAISE(ABORT, 'refused'); END")}));
        }
        BookWindow *w = book();
        // Opens writable: every cause here comes after the window is open.
        QVERIFY(w->Data1->isOpen());
        QVERIFY(!w->Data1->isReadOnly());
        QString edit = QStringLiteral("Hal");
        if (cause == QLatin1String("read-only")) {
            // Only the control's connection becomes read-only; the test's own reads are
            // unaffected.
            onControlsConnection(g_database, QStringLiteral("PRAGMA query_only = 1"));
        } else if (cause == QLatin1String("full")) {
            // Caps the database at its current page count, so any write that needs a new page
            // fails.
            const int pages = sqlitefile::value(g_database, QStringLiteral("PRAGMA page_count")).toInt();
            onControlsConnection(g_database, QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
            // 20,000 characters are more than fit in the free space of the existing pages.
            edit = QString(20000, QLatin1Char('h')); // needs pages the file may not have
        }
        // A file-size limit (as `prlimit --fsize` sets) that the file is at: as the
        // program does at its start, a write past it fails rather than ending it.
        rlimit unlimited = {};
        // The current limits, so the guard below can put them back.
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        // Puts the old limit back at every exit from this test, including a failed check that
        // returns early.
        const auto back = qScopeGuard([&unlimited] { ::setrlimit(RLIMIT_FSIZE, &unlimited); });
        if (cause == QLatin1String("limit")) {
            // Called before the limit is lowered.
            platform::guardProcess();
            rlimit atTheFile = unlimited;
            // Soft limit equal to the file's current size in bytes: any growth of the file goes
            // past it.
            atTheFile.rlim_cur = rlim_t(QFileInfo(g_database).size());
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &atTheFile), 0);
            // Long enough to make the file grow.
            edit = QString(20000, QLatin1Char('h'));
        }
        // Long text is set by code rather than typed, to avoid 20,000 key clicks.
        if (edit.size() > 100)
            w->Text1->setText(edit);
        else
            typeInto(w->Text1, edit);

        // The move tries the write and is expected to fail.
        click(w, QStringLiteral("Next"));

        QCOMPARE(messages(), 1);
        const auto call = dialogs_test::msgBoxCalls().first();
        // The first line names the table, the file and the cause.
        QVERIFY2(sentence(call.text).contains(QStringLiteral("address")), qPrintable(call.text));
        QVERIFY2(sentence(call.text).contains(g_database), qPrintable(call.text));
        QVERIFY2(sentence(call.text).contains(said), qPrintable(call.text));
        // The control stays on the record with the edit still pending.
        QCOMPARE(w->Data1->currentRowId(), 3);
        // The edit is still in the box and still pending.
        QCOMPARE(w->Text1->text(), edit);
        QVERIFY(w->Data1->hasPendingEdits());
        // The file still holds Ann.
        QCOMPARE(nameOf(3), QStringLiteral("Ann"));

        // Refusal by trigger is lifted and the move retried; the other causes are tried again at
        // close.
        if (cause == QLatin1String("trigger")) {
            // Once the database takes writes again, the same edit is written.
            QVERIFY(sqlitefile::exec(g_database, {QStringLiteral("DROP TRIGGER refuse")}));
            // The same pending edit is written now and the move goes on to rowid 5.
            click(w, QStringLiteral("Next"));
            QCOMPARE(nameOf(3), QStringLiteral("Hal"));
            QCOMPARE(w->Data1->currentRowId(), 5);
            // No new message on success.
            QCOMPARE(messages(), 1);
        } else {
            // Closing tries again and says so again: never a silent loss.
            QVERIFY(forms().unload(QStringLiteral("Book")));
            // The close writes again, fails again and reports again, so a failed write is never
            // dropped in silence.
            QCOMPARE(messages(), 2);
            // Even the close leaves the file unchanged.
            QCOMPARE(nameOf(3), QStringLiteral("Ann"));
        }
    }

    // The database file deleted or moved away while the window is open: the message
    // names that cause, the edit stays in the window, and once the file is back in its
    // place the same edit is written to it.
    void databaseFileGoneWhileOpen_data()
    {
        // Both cases make the file vanish from its path and later come back there.
        QTest::addColumn<QString>("how");
        QTest::newRow("deleted, a copy put back") << "deleted";
        QTest::newRow("moved away and back") << "moved";
    }
    // Edits while the file is gone are reported with that cause, kept, retried on each move, and
    // written once the file is back; at close the message lists what was not saved.
    void databaseFileGoneWhileOpen()
    {
        QFETCH(QString, how);
        BookWindow *w = book();
        QVERIFY(w->Data1->isOpen());
        typeInto(w->Text1, QStringLiteral("Hal"));
        const QString elsewhere = g_database + QStringLiteral(".away");
        if (how == QLatin1String("deleted")) {
            // A copy is kept so the file can be put back after the delete.
            QVERIFY(QFile::copy(g_database, elsewhere));
            QVERIFY(QFile::remove(g_database));
        } else {
            // A rename takes the file off its path without changing its contents.
            QVERIFY(QFile::rename(g_database, elsewhere));
        }

        // The write is tried on a path with no file.
        click(w, QStringLiteral("Next"));

        QCOMPARE(messages(), 1);
        const QString said = dialogs_test::msgBoxCalls().first().text;
        QVERIFY2(said.contains(QStringLiteral("файла базы данных больше нет")), qPrintable(said));
        QVERIFY2(said.contains(g_database), qPrintable(said));
        // The missing file must not be reported as read-only.
        QVERIFY2(!said.contains(QStringLiteral("только для чтения")), qPrintable(said));
        // Still on rowid 3 with the edit pending.
        QCOMPARE(w->Data1->currentRowId(), 3);
        QCOMPARE(w->Text1->text(), QStringLiteral("Hal"));
        QVERIFY(w->Data1->hasPendingEdits());
        // Trying again while it is gone says so again and keeps the edit.
        click(w, QStringLiteral("Next"));
        // Each retry while the file is gone reports again.
        QCOMPARE(messages(), 2);
        QCOMPARE(w->Text1->text(), QStringLiteral("Hal"));
        // The failed write did not create a new file at the path.
        QVERIFY(!QFile::exists(g_database));

        // Back in place, with the same contents as before it left.
        QVERIFY(QFile::rename(elsewhere, g_database));
        // The edit is written and the move goes on.
        click(w, QStringLiteral("Next"));
        QCOMPARE(messages(), 2);
        QCOMPARE(w->Data1->currentRowId(), 5);
        QCOMPARE(nameOf(3), QStringLiteral("Hal"));
        // Written as an update, not as a new row.
        QCOMPARE(addressCount(), 3);

        // Gone when the window closes: the message keeps what was typed.
        typeInto(w->Text3, QStringLiteral("new@x"));
        QVERIFY(QFile::remove(g_database));
        // Unload tries to write, finds the file gone and reports a third time.
        QVERIFY(forms().unload(QStringLiteral("Book")));
        QCOMPARE(messages(), 3);
        const QString last = dialogs_test::msgBoxCalls().last().text;
        QVERIFY2(last.contains(QStringLiteral("файла базы данных больше нет")), qPrintable(last));
        // The message ends with each unsaved field as "field: value"; only e-mail is listed, since
        // name was already written.
        QVERIFY2(last.endsWith(QStringLiteral("Изменения не сохранены. Вот они:\ne-mail: new@x")), qPrintable(last));
    }

    // A codec that cannot make a stored value of a typed text (no key, say): nothing of
    // the record is written, the message names the field, and the edit stays pending.
    void codecThatCannotStoreKeepsTheEdit()
    {
        // A codec whose toStored returns a null QVariant, which the test takes as unable to make a
        // stored value.
        struct Refusing : FieldCodec {
            // Reading goes through it normally, so the stored note is shown.
            QString toText(const QVariant &stored) const override { return stored.toString(); }
            QVariant toStored(const QString &) const override { return QVariant(); }
        };
        BookWindow *w = book();
        // Closed so a new binding can be added, then opened again to read with it.
        w->Data1->close();
        auto *secret = makeTextBox(w, QStringLiteral("Secret"), 120, 2000, 3000, 300);
        // The codec belongs to this one binding; other fields keep their plain handling.
        w->Data1->bind(secret, QStringLiteral("note"), std::make_shared<Refusing>());
        w->Data1->open();
        // Shown through toText: rowid 3's note.
        QCOMPARE(secret->text(), QStringLiteral("n3"));
        typeInto(w->Text1, QStringLiteral("Hal"));
        // Edits in both an ordinary field and the refused one.
        typeInto(secret, QStringLiteral("hidden"));

        // Preparing the record's write fails before anything reaches the database.
        click(w, QStringLiteral("Next"));

        QCOMPARE(messages(), 1);
        const QString said = dialogs_test::msgBoxCalls().first().text;
        // The message quotes the field, note, and states that it could not be prepared.
        QVERIFY2(said.contains(QStringLiteral("\"note\"")) && said.contains(QStringLiteral("не удалось подготовить")),
                 qPrintable(said));
        // The move does not happen.
        QCOMPARE(w->Data1->currentRowId(), 3);
        QCOMPARE(secret->text(), QStringLiteral("hidden"));
        // The refused edit stays pending.
        QVERIFY(w->Data1->isFieldEdited(QStringLiteral("note")));
        // Name is not written either, though its own edit was fine: nothing of the record is
        // stored.
        QCOMPARE(nameOf(3), QStringLiteral("Ann"));
        QCOMPARE(sqlitefile::value(g_database, QStringLiteral("SELECT note FROM address WHERE rowid = 3")).toString(),
                 QStringLiteral("n3"));
    }

    // A close whose write fails reports once and still closes; later closes, clicks and the
    // program's end do nothing more.
    void closeIsFinalEvenWhenItsWriteFails()
    {
        // Aborts every UPDATE, so the close's write for rowid 3 fails.
        QVERIFY(sqlitefile::exec(g_database, {QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON address BEGIN SELECT RAISE(ABORT, 'refused'); END")}));
        BookWindow *w = book();
        typeInto(w->Text1, QStringLiteral("Hal"));

        // One message from the failed write at close.
        w->Data1->close();
        QCOMPARE(messages(), 1);
        // Closed even though its write failed.
        QVERIFY(!w->Data1->isOpen());

        // Closed means closed: no second write, no second report, no moves.
        QVERIFY(sqlitefile::exec(g_database, {QStringLiteral("DROP TRIGGER refuse")}));
        // A second close neither writes nor reports.
        w->Data1->close();
        // A click on a closed control neither moves nor writes.
        click(w, QStringLiteral("Next"));
        // The program's end neither writes nor reports for the closed control.
        forms().endNow();
        QCOMPARE(messages(), 1);
        QCOMPARE(nameOf(3), QStringLiteral("Ann"));
        // The typed text stays in the box; only the database is untouched.
        QCOMPARE(w->Text1->text(), QStringLiteral("Hal"));
    }
};

// Builds the application object and runs every private slot, and each data row, in turn.
QTEST_MAIN(TestDataControl)
#include "tst_datacontrol.moc"
