/*
 * Builds the what's-new window: one label holding the whole version 2.0 text, and an exit button
 * over the label's lower right corner. The exit button hides the window by its own form name; it
 * does not unload it.
 */
#include "shell/Help3.h"

#include "platform/Units.h"

using namespace platform;

namespace shell {

Help3::Help3()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("Что нового в версии 2.0"));
    setClientTwips(7680, 3600); // placed where the system puts a new window

    Label1 = new Label(this, QStringLiteral("Label1"),
                       QStringLiteral("                                  Добавление в программу  v. 2.0      "
                                      "                                       В программе появился "
                                      "калькулятор (теперь Вы можете не выходя из программы делать "
                                      "вычисления), хранитель паролей ( Вам не нужно запоминать огромное "
                                      "кол-во паролей, стоит запомнить только один для входа в программу, "
                                      "остальные будут записаны и Вы  в любой момент сможете посматреть "
                                      "любой пароль).  Теперь еще можно менять имя пользователя и пароль.    "
                                      "Появился так же  календарь в еженедельнике.  "),
                       120, 120, 7455, 3375);
    Label1->setFont(designFont(8.25, true));
    Label1->setForeColour(0x00FFFF80);
    Label1->setBackColour(0x00976A26);

    // The button lies inside the label's area, which runs 120 to 7575 across and 120 to 3495 down.
    // Because it is created after the label, Qt stacks it on top.
    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("&Выход"), 6120, 2880, 1335, 495);

    connect(Command1, &QPushButton::clicked, this, &Help3::Command1_Click);
}

void Help3::Command1_Click()
{
    forms().hide(formName());
}

} // namespace shell
