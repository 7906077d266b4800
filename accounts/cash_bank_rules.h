#pragma once
// The cash and bank journal 现金银行: the kinds of fund, the condition of a view, its rows as a
// statement, the two sums and the status panels, the checks before a new movement, and the writes.
#include "core/schema_names.h"
#include "platform/db/bound_sql.h"
#include "platform/db/recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

namespace accounts {

inline const QString& CashBankTable = core::tables::CashBank;
inline const QString BankDepositKind = QStringLiteral("银行存款");
inline const QString IncreaseField = QStringLiteral("增加金额");
inline const QString DecreaseField = QStringLiteral("减少金额");

// 现金, 银行存款, 银行汇票, 其他货币资金: their positions are the values of `CashBankKind`.
QStringList CashKinds();

// One column compared with one value: 资金性质 or 银行名称.
struct CashCondition {
    QString column;
    QString value;
    bool operator==(const CashCondition&) const = default;
};
// The view a kind and the text of the 现金银行 box give: with 银行存款 the chosen bank, or every bank
// deposit while none is chosen; otherwise the kind's text in the box.
CashCondition CashConditionFor(const QString& kindText, const QString& boxText);

// The grid's rows: none before the first filter (no condition), else every column under the condition.
db::Recordset OpenCashRows(db::Database& db, const std::optional<CashCondition>& condition);
db::BoundSql CashRowsStatement(const std::optional<CashCondition>& condition);

// Sums of 增加金额 and 减少金额 under the condition, over the whole table without one; empty sums are 0.
struct CashSums {
    double increase = 0;
    double decrease = 0;
    double balance() const { return increase - decrease; }
};
CashSums ReadCashSums(db::Database& db, const std::optional<CashCondition>& condition);
// The four panels: the box's text, the balance and both sums, the numbers at the decimal pattern.
QStringList CashPanels(const QString& boxText, const CashSums& sums, const QString& decimalPattern);

// The first check a new movement fails, with its message; nothing when it may be added.
enum class CashGap { Kind, Box, Person };
struct CashRefusal {
    CashGap gap;
    QString message;
};
[[nodiscard]] std::optional<CashRefusal> CheckNewCashRow(const QString& kindText, const QString& boxText,
                                                         const QString& personText);

struct NewCashRow {
    QString kind; // the kind's text
    QString box;  // the 现金银行 box: the bank when the kind is 银行存款
    QString description;
    QString reference;
    QString person;
    QDate date;
};
// Adds the movement with both amounts 0; returns its rowid.
qint64 AddCashRow(db::Database& db, const NewCashRow& row);
// `field` is 增加金额 or 减少金额.
void SetCashAmount(db::Database& db, qint64 rowId, const QString& field, double amount);
void SetCashRemark(db::Database& db, qint64 rowId, const QString& remark);
void DeleteCashRow(db::Database& db, qint64 rowId);
// Every row of any kind whose two amounts are 0; returns how many went.
int DeleteZeroCashRows(db::Database& db);

} // namespace accounts
