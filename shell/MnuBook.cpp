/*
 * Builds the main menu and routes its buttons and menu bar to other windows through the form
 * registry. A tool button shows the tool's window and hides the menu only if the show succeeded.
 * The credentials button leaves the menu up. The exit button and the title-bar close first ask
 * every window to agree to end, then show the closing window. A half-second timer feeds the shared
 * AlarmClock and applies what it returns; clicking the picture sets the alarm.
 */
#include "shell/MnuBook.h"

#include "platform/Clock.h"
#include "platform/DateTimeText.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Units.h"
#include "shell/Form4.h"
#include "shell/FormLoad1.h"
#include "shell/Help2.h"
#include "shell/Help3.h"

#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace platform;

namespace shell {

MnuBook::MnuBook()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("Меню программы"));
    setBackColour(0x0094741F);

    // Menu bar: no shortcut keys.
    menuBar = makeMenuBar(this);
    mnuHelp4 = addMenu(menuBar, QStringLiteral("mnuHelp4"), QStringLiteral("Помощь"));
    mnuHelp = addItem(mnuHelp4, QStringLiteral("mnuHelp"), QStringLiteral("Помощь"));
    mnuNew = addItem(mnuHelp4, QStringLiteral("mnuNew"), QStringLiteral("Что нового в программе"));

    // The client area under the menu bar; the picture box covers it and holds every control.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The layout holds the menu bar and the client, so the client starts below the bar rather than
    // under it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(client);

    Picture1 = new PictureBox(client, QStringLiteral("Picture1"), QStringLiteral(":/pictures/menu.jpg"),
                              0, 0, 8655, 6135);

    // Label1 is kept as a map from index to label. elementName builds this element's name from
    // index 1, the only element present.
    auto *welcome = new Label(Picture1, elementName(QStringLiteral("Label1"), 1),
                              QStringLiteral("             Добро пожаловать                           в мнею "
                                             "программы                  Электронная записная книжка !"),
                              960, 120, 5175, 1335,
                              {.points = 13.5, .bold = true, .fore = 0x008080FF, .back = 0x00976A26});
    Label1.insert(1, welcome);

    // Image1 reaches past the left edge of the window.
    Image1 = new Image(Picture1, QStringLiteral("Image1"), QStringLiteral(":/pictures/book.gif"),
                       -480, 1320, 1920, 1920);
    Image2 = new Image(Picture1, QStringLiteral("Image2"), QStringLiteral(":/pictures/book.gif"),
                       5520, 1320, 1920, 1920);

    Command1 = makeButton(Picture1, QStringLiteral("Command1"), QStringLiteral("Личные записи"), 840, 3120, 1455, 495);
    Command4 = makeButton(Picture1, QStringLiteral("Command4"), QStringLiteral("Еженедельник"), 2760, 3120, 1455, 495);
    Command5 = makeButton(Picture1, QStringLiteral("Command5"), QStringLiteral("Блокнот"), 4440, 3120, 1455, 495);
    Command2 = makeButton(Picture1, QStringLiteral("Command2"), QStringLiteral("Рабочие записи"), 840, 3720, 1455, 495);
    Command6 = makeButton(Picture1, QStringLiteral("Command6"), QStringLiteral("Хранитель паролей"), 2760, 3720, 1455, 495);
    Command7 = makeButton(Picture1, QStringLiteral("Command7"), QStringLiteral("Смена пароля"), 4440, 3720, 1455, 495);
    Command8 = makeButton(Picture1, QStringLiteral("Command8"), QStringLiteral("Калькулятор"), 2760, 4320, 1455, 495);
    Command3 = makeButton(Picture1, QStringLiteral("Command3"), QStringLiteral("Выход"), 5880, 5400, 1215, 495);

    lblTime = new Label(Picture1, QStringLiteral("lblTime"), QString(), 2760, 5640, 1335, 375,
                        {.points = 13.5, .bold = true, .fore = 0x00FFFF80, .back = 0x00DF752F});

    Timer1 = addTimer(QStringLiteral("Timer1"), 500);

    // The tab order starts at the picture, and the picture also takes the focus, so no button has
    // focus when the menu opens.
    platform::setTabOrder({Picture1, Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8});
    Picture1->setFocus();

    setClientUnderMenuBar(this, menuBar, 7245, 6120);
    placeTwips(2355, 1380);

    connect(Command1, &QPushButton::clicked, this, &MnuBook::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MnuBook::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &MnuBook::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &MnuBook::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &MnuBook::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &MnuBook::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &MnuBook::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &MnuBook::Command8_Click);
    // The menu's own click comes as it opens, before an item is chosen.
    connect(mnuHelp4, &QMenu::aboutToShow, this, &MnuBook::mnuHelp4_Click);
    connect(mnuHelp, &QAction::triggered, this, &MnuBook::mnuHelp_Click);
    connect(mnuNew, &QAction::triggered, this, &MnuBook::mnuNew_Click);
    connect(Picture1, &PictureBox::clicked, this, &MnuBook::Picture1_Click);
    connect(Timer1, &QTimer::timeout, this, &MnuBook::Timer1_Timer);
}

