/*
 * Prepares tables for printing and export: it keeps the printable columns, estimates a width for
 * each from its heading and its longest stored value, and sums the widths into twips.
 * ExportStatement rewrites a "SELECT *" print statement so it selects only the chosen fields while
 * keeping its tail and parameters.
 */
#include "reports/table_print.h"

#include "platform/db/database.h"
#include "platform/vb/vb.h"

#include <algorithm>
#include <cmath>

namespace reports {

// Drops every column whose trimmed name ends in 级类型, and keeps the others in table order.
QStringList PrintableFields(const db::Database& db, const QString& table) {
    QStringList out;
    for (const QString& name : db.columnNames(table))
        if (vb::Trim(vb::Right(vb::Trim(name), 3)) != QStringLiteral("级类型")) out << name;
    return out;
}

namespace {

// Examples: "电话1" starts with 电话 and "联系号码" ends in 号码, so both count as phone fields.
bool looksLikePhone(const QString& field) {
    const QString name = vb::Trim(field);
    const QString head = vb::Trim(vb::Left(name, 2));
    return vb::Trim(vb::Right(name, 2)) == QStringLiteral("号码") || head == QStringLiteral("传真") ||
           head == QStringLiteral("电话") || head == QStringLiteral("手机");
}

} // namespace

// One SELECT gets the longest value length of every field. Each width is the larger of that length
// and 2.5 per heading character, plus 2 for Double, Date or phone columns. Example: "单价" gives a
// heading of 5; a longest value of 7 gives 7, and a Double type makes it 9.
std::vector<double> ColumnWidths(db::Database& db, const QString& table, const QStringList& fields) {
    std::vector<double> widths;
    if (fields.isEmpty()) return widths;
    QStringList lengths;
    for (const QString& f : fields)
        lengths << QStringLiteral("Max(Len(%1))").arg(db.checkedColumn(table, f));
    const auto rows = db.rows(QStringLiteral("SELECT ") + lengths.join(u',') + QStringLiteral(" FROM ") +
                              db.checkedTable(table));
    const db::ColumnList columns = db.columns(table);
    for (int k = 0; k < fields.size(); ++k) {
        const QString& name = fields.at(k);
        const double heading = 2.5 * name.size();
        // An empty table gives null maxima, or no row at all, and then the heading width alone is
        // used.
        const QVariant longest = rows.empty() ? QVariant() : rows.front().at(k);
        double w = longest.isNull() ? heading : std::max(longest.toDouble(), heading);
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const db::ColumnDef& c) {
            return c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        const bool numberOrDate = column != columns.end() && (column->type == db::FieldType::Double ||
                                                              column->type == db::FieldType::Date);
        if (numberOrDate || looksLikePhone(name)) w += 2;
        widths.push_back(w);
    }
    return widths;
}

// The widths are summed as doubles and rounded once, so rounding does not accumulate across
// columns.
int TotalTwips(const std::vector<double>& widths) {
    double total = 0;
    for (double w : widths)
        total += w * TwipsPerWidthUnit;
    return static_cast<int>(std::lround(total));
}

db::BoundSql ExportStatement(const db::Database& db, const QString& table, const db::BoundSql& printSql,
                             const QStringList& fields) {
    QStringList quoted;
    for (const QString& f : fields)
        quoted << db.checkedColumn(table, f);
    const QString s = vb::Trim(printSql.sql);
    QString tail;
    QVariantList params = printSql.params;
    // Example: "SELECT * FROM t WHERE x=?" keeps the tail " FROM t WHERE x=?" and its parameters.
    // Any other text is taken as a bare table name, so its parameters are dropped.
    if (s.size() > 8 && s.left(8).compare(QLatin1String("SELECT *"), Qt::CaseInsensitive) == 0) {
        tail = s.mid(8);
    } else if (s.size() > 8 && s.left(7).compare(QLatin1String("SELECT*"), Qt::CaseInsensitive) == 0) {
        tail = s.mid(7);
    } else {
        tail = QStringLiteral(" FROM ") + db.checkedTable(s);
        params.clear();
    }
    return {QStringLiteral("Select ") + quoted.join(u',') + tail, params};
}

} // namespace reports
