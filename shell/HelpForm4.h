/*
 * Declares the warning window's form. The form registry knows it by kName; it holds the label, the
 * exit button and the button's click handler.
 */
#pragma once
// The credentials help window.
#include "platform/Controls.h"
#include "platform/Forms.h"

namespace shell {

class HelpForm4 : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "HelpForm4";
    HelpForm4();

    platform::Label *Label1 = nullptr;
    QPushButton *Command1 = nullptr;

    void Command1_Click();
};

} // namespace shell
