// The find dialog, the search and the editing commands, driven through the notepad's
// windows as a user drives them.
#include "NotepadFixture.h"
#include "notepad/EditCommands.h"
#include "notepad/frmFind.h"
#include "platform/Clock.h"
#include "platform/DateTimeText.h"
#include "platform/Units.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

using namespace npfixture;
using notepad::frmFind;
using platform::forms;
namespace dt = platform::dialogs_test;

namespace {

// Types into a one-line box a key at a time (Cyrillic too).
void typeInto(QWidget *box, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

frmFind *findDialog()
{
    return qobject_cast<frmFind *>(forms().loaded(QStringLiteral("frmFind")));
}

// Document 1 of a freshly opened notepad, holding the text.
frmNotePad *documentWith(const QString &text)
{
    frmMDI *frame = openNotepad();
    if (!frame)
        return nullptr;
    frmNotePad *doc = document(1);
    doc->Text1->replaceSelection(text);
    MDINOTE1::SetChanged(doc, false);
    return doc;
}

// The notepad made the active window with the focus in the document's text box, where
// the user's keys go.
bool focusText(frmNotePad *doc)
{
    frmMDI *frame = MDINOTE1::Frame();
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame))
        return false;
    doc->Text1->setFocus();
    return QApplication::focusWidget() == doc->Text1;
}

// The next control that the Tab key reaches.
QWidget *nextTabStop(QWidget *w)
{
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

void select(frmNotePad *doc, qint64 start, qint64 length)
{
    doc->Text1->setSelStart(start);
    doc->Text1->setSelLength(length);
}

// Document 1 holding the file with these bytes, read in UTF-8.
frmNotePad *documentOfFile(const Run &run, const QByteArray &bytes)
{
    QSettings(platform::settings::iniPath(), QSettings::IniFormat).setValue(QStringLiteral("Notepad/CodePage"), QStringLiteral("UTF-8"));
    const QString file = run.path(QStringLiteral("in.txt"));
    frmNotePad *doc = documentWith(QString());
    QString error;
    if (!doc || !writeBytes(file, bytes) || !doc->Text1->loadFile(file, &error))
        return nullptr;
    MDINOTE1::SetChanged(doc, false);
    return doc;
}

// The bytes a save of the document writes, or why it failed.
QByteArray savedBytes(const Run &run, frmNotePad *doc)
{
    const QString file = run.path(QStringLiteral("out.txt"));
    QString error;
    return doc->Text1->saveFile(file, &error) ? bytes(file) : error.toUtf8();
}

// A right-click in the text box and the item of the menu that comes, by its name.
void chooseFromTextMenu(frmNotePad *doc, const QString &item)
{
    QTimer::singleShot(0, [item] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *action = menu ? menu->findChild<QAction *>(item) : nullptr;
        if (menu)
            menu->close();
        if (action && action->isEnabled())
            action->trigger();
        else
            qWarning() << "no enabled item" << item;
    });
    QWidget *view = doc->Text1->viewport();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view, &click);
}

// Counts the changes of a window's place in the window order.
class ZOrderSpy : public QObject
{
public:
    ZOrderSpy(QWidget *window, int *count) : m_count(count) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            ++*m_count;
        return QObject::eventFilter(watched, event);
    }

private:
    int *m_count;
};

} // namespace

class tst_FindEdit : public QObject
{
    Q_OBJECT
    Run run;

private slots:
    void initTestCase() { registerWindows(); }
    void init()
    {
        run.start();
        MDINOTE1::findState() = notepad::FindState();
    }
    void cleanup() { run.finish(); }

    void dialogAsDesigned()
    {
        frmNotePad *doc = documentWith(QString());
        QVERIFY(doc);
        doc->mnuSFind->trigger();
        frmFind *find = findDialog();
        QVERIFY(find && find->isVisible());
        QCOMPARE(find->windowTitle(), QStringLiteral("Поик"));
        QCOMPARE(find->size(), QSize(platform::twips(4680), platform::twips(1590)));
        // At its designed place on the screen, not centred.
        QCOMPARE(find->pos(), QPoint(platform::twips(3375), platform::twips(3840)));
        QCOMPARE(find->Label1->text(), QStringLiteral("&Искать :"));
        QCOMPARE(find->Frame1->title(), QStringLiteral("Искать по тексту :"));
        QCOMPARE(find->optDirection[0]->text(), QStringLiteral("&Вверх"));
        QCOMPARE(find->optDirection[1]->text(), QStringLiteral("&Вниз"));
        QVERIFY(find->optDirection[1]->isChecked());
        QCOMPARE(find->cmdFind->text(), QStringLiteral("&Искать"));
        QCOMPARE(find->cmdcancel->text(), QStringLiteral("&Отмена"));
        QCOMPARE(find->defaultButton(), find->cmdFind);
        QCOMPARE(find->cancelButton(), find->cmdcancel);
        // Modeless, without an owner: a window of its own beside the notepad.
        QVERIFY(find->isWindow());
        QVERIFY(!find->parentWidget());
        // Tab order: the box, the options (down first), then the two buttons.
        QCOMPARE(nextTabStop(find->Text1), static_cast<QWidget *>(find->optDirection[1]));
        QCOMPARE(nextTabStop(find->optDirection[0]), static_cast<QWidget *>(find->cmdFind));
        QCOMPARE(nextTabStop(find->cmdFind), static_cast<QWidget *>(find->cmdcancel));
    }

