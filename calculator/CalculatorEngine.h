#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <variant>

// The calculator's own fields. They belong to the calculator for the whole run: they
// keep their values while its window is hidden and after it is unloaded.
struct CalculatorFields {
    using Text = std::variant<std::monostate, QString>;

    // The left operand: the readout text taken by an operator key, or the last result.
    std::variant<std::monostate, QString, double> LeftValue;
    // The right operand: the readout text at the operator key that counts it.
    Text RightValue;
    // -1: digits go after the decimal point; 0: in front of it.
    qint16 AfterPoint = 0;
    // Operands counted so far: 0, 1 or 2.
    qint16 OperandCount = 0;
    // "NUMS" while typing a number, "NEG" while a minus sign waits, "OPS" after an
    // operator or percent key, "CE" after a clear key.
    Text EntryState;
    // The operator waiting for its right operand: "/", "+", "X", "-", "=" or "%".
    Text PendingOperator;
    // The readout text taken at the start of each operator key.
    Text ReadoutSnapshot;
};

// The calculator's keys and readout, without a window. Keys are passed by their captions.
class CalculatorEngine {
public:
    // Shows a modal message (exclamation icon, OK) and returns once it is closed.
    using MessageHandler = std::function<void(const QString &text, const QString &title)>;

    static const QString kMessageTitle;      // "Calculator"
    static const QString kDivideByZeroText; // "Can't divide by zero"
    static const QString kOutOfRangeText;    // a number beyond the range of a double

    explicit CalculatorEngine(MessageHandler handler = {});

    void setMessageHandler(MessageHandler handler);

    const QString &readout() const { return m_readout; }
    const CalculatorFields &fields() const { return m_fields; }

    // Puts the readout back to its designed "0."; the fields keep their values.
    void resetReadout();

    void digitKey(const QString &digit);
    void decimalKey();
    void operatorKey(const QString &op);
    void percentKey();
    void clearKey();

private:
    bool entryStateIs(const QString &word) const;
    bool pendingOperatorIs(const QString &op) const;
    void countOperand();
    void compute();
    void showMessage(const QString &text) const;

    CalculatorFields m_fields;
    QString m_readout;
    MessageHandler m_messageHandler;
};
