#pragma once
// The payables and receivables ledgers: the two sets of names and texts of the one design, the rows a
// ledger shows, prints and exports, a partner's totals, amount entry, the cash kind a payment method
// stands for, and the writes (a new row, an amount, a remark, a deletion, the rows still waiting).
#include "platform/db/bound_sql.h"
#include "platform/db/recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace db {
class Database;
}

namespace accounts {

enum class LedgerKind { Payables, Receivables };

// First mode: amounts that become owed. Second mode: amounts paid or collected.
enum class LedgerMode { None, First, Second };

inline const QString FirstModeAction = QStringLiteral("增加");

struct LedgerLiterals {
    QString formName;          // "Form2" / "Form6"
    QString windowName;        // "PayablesLedger" / "ReceivablesLedger"
    QString table;             // 应付帐款 / 应收帐款; also the report title
    QString owedField;         // column 4
    QString settledField;      // column 5
    QString secondAction;      // 支付 / 收回
    QString firstAttribute;    // 属性 of first-mode rows
    QString secondAttribute;   // 属性 of second-mode rows
    QString firstCaption;      // window caption in the first mode
    QString secondCaption;     // ... in the second mode
    QString firstDescription;  // default 摘要内容 in the first mode
    QString secondDescription; // ... in the second mode
    QString badge;             // Label2's own caption
    QString customerFilter;    // partner kind the party picker lists
    QString settlementTable;   // the payment methods
    QString owedLabel;         // status panel 1
    QString settledLabel;      // status panel 2
    QString newEntryQuestion;  // the posting question after a new payment or collection
    QString cashMethod;        // the payment method that means cash
    QString descriptionVerb;   // first word of the description handed to the cash window
};

const LedgerLiterals& literals(LedgerKind kind);

// The mode a trimmed `AccountAction` names; None for anything else.
LedgerMode ModeOf(LedgerKind kind, const QString& action);
// The 属性 of the mode's rows ("" for None).
QString AttributeOf(LedgerKind kind, LedgerMode mode);
// The mode's amount field (column 4 or 5; "" for None).
QString AmountFieldOf(LedgerKind kind, LedgerMode mode);

// Grid columns of a ledger table, in table order.
enum LedgerColumn {
    PartyColumn = 0,
    DescriptionColumn = 1,
    DateColumn = 2,
    ReferenceColumn = 3,
    OwedColumn = 4,
    SettledColumn = 5,
    MethodColumn = 6,
    PersonColumn = 7,
    RemarkColumn = 8,
    AttributeColumn = 9
};

// The partner's rows of one mode, as the grid shows them (rows known by rowid), and the same rows as a
// statement for the export.
db::Recordset OpenLedgerRows(db::Database& db, LedgerKind kind, const QString& party, LedgerMode mode);
db::BoundSql LedgerRowsStatement(LedgerKind kind, const QString& party, LedgerMode mode);
// Every row of the partner, both modes: what is printed.
db::BoundSql PartyRowsStatement(LedgerKind kind, const QString& party);

// The sums over the partner's rows of both modes; null when there is nothing to sum.
struct LedgerTotals {
    QVariant owed;
    QVariant settled;
    QVariant balance() const; // owed - settled, null when either is
};
LedgerTotals ReadLedgerTotals(db::Database& db, LedgerKind kind, const QString& party);
// A number of a status panel, rounded to the decimal pattern (a balance of 0.1 + 0.2 − 0.3 is 0): a leading
// blank when not negative, no 0 before the point; "" for null.
QString StatusNumber(const QVariant& value, const QString& decimalPattern);
// The three status panels, their numbers at the decimal pattern.
QStringList TotalsPanels(LedgerKind kind, const LedgerTotals& totals, const QString& decimalPattern);

// An answer to "请输入金额：": nothing (blank or Cancel), a refusal (no number, or 0 once rounded to the
// pattern) or the amount rounded to the pattern's places.
struct AmountEntry {
    enum class Kind { Cancelled, Refused, Amount } kind;
    double value = 0;
};
AmountEntry ReadAmount(const std::optional<QString>& answer, const QString& decimalPattern);
inline const QString AmountPrompt = QStringLiteral("请输入金额：");
inline const QString AmountRefusal = QStringLiteral("请正确输入不为0的数字！");

// The cash kind (CashBankKind) a payment method stands for: exact text, -1 for any other.
int CashKindForMethod(LedgerKind kind, const QString& method);
// The posting question: for a change or deletion, or for a new entry.
QString PostingQuestion(LedgerKind kind, bool changingEntry);
// The description handed to the cash window: verb, partner, "货款", trimmed.
QString PostingDescription(LedgerKind kind, const QString& party);

// A new row of the header's values, both amounts 0. Texts as typed, " " where blank. Returns its rowid.
struct NewLedgerRow {
    QString party;
    QString person;
    QString method;
    QString reference;
    QString description;
    QDate date;
};
qint64 AddLedgerRow(db::Database& db, LedgerKind kind, LedgerMode mode, const NewLedgerRow& row);
// The row's amount of the mode.
void SetLedgerAmount(db::Database& db, LedgerKind kind, LedgerMode mode, qint64 rowId, double amount);
void SetLedgerRemark(db::Database& db, LedgerKind kind, qint64 rowId, const QString& remark);
void DeleteLedgerRow(db::Database& db, LedgerKind kind, qint64 rowId);
// Rows of every partner whose two amounts are both 0; returns how many went.
int DeleteWaitingLedgerRows(db::Database& db, LedgerKind kind);

} // namespace accounts
