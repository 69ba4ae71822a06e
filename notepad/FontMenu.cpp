#include "notepad/FontMenu.h"

#include "platform/Controls.h"

#include <QAction>
#include <QFontDatabase>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

namespace notepad::fonts {

QStringList screenFonts(const QStringList &families)
{
    // A foundry tag is the bracketed word the database puts after a family's name.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\[\\]]*\\]$"));
    QStringList plain;
    QSet<QString> seen;
    for (QString family : families) {
        family.remove(foundry);
        // Font names do not tell upper from lower case.
        if (!family.isEmpty() && !seen.contains(family.toCaseFolded())) {
            seen.insert(family.toCaseFolded());
            plain.append(family);
        }
    }
    return plain;
}

QStringList screenFonts()
{
    return screenFonts(QFontDatabase::families());
}

QStringList itemCaptions(const QStringList &families)
{
    // Element 0 takes each font's name in turn, and every element loaded from it keeps
    // the name it held then: element k keeps font k - 1, element 0 ends with the last.
    if (families.isEmpty())
        return {};
    QStringList captions{families.last()};
    captions.append(families.mid(0, families.size() - 1));
    return captions;
}

QList<QAction *> buildItems(QMenu *submenu, QAction *element0, const QStringList &families)
{
    QList<QAction *> items{element0};
    const QStringList captions = itemCaptions(families);
    items.reserve(captions.size());
    const QString array = QStringLiteral("mnuFontName");
    for (qsizetype k = 0; k < captions.size(); ++k) {
        QAction *item = element0;
        if (k > 0) {
            item = new QAction(submenu);
            item->setObjectName(platform::elementName(array, int(k)));
            items.append(item);
        }
        QString shown = captions.at(k);
        item->setText(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(captions.at(k));
    }
    submenu->addActions(items.mid(1));
    return items;
}

QString itemFont(const QAction *item)
{
    return item->data().isValid() ? item->data().toString() : item->text();
}

void setFontName(QWidget *box, const QString &family)
{
    QFont font = box->font();
    font.setFamilies({family});
    box->setFont(font);
}

} // namespace notepad::fonts
