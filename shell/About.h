#pragma once
// The about window, shown by the record and notepad windows over themselves.
#include "platform/Controls.h"
#include "platform/Forms.h"

namespace shell {

class About : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "About";
    About();

    platform::PictureBox *Picture1 = nullptr;
    platform::Image *Image1 = nullptr;
    platform::Label *Label2 = nullptr;
    platform::Label *Label1 = nullptr;
    platform::Label *Label3 = nullptr;
    platform::Label *Label4 = nullptr;
    QPushButton *Command1 = nullptr;

    void Command1_Click();
};

} // namespace shell
