#include "calculator/Form5.h"

#include "platform/Dialogs.h"
#include "platform/Units.h"

#include <QFontMetrics>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kKey = 480; // every key is 480 x 480 twips; "0" is twice as wide and more

// Flat keys: the button face with a single-line border, no bevel.
const char *const kFlatKeyStyle =
    "QPushButton { background-color: palette(button); color: palette(button-text);"
    " border: 1px solid palette(shadow); }"
    "QPushButton:pressed { background-color: palette(mid); }"
    "QPushButton:focus { border: 2px solid palette(shadow); }";

QPushButton *flatKey(QWidget *parent, const QString &name, const QString &caption, int x, int y,
                     int w = kKey)
{
    QPushButton *key = platform::makeButton(parent, name, caption, x, y, w, kKey);
    key->setFlat(true);
    key->setStyleSheet(QString::fromLatin1(kFlatKeyStyle));
    return key;
}

} // namespace

CalculatorEngine &Form5::engine()
{
    return platform::forms().state<CalculatorEngine>(QString::fromLatin1(kName));
}

Form5::Form5()
    : platform::Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("Калькулятор"));
    setBackColour(0x00976A26); // red 38, green 106, blue 151
    placeTwips(3630, 3090);
    setClientTwips(5205, 3555);

    Readout = new platform::Label(this, QStringLiteral("Readout"), QStringLiteral("0."), 480, 360,
                                  3000, 375);
    Readout->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Readout->setSingleBorder(true);
    Readout->setWrap(false);
    Readout->setBackColour(0x00FFFFC0); // red 192, green 255, blue 255
    Readout->setForeColour(0x00000000);
    Readout->setFont(platform::designFont(13.5, true));

    // Left edges across and top edges down of the key grid.
    constexpr int kColumn[] = {360, 960, 1560, 2520, 3120};
    constexpr int kRow[] = {960, 1560, 2160, 2760};
    struct Place {
        int column;
        int row;
    };
    constexpr Place kDigitPlace[10] = {{0, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1},
                                       {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}};
    for (int d = 0; d < 10; ++d) {
        const Place place = kDigitPlace[d];
        Number[d] = flatKey(this, platform::elementName(QStringLiteral("Number"), d),
                            QString::number(d), kColumn[place.column], kRow[place.row],
                            d == 0 ? 1080 : kKey);
        connect(Number[d], &QPushButton::clicked, this, [this, d] { Number_Click(d); });
    }

    const QString kOperatorCaption[5] = {QStringLiteral("/"), QStringLiteral("+"),
                                         QStringLiteral("X"), QStringLiteral("-"),
                                         QStringLiteral("=")};
    constexpr Place kOperatorPlace[5] = {{4, 2}, {3, 1}, {3, 2}, {4, 1}, {3, 3}};
    for (int i = 0; i < 5; ++i) {
        const Place place = kOperatorPlace[i];
        Operator[i] = flatKey(this, platform::elementName(QStringLiteral("Operator"), i),
                              kOperatorCaption[i], kColumn[place.column], kRow[place.row]);
        connect(Operator[i], &QPushButton::clicked, this, [this, i] { Operator_Click(i); });
    }

    Decimal = flatKey(this, QStringLiteral("Decimal"), QStringLiteral("."), 1560, 2760);
    Percent = flatKey(this, QStringLiteral("Percent"), QStringLiteral("%"), 3120, 2760);
    Cancel = flatKey(this, QStringLiteral("Cancel"), QStringLiteral("C"), 2520, 960);
    CancelEntry = flatKey(this, QStringLiteral("CancelEntry"), QStringLiteral("CE"), 3120, 960);
    Command1 = platform::makeButton(this, QStringLiteral("Command1"), QStringLiteral("Выход"), 4080,
                                    3000, 975, 495);
    Image1 = new platform::Image(this, QStringLiteral("Image1"),
                                 QStringLiteral(":/pictures/calculator.gif"), 3600, 120, 1605, 1470);

    connect(Decimal, &QPushButton::clicked, this, [this] { Decimal_Click(); });
    connect(Percent, &QPushButton::clicked, this, [this] { Percent_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    connect(CancelEntry, &QPushButton::clicked, this, [this] { CancelEntry_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    platform::setTabOrder({Number[7], Number[8], Number[9], Number[4], Number[5], Number[6],
                           Number[1], Number[2], Number[3], Number[0], Decimal, Cancel,
                           Operator[1], Operator[2], Operator[4], CancelEntry, Operator[3],
                           Operator[0], Percent, Command1});
    Number[7]->setFocus();

    // Title-bar close: unload, then back to the main menu.
    setReturnsToMenuOnClose(true);

    // The calculation outlives the window; a new window starts its readout at "0.".
    CalculatorEngine &calculator = engine();
    calculator.resetReadout();
    calculator.setMessageHandler([](const QString &text, const QString &title) {
        platform::msgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, title);
    });
}

// The designed font is asked for by name and a wider face stands in for it, in which a
// 15-digit result would lose its first digits. A readout too wide for the label is shown
// in a smaller size, down to the smallest of the program's fonts; beyond that the label
// keeps the last digits in view.
void Form5::showReadout()
{
    const QString text = engine().readout();
    constexpr double kDesigned = 13.5;
    constexpr double kSmallest = 8.25;
    const int room = Readout->width() - 4; // inside the border
    QFont font = platform::designFont(kDesigned, true);
    while (font.pointSizeF() > kSmallest && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSizeF(std::max(kSmallest, font.pointSizeF() - 0.75));
    Readout->setFont(font);
    Readout->setText(text);
}

void Form5::Number_Click(int index)
{
    engine().digitKey(Number[index]->text());
    showReadout();
}

void Form5::Decimal_Click()
{
    engine().decimalKey();
    showReadout();
}

void Form5::Operator_Click(int index)
{
    engine().operatorKey(Operator[index]->text());
    showReadout();
}

void Form5::Percent_Click()
{
    engine().percentKey();
    showReadout();
}

void Form5::Cancel_Click()
{
    engine().clearKey();
    showReadout();
}

void Form5::CancelEntry_Click()
{
    engine().clearKey();
    showReadout();
}

void Form5::Command1_Click()
{
    platform::backToMainMenu(this);
}
