/*
 * Adapts the vault to one bound field of a data control. Stored values are decrypted for the box
 * and typed text is encrypted for the database, with the field's table and name bound into both.
 * Showing a value decrypts it once and keeps only whether it was readable, keyed on the stored
 * value and the key generation. The whyHeld call that follows can then answer without decrypting
 * again.
 */
#include "platform/Vault.h"

#include "platform/VaultCrypto.h"

namespace platform::vault {

namespace {

// A null field reads as empty text.
QString valueText(const QVariant &stored)
{
    return stored.isNull() ? QString() : stored.toString();
}

class PasswordCodec : public FieldCodec
{
public:
    PasswordCodec(const QString &table, const QString &field) : m_table(table), m_field(field) {}

    QString toText(const QVariant &stored) const override
    {
        const QString value = valueText(stored);
        // A value that is not in the encrypted form is shown exactly as stored.
        if (!isEncrypted(value))
            return value;
        std::optional<QString> text = decrypt(value, m_table, m_field);
        remember(value, text.has_value());
        return text.value_or(QString()); // the box's own copy; the codec keeps none
    }

    QVariant toStored(const QString &text) const override
    {
        // An empty box never reaches the cipher; it is stored as an empty but non-null string.
        if (text.isEmpty())
            return QString(QLatin1String(""));
        const auto sealed = encrypt(text, m_table, m_field);
        // Never the clear text: without a key nothing is stored.
        return sealed ? QVariant(*sealed) : QVariant();
    }

    QString whyHeld(const QVariant &stored) const override
    {
        // A closed vault is reported before an unreadable value, since its reason covers every
        // field.
        if (!isUnlocked())
            return QStringLiteral("Хранилище паролей закрыто: %1.\n"
                                  "Зашифрованные пароли не показываются, поле пароля не изменяется.")
                .arg(lockReason());
        const QString value = valueText(stored);
        if (isEncrypted(value) && !readable(value))
            return QStringLiteral("Пароль не удаётся расшифровать: он записан ключом другого хранилища "
                                  "(из другой базы данных) или повреждён.\n"
                                  "Такое поле показано пустым и не изменяется, пока в него не введён "
                                  "новый пароль.");
        return QString();
    }

    bool canStore() const override { return isUnlocked(); }

    bool isOutdated(const QVariant &stored) const override
    {
        const QString value = valueText(stored);
        // True only for non-empty clear text while a key is at hand, which is the case toStored
        // can now encrypt.
        return isUnlocked() && !value.isEmpty() && !isEncrypted(value);
    }

private:
    // Showing a record asks for a value's text and then whether it is readable: the
    // answer of the first decryption serves the second. Only the answer is kept, never
    // the decrypted text.
    void remember(const QString &value, bool isReadable) const
    {
        m_lastValue = value;
        m_lastGeneration = keyGeneration();
        m_lastReadable = isReadable;
    }
    bool readable(const QString &value) const
    {
        // The cached answer is stale when the value differs or a key has been gained or lost since
        // it was kept. The text of the fresh decryption is wiped at once.
        if (value != m_lastValue || keyGeneration() != m_lastGeneration) {
            std::optional<QString> text = decrypt(value, m_table, m_field);
            remember(value, text.has_value());
            if (text)
                crypto::wipe(*text);
        }
        return m_lastReadable;
    }

    QString m_table;
    QString m_field;
    mutable QString m_lastValue; // encrypted
    mutable quint64 m_lastGeneration = 0;
    mutable bool m_lastReadable = false;
};

} // namespace

// Each call makes a separate codec with its own cache of the last answer.
std::shared_ptr<FieldCodec> passwordCodec(const QString &table, const QString &field)
{
    return std::make_shared<PasswordCodec>(table, field);
}

} // namespace platform::vault
