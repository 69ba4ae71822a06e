#pragma once

#include "calculator/CalculatorEngine.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

#include <array>

class QPushButton;

// The calculator window. Its calculation lives in the registry's state for "Form5", so
// it outlives hiding and unloading; a fresh load only puts the readout back to "0.".
class Form5 : public platform::Form {
    Q_OBJECT
public:
    static constexpr const char *kName = "Form5";
    Form5();

    // The calculator's fields and readout, kept for the whole run.
    static CalculatorEngine &engine();

    platform::Label *Readout = nullptr;
    std::array<QPushButton *, 10> Number{};
    std::array<QPushButton *, 5> Operator{};
    QPushButton *Decimal = nullptr;
    QPushButton *Percent = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *CancelEntry = nullptr;
    QPushButton *Command1 = nullptr;
    platform::Image *Image1 = nullptr;

private:
    void Number_Click(int index);
    void Decimal_Click();
    void Operator_Click(int index);
    void Percent_Click();
    void Cancel_Click();
    void CancelEntry_Click();
    void Command1_Click();

    void showReadout();
};
