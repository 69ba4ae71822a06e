#pragma once
// The work records: one colleague at a time, in boxes bound field by field to the
// data control; the work e-mail and the company site show one field.
#include "records/BookWindow.h"

namespace records {

class Form2 : public BookWindow
{
    Q_OBJECT
public:
    static constexpr const char *kName = "Form2";
    static platform::TableSpec defaultTable();

    Form2();

    QMenu *mnuFile1 = nullptr;
    QAction *mnuClose1 = nullptr;
    QAction *mnuTire1 = nullptr;
    QAction *mnuExit1 = nullptr;
    QMenu *mnuHelp2 = nullptr;
    QAction *mnuHelp3 = nullptr;
    QAction *mnuAbout1 = nullptr;

    platform::PictureBox *Background = nullptr; // the window's picture, under every control
    QLineEdit *Text1 = nullptr; // familia
    QLineEdit *Text2 = nullptr; // Name
    QLineEdit *Text3 = nullptr; // Otchestvo
    QLineEdit *Text4 = nullptr; // nomerKabin
    QLineEdit *Text5 = nullptr; // Doljnost
    QLineEdit *Text6 = nullptr; // WorkPhone
    QLineEdit *Text7 = nullptr; // e-mail
    QLineEdit *Text8 = nullptr; // e-mail as well
    QLineEdit *Text9 = nullptr; // zamet
    platform::DataControl *Data2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void mnuClose1_Click();
    void mnuExit1_Click();
    void mnuHelp3_Click();
    void mnuAbout1_Click();
};

} // namespace records
