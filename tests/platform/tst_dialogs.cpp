// Message and input boxes and the file dialogs, through the test hooks and as real modal
// boxes answered from the keyboard; the settable clock and the counted beep.
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "WhenBoxShows.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLabel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace platform;

// Registering these enums as metatypes lets them serve as QTest data columns and be read back with
// QFETCH; without it, addColumn<MsgButtons> and the other enum columns would not compile.
Q_DECLARE_METATYPE(platform::MsgButtons)
Q_DECLARE_METATYPE(platform::MsgIcon)
Q_DECLARE_METATYPE(platform::MsgResult)
Q_DECLARE_METATYPE(platform::FileDialogKind)


class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row: enable routes dialogs to the recording
    // hooks and reset empties the recorded calls, so the size checks below count only the current
    // test's calls.
    void init()
    {
        dialogs_test::enable();
        dialogs_test::reset();
    }
    // Switches the hooks back on after tests that called disable, so a later test never opens a
    // real modal box by accident.
    void cleanup() { dialogs_test::enable(); }

    // The three calls go from every argument given down to the text alone: an empty or omitted
    // title is recorded as appTitle(), and an omitted default button as index 0.
    void recordsWhatWasAsked()
    {
        msgBox(QStringLiteral("Введен не правельный пароль!"), MsgButtons::OK, MsgIcon::None,
               QStringLiteral("Внимание !!!"));
        msgBox(QStringLiteral("Save?"), MsgButtons::YesNoCancel, MsgIcon::Question, QString(), 2);
        msgBox(QStringLiteral("Plain"));

        const auto &calls = dialogs_test::msgBoxCalls();
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[0].text, QStringLiteral("Введен не правельный пароль!"));
        QCOMPARE(calls[0].title, QStringLiteral("Внимание !!!"));
        QCOMPARE(calls[0].buttons, MsgButtons::OK);
        QCOMPARE(calls[0].icon, MsgIcon::None);
        QCOMPARE(calls[1].title, QStringLiteral("Velmora"));
        QCOMPARE(calls[1].buttons, MsgButtons::YesNoCancel);
        QCOMPARE(calls[1].icon, MsgIcon::Question);
        QCOMPARE(calls[1].defaultButton, 2);
        QCOMPARE(calls[2].title, QStringLiteral("Velmora"));
        QCOMPARE(calls[2].defaultButton, 0);
        QCOMPARE(appTitle(), QStringLiteral("Velmora"));
    }

    // Queued answers are used in queue order. Once the queue is empty, the box answers with the
    // button at the default index: "3" has index 1 of Yes/No/Cancel, which gives No, and "4" has
    // index 0 of OK/Cancel, which gives OK. Every call is recorded, whether or not it was queued.
    void queuedAnswersInOrder()
    {
        dialogs_test::queueMsgBox(MsgResult::No);
        dialogs_test::queueMsgBox(MsgResult::Cancel);
        QCOMPARE(msgBox(QStringLiteral("1"), MsgButtons::YesNoCancel), MsgResult::No);
        QCOMPARE(msgBox(QStringLiteral("2"), MsgButtons::YesNoCancel), MsgResult::Cancel);
        // Unanswered: the default button.
        QCOMPARE(msgBox(QStringLiteral("3"), MsgButtons::YesNoCancel, MsgIcon::None, QString(), 1), MsgResult::No);
        QCOMPARE(msgBox(QStringLiteral("4"), MsgButtons::OKCancel), MsgResult::OK);
        QCOMPARE(dialogs_test::msgBoxCalls().size(), 4);
    }

    // A queued nullopt stands for Cancel, which inputBox reports as an empty QString, the same as
    // an unanswered box. The last check shows that input boxes are kept apart from the message-box
    // record.
    void inputBoxAnswers()
    {
        dialogs_test::queueInput(QStringLiteral("typed"));
        dialogs_test::queueInput(std::nullopt);
        QCOMPARE(inputBox(QStringLiteral("Name?"), QStringLiteral("Find"), QStringLiteral("old")),
                 QStringLiteral("typed"));
        QCOMPARE(inputBox(QStringLiteral("Name?"), QString(), QStringLiteral("old")), QString());
        QCOMPARE(inputBox(QStringLiteral("Unanswered")), QString()); // Cancel

        const auto &calls = dialogs_test::inputBoxCalls();
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[0].prompt, QStringLiteral("Name?"));
        QCOMPARE(calls[0].title, QStringLiteral("Find"));
        QCOMPARE(calls[0].defaultText, QStringLiteral("old"));
        QCOMPARE(calls[1].title, QStringLiteral("Velmora"));
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
    }

    // Columns: button set, default index, icon, the QMessageBox button expected to be marked
    // default, the key pressed, and the result. Esc takes the escape button, so a lone OK gives OK
    // and Yes/No without Cancel gives No. Return takes the default, so index 1 of Yes/No/Cancel
    // gives No.
    void realMessageBox_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<int>("shownDefault"); // QMessageBox::StandardButton
        QTest::addColumn<int>("key");
        QTest::addColumn<MsgResult>("answer");
        QTest::newRow("OK, Esc") << MsgButtons::OK << 0 << MsgIcon::None << int(QMessageBox::Ok)
                                 << int(Qt::Key_Escape) << MsgResult::OK;
        QTest::newRow("OK/Cancel, Esc") << MsgButtons::OKCancel << 0 << MsgIcon::Exclamation << int(QMessageBox::Ok)
                                        << int(Qt::Key_Escape) << MsgResult::Cancel;
        QTest::newRow("Yes/No/Cancel, Esc") << MsgButtons::YesNoCancel << 0 << MsgIcon::Question
                                            << int(QMessageBox::Yes) << int(Qt::Key_Escape) << MsgResult::Cancel;
        QTest::newRow("Yes/No/Cancel, Enter on the second") << MsgButtons::YesNoCancel << 1 << MsgIcon::Question
                                                            << int(QMessageBox::No) << int(Qt::Key_Return)
                                                            << MsgResult::No;
        QTest::newRow("Yes/No/Cancel, Enter on the third") << MsgButtons::YesNoCancel << 2 << MsgIcon::None
                                                           << int(QMessageBox::Cancel) << int(Qt::Key_Return)
                                                           << MsgResult::Cancel;
        QTest::newRow("Yes/No, Esc") << MsgButtons::YesNo << 0 << MsgIcon::Critical << int(QMessageBox::Yes)
                                     << int(Qt::Key_Escape) << MsgResult::No;
        QTest::newRow("Retry/Cancel, Enter") << MsgButtons::RetryCancel << 0 << MsgIcon::Information
                                             << int(QMessageBox::Retry) << int(Qt::Key_Return) << MsgResult::Retry;
    }
    void realMessageBox()
    {
        QFETCH(MsgButtons, buttons);
        QFETCH(int, defaultButton);
        QFETCH(MsgIcon, icon);
        QFETCH(int, shownDefault);
        QFETCH(int, key);
        QFETCH(MsgResult, answer);
        // Turns the hooks off so msgBox builds a real QMessageBox; cleanup turns them back on.
        dialogs_test::disable();

        QString title, text;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        int buttonCount = 0;
        int defaultShown = QMessageBox::NoButton;
        // The watcher is set before msgBox because msgBox blocks in the box's modal loop. Once the
        // box shows, the callback copies what it displays into the locals captured by reference,
        // then presses the row's key to close it. The checks read those locals after msgBox
        // returns.
        boxes::whenBoxShows<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            shownIcon = box->icon();
            buttonCount = int(box->buttons().size());
            // standardButton maps the default QPushButton back to its enum so it can be compared
            // with shownDefault. A box with no default gives NoButton, which no row expects.
            defaultShown = box->defaultButton() ? int(box->standardButton(box->defaultButton()))
                                                : int(QMessageBox::NoButton);
            QTest::keyClick(box, Qt::Key(key));
        });
        QCOMPARE(msgBox(QStringLiteral("Sure?"), buttons, icon, QString(), defaultButton), answer);

        QCOMPARE(title, QStringLiteral("Velmora"));
        QCOMPARE(text, QStringLiteral("Sure?"));
        // Exclamation is expected to appear as QMessageBox::Warning; every other icon keeps its
        // own name.
        const QMap<MsgIcon, QMessageBox::Icon> icons{{MsgIcon::None, QMessageBox::NoIcon},
                                                     {MsgIcon::Critical, QMessageBox::Critical},
                                                     {MsgIcon::Question, QMessageBox::Question},
                                                     {MsgIcon::Exclamation, QMessageBox::Warning},
                                                     {MsgIcon::Information, QMessageBox::Information}};
        QCOMPARE(shownIcon, icons.value(icon));
        // The count of buttons for each set checks that msgBox adds no buttons beyond the
        // requested ones.
        const QMap<MsgButtons, int> counts{{MsgButtons::OK, 1}, {MsgButtons::OKCancel, 2},
                                           {MsgButtons::YesNoCancel, 3}, {MsgButtons::YesNo, 2},
                                           {MsgButtons::RetryCancel, 2}};
        QCOMPARE(buttonCount, counts.value(buttons));
        QCOMPARE(defaultShown, shownDefault);
    }

    // An empty typed value leaves the default text "old" untouched, so Return returns it. Esc
    // returns an empty string even after typing.
    void realInputBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("answer");
        QTest::newRow("OK with the default text") << QString() << int(Qt::Key_Return) << "old";
        QTest::newRow("OK with typed text") << "new" << int(Qt::Key_Return) << "new";
        QTest::newRow("Esc") << "new" << int(Qt::Key_Escape) << QString();
    }
    void realInputBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, answer);
        dialogs_test::disable();

        QString title, prompt;
        boxes::whenBoxShows<QInputDialog>([&](QInputDialog *box) {
            title = box->windowTitle();
            prompt = box->labelText();
            // selectAll comes before typing so the typed text replaces the default text instead of
            // being inserted next to it, which could give something like "oldnew".
            auto *edit = box->findChild<QLineEdit *>();
            if (!typed.isEmpty()) {
                edit->selectAll();
                QTest::keyClicks(edit, typed);
            }
            // The key goes to the line edit, from where Return reaches the dialog's OK and Esc its
            // rejection.
            QTest::keyClick(edit, Qt::Key(key));
        });
        QCOMPARE(inputBox(QStringLiteral("Name?"), QString(), QStringLiteral("old")), answer);
        QCOMPARE(title, QStringLiteral("Velmora"));
        QCOMPARE(prompt, QStringLiteral("Name?"));
    }

    // Qt's own texts come in Russian although the system's language is another: the
    // buttons of the notepad's close question and those of its open dialog.
    void russianTextsUnderAnotherLanguage()
    {
        // The check only means something when the system locale is not Russian; otherwise Russian
        // texts could come from the system rather than from loadQtTranslations.
        QVERIFY2(QLocale::system().language() != QLocale::Russian, "the test runs under a locale that is not Russian");
        // Translations are loaded before any box is built, because buttons and labels take their
        // texts when they are created.
        QVERIFY(loadQtTranslations());
        dialogs_test::disable();

        QStringList buttons;
        boxes::whenBoxShows<QMessageBox>([&](QMessageBox *box) {
            for (auto which : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                buttons << box->button(which)->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        msgBox(QStringLiteral("Файл [Untiled] не сохранен.\n\rСохранить файл?"), MsgButtons::YesNoCancel,
               MsgIcon::Exclamation, QStringLiteral("Блокнот"));
        QCOMPARE(buttons, (QStringList{"&Да", "&Нет", "Отмена"}));

        QStringList texts;
        bool ownDialog = false;
        // The dialog has to be Qt's own widget dialog (DontUseNativeDialog); otherwise it has no
        // QDialogButtonBox or labels with these object names to find.
        boxes::whenBoxShows<QFileDialog>([&](QFileDialog *box) {
            ownDialog = box->testOption(QFileDialog::DontUseNativeDialog);
            const auto *choice = box->findChild<QDialogButtonBox *>();
            for (auto which : {QDialogButtonBox::Open, QDialogButtonBox::Cancel})
                texts << choice->button(which)->text();
            for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                texts << box->findChild<QLabel *>(QLatin1String(name))->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // Esc cancels, so fileDialog returns an empty optional rather than an empty path.
        QCOMPARE(fileDialog(FileDialogKind::Open), std::optional<QString>());
        QVERIFY(ownDialog);
        QCOMPARE(texts, (QStringList{"&Открыть", "Отмена", "Перейти к:", "&Имя файла:", "Типы файлов:"}));
        // The kind of a folder in its list.
        QTemporaryDir dir;
        // The type name the icon provider gives a folder is expected in Russian too.
        QCOMPARE(QFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("Папка"));
    }

    // Same pattern as the message boxes: a path, then nullopt for Cancel, then an unanswered call,
    // which is also a cancel. Both open and save are recorded with the same filters, the first
    // filter selected, no default suffix, no overwrite confirmation, and missing file names
    // accepted.
    void fileDialogAnswers()
    {
        dialogs_test::queueFileDialog(QStringLiteral("/tmp/a.txt"));
        dialogs_test::queueFileDialog(std::nullopt);
        QCOMPARE(openFileName(), std::optional<QString>(QStringLiteral("/tmp/a.txt")));
        QCOMPARE(saveFileName(), std::optional<QString>());
        QCOMPARE(saveFileName(), std::optional<QString>()); // unanswered: cancelled

        const auto &calls = dialogs_test::fileDialogCalls();
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[0].kind, FileDialogKind::Open);
        QCOMPARE(calls[1].kind, FileDialogKind::Save);
        for (const auto &call : calls) {
            QCOMPARE(call.filters, (QStringList{"Text Files (*.txt)", "All Files (*)"}));
            QCOMPARE(call.selectedFilter, QStringLiteral("Text Files (*.txt)"));
            QCOMPARE(call.defaultSuffix, QString());
            QVERIFY(!call.confirmsOverwrite);
            QVERIFY(call.takesMissingFile);
        }
        QVERIFY(dialogs_test::msgBoxCalls().isEmpty());
    }

    // Opening a missing file and saving over an existing one both expect the typed path back,
    // which matches takesMissingFile and the missing overwrite confirmation. "notes" comes back
    // without a suffix, since the default suffix is empty.
    void realFileDialog_data()
    {
        QTest::addColumn<FileDialogKind>("kind");
        QTest::addColumn<QString>("typed"); // in the temporary folder, which holds "old.txt"
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("open an existing file") << FileDialogKind::Open << "old.txt" << int(Qt::Key_Return) << true;
        QTest::newRow("open a missing file") << FileDialogKind::Open << "missing.txt" << int(Qt::Key_Return) << true;
        QTest::newRow("save over an existing file") << FileDialogKind::Save << "old.txt" << int(Qt::Key_Return) << true;
        QTest::newRow("save without an extension") << FileDialogKind::Save << "notes" << int(Qt::Key_Return) << true;
        QTest::newRow("open, Esc") << FileDialogKind::Open << "old.txt" << int(Qt::Key_Escape) << false;
        QTest::newRow("save, Esc") << FileDialogKind::Save << "new.txt" << int(Qt::Key_Escape) << false;
    }
    void realFileDialog()
    {
        QFETCH(FileDialogKind, kind);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(bool, chosen);
        dialogs_test::disable();
        // The temporary folder and the empty old.txt created in it last only for this row; old.txt
        // gives the overwrite rows an existing file.
        QTemporaryDir dir;
        QFile old(dir.filePath(QStringLiteral("old.txt")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        // A full path is typed so the answer matches whatever folder the dialog starts in.
        const QString path = dir.filePath(typed);

        // The "?" start value, together with owned starting true, makes the later checks pass only
        // if the callback actually ran.
        QString nameAtStart = QStringLiteral("?");
        QString filter;
        bool owned = true;
        bool asked = false;
        // A QPointer becomes null if the timer is already gone, so the delete after the dialog
        // closes is harmless either way.
        QPointer<QTimer> questionPoll;
        boxes::whenBoxShows<QFileDialog>([&](QFileDialog *box) {
            auto *name = box->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            nameAtStart = name->text();
            filter = box->selectedNameFilter();
            owned = box->parentWidget() != nullptr;
            name->setText(path);
            // A question before replacing the file would come up here: note it and say yes.
            questionPoll = boxes::whenBoxShows<QMessageBox>([&](QMessageBox *question) {
                asked = true;
                question->button(QMessageBox::Yes)->click();
            });
            // Return on the name field accepts the dialog and Esc rejects it.
            QTest::keyClick(name, Qt::Key(key));
        });
        const std::optional<QString> answer = fileDialog(kind);
        // Removes the question watcher, which never fires when no question appears, so it cannot
        // catch a message box in a later test.
        delete questionPoll.data();

        // A cancelled dialog gives an empty optional; an accepted one gives exactly the typed
        // path.
        QCOMPARE(answer, chosen ? std::optional<QString>(path) : std::optional<QString>());
        QCOMPARE(nameAtStart, QString());
        QCOMPARE(filter, QStringLiteral("Text Files (*.txt)"));
        QVERIFY(!owned);
        QVERIFY(!asked);
    }

    // set pins now() to a fixed moment, and two equal reads show it does not advance. reset
    // returns to the system time, checked with a 60-second tolerance.
    void clockCanBePinned()
    {
        const QDateTime moment(QDate(2024, 3, 9), QTime(13, 37, 21));
        clock_test::set(moment);
        QCOMPARE(now(), moment);
        QCOMPARE(now(), moment); // it does not run on by itself
        clock_test::reset();
        QVERIFY(qAbs(now().secsTo(QDateTime::currentDateTime())) < 60);
    }

    // countBeeps(true) makes beep() counted; resetBeeps before the calls keeps earlier beeps out
    // of the total of 2.
    void beepsAreCounted()
    {
        clock_test::countBeeps(true);
        clock_test::resetBeeps();
        beep();
        beep();
        QCOMPARE(clock_test::beepCount(), 2);
        clock_test::resetBeeps();
        QCOMPARE(clock_test::beepCount(), 0);
    }
};

// QTEST_MAIN creates the QApplication that real widget dialogs need and runs each private slot.
// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
