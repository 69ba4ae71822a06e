#pragma once
// Designed units: positions and sizes in twips, colours as 0x00BBGGRR values
// (or system colours with the top bit set), fonts by their designed name.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QtGlobal>

class QWidget;

namespace platform {

constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel.
int twips(int t);
QRect twipsRect(int x, int y, int w, int h);

// 0x00BBGGRR, or a system colour when the top bit is set (index in the low byte):
// 4 menu, 5 window background, 8 window text, 10 active border, 13 highlight.
QColor colour(quint32 value);

// Gives the widget an opaque back in the colour, or its text the colour.
void fillBack(QWidget *widget, quint32 value);
void paintText(QWidget *widget, quint32 value);

// The designed font: "MS Sans Serif", Cyrillic character set, at the given size in points.
constexpr double kDesignPoints = 8.25; // the size of the designed texts unless one is given
QFont designFont(double points = kDesignPoints, bool bold = false, bool italic = false);

// Makes the designed face at 8.25 points, regular, the application's default font: every
// text whose look no design gives (buttons, message and input boxes, file dialogs, menu
// bars and drop-downs) takes it, so a window shows one face. Every window calls it as it
// is made; the program calls it at start, before any box can show.
void useDefaultFont();

} // namespace platform
