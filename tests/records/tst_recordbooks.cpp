// The personal and work records and the password keeper, driven as a user drives them:
// opened from the main menu, typed into, moved through, cleared, left and closed.
#include "BooksFixture.h"

#include "platform/DataControl.h"
#include "records/Form1.h"
#include "records/Form2.h"
#include "records/Form6.h"
#include "tests/PrimarySelection.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>

using namespace books;
using platform::forms;
using platform::dialogs_test::msgBoxCalls;

namespace {

// A book as the tests see it: its window, how the main menu opens it, its table, its
// boxes with the field each shows, and what its commands touch.
struct Book {
    const char *name;
    const char *menuButton;
    const char *table;
    const char *data;
    const char *exitButton;
    const char *clearButton;
    const char *clearItem; // the menu item "Очистить", or nullptr
    QStringList boxes;
    QStringList fields;   // the field of each box
    QStringList cleared;  // the boxes the clear command blanks
};

const Book &book(const QString &name)
{
    static const QList<Book> books{
        {"Form1", "Command1", "address", "Data1", "Command2", "Command1", "mnuClose",
         {"Text1", "Text10", "Text11", "Text12", "Text13", "Text14", "Text15", "Text16", "Text17", "Text18"},
         {"familia", "Name", "Otchestvo", "Data", "Address", "HomePhone", "WorkPhone", "e-mail", "HomePage",
          "zametki"},
         {"Text1", "Text10", "Text11", "Text12", "Text13", "Text14", "Text15", "Text16", "Text17"}},
        {"Form2", "Command2", "work", "Data2", "Command2", "Command1", "mnuClose1",
         {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9"},
         {"familia", "Name", "Otchestvo", "nomerKabin", "Doljnost", "WorkPhone", "e-mail", "e-mail", "zamet"},
         {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8"}},
        {"Form6", "Command6", "passwords", "Data1", "Command1", "Command2", nullptr,
         {"Text1", "Text2", "Text3", "Text4"},
         {"name", "password", "resurse", "opisanie"},
         {"Text1", "Text2", "Text3", "Text4"}},
    };
    for (const Book &b : books)
        if (name == QLatin1String(b.name))
            return b;
    qFatal("no book %s", qPrintable(name));
}

QStringList distinctFields(const Book &b)
{
    QStringList out;
    for (const QString &f : b.fields)
        if (!out.contains(f))
            out.append(f);
    return out;
}

// Stores records 1..n, each field holding "<field> <n>".
void seed(const Book &b, int count)
{
    const QStringList fields = distinctFields(b);
    QStringList statements;
    for (int i = 1; i <= count; ++i) {
        QStringList quoted, texts;
        for (const QString &f : fields) {
            quoted.append(QLatin1Char('"') + f + QLatin1Char('"'));
            texts.append(QStringLiteral("'%1 %2'").arg(f).arg(i));
        }
        statements.append(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                              .arg(QLatin1String(b.table), quoted.join(u','), texts.join(u',')));
    }
    QVERIFY(sqlitefile::exec(database(), statements));
}

QStringList seeded(const Book &b, int record)
{
    QStringList out;
    for (const QString &f : distinctFields(b))
        out.append(QStringLiteral("%1 %2").arg(f).arg(record));
    return out;
}

QStringList boxTexts(const Book &b)
{
    QStringList out;
    for (const QString &name : b.boxes)
        out.append(box(b.name, name)->text());
    return out;
}

QList<QVariantList> stored(const Book &b)
{
    return rows(QString::fromLatin1(b.table), distinctFields(b));
}

platform::Form *open(const Book &b)
{
    return openFromMenu(b.menuButton, b.name);
}

void addBooks()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Form1", "Form2", "Form6"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// A codec that stores the text reversed, to see that the keeper's password goes through it.
class ReversingCodec : public platform::FieldCodec
{
public:
    QString toText(const QVariant &stored) const override
    {
        QString s = stored.toString();
        std::reverse(s.begin(), s.end());
        return s;
    }
    QVariant toStored(const QString &text) const override
    {
        QString s = text;
        std::reverse(s.begin(), s.end());
        return s;
    }
};

} // namespace

class TestRecordBooks : public QObject
{
    Q_OBJECT

    std::optional<Case> c;

private slots:
    void init() { c.emplace(); }
    void cleanup() { c.reset(); }

    // A book.db of an earlier version, with the credentials alone, gets every book's table
    // at the next start; its credentials stay as they were.
    void upgradeAddsTheBooksTables()
    {
        QFile::remove(database());
        const QString hash = QStringLiteral("hash of an earlier version");
        QVERIFY(sqlitefile::exec(database(), {QStringLiteral("CREATE TABLE credentials (userName TEXT, pass TEXT)"),
                                              QStringLiteral("INSERT INTO credentials VALUES ('ivan', '%1')").arg(hash)}));
        QString error;
        QVERIFY2(platform::settings::prepareFirstRun(&error), qPrintable(error));
        for (const char *table : {"address", "work", "passwords", "planner", "vault"}) {
            const QVariant tables = sqlitefile::value(
                database(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '%1'")
                                .arg(QLatin1String(table)));
            QVERIFY2(tables.toInt() == 1, table);
            QVERIFY2(sqlitefile::count(database(), QString::fromLatin1(table)) == 0, table);
        }
        QCOMPARE(rows(QStringLiteral("credentials"), {QStringLiteral("userName"), QStringLiteral("pass")}),
                 (QList<QVariantList>{values({QStringLiteral("ivan"), hash})}));
        QVERIFY(platform::dialogs_test::msgBoxCalls().isEmpty());

        // The books open on their new tables without a word.
        openFromMenu("Command1", "Form1");
        QVERIFY(platform::dialogs_test::msgBoxCalls().isEmpty());
    }

    void mainMenuOpensAndTakesBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Личные записи") << "Form1" << "Личная Записная книжка v. 1.0";
        QTest::newRow("Рабочие записи") << "Form2" << "Рабочая записная книжка v. 1.0";
        QTest::newRow("Хранитель паролей") << "Form6" << "Хранитель паролей";
    }
    void mainMenuOpensAndTakesBack()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        const Book &b = book(name);
        seed(b, 1);
        platform::Form *w = open(b);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(!visible("MnuBook"));
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(boxTexts(b).first(), seeded(b, 1).first());
        QVERIFY(msgBoxCalls().isEmpty());

        // Every road back shows the menu, then hides the book, which stays loaded.
        QStringList ways{QString::fromLatin1(b.exitButton)};
        if (name == u"Form1")
            ways << QStringLiteral("Command3") << QStringLiteral("mnuExit");
        if (name == u"Form2")
            ways << QStringLiteral("Command3") << QStringLiteral("mnuExit1");
        for (const QString &way : ways) {
            MenuShowWatch watch(w);
            if (way.startsWith(u"mnu"))
                w->findChild<QAction *>(way)->trigger();
            else
                click(control(b.name, way));
            QCOMPARE(watch.leftVisibleAtShow, QList<bool>{true});
            QVERIFY2(visible("MnuBook"), qPrintable(way));
            QVERIFY(!w->isVisible());
            QCOMPARE(forms().loaded(name), w);
            QCOMPARE(open(b), w);
            QVERIFY(w->isVisible());
        }
    }

    // Each box shows its field; the label beside it carries the designed text, stands
    // left of it on its row and shows that text whole on one line.
    void labelledBoxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("label");
        const auto rows = [](const char *name, const QStringList &labels) {
            const Book &b = book(QString::fromLatin1(name));
            for (int i = 0; i < labels.size(); ++i)
                QTest::addRow("%s %s", name, qPrintable(b.boxes.at(i))) << QString::fromLatin1(name) << b.boxes.at(i)
                                                                      << labels.at(i);
        };
        rows("Form1", {"Фамилия", "Имя", "Отчество", "Дата рождения", "Дом. адрес", "Дом. телефон", "Раб. телефон",
                       "Адрес электронной почты", "Домашняя страничка http://:", "Заметки"});
        rows("Form2", {"Фмилия", "Имя", "Отчество", "Номер кабинета", "Должность", "Раб. телефон", "Рабочий E-Mail",
                       "Сайт фирмы   http://", " Заметки"});
        rows("Form6", {"Имя (login)", "Пароль", "Ресурс", "Описание"});
    }
    void labelledBoxes()
    {
        QFETCH(QString, name);
        QFETCH(QString, boxName);
        QFETCH(QString, label);
        const Book &b = book(name);
        seed(b, 1);
        platform::Form *w = open(b);
        QLineEdit *field = box(b.name, boxName);
        QVERIFY(field);

        platform::Label *beside = nullptr;
        for (auto *l : w->findChildren<platform::Label *>())
            if (l->text() == label && l->parentWidget() == field->parentWidget()
                && l->geometry().right() < field->geometry().left()
                && l->geometry().top() < field->geometry().bottom()
                && l->geometry().bottom() > field->geometry().top())
                beside = l;
        QVERIFY2(beside, qPrintable(label));
        QCOMPARE(beside->layoutLines(), QStringList{label});
        QVERIFY(beside->fontMetrics().height() <= beside->height());
        QVERIFY(beside->isVisible() && field->isVisible());
        QVERIFY(w->rect().contains(field->mapTo(w, field->rect().bottomRight())));

        const QString fieldName = b.fields.at(b.boxes.indexOf(boxName));
        QCOMPARE(field->text(), QStringLiteral("%1 1").arg(fieldName));
    }

    // What is typed into every box reaches its field when the book is left for good.
    void typedRecordIsStored_data() { addBooks(); }
    void typedRecordIsStored()
    {
        QFETCH(QString, name);
        const Book &b = book(name);
        open(b);
        QStringList typed;
        for (int i = 0; i < b.boxes.size(); ++i) {
            if (b.boxes.at(i) == u"Text8" && name == u"Form2")
                continue; // shares its field with Text7
            const QString text = QStringLiteral("Текст %1 ").arg(i) + b.fields.at(i);
            retype(box(b.name, b.boxes.at(i)), text);
            typed.append(text);
        }
        QVERIFY(stored(b).isEmpty());
        forms().loaded(name)->close();
        QCOMPARE(stored(b), (QList<QVariantList>{values(typed)}));
        QVERIFY(msgBoxCalls().isEmpty());
    }

    void focusAndTabOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("Form1") << "Form1"
                               << QStringList{"Command1", "Command2", "Text1", "Text10", "Text11", "Text12",
                                              "Text13", "Text14", "Text15", "Text16", "Text17", "Command3",
                                              "Text18", "Background", "Command1"};
        QTest::newRow("Form2") << "Form2"
                               << QStringList{"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7",
                                              "Text8", "Command1", "Command2", "Command3", "Text9",
                                              "Background", "Text1"};
        QTest::newRow("Form6") << "Form6"
                               << QStringList{"Text1", "Text2", "Text3", "Text4", "Command1", "Command2",
                                              "Background", "Text1"};
    }
    void focusAndTabOrder()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, order);
        platform::Form *w = open(book(name));
        // The focus rests on the background: no box or button has it.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Background"));
        for (const QString &next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        // Neither Enter nor Esc presses a button.
        QVERIFY(!w->defaultButton() && !w->cancelButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w->isVisible());
    }

    // The clear command blanks its boxes with one blank each; the move stores the blanks
    // and keeps the notes.
    void clearThenMove_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fromMenu");
        for (const char *name : {"Form1", "Form2", "Form6"}) {
            QTest::addRow("%s button", name) << QString::fromLatin1(name) << false;
            if (book(QString::fromLatin1(name)).clearItem)
                QTest::addRow("%s menu", name) << QString::fromLatin1(name) << true;
        }
    }
    void clearThenMove()
    {
        QFETCH(QString, name);
        QFETCH(bool, fromMenu);
        const Book &b = book(name);
        seed(b, 2);
        platform::Form *w = open(b);
        if (fromMenu)
            w->findChild<QAction *>(QString::fromLatin1(b.clearItem))->trigger();
        else
            click(control(b.name, QString::fromLatin1(b.clearButton)));

        QStringList expected = seeded(b, 1);
        const QStringList fields = distinctFields(b);
        for (int i = 0; i < b.boxes.size(); ++i) {
            const bool cleared = b.cleared.contains(b.boxes.at(i));
            QCOMPARE(box(b.name, b.boxes.at(i))->text(),
                     cleared ? QStringLiteral(" ") : QStringLiteral("%1 1").arg(b.fields.at(i)));
            if (cleared)
                expected[fields.indexOf(b.fields.at(i))] = QStringLiteral(" ");
        }
        // Nothing is written before the record is left.
        QCOMPARE(stored(b).first(), values(seeded(b, 1)));

        move(b.name, b.data, "Next");
        QCOMPARE(boxTexts(b).first(), seeded(b, 2).first());
        QCOMPARE(stored(b), (QList<QVariantList>{values(expected), values(seeded(b, 2))}));
        QVERIFY(msgBoxCalls().isEmpty());
        // The keeper's blank password went through the vault: stored encrypted.
        if (name == QLatin1String("Form6"))
            QVERIFY(platform::vault::isEncrypted(sqlitefile::value(database(), QStringLiteral(
                "SELECT password FROM passwords ORDER BY rowid LIMIT 1")).toString()));
    }

    // Leaving the book keeps its unwritten edits: the blanks come back with the book while
    // the database still holds the former values.
    void clearThenExitKeepsPendingBlanks_data() { addBooks(); }
    void clearThenExitKeepsPendingBlanks()
    {
        QFETCH(QString, name);
        const Book &b = book(name);
        seed(b, 2);
        open(b);
        click(control(b.name, QString::fromLatin1(b.clearButton)));
        const QStringList shown = boxTexts(b);
        click(control(b.name, QString::fromLatin1(b.exitButton)));
        QVERIFY(visible("MnuBook"));
        QCOMPARE(stored(b).first(), values(seeded(b, 1)));

        open(b);
        QCOMPARE(boxTexts(b), shown);
        QVERIFY(shown.contains(QStringLiteral(" ")));
        QCOMPARE(stored(b).first(), values(seeded(b, 1)));
    }

    // The work e-mail and the company site show one field: the box changed last gives it
    // its value, and both show the stored text once the record is shown again.
    void sharedEmailField_data()
    {
        QTest::addColumn<QStringList>("typing"); // box, text, box, text...
        QTest::addColumn<QString>("stored");
        QTest::newRow("e-mail only") << QStringList{"Text7", "a@b.ru"} << "a@b.ru";
        QTest::newRow("site only") << QStringList{"Text8", "firma.ru"} << "firma.ru";
        QTest::newRow("e-mail, then site") << QStringList{"Text7", "a@b.ru", "Text8", "firma.ru"} << "firma.ru";
        QTest::newRow("site, then e-mail") << QStringList{"Text8", "firma.ru", "Text7", "a@b.ru"} << "a@b.ru";
        QTest::newRow("e-mail, site, e-mail again")
            << QStringList{"Text7", "a@b.ru", "Text8", "firma.ru", "Text7", "c@d.ru"} << "c@d.ru";
    }
    void sharedEmailField()
    {
        QFETCH(QStringList, typing);
        QFETCH(QString, stored);
        const Book &b = book(QStringLiteral("Form2"));
        seed(b, 2);
        open(b);
        for (int i = 0; i < typing.size(); i += 2)
            retype(box("Form2", typing.at(i)), typing.at(i + 1));
        move("Form2", "Data2", "Next");
        QCOMPARE(sqlitefile::value(database(), QStringLiteral("SELECT \"e-mail\" FROM work WHERE rowid = 1")),
                 QVariant(stored));
        move("Form2", "Data2", "Previous");
        QCOMPARE(box("Form2", "Text7")->text(), stored);
        QCOMPARE(box("Form2", "Text8")->text(), stored);
        QCOMPARE(box("Form2", "Text1")->text(), QStringLiteral("familia 1"));
    }

    // Past the last record a new, empty one shows; it is stored only once it is edited.
    void newRecordPastTheLast_data() { addBooks(); }
    void newRecordPastTheLast()
    {
        QFETCH(QString, name);
        const Book &b = book(name);
        seed(b, 1);
        open(b);
        move(b.name, b.data, "Next");
        QCOMPARE(boxTexts(b), QStringList(b.boxes.size(), QString()));
        move(b.name, b.data, "Previous");
        QCOMPARE(boxTexts(b).first(), seeded(b, 1).first());
        move(b.name, b.data, "Next");
        move(b.name, b.data, "Next");
        forms().loaded(name)->close();
        QCOMPARE(stored(b).size(), 1);

        open(b);
        move(b.name, b.data, "Last");
        move(b.name, b.data, "Next");
        retype(box(b.name, b.boxes.first()), QStringLiteral("Новая"));
        move(b.name, b.data, "First");
        QCOMPARE(boxTexts(b).first(), seeded(b, 1).first());
        QCOMPARE(stored(b).size(), 2);
        QCOMPARE(stored(b).last().first(), QVariant(QStringLiteral("Новая")));
        QVERIFY(msgBoxCalls().isEmpty());
    }

    // Texts of any kind come back exactly as typed, and reach the database unchanged.
    void textsStoredExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Cyrillic") << "Ёжиков Пётр — «друг»";
        QTest::newRow("emoji") << "Привет 👋🏽 мир 🎉";
        QTest::newRow("quotes") << "O'Brien \"Jr.\" `x`";
        QTest::newRow("SQL") << "'; DROP TABLE address; --";
        QTest::newRow("blanks around") << "  два  пробела  ";
        QTest::newRow("long") << QString(20000, QChar(0x0416));
    }
    void textsStoredExactly()
    {
        QFETCH(QString, text);
        const Book &b = book(QStringLiteral("Form1"));
        open(b);
        box("Form1", "Text1")->setFocus();
        typeText(box("Form1", "Text1"), text.size() > 1000 ? text.left(50) : text);
        if (text.size() > 1000)
            box("Form1", "Text1")->setText(text); // set as a paste would
        retype(box("Form1", "Text16"), text.left(40));
        forms().loaded(QStringLiteral("Form1"))->close();
        QCOMPARE(sqlitefile::value(database(), QStringLiteral("SELECT familia FROM address")), QVariant(text));
        QCOMPARE(sqlitefile::count(database(), QStringLiteral("address")), 1);

        open(b);
        QCOMPARE(box("Form1", "Text1")->text(), text);
        QCOMPARE(box("Form1", "Text16")->text(), text.left(40));
    }

    // A record source that cannot be opened, or only read (a view): one clear message, the
    // book still opens and can be left, nothing typed is stored, and the other books keep
    // working.
    void unusableRecordSource_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("named"); // what the message names
        QTest::newRow("missing database") << "no file" << "missing.db";
        QTest::newRow("missing table") << "no table" << "nosuch";
        QTest::newRow("missing field") << "no field" << "e-mail";
        QTest::newRow("garbage file") << "garbage" << "garbage.db";
        QTest::newRow("view") << "view" << "\"vaddr\"";
    }
    void unusableRecordSource()
    {
        QFETCH(QString, fault);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QString file = database();
        QString table = QStringLiteral("address");
        if (fault == u"no file") {
            file = dir.filePath(QStringLiteral("missing.db"));
        } else if (fault == u"no table") {
            table = QStringLiteral("nosuch");
        } else if (fault == u"no field") {
            file = dir.filePath(QStringLiteral("old.db"));
            // Every field of the book but the e-mail address.
            QStringList columns;
            for (const QString &f : records::Form1::defaultTable().fields)
                if (f != u"e-mail")
                    columns.append(QLatin1Char('"') + f + QStringLiteral("\" TEXT"));
            QVERIFY(sqlitefile::exec(file, {QStringLiteral("CREATE TABLE address (%1)").arg(columns.join(u',')),
                                            "INSERT INTO address (familia) VALUES ('Петров')"}));
        } else if (fault == u"view") {
            table = QStringLiteral("vaddr");
            QVERIFY(sqlitefile::exec(file, {QStringLiteral("CREATE VIEW vaddr AS SELECT * FROM address")}));
        } else {
            file = dir.filePath(QStringLiteral("garbage.db"));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("this is not a database at all, only some text").repeated(100));
        }
        setSource("Form1", file, table);
        const QByteArray before = sqlitefile::bytes(file);

        platform::Form *w = open(book(QStringLiteral("Form1")));
        QVERIFY(w && w->isVisible());
        QCOMPARE(msgBoxCalls().size(), 1);
        QVERIFY2(msgBoxCalls().first().text.contains(named), qPrintable(msgBoxCalls().first().text));
        QCOMPARE(box("Form1", "Text1")->text(), QString());

        retype(box("Form1", "Text1"), QStringLiteral("Сидоров"));
        move("Form1", "Data1", "Next");
        click(control("Form1", QStringLiteral("Command1")));
        click(control("Form1", QStringLiteral("Command2")));
        QVERIFY(visible("MnuBook"));
        open(book(QStringLiteral("Form1")));
        w->close();
        QCOMPARE(msgBoxCalls().size(), 1);
        QCOMPARE(sqlitefile::bytes(file), before);
        QCOMPARE(QFileInfo::exists(file), fault != u"no file");
        QVERIFY(!sqlitefile::rows(database(), "SELECT name FROM sqlite_master WHERE name = 'address'").isEmpty());
        QVERIFY(sqlitefile::rows(database(), "SELECT name FROM sqlite_master WHERE name = 'nosuch'").isEmpty());

        // The work records are not touched by it.
        open(book(QStringLiteral("Form2")));
        retype(box("Form2", "Text1"), QStringLiteral("Работает"));
        forms().loaded(QStringLiteral("Form2"))->close();
        QCOMPARE(sqlitefile::value(database(), QStringLiteral("SELECT familia FROM work")),
                 QVariant(QStringLiteral("Работает")));
        QCOMPARE(msgBoxCalls().size(), 1);
    }

    // The title-bar close unloads the book, whose data control writes the edits, and the
    // main menu comes back.
    void titleBarCloseStoresAndShowsMenu_data() { addBooks(); }
    void titleBarCloseStoresAndShowsMenu()
    {
        QFETCH(QString, name);
        const Book &b = book(name);
        seed(b, 1);
        platform::Form *w = open(b);
        retype(box(b.name, b.boxes.first()), QStringLiteral("Закрыто"));
        w->close();
        QVERIFY(!forms().isLoaded(name));
        QVERIFY(visible("MnuBook"));
        QCOMPARE(stored(b).first().first(), QVariant(QStringLiteral("Закрыто")));
        QCOMPARE(c->ends, 0);

        // The next show loads it afresh on the first record.
        platform::Form *again = open(b);
        QCOMPARE(box(b.name, b.boxes.first())->text(), QStringLiteral("Закрыто"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Background"));
        QVERIFY(again->isVisible());
    }

    // Nothing typed is lost, whichever way the program ends.
    void nothingLostAtTheEnd_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("book's Выход, then the menu's Выход") << "exit";
        QTest::newRow("book's Выход, then the menu's title-bar close") << "menu close";
        QTest::newRow("immediate end with the book open") << "end now";
    }
    void nothingLostAtTheEnd()
    {
        QFETCH(QString, road);
        open(book(QStringLiteral("Form1")));
        retype(box("Form1", "Text1"), QStringLiteral("Не потерять"));
        open(book(QStringLiteral("Form1")));
        if (road == u"end now") {
            forms().endNow();
        } else {
            click(control("Form1", QStringLiteral("Command2")));
            shell::MnuBook *menu = showMenu();
            if (road == u"exit")
                click(menu->Command3);
            else
                menu->close();
            QVERIFY(visible("FormLoad1"));
        }
        QTRY_COMPARE(c->ends, 1);
        QCOMPARE(sqlitefile::value(database(), QStringLiteral("SELECT familia FROM address")),
                 QVariant(QStringLiteral("Не потерять")));
    }

    // Ctrl+W, F12 and F1 act in a record window only while it is the active window.
    void shortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Form1") << "Form1";
        QTest::newRow("Form2") << "Form2";
    }
    void shortcuts()
    {
        QFETCH(QString, name);
        const Book &b = book(name);
        seed(b, 1);
        platform::Form *w = open(b);
        QWidget *focused = QApplication::focusWidget();

        QTest::keyClick(focused, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(box(b.name, b.boxes.first())->text(), QStringLiteral(" "));
        QCOMPARE(box(b.name, b.boxes.last())->text(), QStringLiteral("%1 1").arg(b.fields.last()));

        QTest::keyClick(focused, Qt::Key_F1);
        QVERIFY(visible("Help"));
        QVERIFY(w->isVisible());

        // With the help window active, the book's keys do nothing.
        platform::Form *help = forms().loaded(QStringLiteral("Help"));
        QVERIFY(QTest::qWaitForWindowActive(help));
        retype(box(b.name, b.boxes.first()), QStringLiteral("Снова"));
        QTest::keyClick(help, Qt::Key_W, Qt::ControlModifier);
        QTest::keyClick(help, Qt::Key_F12);
        QVERIFY(w->isVisible());
        QVERIFY(!visible("MnuBook"));
        QCOMPARE(box(b.name, b.boxes.first())->text(), QStringLiteral("Снова"));

        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
        QVERIFY(!w->isVisible());
        QVERIFY(visible("MnuBook"));
        QVERIFY(visible("Help")); // the help window stays open beside the menu

        // Closed from its title bar, the help window comes back with the next F1.
        help->close();
        QVERIFY(!forms().isLoaded(QStringLiteral("Help")));
        open(b);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QVERIFY(visible("Help"));
    }

    void keeperHasNoShortcuts()
    {
        const Book &b = book(QStringLiteral("Form6"));
        seed(b, 1);
        platform::Form *w = open(b);
        QVERIFY(!w->findChild<QMenuBar *>());
        for (const auto &key : {QKeyCombination(Qt::ControlModifier, Qt::Key_W), QKeyCombination(Qt::Key_F12),
                                QKeyCombination(Qt::Key_F1)})
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        QVERIFY(w->isVisible());
        QVERIFY(!forms().isLoaded(QStringLiteral("Help")));
        QCOMPARE(boxTexts(b), seeded(b, 1));
    }

    // The help and about items show the shared windows over the book, which stays open.
    void helpAndAbout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("itemText");
        QTest::newRow("Form1 help") << "Form1" << "mnuHelp1" << "Help" << "Справка";
        QTest::newRow("Form1 about") << "Form1" << "mnuAbout" << "About" << "О программе";
        QTest::newRow("Form2 help") << "Form2" << "mnuHelp3" << "Help" << "Справка";
        QTest::newRow("Form2 about") << "Form2" << "mnuAbout1" << "About" << "О пограмме";
    }
    void helpAndAbout()
    {
        QFETCH(QString, name);
        QFETCH(QString, item);
        QFETCH(QString, shown);
        QFETCH(QString, itemText);
        platform::Form *w = open(book(name));
        auto *action = w->findChild<QAction *>(item);
        QCOMPARE(action->text(), itemText);
        action->trigger();
        platform::Form *info = forms().loaded(shown);
        QVERIFY(info && info->isVisible());
        QVERIFY(w->isVisible());
        // Asked again, the same window comes to the front.
        action->trigger();
        QCOMPARE(forms().loaded(shown), info);
        // It stays open when the book returns to the menu.
        click(control(qPrintable(name), QStringLiteral("Command2")));
        QVERIFY(info->isVisible());
        QVERIFY(visible("MnuBook"));
    }

    // The keeper shows its password as plain text and stores it through the codec it was
    // given.
    void keeperPasswordGoesThroughItsCodec()
    {
        forms().registerForm(QStringLiteral("Form6"),
                             [] { return new records::Form6(std::make_shared<ReversingCodec>()); });
        const Book &b = book(QStringLiteral("Form6"));
        open(b);
        QCOMPARE(box("Form6", "Text2")->echoMode(), QLineEdit::Normal);
        retype(box("Form6", "Text1"), QStringLiteral("ivan"));
        retype(box("Form6", "Text2"), QStringLiteral("пароль123"));
        forms().loaded(QStringLiteral("Form6"))->close();
        QCOMPARE(stored(b).first().mid(0, 2), (QVariantList{"ivan", "321ьлорап"}));
        open(b);
        QCOMPARE(box("Form6", "Text2")->text(), QStringLiteral("пароль123"));
        app::registerWindows(); // the keeper with the vault's codec again
    }

    // The keeper's password, plain text as designed, is never offered as the primary
    // selection, however it is selected; its login name is, like any box's text, which
    // shows that the platform offers one.
    void keeperPasswordIsNeverThePrimarySelection_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("offered");
        QTest::newRow("password, keys") << "Text2" << int(primary::Keys) << false;
        QTest::newRow("password, mouse") << "Text2" << int(primary::Drag) << false;
        QTest::newRow("password, double click") << "Text2" << int(primary::DoubleClick) << false;
        QTest::newRow("login name, keys") << "Text1" << int(primary::Keys) << true;
        QTest::newRow("login name, mouse") << "Text1" << int(primary::Drag) << true;
        QTest::newRow("login name, double click") << "Text1" << int(primary::DoubleClick) << true;
    }
    void keeperPasswordIsNeverThePrimarySelection()
    {
        if (!primary::supported())
            QSKIP("the platform has no primary selection (run under X11: xvfb-run)");
        QFETCH(QString, name);
        QFETCH(int, how);
        QFETCH(bool, offered);
        const Book &b = book(QStringLiteral("Form6"));
        seed(b, 1);
        platform::Form *w = open(b);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
        QLineEdit *target = box("Form6", name);
        primary::select(target, primary::How(how));
        QVERIFY(target->hasSelectedText());
        QCOMPARE(primary::offered(), offered ? target->selectedText() : QString());
        // Selected again once the offer of another box took its place: still not offered.
        if (!offered) {
            primary::select(box("Form6", QStringLiteral("Text1")), primary::Keys);
            QVERIFY(!primary::offered().isEmpty());
            primary::select(target, primary::How(how));
            QCOMPARE(primary::offered(), QString());
        }
    }
};

VELMORA_BOOKS_TEST_MAIN(TestRecordBooks)
#include "tst_recordbooks.moc"
