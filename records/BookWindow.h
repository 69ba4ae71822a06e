#pragma once
// What the windows of the record books share: a client area under an optional menu
// bar, labelled text boxes bound field by field to the window's data control, the
// clear command and the way back to the main menu.
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/Settings.h"

#include <QHash>
#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;

namespace platform {
class DataControl;
class FieldCodec;
} // namespace platform

namespace records {

// One text box of a book with the label beside it: the box's designed name, its
// bound field, the label's caption, and their places in twips on one row.
struct BoundBox {
    const char *box;
    const char *field;
    const char *label;
    int labelX;
    int labelWidth;
    int boxX;
    int boxWidth;
    int top;
};

inline constexpr int kBoxHeight = 285;
inline constexpr int kLabelHeight = 255;

// A book's table: its name and every field once, in the order given.
platform::TableSpec tableOf(const char *table, const QStringList &fields);
// The same for rows that each name their bound field (`field`): boxes, days.
template <typename Rows>
platform::TableSpec tableOf(const char *table, const Rows &rows)
{
    QStringList fields;
    for (const auto &row : rows)
        fields.append(QString::fromUtf8(row.field));
    return tableOf(table, fields);
}

// Writes one blank into each box, one after another; the blanks are edits of the
// current record like any typed text.
void clearBoxes(std::initializer_list<QLineEdit *> boxes);

class BookWindow : public platform::Form
{
    Q_OBJECT
public:
    QMenuBar *menuBar = nullptr;

protected:
    explicit BookWindow(const char *name);

    // Puts the area that holds the controls under the menu bar (when there is one) and
    // gives it the designed client size.
    void setClient(QWidget *area, int width, int height);

    // A drop-down at the end of the window's menu bar, which it makes first when the
    // window has none; its items come from platform::addItem and platform::addSeparator.
    QMenu *addMenu(const char *name, const QString &caption);

    // The window's data control on the database file and record source of its settings.
    platform::DataControl *addData(QWidget *parent, const char *name, const QString &caption,
                                   int x, int y, int width, int height);

    // The boxes with their labels ("Label1", "Label2", ... in the order given), each bound
    // to its field; codecOf may give a field its codec. Returns the boxes by name.
    QHash<QString, QLineEdit *> addBoundBoxes(
        QWidget *parent, platform::DataControl *data, std::span<const BoundBox> boxes,
        const std::function<void(platform::Label *)> &styleLabel,
        const std::function<std::shared_ptr<platform::FieldCodec>(const QString &field)> &codecOf = {});

    // Show the main menu, then hide this window.
    void backToMenu();
};

} // namespace records
