#pragma once
// The profile (INI) functions: keys in sections of a small text file, read into a
// caller's buffer and written one key at a time.
//
// A file named without a folder lives in the program's config folder, beside its
// settings. Files are UTF-8. Names of sections and keys match whatever their letter
// case. A value that begins or ends with a blank, or that begins and ends with the
// same quote character, is written inside double quotes; reading takes the blanks
// around a value away and then one pair of quotes around it, so every value comes
// back as it was written. Lines starting with ";" are comments.
//
// A file that is not a regular file (a pipe, a device, a folder) or that holds more
// than 1 MiB is passed over: reads give the default, and writes change nothing.
#include <QChar>
#include <QString>

namespace platform {

// The folder that holds profile files named without a folder.
QString profileFolder();
// The file a profile name stands for: a name without a folder lives in profileFolder().
QString profilePath(const QString &fileName);

// Copies the value of the key in the section into buffer, cut to size - 1 characters
// and ended with a NUL, and returns the number of characters copied (the NUL not
// counted). When the file, the section or the key is missing, the default is copied
// the same way instead. A size below 1 copies nothing and returns 0.
int GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                            QChar *buffer, int size, const QString &fileName);

// Sets the key in the section to the value's text up to its first NUL, creating the
// file, the section and the key as needed, or replacing the key's value. Every other
// line of the file stays as it was, byte for byte, and the file is replaced in one
// step. False, with the file unchanged, when it cannot be read or written, or when the
// section, key or value cannot be stored on one line so as to read back the same
// (a line break, a "]" in a section name, a "=" in a key name).
bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &fileName);

} // namespace platform
