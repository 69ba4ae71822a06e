#pragma once
// The password keeper: one remembered login at a time, in boxes bound field by field
// to the data control. It has no menu and no shortcut keys.
#include "records/BookWindow.h"

namespace records {

class Form6 : public BookWindow
{
    Q_OBJECT
public:
    static constexpr const char *kName = "Form6";
    static platform::TableSpec defaultTable();

    // passwordCodec, when given, stores the password field through it; the box always
    // shows the password as plain text.
    explicit Form6(std::shared_ptr<platform::FieldCodec> passwordCodec = {});

    platform::PictureBox *Background = nullptr; // the window's picture, under every control
    QLineEdit *Text1 = nullptr; // name
    QLineEdit *Text2 = nullptr; // password
    QLineEdit *Text3 = nullptr; // resurse
    QLineEdit *Text4 = nullptr; // opisanie
    platform::DataControl *Data1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command1 = nullptr;

    void Command1_Click();
    void Command2_Click();
};

} // namespace records
