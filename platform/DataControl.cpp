#include "platform/DataControl.h"

#include "platform/Dialogs.h"
#include "platform/Units.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextEdit>
#include <QToolButton>
#include <QUuid>

namespace platform {

QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

DataControl::DataControl(QWidget *parent, const QString &name, const QString &caption,
                         int x, int y, int w, int h)
    : QWidget(parent)
{
    setObjectName(name);
    setGeometry(twipsRect(x, y, w, h));
    setAutoFillBackground(true);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto addButton = [&](const char *objName, Qt::ArrowType arrow, const QString &text) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(objName));
        if (text.isEmpty())
            b->setArrowType(arrow);
        else
            b->setText(text);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // Narrow arrows, so that the caption keeps its room.
        b->setFixedWidth(qMax(12, qMin(height(), width() / 7)));
        return b;
    };
    QToolButton *first = addButton("First", Qt::NoArrow, QStringLiteral("|◀"));
    QToolButton *prev = addButton("Previous", Qt::LeftArrow, QString());
    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_caption->setStyleSheet(QStringLiteral("padding-left: 2px"));
    QToolButton *next = addButton("Next", Qt::RightArrow, QString());
    QToolButton *last = addButton("Last", Qt::NoArrow, QStringLiteral("▶|"));
    row->addWidget(first);
    row->addWidget(prev);
    row->addWidget(m_caption, 1);
    row->addWidget(next);
    row->addWidget(last);
    connect(first, &QToolButton::clicked, this, &DataControl::moveFirst);
    connect(prev, &QToolButton::clicked, this, &DataControl::movePrevious);
    connect(next, &QToolButton::clicked, this, &DataControl::moveNext);
    connect(last, &QToolButton::clicked, this, &DataControl::moveLast);

    m_connection = QStringLiteral("dc-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

DataControl::~DataControl()
{
    // Pending edits are written by close(), which the window's unload and the end
    // of the program call; here only the connection goes.
    m_open = false;
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

void DataControl::setSource(const QString &databaseFile, const QString &recordSource)
{
    m_database = databaseFile;
    m_table = recordSource;
}

void DataControl::bind(QWidget *box, const QString &field, std::shared_ptr<FieldCodec> codec)
{
    const int index = int(m_bindings.size());
    if (codec)
        box->installEventFilter(this); // typing over a held value
    m_bindings.append({box, field, std::move(codec)});
    if (auto *line = qobject_cast<QLineEdit *>(box))
        connect(line, &QLineEdit::textChanged, this, [this, index] { onBoxChanged(index); });
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        connect(plain, &QPlainTextEdit::textChanged, this, [this, index] { onBoxChanged(index); });
    else if (auto *rich = qobject_cast<QTextEdit *>(box))
        connect(rich, &QTextEdit::textChanged, this, [this, index] { onBoxChanged(index); });
}

QString DataControl::boxText(const QWidget *box) const
{
    if (auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<const QTextEdit *>(box))
        return rich->toPlainText();
    return QString();
}

void DataControl::setBoxText(QWidget *box, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(box))
        rich->setPlainText(text);
}

QStringList DataControl::fieldNames() const
{
    QStringList names;
    QSet<QString> seen;
    for (const Binding &b : m_bindings) {
        const QString key = b.field.toLower();
        if (!seen.contains(key)) {
            seen.insert(key);
            names.append(b.field);
        }
    }
    return names;
}

QString DataControl::selectList() const
{
    QString list = QStringLiteral("rowid");
    for (const QString &f : fieldNames())
        list += QStringLiteral(", ") + quoteIdentifier(f);
    return list;
}

bool DataControl::fail(const QString &message)
{
    m_failed = true;
    m_open = false;
    m_failure = message;
    m_rowId = -1;
    m_stored.clear();
    m_pending.clear();
    m_edited.clear();
    m_filling = true;
    for (const Binding &b : std::as_const(m_bindings))
        if (b.box)
            setBoxText(b.box, QString());
    m_filling = false;
    msgBox(message, MsgButtons::OK, MsgIcon::Exclamation);
    return false;
}

void DataControl::open()
{
    if (m_open)
        return;
    m_failed = false;
    m_failure.clear();
    m_heldReported = false;

    if (m_database.isEmpty() || !QFileInfo(m_database).isFile()) {
        fail(tr("Не удалось открыть базу данных \"%1\": файл не найден.").arg(m_database));
        return;
    }
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_database);
    if (!db.open()) {
        fail(tr("Не удалось открыть базу данных \"%1\": %2").arg(m_database, db.lastError().text()));
        return;
    }

    // The table's fields; a missing table has none.
    QSqlQuery info(db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(m_table)))) {
        const QString reason = info.lastError().text();
        db.close();
        fail(tr("Не удалось открыть базу данных \"%1\": %2").arg(m_database, reason));
        return;
    }
    QSet<QString> columns;
    while (info.next())
        columns.insert(info.value(1).toString().toLower());
    info.finish();
    if (columns.isEmpty()) {
        db.close();
        fail(tr("В базе данных \"%1\" нет таблицы \"%2\".").arg(m_database, m_table));
        return;
    }
    for (const QString &f : fieldNames()) {
        if (!columns.contains(f.toLower())) {
            db.close();
            fail(tr("В таблице \"%1\" нет поля \"%2\".").arg(m_table, f));
            return;
        }
    }
    m_open = true;
    if (!fetch(QString(), QStringLiteral("rowid"), {}))
        showNewRecord();
}

