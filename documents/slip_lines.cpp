/*
 * Numbers slips with nine zero-padded digits, finds the table's highest number to open a new slip
 * on, and deletes lines that were left with a zero quantity. The names of the table and its
 * columns always pass through the database's checked-name helpers before they go into SQL text.
 */
#include "documents/slip_lines.h"

#include "platform/vb/vb.h"

namespace documents {

QString FormatSlipNumber(qint64 n) {
    // Nine is a minimum zero-filled width: 12 gives "000000012".
    return QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
}

qint64 SlipNumberValue(const QString& number) {
    return static_cast<qint64>(vb::Val(number));
}

std::optional<QString> HighestSlipNumber(db::Database& db, const DocumentTable& t) {
    // max() works on text here. Numbers of a fixed width with leading zeros sort as text in the
    // same order as their values.
    const QVariant v = db.scalar(QStringLiteral("SELECT max(%1) FROM %2")
                                     .arg(db.checkedColumn(t.table, t.number), db.checkedTable(t.table)));
    // max() over no rows is NULL, so an empty table gives no value.
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

NewSlipNumber NextSlipNumber(db::Database& db, const DocumentTable& t) {
    const auto highest = HighestSlipNumber(db, t);
    // An empty table opens on "000000001", and full stays false.
    if (!highest) return {FormatSlipNumber(1), false};
    const qint64 v = SlipNumberValue(*highest);
    const qint64 last = SlipNumberValue(LastSlipNumber);
    // At the limit, the number is the one before the last: "999999999" gives "999999998", full.
    // The window then steps on to show slip "999999999" itself.
    if (v >= last) return {FormatSlipNumber(last - 1), true};
    // A highest value that Val reads as negative is clamped to 0, so the new number is
    // "000000001".
    return {FormatSlipNumber(std::max<qint64>(v, 0) + 1), false};
}

int DeleteZeroQuantityLines(db::Database& db, const DocumentTable& t) {
    // The checked list holds the table name first and then the quantity column, which is how n[0]
    // and n[1] are used below.
    const QStringList n = db.checkedNames(t.table, {t.quantity});
    const QString where = QStringLiteral(" WHERE %1 = 0").arg(n[1]);
    // Without a zero line nothing is written, so a close that changed nothing keeps the journal copy
    // current.
    if (db.rows(QStringLiteral("SELECT 1 FROM ") + n[0] + where + QStringLiteral(" LIMIT 1")).empty())
        return 0;
    // The result of exec is passed back as the count of deleted lines.
    return db.exec(QStringLiteral("DELETE FROM ") + n[0] + where);
}

} // namespace documents
