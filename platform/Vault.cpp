#include "platform/Vault.h"

#include "platform/Dialogs.h"
#include "platform/Sodium.h"
#include "platform/SqlConnection.h"
#include "platform/VaultCrypto.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace platform::vault {

using namespace crypto;

namespace {

const QLatin1String kValuePrefix("vault:v1:");

const char *kTable = "vault";
const char *kKeyField = "key";

struct State {
    Guarded key; // no access outside KeyAccess
    quint64 generation = 0; // changes with the key
    QString file; // the database the key came from
    qint64 rowId = -1; // its row in the vault table
    QString reason = QStringLiteral("вход в программу не выполнен");
};

State &state()
{
    static State s;
    return s;
}

// Makes the key readable for the life of the object.
class KeyAccess
{
public:
    explicit KeyAccess(unsigned char *key) : m_key(key) { sodium_mprotect_readonly(m_key); }
    ~KeyAccess() { sodium_mprotect_noaccess(m_key); }
    KeyAccess(const KeyAccess &) = delete;
    KeyAccess &operator=(const KeyAccess &) = delete;
    const unsigned char *get() const { return m_key; }

private:
    unsigned char *m_key;
};

bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// A connection of the vault's own to a database file.
class Connection : public SqlConnection
{
public:
    explicit Connection(const QString &file) : SqlConnection(QStringLiteral("vault"), file) {}
};

QString quotedTable(const QString &schema)
{
    return schema + QLatin1Char('.') + quoteIdentifier(QLatin1String(kTable));
}

QString createTableSql(const QString &schema)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 TEXT)")
        .arg(quotedTable(schema), quoteIdentifier(QLatin1String(kKeyField)));
}

// Stores a wrapped key: a new row, or over the given row. The row written, or -1.
qint64 storeWrapped(QSqlDatabase db, const QString &schema, const QString &wrapped, qint64 rowId,
                    QString *error)
{
    QSqlQuery q(db);
    bool ok = q.exec(createTableSql(schema));
    qint64 written = rowId;
    if (ok && rowId >= 0) {
        ok = q.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                           .arg(quotedTable(schema), quoteIdentifier(QLatin1String(kKeyField))));
        q.addBindValue(wrapped);
        q.addBindValue(rowId);
        ok = ok && q.exec();
        if (ok && q.numRowsAffected() != 1)
            written = -1; // the row has gone: a new one takes its place
    }
    if (ok && written < 0) {
        ok = q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                           .arg(quotedTable(schema), quoteIdentifier(QLatin1String(kKeyField))));
        q.addBindValue(wrapped);
        ok = ok && q.exec();
        written = ok ? q.lastInsertId().toLongLong() : -1;
    }
    if (!ok) {
        *error = q.lastError().text();
        return -1;
    }
    return written;
}

QString valueText(const QVariant &stored)
{
    return stored.isNull() ? QString() : stored.toString();
}

// The cause of a failed statement, as the end of a sentence without its full stop.
QString causeOf(const QSqlError &error)
{
    QString cause = databaseErrorText(error).section(QLatin1Char('\n'), 0, 0);
    if (cause.endsWith(QLatin1Char('.')))
        cause.chop(1);
    return cause;
}

struct KeyRow {
    qint64 rowId = -1;
    QString wrapped;
    bool madeNow = false; // by this run, its key still at hand
};

// Every row of the vault table (none when there is no table yet). False when they
// cannot be read: a busy or damaged database is not one without a vault.
bool readKeyRows(QSqlDatabase db, QList<KeyRow> *rows, QString *error)
{
    rows->clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = '%1' "
                               "COLLATE NOCASE").arg(QLatin1String(kTable)))
        || !q.next()) {
        *error = causeOf(q.lastError());
        return false;
    }
    if (q.value(0).toInt() == 0)
        return true;
    if (!q.exec(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                    .arg(quoteIdentifier(QLatin1String(kKeyField)), quotedTable(QStringLiteral("main"))))) {
        *error = causeOf(q.lastError());
        return false;
    }
    while (q.next())
        rows->append({q.value(0).toLongLong(), valueText(q.value(1)), false});
    if (q.lastError().isValid()) {
        *error = causeOf(q.lastError());
        return false;
    }
    return true;
}

