/*
 * Builds the splash window: a picture and three labels on one shared background colour, plus a
 * two-second timer. When the timer fires, Timer1_Timer shows the login window before it unloads
 * the splash, so the login window is up before this one goes.
 */
#include "shell/FormLoad.h"

#include "platform/Units.h"
#include "shell/frmLogin.h"

#include <QTimer>

using namespace platform;

namespace shell {

namespace {
// The form and each of its labels use this value, so the labels blend into the window behind them.
constexpr quint32 kBack = 0x00C6AB97;
}

FormLoad::FormLoad()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("Добро пожаловать в программу \" Записная книжка \""));
    setClientTwips(7575, 4050);
    placeTwips(2565, 2385);
    setBackColour(kBack);

    Picture1 = new PictureBox(this, QStringLiteral("Picture1"), QStringLiteral(":/pictures/splash.bmp"),
                              240, 480, 2415, 1935);

    Label2 = new Label(this, QStringLiteral("Label2"), QStringLiteral("Прграмма"), 4080, 840, 1695, 375);
    Label2->setFont(designFont(13.5, true));
    Label2->setForeColour(0x000000FF);
    Label2->setBackColour(kBack);

    Label3 = new Label(this, QStringLiteral("Label3"), QStringLiteral("  Записная книжка"), 3000, 1320, 3975, 615);
    Label3->setFont(designFont(18, true));
    Label3->setForeColour(0x00FF0000);
    Label3->setBackColour(kBack);

    Label4 = new Label(this, QStringLiteral("Label4"), QStringLiteral("Версия 2.0"), 4200, 2040, 1575, 375);
    Label4->setFont(designFont(9.75, true, true));
    Label4->setBackColour(kBack);

    Timer1 = addTimer(QStringLiteral("Timer1"), 2000);
    connect(Timer1, &QTimer::timeout, this, &FormLoad::Timer1_Timer);
}

void FormLoad::Timer1_Timer()
{
    // The login window is shown by name through the form registry, and the splash then unloads
    // itself by its own kName.
    forms().show(QString::fromLatin1(frmLogin::kName));
    forms().unload(QString::fromLatin1(kName));
}

} // namespace shell
