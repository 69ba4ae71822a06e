// Designed units and controls: twips, 0x00BBGGRR and system colours, the designed
// font, how a label lays its caption out in lines and takes its designed look, and
// how the data control shows its caption and arrows.
#include "platform/Controls.h"
#include "platform/DataControl.h"
#include "platform/Units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QToolButton>
#include <QtTest>

using namespace platform;

// m_font, set once in initTestCase, gives the line-layout tests one set of metrics for the whole
// run.
class TestControls : public QObject
{
    Q_OBJECT

    QFont m_font;

    // A width that holds `fits` and leaves less than a blank to spare.
    int widthFor(const QString &fits) const
    {
        // Adds half a blank's advance, rounded down: with a 7-pixel blank the width is fits plus
        // 3, so fits holds but one more blank never does.
        const QFontMetrics fm(m_font);
        return fm.horizontalAdvance(fits) + fm.horizontalAdvance(QLatin1Char(' ')) / 2;
    }

private slots:
    void initTestCase()
    {
        // A pixel size, not a point size, so the advances do not change with the screen's
        // resolution.
        m_font = QFont(QStringLiteral("DejaVu Sans"));
        m_font.setPixelSize(24);
        // The half blank of slack must be worth a pixel or more.
        QVERIFY(QFontMetrics(m_font).horizontalAdvance(QLatin1Char(' ')) >= 4);
    }

