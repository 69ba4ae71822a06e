#pragma once
// The notepad's file commands: open a file into a new document window, ask for a
// name to save under, save a document, and the question asked before a changed
// document closes.
#include <QString>

namespace notepad {

class frmNotePad;

namespace FILOPEN {

// The open command: asks for a file and reads it into a new document window.
void ChooseAndOpenFile();
// Asks for a file name to save under: the full path, or "" after a cancel.
QString AskSaveFileName();
// Reads the file whole into a new document window; a clear message and no window
// when it cannot.
void OpenFileInNewWindow(const QString &path);
// Writes the window's text to the path. On success the window is tied to that file
// (caption and path) and clean; on failure the save's failure box is shown and the
// window stays as it was. Returns whether it was written.
bool SaveDocument(frmNotePad *window, const QString &path);
// Save and Save As of a document window.
void Save(frmNotePad *window);
void SaveAs(frmNotePad *window);
// The question asked before a changed document closes; true when it may close.
bool CloseQuestion(frmNotePad *window);

// A document is untitled while its caption is a new document's.
bool IsUntitled(const QString &caption);

// Records a name in the recent-file list and refreshes the recent-file menus.
void RememberRecentFile(const QString &path);

} // namespace FILOPEN
} // namespace notepad
