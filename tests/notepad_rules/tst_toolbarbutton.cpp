// The toolbar's image buttons: the mouse rule as a table of (buttons, X, Y) over a
// picture's size, and one image driven with mouse events: pressed and raised looks,
// the wider pressed new-document picture, the click after the raised picture is back,
// and the keyboard focus left where it was.
#include "notepad/ImageButton.h"
#include "notepad/ToolbarRules.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

using namespace notepad;
using toolbar::Look;

namespace {

// Loads a bitmap from the resources' pictures folder; a holder with no such file gives a null
// pixmap, so the sizes and looks the tests below check come from these files.
QPixmap picture(const QString &holder)
{
    return QPixmap(QStringLiteral(":/pictures/%1.bmp").arg(holder));
}

// A button from its two holders, on a window of its own.
struct Bench {
    // Parent of the button, so the button is deleted with the Bench; it is never shown, as
    // sendEvent hands the mouse events straight to the button.
    QWidget window;
    ImageButton *button;
    // Counts clicked signals, so a test can tell a gesture that clicked from one that did not.
    int clicks = 0;
    // Starts true, so a false value proves the clicked handler ran and saw the raised look at that
    // moment.
    bool pressedAtClick = true;

    // The last two arguments are the position in twips (840 gives 56 pixels in
    // clickLeavesTheFocus), so 0, 0 puts the button at the window's corner; Up names the raised
    // picture and Dn the pressed one.
    explicit Bench(const QString &name)
    {
        button = new ImageButton(&window, name, picture(name + QStringLiteral("Up")), picture(name + QStringLiteral("Dn")), 0, 0);
        window.resize(200, 100);
        // The button is the connection's context, so the handler goes with it; the captured this
        // outlives the button, as the window that owns it is a member.
        QObject::connect(button, &ImageButton::clicked, button, [this] {
            ++clicks;
            pressedAtClick = button->showsPressed();
        });
    }

    // Builds the event at a point in the button's own pixels, with its global point mapped from
    // it, and delivers it at once, so the state can be checked on the next line; button_ is the
    // button that changed and held the set down after the event.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button_, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), button->mapToGlobal(QPointF(at)), button_, held, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
    // As in Qt's own events, a press counts its button among those held.
    void press(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::MouseButtons held = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, at, b, held);
    }
    // A move changes no button; held alone tells the rule which buttons are down.
    void moveTo(QPoint at, Qt::MouseButtons held = Qt::LeftButton) { send(QEvent::MouseMove, at, Qt::NoButton, held); }
    // After a release the released button is no longer held, so with one button down nothing
    // remains.
    void release(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::MouseButtons held = Qt::NoButton)
    {
        send(QEvent::MouseButtonRelease, at, b, held);
    }
};

} // namespace

// Lets QTest keep std::optional<Look> in a data column and compare it with QCOMPARE.
Q_DECLARE_METATYPE(std::optional<notepad::toolbar::Look>)

class TestToolbarButton : public QObject
{
    Q_OBJECT

private slots:
    // X, Y and widths are twips, 15 to a pixel: 360 is the 24-pixel open picture, 375 the 25-pixel
    // cut one, and mouseRule fixes the height at 330, 22 pixels. buttons is the mask of held mouse
    // buttons: 1 left, 2 right, 4 middle.
    void mouseRule_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<int>("width");
        QTest::addColumn<std::optional<Look>>("look");

