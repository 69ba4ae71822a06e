#pragma once
// The main menu: opens each tool in a window of its own, the help windows from its menu bar,
// the credentials window and the closing window; carries the clock and the daily alarm.
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "shell/AlarmClock.h"

#include <QMap>

class QAction;
class QMenu;
class QMenuBar;
class QTimer;

namespace shell {

class MnuBook : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "MnuBook";
    MnuBook();

    QMenuBar *menuBar = nullptr;
    QMenu *mnuHelp4 = nullptr;
    QAction *mnuHelp = nullptr;
    QAction *mnuNew = nullptr;

    platform::PictureBox *Picture1 = nullptr;
    QMap<int, platform::Label *> Label1; // the control array Label1: element 1 only
    platform::Image *Image1 = nullptr;
    platform::Image *Image2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *Command7 = nullptr;
    QPushButton *Command8 = nullptr;
    QPushButton *Command3 = nullptr;
    platform::Label *lblTime = nullptr;
    QTimer *Timer1 = nullptr;

    // The clock and the alarm belong to the window's instance: they outlive hiding and unloading.
    static AlarmClock &alarm();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void mnuHelp4_Click();
    void mnuHelp_Click();
    void mnuNew_Click();
    void Picture1_Click();
    void Timer1_Timer();
    void PutTimeInTitle();

protected:
    // The title-bar close does what "Выход" does.
    bool Form_QueryUnload(platform::UnloadMode mode) override;

private:
    // Shows the tool's window, then hides the menu; a tool that is not there does nothing.
    void openTool(const QString &name);
};

} // namespace shell
