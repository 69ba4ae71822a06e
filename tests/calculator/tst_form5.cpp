#include "calculator/Form5.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Units.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

using platform::forms;

namespace {

// Stands in for the main menu, to which the calculator returns.
class MainMenu : public platform::Form {
public:
    // The name passed to the base must match the one given to setMainMenu in init; the exit and
    // title-bar tests look this window up by that name to check that it became visible.
    MainMenu() : platform::Form(QStringLiteral("MnuBook")) {}
};

// No pointer is cached, so after titleBarCloseKeepsTheCalculation unloads the window, every helper
// reaches the window loaded by the next show.
Form5 *calculatorWindow()
{
    return forms().get<Form5>(QStringLiteral("Form5"));
}

// The control that carries a key's caption.
QString controlOf(const QString &key)
{
    // A single digit maps into the Number control array, for example "7" to elementName("Number",
    // 7), which controls_data expects to be named "Number(7)".
    if (key.size() == 1 && key.at(0).isDigit())
        return platform::elementName(QStringLiteral("Number"), key.toInt());
    // The position in this list is the Operator index: "/" is 0, "+" 1, "X" 2, "-" 3 and "=" 4,
    // matching Operator(0) to Operator(4) in controls_data.
    const QStringList operators{"/", "+", "X", "-", "="};
    if (operators.contains(key))
        return platform::elementName(QStringLiteral("Operator"), int(operators.indexOf(key)));
    if (key == u".")
        return QStringLiteral("Decimal");
    if (key == u"%")
        return QStringLiteral("Percent");
    if (key == u"C")
        return QStringLiteral("Cancel");
    if (key == u"CE")
        return QStringLiteral("CancelEntry");
    return QString();
}

QString readout()
{
    // Reads the label named "Readout" on whichever Form5 the registry holds now, so a window must
    // be loaded.
    return calculatorWindow()->findChild<QLabel *>(QStringLiteral("Readout"))->text();
}

// Clicks the keys (captions separated by blanks); returns the readout after each.
QStringList click(const QString &keys)
{
    QStringList readouts;
    // Repeated blanks are skipped, and an empty string clicks nothing and returns an empty list,
    // which the "designed" row of readoutShowsTheWholeNumber relies on.
    for (const QString &key : keys.split(u' ', Qt::SkipEmptyParts)) {
        auto *button = calculatorWindow()->findChild<QPushButton *>(controlOf(key));
        // The first unknown key ends the loop and replaces every readout gathered so far with one
        // message, so a comparison against the whole expected list fails and names the key.
        if (!button)
            return {QStringLiteral("no key ") + key};
        QTest::mouseClick(button, Qt::LeftButton);
        // One readout per key, taken after the click, so the expected lists line up key by key.
        readouts << readout();
    }
    return readouts;
}

} // namespace

class TestForm5 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void window();
    void controls_data();
    void controls();
    void tabOrderAndFirstFocus();
    void clickingKeys_data();
    void clickingKeys();
    void readoutShowsTheWholeNumber_data();
    void readoutShowsTheWholeNumber();
    void divisionMessage();
    void exitAndBackKeepsTheCalculation();
    void titleBarCloseKeepsTheCalculation();
};

// Runs before every test function. The registry is cleared and given an end handler that does
// nothing, and both windows are registered by factory, so each test starts from a freshly built
// calculator.
void TestForm5::init()
{
    platform::dialogs_test::enable();
    platform::dialogs_test::reset();
    forms().resetForTests();
    forms().setEndHandler([] {});
    forms().registerForm(QStringLiteral("Form5"), [] { return new Form5(); });
    forms().setMainMenu(QStringLiteral("MnuBook"));
    forms().registerForm(QStringLiteral("MnuBook"), [] { return new MainMenu(); });
}

// Clears the registry after each test so no window carries over into the next, then turns dialog
// recording off.
void TestForm5::cleanup()
{
    forms().resetForTests();
    platform::dialogs_test::disable();
}

