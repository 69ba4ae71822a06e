/*
 * Builds the static help window for the record books. A group box fills most of the client area,
 * and one large label inside it carries the whole help text. The window has no code beyond its
 * constructor and no button, so nothing here closes it.
 */
#include "shell/Help.h"

#include "platform/Units.h"

#include <QGroupBox>

using namespace platform;

namespace shell {

Help::Help()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("Справка"));
    setClientTwips(7470, 5085);
    placeTwips(2730, 1875);
    setBackColour(0x0094741F);

    // The blanks around the caption are part of its text and set where it falls along the frame's
    // top edge.
    Frame1 = new QGroupBox(QStringLiteral("                    <<<   Справка по использованию программы   >>>    "
                                          "              "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 120, 7215, 4815));
    Frame1->setFont(designFont(8.25, true, true));
    // Frame1 is a plain QGroupBox, not one of the platform controls, so its colour goes through
    // fillBack rather than a setBackColour of its own.
    fillBack(Frame1, 0x00968454);

    // The label's parent is Frame1, so 240, 240 is measured from the frame's corner, not the
    // window's. The runs of blanks in the text break it into lines at the label's width.
    Label1 = new Label(Frame1, QStringLiteral("Label1"),
                       QStringLiteral(" Как пользоваться программой :                                        "
                                      "                    После запуска программы появится окно с запросом  "
                                      "          на ввод имени пользователя и пароля            После ввода "
                                      "имени и парля появится окно с запросом         на выбор базы данных "
                                      "(личные или рабочие), выбрав              любую из них, появится окно "
                                      "с заполнением. После              заполнения каких-либо пунктов нужно "
                                      "нажать \" > \" что           бы перейти на заполнение следующего "
                                      "человека.                   Вам не нужно нажимать ни каких кнопок для "
                                      "сохранения       записи после ввода данных все сохраняется            "
                                      "               автоматически. Что бы найти нужную запись Вам нужно    "
                                      "    нажимать ( \" < \" - на запись назад ), ( \" > \" - на запись     "
                                      "          вперед ).                                                   "
                                      "                                                                Думаю "
                                      "всё предельно ясно :-)                                                "
                                      "Спасибо за пользование программой !!!"),
                       240, 240, 6735, 4215);
    Label1->setFont(designFont(9.75, true));
    Label1->setForeColour(0x00FFC0C0);
    Label1->setBackColour(0x00AF6B34);
}

} // namespace shell
