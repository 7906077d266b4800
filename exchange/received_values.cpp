/*
 * Checks every value of a received package's tables, and then of its 使用单位 row, against the
 * layout's column types and each table's company::TableValues, stopping at the first value that
 * fails. ReceivedValueRefusal walks the layout's tables in order. For each one, tableRefusal reads
 * the columns by name in rowid order and asks fits about each value; fits picks its rule from the
 * column's declared type and the value's storage class. A refusal names the slip number when the
 * table has a number column whose own value in that row fits; otherwise it names the table.
 */
#include "exchange/received_values.h"

#include "platform/db/statement.h"
#include "platform/vb/vb.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <cmath>

namespace exchange {
namespace {

using Storage = db::Statement::Storage;

// The decimal-places setting offers none to five places.
constexpr int MostDecimalPlaces = 5;

QString textOf(const db::Statement& s, int i) {
    return QString::fromUtf8(s.utf8(i), s.utf8Size(i));
}

// A date as the books store one: "yyyy-MM-dd", or with " HH:mm:ss", of a day and a time that exist.
bool isRealDate(const char* text, int size) {
    // For a 10-character text only the date part of the shape is compared, and no time is checked.
    static constexpr char shape[] = "dddd-dd-dd dd:dd:dd";
    if (size != 10 && size != 19) return false;
    for (int i = 0; i < size; ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return false;
    }
    const auto number = [text](int at, int digits) {
        int n = 0;
        for (int i = at; i < at + digits; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    // The shape alone lets through a month 13 or an hour 25; QDate and QTime reject them.
    if (!QDate::isValid(number(0, 4), number(5, 2), number(8, 2))) return false;
    return size == 10 || QTime::isValid(number(11, 2), number(14, 2), number(17, 2), 0);
}

std::pair<double, double> rangeOf(const company::TableValues& values, const QString& column) {
    for (const company::NumberRange& r : values.ranges)
        if (r.column == column) return {r.least, r.most};
    // A column without its own range is held only to the general number limit on both sides.
    return {-vb::NumberLimit, vb::NumberLimit};
}

// Whether the value in column i of the current row is one the column may hold.
bool fits(const db::Statement& s, int i, const db::ColumnDef& c, const company::TableValues& values) {
    const Storage stored = s.storage(i);
    const bool lines = !values.number.isEmpty();
    // A null passes in a memo column anywhere. In a table with a slip number column (the lines of
    // a slip) nothing else may be null; elsewhere anything but a number may.
    if (stored == Storage::Null)
        return c.type == db::FieldType::Memo || (!lines && c.type != db::FieldType::Double);
    switch (c.type) {
    case db::FieldType::Double: {
        if (stored != Storage::Integer && stored != Storage::Real) return false;
        const double v = s.number(i);
        const auto [least, most] = rangeOf(values, c.name);
        return std::isfinite(v) && v >= least && v <= most;
    }
    case db::FieldType::Text: {
        if (stored != Storage::Text) return false;
        // No more characters than bytes: only a long text is counted.
        if (s.utf8Size(i) > db::TextFieldWidth && textOf(s, i).size() > db::TextFieldWidth) return false;
        if (c.name != values.decimalPattern) return true;
        const QString text = textOf(s, i);
        if (vb::Trim(text).isEmpty()) return true;
        const int places = vb::PatternPlaces(text);
        // A negative count from PatternPlaces fails here, just as more than five places does.
        return places >= 0 && places <= MostDecimalPlaces;
    }
    case db::FieldType::Memo:
        return stored == Storage::Text;
    case db::FieldType::Date:
        return stored == Storage::Text && isRealDate(s.utf8(i), s.utf8Size(i));
    case db::FieldType::Long:
        return stored == Storage::Integer;
    case db::FieldType::Other:
        break;
    }
    return true;
}

std::optional<QString> tableRefusal(db::Database& copy, const QString& file, const QString& table,
                                    const db::ColumnList& columns, const company::TableValues& values) {
    QStringList names;
    int number = -1;
    for (const db::ColumnDef& c : columns) {
        // This is the slip number column's position in the SELECT, which is also its index in
        // `columns`; it stays -1 when the table has none, and refusals then name the table.
        if (c.name == values.number) number = static_cast<int>(names.size());
        names << db::Database::quote(c.name);
    }
    db::Statement s(copy, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                              .arg(names.join(QStringLiteral(", ")), copy.checkedTable(table)));
    while (s.next()) {
        for (int i = 0; i < s.columnCount(); ++i) {
            const db::ColumnDef& c = columns.at(static_cast<size_t>(i));
            if (fits(s, i, c, values)) continue;
            // The slip by its number, when that number is itself sound.
            if (number >= 0 && fits(s, number, columns.at(static_cast<size_t>(number)), values))
                return QStringLiteral("数据文件“%1”中的%2“%3”有不正确的%4，不能接收！")
                    .arg(file, values.slip, vb::Trim(textOf(s, number)), c.name);
            return QStringLiteral("数据文件“%1”的“%2”表中有不正确的%3，不能接收！").arg(file, table, c.name);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> ReceivedValueRefusal(db::Database& copy, const company::PackageLayout& layout) {
    for (const company::PackageTable& t : layout.tables)
        if (auto r = tableRefusal(copy, layout.fileName, t.name, t.columns, t.values)) return r;
    // 使用单位 is checked last with empty TableValues: it has no slip number and no ranges beyond the
    // general limit. Its nulls therefore pass except in number columns.
    return tableRefusal(copy, layout.fileName, company::SenderTable, layout.sender, {});
}

} // namespace exchange
