#pragma once
// The closing window: one and a half seconds after it first shows, the program ends.
#include "platform/Controls.h"
#include "platform/Forms.h"

class QTimer;

namespace shell {

class FormLoad1 : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "FormLoad1";
    FormLoad1();

    platform::Label *Label1 = nullptr;
    QTimer *Timer1 = nullptr;

    // Ends the program at once.
    void Timer1_Timer();

protected:
    // Closing the window before its tick ends the program at once as well.
    bool Form_QueryUnload(platform::UnloadMode mode) override;
};

} // namespace shell
