/*
 * Builds the reads and writes on the cash-bank table that the journal window uses. A view is one
 * optional condition: CashConditionFor turns the kind and box text into a column and value,
 * whereOf renders it as a quoted column with one placeholder, and paramsOf supplies the matching
 * single value, so the two are always used as a pair. Without a condition the row queries use a
 * filter that is never true and list nothing, while the sums cover the whole table. Movements are
 * inserted with both amounts 0, then amounts and remarks are written by rowid, and
 * DeleteZeroCashRows clears rows still at 0.
 */
#include "accounts/cash_bank_rules.h"

#include "accounts/ledger_rules.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

namespace accounts {
namespace {

// A filter that is never true, so a view with no condition yet lists no rows rather than the whole
// table.
const QString NoRows = QStringLiteral("1>2");

QString whereOf(const std::optional<CashCondition>& c) {
    // The column is one of two fixed names.
    return c ? db::Database::quote(c->column) + QStringLiteral(" = ?") : QString();
}

QVariantList paramsOf(const std::optional<CashCondition>& c) {
    return c ? QVariantList{c->value} : QVariantList{};
}

} // namespace

QStringList CashKinds() {
    return {QStringLiteral("现金"), BankDepositKind, QStringLiteral("银行汇票"),
            QStringLiteral("其他货币资金")};
}

// Example: kind 银行存款 with box text "X" gives (银行名称, X); 银行存款 with an empty box gives (资金性质, 银行存款),
// every deposit; kind 现金 compares 资金性质 with the box text, not the kind text.
CashCondition CashConditionFor(const QString& kindText, const QString& boxText) {
    if (kindText == BankDepositKind) {
        if (!boxText.isEmpty()) return {QStringLiteral("银行名称"), boxText};
        return {QStringLiteral("资金性质"), BankDepositKind};
    }
    return {QStringLiteral("资金性质"), boxText};
}

db::Recordset OpenCashRows(db::Database& db, const std::optional<CashCondition>& condition) {
    return db.table(CashBankTable, condition ? whereOf(condition) : NoRows, paramsOf(condition));
}

db::BoundSql CashRowsStatement(const std::optional<CashCondition>& condition) {
    return {QStringLiteral("SELECT * FROM ") + db::Database::quote(CashBankTable) +
                QStringLiteral(" WHERE ") + (condition ? whereOf(condition) : NoRows),
            paramsOf(condition)};
}

CashSums ReadCashSums(db::Database& db, const std::optional<CashCondition>& condition) {
    const QString where = condition ? QStringLiteral(" WHERE ") + whereOf(condition) : QString();
    const QString table = db.checkedTable(CashBankTable);
    CashSums s;
    s.increase = db.scalar(QStringLiteral("SELECT SUM(增加金额) FROM ") + table + where, paramsOf(condition))
                     .toDouble();
    s.decrease = db.scalar(QStringLiteral("SELECT SUM(减少金额) FROM ") + table + where, paramsOf(condition))
                     .toDouble();
    return s;
}

QStringList CashPanels(const QString& boxText, const CashSums& sums, const QString& decimalPattern) {
    return {QStringLiteral("现金银行：") + boxText,
            QStringLiteral("当前余额：") + StatusNumber(sums.balance(), decimalPattern),
            QStringLiteral("“增加金额”汇总：") + StatusNumber(sums.increase, decimalPattern),
            QStringLiteral("“减少金额”汇总：") + StatusNumber(sums.decrease, decimalPattern)};
}

// The checks run in the order kind, box, person; only the first empty one is reported.
std::optional<CashRefusal> CheckNewCashRow(const QString& kindText, const QString& boxText,
                                           const QString& personText) {
    if (kindText.isEmpty()) return CashRefusal{CashGap::Kind, QStringLiteral("请正确选择资金性质！")};
    if (boxText.isEmpty()) return CashRefusal{CashGap::Box, QStringLiteral("请正确选现金银行！")};
    if (personText.isEmpty()) return CashRefusal{CashGap::Person, QStringLiteral("请正确选经办人员！")};
    return std::nullopt;
}

qint64 AddCashRow(db::Database& db, const NewCashRow& row) {
    // The bank column gets the box text only for bank deposits; any other kind stores a single
    // space.
    const QString bank = row.kind == BankDepositKind ? row.box : QStringLiteral(" ");
    // The nine values are positional, matching the table's column order: bank, description,
    // reference, date, person, increase 0, decrease 0, kind, remark.
    db.exec(QStringLiteral("INSERT INTO ") + db.checkedTable(CashBankTable) +
                QStringLiteral(" VALUES (?,?,?,?,?,?,?,?,?)"),
            {bank, vb::BlankIfEmpty(row.description), vb::BlankIfEmpty(row.reference), row.date, row.person,
             0.0, 0.0, row.kind, QStringLiteral(" ")});
    return db.lastInsertRowId();
}

void SetCashAmount(db::Database& db, qint64 rowId, const QString& field, double amount) {
    // The field name passes through checkedColumn before it is spliced into the SQL; the amount
    // and rowid are bound.
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                .arg(db.checkedTable(CashBankTable), db.checkedColumn(CashBankTable, field)),
            {amount, rowId});
}

void SetCashRemark(db::Database& db, qint64 rowId, const QString& remark) {
    db.exec(QStringLiteral("UPDATE %1 SET 备注 = ? WHERE rowid = ?").arg(db.checkedTable(CashBankTable)),
            {vb::BlankIfEmpty(remark), rowId});
}

void DeleteCashRow(db::Database& db, qint64 rowId) {
    db.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(db.checkedTable(CashBankTable)), {rowId});
}

int DeleteZeroCashRows(db::Database& db) {
    // A row goes only when both amounts are exactly 0; one with a single amount entered stays.
    return db.exec(QStringLiteral("DELETE FROM %1 WHERE 增加金额 = 0 AND 减少金额 = 0")
                       .arg(db.checkedTable(CashBankTable)));
}

} // namespace accounts
