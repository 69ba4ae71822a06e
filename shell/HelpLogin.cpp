/*
 * Builds the login help window. A picture fills the window and holds the text label and the exit
 * button as its own children. The exit button hides this window by kName and touches nothing else,
 * so the login window stays as it was.
 */
#include "shell/HelpLogin.h"

#include "platform/Units.h"

#include <QPushButton>

using namespace platform;

namespace shell {

HelpLogin::HelpLogin()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("Помощь"));
    setClientTwips(7500, 3360);
    placeTwips(3060, 2895);

    // The picture covers the whole client area: 7455 by 3375 against a client of 7500 by 3360.
    Picture1 = new PictureBox(this, QStringLiteral("Picture1"), QStringLiteral(":/pictures/helplogin.jpg"),
                              0, 0, 7455, 3375);

    // The runs of blanks lay the text out in lines within the label's width.
    Label1 = new Label(Picture1, QStringLiteral("Label1"),
                       QStringLiteral("               Добро пожаловать в программу                            "
                                      "\" Электронная записная книжка \" v. 2.0.               "
                                      "По умалчанию нет ни пароля ни  имени пользователя. "
                                      "Что бы задать то и то, Вам нужно в меню программы нажать кнопку "
                                      "\"Смена пароля\" и там задать какой Вам угодно пароль."),
                       840, 1680, 4935, 1575);
    Label1->setFont(designFont(8.25, true));
    Label1->setForeColour(0x00C00000);
    Label1->setBackColour(0x00968454);

    // The button's parent is Picture1, so 6000, 2880 is measured from the picture's corner. With
    // the picture at 0, 0, that is also its place in the window.
    Command1 = makeButton(Picture1, QStringLiteral("Command1"), QStringLiteral("Выход"), 6000, 2880, 1095, 375);
    connect(Command1, &QPushButton::clicked, this, &HelpLogin::Command1_Click);
}

void HelpLogin::Command1_Click()
{
    forms().hide(QString::fromLatin1(kName));
}

} // namespace shell