QString severalKeys(const QString &file, qsizetype count)
{
    return QStringLiteral("в базе данных \"%1\" несколько ключей хранилища (%2); программа не выбирает "
                          "между ними и не добавляет новый, их нужно разобрать вручную")
        .arg(file)
        .arg(count);
}

// Makes the vault's key into `key` and stores it wrapped under the password, in one
// write transaction with the check that there is none yet: of two copies of the program
// starting together, the second finds the key the first made. `rows` is then what the
// check found (the new key's row, or the rows another copy stored).
bool createKey(QSqlDatabase db, const QString &password, unsigned char *key, QList<KeyRow> *rows, QString *error)
{
    crypto_aead_xchacha20poly1305_ietf_keygen(key);
    const QString fresh = wrapKey(key, password);
    if (fresh.isEmpty()) {
        *error = QStringLiteral("не хватает памяти");
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        *error = causeOf(q.lastError());
        return false;
    }
    bool ok = readKeyRows(db, rows, error);
    if (ok && rows->isEmpty()) {
        const qint64 rowId = storeWrapped(db, QStringLiteral("main"), fresh, -1, error);
        ok = rowId >= 0 && q.exec(QStringLiteral("COMMIT"));
        if (ok)
            rows->append({rowId, fresh, true});
        else if (rowId >= 0)
            *error = causeOf(q.lastError());
    } else if (ok) {
        q.exec(QStringLiteral("COMMIT")); // only read: another copy made the key meanwhile
        return true;
    }
    if (!ok) {
        rows->clear();
        q.exec(QStringLiteral("ROLLBACK"));
    }
    return ok;
}

// The key is the vault's for the rest of the run.
void keep(Guarded key, const QString &file, qint64 rowId)
{
    State &s = state();
    sodium_mprotect_noaccess(key.get());
    s.key = std::move(key);
    ++s.generation;
    s.file = file;
    s.rowId = rowId;
    s.reason.clear();
}

// The keeper whose passwords the vault encrypts: its window and field.
struct Keeper {
    QString window;
    QString field;
};

Keeper &keeper()
{
    static Keeper k;
    return k;
}

// Whether the keeper holds a password encrypted by the vault; nothing when that cannot
// be told (the reason in *error).
std::optional<bool> keeperHasEncrypted(QString *error)
{
    const Keeper &k = keeper();
    if (k.window.isEmpty())
        return false;
    const RecordSource source = settings::recordSource(k.window);
    if (!QFileInfo(source.database).isFile())
        return false;
    Connection c(source.database);
    if (!c.isOpen()) {
        *error = c.error();
        return std::nullopt;
    }
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(source.recordSource);
    if (!q.exec() || !q.next()) {
        *error = causeOf(q.lastError());
        return std::nullopt;
    }
    if (q.value(0).toInt() == 0)
        return false;
    if (!q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE substr(%2, 1, ?) = ? LIMIT 1")
                       .arg(quoteIdentifier(source.recordSource), quoteIdentifier(k.field)))) {
        *error = causeOf(q.lastError());
        return std::nullopt;
    }
    q.addBindValue(int(kValuePrefix.size()));
    q.addBindValue(QString(kValuePrefix));
    if (!q.exec()) {
        *error = causeOf(q.lastError());
        return std::nullopt;
    }
    const bool found = q.next();
    if (q.lastError().isValid()) {
        *error = causeOf(q.lastError());
        return std::nullopt;
    }
    return found;
}

} // namespace

TableSpec tableSpec()
{
    return {QLatin1String(kTable), {QLatin1String(kKeyField)}, false};
}

quint64 keyGeneration()
{
    return state().generation;
}

bool isUnlocked()
{
    return bool(state().key);
}