// Positions and sizes are given in twips and converted with platform::twips and twipsRect, so the
// expected numbers are the design values rather than pixel counts.
void TestForm5::window()
{
    QVERIFY(forms().show(QStringLiteral("Form5")));
    Form5 *form = calculatorWindow();
    QCOMPARE(form->windowTitle(), QStringLiteral("Калькулятор"));
    QCOMPARE(form->palette().color(QPalette::Window), QColor(38, 106, 151));
    QCOMPARE(form->pos(), QPoint(platform::twips(3630), platform::twips(3090)));
    QCOMPARE(form->size(), QSize(platform::twips(5205), platform::twips(3555)));

    auto *label = form->findChild<platform::Label *>(QStringLiteral("Readout"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("0."));
    QCOMPARE(label->geometry(), platform::twipsRect(480, 360, 3000, 375));
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(label->palette().color(QPalette::Window), QColor(192, 255, 255));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(label->font().pointSizeF(), 13.5);
    QVERIFY(label->font().bold());

    auto *image = form->findChild<QLabel *>(QStringLiteral("Image1"));
    QVERIFY(image);
    QCOMPARE(image->geometry(), platform::twipsRect(3600, 120, 1605, 1470));
    QCOMPARE(image->pixmap().size(), QSize(107, 98));
}

// Keys are 480 by 480 twips. Digit columns start 600 apart, at 360, 960 and 1560, and the operator
// columns are at 2520 and 3120. "0" spans two digit columns with width 1080, and only the exit
// button is not flat.
void TestForm5::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips"); // x, y, width, height
    QTest::addColumn<bool>("flat");

    const auto key = [](int x, int y) { return QRect(x, y, 480, 480); };
    QTest::newRow("7") << "Number(7)" << "7" << key(360, 960) << true;
    QTest::newRow("8") << "Number(8)" << "8" << key(960, 960) << true;
    QTest::newRow("9") << "Number(9)" << "9" << key(1560, 960) << true;
    QTest::newRow("C") << "Cancel" << "C" << key(2520, 960) << true;
    QTest::newRow("CE") << "CancelEntry" << "CE" << key(3120, 960) << true;
    QTest::newRow("4") << "Number(4)" << "4" << key(360, 1560) << true;
    QTest::newRow("5") << "Number(5)" << "5" << key(960, 1560) << true;
    QTest::newRow("6") << "Number(6)" << "6" << key(1560, 1560) << true;
    QTest::newRow("+") << "Operator(1)" << "+" << key(2520, 1560) << true;
    QTest::newRow("-") << "Operator(3)" << "-" << key(3120, 1560) << true;
    QTest::newRow("1") << "Number(1)" << "1" << key(360, 2160) << true;
    QTest::newRow("2") << "Number(2)" << "2" << key(960, 2160) << true;
    QTest::newRow("3") << "Number(3)" << "3" << key(1560, 2160) << true;
    QTest::newRow("X") << "Operator(2)" << "X" << key(2520, 2160) << true;
    QTest::newRow("/") << "Operator(0)" << "/" << key(3120, 2160) << true;
    QTest::newRow("0") << "Number(0)" << "0" << QRect(360, 2760, 1080, 480) << true;
    QTest::newRow(".") << "Decimal" << "." << key(1560, 2760) << true;
    QTest::newRow("=") << "Operator(4)" << "=" << key(2520, 2760) << true;
    QTest::newRow("%") << "Percent" << "%" << key(3120, 2760) << true;
    QTest::newRow("Выход") << "Command1" << "Выход" << QRect(4080, 3000, 975, 495) << false;
}

void TestForm5::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    QFETCH(bool, flat);

    forms().show(QStringLiteral("Form5"));
    auto *button = calculatorWindow()->findChild<QPushButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    // The QRect column only carries four twip numbers; they are converted by twipsRect before
    // being compared with the button's pixel geometry.
    QCOMPARE(button->geometry(),
             platform::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    QCOMPARE(button->isFlat(), flat);
}

void TestForm5::tabOrderAndFirstFocus()
{
    forms().show(QStringLiteral("Form5"));
    Form5 *form = calculatorWindow();
    // When the window is shown, the first key in the tab order has focus.
    QCOMPARE(form->focusWidget(), form->Number[7]);

    const QStringList expected{"Number(7)", "Number(8)",   "Number(9)",   "Number(4)",
                               "Number(5)", "Number(6)",   "Number(1)",   "Number(2)",
                               "Number(3)", "Number(0)",   "Decimal",     "Cancel",
                               "Operator(1)", "Operator(2)", "Operator(4)", "CancelEntry",
                               "Operator(3)", "Operator(0)", "Percent",    "Command1"};
    QStringList order;
    QWidget *w = form->Number[7];
    // Walks the focus chain from Number(7) and keeps only widgets that accept Tab focus, so labels
    // and the picture are left out.
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != form->Number[7] && order.size() <= expected.size());
    QCOMPARE(order, expected);
}

void TestForm5::clickingKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("readouts");

    // A number being typed shows a trailing point, as in "5.", while a computed result shows none,
    // as in "8"; an operator leaves the readout as it was unless it completes a pending one.
    QTest::newRow("every digit")
        << "1 2 3 4 5 6 7 8 9 0" << QStringList{"1.", "12.", "123.", "1234.", "12345.", "123456.",
                                               "1234567.", "12345678.", "123456789.", "1234567890."};
    QTest::newRow("point") << "1 . . 5" << QStringList{"1.", "1.", "1.", "1.5"};
    QTest::newRow("add") << "5 + 3 =" << QStringList{"5.", "5.", "3.", "8"};
    // Operators apply left to right as each is pressed: X shows 1 + 2 = 3, / shows 3 × 3 = 9, and
    // = shows 9 / 4 = 2.25.
    QTest::newRow("multiply and divide")
        << "1 + 2 X 3 / 4 =" << QStringList{"1.", "1.", "2.", "3", "3.", "9", "4.", "2.25"};
    // A leading minus starts a negative entry ("-0."). After X, minus shows a lone "-" and then
    // signs the next number, so -5 times -3 gives 15.
    QTest::newRow("signs") << "- 5 X - 3 =" << QStringList{"-0.", "-5.", "-5.", "-", "-3.", "15"};
    QTest::newRow("percent")
        << "2 0 0 + 1 0 % =" << QStringList{"2.", "20.", "200.", "200.", "1.", "10.", "0.1", "20"};
    // C and CE both reset the readout to "0." mid-calculation but keep the pending "5 +", so "2 ="
    // still gives 7.
    QTest::newRow("C") << "5 + 3 C 2 =" << QStringList{"5.", "5.", "3.", "0.", "2.", "7"};
    QTest::newRow("CE") << "5 + 3 CE 2 =" << QStringList{"5.", "5.", "3.", "0.", "2.", "7"};
}

