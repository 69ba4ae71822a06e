/*
 * Builds the main menu's help window: a picture, an exit button and eight labels, each describing
 * one menu button. Labels 1 to 5 form a column to the right of the picture and the exit button.
 * Labels 6 to 8 run nearly the full width below that column. The exit button is the only
 * behaviour, and it goes back to the main menu.
 */
#include "shell/Help2.h"

#include "platform/Units.h"

using namespace platform;

namespace shell {

Help2::Help2()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("Справка"));
    setClientTwips(7065, 4935);
    placeTwips(3060, 2550);

    // The picture and the button share the left column, 120 from the left edge. The labels start
    // at 1800, just past the picture's right edge at 120 + 1575 = 1695.
    Picture1 = new PictureBox(this, QStringLiteral("Picture1"), QStringLiteral(":/pictures/help2.jpg"),
                              120, 120, 1575, 1695);
    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Выход"), 120, 2160, 1455, 615);

    Label1 = new Label(this, QStringLiteral("Label1"),
                       QStringLiteral("         Здесь Вам нужно выбрать, то что Вы хотите                    "
                                      "     заполнить или посмотреть запись.                                 "
                                      "                                                                      "
                                      "      "),
                       1800, 120, 5295, 615);
    // Only Label1 gets a design font; the other labels keep the window's default.
    Label1->setFont(designFont(8.25, true));
    Label2 = new Label(this, QStringLiteral("Label2"),
                       QStringLiteral("  В пункте \" Блокнот \" - Вы можете написать,                "
                                      "сохранить                        и т.д. свои заметки или что угодно.  "
                                      " "),
                       1800, 840, 5175, 495);
    Label3 = new Label(this, QStringLiteral("Label3"),
                       QStringLiteral("   В пункте \" Личные записи \" - Вы можете записать, удалить,        "
                                      "        отредактировать и т.д. , записи своих друзей, знакомых....."),
                       1800, 1440, 5175, 495);
    Label4 = new Label(this, QStringLiteral("Label4"),
                       QStringLiteral("   В пункте \" Рабочие записи \" - Вы можете хранить,                 "
                                      "           редоктировать, записывать и т.д. сотрудников фирмы."),
                       1800, 2040, 5175, 495);
    Label5 = new Label(this, QStringLiteral("Label5"),
                       QStringLiteral("   В пункте \" Еженедельник \" - Вы можете расписать на всю           "
                                      "    неделю, то что нужно сделать в тот или иной день. И посматреть    "
                                      " календарь."),
                       1800, 2640, 5175, 615);
    // Labels 6 to 8 go back to the left edge because they lie below the left column. That column
    // ends at 2160 + 615 = 2775 down, and Label6 starts at 3360.
    Label6 = new Label(this, QStringLiteral("Label6"),
                       QStringLiteral("В пункте  \" Хранитель паролей \" - Вы можете записывать свои пароли "
                                      "что бы не забыть какой пароль где должен стоять."),
                       120, 3360, 6735, 495);
    Label7 = new Label(this, QStringLiteral("Label7"),
                       QStringLiteral("В пункте \" Калькулятор\" - Вы можете не выходя из программы делать "
                                      "вычисления."),
                       120, 3960, 6855, 375);
    Label8 = new Label(this, QStringLiteral("Label8"),
                       QStringLiteral("В пункте \"Смена пароля\" - Вы можете изменить имя пользователя и "
                                      "пароль на Ваш выбор."),
                       120, 4440, 6855, 375);

    connect(Command1, &QPushButton::clicked, this, &Help2::Command1_Click);
}

void Help2::Command1_Click()
{
    // Help3, HelpForm4 and HelpLogin only hide themselves, but this window goes through
    // backToMainMenu instead.
    backToMainMenu(this);
}

} // namespace shell
