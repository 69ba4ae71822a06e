/*
 * Builds the about window: a picture box covers the client area and is the parent of the image,
 * four caption labels and the exit button. Pressing the button hides the window by its own name.
 */
#include "shell/About.h"

#include "platform/Units.h"

using namespace platform;

namespace shell {

About::About()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("О программе"));
    // Client size and screen place are given in twips.
    setClientTwips(7815, 4470);
    placeTwips(2505, 2415);

    // The picture box covers the client area and holds every other control.
    Picture1 = new PictureBox(this, QStringLiteral("Picture1"), QStringLiteral(":/pictures/about.jpg"),
                              0, 0, 7815, 4455);
    Image1 = new Image(Picture1, QStringLiteral("Image1"), QStringLiteral(":/pictures/splash.bmp"),
                       480, 480, 2355, 1860);

    // The leading spaces push the caption to the right inside the 4095-wide label.
    Label2 = new Label(Picture1, QStringLiteral("Label2"), QStringLiteral("              Программа"),
                       3240, 120, 4095, 375);
    Label2->setFont(designFont(13.5, true));
    Label2->setForeColour(0x000000FF);
    Label2->setBackColour(0x00404000);

    Label1 = new Label(Picture1, QStringLiteral("Label1"), QStringLiteral("            Электронная"),
                       3240, 480, 4095, 375);
    Label1->setFont(designFont(13.5, true));
    Label1->setForeColour(0x008080FF);
    Label1->setBackColour(0x00404000);

    // This label is taller than the others, at 735, to fit its 24-point font.
    Label3 = new Label(Picture1, QStringLiteral("Label3"), QStringLiteral("Записная книжка"),
                       3240, 840, 4095, 735);
    Label3->setFont(designFont(24, true));
    Label3->setForeColour(0x008080FF);
    Label3->setBackColour(0x00404000);

    // No fore colour is set here, so this label keeps its default text colour.
    Label4 = new Label(Picture1, QStringLiteral("Label4"), QStringLiteral("                   Version 2.0"),
                       3240, 1560, 4095, 375);
    Label4->setFont(designFont(12, true));
    Label4->setBackColour(0x00404000);

    Command1 = makeButton(Picture1, QStringLiteral("Command1"), QStringLiteral("Выход"), 5040, 3960, 1215, 375);

    connect(Command1, &QPushButton::clicked, this, &About::Command1_Click);
}

void About::Command1_Click()
{
    // The window is hidden rather than closed, by the name it was built with.
    forms().hide(formName());
}

} // namespace shell
