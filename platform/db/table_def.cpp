#include "platform/db/table_def.h"

#include <algorithm>
#include <stdexcept>

namespace db {

ColumnList columnsFromText(const QString& text) {
    ColumnList out;
    for (const QString& raw : text.split(u',')) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty()) continue;
        const QStringList parts = entry.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() != 2) throw std::invalid_argument(("bad column: " + entry).toStdString());
        const QString& word = parts[1];
        FieldType type;
        if (word == QLatin1String("Text"))
            type = FieldType::Text;
        else if (word == QLatin1String("Double"))
            type = FieldType::Double;
        else if (word == QLatin1String("Date"))
            type = FieldType::Date;
        else if (word == QLatin1String("Memo"))
            type = FieldType::Memo;
        else if (word == QLatin1String("Long"))
            type = FieldType::Long;
        else
            throw std::invalid_argument(("bad type: " + entry).toStdString());
        out.push_back({parts[0], type});
    }
    return out;
}

const TableDef* findTable(const Schema& schema, const QString& name) {
    const auto t =
        std::find_if(schema.begin(), schema.end(), [&](const TableDef& d) { return d.name == name; });
    return t == schema.end() ? nullptr : &*t;
}

namespace {

void insertRows(Database& db, const TableDef& t) {
    if (t.seedRows.empty()) return;
    QString marks;
    for (size_t i = 0; i < t.columns.size(); ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(Database::quote(t.name), marks);
    for (const Row& r : t.seedRows)
        db.exec(sql, r);
}

// Index names are the table and its columns joined, which no table of the books uses. An older file may
// hold the table without a column: it keeps its layout and gets no index on it.
void ensureIndexes(Database& db, const TableDef& t) {
    const ColumnList present = db.columns(t.name);
    auto has = [&](const QString& column) {
        for (const auto& c : present)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    std::vector<QStringList> indexes;
    for (const QString& column : t.indexed)
        indexes.push_back({column});
    indexes.insert(indexes.end(), t.indexedTogether.begin(), t.indexedTogether.end());
    for (const QStringList& columns : indexes) {
        if (!std::all_of(columns.begin(), columns.end(), has)) continue;
        QStringList quoted;
        for (const QString& c : columns)
            quoted << Database::quote(c);
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                    .arg(Database::quote(t.name + u'_' + columns.join(u'_')), Database::quote(t.name),
                         quoted.join(u',')));
    }
}

} // namespace

QStringList createMissingTables(Database& db, const Schema& schema) {
    const QStringList existing = db.tables();
    auto present = [&](const QString& name) {
        for (const QString& e : existing)
            if (e.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    QStringList created;
    Transaction tx(db);
    for (const TableDef& t : schema) {
        if (present(t.name)) continue;
        db.createTable(t.name, t.columns);
        insertRows(db, t);
        created << t.name;
    }
    for (const TableDef& t : schema)
        if (!t.indexed.isEmpty() || !t.indexedTogether.empty()) ensureIndexes(db, t);
    tx.commit();
    return created;
}

} // namespace db