bool DataControl::fetch(const QString &where, const QString &order, const QVariantList &args)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(), quoteIdentifier(m_table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT 1");
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &a : args)
            q.addBindValue(a);
        ok = q.exec();
    }
    if (!ok) {
        msgBox(tr("Не удалось прочитать таблицу \"%1\": %2").arg(m_table, q.lastError().text()),
               MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }
    if (!q.next())
        return false;
    m_rowId = q.value(0).toLongLong();
    m_stored.clear();
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        m_stored.insert(names.at(i).toLower(), q.value(i + 1));
    showRecord();
    return true;
}

void DataControl::showRecord()
{
    m_pending.clear();
    m_edited.clear();
    m_held.clear();
    QString whyHeld;
    QHash<QString, QString> outdated;
    m_filling = true;
    for (const Binding &b : std::as_const(m_bindings)) {
        if (!b.box)
            continue;
        const QString key = b.field.toLower();
        const QVariant v = m_stored.value(key);
        const QString text = b.codec ? b.codec->toText(v) : (v.isNull() ? QString() : v.toString());
        setBoxText(b.box, text);
        const QString why = b.codec ? b.codec->whyHeld(v) : QString();
        setHeldLook(b.box, !why.isEmpty());
        if (!why.isEmpty()) {
            m_held.insert(key);
            if (whyHeld.isEmpty())
                whyHeld = why;
        } else if (b.codec && b.codec->isOutdated(v)) {
            outdated.insert(key, text);
        }
    }
    m_filling = false;
    for (auto it = outdated.cbegin(); it != outdated.cend(); ++it) {
        m_pending.insert(it.key(), it.value());
        m_edited.insert(it.key());
    }
    // One report for the window, not one per record.
    if (!whyHeld.isEmpty() && !m_heldReported) {
        m_heldReported = true;
        msgBox(whyHeld, MsgButtons::OK, MsgIcon::Exclamation);
    }
    emit recordShown();
}

void DataControl::showNewRecord()
{
    m_rowId = -1;
    m_stored.clear();
    showRecord();
}

void DataControl::onBoxChanged(int bindingIndex)
{
    if (m_filling || !m_open || m_failed)
        return;
    const Binding &b = m_bindings.at(bindingIndex);
    if (!b.box)
        return;
    const QString key = b.field.toLower();
    if (m_held.contains(key))
        return; // set by code: the held value stays
    m_pending.insert(key, boxText(b.box));
    m_edited.insert(key);
}

