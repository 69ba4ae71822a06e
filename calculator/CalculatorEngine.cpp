#include "calculator/CalculatorEngine.h"

#include "calculator/NumberText.h"

#include <optional>
#include <utility>

const QString CalculatorEngine::kMessageTitle = QStringLiteral("Calculator");
const QString CalculatorEngine::kDivideByZeroText = QStringLiteral("Can't divide by zero");
const QString CalculatorEngine::kOutOfRangeText = QStringLiteral("Number too large");

namespace {

const QString kNums = QStringLiteral("NUMS");
const QString kNeg = QStringLiteral("NEG");
const QString kOps = QStringLiteral("OPS");
const QString kCleared = QStringLiteral("CE");
const QString kDesignedReadout = QStringLiteral("0.");
constexpr qint16 kTrue = -1;
constexpr qint16 kFalse = 0;

// An empty value compares as the empty text.
QString textOf(const CalculatorFields::Text &value)
{
    const QString *text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

// An operand as a number: a text is read as it stands, a number passes through its
// 15-digit text, an empty value is 0. Nothing when it lies beyond the range of a double.
std::optional<double> operandValue(const std::variant<std::monostate, QString, double> &value)
{
    if (const QString *text = std::get_if<QString>(&value))
        return NumberText::read(*text);
    if (const double *number = std::get_if<double>(&value))
        return NumberText::read(NumberText::write(*number));
    return 0.0;
}

// What the readout shows for the left operand.
QString displayText(const std::variant<std::monostate, QString, double> &value)
{
    if (const QString *text = std::get_if<QString>(&value))
        return *text;
    if (const double *number = std::get_if<double>(&value))
        return NumberText::write(*number);
    return QString();
}

} // namespace

CalculatorEngine::CalculatorEngine(MessageHandler handler)
    : m_readout(kDesignedReadout), m_messageHandler(std::move(handler))
{
}

void CalculatorEngine::setMessageHandler(MessageHandler handler)
{
    m_messageHandler = std::move(handler);
}

void CalculatorEngine::resetReadout()
{
    m_readout = kDesignedReadout;
}

bool CalculatorEngine::entryStateIs(const QString &word) const
{
    return textOf(m_fields.EntryState) == word;
}

bool CalculatorEngine::pendingOperatorIs(const QString &op) const
{
    return textOf(m_fields.PendingOperator) == op;
}

void CalculatorEngine::showMessage(const QString &text) const
{
    if (m_messageHandler)
        m_messageHandler(text, kMessageTitle);
}

// The count stops at two: a key that would count a third operand leaves it at two, so
// the next operator key computes with the readout as the right operand.
void CalculatorEngine::countOperand()
{
    if (m_fields.OperandCount < 2)
        ++m_fields.OperandCount;
}

void CalculatorEngine::digitKey(const QString &digit)
{
    QString readout = m_readout;
    qint16 afterPoint = m_fields.AfterPoint;
    if (!entryStateIs(kNums)) {
        readout = QStringLiteral(".");
        afterPoint = kFalse;
    }
    if (afterPoint != kFalse) {
        readout += digit;
    } else {
        const qsizetype point = readout.indexOf(u'.');
        readout = (point < 0 ? readout : readout.left(point)) + digit + u'.';
    }
    if (entryStateIs(kNeg))
        readout.prepend(u'-');

    // A number too long for a double is not taken: the digit is refused.
    if (!NumberText::read(readout)) {
        showMessage(kOutOfRangeText);
        return;
    }

    m_readout = readout;
    m_fields.AfterPoint = afterPoint;
    m_fields.EntryState = kNums;
}

void CalculatorEngine::decimalKey()
{
    if (entryStateIs(kNeg))
        m_readout = QStringLiteral("-0.");
    else if (!entryStateIs(kNums))
        m_readout = kDesignedReadout;
    m_fields.AfterPoint = kTrue;
    m_fields.EntryState = kNums;
}

void CalculatorEngine::operatorKey(const QString &op)
{
    m_fields.ReadoutSnapshot = m_readout;
    if (entryStateIs(kNums))
        countOperand();

    switch (m_fields.OperandCount) {
    case 0:
        // A sign for the first number.
        if (op == u"-" && !entryStateIs(kNeg)) {
            m_readout.prepend(u'-');
            m_fields.EntryState = kNeg;
        }
        break;
    case 1:
        m_fields.LeftValue = m_readout;
        // A sign for the right operand; after "=" the key subtracts instead.
        if (op == u"-" && !entryStateIs(kNums) && !pendingOperatorIs(QStringLiteral("="))) {
            m_readout = QStringLiteral("-");
            m_fields.EntryState = kNeg;
        }
        break;
    default:
        compute();
        break;
    }

    if (!entryStateIs(kNeg)) {
        m_fields.EntryState = kOps;
        m_fields.PendingOperator = op;
    }
}

void CalculatorEngine::compute()
{
    const QString right = textOf(m_fields.ReadoutSnapshot);
    m_fields.RightValue = right;
    const QString pending = textOf(m_fields.PendingOperator);

    if (pending == u"=") {
        m_fields.LeftValue = right;
    } else if (pending == u"+" || pending == u"-" || pending == u"X" || pending == u"%"
               || pending == u"/") {
        const std::optional<double> l = operandValue(m_fields.LeftValue);
        const std::optional<double> r = NumberText::read(right);
        if (pending == u"/" && r && *r == 0.0) {
            showMessage(kDivideByZeroText);
        } else {
            std::optional<double> result;
            if (l && r) {
                if (pending == u"+")
                    result = *l + *r;
                else if (pending == u"-")
                    result = *l - *r;
                else if (pending == u"/")
                    result = *l / *r;
                else
                    result = *l * *r; // "X", and "%" multiplies by the percentage
            }
            // A result beyond the range of a double is dropped like a division by zero.
            if (result && NumberText::writeInRange(*result))
                m_fields.LeftValue = *result;
            else
                showMessage(kOutOfRangeText);
        }
    }

    m_readout = displayText(m_fields.LeftValue);
    m_fields.OperandCount = 1;
}

void CalculatorEngine::percentKey()
{
    const std::optional<double> value = NumberText::read(m_readout);
    const std::optional<QString> percentage =
        value ? NumberText::writeInRange(*value / 100.0) : std::nullopt;
    if (percentage)
        m_readout = *percentage;
    else
        showMessage(kOutOfRangeText);

    m_fields.EntryState = kOps;
    m_fields.PendingOperator = QStringLiteral("%");
    countOperand();
}

void CalculatorEngine::clearKey()
{
    m_readout = kDesignedReadout;
    m_fields.AfterPoint = kFalse;
    m_fields.EntryState = kCleared;
}
