#pragma once
// The personal records: one record of the address book at a time, in boxes bound
// field by field to the data control.
#include "records/BookWindow.h"

namespace records {

class Form1 : public BookWindow
{
    Q_OBJECT
public:
    static constexpr const char *kName = "Form1";
    static platform::TableSpec defaultTable();

    Form1();

    QMenu *mnuFile = nullptr;
    QAction *mnuClose = nullptr;
    QAction *mnuTire = nullptr;
    QAction *mnuExit = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelp1 = nullptr;
    QAction *mnuAbout = nullptr;

    platform::PictureBox *Background = nullptr; // the window's picture, under every control
    QLineEdit *Text1 = nullptr;  // familia
    QLineEdit *Text10 = nullptr; // Name
    QLineEdit *Text11 = nullptr; // Otchestvo
    QLineEdit *Text12 = nullptr; // Data
    QLineEdit *Text13 = nullptr; // Address
    QLineEdit *Text14 = nullptr; // HomePhone
    QLineEdit *Text15 = nullptr; // WorkPhone
    QLineEdit *Text16 = nullptr; // e-mail
    QLineEdit *Text17 = nullptr; // HomePage
    QLineEdit *Text18 = nullptr; // zametki
    platform::DataControl *Data1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void mnuClose_Click();
    void mnuExit_Click();
    void mnuHelp1_Click();
    void mnuAbout_Click();
};

} // namespace records
