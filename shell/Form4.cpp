#include "shell/Form4.h"

#include "platform/DataControl.h"
#include "platform/PasswordHash.h"
#include "platform/Settings.h"
#include "platform/Units.h"
#include "platform/Vault.h"
#include "shell/HelpForm4.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace platform;

namespace shell {

namespace {
// Whether the control's current record is the one the login checks: the first.
bool isLoginRecord(QSqlDatabase db, const DataControl *data)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT min(rowid) FROM %1").arg(quoteIdentifier(data->recordSource()))) || !q.next())
        return false;
    const QVariant first = q.value(0);
    return first.isNull() ? data->isNewRecord() : first.toLongLong() == data->currentRowId();
}
} // namespace

Form4::Form4()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral(" ВНИМАНИЕ !!!  Смена пароля ..."));
    setClientTwips(5415, 2310);

    Picture1 = new PictureBox(this, QStringLiteral("Picture1"), QStringLiteral(":/pictures/form4.jpg"),
                              3720, 120, 1575, 1935);

    Label2 = new Label(this, QStringLiteral("Label2"), QStringLiteral("Имя пользователя :"), 840, 120, 2055, 255,
                       {.bold = true, .fore = 0x000000FF});
    Text2 = makeTextBox(this, QStringLiteral("Text2"), 240, 360, 3255, 285);

    Label1 = new Label(this, QStringLiteral("Label1"), QStringLiteral("Новый пароль :"), 840, 720, 1815, 255,
                       {.points = 9.75, .bold = true, .fore = 0x000000FF});
    Text1 = makeTextBox(this, QStringLiteral("Text1"), 240, 960, 3255, 285);
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // '*'
    Text1->setAttribute(Qt::WA_InputMethodEnabled, false);

    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("&Сменить"), 240, 1320, 1215, 375);
    Command2 = makeButton(this, QStringLiteral("Command2"), QStringLiteral("&Отмена"), 1920, 1320, 1335, 375);
    Command3 = makeButton(this, QStringLiteral("Command3"), QStringLiteral("&Помощь"), 960, 1800, 1575, 375);

    // The data control lies over the picture, so its arrows stay usable.
    Data1 = new DataControl(this, QStringLiteral("Data1"), QStringLiteral("Data1"), 3960, 960, 1140, 300);
    const RecordSource source = settings::recordSource(QString::fromLatin1(kName));
    Data1->setSource(source.database, source.recordSource);
    Data1->bind(Text2, QStringLiteral("userName"));
    Data1->bind(Text1, QStringLiteral("pass"), std::make_shared<PasswordHashCodec>());
    addDataControl(Data1);
    // "&Сменить" stores a change at once; the end of the program never writes what is
    // still pending here, so "&Отмена" followed by the end does not empty the password.
    // A move to another record and the window's title-bar close still write it.
    Data1->setWritesAtProgramEnd(false);
    // A new login password wraps the password keeper's key again, in the transaction
    // that stores the new hash.
    Data1->setWriteGuard([this](QSqlDatabase db, const QHash<QString, QString> &edited,
                                const std::function<bool()> &write) {
        const auto pass = edited.constFind(QStringLiteral("pass"));
        if (pass == edited.cend() || !isLoginRecord(db, Data1))
            return write();
        return vault::rewrapWith(db, *pass, write);
    });

    platform::setTabOrder({Text1, Command1, Command2, Picture1, Command3, Text2});
    Text1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form4::Command3_Click);
}

TableSpec Form4::defaultTable()
{
    return {QStringLiteral("credentials"), {QStringLiteral("userName"), QStringLiteral("pass")}, true};
}

void Form4::Command1_Click()
{
    // The change is stored now, not at the end of the run; when it cannot be, the
    // window says why and stays, so the user can try again.
    if (!Data1->writePending())
        return;
    forms().hide(QString::fromLatin1(kName));
}

void Form4::Command2_Click()
{
    Text1->setText(QString());
    forms().hide(QString::fromLatin1(kName));
}

void Form4::Command3_Click()
{
    forms().show(QString::fromLatin1(HelpForm4::kName));
}

} // namespace shell
