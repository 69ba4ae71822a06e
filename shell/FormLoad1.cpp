#include "shell/FormLoad1.h"

#include "platform/Units.h"

#include <QTimer>

using namespace platform;

namespace shell {

FormLoad1::FormLoad1()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("Спасибо за пользование программы !"));
    setClientTwips(6720, 2730);
    placeTwips(2895, 3405);

    Label1 = new Label(this, QStringLiteral("Label1"),
                       QStringLiteral("  Спасибо за пользование             программой ."), 240, 360, 6255, 1095);
    Label1->setFont(designFont(24, true));
    Label1->setForeColour(0x00FF0000);

    // Counts from the load, which the first show does; a later show does not restart it.
    Timer1 = addTimer(QStringLiteral("Timer1"), 1500);
    connect(Timer1, &QTimer::timeout, this, &FormLoad1::Timer1_Timer);
}

void FormLoad1::Timer1_Timer()
{
    forms().endNow();
}

bool FormLoad1::Form_QueryUnload(UnloadMode mode)
{
    if (mode == UnloadMode::TitleBar) {
        // Nothing else would end the run now: end it as the tick would.
        forms().endNow();
        return false;
    }
    return true;
}

} // namespace shell
