#pragma once
// The login window: the user name and the password, checked against the credentials
// record behind the credentials window.
#include "platform/Controls.h"
#include "platform/Forms.h"

#include <array>

namespace shell {

class frmLogin : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "frmLogin";
    frmLogin();

    // Elements 1 and 2 of the label array; element 0 is not on this window.
    std::array<platform::Label *, 3> lblLabels{};
    QLineEdit *Text1 = nullptr;       // the user name
    QLineEdit *txtPassword = nullptr; // the password
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *Command1 = nullptr;
    platform::PictureBox *Picture1 = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void Command1_Click();

protected:
    // The title-bar close does what "Выход" does; the window stays.
    bool Form_QueryUnload(platform::UnloadMode mode) override;
};

} // namespace shell
