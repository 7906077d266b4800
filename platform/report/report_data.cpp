/*
 * Loads a query's result wholly into memory as column names and rows of values, then answers name
 * lookups and column totals over them. read copies each row value by value in the statement's
 * column order, so every row holds as many values as there are columns.
 */
#include "platform/report/report_data.h"

#include "platform/db/database.h"
#include "platform/db/statement.h"
#include "platform/vb/vb.h"

namespace report {

int ReportData::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

double ReportData::sum(int column, const std::vector<int>* of) const {
    double total = 0;
    auto add = [&](size_t r) {
        const QVariant& v = rows[r].at(column);
        if (!v.isNull()) total += vb::CDbl(v);
    };
    if (of)
        for (int r : *of)
            add(r);
    else
        for (size_t r = 0; r < rows.size(); ++r)
            add(r);
    return total;
}

ReportData ReportData::read(db::Database& db, const db::BoundSql& source) {
    const QString sql = source.sql.trimmed();
    // When the trimmed text names a stored table, the whole table is read in rowid order and the
    // bound parameters are dropped.
    const bool bareTable = !db.storedTableName(sql).isEmpty();
    db::Statement st(db,
                     bareTable ? QStringLiteral("SELECT * FROM ") + db.checkedTable(sql) +
                                     QStringLiteral(" ORDER BY rowid")
                               : sql,
                     bareTable ? QVariantList() : source.params);
    ReportData d;
    d.fields = st.names();
    const int n = st.columnCount();
    while (st.next()) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r.append(st.value(i));
        d.rows.push_back(std::move(r));
    }
    return d;
}

} // namespace report
