/*
 * Builds the parts the record-book windows share: a table spec from field names, a client area
 * laid out under an optional menu bar, the data control on the window's configured source, and
 * rows of labels with bound text boxes. A window adds its menus before calling setClient, and adds
 * its data control before its boxes, since each box is bound to that control.
 */
#include "records/BookWindow.h"

#include "platform/DataControl.h"
#include "platform/Units.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

using namespace platform;

namespace records {

TableSpec tableOf(const char *table, const QStringList &fields)
{
    TableSpec made;
    made.name = QString::fromUtf8(table);
    for (const QString &field : fields) {
        // Fields are compared without case and the first spelling is kept, so {"e-mail", "E-Mail"}
        // yields one field.
        if (!made.fields.contains(field, Qt::CaseInsensitive))
            made.fields.append(field);
    }
    return made;
}

void clearBoxes(std::initializer_list<QLineEdit *> boxes)
{
    for (QLineEdit *box : boxes)
        box->setText(QStringLiteral(" "));
}

BookWindow::BookWindow(const char *name)
    : Form(QString::fromLatin1(name))
{
}

void BookWindow::setClient(QWidget *area, int width, int height)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar joins the layout only if addMenu made it before this call; a bar made later is not
    // put into this layout.
    if (menuBar)
        layout->setMenuBar(menuBar);
    layout->addWidget(area);
    setClientUnderMenuBar(this, menuBar, width, height);
}

QMenu *BookWindow::addMenu(const char *name, const QString &caption)
{
    if (!menuBar)
        menuBar = makeMenuBar(this);
    return platform::addMenu(menuBar, QString::fromLatin1(name), caption);
}

DataControl *BookWindow::addData(QWidget *parent, const char *name, const QString &caption,
                                 int x, int y, int width, int height)
{
    auto *data = new DataControl(parent, QString::fromLatin1(name), caption, x, y, width, height);
    // The source is looked up by the window's form name, so each window reads its own settings
    // entry.
    const RecordSource source = settings::recordSource(formName());
    data->setSource(source.database, source.recordSource);
    addDataControl(data);
    return data;
}

QHash<QString, QLineEdit *> BookWindow::addBoundBoxes(
    QWidget *parent, DataControl *data, std::span<const BoundBox> boxes,
    const std::function<void(Label *)> &styleLabel,
    const std::function<std::shared_ptr<FieldCodec>(const QString &)> &codecOf)
{
    QHash<QString, QLineEdit *> made;
    // n numbers the labels Label1, Label2 and so on. With kBoxHeight 285 and kLabelHeight 255,
    // each label sits (285 - 255) / 2 = 15 twips below its row's top, e.g. at 255 for a row at
    // 240.
    int n = 0;
    for (const BoundBox &b : boxes) {
        // The label's text sits level with the text in the box.
        auto *label = new Label(parent, QStringLiteral("Label%1").arg(++n), QString::fromUtf8(b.label),
                                b.labelX, b.top + (kBoxHeight - kLabelHeight) / 2, b.labelWidth,
                                kLabelHeight);
        if (styleLabel)
            styleLabel(label);
        const QString name = QString::fromLatin1(b.box);
        QLineEdit *box = makeTextBox(parent, name, b.boxX, b.top, b.boxWidth, kBoxHeight);
        const QString field = QString::fromUtf8(b.field);
        // Without codecOf the field is bound with a null codec; the box's designed name keys the
        // returned hash.
        data->bind(box, field, codecOf ? codecOf(field) : nullptr);
        made.insert(name, box);
    }
    return made;
}

void BookWindow::backToMenu()
{
    backToMainMenu(this);
}

} // namespace records