    // The Find button works exactly while the box holds text; "&Искать" seeds the box
    // from the selection, or empties it.
    void findButtonFollowsTheBox()
    {
        frmNotePad *doc = documentWith(QStringLiteral("Кот и кот"));
        QVERIFY(doc);
        select(doc, 0, 3);
        doc->mnuSFind->trigger();
        frmFind *find = findDialog();
        QCOMPARE(find->Text1->text(), QStringLiteral("Кот"));
        QVERIFY(find->cmdFind->isEnabled());
        QVERIFY(MDINOTE1::findState().firstFind);

        find->Text1->clear();
        QVERIFY(!find->cmdFind->isEnabled());
        typeInto(find->Text1, QStringLiteral("и"));
        QVERIFY(find->cmdFind->isEnabled());

        select(doc, 2, 0);
        doc->mnuSFind->trigger();
        QCOMPARE(find->Text1->text(), QString());
        QVERIFY(!find->cmdFind->isEnabled());
    }

    // The first focus of a document's text box loads the dialog hidden; after "&Отмена"
    // the next focus loads it again with the direction down.
    void directionReturnsToDownAfterCancel()
    {
        frmNotePad *doc = documentWith(QStringLiteral("abc"));
        QVERIFY(doc);
        doc->Text1_GotFocus();
        frmFind *find = findDialog();
        QVERIFY(find);
        QVERIFY(!find->isVisible());
        QVERIFY(!find->cmdFind->isEnabled());
        QCOMPARE(MDINOTE1::findState().findDirection, 1);

        doc->mnuSFind->trigger();
        QTest::mouseClick(find->optDirection[0], Qt::LeftButton);
        QCOMPARE(MDINOTE1::findState().findDirection, 0);
        QTest::mouseClick(find->cmdcancel, Qt::LeftButton);
        QVERIFY(!forms().isLoaded(QStringLiteral("frmFind")));

        doc->Text1_GotFocus();
        QVERIFY(findDialog() && !findDialog()->isVisible());
        QCOMPARE(MDINOTE1::findState().findDirection, 1);
        QVERIFY(findDialog()->optDirection[1]->isChecked());
    }

    // Searching from the dialog, then with F3 after the dialog is gone; the not-found
    // message quotes the text as typed.
    void searchFromTheDialogAndF3()
    {
        frmNotePad *doc = documentWith(QStringLiteral("Кот и\r\nкот, КОТ."));
        QVERIFY(doc);
        select(doc, 0, 0);
        doc->mnuSFind->trigger();
        frmFind *find = findDialog();
        typeInto(find->Text1, QStringLiteral("кОт"));
        QTest::mouseClick(find->cmdFind, Qt::LeftButton);
        QCOMPARE(doc->Text1->selStart(), 0);
        QCOMPARE(doc->Text1->selLength(), 3);
        QTest::mouseClick(find->cmdFind, Qt::LeftButton);
        QCOMPARE(doc->Text1->selStart(), 7); // the CR LF counts two
        QCOMPARE(doc->Text1->selText(), QStringLiteral("кот"));

        QTest::mouseClick(find->cmdcancel, Qt::LeftButton);
        find = nullptr;
        doc->mnuSFindNext->trigger(); // F3 with the dialog closed
        QCOMPARE(doc->Text1->selStart(), 12);
        QCOMPARE(doc->Text1->selText(), QStringLiteral("КОТ"));

        doc->mnuSFindNext->trigger();
        QCOMPARE(boxes().size(), 1);
        const auto &box = boxes().constLast();
        QCOMPARE(box.text, QStringLiteral("Cannot find \"кОт\""));
        QCOMPARE(box.title, QStringLiteral("Velmora"));
        QCOMPARE(box.buttons, platform::MsgButtons::OK);
        QCOMPARE(box.icon, platform::MsgIcon::None);
        QCOMPARE(doc->Text1->selStart(), 12); // the selection stays
        QCOMPARE(doc->Text1->selLength(), 3);
    }