QString lockReason()
{
    return isUnlocked() ? QString() : state().reason;
}

void lock()
{
    State &s = state();
    s.key.reset();
    ++s.generation;
    s.file.clear();
    s.rowId = -1;
    s.reason = QStringLiteral("вход в программу не выполнен");
}

bool unlock(const QString &loginPassword)
{
    lock();
    State &s = state();
    if (!sodiumReady()) {
        s.reason = QStringLiteral("библиотека шифрования не запустилась");
        return false;
    }
    const QString file = settings::defaultDatabase();
    if (!QFileInfo(file).isFile()) {
        s.reason = QStringLiteral("нет базы данных \"%1\"").arg(file);
        return false;
    }
    Guarded key = guarded(kKeyBytes);
    if (!key) {
        s.reason = QStringLiteral("не хватает памяти");
        return false;
    }

    Connection c(file);
    if (!c.isOpen()) {
        s.reason = QStringLiteral("не удалось открыть базу данных \"%1\": %2").arg(file, c.error());
        return false;
    }
    QSqlDatabase db = c.db();
    QList<KeyRow> rows;
    QString error;
    // A database that cannot be read now (busy, damaged) is not a database without a
    // vault: nothing is made then.
    if (!readKeyRows(db, &rows, &error)) {
        s.reason = QStringLiteral("не удалось прочитать ключ хранилища в базе данных \"%1\": %2").arg(file, error);
        return false;
    }
    if (rows.isEmpty() && !createKey(db, loginPassword, key.get(), &rows, &error)) {
        s.reason = QStringLiteral("не удалось создать ключ хранилища в базе данных \"%1\": %2").arg(file, error);
        return false;
    }
    if (rows.size() > 1) {
        s.reason = severalKeys(file, rows.size());
        return false;
    }
    // A key made just now is in `key` already; one found is unwrapped into it.
    if (!rows.first().madeNow) {
        switch (unwrapKey(rows.first().wrapped, loginPassword, key.get())) {
        case Unwrap::Ok:
            break;
        case Unwrap::Damaged:
            s.reason = QStringLiteral("ключ хранилища в базе данных \"%1\" повреждён").arg(file);
            return false;
        case Unwrap::Refused:
            s.reason = QStringLiteral("ключ хранилища в базе данных \"%1\" не подходит к паролю входа "
                                      "или повреждён")
                           .arg(file);
            return false;
        }
    }
    keep(std::move(key), file, rows.first().rowId);
    return true;
}

bool isEncrypted(const QString &stored)
{
    return stored.startsWith(kValuePrefix);
}

std::optional<QString> encrypt(const QString &text, const QString &table, const QString &field)
{
    State &s = state();
    if (!s.key)
        return std::nullopt;
    const Wiped plain{text.toUtf8()};
    std::optional<QByteArray> sealed;
    {
        const KeyAccess key(s.key.get());
        sealed = seal(key.get(), plain.bytes, associatedData(table, field));
    }
    if (!sealed)
        return std::nullopt;
    return kValuePrefix + QString::fromLatin1(sealed->toBase64());
}

std::optional<QString> decrypt(const QString &stored, const QString &table, const QString &field)
{
    State &s = state();
    if (!s.key || !isEncrypted(stored))
        return std::nullopt;
    const auto sealed = fromBase64(stored.mid(kValuePrefix.size()));
    if (!sealed || sealed->size() < kNonceBytes + kTagBytes)
        return std::nullopt;
    Wiped plain{QByteArray(sealed->size() - kNonceBytes - kTagBytes, '\0')};
    bool genuine = false;
    {
        const KeyAccess key(s.key.get());
        // A text of no bytes still needs somewhere to write.
        unsigned char none = 0;
        genuine = unseal(key.get(), *sealed, associatedData(table, field),
                       plain.bytes.isEmpty() ? &none : reinterpret_cast<unsigned char *>(plain.bytes.data()));
    }
    if (!genuine)
        return std::nullopt;
    return QString::fromUtf8(plain.bytes);
}

