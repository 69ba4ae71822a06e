// The notepad frame's picture toolbar: the five image buttons with their raised and
// pressed pictures, pressed and dragged off as a user does, their commands, the focus
// left in the document; "Покозать кнопки" from the frame and from document windows
// with check marks that follow the strip; the clipboard images while it is hidden.
#include "NotepadFixture.h"
#include "notepad/ImageButton.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>

using namespace npfixture;
using notepad::ImageButton;

namespace {

// Builds the mouse event at a local point, with its global position mapped from the image, and
// delivers it at once through sendEvent, so the check on the next line already sees its effect.
// `button` is the button that changed and `held` is what stays down afterwards: a move passes
// NoButton with Left held, which is a drag, and a release passes Left with nothing held.
void send(ImageButton *image, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), image->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
}

// QPixmap has no equality operator, so both are turned into QImages, which compare size, format
// and every pixel.
bool samePicture(const QPixmap &a, const QPixmap &b)
{
    return a.toImage() == b.toImage();
}

// Opens the menu (its opening sets the marks), chooses the item and closes it again.
void choose(QMenu *menu, QAction *item)
{
    // If this QVERIFY fails, it returns only from this helper. The test is already marked failed
    // but keeps running.
    menu->popup(QPoint(0, 0));
    QVERIFY(menu->isVisible());
    item->trigger();
    menu->hide();
}

// Opens the menu and reads the item's mark as the user sees it.
bool markWhenOpened(QMenu *menu, QAction *item)
{
    // The mark is read while the menu is still open, after whatever its opening does, and only
    // then is the menu hidden.
    menu->popup(QPoint(0, 0));
    const bool mark = item->isChecked();
    menu->hide();
    return mark;
}

// The toolbar images a user sees.
QStringList seen(frmMDI *frame)
{
    // isVisible is false for an image whose strip is hidden even if the image itself is not, so a
    // hidden strip gives an empty list. The fixed order new, open, cut, copy, paste matches
    // kAllFive, so comparing against it also checks the order.
    QStringList names;
    for (QWidget *image : {static_cast<QWidget *>(frame->imgFileNewButton), static_cast<QWidget *>(frame->imgFileOpenButton),
                           static_cast<QWidget *>(frame->imgCutButton), static_cast<QWidget *>(frame->imgCopyButton),
                           static_cast<QWidget *>(frame->imgPasteButton)})
        if (image->isVisible())
            names << image->objectName();
    return names;
}

const QStringList kAllFive{"imgFileNewButton", "imgFileOpenButton", "imgCutButton", "imgCopyButton", "imgPasteButton"};

} // namespace

class TestNotepadToolbar : public QObject
{
    Q_OBJECT

    Run run;

    // findChild searches the strip's whole subtree by object name and gives null when no
    // ImageButton has that name, which the callers check.
    static ImageButton *button(frmMDI *frame, const QString &name)
    {
        return frame->picToolbar->findChild<ImageButton *>(name);
    }

private slots:
    void initTestCase() { registerWindows(); }
    void init() { run.start(); }
    void cleanup() { run.finish(); }

