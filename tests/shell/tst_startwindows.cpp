// The start-up, login, credentials, help and closing windows as designed, and the way
// the program starts and ends through them.
#include "StartWindowsFixture.h"
#include "tests/DesignTable.h"

#include "platform/Controls.h"
#include "platform/Units.h"
#include "shell/Form4.h"
#include "shell/FormLoad.h"
#include "shell/FormLoad1.h"
#include "shell/frmLogin.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace platform;

namespace {

using design::blanks;
using design::control;
using design::kNone;
// One double-quote character, joined into captions and label texts that show words in quotation
// marks.
const QString q = QStringLiteral("\"");

// The controls that take the focus with Tab, in order, starting from `first`.
QStringList tabChain(QWidget *first)
{
    QStringList names;
    QWidget *w = first;
    // The focus chain is circular, so the do-while records `first` before the loop test runs and
    // stops when the walk comes back round to it.
    do {
        // The TabFocus bit is set for both TabFocus and StrongFocus policies, so click-only and
        // no-focus widgets are skipped. Visibility is judged against the window rather than the
        // screen, so the chain can be read before the window is shown, as tabOrder does.
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(first->window()))
            names.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != first);
    return names;
}

} // namespace

// Each test works on a fresh fixture::Case held in `c`. Its `ends` counter records how many times
// the program was ended, and the start-and-end tests compare it.
class TestStartWindows : public QObject
{
    Q_OBJECT

    std::optional<fixture::Case> c;

private slots:
    // Qt Test calls init before each test function and each data row, so every run starts with a
    // new Case and `ends` counting from zero.
    void init() { c.emplace(); }
    // Destroying the Case after each run keeps windows and counters from one test out of the next.
    void cleanup() { c.reset(); }

    void everyWindowIsRegisteredUnderItsOwnName()
    {
        // Compared against an empty QStringList so that a failure prints the mismatching names.
        QCOMPARE(forms().nameMismatches(), QStringList());
        QVERIFY(forms().loadedForms().isEmpty()); // built to be asked, never loaded
    }

    // --- design -------------------------------------------------------------