AlarmClock &MnuBook::alarm()
{
    // The state is looked up in the registry under this form's name rather than held in a member.
    // That is how it survives the window being hidden or unloaded.
    return forms().state<AlarmClock>(QString::fromLatin1(kName));
}

void MnuBook::openTool(const QString &name)
{
    // show reports whether the named window could be shown. Hiding only on success keeps the menu
    // on screen when the tool is not there.
    if (forms().show(name))
        forms().hide(formName());
}

void MnuBook::Command1_Click() { openTool(QStringLiteral("Form1")); }
void MnuBook::Command2_Click() { openTool(QStringLiteral("Form2")); }
// Button numbers and form numbers differ: Command4 opens Form3, Command5 frmMDI and Command8
// Form5.
void MnuBook::Command4_Click() { openTool(QStringLiteral("Form3")); }
void MnuBook::Command5_Click() { openTool(QStringLiteral("frmMDI")); }
void MnuBook::Command6_Click() { openTool(QStringLiteral("Form6")); }
void MnuBook::Command8_Click() { openTool(QStringLiteral("Form5")); }

void MnuBook::Command7_Click()
{
    // The menu is not hidden, so the credentials window opens over it and the menu stays in use.
    forms().show(QString::fromLatin1(Form4::kName));
}

void MnuBook::Command3_Click()
{
    // Every loaded window may refuse the end first (a notepad with unsaved text asks);
    // a refusal leaves the menu as it was.
    if (!forms().queryEnd())
        return;
    // The closing window is shown before the menu hides, and its own timer then ends the program.
    forms().show(QString::fromLatin1(FormLoad1::kName));
    forms().hide(formName());
}

void MnuBook::mnuHelp4_Click()
{
    // Opening the Помощь menu already shows Help2, so its Помощь item only repeats it.
    forms().show(QString::fromLatin1(Help2::kName));
}

void MnuBook::mnuHelp_Click()
{
    forms().show(QString::fromLatin1(Help2::kName));
}

void MnuBook::mnuNew_Click()
{
    forms().show(QString::fromLatin1(Help3::kName));
}

void MnuBook::Picture1_Click()
{
    AlarmClock &a = alarm();
    // promptDefault supplies the text the box starts with, and answer judges the reply. Only an
    // Invalid result needs anything from the window.
    const QString answer = inputBox(QStringLiteral("Enter alarm time"), QStringLiteral("Zelk Alarm"),
                                    a.promptDefault());
    if (a.answer(answer) == AlarmClock::Answer::Invalid)
        msgBox(QStringLiteral("The time you entered was not valid."));
}

void MnuBook::Timer1_Timer()
{
    // The clock gets the current time, the label's and title's present text, and whether the
    // window is minimised. It returns which of beep, title and label to change, and the window
    // applies them in that order.
    const AlarmClock::TickResult r =
        alarm().tick({platform::now().time(), lblTime->text(), windowTitle(), isMinimized()});
    if (r.beep)
        beep();
    if (r.putTimeInTitle)
        PutTimeInTitle();
    if (r.setLabel)
        lblTime->setText(r.labelText);
}

void MnuBook::PutTimeInTitle()
{
    // Replaces the title outright with the medium-format time.
    setWindowTitle(mediumTimeText(platform::now().time()));
}

bool MnuBook::Form_QueryUnload(UnloadMode mode)
{
    // The title-bar close runs the exit button's path and always refuses the unload itself. If any
    // window refuses the end, the menu simply stays.
    if (mode == UnloadMode::TitleBar) {
        Command3_Click();
        return false;
    }
    // Any mode other than the title bar lets the unload proceed.
    return true;
}

} // namespace shell
