#pragma once
// The login help window.
#include "platform/Controls.h"
#include "platform/Forms.h"

namespace shell {

class HelpLogin : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "HelpLogin";
    HelpLogin();

    platform::PictureBox *Picture1 = nullptr; // holds Label1 and Command1
    platform::Label *Label1 = nullptr;
    QPushButton *Command1 = nullptr;

    void Command1_Click();
};

} // namespace shell
