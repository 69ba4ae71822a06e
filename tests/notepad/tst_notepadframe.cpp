// The notepad frame and its document windows driven as a user drives them: the
// first "Блокнот", new documents in the slots, the frame's and a document's
// "Выход", the close of a document and of the frame with its questions, the menu
// bar that follows the active document, the window list and the arrangements.
#include "NotepadFixture.h"
#include "platform/Units.h"

#include <QDir>
#include <QStyle>

using namespace npfixture;
using platform::forms;
using platform::MsgResult;
using notepad::kFalse;
using notepad::kTrue;

class TestNotepadFrame : public QObject
{
    Q_OBJECT

    Run run;

    static QStringList captions()
    {
        QStringList list;
        for (frmNotePad *doc : MDINOTE1::Frame()->shownDocuments())
            list << doc->Caption();
        return list;
    }
    static void closeDocument(int slot) { document(slot)->mnuFClose->trigger(); }
    // A menu's items as captions, each followed by a tab and its shortcut key when it has
    // one; "" for a separator line.
    static QStringList menuItems(const QMenu *menu)
    {
        QStringList seen;
        for (QAction *a : menu->actions()) {
            const QString keys = a->shortcut().toString(QKeySequence::PortableText);
            seen << (keys.isEmpty() ? a->text() : a->text() + QLatin1Char('\t') + keys);
        }
        return seen;
    }

private slots:
    void initTestCase() { registerWindows(); }
    void init() { run.start(); }
    void cleanup() { run.finish(); }

    void firstOpenShowsDocumentOne()
    {
        frmMDI *frame = openNotepad();
        QVERIFY(frame && frame->isVisible());
        QVERIFY(!mainMenu()->isVisible());
        QCOMPARE(frame->windowTitle(), QStringLiteral("Блокнот"));
        QCOMPARE(MDINOTE1::DocumentStates().upperBound(), 1);
        QCOMPARE(MDINOTE1::Documents().size(), 2);
        frmNotePad *first = document(1);
        QVERIFY(shown(first));
        QCOMPARE(first->Caption(), QStringLiteral("Untiled"));
        QCOMPARE(first->Tag(), QStringLiteral("1"));
        QCOMPARE(first->Text1->toPlainText(), QString());
        QCOMPARE(frame->activeDocument(), first);
        QCOMPARE(MDINOTE1::DocumentStates()[1].Closed, kFalse);
        QCOMPARE(MDINOTE1::DocumentStates()[1].Changed, kFalse);
        // The toolbar's five images at their places, the strip along the top.
        QCOMPARE(frame->picToolbar->height(), 25);
        QCOMPARE(frame->picToolbar->width(), frame->width());
        const QList<QPair<QWidget *, int>> places{{frame->imgFileNewButton, 0}, {frame->imgFileOpenButton, 24},
                                                  {frame->imgCutButton, 56}, {frame->imgCopyButton, 80},
                                                  {frame->imgPasteButton, 104}};
        for (const auto &[image, x] : places) {
            QCOMPARE(image->pos(), QPoint(x, 0));
            QVERIFY(image->isVisible());
        }
    }

    // The frame's load makes the program's folder the current one.
    void loadMakesProgramFolderCurrent()
    {
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(run.path(QString())));
        QVERIFY(QDir::currentPath() != QDir(QCoreApplication::applicationDirPath()).canonicalPath());
        openNotepad();
        const QString current = QDir::currentPath();
        QDir::setCurrent(before);
        QCOMPARE(current, QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    }