        // none is the empty optional: the rule gives no look, and the button keeps the one it has.
        const std::optional<Look> pressed = Look::Pressed, raised = Look::Raised, none;
        const int open = 360, cut = 375, newRaised = 360, newPressed = 375;
        // The rows mark the edges: X 0 is out and X 15 in, X 360 on a 360 width is in and 375 out,
        // Y 0 and Y 330 are in, Y 345 and -15 out.
        QTest::newRow("middle of the image") << 1 << 180.f << 165.f << open << pressed;
        QTest::newRow("leftmost column is outside") << 1 << 0.f << 165.f << open << raised;
        QTest::newRow("second column is inside") << 1 << 15.f << 165.f << open << pressed;
        QTest::newRow("top row is inside") << 1 << 180.f << 0.f << open << pressed;
        QTest::newRow("one pixel right is inside") << 1 << 360.f << 165.f << open << pressed;
        QTest::newRow("one pixel below is inside") << 1 << 180.f << 330.f << open << pressed;
        QTest::newRow("two pixels right") << 1 << 375.f << 165.f << open << raised;
        QTest::newRow("two pixels below") << 1 << 180.f << 345.f << open << raised;
        QTest::newRow("above") << 1 << 180.f << -15.f << open << raised;
        QTest::newRow("left") << 1 << -15.f << 165.f << open << raised;
        // Even half a twip past the width is outside.
        QTest::newRow("just past the right edge") << 1 << 360.5f << 165.f << open << raised;
        QTest::newRow("wide image, one pixel right") << 1 << 375.f << 165.f << cut << pressed;
        // The new-document button has two widths: X 361 to 375 is inside only while the wider
        // pressed picture is shown.
        QTest::newRow("new, pressed picture, X 375") << 1 << 375.f << 165.f << newPressed << pressed;
        QTest::newRow("new, pressed picture, X 361") << 1 << 361.f << 165.f << newPressed << pressed;
        QTest::newRow("new, raised picture, X 361") << 1 << 361.f << 165.f << newRaised << raised;
        QTest::newRow("new, raised picture, X 375") << 1 << 375.f << 165.f << newRaised << raised;
        // Only the left button alone gives a look: no button, right, middle, and left together
        // with another all give none, wherever the pointer is.
        QTest::newRow("no button") << 0 << 180.f << 165.f << open << none;
        QTest::newRow("right inside") << 2 << 180.f << 165.f << open << none;
        QTest::newRow("right far outside") << 2 << 5000.f << -900.f << open << none;
        QTest::newRow("middle") << 4 << 180.f << 165.f << open << none;
        QTest::newRow("left and right") << 3 << 180.f << 165.f << open << none;
        QTest::newRow("left and middle, outside") << 5 << -15.f << 165.f << open << none;
    }
    // The height stays 330 for every row; only the width changes from picture to picture.
    void mouseRule()
    {
        QFETCH(int, buttons);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(int, width);
        QFETCH(std::optional<Look>, look);
        QCOMPARE(toolbar::lookAfterMove(buttons, x, y, width, 330), look);
    }

    // Sizes in pixels; only the new-document picture is a column wider when pressed.
    void picturesAsDesigned_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QSize>("raised");
        QTest::addColumn<QSize>("pressed");
        QTest::newRow("new") << QStringLiteral("imgFileNewButton") << QSize(24, 22) << QSize(25, 22);
        QTest::newRow("open") << QStringLiteral("imgFileOpenButton") << QSize(24, 22) << QSize(24, 22);
        QTest::newRow("cut") << QStringLiteral("imgCutButton") << QSize(25, 22) << QSize(25, 22);
        QTest::newRow("copy") << QStringLiteral("imgCopyButton") << QSize(25, 22) << QSize(25, 22);
        QTest::newRow("paste") << QStringLiteral("imgPasteButton") << QSize(25, 22) << QSize(25, 22);
    }
    void picturesAsDesigned()
    {
        QFETCH(QString, button);
        QFETCH(QSize, raised);
        QFETCH(QSize, pressed);
        // A missing resource loads as a null image, whose size fails the comparisons below.
        const QImage up(QStringLiteral(":/pictures/%1Up.bmp").arg(button));
        const QImage dn(QStringLiteral(":/pictures/%1Dn.bmp").arg(button));
        QCOMPARE(up.size(), raised);
        QCOMPARE(dn.size(), pressed);
        // A colour count above zero means an indexed image, here with at most 16 entries in its
        // table.
        QVERIFY(up.colorCount() > 0 && up.colorCount() <= 16);
        QVERIFY(dn.colorCount() > 0 && dn.colorCount() <= 16);
        // Raised: face-coloured corner, black outline, white highlight, dark grey shadow.
        const QRgb face = qRgb(192, 192, 192), black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), shadow = qRgb(128, 128, 128);
        // Both w and h come from the raised picture; the pressed one is dx wider.
        const int w = up.width(), h = up.height();
        QCOMPARE(up.pixel(0, 0), face);
        QCOMPARE(up.pixel(1, 0), black);
        QCOMPARE(up.pixel(1, 1), white);
        // The shadow is two pixels thick, one line inside the other at the lower right.
        QCOMPARE(up.pixel(w - 2, h - 2), shadow);
        QCOMPARE(up.pixel(w - 3, h - 3), shadow);
        // Pressed: a dark grey line inside the outline, the whole face one pixel lower
        // and further right (after the new-document picture's extra column).
        const int dx = dn.width() - up.width();
        QCOMPARE(dn.pixel(dx + 1, 1), shadow);
        QCOMPARE(dn.pixel(dx + 1, 0), black);
        // The extra leftmost column of the wider pressed picture shows the face colour; row 11 is
        // halfway down its 22 rows.
        if (dx)
            QCOMPARE(dn.pixel(0, 11), face);
        // Each inner pixel of the raised picture, X 3 to w-5 and Y 3 to h-5 so outlines and
        // shadows stay out, must reappear one pixel lower and 1+dx further right; for the
        // new-document picture raised (3, 3) is compared with pressed (5, 4). The largest pressed
        // X, w-4+dx, stays inside its w+dx width.
        bool glyphMoved = true;
        for (int y = 3; y < h - 4; ++y) {
            for (int x = 3; x < w - 4; ++x)
                glyphMoved = glyphMoved && up.pixel(x, y) == dn.pixel(x + 1 + dx, y + 1);
        }
        QVERIFY(glyphMoved);
    }

    void dragOffAndBack()
    {
        Bench bench(QStringLiteral("imgCopyButton"));
        ImageButton *b = bench.button;
        // The button takes the size of its raised picture, 25 by 22 for copy.
        QCOMPARE(b->size(), QSize(25, 22));
        QCOMPARE(b->objectName(), QStringLiteral("imgCopyButton"));

        // Pixel (12, 10) lies in the picture's middle; pixel 40 lies past its 25 columns.
        bench.press({12, 10});
        QVERIFY(b->showsPressed());
        bench.moveTo({40, 10});
        QVERIFY(!b->showsPressed());
        bench.moveTo({12, 10});
        QVERIFY(b->showsPressed());
        bench.release({12, 10});
        QVERIFY(!b->showsPressed());
        // Released over the picture after coming back to it: one click.
        QCOMPARE(bench.clicks, 1);
        QVERIFY(!bench.pressedAtClick); // raised again before the command

        // Released off the image: raised, and no command.
        bench.press({12, 10});
        bench.moveTo({40, 10});
        bench.release({40, 10});
        QVERIFY(!b->showsPressed());
        QCOMPARE(bench.clicks, 1);
    }

    // A double-click comes as press, release, a second press with its double-click, and
    // release: one click, the picture raised at the end.
    void doubleClickIsOneClick()
    {
        // The first press and release give the one click the whole double-click counts for.
        Bench bench(QStringLiteral("imgCutButton"));
        bench.press({12, 10});
        bench.release({12, 10});
        QCOMPARE(bench.clicks, 1);
        bench.press({12, 10});
        // After the second press and its double-click event, the release adds no click.
        bench.send(QEvent::MouseButtonDblClick, {12, 10}, Qt::LeftButton, Qt::LeftButton);
        bench.release({12, 10});
        QCOMPARE(bench.clicks, 1);
        QVERIFY(!bench.button->showsPressed());
        // Without the second press, as some platforms deliver it.
        bench.send(QEvent::MouseButtonDblClick, {12, 10}, Qt::LeftButton, Qt::LeftButton);
        bench.release({12, 10});
        QCOMPARE(bench.clicks, 1);
        // A plain press and release afterwards still clicks, so neither double-click sequence
        // leaves the button swallowing later clicks.
        bench.press({12, 10});
        bench.release({12, 10});
        QCOMPARE(bench.clicks, 2);
    }

    void otherButtonsAndHover()
    {
        // The paste picture is 25 by 22 pixels, so (500, -300) and (500, 10) lie far outside it.
        Bench bench(QStringLiteral("imgPasteButton"));
        ImageButton *b = bench.button;

        // Moving with no button held changes nothing.
        bench.moveTo({12, 10}, Qt::NoButton);
        QVERIFY(!b->showsPressed());

        // The right button presses it, and moves while it is held change nothing.
        bench.press({12, 10}, Qt::RightButton, Qt::RightButton);
        // The right button shows the pressed look too, though it never clicks.
        QVERIFY(b->showsPressed());
        // A held mask of 2 gives no look under the rule, so even far off the picture the look
        // stays.
        bench.moveTo({500, -300}, Qt::RightButton);
        QVERIFY(b->showsPressed());
        // Releasing the right button raises the picture but gives no click: only the left button
        // clicks.
        bench.release({12, 10}, Qt::RightButton);
        QVERIFY(!b->showsPressed());
        QCOMPARE(bench.clicks, 0);

        // Left and right together: moves change nothing.
        bench.press({12, 10});
        // The second press brings the held mask to 3, left and right.
        bench.press({12, 10}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
        // Mask 3 gives no look, so moving off the picture keeps it pressed.
        bench.moveTo({500, 10}, Qt::LeftButton | Qt::RightButton);
        QVERIFY(b->showsPressed());
        // Releasing the right button with the left still held raises the picture all the same.
        bench.release({500, 10}, Qt::RightButton, Qt::LeftButton);
        QVERIFY(!b->showsPressed());
        // A move with the left alone held is back under the rule and presses the picture again.
        bench.moveTo({12, 10});
        QVERIFY(b->showsPressed());
        bench.release({12, 10});
        // The left release over the picture is the one click of this test.
        QCOMPARE(bench.clicks, 1);
    }

    void newButtonIsWiderWhilePressed()
    {
        // The new-document button is 24 pixels wide raised and 25 pressed; pixel p here stands for
        // X 15p in the rule, as the comments below show.
        Bench bench(QStringLiteral("imgFileNewButton"));
        ImageButton *b = bench.button;
        QCOMPARE(b->width(), 24);

        // Pressing swaps in the wider pressed picture and widens the button with it.
        bench.press({5, 10});
        QCOMPARE(b->width(), 25);
        bench.moveTo({25, 10}); // X 375: still inside the wider picture
        QVERIFY(b->showsPressed());
        // Pixel 26 is X 390, past 375: raised, and back to 24 pixels.
        bench.moveTo({26, 10});
        QVERIFY(!b->showsPressed());
        QCOMPARE(b->width(), 24);
        bench.moveTo({25, 10}); // X 375 over the narrower picture: stays raised
        QVERIFY(!b->showsPressed());
        bench.moveTo({24, 10}); // X 360
        QVERIFY(b->showsPressed());
        bench.moveTo({0, 10}); // the leftmost column
        QVERIFY(!b->showsPressed());
        bench.moveTo({1, 0}); // the top row
        QVERIFY(b->showsPressed());
        // The click comes, and the button narrows again to its raised width.
        bench.release({24, 10}); // over the wider picture shown at release
        QCOMPARE(b->width(), 24);
        QCOMPARE(bench.clicks, 1);
    }

    // A shown window, unlike Bench, since focus only moves among widgets of the active window.
    void clickLeavesTheFocus()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *strip = new QWidget(&window);
        // A strip 25 pixels high holds the 22-pixel button, and the line edit sits below it.
        strip->setFixedHeight(25);
        auto *text = new QLineEdit(&window);
        layout->addWidget(strip);
        layout->addWidget(text);
        auto *button = new ImageButton(strip, QStringLiteral("imgCutButton"), picture(QStringLiteral("imgCutButtonUp")),
                                       picture(QStringLiteral("imgCutButtonDn")), 840, 0);
        // 840 twips across is 56 pixels, at 15 twips to a pixel.
        QCOMPARE(button->pos(), QPoint(56, 0));
        int clicks = 0;
        connect(button, &ImageButton::clicked, this, [&] { ++clicks; });
        window.show();
        // Focus is given only within an active window, so the test waits for one; QTRY_VERIFY then
        // waits for the focus change to arrive.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        text->setFocus();
        QTRY_VERIFY(text->hasFocus());

        // QTest::mouseClick sends the press and release at pixel (12, 10), inside the 25-by-22 cut
        // picture.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(12, 10));
        QCOMPARE(clicks, 1);
        QVERIFY(text->hasFocus());
        // With NoFocus the button cannot take the focus from the line edit.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
};

// QTEST_MAIN makes the QApplication that the windows and sendEvent need.
QTEST_MAIN(TestToolbarButton)
#include "tst_toolbarbutton.moc"
