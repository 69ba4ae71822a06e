/*
 * Builds the credentials warning window: one label with the warning and an exit button below it,
 * both on the window's background colour. The exit button hides the window by kName; the window
 * has no other behaviour.
 */
#include "shell/HelpForm4.h"

#include "platform/Units.h"

#include <QPushButton>

using namespace platform;

namespace shell {

namespace {
// This is the same value FormLoad uses. The label repeats it so that its box does not stand out
// against the form.
constexpr quint32 kBack = 0x00C6AB97;
}

HelpForm4::HelpForm4()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("Помощь"));
    setClientTwips(6120, 2280);
    setBackColour(kBack);

    // The run of blanks puts the last sentence on a line of its own.
    Label1 = new Label(this, QStringLiteral("Label1"),
                       QStringLiteral(" Внимание !!!  После того как Вы измените имя пользователя и пароль, "
                                      "Вы должны хорошо запомнить или записать и имя пользователя и пароль. "
                                      "Если Вы забудите, то не сможите попасть в программу и даже автор программы "
                                      "не сможет Вам помочь."
                                      "                                                                  "
                                      "                            "
                                      "НЕ ЗАБЫВАЙТЕ ИМЯ ПОЛЬЗОВАТЕЛЯ И ПАРОЛЬ !!!"),
                       120, 120, 5895, 1455);
    Label1->setFont(designFont(8.25, true));
    Label1->setForeColour(0x00FF0000);
    Label1->setBackColour(kBack);

    // The button sits at 1680 down, just below the label's bottom edge at 120 + 1455 = 1575.
    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("&Выход"), 4320, 1680, 1455, 495);
    connect(Command1, &QPushButton::clicked, this, &HelpForm4::Command1_Click);
}

void HelpForm4::Command1_Click()
{
    forms().hide(QString::fromLatin1(kName));
}

} // namespace shell
