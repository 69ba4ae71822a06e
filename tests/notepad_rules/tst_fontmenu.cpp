// The font submenu: the order its items take from the screen's fonts, the items it
// makes after the designed one, and a chosen font that changes the family alone.
#include "notepad/FontMenu.h"
#include "platform/Units.h"

#include <QAction>
#include <QFontDatabase>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>

using namespace notepad;

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows that
// QFETCH reads in the slot of the same name.
class TestFontMenu : public QObject
{
    Q_OBJECT

private slots:
    void order_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QStringList>("captions");
        const QString A = QStringLiteral("A"), B = QStringLiteral("B"), C = QStringLiteral("C");
        // Each row expects the last family to come first and the others to follow in their given
        // order, so A, B, C gives C, A, B and A, B gives B, A.
        QTest::newRow("A, B, C") << QStringList{A, B, C} << QStringList{C, A, B};
        QTest::newRow("a single font") << QStringList{A} << QStringList{A};
        QTest::newRow("two fonts") << QStringList{A, B} << QStringList{B, A};
        QTest::newRow("no font") << QStringList{} << QStringList{};
    }
    void order()
    {
        QFETCH(QStringList, families);
        QFETCH(QStringList, captions);
        QCOMPARE(fonts::itemCaptions(families), captions);
    }

    void screenFontsOncePerFamily_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QStringList>("fonts");
        // A trailing bracketed tag is expected to be cut off ("C059 [urw]" gives "C059"). A name
        // already seen, compared without letter case, is dropped so that its first spelling stays.
        // A bracket that does not end the name is kept.
        QTest::newRow("plain names stay in order") << QStringList{"DejaVu Sans", "C059", "Liberation Mono"}
                                                   << QStringList{"DejaVu Sans", "C059", "Liberation Mono"};
        QTest::newRow("one family of several foundries")
            << QStringList{"Bitstream Charter", "C059 [UKWN]", "C059 [urw]", "D050000L", "Nimbus Sans [urw]",
                           "Nimbus Sans [URW ]", "Nimbus Sans Narrow"}
            << QStringList{"Bitstream Charter", "C059", "D050000L", "Nimbus Sans", "Nimbus Sans Narrow"};
        QTest::newRow("a tagged family after its plain name") << QStringList{"Cantarell", "Z003", "Cantarell [ABC]"}
                                                               << QStringList{"Cantarell", "Z003"};
        QTest::newRow("names differing in case alone") << QStringList{"Noto Sans", "noto sans [x]"}
                                                       << QStringList{"Noto Sans"};
        QTest::newRow("brackets inside a name stay") << QStringList{"Pro [Display] Sans"}
                                                     << QStringList{"Pro [Display] Sans"};
        QTest::newRow("no font") << QStringList{} << QStringList{};
    }
    void screenFontsOncePerFamily()
    {
        QFETCH(QStringList, families);
        QFETCH(QStringList, fonts);
        QCOMPARE(fonts::screenFonts(families), fonts);
    }

    void screenFontsOfThisScreen()
    {
        // With no argument the fonts are those of the running screen, so only general rules are
        // checked: at least one font, none ending in ']', and no two equal after case folding.
        const QStringList shown = fonts::screenFonts();
        QVERIFY(!shown.isEmpty());
        QSet<QString> seen;
        for (const QString &family : shown) {
            QVERIFY2(!family.endsWith(QLatin1Char(']')), qPrintable(family));
            // Case folding makes "Noto Sans" and "noto sans" count as the same family.
            QVERIFY2(!seen.contains(family.toCaseFolded()), qPrintable(family));
            seen.insert(family.toCaseFolded());
        }
    }

    void itemsFollowTheDesignedOne_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("A, B, C") << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}
                                 << QStringList{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")};
        QTest::newRow("a single font") << QStringList{QStringLiteral("Solo")} << QStringList{QStringLiteral("Solo")};
        QTest::newRow("no font keeps the designed caption") << QStringList{} << QStringList{QStringLiteral("Выбрать шрифт")};
        // A font name's "&" is doubled so that the menu shows it as it is instead of taking it as
        // an access key. B is shown first because it is the last family.
        QTest::newRow("an ampersand is no access key") << QStringList{QStringLiteral("Q&A Sans"), QStringLiteral("B")}
                                                       << QStringList{QStringLiteral("B"), QStringLiteral("Q&&A Sans")};
    }
    void itemsFollowTheDesignedOne()
    {
        QFETCH(QStringList, families);
        QFETCH(QStringList, texts);
        QMenu submenu;
        // The designed item is made first and given index 0, so buildItems has an existing action
        // to reuse for the first caption.
        QAction *element0 = submenu.addAction(QStringLiteral("Выбрать шрифт"));
        element0->setObjectName(QStringLiteral("mnuFontName(0)"));

        const QList<QAction *> items = fonts::buildItems(&submenu, element0, families);
        // The returned list must hold every action of the submenu in menu order, starting with the
        // designed item itself.
        QCOMPARE(submenu.actions(), items);
        QCOMPARE(items.first(), element0);
        QStringList shown;
        for (int k = 0; k < items.size(); ++k) {
            QAction *item = items.at(k);
            shown.append(item->text());
            QCOMPARE(item->objectName(), QStringLiteral("mnuFontName(%1)").arg(k));
            QVERIFY(item->isVisible() && item->isEnabled());
            QVERIFY(!item->isCheckable());
            QVERIFY(item->shortcut().isEmpty());
            // When there is no family, the single item keeps its designed caption, which names no
            // font, so its font is not compared.
            if (!families.isEmpty())
                QCOMPARE(fonts::itemFont(item), fonts::itemCaptions(families).at(k));
        }
        QCOMPARE(shown, texts);
    }

    void choiceSetsTheFamilyAlone()
    {
        QPlainTextEdit box, other;
        // The size and the bold flag of the design font are what setFontName must leave as they
        // are.
        box.setFont(platform::designFont(9.75, true));
        other.setFont(platform::designFont(9.75, true));
        const QFont before = box.font();
        const QStringList families = QFontDatabase::families();
        QVERIFY(!families.isEmpty());
        const QString chosen = families.last();

        fonts::setFontName(&box, chosen);
        QCOMPARE(box.font().family(), chosen);
        // QFontInfo gives the family Qt actually resolves, so the box has to resolve to the same
        // face as a plain font of the chosen family.
        QCOMPARE(QFontInfo(box.font()).family(), QFontInfo(QFont(chosen)).family());
        QCOMPARE(box.font().pointSizeF(), before.pointSizeF());
        QCOMPARE(box.font().bold(), true);
        // The second box starts with the same font and must not change, so the choice reaches only
        // the widget that is passed in.
        QCOMPARE(other.font(), before);
    }
};

QTEST_MAIN(TestFontMenu)
#include "tst_fontmenu.moc"