    // 15 twips make a pixel (1440, an inch, give 96), rounded to the nearest: 7 is 0.47 of a pixel
    // and gives 0, 8 is 0.53 and gives 1, 4823 is 321.53 and gives 322.
    void twipsToPixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("under half a pixel") << 7 << 0;
        QTest::newRow("over half a pixel") << 8 << 1;
        QTest::newRow("one inch") << 1440 << 96;
        QTest::newRow("a designed width") << 4815 << 321;
        QTest::newRow("rounded up") << 4823 << 322;
        // Negatives convert by the same rule: -30 gives -2.
        QTest::newRow("negative") << -30 << -2;
    }
    void twipsToPixels()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(platform::twips(twips), pixels);
        // twipsRect converts every field the same way; x and height carry the value while y and
        // width stay 0.
        QCOMPARE(twipsRect(twips, 0, 0, twips), QRect(pixels, 0, 0, pixels));
    }

    // Values are 0x00BBGGRR, red in the low byte and blue in the third: 0x00123456 gives red 0x56,
    // green 0x34, blue 0x12.
    void rgbColours_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("black") << quint32(0x00000000) << QColor(0, 0, 0);
        QTest::newRow("red is the low byte") << quint32(0x000000FF) << QColor(255, 0, 0);
        QTest::newRow("green") << quint32(0x0000FF00) << QColor(0, 255, 0);
        QTest::newRow("blue is the high byte") << quint32(0x00FF0000) << QColor(0, 0, 255);
        QTest::newRow("mixed") << quint32(0x00123456) << QColor(0x56, 0x34, 0x12);
        QTest::newRow("designed grey") << quint32(0x00C0C0C0) << QColor(192, 192, 192);
    }
    void rgbColours()
    {
        QFETCH(quint32, value);
        QFETCH(QColor, colour);
        QCOMPARE(platform::colour(value), colour);
    }

    // A value with the top bit 0x80000000 set names a system colour by its low bits, read from the
    // application palette: 4 Button, 5 Base, 8 Text, 10 Window, 13 Highlight.
    void systemColours_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<int>("role");
        QTest::newRow("4 menu") << quint32(0x80000004) << int(QPalette::Button);
        QTest::newRow("5 window background") << quint32(0x80000005) << int(QPalette::Base);
        QTest::newRow("8 window text") << quint32(0x80000008) << int(QPalette::Text);
        QTest::newRow("10 active border") << quint32(0x8000000A) << int(QPalette::Window);
        QTest::newRow("13 highlight") << quint32(0x8000000D) << int(QPalette::Highlight);
    }
    void systemColours()
    {
        QFETCH(quint32, value);
        QFETCH(int, role);
        // Colours that no RGB reading of the value could give.
        QPalette pal = QApplication::palette();
        pal.setColor(QPalette::Button, QColor(1, 2, 3));
        pal.setColor(QPalette::Base, QColor(4, 5, 6));
        pal.setColor(QPalette::Text, QColor(7, 8, 9));
        pal.setColor(QPalette::Window, QColor(10, 11, 12));
        pal.setColor(QPalette::Highlight, QColor(13, 14, 15));
        // The palette is restored before the comparison, so a failing row does not leave the
        // application's palette changed for later tests.
        const QPalette saved = QApplication::palette();
        QApplication::setPalette(pal);
        const QColor got = colour(value);
        QApplication::setPalette(saved);
        // Compared with the palette that was set, since the colour was read while it was in force.
        QCOMPARE(got, pal.color(QPalette::ColorRole(role)));
    }

    // With no arguments designFont gives 8.25 points, neither bold nor italic; its arguments are
    // points, bold and italic, in that order.
    void designFont()
    {
        const QFont standard = platform::designFont();
        QCOMPARE(standard.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(standard.pointSizeF(), 8.25);
        QVERIFY(!standard.bold());

        const QFont heading = platform::designFont(13.5, true, true);
        QCOMPARE(heading.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(heading.pointSizeF(), 13.5);
        QVERIFY(heading.bold());
        QVERIFY(heading.italic());
    }

    // A blank that fits stays at the line's end ('aaa ' then 'bbb'); one that does not ends the
    // line and is dropped ('aaaa' then 'bb'). Of a run that overflows only the blanks that fit
    // stay, three of six in 'aaaa      bb'.
    void labelLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fits"); // the width holds this and less than one blank more
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits on one line") << "ab cd" << "ab cd" << QStringList{"ab cd"};
        // Empty text still gives one empty line, and an empty paragraph between two line breaks
        // gives one too.
        QTest::newRow("empty") << "" << "ab" << QStringList{""};
        QTest::newRow("next word goes down") << "aaa bbb" << "aaa b" << QStringList{"aaa ", "bbb"};
        QTest::newRow("blank that does not fit ends the line") << "aaaa bb" << "aaaa" << QStringList{"aaaa", "bb"};
        QTest::newRow("blanks fill the line, the word goes down")
            << "aaaa   bb" << "aaaa   " << QStringList{"aaaa   ", "bb"};
        QTest::newRow("a run of blanks ends the line where it overflows")
            << "aaaa      bb" << "aaaa   " << QStringList{"aaaa   ", "bb"};
        QTest::newRow("blanks that fit stay on the line")
            << "aa  bb" << "aa  bb" << QStringList{"aa  bb"};
        // A word wider than the width is cut where the width ends: three letters a line here, the
        // rest on the last line.
        QTest::newRow("word longer than the width is broken")
            << "abcdefgh" << "abc" << QStringList{"abc", "def", "gh"};
        QTest::newRow("long word after a short one")
            << "a bcdefgh" << "bcd" << QStringList{"a ", "bcd", "efg", "h"};
        QTest::newRow("line breaks") << "ab\ncd\n\nef" << "abcdef" << QStringList{"ab", "cd", "", "ef"};
        // Even when everything fits, a run of three blanks after a word ends the line, while two
        // blanks ('aa  bb') and leading blanks do not; a run at the very end adds no empty line.
        QTest::newRow("a run of three blanks after a word ends the line")
            << "aa   bb" << "aa   bb" << QStringList{"aa   ", "bb"};
        QTest::newRow("leading blanks indent the line") << "    aa bb" << "    aa bb" << QStringList{"    aa bb"};
        QTest::newRow("blanks at the end add no line") << "aa   " << "aa   " << QStringList{"aa   "};
        QTest::newRow("a run that overflows at the end adds no line")
            << "aaaa      " << "aaaa   " << QStringList{"aaaa   "};
        QTest::newRow("a run ends its line in a paragraph of its own")
            << "aa   bb\ncc" << "aa   bb" << QStringList{"aa   ", "bb", "cc"};
    }
    void labelLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, fits);
        QFETCH(QStringList, lines);
        const QFontMetrics fm(m_font);
        const int width = widthFor(fits);
        // The static form takes the text, metrics and width directly; the no-argument form used
        // later reads them from the label.
        const QStringList got = Label::layoutLines(text, fm, width);
        QCOMPARE(got, lines);
        // Besides the breaks, every line must fit within the width it was laid out for.
        for (const QString &line : got)
            QVERIFY2(fm.horizontalAdvance(line) <= width, qPrintable(line));
    }

    // A label holds as many lines as its height: runs of blanks that would make more
    // give way, the last first, and stay as spacing; words still wrap.
    void labelLinesWithinHeight_data()
    {
        // maxLines 0 means no limit; a positive value lets runs of blanks stop ending lines, the
        // last run first, until the count fits. Words wrap regardless, so 'aaaa bbbb' still takes
        // two lines with a limit of one.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fits");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no limit") << "aa   bb   cc" << "aa   bb   cc" << 0 << QStringList{"aa   ", "bb   ", "cc"};
        QTest::newRow("room for all") << "aa   bb   cc" << "aa   bb   cc" << 3 << QStringList{"aa   ", "bb   ", "cc"};
        QTest::newRow("the last run gives way")
            << "aa   bb   cc" << "aa   bb   cc" << 2 << QStringList{"aa   ", "bb   cc"};
        QTest::newRow("every run gives way") << "aa   bb   cc" << "aa   bb   cc" << 1 << QStringList{"aa   bb   cc"};
        QTest::newRow("words still wrap") << "aaaa bbbb" << "aaaa" << 1 << QStringList{"aaaa", "bbbb"};
        // The six-blank run cannot fit on its line, so it still ends it; only the later
        // three-blank run gives way.
        QTest::newRow("a run that overflows still ends the line")
            << "aaaa      bb   cc" << "aaaa   " << 2 << QStringList{"aaaa   ", "bb   cc"};
    }
    void labelLinesWithinHeight()
    {
        QFETCH(QString, text);
        QFETCH(QString, fits);
        QFETCH(int, maxLines);
        QFETCH(QStringList, lines);
        const QFontMetrics fm(m_font);
        QCOMPARE(Label::layoutLines(text, fm, widthFor(fits), maxLines), lines);
    }

    // The look as a layout gives it, in one call.
    void labelStyle()
    {
        // Positions and sizes are twips and the style's colours 0x00BBGGRR: fore 0x000000FF is red
        // and back 0x00C6AB97 becomes (0x97, 0xAB, 0xC6).
        QWidget window;
        window.setFont(platform::designFont());
        Label heading(&window, QStringLiteral("Label2"), QStringLiteral("Прграмма"), 0, 0, 1695, 375,
                      {.points = 13.5, .bold = true, .fore = 0x000000FF, .back = 0x00C6AB97});
        QCOMPARE(heading.font(), platform::designFont(13.5, true));
        QCOMPARE(heading.palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(heading.palette().color(QPalette::Window), QColor(0x97, 0xAB, 0xC6));
        // A back colour makes the label fill its background; without one, as in bold below, it
        // does not.
        QVERIFY(heading.autoFillBackground());

        // Bold without a size is the designed 8.25 points.
        Label bold(&window, QStringLiteral("Label1"), QStringLiteral("x"), 0, 0, 600, 255, {.bold = true});
        QCOMPARE(bold.font(), platform::designFont(8.25, true));
        QVERIFY(!bold.autoFillBackground());

        // Colours alone keep the window's font.
        window.setFont(platform::designFont(12, false, true));
        Label plain(&window, QStringLiteral("Label3"), QStringLiteral("x"), 0, 0, 600, 255, {.back = 0x00B9A726});
        // A style with only a back colour sets no font, so the label keeps the window's 12-point
        // italic one.
        QCOMPARE(plain.font(), window.font());
        QCOMPARE(plain.palette().color(QPalette::Window), QColor(0x26, 0xA7, 0xB9));
        // The text colour the style leaves out is the one inherited from the window.
        QCOMPARE(plain.palette().color(QPalette::WindowText), window.palette().color(QPalette::WindowText));
    }

    // The data control's caption shows whole between its arrows, in the designed font,
    // leading blanks included, and the four arrows are drawn alike in the button text
    // colour, as enabled buttons.
    void dataControlCaptionAndArrows_data()
    {
        // Sizes are twips: 1140 by 300 is 76 by 20 pixels, 3615 by 375 is 241 by 25. Two captions
        // begin with runs of blanks that must show as well.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("twips");
        QTest::newRow("credentials") << "Data1" << QSize(1140, 300);
        QTest::newRow("personal records") << "      <<<Личная база >>>" << QSize(3615, 375);
        QTest::newRow("passwords") << "             База паролей" << QSize(3615, 375);
    }
    void dataControlCaptionAndArrows()
    {
        QFETCH(QString, caption);
        QFETCH(QSize, twips);
        QWidget window; // with the window font of every form
        window.setFont(platform::designFont());
        window.resize(600, 100);
        auto *data = new DataControl(&window, QStringLiteral("Data1"), caption, 0, 0, twips.width(), twips.height());
        // Activating the layout gives the children their geometry without showing the window.
        data->layout()->activate();

        auto *label = data->findChild<QLabel *>(QStringLiteral("Caption"));
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->font(), platform::designFont());
        // The caption's full advance, leading blanks included, plus the label's indent must fit in
        // its contents rectangle, so no part is cut off.
        const int needed = label->fontMetrics().horizontalAdvance(caption) + label->indent();
        QVERIFY2(label->contentsRect().width() >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(label->contentsRect().width()).arg(needed)));

        QList<QToolButton *> arrows;
        // The arrows are found by these object names; each must exist and be enabled.
        for (const char *name : {"First", "Previous", "Next", "Last"}) {
            auto *b = data->findChild<QToolButton *>(QString::fromLatin1(name));
            QVERIFY2(b, name);
            QVERIFY(b->isEnabled());
            arrows.append(b);
        }
        // In order across the control, the caption between the second and the third.
        QVERIFY(arrows[0]->geometry().right() < arrows[1]->geometry().left());
        QVERIFY(arrows[1]->geometry().right() < label->geometry().left());
        QVERIFY(label->geometry().right() < arrows[2]->geometry().left());
        QVERIFY(arrows[2]->geometry().right() < arrows[3]->geometry().left());
        QVERIFY(arrows[3]->geometry().right() < data->width());

        // Only pixels exactly equal to the active ButtonText colour of the control's palette are
        // counted.
        const QColor ink = data->palette().color(QPalette::Active, QPalette::ButtonText);
        QList<int> inked;
        for (QToolButton *b : arrows) {
            // Equal sizes make the pixel counts of the four grabs comparable.
            QCOMPARE(b->size(), arrows[0]->size());
            // grab renders the button into a pixmap, so no shown window is needed.
            const QImage image = b->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixelColor(x, y) == ink;
            inked.append(count);
        }
        QVERIFY2(inked[1] > 0 && inked[2] > 0, "the previous and next arrows are drawn in the text colour");
        // Arrows that point opposite ways are drawn alike, so each pair uses the same number of
        // ink pixels.
        QCOMPARE(inked[1], inked[2]);
        QCOMPARE(inked[0], inked[3]);
        QVERIFY(inked[0] > inked[1]); // the bar of the first and the last
    }

    void labelShowsCaptionWithoutAccessMarks()
    {
        QWidget window;
        // A single '&' marks an access key and is not shown, while '&&' shows one '&'; 6000 twips,
        // 400 pixels, hold the caption on one line.
        Label label(&window, QStringLiteral("Label1"), QStringLiteral("&Name && address"), 0, 0, 6000, 600);
        label.setFont(m_font);
        QCOMPARE(label.layoutLines(), QStringList{QStringLiteral("Name & address")});
        // Narrowed to hold 'Name & ' and less than a blank more, the caption wraps after the
        // ampersand's blank.
        label.resize(widthFor(QStringLiteral("Name & ")), label.height());
        QCOMPARE(label.layoutLines(), (QStringList{"Name & ", "address"}));
        // With wrapping off the caption stays on one line whatever the width.
        label.setWrap(false);
        QCOMPARE(label.layoutLines(), QStringList{QStringLiteral("Name & address")});
    }

    void namesOfDesignedControls()
    {
        QWidget window;
        // Twips 150, 300, 1215, 375 become pixels 10, 20, 81, 25.
        QPushButton *b = makeButton(&window, QStringLiteral("cmdOK"), QStringLiteral("&OK"), 150, 300, 1215, 375);
        QCOMPARE(b->objectName(), QStringLiteral("cmdOK"));
        QCOMPARE(b->geometry(), QRect(10, 20, 81, 25));
        // 1500 by 285 twips is 100 by 19 pixels.
        QLineEdit *t = makeTextBox(&window, QStringLiteral("Text1"), 0, 0, 1500, 285);
        QCOMPARE(t->objectName(), QStringLiteral("Text1"));
        QCOMPARE(t->size(), QSize(100, 19));
        // elementName puts the index in brackets after the name.
        QCOMPARE(elementName(QStringLiteral("Number"), 7), QStringLiteral("Number(7)"));
    }

    // The rule that keeps a secret box's selection out of the primary selection: an
    // offered text is taken back when it is what such a box has selected now.
    void secretSelection()
    {
        // Only boxes passed to keepOutOfPrimarySelection count; the plain box holds the same text
        // to show that its selection does not.
        QWidget window;
        auto *secret = makeTextBox(&window, QStringLiteral("Text2"), 0, 0, 3000, 285);
        QLineEdit *plain = makeTextBox(&window, QStringLiteral("Text1"), 0, 300, 3000, 285);
        keepOutOfPrimarySelection(secret);
        const QString text = QStringLiteral("тайна 42");
        secret->setText(text);
        plain->setText(text);
        // The text matches the secret box's, but nothing is selected in it.
        QVERIFY(!isSecretSelection(text)); // nothing selected
        plain->selectAll();
        QVERIFY(!isSecretSelection(text)); // another box's selection
        secret->setFocus();
        // End, then Shift+Left twice, selects the last two characters, '42'.
        QTest::keyClick(secret, Qt::Key_End);
        QTest::keyClick(secret, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(secret, Qt::Key_Left, Qt::ShiftModifier);
        QVERIFY(isSecretSelection(QStringLiteral("42")));
        // Only the exact selected text counts: the whole text, part of the selection and an empty
        // string do not.
        QVERIFY(!isSecretSelection(text));
        QVERIFY(!isSecretSelection(QStringLiteral("4")));
        QVERIFY(!isSecretSelection(QString()));
        secret->deselect();
        QVERIFY(!isSecretSelection(QStringLiteral("42")));
        secret->selectAll();
        QVERIFY(isSecretSelection(text));
        // Once the box is deleted its selection no longer counts, even for the text it last had
        // selected.
        delete secret;
        QVERIFY(!isSecretSelection(text));
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