    void windows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("client");    // twips
        QTest::addColumn<QPoint>("place");    // twips; (-1, -1): where the system puts it
        // Background colour as a number; rows give kNone where this window's row carries no colour
        // value.
        QTest::addColumn<qint64>("back");
        QTest::addColumn<bool>("fixedDialog");
        // The caption puts `q` on each side of the program name, so the title text contains
        // literal double quotes.
        QTest::newRow("FormLoad") << "FormLoad" << "Добро пожаловать в программу " + q + " Записная книжка " + q
                                  << QSize(7575, 4050) << QPoint(2565, 2385) << qint64(0x00C6AB97) << false;
        QTest::newRow("frmLogin") << "frmLogin" << "Проверка прав доступа !!!" << QSize(6255, 2415)
                                  << QPoint(3045, 3390) << qint64(0x00B9A726) << true;
        QTest::newRow("HelpLogin") << "HelpLogin" << "Помощь" << QSize(7500, 3360) << QPoint(3060, 2895)
                                   << kNone << false;
        QTest::newRow("Form4") << "Form4" << " ВНИМАНИЕ !!!" + blanks(2) + "Смена пароля ..." << QSize(5415, 2310)
                               << QPoint(-1, -1) << kNone << false;
        QTest::newRow("HelpForm4") << "HelpForm4" << "Помощь" << QSize(6120, 2280) << QPoint(-1, -1)
                                   << qint64(0x00C6AB97) << false;
        QTest::newRow("FormLoad1") << "FormLoad1" << "Спасибо за пользование программы !" << QSize(6720, 2730)
                                   << QPoint(2895, 3405) << kNone << false;
    }
    void windows()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QSize, client);
        QFETCH(QPoint, place);
        QFETCH(qint64, back);
        // Only the login window is marked as a fixed dialog in these rows.
        QFETCH(bool, fixedDialog);

        Form *f = forms().form(window);
        design::checkWindow(f, caption, client, place, back, fixedDialog);
        // A failed check inside checkWindow returns only from that helper, so the test stops here
        // itself instead of running further checks on a window already reported wrong.
        if (QTest::currentTestFailed())
            return;
        // Loading is not showing.
        QVERIFY(!f->isVisible());
    }

    void controls_data()
    {
        design::controlColumns();
        // `none` is a null QString. The text-box rows for frmLogin pass an empty literal instead,
        // and the two differ under QString::isNull.
        const QString none;
        // clang-format off
        QTest::newRow("FormLoad Picture1") << "FormLoad" << "Picture1" << none << QRect(240, 480, 2415, 1935);
        QTest::newRow("FormLoad Label2") << "FormLoad" << "Label2" << "Прграмма" << QRect(4080, 840, 1695, 375);
        QTest::newRow("FormLoad Label3") << "FormLoad" << "Label3" << blanks(2) + "Записная книжка" << QRect(3000, 1320, 3975, 615);
        QTest::newRow("FormLoad Label4") << "FormLoad" << "Label4" << "Версия 2.0" << QRect(4200, 2040, 1575, 375);
        // Control names keep their parenthesised index as part of the object name, and the test
        // looks them up that way.
        QTest::newRow("frmLogin lblLabels(2)") << "frmLogin" << "lblLabels(2)" << "&Имя пользователя:" << QRect(1920, 240, 1650, 270);
        QTest::newRow("frmLogin Text1") << "frmLogin" << "Text1" << "" << QRect(3600, 240, 2295, 285);
        QTest::newRow("frmLogin lblLabels(1)") << "frmLogin" << "lblLabels(1)" << "&Пароль:" << QRect(1920, 720, 1080, 270);
        QTest::newRow("frmLogin txtPassword") << "frmLogin" << "txtPassword" << "" << QRect(3600, 600, 2325, 315);
        QTest::newRow("frmLogin cmdOK") << "frmLogin" << "cmdOK" << "Вход" << QRect(2880, 1320, 1140, 390);
        QTest::newRow("frmLogin cmdCancel") << "frmLogin" << "cmdCancel" << "Выход" << QRect(4320, 1320, 1140, 390);
        QTest::newRow("frmLogin Command1") << "frmLogin" << "Command1" << "Справка" << QRect(240, 1320, 1215, 375);
        QTest::newRow("frmLogin Picture1") << "frmLogin" << "Picture1" << none << QRect(120, 120, 1575, 1095);
        QTest::newRow("HelpLogin Picture1") << "HelpLogin" << "Picture1" << none << QRect(0, 0, 7455, 3375);
        QTest::newRow("HelpLogin Label1") << "HelpLogin" << "Label1"
            << blanks(15) + "Добро пожаловать в программу" + blanks(28) + q + " Электронная записная книжка " + q
               + " v. 2.0." + blanks(15) + "По умалчанию нет ни пароля ни" + blanks(2) + "имени пользователя. Что бы "
               "задать то и то, Вам нужно в меню программы нажать кнопку " + q + "Смена пароля" + q
               + " и там задать какой Вам угодно пароль."
            << QRect(840, 1680, 4935, 1575);
        QTest::newRow("HelpLogin Command1") << "HelpLogin" << "Command1" << "Выход" << QRect(6000, 2880, 1095, 375);
        QTest::newRow("Form4 Label2") << "Form4" << "Label2" << "Имя пользователя :" << QRect(840, 120, 2055, 255);
        QTest::newRow("Form4 Text2") << "Form4" << "Text2" << none << QRect(240, 360, 3255, 285);
        QTest::newRow("Form4 Label1") << "Form4" << "Label1" << "Новый пароль :" << QRect(840, 720, 1815, 255);
        QTest::newRow("Form4 Text1") << "Form4" << "Text1" << none << QRect(240, 960, 3255, 285);
        QTest::newRow("Form4 Command1") << "Form4" << "Command1" << "&Сменить" << QRect(240, 1320, 1215, 375);
        QTest::newRow("Form4 Command2") << "Form4" << "Command2" << "&Отмена" << QRect(1920, 1320, 1335, 375);
        QTest::newRow("Form4 Command3") << "Form4" << "Command3" << "&Помощь" << QRect(960, 1800, 1575, 375);
        QTest::newRow("Form4 Data1") << "Form4" << "Data1" << none << QRect(3960, 960, 1140, 300);
        QTest::newRow("Form4 Picture1") << "Form4" << "Picture1" << none << QRect(3720, 120, 1575, 1935);
        QTest::newRow("HelpForm4 Label1") << "HelpForm4" << "Label1"
            << " Внимание !!!" + blanks(2) + "После того как Вы измените имя пользователя и пароль, Вы должны хорошо "
               "запомнить или записать и имя пользователя и пароль. Если Вы забудите, то не сможите попасть в "
               "программу и даже автор программы не сможет Вам помочь." + blanks(94)
               + "НЕ ЗАБЫВАЙТЕ ИМЯ ПОЛЬЗОВАТЕЛЯ И ПАРОЛЬ !!!"
            << QRect(120, 120, 5895, 1455);
        QTest::newRow("HelpForm4 Command1") << "HelpForm4" << "Command1" << "&Выход" << QRect(4320, 1680, 1455, 495);
        QTest::newRow("FormLoad1 Label1") << "FormLoad1" << "Label1"
            << blanks(2) + "Спасибо за пользование" + blanks(13) + "программой ." << QRect(240, 360, 6255, 1095);
        // clang-format on
    }
    // Reads the current row through the columns declared by controlColumns: window, control name,
    // text and rectangle in twips.
    void controls() { design::checkControlRow(); }

    void looks_data()
    {
        // Each row gives a window and control, a point size, two flags and two colours, in the
        // order lookColumns declares them.
        design::lookColumns();
        // clang-format off
        QTest::newRow("FormLoad Label2") << "FormLoad" << "Label2" << 13.5 << true << false << qint64(0x000000FF) << qint64(0x00C6AB97);
        QTest::newRow("FormLoad Label3") << "FormLoad" << "Label3" << 18.0 << true << false << qint64(0x00FF0000) << qint64(0x00C6AB97);
        QTest::newRow("FormLoad Label4") << "FormLoad" << "Label4" << 9.75 << true << true << kNone << qint64(0x00C6AB97);
        QTest::newRow("frmLogin lblLabels(2)") << "frmLogin" << "lblLabels(2)" << 8.25 << false << false << kNone << qint64(0x00B9A726);
        QTest::newRow("frmLogin lblLabels(1)") << "frmLogin" << "lblLabels(1)" << 8.25 << false << false << kNone << qint64(0x00B9A726);
        QTest::newRow("frmLogin cmdOK") << "frmLogin" << "cmdOK" << 8.25 << false << false << kNone << kNone;
        QTest::newRow("HelpLogin Label1") << "HelpLogin" << "Label1" << 8.25 << true << false << qint64(0x00C00000) << qint64(0x00968454);
        QTest::newRow("Form4 Label2") << "Form4" << "Label2" << 8.25 << true << false << qint64(0x000000FF) << kNone;
        QTest::newRow("Form4 Label1") << "Form4" << "Label1" << 9.75 << true << false << qint64(0x000000FF) << kNone;
        QTest::newRow("Form4 Text2") << "Form4" << "Text2" << 8.25 << false << false << kNone << kNone;
        QTest::newRow("HelpForm4 Label1") << "HelpForm4" << "Label1" << 8.25 << true << false << qint64(0x00FF0000) << qint64(0x00C6AB97);
        QTest::newRow("FormLoad1 Label1") << "FormLoad1" << "Label1" << 24.0 << true << false << qint64(0x00FF0000) << kNone;
        // clang-format on
    }
    void looks() { design::checkLookRow(); }

    void pictures_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("pixels");
        // Sizes here are in pixels of the loaded image, not twips like the design tables.
        QTest::newRow("FormLoad") << "FormLoad" << QSize(157, 124);
        QTest::newRow("frmLogin") << "frmLogin" << QSize(98, 84);
        QTest::newRow("HelpLogin") << "HelpLogin" << QSize(640, 480);
        QTest::newRow("Form4") << "Form4" << QSize(100, 127);
    }
    void pictures()
    {
        QFETCH(QString, window);
        QFETCH(QSize, pixels);
        // qobject_cast yields null when Picture1 is not a PictureBox, and the QVERIFY below then
        // stops the test before picture() is called.
        auto *picture = qobject_cast<PictureBox *>(control(window, QStringLiteral("Picture1")));
        QVERIFY(picture);
        QCOMPARE(picture->picture().size(), pixels);
    }

    void helpLoginHoldsItsControlsInThePicture()
    {
        QWidget *picture = control(QStringLiteral("HelpLogin"), QStringLiteral("Picture1"));
        // The help label and exit button must have Picture1 as their parent rather than the form,
        // so they sit inside the picture and draw over it.
        QCOMPARE(control(QStringLiteral("HelpLogin"), QStringLiteral("Label1"))->parentWidget(), picture);
        QCOMPARE(control(QStringLiteral("HelpLogin"), QStringLiteral("Command1"))->parentWidget(), picture);
    }

    void form4DataControlLiesOverThePicture()
    {
        QWidget *data = control(QStringLiteral("Form4"), QStringLiteral("Data1"));
        // Checked against the window because the form is only loaded, not shown.
        QVERIFY(data->isVisibleTo(data->window()));
        // childAt returns the topmost widget at that point, and isAncestorOf also accepts Data1
        // itself. The point must therefore resolve to Data1 or one of its children, not to
        // Picture1 beneath it. In twips, Data1 spans 3960–5100 by 960–1260, so its centre (4530,
        // 1110) lies inside Picture1's 3720–5295 by 120–2055.
        QVERIFY(data->isAncestorOf(data->window()->childAt(data->geometry().center())));
    }

    void passwordBoxes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::newRow("frmLogin") << "frmLogin" << "txtPassword";
        QTest::newRow("Form4") << "Form4" << "Text1";
    }
    void passwordBoxes()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        auto *box = qobject_cast<QLineEdit *>(control(window, name));
        QVERIFY(box);
        // The sample holds four characters, two Cyrillic letters, a space and a Latin letter, so
        // four masking characters are expected. The space is masked like the rest.
        box->setText(QStringLiteral("аб c"));
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        QCOMPARE(box->displayText(), QStringLiteral("****"));
        // Password boxes must not take input through an input method, so composed text cannot
        // appear unmasked.
        QVERIFY(!box->testAttribute(Qt::WA_InputMethodEnabled));
    }

    void tabOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("frmLogin") << "frmLogin"
                                  << QStringList{"txtPassword", "cmdOK", "cmdCancel", "Command1", "Picture1", "Text1"};
        QTest::newRow("Form4") << "Form4"
                               << QStringList{"Text1", "Command1", "Command2", "Picture1", "Command3", "Text2"};
    }
    void tabOrder()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        Form *f = forms().form(window);
        // Starting the walk at the expected first control lines the circular chain up with the
        // expected list.
        QCOMPARE(tabChain(f->findChild<QWidget *>(order.first())), order);

        // Tab walks that order from the control that has the focus at first.
        QVERIFY(forms().show(window));
        QVERIFY(QTest::qWaitForWindowActive(f));
        // The loop runs size + 1 times. The first pass checks the control that holds the focus on
        // showing, and the last pass wraps back to the start. For frmLogin's six names, i = 6
        // gives index 0, txtPassword, which proves Tab from Text1 returns to it.
        for (int i = 0; i <= order.size(); ++i) {
            QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i % order.size()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }

    void loginDefaultAndCancelButtons()
    {
        Form *login = forms().form(QStringLiteral("frmLogin"));
        // Enter and Escape on the login window map to cmdOK and cmdCancel through these
        // properties; escapeShowsClosingWindow relies on the cancel button.
        QCOMPARE(login->defaultButton(), control(QStringLiteral("frmLogin"), QStringLiteral("cmdOK")));
        QCOMPARE(login->cancelButton(), control(QStringLiteral("frmLogin"), QStringLiteral("cmdCancel")));
        Form *credentials = forms().form(QStringLiteral("Form4"));
        // Form4 is checked to have neither button, so Enter and Escape there are not bound to any
        // of its buttons.
        QVERIFY(!credentials->defaultButton());
        QVERIFY(!credentials->cancelButton());
    }

    // --- keys ---------------------------------------------------------------

    void loginLabelAccessKeysLandOnHelpButton_data()
    {
        QTest::addColumn<QChar>("letter");
        // Lower-case letters are sent; the rows stand for the access keys of the two labels on the
        // login window.
        QTest::newRow("Alt+И") << QChar(u'и');
        QTest::newRow("Alt+П") << QChar(u'п');
    }
    void loginLabelAccessKeysLandOnHelpButton()
    {
        QFETCH(QChar, letter);
        auto *login = forms().get<shell::frmLogin>(QStringLiteral("frmLogin"));
        forms().show(QStringLiteral("frmLogin"));
        QVERIFY(QTest::qWaitForWindowActive(login));
        // The password box holds the focus when the login window first appears, as tabOrder also
        // requires.
        QCOMPARE(QApplication::focusWidget(), login->txtPassword);

        fixture::altKey(login->txtPassword, letter);
        QCOMPARE(QApplication::focusWidget(), login->Command1);
        // The focus moves; nothing is pressed (a press by access key comes a moment later).
        QTest::qWait(300);
        QCOMPARE(QApplication::focusWidget(), login->Command1);
        // Command1 opens HelpLogin, as helpWindowsShowAndHide shows. Neither that window nor Form4
        // being loaded confirms the access key only moved the focus.
        QVERIFY(!forms().isLoaded(QStringLiteral("HelpLogin")));
        QVERIFY(!forms().isLoaded(QStringLiteral("Form4")));
    }

    void enterOnHelpButtonPressesItNotLogin()
    {
        auto *login = forms().get<shell::frmLogin>(QStringLiteral("frmLogin"));
        forms().show(QStringLiteral("frmLogin"));
        QVERIFY(QTest::qWaitForWindowActive(login));
        login->Command1->setFocus();
        // Return goes to the focused button even though cmdOK is the window's default button.
        QTest::keyClick(login->Command1, Qt::Key_Return);
        QVERIFY(forms().loaded(QStringLiteral("HelpLogin"))->isVisible());
        // Form4 staying unloaded is how this test tells that cmdOK did not act.
        QVERIFY(!forms().isLoaded(QStringLiteral("Form4")));
    }

    void form4AccessKeys_data()
    {
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<bool>("hides");
        QTest::addColumn<bool>("emptiesPassword");
        QTest::addColumn<bool>("showsHelp");
        // Сменить only hides Form4. Отмена hides it and also clears the password box. Помощь keeps
        // Form4 open and brings up HelpForm4.
        QTest::newRow("Alt+С Сменить") << QChar(u'с') << true << false << false;
        QTest::newRow("Alt+О Отмена") << QChar(u'о') << true << true << false;
        QTest::newRow("Alt+П Помощь") << QChar(u'п') << false << false << true;
    }
    void form4AccessKeys()
    {
        QFETCH(QChar, letter);
        QFETCH(bool, hides);
        QFETCH(bool, emptiesPassword);
        QFETCH(bool, showsHelp);
        // Stores one user name and password, and the login below uses exactly that pair.
        c->credentials({{QStringLiteral("Оля"), QStringLiteral("пароль")}});
        QVERIFY(fixture::logIn(QStringLiteral("Оля"), QStringLiteral("пароль")));
        auto *f = forms().get<shell::Form4>(QStringLiteral("Form4"));
        forms().show(QStringLiteral("Form4"));
        QVERIFY(QTest::qWaitForWindowActive(f));
        // The password box must start filled after login, otherwise the emptiesPassword column
        // could not be observed.
        QVERIFY(!f->Text1->text().isEmpty());

        fixture::altKey(f->Text1, letter);
        // A button's access key presses it with its short press animation.
        QTRY_COMPARE(f->isVisible(), !hides);
        // Polled like the visibility above, since the help window appears only once the animated
        // press completes.
        QTRY_COMPARE(forms().isLoaded(QStringLiteral("HelpForm4")), showsHelp);
        QCOMPARE(f->Text1->text().isEmpty(), emptiesPassword);
        // The user-name box keeps the logged-in name whichever button is used.
        QCOMPARE(f->Text2->text(), QStringLiteral("Оля"));
        if (showsHelp)
            QVERIFY(forms().loaded(QStringLiteral("HelpForm4"))->isVisible());
    }

    // --- help windows -------------------------------------------------------

    void helpWindowsShowAndHide_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("help");
        QTest::newRow("Справка") << "frmLogin" << "Command1" << "HelpLogin";
        QTest::newRow("&Помощь") << "Form4" << "Command3" << "HelpForm4";
    }
    void helpWindowsShowAndHide()
    {
        QFETCH(QString, caller);
        QFETCH(QString, opener);
        QFETCH(QString, help);
        forms().show(caller);
        // Clicking the opener through the mouse goes through the button's own click handling, as a
        // user would.
        QTest::mouseClick(qobject_cast<QPushButton *>(control(caller, opener)), Qt::LeftButton);
        Form *h = forms().loaded(help);
        QVERIFY(h && h->isVisible());
        QVERIFY(forms().loaded(caller)->isVisible()); // the caller stays

        auto *exit = h->findChild<QPushButton *>(QStringLiteral("Command1"));
        auto *label = h->findChild<QLabel *>(QStringLiteral("Label1"));
        // A marker text written into the help label; seeing it again after reopening proves the
        // same window object was reused.
        label->setText(QStringLiteral("state kept"));
        QTest::mouseClick(exit, Qt::LeftButton);
        QVERIFY(!h->isVisible());
        // The exit button hides the help window, and the registry still returns that same
        // instance.
        QCOMPARE(forms().loaded(help), h); // hidden, not unloaded

        QTest::mouseClick(qobject_cast<QPushButton *>(control(caller, opener)), Qt::LeftButton);
        // Reopening reuses the hidden instance instead of building a new help window.
        QCOMPARE(forms().loaded(help), h);
        QVERIFY(h->isVisible());
        QCOMPARE(label->text(), QStringLiteral("state kept"));
    }

    // --- start and end ------------------------------------------------------

    void splashTimerShowsLoginThenUnloadsSplash()
    {
        QVERIFY(forms().show(QStringLiteral("FormLoad")));
        auto *splash = forms().get<shell::FormLoad>(QStringLiteral("FormLoad"));
        // The splash waits 2000 ms before acting; until then the login window is not loaded at
        // all.
        QCOMPARE(splash->Timer1->interval(), 2000);
        QVERIFY(splash->Timer1->isActive());
        QVERIFY(!forms().isLoaded(QStringLiteral("frmLogin")));

        // Polls for up to 5000 ms, which leaves room for the 2000 ms tick on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!forms().isLoaded(QStringLiteral("FormLoad")), 5000);
        Form *login = forms().loaded(QStringLiteral("frmLogin"));
        QVERIFY(login && login->isVisible());
        // The login window came before the splash went: the program did not end.
        QCOMPARE(c->ends, 0);
    }

    void closingSplashBeforeItsTickEndsTheProgram()
    {
        forms().show(QStringLiteral("FormLoad"));
        // Closing the splash by hand, before its timer fires, must unload it and end the program
        // without ever loading the login window.
        forms().loaded(QStringLiteral("FormLoad"))->close();
        QVERIFY(!forms().isLoaded(QStringLiteral("FormLoad")));
        QCOMPARE(c->ends, 1);
        QVERIFY(!forms().isLoaded(QStringLiteral("frmLogin")));
    }

    void exitTwiceEndsOnceFromTheFirstShow()
    {
        auto *login = forms().get<shell::frmLogin>(QStringLiteral("frmLogin"));
        forms().show(QStringLiteral("frmLogin"));
        // cmdCancel does not end the program directly. It shows the closing window, which starts
        // its own 1500 ms timer.
        QTest::mouseClick(login->cmdCancel, Qt::LeftButton);
        auto *closing = forms().get<shell::FormLoad1>(QStringLiteral("FormLoad1"));
        QVERIFY(closing->isVisible());
        QVERIFY(login->isVisible()); // the login window stays usable
        QCOMPARE(closing->Timer1->interval(), 1500);
        QVERIFY(closing->Timer1->isActive());

        // After 300 ms the remaining time is roughly 1200 ms. A restart by the second click would
        // push it back toward 1500 and fail the comparison below.
        QTest::qWait(300);
        const int before = closing->Timer1->remainingTime();
        QTest::mouseClick(login->cmdCancel, Qt::LeftButton);
        // The second show does not restart the count.
        QVERIFY2(closing->Timer1->remainingTime() <= before,
                 qPrintable(QStringLiteral("%1 > %2").arg(closing->Timer1->remainingTime()).arg(before)));
        // The second show reuses the loaded closing window rather than creating another.
        QCOMPARE(forms().loaded(QStringLiteral("FormLoad1")), closing);
        QCOMPARE(c->ends, 0);

        // Waits up to 5000 ms for the single 1500 ms tick to end the program.
        QTRY_COMPARE_WITH_TIMEOUT(c->ends, 1, 5000);
        // The timer must be stopped after its tick, and the further 300 ms wait confirms no second
        // end follows.
        QVERIFY(!closing->Timer1->isActive());
        QTest::qWait(300);
        QCOMPARE(c->ends, 1);
    }

    void escapeShowsClosingWindow()
    {
        auto *login = forms().get<shell::frmLogin>(QStringLiteral("frmLogin"));
        forms().show(QStringLiteral("frmLogin"));
        QVERIFY(QTest::qWaitForWindowActive(login));
        // Text is typed first so the test can show that Escape leaves what was entered untouched.
        fixture::typeText(login->txtPassword, QStringLiteral("x"));
        // Escape presses the cancel button, cmdCancel, which shows the closing window in the same
        // way as clicking it.
        QTest::keyClick(login->txtPassword, Qt::Key_Escape);
        QVERIFY(forms().loaded(QStringLiteral("FormLoad1"))->isVisible());
        QVERIFY(login->isVisible());
        QCOMPARE(login->txtPassword->text(), QStringLiteral("x"));
        QVERIFY(!forms().isLoaded(QStringLiteral("Form4")));
    }

    void closingLoginWindowActsAsExit()
    {
        auto *login = forms().get<shell::frmLogin>(QStringLiteral("frmLogin"));
        forms().show(QStringLiteral("frmLogin"));
        // Closing the login window is handled like pressing Выход. The window stays loaded and
        // visible, and the end is left to the closing window's timer.
        login->close();
        QVERIFY(forms().loaded(QStringLiteral("FormLoad1"))->isVisible());
        QCOMPARE(forms().loaded(QStringLiteral("frmLogin")), login);
        QVERIFY(login->isVisible());
        QCOMPARE(c->ends, 0);
    }

    void closingClosingWindowEndsAtOnce()
    {
        forms().show(QStringLiteral("frmLogin"));
        forms().show(QStringLiteral("FormLoad1"));
        // Closing the closing window ends the program immediately, without waiting for its 1500 ms
        // timer.
        forms().loaded(QStringLiteral("FormLoad1"))->close();
        QCOMPARE(c->ends, 1);
    }

    void closingTimerEndsTheProgram()
    {
        // The tick itself, without waiting for it.
        forms().get<shell::FormLoad1>(QStringLiteral("FormLoad1"))->Timer1_Timer();
        QCOMPARE(c->ends, 1);
    }
};

VELMORA_WINDOW_TEST_MAIN(TestStartWindows)
#include "tst_startwindows.moc"
