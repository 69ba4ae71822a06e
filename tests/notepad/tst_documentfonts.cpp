// The font submenu of the notepad's document windows: built from the screen's fonts
// at each window's load, the last font first; a chosen font changes the family of
// that window's text alone, keeping its size and weight.
#include "NotepadFixture.h"
#include "notepad/FontMenu.h"


using namespace npfixture;

namespace {

QStringList menuCaptions(const frmNotePad *doc)
{
    QStringList captions;
    for (const QAction *item : doc->mnuFont->actions())
        captions << notepad::fonts::itemFont(item);
    return captions;
}

} // namespace

class TestDocumentFonts : public QObject
{
    Q_OBJECT

    Run run;

private slots:
    void initTestCase() { registerWindows(); }
    void init() { run.start(); }
    void cleanup() { run.finish(); }

    void itemsBuiltAtEachLoad()
    {
        const QStringList families = notepad::fonts::screenFonts();
        QVERIFY(!families.isEmpty());
        QStringList expected{families.last()};
        expected += families.mid(0, families.size() - 1);

        openNotepad();
        frmNotePad *first = document(1);
        QCOMPARE(menuCaptions(first), expected);
        QCOMPARE(first->mnuFontName.size(), families.size());
        for (int k = 0; k < int(families.size()); ++k) {
            QCOMPARE(first->mnuFontName.value(k)->objectName(), QStringLiteral("mnuFontName(%1)").arg(k));
            QCOMPARE(first->mnuFont->actions().at(k), first->mnuFontName.value(k));
        }

        // Each window has items of its own; a window loaded again in a freed slot builds
        // them once more from its single designed item.
        first->mnuFNew->trigger();
        frmNotePad *second = document(2);
        QCOMPARE(menuCaptions(second), expected);
        QVERIFY(second->mnuFontName.value(0) != first->mnuFontName.value(0));
        second->mnuFClose->trigger();
        first->mnuFNew->trigger();
        QCOMPARE(menuCaptions(document(2)), expected);
    }

    void chosenFontChangesThatWindowOnly()
    {
        openNotepad();
        frmNotePad *a = document(1);
        a->mnuFNew->trigger();
        frmNotePad *b = document(2);
        a->mnuFNew->trigger();
        frmNotePad *c = document(3);
        const QFont designed = a->Text1->font();

        QAction *item = b->mnuFontName.value(int(b->mnuFontName.size()) - 1);
        const QString family = notepad::fonts::itemFont(item);
        item->trigger();
        QCOMPARE(b->Text1->font().families(), QStringList{family});
        QCOMPARE(b->Text1->font().pointSizeF(), designed.pointSizeF());
        QCOMPARE(b->Text1->font().bold(), designed.bold());
        QCOMPARE(a->Text1->font(), designed);
        QCOMPARE(c->Text1->font(), designed);
        // A new window starts with the designed font, whatever another window uses.
        c->mnuFNew->trigger();
        QCOMPARE(document(4)->Text1->font(), designed);
        QVERIFY(!item->isChecked());
    }
};

QTEST_MAIN(TestDocumentFonts)
#include "tst_documentfonts.moc"