    void newDocumentsTakeSlots()
    {
        frmMDI *frame = openNotepad();
        frame->activeDocument()->mnuFNew->trigger(); // slot 2
        QCOMPARE(MDINOTE1::DocumentStates().upperBound(), 2);
        QCOMPARE(document(2)->Caption(), QStringLiteral("Untitled:2"));
        QCOMPARE(document(2)->Tag(), QStringLiteral("2"));
        QCOMPARE(frame->activeDocument(), document(2));
        frame->activeDocument()->mnuFNew->trigger(); // slot 3

        // Slot 2 closed and "Новый": slot 2 again, the table does not grow.
        closeDocument(2);
        QVERIFY(!document(2));
        QCOMPARE(MDINOTE1::DocumentStates()[2].Closed, kTrue);
        document(3)->mnuFNew->trigger();
        QCOMPARE(MDINOTE1::DocumentStates().upperBound(), 3);
        QCOMPARE(document(2)->Caption(), QStringLiteral("Untitled:2"));

        // Slots 1 and 2 closed: "Новый" twice opens slot 1, then slot 2.
        closeDocument(1);
        closeDocument(2);
        document(3)->mnuFNew->trigger();
        QCOMPARE(document(1)->Caption(), QStringLiteral("Untitled:1"));
        QCOMPARE(document(1)->Tag(), QStringLiteral("1"));
        document(3)->mnuFNew->trigger();
        QCOMPARE(document(2)->Caption(), QStringLiteral("Untitled:2"));
        QCOMPARE(MDINOTE1::DocumentStates().upperBound(), 3);
        QCOMPARE(captions().size(), 3);
    }

    void discardedSlotStartsClean()
    {
        frmMDI *frame = openNotepad();
        frame->activeDocument()->mnuFNew->trigger();
        type(document(2), QStringLiteral("черновик"));
        QCOMPARE(MDINOTE1::DocumentStates()[2].Changed, kTrue);
        platform::dialogs_test::queueMsgBox(MsgResult::No);
        closeDocument(2);
        QVERIFY(!document(2));
        QCOMPARE(MDINOTE1::DocumentStates()[2].Changed, kTrue); // until the slot is taken again
        document(1)->mnuFNew->trigger();
        QCOMPARE(MDINOTE1::DocumentStates()[2].Changed, kFalse);
        QCOMPARE(document(2)->Text1->toPlainText(), QString());
        const int asked = boxes().size();
        closeDocument(2);
        QVERIFY(!document(2));
        QCOMPARE(boxes().size(), asked);
    }

    void frameExitKeepsDocuments()
    {
        frmMDI *frame = openNotepad();
        frame->activeDocument()->mnuFNew->trigger();
        type(document(2), QStringLiteral("unsaved"));
        // The frame's own "Выход" is on its menu bar once no document is active; it is
        // the same command either way.
        frame->Exit->trigger();
        QVERIFY(mainMenu()->isVisible());
        QVERIFY(!frame->isVisible());
        QVERIFY(boxes().isEmpty());
        QTest::mouseClick(mainMenu()->Command5, Qt::LeftButton);
        QCOMPARE(MDINOTE1::Frame(), frame);
        QVERIFY(frame->isVisible());
        QCOMPARE(MDINOTE1::DocumentStates().upperBound(), 2);
        QCOMPARE(document(2)->Text1->toPlainText(), QStringLiteral("unsaved"));
        QCOMPARE(captions(), (QStringList{QStringLiteral("Untiled"), QStringLiteral("Untitled:2")}));
    }

    void documentExitHidesItAndKeepsItsSlot()
    {
        frmMDI *frame = openNotepad();
        frmNotePad *first = document(1);
        type(first, QStringLiteral("x"));
        first->mnuFExit->trigger();
        QVERIFY(!shown(first));
        QCOMPARE(document(1), first);
        QCOMPARE(MDINOTE1::DocumentStates()[1].Closed, kFalse);
        QCOMPARE(MDINOTE1::AnyDocumentOpen(), kTrue);
        // The clipboard images stay: the hidden document still counts as open.
        QVERIFY(frame->imgCutButton->isVisible());
        QVERIFY(frame->imgPasteButton->isVisible());
        // No document is active: the frame's own menus show.
        QCOMPARE(frame->activeDocument(), nullptr);
        QCOMPARE(menuBarTitles(frame),
                 (QStringList{QStringLiteral("Файл"), QStringLiteral("Настройка"), QStringLiteral("Помощь")}));
        // A new document does not take the hidden one's slot.
        frame->mnuFNew->trigger();
        QCOMPARE(document(2)->Caption(), QStringLiteral("Untitled:2"));
    }

