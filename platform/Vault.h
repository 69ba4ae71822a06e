#pragma once
// The vault: a random key that encrypts the password keeper's passwords in the
// database. The key lives only in guarded memory for the run; the database holds it
// wrapped (encrypted) under a key derived from the login password, in the table
// "vault" of the program's own database. The login unlocks it; a change of the login
// password wraps the same key again, in the transaction that stores the new hash.
#include "platform/DataControl.h"
#include "platform/Settings.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform::vault {

// The table that holds the wrapped key, created with the program's other tables.
TableSpec tableSpec();

// Opens the vault of the program's own database with the login password just
// accepted: the key is unwrapped, or a vault is made when the database has none (the
// check and the making are one write transaction). False when the key is not at hand;
// lockReason() then says why: a database that cannot be read (busy, say) or that holds
// more than one key is said so, and nothing is made. Nothing stored is changed by a
// failure.
bool unlock(const QString &loginPassword);
bool isUnlocked();
// Changes with every key the vault holds or forgets: what was read with one key is
// read again after a change.
quint64 keyGeneration();
// Why the vault is not open (empty while it is).
QString lockReason();
// Forgets the key (wiped); the vault stays closed until the next unlock.
void lock();

// Whether a stored value is in the vault's encrypted form (else it is clear text).
bool isEncrypted(const QString &stored);
// The encrypted form of a field's text; the table and field are bound into it, so the
// value reads back only from where it was written. Empty without a key.
std::optional<QString> encrypt(const QString &text, const QString &table, const QString &field);
// The text of an encrypted value; empty when it is not readable with this key (another
// vault, another table or field, damaged or tampered).
std::optional<QString> decrypt(const QString &stored, const QString &table, const QString &field);

// Runs `write` (the statement that stores the new login password) in one transaction
// with the same key wrapped under the new password, on the connection that writes the
// password; the program's own database is attached to it when it is another file.
// Either both are stored or neither (a failure is reported). Without a key at hand:
// with no vault in the database only `write` runs; with one, the change is refused (and
// the user told why and what to do) while the keeper holds a password encrypted by it,
// else a fresh key wrapped under the new password replaces it and is this run's key.
bool rewrapWith(QSqlDatabase db, const QString &newLoginPassword, const std::function<bool()> &write);

// The keeper whose password field the vault encrypts: the record source of the window
// (from the settings) and the field. A change of the login password without the key
// at hand looks there for passwords that the change would make unreadable.
void setKeeper(const QString &window, const QString &field = QStringLiteral("password"));

// The codec of the keeper's password field in the given table: the box shows the
// decrypted text and a typed text is stored encrypted. A clear-text value of an older
// version shows as it is and is stored encrypted when the record is next written. A
// value that cannot be decrypted shows an empty, read-only box and stays as it is until
// the user types a new password; without a key the field cannot be changed at all.
std::shared_ptr<FieldCodec> passwordCodec(const QString &table,
                                          const QString &field = QStringLiteral("password"));

} // namespace platform::vault
