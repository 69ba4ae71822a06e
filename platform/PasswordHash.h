#pragma once
// Passwords kept as salted Argon2id hashes (libsodium's string form), never in the clear.
#include "platform/DataControl.h"

#include <QString>
#include <QVariant>

namespace platform {

// The stored form of a password; the empty password stays empty (no password set).
// Returns an empty string when hashing fails (out of memory).
QString hashPassword(const QString &password);

// Whether the typed password matches a stored value: an empty (or NULL) value only
// matches the empty password; a hash is verified, unless hashRefusal() refuses it; any
// other stored text is taken as a password kept in the clear by an older record and
// compared exactly.
bool verifyPassword(const QString &typed, const QVariant &stored);

bool isPasswordHash(const QString &stored);

// Why a stored hash is not checked at all, or an empty text when it may be: one that asks
// for more work than the bound (kMaxArgonPasses, kMaxArgonMemory), or whose cost cannot
// be read. The text ends a sentence, for the user.
QString hashRefusal(const QVariant &stored);

// A password that this run has proved against a stored value (at the login) or stored
// itself: a box showing that value holds the password, one mask character per character,
// and an edit of the box edits it. Kept in memory for the run, never written anywhere.
void rememberPassword(const QVariant &stored, const QString &password);

// The codec of a password field: a stored password that this run knows (see
// rememberPassword) shows as itself; one it does not know shows as the empty text with a
// cue (placeholder()) that the stored password stays until a new one is typed. The hash
// is never shown, and a typed password is stored hashed.
class PasswordHashCodec : public FieldCodec
{
public:
    QString toText(const QVariant &stored) const override;
    QVariant toStored(const QString &text) const override;
    QString placeholder(const QVariant &stored) const override;

    // The cue of an empty box that stands for a stored password it cannot show.
    static QString unknownCue();
};

} // namespace platform
