#pragma once
// What is new in version 2.0.
#include "platform/Controls.h"
#include "platform/Forms.h"

namespace shell {

class Help3 : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "Help3";
    Help3();

    platform::Label *Label1 = nullptr;
    QPushButton *Command1 = nullptr;

    void Command1_Click();
};

} // namespace shell