    void menuBarFollowsTheActiveDocument()
    {
        frmMDI *frame = openNotepad();
        const QStringList documentMenus{QStringLiteral("&Файл"), QStringLiteral("&Правка"), QStringLiteral("&Поиск"),
                                        QStringLiteral("&Настройка"), QStringLiteral("&Окно"), QStringLiteral("Помощь")};
        QCOMPARE(menuBarTitles(frame), documentMenus);
        frame->mnuFNew->trigger();
        QCOMPARE(menuBarTitles(frame), documentMenus);
        closeDocument(2);
        QCOMPARE(menuBarTitles(frame), documentMenus); // document 1 is active again
        QCOMPARE(frame->activeDocument(), document(1));
        QVERIFY(frame->imgCutButton->isVisible());
        closeDocument(1);
        QCoreApplication::processEvents();
        QCOMPARE(frame->activeDocument(), nullptr);
        QCOMPARE(menuBarTitles(frame),
                 (QStringList{QStringLiteral("Файл"), QStringLiteral("Настройка"), QStringLiteral("Помощь")}));
        // The last document closed hides the clipboard images; "Новый" shows them again.
        QVERIFY(!frame->imgCutButton->isVisible());
        QVERIFY(!frame->imgCopyButton->isVisible());
        QVERIFY(!frame->imgPasteButton->isVisible());
        QVERIFY(frame->imgFileNewButton->isVisible());
        frame->mnuFNew->trigger();
        QCOMPARE(menuBarTitles(frame), documentMenus);
        QVERIFY(frame->imgCutButton->isVisible());
        QCOMPARE(document(1)->Caption(), QStringLiteral("Untitled:1"));
    }

    void documentMenus()
    {
        openNotepad();
        frmNotePad *doc = document(1);
        const QList<QPair<QMenu *, QStringList>> expected{
            {doc->mnuFile, {"&Новый", "&Открыть", "&Отмена", "&Сохранить", "Сохранить &как...", "", "Выход", "",
                            "RecentFile1", "RecentFile2", "RecentFile3", "RecentFile4"}},
            {doc->mnuEdit, {"Отменить\tCtrl+X", "&Копировать\tCtrl+C", "&Вставить\tCtrl+V", "Удалить\tDel", "",
                            "Выделить &Всё", "Время/&Дата"}},
            {doc->mnuSearch, {"&Искать", "Искать &Далее\tF3"}},
            {doc->mnuOptions, {"&Покозать кнопки", "&Шрифт"}},
            {doc->mnuWindow, {"&Меньше", "&Больше"}},
            {doc->mnuHelp, {"О программе"}},
        };
        for (const auto &[menu, items] : expected)
            QCOMPARE(menuItems(menu), items);
        for (int i = 0; i <= 4; ++i)
            QVERIFY(!doc->mnuRecentFile.value(i)->isVisible());
    }

    // The frame at its designed place, with its own menus as designed (no shortcut keys,
    // the recent items hidden until a refresh shows one).
    void frameAsDesigned()
    {
        frmMDI *frame = openNotepad();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(frame->pos(), QPoint(platform::twips(2355), platform::twips(1875)));
        // The client area teal, the toolbar strip greyish blue, as they are painted: the
        // strip at its right end, where no image lies, the area where no document lies.
        QCOMPARE(frame->mdiArea->background().color(), QColor(0, 128, 128));
        const QImage strip = frame->picToolbar->grab().toImage();
        QCOMPARE(strip.pixelColor(strip.width() - 3, strip.height() / 2), QColor(103, 122, 146));
        closeDocument(1);
        QCoreApplication::processEvents();
        const QImage area = frame->mdiArea->viewport()->grab().toImage();
        QCOMPARE(area.pixelColor(area.width() / 2, area.height() / 2), QColor(0, 128, 128));
        const QList<QPair<QMenu *, QStringList>> expected{
            {frame->mnuFile, {"Новый", "Открыть", "Выход", "", "RecentFile1", "RecentFile2", "RecentFile3", "RecentFile4"}},
            {frame->mnuOptions, {"Покозать кнопки"}},
            {frame->mnuHelp, {"О пограмме"}},
        };
        for (const auto &[menu, items] : expected)
            QCOMPARE(menuItems(menu), items);
        for (int i = 0; i <= 4; ++i)
            QVERIFY(!frame->mnuRecentFile.value(i)->isVisible());
    }

