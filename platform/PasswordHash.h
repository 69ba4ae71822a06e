#pragma once
// Passwords kept as salted Argon2id hashes (libsodium's string form), never in the clear.
#include "platform/DataControl.h"

#include <QLineEdit>
#include <QString>
#include <QVariant>

namespace platform {

// The stored form of a password; the empty password stays empty (no password set).
// Returns an empty string when hashing fails (out of memory).
QString hashPassword(const QString &password);

// Whether the typed password matches a stored value: an empty (or NULL) value only
// matches the empty password; a hash is verified; any other stored text is taken as
// a password kept in the clear by an older record and compared exactly.
bool verifyPassword(const QString &typed, const QVariant &stored);

bool isPasswordHash(const QString &stored);

// The codec of a password field: the box shows a mask standing for the stored
// password (never the hash itself), and a typed password is stored hashed.
class PasswordHashCodec : public FieldCodec
{
public:
    QString toText(const QVariant &stored) const override;
    QVariant toStored(const QString &text) const override;

    // What the box shows for a stored, non-empty password.
    static QString mask();
};

// Keeps the mask out of what the user types into a password box: typing into a box
// that shows a stored password starts a new password instead of adding to the mask,
// and deleting part of the mask empties the box.
void guardPasswordMask(QLineEdit *box);

} // namespace platform
