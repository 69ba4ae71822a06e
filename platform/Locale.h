#pragma once
// The interface speaks Russian whatever the system's language: the texts Qt draws for
// the program (the buttons of message boxes, the file dialogs, the context menus of
// text boxes) come from Qt's own Russian translations. Dates and times keep the system
// locale's formats: nothing here touches the locale.
namespace platform {

// Installs Qt's Russian translations in the application, once; false, with a warning,
// when they are not installed. Call once the application object exists.
bool loadQtTranslations();

} // namespace platform
