// The main menu, the about window and the help windows as designed: captions, client
// sizes and places, each control's text and place in twips, the fonts and colours of
// their texts, their pictures, and the main menu's menu bar.
#include "MenuFixture.h"
#include "tests/DesignTable.h"

#include "platform/Controls.h"
#include "platform/Units.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

using namespace fixture;
using namespace Qt::StringLiterals;
using design::blanks;
using design::control;
using design::kNone;
using platform::forms;

namespace {

// A one-character string holding a double quote, spliced into the expected label texts below
// wherever the designed text quotes a menu item's name.
const QString q = u"\""_s;

} // namespace

// Compares the shell's windows with their designed values. Each check has a _data companion whose
// rows name a window and a control, so one failing row points at one value.
class TestShellDesign : public QObject
{
    Q_OBJECT

    Run run;

private slots:
    // Runs once, before the first test function, so the windows named in the rows are registered
    // with forms() before any row looks them up.
    void initTestCase() { registerWindows(); }
    // Before every row of every test function, the run starts again at the same fixed moment, so
    // each row sees the same start.
    void init() { run.start(QDateTime(QDate(2024, 3, 9), QTime(12, 0))); }
    // Ends the run that init started, after every row.
    void cleanup() { run.finish(); }

    void windows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("client"); // twips, below the menu bar
        QTest::addColumn<QPoint>("place");  // twips; (-1, -1): where the system puts it
        // A colour value for the window's background, or kNone for the windows whose rows give
        // none; the main menu and Help share the same value.
        QTest::addColumn<qint64>("back");
        QTest::newRow("MnuBook") << "MnuBook" << "Меню программы" << QSize(7245, 6120) << QPoint(2355, 1380)
                                 << qint64(0x0094741F);
        QTest::newRow("Help2") << "Help2" << "Справка" << QSize(7065, 4935) << QPoint(3060, 2550) << kNone;
        // Help3 is the only window whose place is left to the system.
        QTest::newRow("Help3") << "Help3" << "Что нового в версии 2.0" << QSize(7680, 3600) << QPoint(-1, -1)
                               << kNone;
        QTest::newRow("About") << "About" << "О программе" << QSize(7815, 4470) << QPoint(2505, 2415) << kNone;
        QTest::newRow("Help") << "Help" << "Справка" << QSize(7470, 5085) << QPoint(2730, 1875)
                              << qint64(0x0094741F);
    }
    // Each window is checked twice: first as it comes from forms().form(), then once it is shown.
    void windows()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QSize, client);
        QFETCH(QPoint, place);
        QFETCH(qint64, back);
        // The border argument of checkWindow is false for every row.
        platform::Form *f = forms().form(window);
        // Every one has a sizable border.
        design::checkWindow(f, caption, client, place, back, false);
        // A failed comparison inside a helper does not leave this function, so the failure is read
        // back here and the row stops before showing a window that is already known to be wrong.
        if (QTest::currentTestFailed())
            return;
        // Shown, it keeps its designed size and place.
        QVERIFY(forms().show(f));
        // Waiting for exposure lets the window system settle the shown geometry before the second
        // comparison reads it.
        QVERIFY(QTest::qWaitForWindowExposed(f));
        design::checkWindow(f, caption, client, place, back, false);
    }

    // The columns come from design::controlColumns: the window, the control's name, its text and
    // its rectangle in twips.
    void controls_data()
    {
        design::controlColumns();
        // A default-built QString used for the pictures and images, which have no text. lblTime's
        // row passes an empty literal instead, since the clock label starts with no text until the
        // first timer tick.
        const QString none;
        // clang-format off
        QTest::newRow("MnuBook Picture1") << "MnuBook" << "Picture1" << none << QRect(0, 0, 8655, 6135);
        // Long texts are built from pieces joined by blanks(n), so each run of spaces in the
        // designed text keeps its exact length and stays readable here.
        QTest::newRow("MnuBook Label1(1)") << "MnuBook" << "Label1(1)"
            << blanks(13) + u"Добро пожаловать"_s + blanks(27) + u"в мнею программы"_s + blanks(18) + u"Электронная записная книжка !"_s
            << QRect(960, 120, 5175, 1335);
        // Image1 starts at -480 and is 1920 wide, so it spans -480 to 1440. Its left quarter lies
        // outside the picture that holds it.
        QTest::newRow("MnuBook Image1") << "MnuBook" << "Image1" << none << QRect(-480, 1320, 1920, 1920);
        QTest::newRow("MnuBook Image2") << "MnuBook" << "Image2" << none << QRect(5520, 1320, 1920, 1920);
        // The main menu's rows follow the buttons' places rather than their numbers. Command1, 4
        // and 5 share y 3120, Command2, 6 and 7 share y 3720, and Command8 sits alone under
        // Command4 and 6 at x 2760.
        QTest::newRow("MnuBook Command1") << "MnuBook" << "Command1" << "Личные записи" << QRect(840, 3120, 1455, 495);
        QTest::newRow("MnuBook Command4") << "MnuBook" << "Command4" << "Еженедельник" << QRect(2760, 3120, 1455, 495);
        QTest::newRow("MnuBook Command5") << "MnuBook" << "Command5" << "Блокнот" << QRect(4440, 3120, 1455, 495);
        QTest::newRow("MnuBook Command2") << "MnuBook" << "Command2" << "Рабочие записи" << QRect(840, 3720, 1455, 495);
        QTest::newRow("MnuBook Command6") << "MnuBook" << "Command6" << "Хранитель паролей" << QRect(2760, 3720, 1455, 495);
        QTest::newRow("MnuBook Command7") << "MnuBook" << "Command7" << "Смена пароля" << QRect(4440, 3720, 1455, 495);
        QTest::newRow("MnuBook Command8") << "MnuBook" << "Command8" << "Калькулятор" << QRect(2760, 4320, 1455, 495);
        // Command3 is the only main-menu button that is narrower (1215 twips against 1455) and set
        // apart in the lower right.
        QTest::newRow("MnuBook Command3") << "MnuBook" << "Command3" << "Выход" << QRect(5880, 5400, 1215, 495);
        // The expected text here is empty, not null.
        QTest::newRow("MnuBook lblTime") << "MnuBook" << "lblTime" << "" << QRect(2760, 5640, 1335, 375);

        // Help2's controls sit directly on the window, with no picture or frame holding them;
        // containers_data gives Help2 no row.
        QTest::newRow("Help2 Picture1") << "Help2" << "Picture1" << none << QRect(120, 120, 1575, 1695);
        QTest::newRow("Help2 Command1") << "Help2" << "Command1" << "Выход" << QRect(120, 2160, 1455, 615);
        QTest::newRow("Help2 Label1") << "Help2" << "Label1"
            << blanks(9) + u"Здесь Вам нужно выбрать, то что Вы хотите"_s + blanks(25) + u"заполнить или посмотреть запись."_s + blanks(109)
            << QRect(1800, 120, 5295, 615);
        QTest::newRow("Help2 Label2") << "Help2" << "Label2"
            << u"  В пункте "_s + q + u" Блокнот "_s + q + u" - Вы можете написать,"_s + blanks(16) + u"сохранить"_s + blanks(24)
               + u"и т.д. свои заметки или что угодно.   "_s
            << QRect(1800, 840, 5175, 495);
        QTest::newRow("Help2 Label3") << "Help2" << "Label3"
            << u"   В пункте "_s + q + u" Личные записи "_s + q + u" - Вы можете записать, удалить,"_s + blanks(16)
               + u"отредактировать и т.д. , записи своих друзей, знакомых....."_s
            << QRect(1800, 1440, 5175, 495);
        QTest::newRow("Help2 Label4") << "Help2" << "Label4"
            << u"   В пункте "_s + q + u" Рабочие записи "_s + q + u" - Вы можете хранить,"_s + blanks(28)
               + u"редоктировать, записывать и т.д. сотрудников фирмы."_s
            << QRect(1800, 2040, 5175, 495);
        QTest::newRow("Help2 Label5") << "Help2" << "Label5"
            << u"   В пункте "_s + q + u" Еженедельник "_s + q + u" - Вы можете расписать на всю"_s + blanks(15)
               + u"неделю, то что нужно сделать в тот или иной день. И посматреть"_s + blanks(5) + u"календарь."_s
            << QRect(1800, 2640, 5175, 615);
        QTest::newRow("Help2 Label6") << "Help2" << "Label6"
            << u"В пункте  "_s + q + u" Хранитель паролей "_s + q
               + u" - Вы можете записывать свои пароли что бы не забыть какой пароль где должен стоять."_s
            << QRect(120, 3360, 6735, 495);
        QTest::newRow("Help2 Label7") << "Help2" << "Label7"
            << u"В пункте "_s + q + u" Калькулятор"_s + q + u" - Вы можете не выходя из программы делать вычисления."_s
            << QRect(120, 3960, 6855, 375);
        QTest::newRow("Help2 Label8") << "Help2" << "Label8"
            << u"В пункте "_s + q + u"Смена пароля"_s + q + u" - Вы можете изменить имя пользователя и пароль на Ваш выбор."_s
            << QRect(120, 4440, 6855, 375);

        QTest::newRow("Help3 Label1") << "Help3" << "Label1"
            << blanks(34) + u"Добавление в программу  v. 2.0"_s + blanks(45)
               + u"В программе появился калькулятор (теперь Вы можете не выходя из программы делать вычисления), "
                 "хранитель паролей ( Вам не нужно запоминать огромное кол-во паролей, стоит запомнить только один "
                 "для входа в программу, остальные будут записаны и Вы  в любой момент сможете посматреть любой "
                 "пароль).  Теперь еще можно менять имя пользователя и пароль."_s
               + blanks(4) + u"Появился так же  календарь в еженедельнике.  "_s
            << QRect(120, 120, 7455, 3375);
        // Only this button's text carries the &, the mark Qt reads as a mnemonic; every other
        // "Выход" here is plain text.
        QTest::newRow("Help3 Command1") << "Help3" << "Command1" << "&Выход" << QRect(6120, 2880, 1335, 495);

        // This picture is 4455 twips high against a client height of 4470 in windows_data, so it
        // stops 15 twips short of the bottom.
        QTest::newRow("About Picture1") << "About" << "Picture1" << none << QRect(0, 0, 7815, 4455);
        QTest::newRow("About Image1") << "About" << "Image1" << none << QRect(480, 480, 2355, 1860);
        QTest::newRow("About Label2") << "About" << "Label2" << blanks(14) + u"Программа"_s << QRect(3240, 120, 4095, 375);
        QTest::newRow("About Label1") << "About" << "Label1" << blanks(12) + u"Электронная"_s << QRect(3240, 480, 4095, 375);
        QTest::newRow("About Label3") << "About" << "Label3" << "Записная книжка" << QRect(3240, 840, 4095, 735);
        QTest::newRow("About Label4") << "About" << "Label4" << blanks(19) + u"Version 2.0"_s << QRect(3240, 1560, 4095, 375);
        QTest::newRow("About Command1") << "About" << "Command1" << "Выход" << QRect(5040, 3960, 1215, 375);

        // Frame1's text is the caption of the frame that holds Help's one label; both are checked
        // as rows of the same table.
        QTest::newRow("Help Frame1") << "Help" << "Frame1"
            << blanks(20) + u"<<<   Справка по использованию программы   >>>"_s + blanks(18) << QRect(120, 120, 7215, 4815);
        QTest::newRow("Help Label1") << "Help" << "Label1"
            << u" Как пользоваться программой :"_s + blanks(60) + u"После запуска программы появится окно с запросом"_s
               + blanks(12) + u"на ввод имени пользователя и пароля"_s + blanks(12)
               + u"После ввода имени и парля появится окно с запросом"_s + blanks(9)
               + u"на выбор базы данных (личные или рабочие), выбрав"_s + blanks(14)
               + u"любую из них, появится окно с заполнением. После"_s + blanks(14)
               + u"заполнения каких-либо пунктов нужно нажать "_s + q + u" > "_s + q + u" что"_s + blanks(11)
               + u"бы перейти на заполнение следующего человека."_s + blanks(19)
               + u"Вам не нужно нажимать ни каких кнопок для сохранения"_s + blanks(7)
               + u"записи после ввода данных все сохраняется"_s + blanks(27)
               + u"автоматически. Что бы найти нужную запись Вам нужно"_s + blanks(8) + u"нажимать ( "_s + q + u" < "_s + q
               + u" - на запись назад ), ( "_s + q + u" > "_s + q + u" - на запись"_s + blanks(15) + u"вперед )."_s
               + blanks(115) + u"Думаю всё предельно ясно :-)"_s + blanks(48) + u"Спасибо за пользование программой !!!"_s
            << QRect(240, 240, 6735, 4215);
        // clang-format on
    }
    // All comparing for a row is done by design::checkControlRow, against the columns that
    // controlColumns added.
    void controls() { design::checkControlRow(); }

    // What holds what: the main menu's and the about window's picture covers the client
    // area and holds every other control; the help window's frame holds its text.
    void containers_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QStringList>("held");
        QTest::newRow("MnuBook") << "MnuBook" << "Picture1"
                                 << QStringList{"Label1(1)", "Image1", "Image2", "Command1", "Command2", "Command3",
                                                "Command4", "Command5", "Command6", "Command7", "Command8", "lblTime"};
        QTest::newRow("About") << "About" << "Picture1"
                               << QStringList{"Image1", "Label1", "Label2", "Label3", "Label4", "Command1"};
        QTest::newRow("Help") << "Help" << "Frame1" << QStringList{"Label1"};
    }
    void containers()
    {
        QFETCH(QString, window);
        QFETCH(QString, holder);
        QFETCH(QStringList, held);
        // The rows name controls as in the design, Label1(1) included, and control() looks them up
        // by that name.
        QWidget *box = control(window, holder);
        // Stops the row at once if the holder is missing, since every check below dereferences it.
        QVERIFY(box);
        // Only the direct parent is compared, so a control placed one level deeper inside another
        // child fails even though the holder is still its ancestor.
        for (const QString &name : held)
            QVERIFY2(control(window, name)->parentWidget() == box, qPrintable(name));
        // The holder starts at the top left corner of the client area.
        QCOMPARE(box->mapTo(box->window(), QPoint()).x(), platform::twips(window == u"Help" ? 120 : 0));
    }

    // Fonts and colours; "the default font" is the application's, 8.25 points, regular.
    void looks_data()
    {
        // Each row gives the point size, two font flags and two colour values, with kNone where
        // the design sets none; the About labels share the second colour value.
        design::lookColumns();
        // clang-format off
        QTest::newRow("MnuBook Label1(1)") << "MnuBook" << "Label1(1)" << 13.5 << true << false << qint64(0x008080FF) << qint64(0x00976A26);
        QTest::newRow("MnuBook lblTime") << "MnuBook" << "lblTime" << 13.5 << true << false << qint64(0x00FFFF80) << qint64(0x00DF752F);
        // One row per main-menu button, all with the default font and no colours. newRow copies
        // its tag, so the temporary from qPrintable only needs to live through the call.
        for (const char *button : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7", "Command8"})
            QTest::newRow(qPrintable(u"MnuBook "_s + QLatin1String(button))) << "MnuBook" << button << 8.25 << false << false << kNone << kNone;
        QTest::newRow("Help2 Label1") << "Help2" << "Label1" << 8.25 << true << false << kNone << kNone;
        // Help2's Command1 is in this list and is checked exactly like the labels.
        for (const char *label : {"Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Command1"})
            QTest::newRow(qPrintable(u"Help2 "_s + QLatin1String(label))) << "Help2" << label << 8.25 << false << false << kNone << kNone;
        QTest::newRow("Help3 Label1") << "Help3" << "Label1" << 8.25 << true << false << qint64(0x00FFFF80) << qint64(0x00976A26);
        QTest::newRow("Help3 Command1") << "Help3" << "Command1" << 8.25 << false << false << kNone << kNone;
        QTest::newRow("About Label2") << "About" << "Label2" << 13.5 << true << false << qint64(0x000000FF) << qint64(0x00404000);
        QTest::newRow("About Label1") << "About" << "Label1" << 13.5 << true << false << qint64(0x008080FF) << qint64(0x00404000);
        QTest::newRow("About Label3") << "About" << "Label3" << 24.0 << true << false << qint64(0x008080FF) << qint64(0x00404000);
        QTest::newRow("About Label4") << "About" << "Label4" << 12.0 << true << false << kNone << qint64(0x00404000);
        QTest::newRow("About Command1") << "About" << "Command1" << 8.25 << false << false << kNone << kNone;
        // Help Frame1 is the only row with both font flags set.
        QTest::newRow("Help Frame1") << "Help" << "Frame1" << 8.25 << true << true << kNone << qint64(0x00968454);
        QTest::newRow("Help Label1") << "Help" << "Label1" << 9.75 << true << false << qint64(0x00FFC0C0) << qint64(0x00AF6B34);
        // clang-format on
    }
    // As with controls(), the whole comparison for the row is done by the design helper.
    void looks() { design::checkLookRow(); }

    void pictures_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        // Sizes are in pixels of the loaded picture, not the control's rectangle: MnuBook
        // Picture1's pixels are 481 by 460 while its control covers 8655 by 6135 twips.
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("MnuBook Picture1") << "MnuBook" << "Picture1" << QSize(481, 460);
        QTest::newRow("MnuBook Image1") << "MnuBook" << "Image1" << QSize(128, 128);
        QTest::newRow("MnuBook Image2") << "MnuBook" << "Image2" << QSize(128, 128);
        QTest::newRow("Help2 Picture1") << "Help2" << "Picture1" << QSize(100, 117);
        QTest::newRow("About Picture1") << "About" << "Picture1" << QSize(800, 600);
        QTest::newRow("About Image1") << "About" << "Image1" << QSize(157, 124);
    }
    void pictures()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QSize, pixels);
        QWidget *w = control(window, name);
        // The two control kinds keep their pictures through different accessors, so the row tries
        // PictureBox first, then Image. Any other kind fails with the control's name.
        if (auto *picture = qobject_cast<platform::PictureBox *>(w))
            QCOMPARE(picture->picture().size(), pixels);
        else if (auto *image = qobject_cast<platform::Image *>(w))
            QCOMPARE(image->pixmap().size(), pixels);
        else
            QFAIL(qPrintable(name));
    }

    // The main menu's bar: one menu, two items, no shortcut keys anywhere.
    void mainMenuBar()
    {
        // Typed access is needed to reach the menuBar member.
        auto *menu = forms().get<shell::MnuBook>(QStringLiteral("MnuBook"));
        QStringList seen;
        // Walks the bar's top-level actions in order, then each menu's items, so the list records
        // both names and order.
        for (QAction *title : menu->menuBar->actions()) {
            // Menus are written as "name text" and items as "menu/item text", which keeps an item
            // from matching one of the same name under another menu.
            seen << title->menu()->objectName() + u' ' + title->text();
            for (QAction *item : title->menu()->actions())
                seen << title->menu()->objectName() + u'/' + item->objectName() + u' ' + item->text();
        }
        // The whole list is compared, so an extra menu, an extra item or a change of order fails
        // here.
        QCOMPARE(seen, (QStringList{"mnuHelp4 Помощь", "mnuHelp4/mnuHelp Помощь",
                                    "mnuHelp4/mnuNew Что нового в программе"}));
        // findChildren searches the whole window recursively, so this also covers actions that are
        // not on the bar.
        for (QAction *a : menu->findChildren<QAction *>())
            QVERIFY2(a->shortcuts().isEmpty(), qPrintable(a->objectName()));
    }
};

// QTEST_MAIN builds the application object and runs every private slot in turn. The moc include
// that follows is needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestShellDesign)
#include "tst_shelldesign.moc"
