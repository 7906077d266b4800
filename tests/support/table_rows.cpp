/*
 * Writes fixture rows and reshapes tables for tests, always naming columns rather than positions.
 * insertRow builds one parameterised INSERT from the given cells. insertFilledRow first completes
 * the cells from the table's own column list, then hands them to insertRow. insertSlipLine is
 * insertFilledRow with a transfer slip's fixed values. renameColumn copies the table under a
 * scratch name, drops the original and renames the copy into its place.
 */
#include "tests/support/table_rows.h"

#include <algorithm>

namespace testing_support {

qint64 insertRow(db::Database& db, const QString& table, const Cells& cells) {
    QStringList names, marks;
    QVariantList values;
    // Each name passes through checkedColumn before it reaches the SQL text, while values travel
    // only as bound parameters, one "?" per cell, in the same order as the names.
    for (const auto& [column, value] : cells) {
        names << db.checkedColumn(table, column);
        marks << QStringLiteral("?");
        values << value;
    }
    const QString into = QStringLiteral("INSERT INTO ") + db.checkedTable(table);
    // With no cells there is no column list to write, so the row is made with DEFAULT VALUES;
    // insertRow(db, t, {}) still yields a new rowid.
    if (cells.empty())
        db.exec(into + QStringLiteral(" DEFAULT VALUES"));
    else
        db.exec(into + QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") +
                    marks.join(u',') + QStringLiteral(")"),
                values);
    // The rowid of the row just inserted on this connection.
    return db.lastInsertRowId();
}

qint64 insertFilledRow(db::Database& db, const QString& table, const Cells& cells) {
    Cells all;
    // The cells follow the table's column order, not the caller's, and a given cell wins over the
    // default. For columns (名称 Text, 数量 Double, 日期 Date) and cells {数量: 5}, all becomes {名称: " ",
    // 数量: 5}; 日期 has no default, so it stays NULL.
    for (const db::ColumnDef& c : db.columns(table)) {
        const auto given =
            std::find_if(cells.begin(), cells.end(), [&](const auto& cell) { return cell.first == c.name; });
        if (given != cells.end())
            all.push_back(*given);
        else if (c.type == db::FieldType::Text || c.type == db::FieldType::Memo)
            all.push_back({c.name, QStringLiteral(" ")});
        else if (c.type == db::FieldType::Double)
            all.push_back({c.name, 0.0});
        else if (c.type == db::FieldType::Long)
            all.push_back({c.name, 0});
    }
    // Cells that match no column are appended after the table's own, so they reach insertRow
    // instead of being silently dropped.
    for (const auto& cell : cells)
        if (std::none_of(all.begin(), all.end(), [&](const auto& a) { return a.first == cell.first; }))
            all.push_back(cell); // a name the table lacks: refused by insertRow
    return insertRow(db, table, all);
}

void renameColumn(db::Database& db, const QString& table, const QString& column, const QString& newName) {
    QStringList select;
    for (const QString& c : db.columnNames(table))
        select << (c == column
                       ? db::Database::quote(c) + QStringLiteral(" AS ") + db::Database::quote(newName)
                       : db::Database::quote(c));
    // The copy selects every column in table order, the renamed one through AS, so the other names
    // and their values carry over unchanged.
    const QString damaged = db::Database::quote(table + QStringLiteral("_damaged"));
    db.exec(QStringLiteral("CREATE TABLE %1 AS SELECT %2 FROM %3")
                .arg(damaged, select.join(QStringLiteral(", ")), db::Database::quote(table)));
    db.exec(QStringLiteral("DROP TABLE ") + db::Database::quote(table));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(damaged, db::Database::quote(table)));
}

qint64 insertSlipLine(db::Database& db, const SlipLine& line) {
    namespace columns = core::columns;
    // Category, specification and unit are fixed; numberColumn chooses which column receives the
    // slip number, and every column not listed here is filled by insertFilledRow.
    return insertFilledRow(db, core::tables::TransferSlips,
                           {{columns::CategoryLevel1, "五金"},
                            {line.numberColumn, line.number},
                            {columns::TransferDate, line.date},
                            {columns::FromWarehouse, line.from},
                            {columns::ToWarehouse, line.to},
                            {columns::ProductName, line.product},
                            {columns::Specification, "M6"},
                            {columns::Unit, "个"},
                            {columns::Quantity, line.quantity},
                            {columns::HandledBy, line.handledBy},
                            {columns::Sent, line.sent}});
}

} // namespace testing_support
