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

LayoutDifference::ValueKind valueKindOf(FieldType type) {
    using V = LayoutDifference::ValueKind;
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return V::Text;
    case FieldType::Double:
    case FieldType::Long:
        return V::Number;
    case FieldType::Date:
        return V::Date;
    case FieldType::Other:
        break;
    }
    return V::Other;
}

namespace {

// The first place where `present` leaves `layout`, or none when it begins with the layout's columns, each
// declared for the kind of value the layout gives it. `at` tells how far the table follows the layout: the
// columns matched by name, and past them the columns also matched by kind.
std::optional<LayoutDifference> differenceFrom(const ColumnList& layout, const ColumnList& present,
                                               qsizetype* at) {
    auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    for (size_t i = 0; i < layout.size(); ++i) {
        if (i < present.size() && same(present[i].name, layout[i].name)) continue;
        *at = static_cast<qsizetype>(i);
        const bool elsewhere = std::any_of(present.begin(), present.end(),
                                           [&](const ColumnDef& c) { return same(c.name, layout[i].name); });
        LayoutDifference d;
        d.column = layout[i].name;
        d.kind = elsewhere ? LayoutDifference::Kind::Moved : LayoutDifference::Kind::Missing;
        return d;
    }
    // Every name in its place: a table of this layout, told by its first column of another kind.
    for (size_t i = 0; i < layout.size(); ++i) {
        if (valueKindOf(present[i].type) == valueKindOf(layout[i].type)) continue;
        *at = static_cast<qsizetype>(layout.size() + i);
        LayoutDifference d;
        d.column = layout[i].name;
        d.kind = LayoutDifference::Kind::OtherType;
        d.expected = valueKindOf(layout[i].type);
        d.found = valueKindOf(present[i].type);
        return d;
    }
    return std::nullopt;
}

} // namespace

std::optional<LayoutDifference> firstLayoutDifference(const Database& db, const Schema& schema) {
    const QStringList existing = db.tables();
    for (const TableDef& t : schema) {
        const auto stored = std::find_if(existing.begin(), existing.end(), [&](const QString& e) {
            return e.compare(t.name, Qt::CaseInsensitive) == 0;
        });
        if (stored == existing.end()) {
            // A view or an index of the table's name stands where the table would be read or made.
            const QString object = db.objectKind(t.name);
            if (object == QLatin1String("view") || object == QLatin1String("index")) {
                LayoutDifference d;
                d.table = t.name;
                d.kind = LayoutDifference::Kind::NotATable;
                d.object = object;
                return d;
            }
            continue;
        }
        const ColumnList present = db.columns(*stored);
        // Told against the layout the table follows furthest.
        std::optional<LayoutDifference> told;
        qsizetype furthest = -1;
        bool whole = false;
        std::vector<const ColumnList*> layouts{&t.columns};
        for (const ColumnList& other : t.otherLayouts)
            layouts.push_back(&other);
        for (const ColumnList* layout : layouts) {
            qsizetype at = 0;
            const auto d = differenceFrom(*layout, present, &at);
            if (!d) {
                whole = true;
                break;
            }
            if (at > furthest) {
                furthest = at;
                told = d;
            }
        }
        if (whole) continue;
        told->table = t.name;
        return told;
    }
    return std::nullopt;
}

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