    // The new image is 24 wide raised and 25 when pressed; open stays 24 by 22, and cut, copy and
    // paste stay 25 by 22 in both states.
    void buttonsShowTheirHoldersPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("raised");
        QTest::addColumn<QSize>("pressed");
        QTest::newRow("new") << "imgFileNewButton" << QSize(24, 22) << QSize(25, 22);
        QTest::newRow("open") << "imgFileOpenButton" << QSize(24, 22) << QSize(24, 22);
        QTest::newRow("cut") << "imgCutButton" << QSize(25, 22) << QSize(25, 22);
        QTest::newRow("copy") << "imgCopyButton" << QSize(25, 22) << QSize(25, 22);
        QTest::newRow("paste") << "imgPasteButton" << QSize(25, 22) << QSize(25, 22);
    }
    void buttonsShowTheirHoldersPictures()
    {
        QFETCH(QString, name);
        QFETCH(QSize, raised);
        QFETCH(QSize, pressed);
        frmMDI *frame = openNotepad();
        ImageButton *image = button(frame, name);
        QVERIFY(image);
        // The raised and pressed pictures come from hidden sibling images named after the button
        // plus "Up" or "Dn". The button shows their pixmaps while they themselves stay hidden.
        auto *up = frame->picToolbar->findChild<platform::Image *>(name + QStringLiteral("Up"));
        auto *dn = frame->picToolbar->findChild<platform::Image *>(name + QStringLiteral("Dn"));
        QVERIFY(up && dn);
        QVERIFY(up->isHidden() && dn->isHidden());
        QVERIFY(image->isVisible());
        QVERIFY(samePicture(image->picture(), up->pixmap()));
        QCOMPARE(image->size(), raised);

        // (12, 11) lies inside even the 24-wide image; offRight is 5 pixels past its right edge,
        // for example x 29 on a 24-wide image.
        const QPoint middle(12, 11);
        const QPoint offRight(image->width() + 5, 11);
        send(image, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(samePicture(image->picture(), dn->pixmap()));
        QCOMPARE(image->size(), pressed);
        // Dragging off with the button held raises the image and restores the raised size;
        // dragging back presses it again without a new press event.
        send(image, QEvent::MouseMove, offRight, Qt::NoButton, Qt::LeftButton);
        QVERIFY(!image->showsPressed());
        QCOMPARE(image->size(), raised);
        send(image, QEvent::MouseMove, middle, Qt::NoButton, Qt::LeftButton);
        QVERIFY(image->showsPressed());
        // Released off the image: raised, and no command runs.
        send(image, QEvent::MouseMove, offRight, Qt::NoButton, Qt::LeftButton);
        send(image, QEvent::MouseButtonRelease, offRight, Qt::LeftButton, Qt::NoButton);
        QVERIFY(samePicture(image->picture(), up->pixmap()));
        // The count stays at 1, its value right after openNotepad, so New did not run; no file
        // dialog opened either, so Open did not run.
        QCOMPARE(MDINOTE1::DocumentStates().upperBound(), 1);
        QVERIFY(fileDialogs().isEmpty());
    }

    void newAndOpenButtonsRunTheirCommands()
    {
        frmMDI *frame = openNotepad();
        // mouseClick sends a press and a release at the same point. The release inside the image
        // runs New, making the second document, "Untitled:2".
        QTest::mouseClick(frame->imgFileNewButton, Qt::LeftButton, {}, QPoint(12, 11));
        QVERIFY(!frame->imgFileNewButton->showsPressed());
        QCOMPARE(MDINOTE1::ActiveDocument()->Caption(), QStringLiteral("Untitled:2"));

        const QString path = run.path(QStringLiteral("note.txt"));
        QVERIFY(writeBytes(path, "note"));
        // The queued answer is the path the next file dialog returns. Exactly one dialog is
        // recorded, and its file opens with an upper-case caption.
        answerFileDialog(path);
        QTest::mouseClick(frame->imgFileOpenButton, Qt::LeftButton, {}, QPoint(12, 11));
        QCOMPARE(fileDialogs().size(), 1);
        QCOMPARE(MDINOTE1::ActiveDocument()->Caption(), path.toUpper());
        QCOMPARE(MDINOTE1::ActiveDocument()->Text1->toPlainText(), QStringLiteral("note"));
        // The right button presses the image but makes no click.
        QTest::mouseClick(frame->imgFileNewButton, Qt::RightButton, {}, QPoint(12, 11));
        // 3 counts document 1, the one from New and the opened one, so the right click added none.
        QCOMPARE(MDINOTE1::DocumentStates().upperBound(), 3);
    }

    // The images have no double-click handler: a double-click (press, release, press with
    // its double-click, release) runs the command once.
    void doubleClickRunsTheCommandOnce()
    {
        // Only the releases report no buttons held; every other event in the sequence reports the
        // left button down.
        const auto doubleClick = [](ImageButton *image) {
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
                const bool up = type == QEvent::MouseButtonRelease;
                send(image, type, QPoint(12, 11), Qt::LeftButton, up ? Qt::NoButton : Qt::LeftButton);
            }
        };
        frmMDI *frame = openNotepad();
        doubleClick(frame->imgFileNewButton);
        QVERIFY(!frame->imgFileNewButton->showsPressed());
        // Five events give a count of 2: a single New ran.
        QCOMPARE(MDINOTE1::DocumentStates().upperBound(), 2);

        frmNotePad *doc = MDINOTE1::ActiveDocument();
        // A one-letter clipboard makes each paste visible: "Q" after the double-click, "QQ" after
        // one more click.
        QApplication::clipboard()->setText(QStringLiteral("Q"));
        doubleClick(frame->imgPasteButton);
        QCOMPARE(doc->Text1->toPlainText(), QStringLiteral("Q"));
        // The next click is a click again.
        QTest::mouseClick(frame->imgPasteButton, Qt::LeftButton, {}, QPoint(12, 11));
        QCOMPARE(doc->Text1->toPlainText(), QStringLiteral("QQ"));
    }

    void clickLeavesTheDocumentItsFocusAndSelection()
    {
        frmMDI *frame = openNotepad();
        // Focus is only reported in an active window, so the test waits until the frame is active
        // before checking hasFocus.
        QApplication::setActiveWindow(frame);
        QVERIFY(QTest::qWaitForWindowActive(frame));
        frmNotePad *doc = document(1);
        doc->Text1->setPlainText(QStringLiteral("keep this selected"));
        QTextCursor cursor = doc->Text1->textCursor();
        // In "keep this selected", positions 5 to 9 select "this".
        cursor.setPosition(5);
        cursor.setPosition(9, QTextCursor::KeepAnchor);
        doc->Text1->setTextCursor(cursor);
        doc->Text1->setFocus();
        QVERIFY(doc->Text1->hasFocus());

        // The open image's dialog is cancelled, so no document opens and document 1 stays the
        // active one for the copy click and the click on the strip at x 300.
        answerFileDialog(std::nullopt);
        for (QWidget *image : {static_cast<QWidget *>(frame->imgFileOpenButton), static_cast<QWidget *>(frame->imgCopyButton)})
            QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(12, 11));
        QTest::mouseClick(frame->picToolbar, Qt::LeftButton, {}, QPoint(300, 11));
        QVERIFY(doc->Text1->hasFocus());
        QCOMPARE(frame->activeDocument(), doc);
        QCOMPARE(doc->Text1->textCursor().selectedText(), QStringLiteral("this"));
        // The clipboard holding "this" shows that the copy image acted on the document's kept
        // selection.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("this"));

        // Cut and paste work on the selection the user left in the active document.
        QTest::mouseClick(frame->imgCutButton, Qt::LeftButton, {}, QPoint(12, 11));
        // Cutting "this" leaves the two spaces around it. The caret is then put at 0, so the paste
        // inserts "this" at the start.
        QCOMPARE(doc->Text1->toPlainText(), QStringLiteral("keep  selected"));
        doc->Text1->setSelStart(0);
        QTest::mouseClick(frame->imgPasteButton, Qt::LeftButton, {}, QPoint(12, 11));
        QCOMPARE(doc->Text1->toPlainText(), QStringLiteral("thiskeep  selected"));
        QVERIFY(doc->Text1->hasFocus());
    }

    void toggleFromTwoDocuments()
    {
        frmMDI *frame = openNotepad();
        frmNotePad *a = document(1);
        a->mnuFNew->trigger();
        frmNotePad *b = document(2);

        // The strip starts shown, so A's item opens checked. Choosing it hides the strip and
        // clears both A's and the frame's marks.
        QVERIFY(markWhenOpened(a->mnuOptions, a->mnuOToolbar));
        choose(a->mnuOptions, a->mnuOToolbar);
        QVERIFY(frame->picToolbar->isHidden());
        QVERIFY(!a->mnuOToolbar->isChecked());
        QVERIFY(!frame->mnuOToolbar->isChecked());
        QVERIFY(seen(frame).isEmpty());

        // B's menu opens unmarked; choosing it there shows the strip again.
        QVERIFY(!markWhenOpened(b->mnuOptions, b->mnuOToolbar));
        choose(b->mnuOptions, b->mnuOToolbar);
        QVERIFY(!frame->picToolbar->isHidden());
        QVERIFY(b->mnuOToolbar->isChecked());
        QVERIFY(frame->mnuOToolbar->isChecked());
        QVERIFY(!a->mnuOToolbar->isChecked()); // other documents' items are left alone
        QCOMPARE(seen(frame), kAllFive);
        // A's action was left unchecked just above, yet it opens checked: the mark is set from the
        // strip when the menu opens.
        QVERIFY(markWhenOpened(a->mnuOptions, a->mnuOToolbar));
    }

    void toggleFromTheFrame()
    {
        frmMDI *frame = openNotepad();
        // Closing the only document brings back the frame's own menus, recognised by the
        // "Настройка" title.
        document(1)->mnuFClose->trigger();
        QVERIFY(menuBarTitles(frame).contains(QStringLiteral("Настройка")));
        QVERIFY(markWhenOpened(frame->mnuOptions, frame->mnuOToolbar));
        choose(frame->mnuOptions, frame->mnuOToolbar);
        QVERIFY(frame->picToolbar->isHidden());
        QVERIFY(!markWhenOpened(frame->mnuOptions, frame->mnuOToolbar));
        choose(frame->mnuOptions, frame->mnuOToolbar);
        QVERIFY(!frame->picToolbar->isHidden());
        QVERIFY(markWhenOpened(frame->mnuOptions, frame->mnuOToolbar));
        // With no document the strip shows only the new and open images.
        QCOMPARE(seen(frame), (QStringList{"imgFileNewButton", "imgFileOpenButton"}));
    }

    void clipboardImagesFollowTheDocumentsWhileHidden()
    {
        frmMDI *frame = openNotepad();
        // Hiding is done from document 1's menu, so the frame's item changes without being chosen.
        choose(document(1)->mnuOptions, document(1)->mnuOToolbar);
        QVERIFY(frame->picToolbar->isHidden());

        // The last document closed while the strip is hidden: shown again, no clipboard images.
        document(1)->mnuFClose->trigger();
        // With no document left, choosing the frame's item shows the strip, and only the new and
        // open images are visible.
        choose(frame->mnuOptions, frame->mnuOToolbar);
        QCOMPARE(seen(frame), (QStringList{"imgFileNewButton", "imgFileOpenButton"}));

        // Hidden again, a new document from the menu: nothing on the toolbar until it shows.
        choose(frame->mnuOptions, frame->mnuOToolbar);
        // A document made while the strip is hidden shows nothing, since the strip hides every
        // image; choosing its own item shows all five.
        frame->mnuFNew->trigger();
        QVERIFY(seen(frame).isEmpty());
        choose(MDINOTE1::ActiveDocument()->mnuOptions, MDINOTE1::ActiveDocument()->mnuOToolbar);
        QCOMPARE(seen(frame), kAllFive);
    }

    void stripStaysAsLeftWhenTheFrameComesBack()
    {
        frmMDI *frame = openNotepad();
        choose(document(1)->mnuOptions, document(1)->mnuOToolbar);
        // Exit hides the frame rather than ending the test, and clicking Command5 in the main menu
        // shows it again with document 1 still loaded.
        frame->Exit->trigger();
        QVERIFY(!frame->isVisible());
        QTest::mouseClick(mainMenu()->Command5, Qt::LeftButton);
        QVERIFY(frame->isVisible());
        QVERIFY(frame->picToolbar->isHidden());
        QVERIFY(!markWhenOpened(document(1)->mnuOptions, document(1)->mnuOToolbar));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestNotepadToolbar)
#include "tst_notepadtoolbar.moc"