    // Every document's text box in light grey, in "MS Sans Serif" 9.75 bold, as it shows.
    void documentTextAsDesigned()
    {
        openNotepad();
        document(1)->mnuFNew->trigger();
        for (int slot = 1; slot <= 2; ++slot) {
            notepad::TextBox *box = document(slot)->Text1;
            QCOMPARE(box->font().family(), QStringLiteral("MS Sans Serif"));
            QCOMPARE(box->font().pointSizeF(), 9.75);
            QVERIFY(box->font().bold());
            const QColor grey(224, 224, 224);
            QCOMPARE(box->palette().color(QPalette::Active, QPalette::Base), grey);
            QCOMPARE(box->palette().color(QPalette::Inactive, QPalette::Base), grey);
            // What the empty box paints, away from its caret.
            const QImage painted = box->viewport()->grab().toImage();
            QVERIFY(!painted.isNull());
            QCOMPARE(painted.pixelColor(painted.width() - 3, painted.height() - 3), grey);
        }
    }

    // Shown again from the main menu, the frame leaves a document hidden by its own
    // "Выход" hidden, also when no other document is on screen.
    void frameShownAgainKeepsHiddenDocumentsHidden_data()
    {
        QTest::addColumn<bool>("hideBoth");
        QTest::newRow("one of two hidden") << false;
        QTest::newRow("both hidden") << true;
    }
    void frameShownAgainKeepsHiddenDocumentsHidden()
    {
        QFETCH(bool, hideBoth);
        frmMDI *frame = openNotepad();
        frame->activeDocument()->mnuFNew->trigger();
        type(document(2), QStringLiteral("kept"));
        document(2)->mnuFExit->trigger();
        if (hideBoth)
            document(1)->mnuFExit->trigger();
        frame->Exit->trigger();
        QVERIFY(!frame->isVisible());
        QTest::mouseClick(mainMenu()->Command5, Qt::LeftButton);
        QVERIFY(frame->isVisible());
        QCoreApplication::processEvents();

        QVERIFY(!shown(document(2)));
        QCOMPARE(shown(document(1)), !hideBoth);
        QCOMPARE(frame->activeDocument(), hideBoth ? nullptr : document(1));
        QCOMPARE(frame->shownDocuments().size(), hideBoth ? 0 : 1);
        // Still loaded with its text and its slot.
        QCOMPARE(document(2)->Text1->toPlainText(), QStringLiteral("kept"));
        QCOMPARE(MDINOTE1::DocumentStates()[2].Closed, kFalse);
    }

    // A document hidden by its "Выход" still counts as open: closing the last one on
    // screen leaves the cut, copy and paste images.
    void clipboardImagesStayWhileAHiddenDocumentIsLoaded()
    {
        frmMDI *frame = openNotepad();
        frame->activeDocument()->mnuFNew->trigger();
        document(1)->mnuFExit->trigger();
        closeDocument(2);
        QCoreApplication::processEvents();
        QVERIFY(!document(2));
        QVERIFY(frame->shownDocuments().isEmpty());
        QVERIFY(frame->imgCutButton->isVisible());
        QVERIFY(frame->imgCopyButton->isVisible());
        QVERIFY(frame->imgPasteButton->isVisible());
    }

    void windowListActivatesTheChosenDocument()
    {
        frmMDI *frame = openNotepad();
        frame->mnuFNew->trigger();
        frame->mnuFNew->trigger();
        document(2)->mnuFExit->trigger(); // hidden documents are not listed
        frmNotePad *active = frame->activeDocument();
        QCOMPARE(active, document(3));
        emit active->mnuWindow->aboutToShow();
        QStringList listed;
        QAction *first = nullptr;
        for (QAction *a : active->mnuWindow->actions()) {
            if (a->isSeparator() || a == active->mnuWCascade || a == active->mnuWTile)
                continue;
            listed << a->text();
            if (!first)
                first = a;
        }
        QCOMPARE(listed, (QStringList{QStringLiteral("&1 Untiled"), QStringLiteral("&2 Untitled:3")}));
        first->trigger();
        QCOMPARE(frame->activeDocument(), document(1));
    }

