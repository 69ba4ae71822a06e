#pragma once
// The find dialog: the search text, the direction, and the buttons that search and close.
// It keeps no state of its own beyond its controls: the find state lives in MDINOTE1.
#include "platform/Forms.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace platform {
class Label;
}

namespace notepad {

class frmFind : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "frmFind";
    frmFind();

    QLineEdit *Text1 = nullptr;
    platform::Label *Label1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *optDirection[2] = {nullptr, nullptr};
    QPushButton *cmdFind = nullptr;
    QPushButton *cmdcancel = nullptr;

    void Text1_Change();
    void optDirection_Click(int index);
    void cmdFind_Click();
    void cmdcancel_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace notepad
