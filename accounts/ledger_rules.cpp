/*
 * Rules shared by the payables and receivables ledgers, which differ only in the literals that
 * literals(kind) returns: table, field names, attributes, captions and messages. The trimmed
 * action text picks a mode, and the mode picks both the 属性 value stored on a row and the amount
 * column written. Reads filter by party and attribute, totals sum both amount columns for one
 * party, and writes follow the cash journal's pattern: insert with both amounts 0, set the amount
 * or remark by rowid, later delete rows whose two amounts are still 0. Helpers also map payment
 * methods to cash kind positions and format status-bar numbers.
 */
#include "accounts/ledger_rules.h"

#include "core/schema_names.h"
#include "dialogs/input_source.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

#include <cmath>

namespace accounts {
namespace {

LedgerLiterals payables() {
    LedgerLiterals l;
    l.formName = QStringLiteral("Form2");
    l.windowName = QStringLiteral("PayablesLedger");
    l.table = core::tables::Payables;
    l.owedField = QStringLiteral("应付金额");
    l.settledField = QStringLiteral("已付金额");
    l.secondAction = QStringLiteral("支付");
    l.firstAttribute = QStringLiteral("赊购");
    l.secondAttribute = QStringLiteral("支付");
    l.firstCaption = QStringLiteral("增加：应付帐款");
    l.secondCaption = QStringLiteral("支付：应付帐款");
    l.firstDescription = QStringLiteral("赊购");
    l.secondDescription = QStringLiteral("支付货款");
    l.badge = QStringLiteral("付款");
    l.customerFilter = QStringLiteral("供货单位");
    l.settlementTable = core::tables::PayableSettlements;
    l.owedLabel = QStringLiteral("总欠金额：");
    l.settledLabel = QStringLiteral("已付金额：");
    l.newEntryQuestion = QStringLiteral("此次支付的货款要减少“现金银行”相应数额吗？");
    l.cashMethod = QStringLiteral("现金付款");
    l.descriptionVerb = QStringLiteral("支付");
    return l;
}

LedgerLiterals receivables() {
    LedgerLiterals l;
    l.formName = QStringLiteral("Form6");
    l.windowName = QStringLiteral("ReceivablesLedger");
    l.table = core::tables::Receivables;
    l.owedField = QStringLiteral("应收金额");
    l.settledField = QStringLiteral("已收金额");
    l.secondAction = QStringLiteral("收回");
    l.firstAttribute = QStringLiteral("赊销");
    l.secondAttribute = QStringLiteral("收回");
    l.firstCaption = QStringLiteral("增加：应收帐款");
    l.secondCaption = QStringLiteral("收回：应收帐款");
    l.firstDescription = QStringLiteral("赊销");
    l.secondDescription = QStringLiteral("收回货款");
    l.badge = QStringLiteral("收款");
    l.customerFilter = QStringLiteral("销货单位");
    l.settlementTable = core::tables::ReceivableSettlements;
    l.owedLabel = QStringLiteral("总应收金额：");
    l.settledLabel = QStringLiteral("总已收额：");
    l.newEntryQuestion = QStringLiteral("此次收回的货款要增加到“现金银行”里吗？");
    l.cashMethod = QStringLiteral("收现金货款");
    l.descriptionVerb = QStringLiteral("收回");
    return l;
}

QString tableOf(const db::Database& db, LedgerKind kind) {
    return db.checkedTable(literals(kind).table);
}

QString blank(const QString& text) {
    return vb::BlankIfEmpty(text);
}

} // namespace

// The function-local statics are built once, on the first call, and live for the rest of the
// program, so the returned reference stays valid. Every kind other than Payables gets the
// receivables set.
const LedgerLiterals& literals(LedgerKind kind) {
    static const LedgerLiterals p = payables();
    static const LedgerLiterals r = receivables();
    return kind == LedgerKind::Payables ? p : r;
}

// Example: for payables, " 支付 " trims to 支付 and gives Second; FirstModeAction gives First; any
// other text gives None, for which AttributeOf and AmountFieldOf return an empty string.
LedgerMode ModeOf(LedgerKind kind, const QString& action) {
    const QString a = vb::Trim(action);
    if (a == FirstModeAction) return LedgerMode::First;
    if (a == literals(kind).secondAction) return LedgerMode::Second;
    return LedgerMode::None;
}

QString AttributeOf(LedgerKind kind, LedgerMode mode) {
    const auto& l = literals(kind);
    return mode == LedgerMode::First    ? l.firstAttribute
           : mode == LedgerMode::Second ? l.secondAttribute
                                        : QString();
}

QString AmountFieldOf(LedgerKind kind, LedgerMode mode) {
    const auto& l = literals(kind);
    return mode == LedgerMode::First ? l.owedField : mode == LedgerMode::Second ? l.settledField : QString();
}

// In mode None the attribute is empty, so only rows whose 属性 is the empty string match.
db::Recordset OpenLedgerRows(db::Database& db, LedgerKind kind, const QString& party, LedgerMode mode) {
    return db.table(literals(kind).table, QStringLiteral("单位名称 = ? AND 属性 = ?"),
                    {party, AttributeOf(kind, mode)});
}

db::BoundSql LedgerRowsStatement(LedgerKind kind, const QString& party, LedgerMode mode) {
    return {QStringLiteral("SELECT * FROM ") + db::Database::quote(literals(kind).table) +
                QStringLiteral(" WHERE 单位名称 = ? AND 属性 = ?"),
            {party, AttributeOf(kind, mode)}};
}

db::BoundSql PartyRowsStatement(LedgerKind kind, const QString& party) {
    return {QStringLiteral("SELECT * FROM ") + db::Database::quote(literals(kind).table) +
                QStringLiteral(" WHERE 单位名称 = ?"),
            {party}};
}

// Null when either sum is null, which SUM gives when the party has no rows; the balance panel then
// stays blank instead of showing 0. Example: owed 500 and settled 200 give 300.
QVariant LedgerTotals::balance() const {
    if (owed.isNull() || settled.isNull()) return {};
    return owed.toDouble() - settled.toDouble();
}

LedgerTotals ReadLedgerTotals(db::Database& db, LedgerKind kind, const QString& party) {
    const auto& l = literals(kind);
    const auto rows = db.rows(QStringLiteral("SELECT SUM(%1), SUM(%2) FROM %3 WHERE 单位名称 = ?")
                                  .arg(db.checkedColumn(l.table, l.owedField),
                                       db.checkedColumn(l.table, l.settledField), tableOf(db, kind)),
                              {party});
    // Without a result row both totals stay null.
    if (rows.empty()) return {};
    return {rows.front().value(0), rows.front().value(1)};
}

QString StatusNumber(const QVariant& value, const QString& decimalPattern) {
    // Null or invalid values show as an empty string; others are rounded to the pattern's decimals
    // before being turned into text.
    if (value.isNull() || !value.isValid()) return {};
    return vb::Str(vb::Decimals(decimalPattern).rounded(value.toDouble()));
}

QStringList TotalsPanels(LedgerKind kind, const LedgerTotals& totals, const QString& decimalPattern) {
    const auto& l = literals(kind);
    const QString yuan = QStringLiteral("元");
    return {l.owedLabel + StatusNumber(totals.owed, decimalPattern) + yuan,
            l.settledLabel + StatusNumber(totals.settled, decimalPattern) + yuan,
            QStringLiteral("尚欠金额：") + StatusNumber(totals.balance(), decimalPattern) + yuan};
}

AmountEntry ReadAmount(const std::optional<QString>& answer, const QString& decimalPattern) {
    const dialogs::NumberAnswer n = dialogs::ReadNumberAnswer(answer);
    if (n.kind == dialogs::NumberAnswer::Kind::Cancelled) return {AmountEntry::Kind::Cancelled};
    if (n.kind == dialogs::NumberAnswer::Kind::Refused) return {AmountEntry::Kind::Refused};
    // The amount kept is the one the pattern shows; one that rounds to 0 would stay a waiting row.
    const double kept = vb::FormatNumber(n.value, decimalPattern).toDouble();
    // Example: with a pattern showing two decimals, 0.004 is kept as 0 and refused.
    if (kept == 0) return {AmountEntry::Kind::Refused};
    return {AmountEntry::Kind::Amount, kept};
}

// Returns a position in CashKinds(): 0 现金, 1 银行存款, 2 银行汇票, 3 其他货币资金, or -1 when the method maps to
// no kind. Example: 收现金货款 gives 0 for receivables but -1 for payables, since only the kind's own
// cashMethod matches.
int CashKindForMethod(LedgerKind kind, const QString& method) {
    if (method == QStringLiteral("银行电汇") || method == QStringLiteral("现金支票") ||
        method == QStringLiteral("转帐支票"))
        return 1;
    if (method == literals(kind).cashMethod) return 0;
    if (method == QStringLiteral("银行汇票")) return 2;
    if (method == QStringLiteral("其他方式")) return 3;
    return -1;
}

QString PostingQuestion(LedgerKind kind, bool changingEntry) {
    return changingEntry ? QStringLiteral("此次更改需要修改相应的“现金银行”数据吗？")
                         : literals(kind).newEntryQuestion;
}

QString PostingDescription(LedgerKind kind, const QString& party) {
    // Example: payables with party 甲 gives 支付甲货款.
    return vb::Trim(literals(kind).descriptionVerb + party + QStringLiteral("货款"));
}

qint64 AddLedgerRow(db::Database& db, LedgerKind kind, LedgerMode mode, const NewLedgerRow& row) {
    // Ten positional values matching the table's column order: party, description, date,
    // reference, both amounts 0, method, person, a one-space remark and the mode's attribute;
    // empty texts go through BlankIfEmpty.
    const QString sql = QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?,?,?,?,?,?)").arg(tableOf(db, kind));
    db.exec(sql, {blank(row.party), blank(row.description), row.date, blank(row.reference), 0.0, 0.0,
                  blank(row.method), blank(row.person), QStringLiteral(" "), AttributeOf(kind, mode)});
    return db.lastInsertRowId();
}

void SetLedgerAmount(db::Database& db, LedgerKind kind, LedgerMode mode, qint64 rowId, double amount) {
    const auto& l = literals(kind);
    // The mode picks the column: First writes the owed field, Second the settled field.
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                .arg(tableOf(db, kind), db.checkedColumn(l.table, AmountFieldOf(kind, mode))),
            {amount, rowId});
}

void SetLedgerRemark(db::Database& db, LedgerKind kind, qint64 rowId, const QString& remark) {
    db.exec(QStringLiteral("UPDATE %1 SET 备注 = ? WHERE rowid = ?").arg(tableOf(db, kind)),
            {blank(remark), rowId});
}

void DeleteLedgerRow(db::Database& db, LedgerKind kind, qint64 rowId) {
    db.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(tableOf(db, kind)), {rowId});
}

int DeleteWaitingLedgerRows(db::Database& db, LedgerKind kind) {
    const auto& l = literals(kind);
    // Covers every party and attribute in the kind's table; a row goes only when both amount
    // columns are 0.
    return db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 0 AND %3 = 0")
                       .arg(tableOf(db, kind), db.checkedColumn(l.table, l.owedField),
                            db.checkedColumn(l.table, l.settledField)));
}

} // namespace accounts
