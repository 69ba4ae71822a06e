#pragma once
// The splash window shown at start; after two seconds it hands over to the login window.
#include "platform/Controls.h"
#include "platform/Forms.h"

class QTimer;

namespace shell {

class FormLoad : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "FormLoad";
    FormLoad();

    platform::PictureBox *Picture1 = nullptr;
    platform::Label *Label2 = nullptr;
    platform::Label *Label3 = nullptr;
    platform::Label *Label4 = nullptr;
    QTimer *Timer1 = nullptr;

    // Shows the login window, then unloads the splash.
    void Timer1_Timer();
};

} // namespace shell