bool DataControl::writePending()
{
    if (!m_open || m_failed || m_edited.isEmpty())
        return true;

    QStringList fields;
    QVariantList values;
    for (const QString &f : fieldNames()) {
        const QString key = f.toLower();
        if (!m_edited.contains(key))
            continue;
        std::shared_ptr<FieldCodec> codec;
        for (const Binding &b : std::as_const(m_bindings))
            if (b.field.toLower() == key && b.codec) {
                codec = b.codec;
                break;
            }
        const QString text = m_pending.value(key);
        const QVariant value = codec ? codec->toStored(text) : QVariant(text);
        if (!value.isValid()) {
            msgBox(tr("Не удалось записать поле \"%1\" таблицы \"%2\".").arg(f, m_table),
                   MsgButtons::OK, MsgIcon::Exclamation);
            return false;
        }
        fields.append(f);
        values.append(value);
    }

    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    QString sql;
    if (m_rowId < 0) {
        QStringList quoted, marks;
        for (const QString &f : fields) {
            quoted.append(quoteIdentifier(f));
            marks.append(QStringLiteral("?"));
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteIdentifier(m_table), quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (const QString &f : fields)
            sets.append(quoteIdentifier(f) + QStringLiteral(" = ?"));
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                  .arg(quoteIdentifier(m_table), sets.join(QStringLiteral(", ")));
    }
    const auto write = [&] {
        if (!q.prepare(sql))
            return false;
        for (const QVariant &v : std::as_const(values))
            q.addBindValue(v);
        if (m_rowId >= 0)
            q.addBindValue(m_rowId);
        return q.exec();
    };
    const bool ok = m_writeGuard ? m_writeGuard(db, m_pending, write) : write();
    if (!ok && !q.lastError().isValid())
        return false; // the guard said why
    if (!ok) {
        msgBox(tr("Не удалось записать запись в таблицу \"%1\" базы данных \"%2\": %3")
                   .arg(m_table, m_database, q.lastError().text()),
               MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }
    if (m_rowId < 0)
        m_rowId = q.lastInsertId().toLongLong();
    for (int i = 0; i < fields.size(); ++i)
        m_stored.insert(fields.at(i).toLower(), values.at(i));
    m_pending.clear();
    m_edited.clear();
    return true;
}

void DataControl::setHeldLook(QWidget *box, bool held)
{
    // Only what this control made read-only is made writable again, with its own look.
    const char *mark = "heldPalette";
    const auto setReadOnly = [box](bool on) {
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->setReadOnly(on);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
            plain->setReadOnly(on);
        else if (auto *rich = qobject_cast<QTextEdit *>(box))
            rich->setReadOnly(on);
    };
    const QVariant saved = box->property(mark);
    if (held && !saved.isValid()) {
        box->setProperty(mark, QVariant::fromValue(box->palette()));
        // Greyed like a box that takes no input.
        QPalette greyed = box->palette();
        greyed.setColor(QPalette::Base, greyed.color(QPalette::Window));
        box->setPalette(greyed);
        setReadOnly(true);
    } else if (!held && saved.isValid()) {
        box->setPalette(saved.value<QPalette>());
        box->setProperty(mark, QVariant());
        setReadOnly(false);
    }
}

void DataControl::release(const QString &key)
{
    m_held.remove(key);
    for (const Binding &b : std::as_const(m_bindings))
        if (b.box && b.field.toLower() == key)
            setHeldLook(b.box, false);
}

bool DataControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !m_held.isEmpty()) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            for (const Binding &b : std::as_const(m_bindings)) {
                const QString key = b.field.toLower();
                if (b.box == watched && m_held.contains(key) && b.codec && b.codec->canStore()) {
                    // The user types a new value over the held one: the box takes the key.
                    release(key);
                    break;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DataControl::close()
{
    if (!m_open)
        return;
    writePending();
    m_open = false;
    QSqlDatabase::database(m_connection, false).close();
}

void DataControl::moveFirst()
{
    if (!m_open || !writePending())
        return;
    if (!fetch(QString(), QStringLiteral("rowid"), {}))
        showNewRecord();
}

void DataControl::movePrevious()
{
    if (!m_open || !writePending())
        return;
    if (m_rowId < 0) {
        // From the new record back to the last stored one.
        if (!fetch(QString(), QStringLiteral("rowid DESC"), {}))
            showNewRecord();
        return;
    }
    // Before the first record the control stays where it is.
    fetch(QStringLiteral("rowid < ?"), QStringLiteral("rowid DESC"), {m_rowId});
}

void DataControl::moveNext()
{
    if (!m_open)
        return;
    if (m_rowId < 0 && m_edited.isEmpty())
        return; // already on the new, untouched record
    if (!writePending())
        return;
    if (!fetch(QStringLiteral("rowid > ?"), QStringLiteral("rowid"), {m_rowId}))
        showNewRecord();
}

void DataControl::moveLast()
{
    if (!m_open || !writePending())
        return;
    if (!fetch(QString(), QStringLiteral("rowid DESC"), {}))
        showNewRecord();
}

} // namespace platform
