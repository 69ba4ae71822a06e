#pragma once
// The main menu's help window: what each button of the menu opens.
#include "platform/Controls.h"
#include "platform/Forms.h"

namespace shell {

class Help2 : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "Help2";
    Help2();

    platform::PictureBox *Picture1 = nullptr;
    QPushButton *Command1 = nullptr;
    platform::Label *Label1 = nullptr;
    platform::Label *Label2 = nullptr;
    platform::Label *Label3 = nullptr;
    platform::Label *Label4 = nullptr;
    platform::Label *Label5 = nullptr;
    platform::Label *Label6 = nullptr;
    platform::Label *Label7 = nullptr;
    platform::Label *Label8 = nullptr;

    // Back to the main menu.
    void Command1_Click();
};

} // namespace shell
