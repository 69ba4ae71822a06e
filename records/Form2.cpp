/*
 * Builds the work address-book window, laid out the same way as the personal one. It has File and
 * Help menus, a background picture holding every control, and a data control on the window's
 * configured source. Nine labelled boxes are bound to the fields of kBoxes, with labels left in
 * the system's colours. Clearing blanks the boxes of the current record. Exit and the Смена базы
 * button lead back to the main menu, and the Help items open the Help and About windows by name.
 */
#include "records/Form2.h"

#include "platform/DataControl.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

using namespace platform;

namespace records {

namespace {

// The designed client size in twips; the background picture covers all of it.
constexpr int kClientWidth = 10320;
constexpr int kClientHeight = 6510;

// Surname, first name and patronymic at the top centre; post and room number on the
// next row; the work phone, the work e-mail, the company site and the wide notes box
// in rows below.
constexpr BoundBox kBoxes[] = {
    {"Text1", "familia", "Фмилия", 2760, 1440, 4320, 3240, 240},
    {"Text2", "Name", "Имя", 2760, 1440, 4320, 3240, 720},
    {"Text3", "Otchestvo", "Отчество", 2760, 1440, 4320, 3240, 1200},
    {"Text4", "nomerKabin", "Номер кабинета", 5280, 1560, 6960, 3120, 1800},
    {"Text5", "Doljnost", "Должность", 240, 2040, 2400, 2520, 1800},
    {"Text6", "WorkPhone", "Раб. телефон", 240, 2040, 2400, 4800, 2400},
    {"Text7", "e-mail", "Рабочий E-Mail", 240, 2040, 2400, 4800, 2880},
    {"Text8", "e-mail", "Сайт фирмы   http://", 240, 2040, 2400, 4800, 3360},
    {"Text9", "zamet", " Заметки", 240, 2040, 2400, 7680, 3960},
};

} // namespace

TableSpec Form2::defaultTable()
{
    // Nine rows give eight fields here. Text7 and Text8 both name e-mail, so tableOf keeps that
    // field once in the work table.
    return tableOf("work", kBoxes);
}

Form2::Form2()
    : BookWindow(kName)
{
    setWindowTitle(QStringLiteral("Рабочая записная книжка v. 1.0"));

    // The menus are made before setClient, so the menu bar goes into the layout above the
    // background.
    mnuFile1 = addMenu("mnuFile1", QStringLiteral("Файл"));
    mnuClose1 = addItem(mnuFile1, "mnuClose1", QStringLiteral("Очистить"), QKeySequence(Qt::CTRL | Qt::Key_W),
                        [this] { mnuClose1_Click(); });
    mnuTire1 = addSeparator(mnuFile1, "mnuTire1");
    mnuExit1 = addItem(mnuFile1, "mnuExit1", QStringLiteral("Выход"), QKeySequence(Qt::Key_F12),
                       [this] { mnuExit1_Click(); });
    mnuHelp2 = addMenu("mnuHelp2", QStringLiteral("Помощь"));
    mnuHelp3 = addItem(mnuHelp2, "mnuHelp3", QStringLiteral("Справка"), QKeySequence(Qt::Key_F1),
                       [this] { mnuHelp3_Click(); });
    mnuAbout1 = addItem(mnuHelp2, "mnuAbout1", QStringLiteral("О пограмме"), QKeySequence(),
                        [this] { mnuAbout1_Click(); });

    Background = new PictureBox(this, QStringLiteral("Background"), QStringLiteral(":/pictures/form2.jpg"),
                                0, 0, kClientWidth, kClientHeight);
    setClient(Background, kClientWidth, kClientHeight);
    placeTwips(825, 1380);

    // The data control is made before the boxes, which bind to it. Its top of 6015 twips is the
    // same row as the three buttons.
    Data2 = addData(Background, "Data2", QStringLiteral(" <<< Рабочая база >>>"), 120, 6015, 3135, 375);
    // The labels keep the system's own colours.
    const auto boxes = addBoundBoxes(Background, Data2, kBoxes, [](Label *label) {
        label->setAutoFillBackground(true);
    });
    // Each of these names is a box of kBoxes, so none of the lookups yields null.
    Text1 = boxes.value(QStringLiteral("Text1"));
    Text2 = boxes.value(QStringLiteral("Text2"));
    Text3 = boxes.value(QStringLiteral("Text3"));
    Text4 = boxes.value(QStringLiteral("Text4"));
    Text5 = boxes.value(QStringLiteral("Text5"));
    Text6 = boxes.value(QStringLiteral("Text6"));
    Text7 = boxes.value(QStringLiteral("Text7"));
    Text8 = boxes.value(QStringLiteral("Text8"));
    Text9 = boxes.value(QStringLiteral("Text9"));

    // The three buttons share one row, with their left edges 1440 twips apart: 5880, 7320 and
    // 8760.
    Command1 = makeButton(Background, QStringLiteral("Command1"), QStringLiteral("Очистить"), 5880, 6015, 1335, 375);
    Command2 = makeButton(Background, QStringLiteral("Command2"), QStringLiteral("Выход"), 7320, 6015, 1335, 375);
    Command3 = makeButton(Background, QStringLiteral("Command3"), QStringLiteral("Смена базы"), 8760, 6015, 1335, 375);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);

    // The window opens with the focus on its background, where no focus shows.
    platform::setTabOrder({Background, Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Command1,
                           Command2, Command3, Text9, Background});
    Background->setFocus();

    setReturnsToMenuOnClose(true);
}

void Form2::Command1_Click()
{
    // Eight boxes are blanked; the notes box Text9 keeps its text.
    clearBoxes({Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8});
}

void Form2::Command2_Click() { backToMenu(); }
// The Смена базы button, like Exit, only returns to the main menu.
void Form2::Command3_Click() { backToMenu(); }
void Form2::mnuClose1_Click() { Command1_Click(); }
void Form2::mnuExit1_Click() { backToMenu(); }
// The help and about windows are shown by their names in the program's form list.
void Form2::mnuHelp3_Click() { forms().show(QStringLiteral("Help")); }
void Form2::mnuAbout1_Click() { forms().show(QStringLiteral("About")); }

} // namespace records
