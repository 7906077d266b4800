/*
 * Reads and writes the stored print layouts and the one-row decimal pattern. Table and column
 * names pass through checkedTable and checkedColumn, while values are bound as parameters. A
 * layout's texts live in the first row by rowid and its switches in the last. Missing rows and bad
 * patterns raise db::DbError with the numbers from the header.
 */
#include "reports/settings_tables.h"

#include "core/schema_names.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

namespace reports {
namespace {

bool isOn(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = vb::Trim(v.toString());
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        return vb::Val(t) != 0;
    }
    return v.toDouble() != 0;
}

db::DbError noRow(const QString& table) {
    return db::DbError(NoCurrentRecord, QStringLiteral("表“%1”中没有记录").arg(table));
}

} // namespace

// The title and footer come from the first two columns of the first row, and the switches come
// from every column of the last row. With a single row, both are read from that same row.
PrintLayout ReadPrintLayout(db::Database& db, const QString& table) {
    const QString t = db.checkedTable(vb::Trim(table));
    PrintLayout out;
    out.columns = db.columnNames(vb::Trim(table));
    const auto rows = db.rows(QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY rowid"));
    if (rows.empty()) throw noRow(table);
    out.title = rows.front().value(0).toString();
    out.footer = rows.front().value(1).toString();
    for (const QVariant& v : rows.back())
        out.switches.push_back(isOn(v));
    return out;
}

void SavePrintLayout(db::Database& db, const QString& table, const QString& title, const QString& footer,
                     const std::vector<bool>& switches) {
    const QString name = vb::Trim(table);
    const QString t = db.checkedTable(name);
    const QStringList columns = db.columnNames(name);
    db::Transaction tx(db);
    // MIN and MAX are both null on an empty table, so checking the first is enough. The
    // transaction means that a throw before commit writes nothing.
    const QVariant first = db.scalar(QStringLiteral("SELECT MIN(rowid) FROM ") + t);
    const QVariant last = db.scalar(QStringLiteral("SELECT MAX(rowid) FROM ") + t);
    if (first.isNull()) throw noRow(name);
    db.exec(QStringLiteral("UPDATE %1 SET %2=?, %3=? WHERE rowid=?")
                .arg(t, db.checkedColumn(name, columns.at(0)), db.checkedColumn(name, columns.at(1))),
            {vb::BlankIfEmpty(title), vb::BlankIfEmpty(footer), first});
    QStringList sets;
    QVariantList values;
    // The loop stops at the shorter of columns and switches, so extra switches are ignored and
    // columns without a switch keep their stored value.
    for (int i = 0; i < columns.size() && i < static_cast<int>(switches.size()); ++i) {
        sets << db.checkedColumn(name, columns.at(i)) + QStringLiteral("=?");
        // The first two columns hold the title and footer texts, so their switches are written as
        // the text "1" or "0".
        if (i < 2)
            values << (switches[i] ? QStringLiteral("1") : QStringLiteral("0"));
        else
            values << (switches[i] ? 1 : 0);
    }
    values << last;
    db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(t, sets.join(QStringLiteral(", "))), values);
    tx.commit();
}

const QStringList& DecimalPatterns() {
    static const QStringList p{QStringLiteral("0"),     QStringLiteral("0.0"),    QStringLiteral("0.00"),
                               QStringLiteral("0.000"), QStringLiteral("0.0000"), QStringLiteral("0.00000")};
    return p;
}

int StoredDecimalIndex(db::Database& db) {
    const auto rows = db.rows(
        QStringLiteral("SELECT 位数 FROM %1 ORDER BY rowid LIMIT 1").arg(core::tables::DecimalPattern));
    if (rows.empty()) throw noRow(core::tables::DecimalPattern);
    const QString v = vb::Trim(rows.front().value(0).toString());
    if (v == QLatin1String("0")) return 0;
    // Examples: "0.00" has length 4 and gives index 2. Any other single character gives -1, which
    // is let through. "0.000000" gives 6, which lies outside the six choices and throws.
    const int index = static_cast<int>(v.size()) - 2;
    if (index < -1 || index >= DecimalPatterns().size())
        throw db::DbError(InvalidPropertyValue, QStringLiteral("无效的小数位数：") + v);
    return index;
}

void SaveDecimalPattern(db::Database& db, const QString& pattern) {
    const QVariant first =
        db.scalar(QStringLiteral("SELECT MIN(rowid) FROM ") + core::tables::DecimalPattern);
    if (first.isNull()) throw noRow(core::tables::DecimalPattern);
    db.exec(QStringLiteral("UPDATE %1 SET 位数=? WHERE rowid=?").arg(core::tables::DecimalPattern),
            {vb::Trim(pattern), first});
}

// Example: "0.000" reports 3 places after the point, while a one-character pattern reports that
// values are stored as whole numbers.
QString DecimalSavedMessage(const QString& pattern) {
    const QString p = vb::Trim(pattern);
    if (p.size() == 1) return QStringLiteral("已成功设置！今后所有数值都将取整保存！");
    return QStringLiteral("已成功设置！今后所有数值都将保留小数点后面%1位！").arg(p.size() - 2);
}

} // namespace reports
