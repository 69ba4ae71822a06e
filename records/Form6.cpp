/*
 * Builds the password keeper window: a picture fills the client area and holds a data control,
 * four label-and-box pairs made from the kBoxes rows and bound to their fields, and two buttons.
 * defaultTable builds its table from the same rows. Only the password field is handed the codec
 * passed to the constructor, and the box still shows plain text. One button empties the boxes, the
 * other returns to the menu.
 */
#include "records/Form6.h"

#include "platform/DataControl.h"
#include "platform/Units.h"

#include <QLineEdit>

using namespace platform;

namespace records {

namespace {

constexpr int kClientWidth = 8025;
constexpr int kClientHeight = 5835;
constexpr quint32 kLabelBack = 0x00C0C000;
// One constant names both the password row in kBoxes and the field the codec lookup matches, so
// the two cannot differ.
constexpr const char *kPasswordField = "password";

// Login and password near the top centre; the wider resource and description below.
constexpr BoundBox kBoxes[] = {
    {"Text1", "name", "Имя (login)", 1800, 1440, 3360, 2880, 480},
    {"Text2", kPasswordField, "Пароль", 1800, 1440, 3360, 2880, 960},
    {"Text3", "resurse", "Ресурс", 240, 1200, 1560, 6240, 1680},
    {"Text4", "opisanie", "Описание", 240, 1200, 1560, 6240, 2160},
};

} // namespace

TableSpec Form6::defaultTable()
{
    return tableOf("passwords", kBoxes);
}

Form6::Form6(std::shared_ptr<FieldCodec> passwordCodec)
    : BookWindow(kName)
{
    setWindowTitle(QStringLiteral("Хранитель паролей"));

    Background = new PictureBox(this, QStringLiteral("Background"), QStringLiteral(":/pictures/form6.jpg"),
                                0, 0, kClientWidth, kClientHeight);
    setClient(Background, kClientWidth, kClientHeight);

    Data1 = addData(Background, "Data1", QStringLiteral("             База паролей"), 120, 5340, 3615, 375);
    const auto boxes = addBoundBoxes(
        Background, Data1, kBoxes,
        [](Label *label) {
            label->setFont(designFont(8.25, true));
            label->setBackColour(kLabelBack);
        },
        [&passwordCodec](const QString &field) {
            return field == QLatin1String(kPasswordField) ? passwordCodec : nullptr;
        });
    // The members are looked up by the object names given in kBoxes.
    Text1 = boxes.value(QStringLiteral("Text1"));
    Text2 = boxes.value(QStringLiteral("Text2"));
    Text3 = boxes.value(QStringLiteral("Text3"));
    Text4 = boxes.value(QStringLiteral("Text4"));
    // The password shows as plain text, as designed, but selecting it offers it to no
    // other program.
    keepOutOfPrimarySelection(Text2);

    // The clear button sits to the left of the exit button, though its number is higher.
    Command2 = makeButton(Background, QStringLiteral("Command2"), QStringLiteral("Очистить"), 5040, 5340, 1335, 375);
    Command1 = makeButton(Background, QStringLiteral("Command1"), QStringLiteral("Выход"), 6480, 5340, 1335, 375);
    connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form6::Command2_Click);

    // The window opens with the focus on its background, where no focus shows.
    platform::setTabOrder({Background, Text1, Text2, Text3, Text4, Command1, Command2, Background});
    // Because the background starts and ends the tab cycle, Tab from the opened window goes to the
    // login box first.
    Background->setFocus();

    setReturnsToMenuOnClose(true);
}

void Form6::Command1_Click()
{
    backToMenu();
}

void Form6::Command2_Click()
{
    clearBoxes({Text1, Text2, Text3, Text4});
}

} // namespace records
