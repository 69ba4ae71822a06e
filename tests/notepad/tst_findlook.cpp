// The find dialog's look: every control flat, the frame, its options and the label on
// one back colour, the buttons with one flat face and a single line around them.
#include "notepad/frmFind.h"
#include "platform/Controls.h"
#include "platform/Units.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class TestFindLook : public QObject
{
    Q_OBJECT

    // The colours of the widget's pixels at the points, as drawn on the screen.
    static QList<QRgb> colours(QWidget *widget, const QList<QPoint> &points)
    {
        const QImage image = widget->grab().toImage();
        QList<QRgb> found;
        for (const QPoint &p : points)
            found << image.pixel(p);
        return found;
    }

private slots:
    void everyControlIsFlat()
    {
        notepad::frmFind dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRgb back = platform::colour(0x80000004).rgb();

        // The frame's inside, below its options and beside them, is the back of the label
        // and of the options: one plane, no lighter panel.
        QGroupBox *frame = dialog.Frame1;
        const int w = frame->width(), h = frame->height();
        for (const QRgb c : colours(frame, {{4, h - 4}, {w / 2, h - 4}, {w - 4, h - 4}, {w - 4, h / 2}}))
            QCOMPARE(c, back);
        for (QWidget *other : std::initializer_list<QWidget *>{dialog.Label1, dialog.optDirection[0], dialog.optDirection[1]})
            QCOMPARE(colours(other, {{other->width() - 2, 1}}).constFirst(), back);
        // One dark line around the frame.
        const QRgb line = frame->palette().color(QPalette::Shadow).rgb();
        for (const QRgb c : colours(frame, {{0, h / 2}, {w - 1, h / 2}, {w / 2, h - 1}}))
            QCOMPARE(c, line);

        // Each button: one face colour from top to bottom beside its caption, and a
        // single line around it, no raised edge.
        for (QPushButton *button : {dialog.cmdFind, dialog.cmdcancel}) {
            const int bw = button->width(), bh = button->height();
            QList<QPoint> face;
            for (int y = 2; y < bh - 2; ++y)
                face << QPoint(3, y) << QPoint(bw - 4, y);
            const QList<QRgb> faces = colours(button, face);
            for (const QRgb c : faces)
                QCOMPARE(c, faces.constFirst());
            for (const QRgb c : colours(button, {{0, bh / 2}, {bw - 1, bh / 2}, {bw / 2, 0}, {bw / 2, bh - 1}}))
                QCOMPARE(c, button->palette().color(QPalette::Shadow).rgb());
        }
    }
};

QTEST_MAIN(TestFindLook)
#include "tst_findlook.moc"
