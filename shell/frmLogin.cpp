#include "shell/frmLogin.h"

#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/PasswordHash.h"
#include "platform/Vault.h"
#include "shell/Form4.h"
#include "shell/FormLoad1.h"
#include "shell/HelpLogin.h"
#include "shell/MnuBook.h"

#include <QLineEdit>
#include <QPushButton>

using namespace platform;

namespace shell {

namespace {
constexpr quint32 kBack = 0x00B9A726;
}

frmLogin::frmLogin()
    : Form(QString::fromLatin1(kName))
{
    setWindowTitle(QStringLiteral("Проверка прав доступа !!!"));
    setClientTwips(6255, 2415);
    placeTwips(3045, 3390);
    setBackColour(kBack);
    setBorder(Border::FixedDialog);

    Picture1 = new PictureBox(this, QStringLiteral("Picture1"), QStringLiteral(":/pictures/login.gif"),
                              120, 120, 1575, 1095);

    lblLabels[2] = new Label(this, elementName(QStringLiteral("lblLabels"), 2),
                             QStringLiteral("&Имя пользователя:"), 1920, 240, 1650, 270, {.back = kBack});
    Text1 = makeTextBox(this, QStringLiteral("Text1"), 3600, 240, 2295, 285);

    lblLabels[1] = new Label(this, elementName(QStringLiteral("lblLabels"), 1),
                             QStringLiteral("&Пароль:"), 1920, 720, 1080, 270, {.back = kBack});
    txtPassword = makeTextBox(this, QStringLiteral("txtPassword"), 3600, 600, 2325, 315);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // '*'
    txtPassword->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The boxes take whatever the credentials window can store.
    setNoLengthLimit(Text1);
    setNoLengthLimit(txtPassword);

    cmdOK = makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("Вход"), 2880, 1320, 1140, 390);
    cmdCancel = makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Выход"), 4320, 1320, 1140, 390);
    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Справка"), 240, 1320, 1215, 375);
    cmdOK->setDefault(true);
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);

    // Each label's access key goes to the control after it in the tab order: "Справка".
    lblLabels[2]->setBuddy(Command1);
    lblLabels[1]->setBuddy(Command1);

    platform::setTabOrder({txtPassword, cmdOK, cmdCancel, Command1, Picture1, Text1});
    txtPassword->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    connect(Command1, &QPushButton::clicked, this, &frmLogin::Command1_Click);
}

void frmLogin::cmdOK_Click()
{
    const QString userName = Text1->text();
    // Reading the credentials window loads it, hidden, with its record.
    auto *credentials = forms().get<Form4>(QString::fromLatin1(Form4::kName));
    if (!credentials)
        return;
    DataControl *data = credentials->Data1;
    // Each attempt reads unreadable credentials afresh: the cause may have gone since.
    if (data->hasFailed())
        data->reopen();
    if (data->hasFailed()) {
        // Empty boxes here mean an unreadable record, not an empty one: nobody gets in.
        msgBox(QStringLiteral("Не удалось прочитать учётную запись: вход невозможен.\n%1").arg(data->failure()),
               MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Внимание !!!"));
        return;
    }
    if (userName != credentials->Text2->text())
        return;

    const QString password = txtPassword->text();
    const QString pass = QStringLiteral("pass");
    // A password typed into the credentials window in this run is still in its box;
    // otherwise the stored hash decides.
    const bool edited = data->isFieldEdited(pass);
    if (!edited) {
        // A hash whose check would take minutes is not checked: nobody gets in.
        const QString refusal = hashRefusal(data->storedValue(pass));
        if (!refusal.isEmpty()) {
            msgBox(QStringLiteral("Пароль не проверен: %1. Учётная запись повреждена или изменена не этой "
                                  "программой: вход невозможен.")
                       .arg(refusal),
                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Внимание !!!"));
            return;
        }
    }
    const bool match = edited ? password == credentials->Text1->text()
                              : verifyPassword(password, data->storedValue(pass));
    if (!match) {
        msgBox(QStringLiteral("Введен не правельный пароль!"), MsgButtons::OK, MsgIcon::None,
               QStringLiteral("Внимание !!!"));
        return;
    }
    if (!edited) {
        // A password that an older version kept in the clear is stored hashed from now on
        // (the box stands empty for it until then).
        const QString stored = data->storedValue(pass).toString();
        if (!stored.isEmpty() && !isPasswordHash(stored) && !data->isReadOnly()) {
            credentials->Text1->setText(password);
            data->writePending(); // a failure is reported; the login goes on
        }
        // The credentials window's password box holds the password just proved, so
        // that an edit of it edits the password.
        if (!data->isFieldEdited(pass)) {
            rememberPassword(data->storedValue(pass), password);
            data->showStored(pass);
        }
    }
    // The password just accepted opens the password keeper's vault; when it cannot, the
    // keeper says why and the rest of the program works as ever.
    vault::unlock(password);
    forms().show(QString::fromLatin1(MnuBook::kName));
    forms().hide(QString::fromLatin1(kName));
}

void frmLogin::cmdCancel_Click()
{
    forms().show(QString::fromLatin1(FormLoad1::kName));
}

void frmLogin::Command1_Click()
{
    forms().show(QString::fromLatin1(HelpLogin::kName));
}

bool frmLogin::Form_QueryUnload(UnloadMode mode)
{
    if (mode == UnloadMode::TitleBar) {
        cmdCancel_Click();
        return false;
    }
    return true;
}

} // namespace shell
