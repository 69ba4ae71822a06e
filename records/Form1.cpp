/*
 * Builds the personal address-book window. It has a File menu with Clear and Exit, a Help menu,
 * and a background picture that holds every control. On the background sit a data control on the
 * window's configured source, ten labelled boxes bound to the fields of kBoxes, and three buttons.
 * Clearing blanks the boxes of the current record. Exit and the Смена базы button lead back to the
 * main menu, and the Help items open the Help and About windows by name.
 */
#include "records/Form1.h"

#include "platform/DataControl.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

using namespace platform;

namespace records {

namespace {

// The designed client size in twips; the background picture covers all of it.
constexpr int kClientWidth = 11160;
constexpr int kClientHeight = 6540;
// The back colour that the constructor gives to every label of kBoxes.
constexpr quint32 kLabelBack = 0x00C0C000;

// Surname, first name and patronymic at the top right; date of birth and home address
// on the next row; the phones, e-mail and home page right of the centre; the wide
// notes box below them.
constexpr BoundBox kBoxes[] = {
    {"Text1", "familia", "Фамилия", 5040, 2760, 7920, 3000, 240},
    {"Text10", "Name", "Имя", 5040, 2760, 7920, 3000, 720},
    {"Text11", "Otchestvo", "Отчество", 5040, 2760, 7920, 3000, 1200},
    {"Text12", "Data", "Дата рождения", 240, 1560, 1920, 2880, 1680},
    {"Text13", "Address", "Дом. адрес", 5040, 2760, 7920, 3000, 1680},
    {"Text14", "HomePhone", "Дом. телефон", 5040, 2760, 7920, 3000, 2280},
    {"Text15", "WorkPhone", "Раб. телефон", 5040, 2760, 7920, 3000, 2760},
    {"Text16", "e-mail", "Адрес электронной почты", 5040, 2760, 7920, 3000, 3240},
    {"Text17", "HomePage", "Домашняя страничка http://:", 5040, 2760, 7920, 3000, 3720},
    {"Text18", "zametki", "Заметки", 240, 1560, 1920, 9000, 4440},
};

} // namespace

TableSpec Form1::defaultTable()
{
    // The address table gets the ten fields of kBoxes in row order; their names all differ, so
    // tableOf drops none.
    return tableOf("address", kBoxes);
}

Form1::Form1()
    : BookWindow(kName)
{
    setWindowTitle(QStringLiteral("Личная Записная книжка v. 1.0"));

    mnuFile = addMenu("mnuFile", QStringLiteral("Файл"));
    // Ctrl+W clears just like Command1, F12 leaves the window and F1 opens the help window.
    mnuClose = addItem(mnuFile, "mnuClose", QStringLiteral("Очистить"), QKeySequence(Qt::CTRL | Qt::Key_W),
                       [this] { mnuClose_Click(); });
    mnuTire = addSeparator(mnuFile, "mnuTire");
    mnuExit = addItem(mnuFile, "mnuExit", QStringLiteral("Выход"), QKeySequence(Qt::Key_F12),
                      [this] { mnuExit_Click(); });
    mnuHelp = addMenu("mnuHelp", QStringLiteral("Помощь"));
    mnuHelp1 = addItem(mnuHelp, "mnuHelp1", QStringLiteral("Справка"), QKeySequence(Qt::Key_F1),
                       [this] { mnuHelp1_Click(); });
    mnuAbout = addItem(mnuHelp, "mnuAbout", QStringLiteral("О программе"), QKeySequence(),
                       [this] { mnuAbout_Click(); });

    Background = new PictureBox(this, QStringLiteral("Background"), QStringLiteral(":/pictures/form1.jpg"),
                                0, 0, kClientWidth, kClientHeight);
    // The menus already exist at this point, so setClient puts the menu bar above the background.
    setClient(Background, kClientWidth, kClientHeight);
    placeTwips(510, 1095);

    // The data control is made before the boxes, which bind to it. Its top of 6045 twips is the
    // same row as the three buttons.
    Data1 = addData(Background, "Data1", QStringLiteral("      <<<Личная база >>>"), 120, 6045, 3615, 375);
    const auto boxes = addBoundBoxes(Background, Data1, kBoxes, [](Label *label) {
        label->setBackColour(kLabelBack);
    });
    // Each of these names is a box of kBoxes, so none of the lookups yields null.
    Text1 = boxes.value(QStringLiteral("Text1"));
    Text10 = boxes.value(QStringLiteral("Text10"));
    Text11 = boxes.value(QStringLiteral("Text11"));
    Text12 = boxes.value(QStringLiteral("Text12"));
    Text13 = boxes.value(QStringLiteral("Text13"));
    Text14 = boxes.value(QStringLiteral("Text14"));
    Text15 = boxes.value(QStringLiteral("Text15"));
    Text16 = boxes.value(QStringLiteral("Text16"));
    Text17 = boxes.value(QStringLiteral("Text17"));
    Text18 = boxes.value(QStringLiteral("Text18"));

    Command1 = makeButton(Background, QStringLiteral("Command1"), QStringLiteral("Очистить"), 6720, 6045, 1335, 375);
    Command2 = makeButton(Background, QStringLiteral("Command2"), QStringLiteral("Выход"), 8160, 6045, 1335, 375);
    Command3 = makeButton(Background, QStringLiteral("Command3"), QStringLiteral("Смена базы"), 9600, 6045, 1335, 375);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);

    // The window opens with the focus on its background, where no focus shows.
    platform::setTabOrder({Background, Command1, Command2, Text1, Text10, Text11, Text12, Text13, Text14,
                           Text15, Text16, Text17, Command3, Text18, Background});
    Background->setFocus();

    setReturnsToMenuOnClose(true);
}

void Form1::Command1_Click()
{
    // Nine boxes are blanked; the notes box Text18 keeps its text.
    clearBoxes({Text1, Text10, Text11, Text12, Text13, Text14, Text15, Text16, Text17});
}

void Form1::Command2_Click() { backToMenu(); }
// The Смена базы button, like Exit, only returns to the main menu.
void Form1::Command3_Click() { backToMenu(); }
void Form1::mnuClose_Click() { Command1_Click(); }
void Form1::mnuExit_Click() { backToMenu(); }
// The help and about windows are shown by their names in the program's form list.
void Form1::mnuHelp1_Click() { forms().show(QStringLiteral("Help")); }
void Form1::mnuAbout_Click() { forms().show(QStringLiteral("About")); }

} // namespace records