    // F3 searches with the stored text: what the find box holds since the last Find
    // does not count, also while the dialog is open.
    void f3SearchesTheStoredText()
    {
        frmNotePad *doc = documentWith(QStringLiteral("кот и пёс, кот и пёс"));
        QVERIFY(doc);
        select(doc, 0, 0);
        doc->mnuSFind->trigger();
        frmFind *find = findDialog();
        typeInto(find->Text1, QStringLiteral("пёс"));
        QTest::mouseClick(find->cmdFind, Qt::LeftButton);
        QCOMPARE(doc->Text1->selStart(), 6);
        find->Text1->clear();
        typeInto(find->Text1, QStringLiteral("кот"));
        doc->mnuSFindNext->trigger();
        QCOMPARE(doc->Text1->selStart(), 17);
        QCOMPARE(doc->Text1->selText(), QStringLiteral("пёс"));
        QCOMPARE(MDINOTE1::findState().findText, QStringLiteral("пёс"));
        QCOMPARE(find->Text1->text(), QStringLiteral("кот"));
    }

    // The search works on the frame's active document, whichever document opened the
    // dialog and whichever document's F3 started it.
    void searchTargetsTheActiveDocument()
    {
        const QString text = QStringLiteral("one two one two");
        frmNotePad *first = documentWith(text);
        QVERIFY(first);
        first->mnuFNew->trigger();
        document(2)->Text1->replaceSelection(text);
        document(2)->mnuFNew->trigger();
        document(3)->Text1->replaceSelection(text);
        for (int slot = 1; slot <= 3; ++slot)
            select(document(slot), 0, 0);
        document(3)->mnuSFind->trigger();
        frmFind *find = findDialog();
        typeInto(find->Text1, QStringLiteral("TWO"));

        frmMDI *frame = MDINOTE1::Frame();
        frame->activateDocument(document(2));
        QCOMPARE(frame->activeDocument(), document(2));
        QTest::mouseClick(find->cmdFind, Qt::LeftButton);
        QCOMPARE(document(2)->Text1->selStart(), 4);
        QCOMPARE(document(2)->Text1->selLength(), 3);
        document(1)->mnuSFindNext->trigger();
        QCOMPARE(document(2)->Text1->selStart(), 12);
        QCOMPARE(document(2)->Text1->selLength(), 3);
        for (int slot : {1, 3}) {
            QCOMPARE(document(slot)->Text1->selStart(), 0);
            QCOMPARE(document(slot)->Text1->selLength(), 0);
        }
    }

    // "&Искать" while the dialog is open brings it forward with the direction it had.
    void findAgainKeepsTheDirection()
    {
        frmNotePad *doc = documentWith(QStringLiteral("ab ab ab"));
        QVERIFY(doc);
        doc->mnuSFind->trigger();
        frmFind *find = findDialog();
        QTest::mouseClick(find->optDirection[0], Qt::LeftButton);
        QCOMPARE(MDINOTE1::findState().findDirection, 0);

        select(doc, 6, 2);
        doc->mnuSFind->trigger();
        QCOMPARE(findDialog(), find);
        QCOMPARE(find->Text1->text(), QStringLiteral("ab"));
        QVERIFY(find->optDirection[0]->isChecked());
        QVERIFY(!find->optDirection[1]->isChecked());
        QCOMPARE(MDINOTE1::findState().findDirection, 0);
        QTest::mouseClick(find->cmdFind, Qt::LeftButton);
        QCOMPARE(doc->Text1->selStart(), 3); // upward from the selected one
    }

    // A search leaves the focus where it was: in the dialog when it came from there (Enter
    // searches again), and wherever it was in the notepad for F3.
    void searchNeverMovesTheFocus()
    {
        frmNotePad *doc = documentWith(QStringLiteral("ab ab ab"));
        QVERIFY(doc);
        select(doc, 0, 0);
        doc->mnuSFind->trigger();
        frmFind *find = findDialog();
        find->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(find));
        find->Text1->setFocus();
        typeInto(find->Text1, QStringLiteral("ab"));
        QCOMPARE(QApplication::focusWidget(), find->Text1);
        for (qint64 expected : {0, 3, 6}) {
            QTest::keyClick(find->Text1, Qt::Key_Return);
            QCoreApplication::processEvents();
            QCOMPARE(doc->Text1->selStart(), expected);
            QCOMPARE(QApplication::activeWindow(), find);
            QCOMPARE(QApplication::focusWidget(), find->Text1);
        }

