#include "platform/PasswordHash.h"

#include "platform/Sodium.h"

#include <sodium.h>

namespace platform {

bool isPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

QString hashPassword(const QString &password)
{
    if (password.isEmpty())
        return QString();
    if (!sodiumReady())
        return QString();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &typed, const QVariant &stored)
{
    const QString value = stored.isNull() ? QString() : stored.toString();
    if (value.isEmpty())
        return typed.isEmpty();
    if (!isPasswordHash(value))
        return typed == value;
    if (!sodiumReady())
        return false;
    const QByteArray hash = value.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
           == 0;
}

namespace {
// A private-use character: nothing a keyboard types.
constexpr QChar kMaskChar(0xE000);
} // namespace

QString PasswordHashCodec::mask()
{
    return QString(8, kMaskChar);
}

void guardPasswordMask(QLineEdit *box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &text) {
        if (text.contains(kMaskChar)) {
            QString typed = text;
            typed.remove(kMaskChar);
            box->setText(typed);
        }
    });
}

QString PasswordHashCodec::toText(const QVariant &stored) const
{
    const QString value = stored.isNull() ? QString() : stored.toString();
    return value.isEmpty() ? QString() : mask();
}

QVariant PasswordHashCodec::toStored(const QString &text) const
{
    if (text.isEmpty())
        return QString(QLatin1String(""));
    const QString hash = hashPassword(text);
    // Never fall back to the clear text: a failed hash stores nothing readable.
    return hash.isEmpty() ? QVariant() : QVariant(hash);
}

} // namespace platform
