/*
 * Reads and writes the input-source registry, which maps a table and field to the source its value
 * is entered from. The source is either one of two fixed prompt names or another table's field,
 * and kind() tells which one it is. A lookup reads the first registry row and falls back to
 * nothing on any database error. A save validates table sources and then updates or inserts rows
 * inside one transaction. A helper also sorts a number-prompt answer into a number, a cancel or a
 * refusal.
 */
#include "dialogs/input_source.h"

#include "core/skipped_steps.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

namespace dialogs {

InputSource::Kind InputSource::kind() const {
    // The name is compared exactly; any other name, including an empty one, is treated as a table.
    if (table == NumberSource) return Kind::Number;
    if (table == TextSource) return Kind::Text;
    return Kind::Table;
}

std::optional<InputSource> LookupInputSource(db::Database& db, const QString& table, const QString& field) {
    try {
        // The names are bound as parameters, and ORDER BY rowid makes the earliest row win when
        // there are duplicates.
        const auto rows =
            db.rows(QStringLiteral("SELECT 调入表, 调入字段 FROM ") + db.checkedTable(RegistryTable) +
                        QStringLiteral(" WHERE 表名 = ? AND 字段名 = ? ORDER BY rowid LIMIT 1"),
                    {table, field});
        if (rows.empty()) return std::nullopt;
        return InputSource{vb::Trim(rows.front().value(0).toString()),
                           vb::Trim(rows.front().value(1).toString())};
    } catch (const db::DbError& e) {
        core::SkipFailedStep("input source: look-up", e);
        // Callers treat an unreadable registry the same as a field with no source.
        return std::nullopt; // a lookup that fails counts as no row
    }
}

QStringList InputSourceChoices(db::Database& db) {
    return QStringList{NumberSource, TextSource} + db.tables();
}

void SaveInputSource(db::Database& db, const QString& table, const QString& field,
                     const InputSource& source) {
    QString sourceTable = source.table;
    // Prompt sources store " " as their field and their name exactly as given.
    QString sourceField = QStringLiteral(" ");
    if (source.kind() == InputSource::Kind::Table) {
        // Checked against the database: what the pick lists later read must be a real table and field.
        db.checkedColumn(source.table, source.field);
        sourceTable = db.storedTableName(source.table);
        sourceField = source.field;
    }
    const QString registry = db.checkedTable(RegistryTable);
    db::Transaction t(db);
    const QVariantList key{table, field};
    // When the key already has rows, all of them are updated; otherwise exactly one row is
    // inserted.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM ") + registry +
                      QStringLiteral(" WHERE 表名 = ? AND 字段名 = ?"),
                  key)
            .toInt() > 0)
        db.exec(QStringLiteral("UPDATE ") + registry +
                    QStringLiteral(" SET 调入表 = ?, 调入字段 = ? WHERE 表名 = ? AND 字段名 = ?"),
                {sourceTable, sourceField, table, field});
    else
        db.exec(QStringLiteral("INSERT INTO ") + registry +
                    QStringLiteral(" (表名, 字段名, 调入表, 调入字段) VALUES (?, ?, ?, ?)"),
                {table, field, sourceTable, sourceField});
    // The commit is reached only when every statement above has succeeded.
    t.commit();
}

NumberAnswer ReadNumberAnswer(const std::optional<QString>& answer) {
    const QString text = vb::Trim(answer.value_or(QString()));
    const vb::NumberReading read = vb::ReadNumber(text);
    // Text that cannot be read as a number is refused, e.g. "abc".
    if (!read.ok()) return {NumberAnswer::Kind::Refused, 0};
    const double n = read.value;
    if (n != 0) return {NumberAnswer::Kind::Number, n};
    // A zero comes out Cancelled only for blank text; "0" typed in is Refused, while "12" gives
    // Number 12.
    if (text.isEmpty()) return {NumberAnswer::Kind::Cancelled, 0};
    return {NumberAnswer::Kind::Refused, 0};
}

} // namespace dialogs
