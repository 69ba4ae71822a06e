#include "notepad/frmFind.h"

#include "notepad/EditCommands.h"
#include "notepad/MDINOTE1.h"
#include "platform/Controls.h"
#include "platform/Units.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

using namespace platform;

namespace notepad {

namespace {
constexpr quint32 kMenuColour = 0x80000004;
constexpr quint32 kWindowText = 0x80000008;

// The flat look with the menu's back and the window text's colour.
void flatSystemColours(QWidget *w)
{
    fillBack(w, kMenuColour);
    paintText(w, kWindowText);
}

// The flat border of every control of the dialog: one line, no relief.
const QString kFlatBorder = QStringLiteral("1px solid palette(shadow)");

// A flat frame: its whole area in its back colour, one line around it, its caption on
// that line at the top left.
class FlatFrame : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QFontMetrics metrics = fontMetrics();
        p.setPen(palette().color(QPalette::Shadow));
        p.drawRect(rect().adjusted(0, metrics.height() / 2, -1, -1));
        const QString caption = title();
        const QRect text(metrics.averageCharWidth(), 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
        p.fillRect(text, palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(text, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
    }
};
} // namespace

frmFind::frmFind()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("Поик"));
    // No font of its own: the dialog and its controls are in the application's default font.
    setClientTwips(4680, 1590);
    placeTwips(3375, 3840);

    Label1 = new Label(this, QStringLiteral("Label1"), QStringLiteral("&Искать :"), 120, 180, 855, 255);
    Label1->setBackColour(kMenuColour);
    Label1->setForeColour(kWindowText);
    Text1 = makeTextBox(this, QStringLiteral("Text1"), 1020, 120, 2295, 315);
    Text1->setStyleSheet(QStringLiteral("QLineEdit { border: %1; }").arg(kFlatBorder));
    Label1->setBuddy(Text1);

    Frame1 = new FlatFrame(QStringLiteral("Искать по тексту :"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 600, 3195, 855));
    Frame1->setFlat(true);
    flatSystemColours(Frame1);

    const QString captions[2] = {QStringLiteral("&Вверх"), QStringLiteral("&Вниз")};
    const int lefts[2] = {240, 1680};
    for (int i = 0; i < 2; ++i) {
        auto *option = new QRadioButton(captions[i], Frame1);
        option->setObjectName(elementName(QStringLiteral("optDirection"), i));
        option->setGeometry(twipsRect(lefts[i], 360, 1215, 315));
        flatSystemColours(option);
        optDirection[i] = option;
    }
    optDirection[1]->setChecked(true);
    // An option's click is its becoming selected, however that comes: the mouse, the
    // keyboard, an assistive technology or code.
    for (int i = 0; i < 2; ++i) {
        connect(optDirection[i], &QRadioButton::toggled, this, [this, i](bool selected) {
            if (selected)
                optDirection_Click(i);
        });
    }

    cmdFind = makeButton(this, QStringLiteral("cmdFind"), QStringLiteral("&Искать"), 3480, 120, 1095, 375);
    cmdcancel = makeButton(this, QStringLiteral("cmdcancel"), QStringLiteral("&Отмена"), 3480, 600, 1095, 375);
    // Flat buttons: one face colour, no gradient and no raised edge; pressed, a darker face.
    for (QPushButton *b : {cmdFind, cmdcancel}) {
        b->setStyleSheet(QStringLiteral("QPushButton { border: %1; background: palette(button); }"
                                        "QPushButton:pressed { background: palette(mid); }")
                             .arg(kFlatBorder));
    }
    cmdFind->setDefault(true);
    setDefaultButton(cmdFind);
    setCancelButton(cmdcancel);

    platform::setTabOrder({Text1, Label1, Frame1, optDirection[1], optDirection[0], cmdFind, cmdcancel});
    // The focus starts in the find box; activated again, the dialog gives it back to the
    // control that had it last (each window keeps its own focus).
    Text1->setFocus();

    connect(Text1, &QLineEdit::textChanged, this, &frmFind::Text1_Change);
    Text1->installEventFilter(this);
    connect(cmdFind, &QPushButton::clicked, this, &frmFind::cmdFind_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &frmFind::cmdcancel_Click);
}

void frmFind::Form_Load()
{
    cmdFind->setEnabled(false);
    MDINOTE1::findState().findDirection = 1;
}

bool frmFind::eventFilter(QObject *watched, QEvent *event)
{
    // Alt with a key that is no access key of the dialog types nothing.
    if (watched == Text1 && event->type() == QEvent::KeyPress && edit::typedWithAlt(static_cast<QKeyEvent *>(event)))
        return true;
    return Form::eventFilter(watched, event);
}

void frmFind::Text1_Change()
{
    cmdFind->setEnabled(!Text1->text().isEmpty());
}

void frmFind::optDirection_Click(int index)
{
    MDINOTE1::findState().findDirection = index;
}

void frmFind::cmdFind_Click()
{
    MDINOTE1::findState().findText = Text1->text();
    MDINOTE1::FindNextMatch();
}

void frmFind::cmdcancel_Click()
{
    forms().unload(formName());
}

} // namespace notepad
