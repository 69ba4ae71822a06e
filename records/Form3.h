#pragma once
// The weekly planner: what is to be done on each day of the week, seven boxes bound to
// one record of the data control, and five "urgent" ticks that belong to the window.
#include "records/BookWindow.h"

#include <array>

class QCheckBox;
class QGroupBox;

namespace records {

class Form3 : public BookWindow
{
    Q_OBJECT
public:
    static constexpr const char *kName = "Form3";
    static platform::TableSpec defaultTable();

    Form3();

    QMenu *mnuFilez = nullptr;
    QAction *mnuKalend = nullptr;
    QAction *mnuOchis = nullptr;
    QAction *mnuTire3 = nullptr;
    QAction *mnuExit4 = nullptr;

    QGroupBox *Frame1 = nullptr;
    // Monday to Sunday.
    std::array<QGroupBox *, 7> dayFrames{}; // Frame2 to Frame8
    std::array<QLineEdit *, 7> dayBoxes{};  // Text1 to Text7
    QLineEdit *Text1 = nullptr; // poned
    QLineEdit *Text2 = nullptr; // vtornik
    QLineEdit *Text3 = nullptr; // sreda
    QLineEdit *Text4 = nullptr; // chetverg
    QLineEdit *Text5 = nullptr; // patnisa
    QLineEdit *Text6 = nullptr; // subbota
    QLineEdit *Text7 = nullptr; // voskresenie
    QCheckBox *Check3 = nullptr; // Monday
    QCheckBox *Check1 = nullptr; // Tuesday
    QCheckBox *Check2 = nullptr; // Wednesday
    QCheckBox *Check4 = nullptr; // Thursday
    QCheckBox *Check5 = nullptr; // Friday
    platform::DataControl *Data3 = nullptr;

    void mnuKalend_Click();
    void mnuOchis_Click();
    void mnuExit4_Click();
};

} // namespace records
