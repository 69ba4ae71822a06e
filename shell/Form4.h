#pragma once
// The credentials window: the user name and the password of the credentials record,
// bound to its data control.
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Settings.h"

namespace platform {
class DataControl;
}

namespace shell {

class Form4 : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "Form4";
    // The credentials table of the program's own database: one empty record at first.
    static platform::TableSpec defaultTable();
    Form4();

    platform::Label *Label2 = nullptr;
    QLineEdit *Text2 = nullptr; // userName
    platform::Label *Label1 = nullptr;
    QLineEdit *Text1 = nullptr; // pass
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    platform::DataControl *Data1 = nullptr;
    platform::PictureBox *Picture1 = nullptr;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
};

} // namespace shell
