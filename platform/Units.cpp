#include "platform/Units.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <cmath>

namespace platform {

int twips(int t)
{
    return static_cast<int>(std::lround(static_cast<double>(t) / kTwipsPerPixel));
}

QRect twipsRect(int x, int y, int w, int h)
{
    return QRect(twips(x), twips(y), twips(w), twips(h));
}

QColor colour(quint32 value)
{
    if (value & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (value & 0xFFu) {
        case 4: return pal.color(QPalette::Button);
        case 5: return pal.color(QPalette::Base);
        case 8: return pal.color(QPalette::Text);
        case 10: return pal.color(QPalette::Window);
        case 13: return pal.color(QPalette::Highlight);
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

void fillBack(QWidget *widget, quint32 value)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour(value));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void paintText(QWidget *widget, quint32 value)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour(value));
    widget->setPalette(pal);
}

QFont designFont(double points, bool bold, bool italic)
{
    // The designed face is not on Linux: a sans face of the same widths stands in,
    // so that texts fill their labels as designed.
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("DejaVu Sans")});
        return true;
    }();
    Q_UNUSED(substituted);
    QFont f(QStringLiteral("MS Sans Serif"));
    // fontconfig picks a sans font with Cyrillic for the missing face.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void useDefaultFont()
{
    // Class fonts of the desktop's theme (menus, buttons) go with the general one.
    if (const QFont designed = designFont(); QApplication::font() != designed)
        QApplication::setFont(designed);
}

} // namespace platform