        QVERIFY(focusText(doc));
        QWidget *elsewhere = MDINOTE1::Frame()->mdiArea;
        elsewhere->setFocus();
        QCOMPARE(MDINOTE1::ActiveDocument(), doc);
        select(doc, 1, 0);
        doc->mnuSFindNext->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(doc->Text1->selStart(), 3);
        QCOMPARE(QApplication::activeWindow(), MDINOTE1::Frame());
        QCOMPARE(QApplication::focusWidget(), elsewhere);
    }

    // When a document's text box gets the focus, the open dialog comes to the front of
    // the window order without being activated: the keys stay in the document.
    void documentFocusRaisesTheDialog()
    {
        frmNotePad *doc = documentWith(QStringLiteral("abc"));
        QVERIFY(doc);
        doc->mnuSFind->trigger();
        frmFind *find = findDialog();
        QVERIFY(find->isVisible());
        int raised = 0;
        ZOrderSpy spy(find, &raised);
        QVERIFY(focusText(doc));
        QCoreApplication::processEvents();
        QVERIFY(raised > 0);
        QVERIFY(find->isVisible());
        QCOMPARE(QApplication::activeWindow(), MDINOTE1::Frame());
        QCOMPARE(QApplication::focusWidget(), doc->Text1);
    }

    // F3 before any search opens the dialog like "&Искать".
    void f3BeforeAnySearchOpensTheDialog()
    {
        frmNotePad *doc = documentWith(QStringLiteral("word"));
        QVERIFY(doc);
        select(doc, 0, 4);
        doc->mnuSFindNext->trigger();
        QVERIFY(findDialog() && findDialog()->isVisible());
        QCOMPARE(findDialog()->Text1->text(), QStringLiteral("word"));
        QVERIFY(boxes().isEmpty());
    }

    // Delete: the selection, else one character, a CR LF break as a whole; nothing at the end.
    void deleteKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("changed");
        QTest::newRow("at the end") << QStringLiteral("ab") << 2LL << 0LL << QStringLiteral("ab") << false;
        QTest::newRow("empty document") << QString() << 0LL << 0LL << QString() << false;
        QTest::newRow("one character") << QStringLiteral("abc") << 1LL << 0LL << QStringLiteral("ac") << true;
        QTest::newRow("before a CR LF") << QStringLiteral("ab\r\ncd") << 2LL << 0LL << QStringLiteral("abcd") << true;
        QTest::newRow("a selection starting with CR") << QStringLiteral("ab\r\ncd") << 2LL << 3LL << QStringLiteral("abd") << true;
        QTest::newRow("a selection") << QStringLiteral("abcdef") << 1LL << 3LL << QStringLiteral("aef") << true;
    }

    void deleteKey()
    {
        QFETCH(QString, text);
        QFETCH(qint64, start);
        QFETCH(qint64, length);
        QFETCH(QString, after);
        QFETCH(bool, changed);
        frmNotePad *doc = documentWith(text);
        QVERIFY(doc);
        QVERIFY(focusText(doc));
        select(doc, start, length);
        doc->mnuEDelete->trigger();
        doc->Text1->setSelStart(0);
        doc->Text1->setSelLength(doc->Text1->textLength());
        QCOMPARE(doc->Text1->selText(), after);
        QCOMPARE(MDINOTE1::IsChanged(doc), changed);
    }

    // A final lone CR read from a file goes with one Delete.
    void deleteFinalLoneCr()
    {
        const QString file = run.path(QStringLiteral("cr.txt"));
        QVERIFY(writeBytes(file, QByteArray("ab\r")));
        frmNotePad *doc = documentWith(QString());
        QString error;
        QVERIFY2(doc->Text1->loadFile(file, &error), qPrintable(error));
        QVERIFY(focusText(doc));
        select(doc, 2, 0);
        doc->mnuEDelete->trigger();
        QCOMPARE(doc->Text1->textLength(), 2);
        QCOMPARE(doc->Text1->lineText(0), QStringLiteral("ab"));
    }

    // Delete takes one character: a CR LF break whole, a lone CR or LF alone, a character
    // beyond U+FFFF whole; what is left saves again.
    void deleteOneCharacter_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("caret");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("lone CR") << QByteArray("a\rbc") << 1LL << QByteArray("abc");
        QTest::newRow("lone LF") << QByteArray("a\nbc") << 1LL << QByteArray("abc");
        QTest::newRow("CR LF") << QByteArray("a\r\nbc") << 1LL << QByteArray("abc");
        QTest::newRow("LF then lone CR") << QByteArray("a\n\rb") << 1LL << QByteArray("a\rb");
        QTest::newRow("lone CR then CR LF") << QByteArray("a\r\r\nb") << 1LL << QByteArray("a\r\nb");
        QTest::newRow("beyond U+FFFF") << QByteArray("x\xf0\x9f\x98\x80y") << 1LL << QByteArray("xy");
        QTest::newRow("beyond U+FFFF, last") << QByteArray("x\xf0\x9f\x98\x80") << 1LL << QByteArray("x");
    }
    void deleteOneCharacter()
    {
        QFETCH(QByteArray, file);
        QFETCH(qint64, caret);
        QFETCH(QByteArray, after);
        frmNotePad *doc = documentOfFile(run, file);
        QVERIFY(doc);
        QVERIFY(focusText(doc));
        select(doc, caret, 0);
        doc->mnuEDelete->trigger();
        QCOMPARE(savedBytes(run, doc), after);
        QCOMPARE(doc->Text1->selStart(), caret);
        QVERIFY(MDINOTE1::IsChanged(doc));
    }

    // A repeated search always moves on: occurrences that would begin or end inside a
    // CR LF break or a character beyond U+FFFF are passed over, and the not-found box
    // comes when no other is left. -1 stands for the box.
    void repeatedSearchMovesOn_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QList<qint64>>("selections");
        const QByteArray crlf("a\r\nb\r\nb");
        QTest::newRow("LF first, CR LF document") << crlf << QStringLiteral("\nb") << 1 << QList<qint64>{-1, -1};
        QTest::newRow("LF first, up") << crlf << QStringLiteral("\nb") << 0 << QList<qint64>{-1, -1};
        QTest::newRow("CR last") << crlf << QStringLiteral("a\r") << 1 << QList<qint64>{-1, -1};
        const QByteArray mixed("a\r\nb\nb\r\nb");
        QTest::newRow("a lone LF among CR LF") << mixed << QStringLiteral("\nB") << 1 << QList<qint64>{4, -1, -1};
        QTest::newRow("a lone LF among CR LF, up") << mixed << QStringLiteral("\nB") << 0 << QList<qint64>{4, -1};
        QTest::newRow("half a character") << QByteArray("x\xf0\x9f\x98\x80x\xf0\x9f\x98\x80") << QString(QChar(0xDE00))
                                          << 1 << QList<qint64>{-1};
        QTest::newRow("whole characters") << QByteArray("x\xf0\x9f\x98\x80x\xf0\x9f\x98\x80") << QStringLiteral("\U0001F600")
                                          << 1 << QList<qint64>{1, 4, -1};
    }
    void repeatedSearchMovesOn()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, needle);
        QFETCH(int, direction);
        QFETCH(QList<qint64>, selections);
        frmNotePad *doc = documentOfFile(run, file);
        QVERIFY(doc);
        const qint64 start = direction == 1 ? 0 : doc->Text1->textLength();
        select(doc, start, 0);
        MDINOTE1::findState() = notepad::FindState{needle, direction, 0, true};
        qint64 selected = start;
        for (const qint64 expected : selections) {
            const qsizetype before = boxes().size();
            doc->mnuSFindNext->trigger();
            if (expected < 0) {
                QCOMPARE(boxes().size(), before + 1);
                QCOMPARE(doc->Text1->selStart(), selected);
            } else {
                QCOMPARE(boxes().size(), before);
                QCOMPARE(doc->Text1->selStart(), expected);
                QCOMPARE(doc->Text1->selText(), needle.contains(u'\n') ? needle.toLower() : needle);
                selected = expected;
            }
        }
    }

    // Shift+Del, Ctrl+Ins, Shift+Ins and the text box's own menu cut, copy and paste as
    // the edit menu does: CR LF on the clipboard, the changed flag, pasted breaks of the
    // document's kind.
    void everyWayToCutCopyAndPaste_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("changed");
        QTest::newRow("Shift+Del") << "Shift+Del" << "abcd\r\nxy" << QByteArray("p\nq") << true;
        QTest::newRow("Ctrl+Ins") << "Ctrl+Ins" << "abcd\r\nxy" << QByteArray("p\nabcd\r\nxyq") << false;
        QTest::newRow("Shift+Ins") << "Shift+Ins" << "1\r\n2\r3" << QByteArray("p\n1\n2\n3q") << true;
        QTest::newRow("menu of the box: cut") << "edit-cut" << "abcd\r\nxy" << QByteArray("p\nq") << true;
        QTest::newRow("menu of the box: copy") << "edit-copy" << "abcd\r\nxy" << QByteArray("p\nabcd\r\nxyq") << false;
        QTest::newRow("menu of the box: paste") << "edit-paste" << "1\r\n2\r3" << QByteArray("p\n1\n2\n3q") << true;
    }
    void everyWayToCutCopyAndPaste()
    {
        QFETCH(QString, way);
        QFETCH(QString, clipboard);
        QFETCH(QByteArray, after);
        QFETCH(bool, changed);
        // An LF document holding a CR LF break it was read with.
        frmNotePad *doc = documentOfFile(run, "p\nabcd\r\nxyq");
        QVERIFY(doc);
        QVERIFY(focusText(doc));
        const bool paste = way == QStringLiteral("Shift+Ins") || way == QStringLiteral("edit-paste");
        QApplication::clipboard()->setText(paste ? clipboard : QStringLiteral("old"));
        select(doc, 2, 8);
        if (way.startsWith(QStringLiteral("edit-")))
            chooseFromTextMenu(doc, way);
        else
            QTest::keySequence(doc->Text1, QKeySequence(way));
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QCOMPARE(savedBytes(run, doc), after);
        QCOMPARE(MDINOTE1::IsChanged(doc), changed);
    }

    // Alt with a key that no menu takes types nothing; AltGr types its character.
    void altTypesNothing()
    {
        frmNotePad *doc = documentWith(QStringLiteral("ab"));
        QVERIFY(doc);
        QVERIFY(focusText(doc));
        select(doc, 2, 0);
        QTest::sendKeyEvent(QTest::Click, doc->Text1, Qt::Key_O, QStringLiteral("o"), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Click, doc->Text1, Qt::Key_7, QStringLiteral("7"), Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(doc->Text1->toPlainText(), QStringLiteral("ab"));
        QVERIFY(!MDINOTE1::IsChanged(doc));
        // AltGr: a level switch on X11, Ctrl with Alt on other systems.
        QTest::sendKeyEvent(QTest::Click, doc->Text1, Qt::Key_At, QStringLiteral("@"), Qt::GroupSwitchModifier);
        QTest::sendKeyEvent(QTest::Click, doc->Text1, Qt::Key_Q, QStringLiteral("@"), Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(doc->Text1->toPlainText(), QStringLiteral("ab@@"));
        QVERIFY(MDINOTE1::IsChanged(doc));

        // The find box alike.
        doc->mnuSFind->trigger();
        frmFind *find = findDialog();
        QVERIFY(find);
        QTest::sendKeyEvent(QTest::Click, find->Text1, Qt::Key_O, QStringLiteral("o"), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Click, find->Text1, Qt::Key_At, QStringLiteral("@"), Qt::GroupSwitchModifier);
        QCOMPARE(find->Text1->text(), QStringLiteral("@"));
    }

    // The direction follows the options however they change: code, the keyboard, an
    // assistive technology's toggle.
    void directionFollowsTheOptions()
    {
        frmNotePad *doc = documentWith(QStringLiteral("abc"));
        QVERIFY(doc);
        doc->mnuSFind->trigger();
        frmFind *find = findDialog();
        QVERIFY(find);
        QCOMPARE(MDINOTE1::findState().findDirection, 1);
        find->optDirection[0]->setChecked(true);
        QCOMPARE(MDINOTE1::findState().findDirection, 0);
        find->optDirection[1]->setChecked(true);
        QCOMPARE(MDINOTE1::findState().findDirection, 1);

        QAccessibleInterface *up = QAccessible::queryAccessibleInterface(find->optDirection[0]);
        QVERIFY(up && up->actionInterface());
        QVERIFY(up->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        up->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(find->optDirection[0]->isChecked());
        QCOMPARE(MDINOTE1::findState().findDirection, 0);

        find->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(find));
        find->optDirection[0]->setFocus();
        QVERIFY(find->optDirection[0]->hasFocus());
        QTest::keyClick(find->optDirection[0], Qt::Key_Right);
        QVERIFY(find->optDirection[1]->isChecked());
        QCOMPARE(MDINOTE1::findState().findDirection, 1);
    }

    // Cut then paste elsewhere moves the text; copy and cut of nothing put the empty text.
    void clipboardCommands()
    {
        frmNotePad *doc = documentWith(QStringLiteral("one two"));
        QVERIFY(doc);
        select(doc, 0, 4);
        doc->mnuECut->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one "));
        QVERIFY(MDINOTE1::IsChanged(doc));
        doc->Text1->setSelStart(3);
        doc->mnuEPaste->trigger();
        notepad::edit::selectAll(doc->Text1);
        QCOMPARE(doc->Text1->selText(), QStringLiteral("twoone "));

        select(doc, 1, 0);
        doc->mnuECopy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString());
        // Pasting no text removes the selection it meets.
        select(doc, 0, 3);
        doc->mnuEPaste->trigger();
        notepad::edit::selectAll(doc->Text1);
        QCOMPARE(doc->Text1->selText(), QStringLiteral("one "));
    }

    // A pasted line break takes the document's kind of new breaks (CR LF in a new one).
    void pastedBreaksFollowTheDocument()
    {
        frmNotePad *doc = documentWith(QString());
        QApplication::clipboard()->setText(QStringLiteral("a\nb"));
        doc->mnuEPaste->trigger();
        QCOMPARE(doc->Text1->lineBreak(0), QStringLiteral("\r\n"));
        QCOMPARE(doc->Text1->textLength(), 4);
    }

    // Select all from the menu leaves the focus where it was, here outside the box.
    void selectAllKeepsTheFocus()
    {
        frmNotePad *doc = documentWith(QStringLiteral("x\r\ny"));
        QVERIFY(doc);
        QVERIFY(focusText(doc));
        QWidget *before = MDINOTE1::Frame()->mdiArea;
        before->setFocus();
        QCOMPARE(QApplication::focusWidget(), before);
        QCOMPARE(MDINOTE1::ActiveDocument(), doc);
        doc->mnuESelectAll->trigger();
        QCOMPARE(doc->Text1->selStart(), 0);
        QCOMPARE(doc->Text1->selLength(), 4);
        QCOMPARE(QApplication::focusWidget(), before);
    }

    // Select all and a paste or a typed text over a file whose breaks are of two kinds:
    // the new text's breaks all take the document's kind of new breaks (its first), also
    // over thousands of lines.
    void wholeTextReplacedOverMixedBreaks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("pasted"); // empty: typed
        QTest::addColumn<QByteArray>("saved");
        const QString fourLines = QStringLiteral("x\ny\r\nz\rw");
        QTest::newRow("CR LF first, pasted") << QByteArray("a\r\nb\nc\rd") << fourLines << QByteArray("x\r\ny\r\nz\r\nw");
        QTest::newRow("CR LF first, typed") << QByteArray("a\r\nb\nc\rd") << QString() << QByteArray("x\r\ny\r\nz\r\nw");
        QTest::newRow("LF first, pasted") << QByteArray("a\nb\r\nc\r\nd") << fourLines << QByteArray("x\ny\nz\nw");
        QByteArray many("first\r\n");
        for (int i = 0; i < 3000; ++i)
            many += i % 3 ? "line\r\n" : "line\n";
        QString manyPasted;
        QByteArray manySaved;
        for (int i = 0; i < 2500; ++i) {
            manyPasted += i % 2 ? QStringLiteral("new\n") : QStringLiteral("new\r");
            manySaved += "new\r\n";
        }
        QTest::newRow("thousands of lines over thousands") << many + "last" << manyPasted + u'w' << manySaved + 'w';
        QTest::newRow("four lines over thousands") << many + "last" << fourLines << QByteArray("x\r\ny\r\nz\r\nw");
    }
    void wholeTextReplacedOverMixedBreaks()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, pasted);
        QFETCH(QByteArray, saved);
        openNotepad();
        const QString path = run.path(QStringLiteral("mixed.txt"));
        QVERIFY(writeBytes(path, file));
        answerFileDialog(path);
        document(1)->mnuFOpen->trigger();
        frmNotePad *doc = document(2);
        QVERIFY(doc);
        QCOMPARE(MDINOTE1::ActiveDocument(), doc);
        doc->mnuESelectAll->trigger();
        QCOMPARE(doc->Text1->selLength(), file.size());
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            doc->mnuEPaste->trigger();
        } else {
            QVERIFY(focusText(doc));
            for (const char *piece : {"x", "\n", "y", "\n", "z", "\n", "w"}) {
                if (*piece == '\n')
                    QTest::keyClick(doc->Text1, Qt::Key_Return);
                else
                    QTest::keyClicks(doc->Text1, QString::fromLatin1(piece));
            }
        }
        QCOMPARE(doc->Text1->textLength(), saved.size());
        const QString newBreak = saved.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
        const int lines = doc->Text1->lineCount();
        for (int line : {0, 1, lines / 2, lines - 2})
            QCOMPARE(doc->Text1->lineBreak(line), newBreak);
        QCOMPARE(doc->Text1->lineStart(lines - 1), saved.size() - 1);
        doc->mnuFSave->trigger();
        QCOMPARE(bytes(path), saved);
    }

    void dateAndTimeReplaceTheSelection()
    {
        const QDateTime moment(QDate(2026, 12, 16), QTime(9, 5, 7));
        platform::clock_test::set(moment);
        frmNotePad *doc = documentWith(QStringLiteral("[old]"));
        select(doc, 1, 3);
        doc->mnuETime->trigger();
        platform::clock_test::reset();
        const QString stamp = QLocale::system().toString(moment.date(), QLocale::ShortFormat) + u' '
                              + platform::longTimeText(moment.time());
        notepad::edit::selectAll(doc->Text1);
        QCOMPARE(doc->Text1->selText(), u'[' + stamp + u']');
        QVERIFY(MDINOTE1::IsChanged(doc));
    }

    // The menu owns Ctrl+X, Ctrl+C, Ctrl+V and Del: the text box lets them go.
    void textBoxLeavesTheMenuKeys()
    {
        frmNotePad *doc = documentWith(QStringLiteral("abc"));
        QVERIFY(doc);
        for (const QKeySequence &key : {QKeySequence(QStringLiteral("Ctrl+X")), QKeySequence(QStringLiteral("Ctrl+C")),
                                        QKeySequence(QStringLiteral("Ctrl+V")), QKeySequence(Qt::Key_Delete)}) {
            QKeyEvent override(QEvent::ShortcutOverride, key[0].key(), key[0].keyboardModifiers());
            QApplication::sendEvent(doc->Text1, &override);
            QVERIFY2(!override.isAccepted(), qPrintable(key.toString()));
        }
        QKeyEvent letter(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(doc->Text1, &letter);
        QVERIFY(letter.isAccepted()); // the box's own keys stay its own
    }

    // In a document window Ctrl+Z takes back one step of the user's at a time, the
    // menu's Delete included, and Ctrl+Y, Ctrl+Shift+Z and the text box's own menu bring
    // them back in order, with the kind of every line break; each press is a change of
    // the document.
    void undoAndRedoInTheWindow()
    {
        frmNotePad *doc = documentOfFile(run, "L1\r\nL2\nL3\rL4");
        QVERIFY(doc);
        QVERIFY(focusText(doc));
        const QByteArrayList states {"L1\r\nL2\nL3\rL4", "L1L2\nL3\rL4", "L1L2L3\rL4", "qL1L2L3\rL4", "qL1L2L3L4"};
        select(doc, 4, 0);
        QTest::keyClick(doc->Text1, Qt::Key_Backspace);
        select(doc, 5, 0);
        QTest::keyClick(doc->Text1, Qt::Key_Backspace);
        select(doc, 0, 0);
        QTest::keyClicks(doc->Text1, QStringLiteral("q"));
        select(doc, 7, 0);
        QTest::keyClick(doc->Text1, Qt::Key_Delete); // the menu's Delete
        QCOMPARE(savedBytes(run, doc), states.last());
        const auto press = [&](const std::function<void()> &key, const QByteArray &expected) {
            MDINOTE1::SetChanged(doc, false);
            key();
            QCOMPARE(savedBytes(run, doc), expected);
            QVERIFY(MDINOTE1::IsChanged(doc));
        };
        const auto ctrlZ = [&] { QTest::keyClick(doc->Text1, Qt::Key_Z, Qt::ControlModifier); };
        for (qsizetype i = states.size() - 1; i > 1; --i) {
            press(ctrlZ, states.at(i - 1));
            if (QTest::currentTestFailed())
                return;
        }
        press([&] { chooseFromTextMenu(doc, QStringLiteral("edit-undo")); }, states.first());
        QVERIFY(!doc->Text1->document()->isUndoAvailable());
        press([&] { QTest::keyClick(doc->Text1, Qt::Key_Y, Qt::ControlModifier); }, states.at(1));
        press([&] { QTest::keyClick(doc->Text1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }, states.at(2));
        press([&] { chooseFromTextMenu(doc, QStringLiteral("edit-redo")); }, states.at(3));
        press([&] { QTest::keyClick(doc->Text1, Qt::Key_Y, Qt::ControlModifier); }, states.at(4));
        QVERIFY(!doc->Text1->document()->isRedoAvailable());
    }

    // With every document closed, the commands find no target and do nothing.
    void commandsWithoutAnActiveDocument()
    {
        frmNotePad *doc = documentWith(QStringLiteral("abc"));
        QVERIFY(doc);
        doc->mnuSFind->trigger();
        findDialog()->Text1->setText(QStringLiteral("b"));
        QVERIFY(forms().unload(doc));
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        QTest::mouseClick(findDialog()->cmdFind, Qt::LeftButton);
        MDINOTE1::CutSelection();
        MDINOTE1::CopySelection();
        MDINOTE1::PasteClipboard();
        MDINOTE1::FindNextMatch();
        QVERIFY(boxes().isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }
};

QTEST_MAIN(tst_FindEdit)
#include "tst_findedit.moc"