void TestForm5::clickingKeys()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, readouts);
    forms().show(QStringLiteral("Form5"));
    QCOMPARE(click(keys), readouts);
    // Ordinary keys must raise no message box at all.
    QVERIFY(platform::dialogs_test::msgBoxCalls().isEmpty());
}

void TestForm5::readoutShowsTheWholeNumber_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    // True only where the font must keep its designed 13.5 points; the other rows check just that
    // the text fits.
    QTest::addColumn<bool>("designedSize");

    QTest::newRow("designed") << "" << "0." << true;
    QTest::newRow("short result") << "1 / 4 =" << "0.25" << true;
    QTest::newRow("15 digits") << "1 / 3 X 3 =" << "0.999999999999999" << false;
    QTest::newRow("negative 15 digits") << "- 1 / 3 =" << "-0.333333333333333" << false;
    QTest::newRow("exponent form")
        << "- 1 / 3 = / 1 0 0 0 0 0 0 0 =" << "-3.33333333333333E-08" << false;
    QTest::newRow("back to short") << "1 / 3 = C" << "0." << true;
}

// Each result fits inside the readout's border, at the designed size when it can.
void TestForm5::readoutShowsTheWholeNumber()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(bool, designedSize);

    forms().show(QStringLiteral("Form5"));
    click(keys);
    auto *label = calculatorWindow()->findChild<QLabel *>(QStringLiteral("Readout"));
    QCOMPARE(label->text(), shown);
    // The text's advance in the label's current font must fit in the width less 4 pixels left for
    // the border.
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(shown) <= label->width() - 4);
    QVERIFY(label->font().bold());
    if (designedSize)
        QCOMPARE(label->font().pointSizeF(), 13.5);
}

void TestForm5::divisionMessage()
{
    forms().show(QStringLiteral("Form5"));
    // After the failed division the readout shows the dividend, 10, again.
    QCOMPARE(click(QStringLiteral("1 0 / 0 =")), (QStringList{"1.", "10.", "10.", "0.", "10."}));

    const auto &calls = platform::dialogs_test::msgBoxCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].text, QStringLiteral("Can't divide by zero"));
    QCOMPARE(calls[0].title, QStringLiteral("Calculator"));
    QCOMPARE(calls[0].icon, platform::MsgIcon::Exclamation);
    QCOMPARE(calls[0].buttons, platform::MsgButtons::OK);

    // The key went on: "=" is pending, so a new number starts a new calculation.
    QCOMPARE(click(QStringLiteral("4 + 1 =")), (QStringList{"4.", "4.", "1.", "5"}));
}

void TestForm5::exitAndBackKeepsTheCalculation()
{
    forms().show(QStringLiteral("Form5"));
    click(QStringLiteral("5 +"));
    Form5 *before = calculatorWindow();

    // Command1 hides the calculator and shows the main menu but leaves Form5 loaded, so the same
    // instance returns with its pending "5 +" and "3 =" gives 8.
    QTest::mouseClick(before->Command1, Qt::LeftButton);
    QVERIFY(forms().loaded(QStringLiteral("MnuBook"))->isVisible());
    QCOMPARE(forms().loaded(QStringLiteral("Form5")), before);
    QVERIFY(!before->isVisible());

    forms().show(QStringLiteral("Form5"));
    QCOMPARE(calculatorWindow(), before);
    QCOMPARE(readout(), QStringLiteral("5."));
    QCOMPARE(click(QStringLiteral("3 =")), (QStringList{"3.", "8"}));
}

// Closing from the title bar unloads the window and shows the main menu; the next window
// starts its readout at "0." and goes on with the calculation.
void TestForm5::titleBarCloseKeepsTheCalculation()
{
    forms().show(QStringLiteral("Form5"));
    click(QStringLiteral("5 +"));

    // After close() the registry no longer holds the window.
    calculatorWindow()->close();
    QVERIFY(!forms().isLoaded(QStringLiteral("Form5")));
    QVERIFY(forms().loaded(QStringLiteral("MnuBook"))->isVisible());

    forms().show(QStringLiteral("Form5"));
    QCOMPARE(readout(), QStringLiteral("0."));
    QCOMPARE(calculatorWindow()->focusWidget(), calculatorWindow()->Number[7]);
    // The readout restarted at "0.", yet the pending "5 +" survived the unload, so "3 =" still
    // gives 8.
    QCOMPARE(click(QStringLiteral("3 =")), (QStringList{"3.", "8"}));
}

// QTEST_MAIN builds a QApplication, which the shown widgets need.
QTEST_MAIN(TestForm5)
#include "tst_form5.moc"
