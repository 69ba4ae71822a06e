/*
 * Hashes, checks and shows passwords. hashPassword makes libsodium Argon2id strings;
 * verifyPassword accepts empty, clear-text or hashed stored values; hashRefusal caps the cost a
 * stored hash may demand before verifying it. A table for the run maps stored values to clear
 * passwords proved or set, letting PasswordHashCodec show known passwords and cue unknown ones.
 */
#include "platform/PasswordHash.h"

#include "platform/Sodium.h"

#include <QHash>
#include <QRegularExpression>

#include <sodium.h>

namespace platform {

namespace {

QString valueText(const QVariant &stored)
{
    // A null variant reads as an empty text, so NULL and empty are handled alike.
    return stored.isNull() ? QString() : stored.toString();
}

// The passwords this run knows, by the stored value they match.
QHash<QString, QString> &knownPasswords()
{
    static QHash<QString, QString> known;
    return known;
}

} // namespace

bool isPasswordHash(const QString &stored)
{
    // Only the prefix is checked; a malformed hash is caught by hashRefusal.
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

QString hashPassword(const QString &password)
{
    if (password.isEmpty())
        return QString();
    if (!sodiumReady())
        return QString();
    const QByteArray utf8 = password.toUtf8();
    // Sized by libsodium for the NUL-terminated hash string it writes.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    return QString::fromLatin1(out);
}

QString hashRefusal(const QVariant &stored)
{
    const QString value = valueText(stored);
    if (!isPasswordHash(value))
        return QString();
    // "$argon2id$v=19$m=65536,t=2,p=1$salt$hash", the memory in KiB.
    static const QRegularExpression cost(QStringLiteral("^\\$argon2id\\$(?:v=\\d+\\$)?m=(\\d+),t=(\\d+),p=\\d+\\$"));
    const QRegularExpressionMatch m = cost.match(value);
    if (!m.hasMatch())
        return QStringLiteral("хеш пароля в учётной записи не читается");
    bool memoryOk = false, passesOk = false;
    const qulonglong kib = m.captured(1).toULongLong(&memoryOk);
    const qulonglong passes = m.captured(2).toULongLong(&passesOk);
    // The bound is in bytes and the hash's m in KiB.
    constexpr qulonglong kMaxKib = kMaxArgonMemory / 1024;
    // A number too long to read is past the bound all the same.
    if (memoryOk && passesOk && kib <= kMaxKib && passes <= kMaxArgonPasses)
        return QString();
    // The numbers are shown as written in the hash, even when they could not be read.
    return QStringLiteral("хеш пароля в учётной записи требует слишком долгой проверки (памяти %1 КиБ, "
                          "проходов %2; допустимо не больше %3 КиБ и %4 проходов)")
        .arg(m.captured(1), m.captured(2))
        .arg(kMaxKib)
        .arg(kMaxArgonPasses);
}

bool verifyPassword(const QString &typed, const QVariant &stored)
{
    const QString value = valueText(stored);
    if (value.isEmpty())
        return typed.isEmpty();
    if (!isPasswordHash(value))
        return typed == value;
    // A refused hash is never handed to libsodium, so an oversized cost is never paid.
    if (!hashRefusal(value).isEmpty() || !sodiumReady())
        return false;
    const QByteArray hash = value.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
           == 0;
}

void rememberPassword(const QVariant &stored, const QString &password)
{
    const QString value = valueText(stored);
    if (!value.isEmpty())
        knownPasswords().insert(value, password);
}

QString PasswordHashCodec::unknownCue()
{
    return QStringLiteral("(прежний пароль сохраняется)");
}

QString PasswordHashCodec::toText(const QVariant &stored) const
{
    return knownPasswords().value(valueText(stored));
}

QString PasswordHashCodec::placeholder(const QVariant &stored) const
{
    const QString value = valueText(stored);
    return value.isEmpty() || knownPasswords().contains(value) ? QString() : unknownCue();
}

QVariant PasswordHashCodec::toStored(const QString &text) const
{
    // The empty password stores an empty, non-null text, unlike the null variant of a failed hash.
    if (text.isEmpty())
        return QString(QLatin1String(""));
    const QString hash = hashPassword(text);
    // Never fall back to the clear text: a failed hash stores nothing readable.
    if (hash.isEmpty())
        return QVariant();
    // Recorded so the box shows the new password after it is stored.
    rememberPassword(hash, text);
    return hash;
}

} // namespace platform