bool rewrapWith(QSqlDatabase db, const QString &newLoginPassword, const std::function<bool()> &write)
{
    State &s = state();
    const auto refuse = [](const QString &reason) {
        msgBox(QStringLiteral("Пароль не сменён: не удалось записать ключ хранилища паролей (%1).").arg(reason),
               MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    };

    // Without this run's key: a vault in the database keeps the keeper's passwords
    // readable only under the old password, so the change is refused while it holds
    // any; when it holds none, a fresh key under the new password takes its place.
    Guarded fresh;
    QString file = s.file;
    qint64 rowId = s.rowId;
    if (!s.key) {
        file = settings::defaultDatabase();
        if (!QFileInfo(file).isFile())
            return write(); // no vault: the next login makes one
        QList<KeyRow> rows;
        QString error;
        {
            Connection c(file);
            if (!c.isOpen())
                return refuse(c.error());
            if (!readKeyRows(c.db(), &rows, &error))
                return refuse(error);
        }
        if (rows.isEmpty())
            return write();
        if (rows.size() > 1)
            return refuse(severalKeys(file, rows.size()));
        const std::optional<bool> held = keeperHasEncrypted(&error);
        if (!held)
            return refuse(QStringLiteral("не удалось проверить пароли Хранителя паролей: %1").arg(error));
        if (*held) {
            msgBox(QStringLiteral("Пароль не сменён.\nХранилище паролей в этом сеансе не открыто (%1), а пароли, "
                                  "сохранённые в Хранителе паролей, зашифрованы его ключом, который открывается "
                                  "только прежним паролем входа. После смены пароля их уже нельзя было бы прочитать.\n"
                                  "Закройте программу, войдите в неё снова с прежним паролем, убедитесь, что "
                                  "Хранитель паролей показывает пароли, и смените пароль ещё раз.")
                       .arg(lockReason()),
                   MsgButtons::OK, MsgIcon::Exclamation);
            return false;
        }
        if (!sodiumReady() || !(fresh = guarded(kKeyBytes)))
            return refuse(QStringLiteral("не хватает памяти"));
        crypto_aead_xchacha20poly1305_ietf_keygen(fresh.get());
        rowId = rows.first().rowId;
    }

    QString wrapped;
    if (fresh) {
        wrapped = wrapKey(fresh.get(), newLoginPassword);
    } else {
        const KeyAccess key(s.key.get());
        wrapped = wrapKey(key.get(), newLoginPassword);
    }
    if (wrapped.isEmpty())
        return refuse(QStringLiteral("не хватает памяти"));

    // On another file the program's own database joins this connection, so that one
    // transaction holds both writes.
    const bool attach = !sameFile(db.databaseName(), file);
    const QString schema = attach ? QStringLiteral("velmora_vault") : QStringLiteral("main");
    if (attach) {
        QSqlQuery a(db);
        if (!a.prepare(QStringLiteral("ATTACH DATABASE ? AS velmora_vault")))
            return refuse(a.lastError().text());
        a.addBindValue(file);
        if (!a.exec())
            return refuse(a.lastError().text());
    }
    const auto detach = [&] {
        if (attach)
            QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE velmora_vault"));
    };

    if (!db.transaction()) {
        const QString reason = db.lastError().text();
        detach();
        return refuse(reason);
    }
    QString error;
    const qint64 row = storeWrapped(db, schema, wrapped, rowId, &error);
    bool ok = row >= 0;
    bool wrote = ok && write(); // the record's write reports its own failure
    if (wrote && !db.commit()) {
        error = db.lastError().text();
        ok = false;
        wrote = false;
    }
    if (!wrote)
        db.rollback();
    detach();
    if (!ok)
        return refuse(error);
    if (!wrote)
        return false;
    if (fresh)
        keep(std::move(fresh), file, row);
    else
        s.rowId = row;
    return true;
}

void setKeeper(const QString &window, const QString &field)
{
    keeper() = {window, field};
}

} // namespace platform::vault