    void cascadeAndTile()
    {
        frmMDI *frame = openNotepad();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        frame->mnuFNew->trigger();
        frame->mnuFNew->trigger();
        // "&Больше" from a document that is not the active one tiles all of them.
        document(1)->mnuWTile->trigger();
        const QRect area = frame->mdiArea->viewport()->rect();
        QList<QRect> rects;
        for (int slot = 1; slot <= 3; ++slot)
            rects << subWindow(document(slot))->geometry();
        std::sort(rects.begin(), rects.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
        QCOMPARE(rects.first().top(), 0);
        QCOMPARE(rects.last().bottom(), area.bottom());
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rects[i].width(), area.width());
            QCOMPARE(rects[i].left(), 0);
            if (i > 0)
                QCOMPARE(rects[i].top(), rects[i - 1].bottom() + 1);
        }
        // The text box fills each window's client area.
        for (int slot = 1; slot <= 3; ++slot)
            QCOMPARE(document(slot)->Text1->geometry(), document(slot)->rect());

        document(2)->mnuWCascade->trigger();
        // Back to front, each one step lower and further right, all of one size, the
        // front one reaching the far corner.
        const QList<QMdiSubWindow *> order = frame->mdiArea->subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(order.size(), 3);
        QCOMPARE(order[0]->pos(), QPoint(0, 0));
        const QPoint step = order[1]->pos() - order[0]->pos();
        QVERIFY(step.x() > 0 && step.y() > 0);
        QCOMPARE(order[2]->pos() - order[1]->pos(), step);
        for (QMdiSubWindow *sub : order)
            QCOMPARE(sub->size(), order[0]->size());
        QVERIFY(area.contains(order[2]->geometry()));
        QVERIFY(order[0]->width() > area.width() / 2 && order[0]->height() > area.height() / 2);
    }

    void frameClientAreaUnderTheMenuBar()
    {
        frmMDI *frame = openNotepad();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // 7875 x 5880 twips under the menu bar: the toolbar strip and the documents' area.
        QCOMPARE(frame->width(), 525);
        QCOMPARE(frame->height() - frame->menuBar->height(), 392);
        QCOMPARE(frame->picToolbar->height() + frame->mdiArea->height(), 392);
        QCOMPARE(frame->picToolbar->y(), frame->menuBar->height());
    }

    void newDocumentsOpenStepByStep_data()
    {
        QTest::addColumn<QSize>("frameSize"); // an empty size leaves the frame as designed
        QTest::newRow("the designed frame") << QSize();
        QTest::newRow("a frame that holds the designed size") << QSize(1100, 900);
    }
    void newDocumentsOpenStepByStep()
    {
        QFETCH(QSize, frameSize);
        frmMDI *frame = openNotepad();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        if (frameSize.isValid()) {
            frame->resize(frameSize);
            QTRY_COMPARE(frame->size(), frameSize);
        }
        const QRect area = frame->mdiArea->viewport()->rect();
        // The size a window opened at the place takes: its designed size where that fits,
        // else as far as the client area reaches.
        auto fitted = [&](QMdiSubWindow *sub, QPoint place) {
            return sub->sizeHint().boundedTo(QSize(area.width() - place.x(), area.height() - place.y()));
        };
        // Document 1 opened with the frame, at the top left.
        QMdiSubWindow *first = subWindow(document(1));
        QCOMPARE(first->pos(), QPoint(0, 0));
        if (!frameSize.isValid())
            QCOMPARE(first->geometry(), area);

        // One title bar lower and further right each time, until the area's edges would cut
        // a window to less than half the area: that one starts again at the top left.
        QPoint previous = first->pos();
        int step = 0;
        int restarts = 0;
        const int last = frameSize.isValid() ? 24 : 12;
        for (int slot = 2; slot <= last; ++slot) {
            frame->mnuFNew->trigger();
            QMdiSubWindow *sub = subWindow(document(slot));
            QVERIFY(sub->isVisible());
            if (step == 0) {
                step = sub->x() - previous.x();
                QVERIFY(step >= sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
                // Its designed size where the frame leaves room for it: a client area of
                // 7920 x 6315 twips.
                QCOMPARE(sub->size() == sub->sizeHint(), frameSize.isValid());
                if (frameSize.isValid())
                    QCOMPARE(document(slot)->size(), QSize(platform::twips(7920), platform::twips(6315)));
            }
            const QPoint next = previous + QPoint(step, step);
            const QSize nextSize = fitted(sub, next);
            const bool tooSmall = (nextSize.width() < sub->sizeHint().width() && nextSize.width() < area.width() / 2)
                || (nextSize.height() < sub->sizeHint().height() && nextSize.height() < area.height() / 2);
            const QPoint place = tooSmall ? QPoint(0, 0) : next;
            QCOMPARE(sub->geometry(), QRect(place, fitted(sub, place)));
            QVERIFY(area.contains(sub->geometry()));
            restarts += tooSmall;
            previous = place;
        }
        QVERIFY(restarts >= 1);
        // Each new one in front, the active document.
        QCOMPARE(frame->activeDocument(), document(last));
    }

    // The menu bar and every drop-down and submenu in the application's default font,
    // regular, while a document (in its bold font) is active and while none is.
    void menusInTheDefaultFont()
    {
        frmMDI *frame = openNotepad();
        frmNotePad *doc = document(1);
        QVERIFY(doc->font().bold());
        QCOMPARE(QApplication::font(), platform::designFont());
        auto checkBar = [frame] {
            QCOMPARE(frame->menuBar->font(), QApplication::font());
            for (QAction *title : frame->menuBar->actions()) {
                QCOMPARE(title->menu()->font(), QApplication::font());
                for (QAction *item : title->menu()->actions())
                    if (item->menu())
                        QCOMPARE(item->menu()->font(), QApplication::font());
            }
            QVERIFY(!frame->menuBar->font().bold());
        };
        QCOMPARE(frame->menuBar->actions().constFirst()->menu(), doc->mnuFile);
        checkBar();
        closeDocument(1);
        QCoreApplication::processEvents();
        QCOMPARE(frame->activeDocument(), nullptr);
        QCOMPARE(frame->menuBar->actions().constFirst()->menu(), frame->mnuFile);
        checkBar();
    }

    void minimisedDocumentKeepsTextBoxSize()
    {
        frmMDI *frame = openNotepad();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        frmNotePad *doc = document(1);
        QMdiSubWindow *sub = subWindow(doc);
        const QSize before = doc->Text1->size();
        sub->showMinimized();
        QCOMPARE(doc->Text1->size(), before);
        sub->showNormal();
        sub->resize(sub->size() + QSize(40, 30));
        QCOMPARE(doc->Text1->geometry(), doc->rect());
    }

    void aboutShowsOverTheNotepad()
    {
        frmMDI *frame = openNotepad();
        document(1)->mnuAbout->trigger();
        QVERIFY(forms().loaded(QStringLiteral("About"))->isVisible());
        QVERIFY(frame->isVisible());
        frame->mnuAbout->trigger();
        QVERIFY(forms().loaded(QStringLiteral("About"))->isVisible());
    }

    // --- closing the frame -------------------------------------------------------

    void closingUnchangedFrameEndsTheProgram_data()
    {
        QTest::addColumn<bool>("closeDocumentsFirst");
        QTest::newRow("documents open") << false;
        QTest::newRow("every document closed by hand") << true;
    }
    void closingUnchangedFrameEndsTheProgram()
    {
        QFETCH(bool, closeDocumentsFirst);
        frmMDI *frame = openNotepad();
        frame->mnuFNew->trigger();
        if (closeDocumentsFirst) {
            closeDocument(2);
            closeDocument(1);
        }
        frame->close();
        QVERIFY(run.ended);
        QVERIFY(boxes().isEmpty());
        QCOMPARE(MDINOTE1::AnyDocumentOpen(), kFalse);
    }

    void frameCloseCancelledAtSecondQuestion()
    {
        frmMDI *frame = openNotepad();
        frame->mnuFNew->trigger();
        type(document(1), QStringLiteral("один"));
        type(document(2), QStringLiteral("два"));
        const QString saved = run.path(QStringLiteral("one.txt"));
        platform::dialogs_test::queueMsgBox(MsgResult::Yes);
        answerFileDialog(saved);
        platform::dialogs_test::queueMsgBox(MsgResult::Cancel);
        frame->close();

        QVERIFY(!run.ended);
        QCOMPARE(boxes().size(), 2);
        QCOMPARE(boxes()[0].text, closeQuestion(QStringLiteral("Untiled")));
        QCOMPARE(boxes()[1].text, closeQuestion(QStringLiteral("Untitled:2")));
        // Both windows stay; the first one was saved by its Yes.
        QVERIFY(frame->isVisible());
        QVERIFY(shown(document(1)) && shown(document(2)));
        QCOMPARE(bytes(saved), QByteArray("\xee\xe4\xe8\xed")); // "один" in code page 1251
        QCOMPARE(document(1)->Caption(), saved.toUpper());
        QCOMPARE(MDINOTE1::DocumentStates()[1].Changed, kFalse);
        QCOMPARE(MDINOTE1::DocumentStates()[2].Changed, kTrue);
        QCOMPARE(document(2)->Text1->toPlainText(), QStringLiteral("два"));
    }

    void frameCloseAsksHiddenDocumentsToo()
    {
        frmMDI *frame = openNotepad();
        frame->mnuFNew->trigger();
        type(document(2), QStringLiteral("hidden text"));
        document(2)->mnuFExit->trigger();
        platform::dialogs_test::queueMsgBox(MsgResult::No);
        frame->close();
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text, closeQuestion(QStringLiteral("Untitled:2")));
        QVERIFY(run.ended);
    }

    // --- the main menu's "Выход" ---------------------------------------------

    void mainMenuExitAsksChangedDocuments_data()
    {
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Cancel stops the exit") << MsgResult::Cancel << false;
        QTest::newRow("No lets it go on") << MsgResult::No << true;
    }
    void mainMenuExitAsksChangedDocuments()
    {
        QFETCH(MsgResult, answer);
        QFETCH(bool, ends);
        frmMDI *frame = openNotepad();
        frame->mnuFNew->trigger();
        type(document(2), QStringLiteral("keep me"));
        document(1)->mnuFExit->trigger();
        frame->Exit->trigger();
        QVERIFY(mainMenu()->isVisible());

        platform::dialogs_test::queueMsgBox(answer);
        QTest::mouseClick(mainMenu()->Command3, Qt::LeftButton);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text, closeQuestion(QStringLiteral("Untitled:2")));
        QCOMPARE(boxes()[0].title, QStringLiteral("Блокнот"));
        const bool closing = forms().loaded(QStringLiteral("FormLoad1")) != nullptr;
        QCOMPARE(closing, ends);
        QCOMPARE(mainMenu()->isVisible(), !ends);
        // The documents stay loaded as they were either way.
        QCOMPARE(document(2)->Text1->toPlainText(), QStringLiteral("keep me"));
        QCOMPARE(MDINOTE1::DocumentStates()[2].Changed, kTrue);
    }

    void mainMenuExitWithoutChangesAsksNothing()
    {
        frmMDI *frame = openNotepad();
        frame->Exit->trigger();
        QTest::mouseClick(mainMenu()->Command3, Qt::LeftButton);
        QVERIFY(boxes().isEmpty());
        QVERIFY(forms().loaded(QStringLiteral("FormLoad1")));
    }

    void noSlotLeftGivesMessageAndNoWindow()
    {
        frmMDI *frame = openNotepad();
        // Every other slot number taken (their windows are not needed for it).
        while (MDINOTE1::DocumentStates().upperBound() < notepad::DocumentSlots::kMaxSlot)
            MDINOTE1::FindFreeSlot();
        frame->activeDocument()->mnuFNew->trigger();
        QCOMPARE(boxes().size(), 1);
        QVERIFY(boxes()[0].text.contains(QStringLiteral("32767")));
        QCOMPARE(boxes()[0].icon, platform::MsgIcon::Exclamation);
        QCOMPARE(MDINOTE1::DocumentStates().upperBound(), 32767);
        QCOMPARE(frame->shownDocuments().size(), 1);
        QCOMPARE(frame->activeDocument(), document(1));
    }

    // --- with no active document ---------------------------------------------

    void commandsWithoutActiveDocumentDoNothing()
    {
        frmMDI *frame = openNotepad();
        document(1)->mnuFExit->trigger();
        QCOMPARE(MDINOTE1::ActiveDocument(), nullptr);
        frame->tileHorizontally();
        frame->cascade();
        notepad::FILOPEN::Save(MDINOTE1::ActiveDocument());
        notepad::FILOPEN::SaveAs(MDINOTE1::ActiveDocument());
        QVERIFY(boxes().isEmpty());
        QVERIFY(frame->isVisible());
    }
};

QTEST_MAIN(TestNotepadFrame)
#include "tst_notepadframe.moc"
