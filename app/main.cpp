#include "app/Windows.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Locale.h"
#include "platform/Settings.h"
#include "platform/Units.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.ico")));
    // One face throughout: the designed one, for boxes, dialogs and menus too.
    platform::useDefaultFont();
    // Qt's own texts (box buttons, file dialogs, context menus) in Russian, whatever the system's language.
    platform::loadQtTranslations();
    // The program ends when no window is loaded any more, not when the last one hides.
    QApplication::setQuitOnLastWindowClosed(false);
    // A logout or a kill ends the program as the immediate end does: nothing typed is lost.
    platform::endOnTerminationSignals();
    // A file-size limit fails a save rather than ending the program; no core dump holds a password.
    platform::guardProcess();

    app::registerWindows();
    // A window registered under another name than its own could never be closed or found.
    if (const QStringList wrong = platform::forms().nameMismatches(); !wrong.isEmpty()) {
        qCritical("Windows registered under the wrong name: %s", qPrintable(wrong.join(QStringLiteral("; "))));
        return 1;
    }
    QString error;
    if (!platform::settings::prepareFirstRun(&error))
        platform::msgBox(error, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);

    if (!platform::forms().show(QStringLiteral("FormLoad")))
        return 1;
    const int rc = QApplication::exec();
    // Whatever ended the loop, the data controls write what is still pending, and then
    // every window goes, and then the threads that painted for them.
    platform::forms().closeDown();
    platform::endPoolThreads();
    return rc;
}
