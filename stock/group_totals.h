#pragma once
// Grouped totals of a table and the sales profit built from them. The summary and the profit table are
// scratch tables of the connection (its temp schema): they are shown under the names the windows give
// them, and dropping them can never touch a table of the books or a user's own table of the same name.
#include "platform/db/bound_sql.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace stock {

// What to total: the source table, the rows (a condition with placeholders and its values), the group
// columns and the summed columns, each in order.
struct SumSpec {
    QString table;
    db::BoundSql condition;
    QStringList groupFields;
    QStringList valueFields;
};

// The grouping by product every menu summary uses: 产品名称, 规格型号, 单位; 数量, 单价, 总价.
void applyProductSumPreset(SumSpec& spec);

// The source table's name followed by "汇总表".
QString summaryTableName(const QString& table);
inline const QString ProfitTable = QStringLiteral("利润表");

// A scratch table as a statement names it: temp."name".
QString scratchTable(const QString& name);
bool hasScratchTable(db::Database& db, const QString& name);
// Drops the scratch table when it exists; never touches a table of the books.
void dropScratchTable(db::Database& db, const QString& name);

// The columns the group chooser offers (text columns, in table order) and the columns it sums (every
// Double column, in table order). A table without both cannot be grouped.
struct GroupableColumns {
    QStringList textColumns;
    QStringList valueColumns;
    bool usable() const { return !textColumns.isEmpty() && !valueColumns.isEmpty(); }
};
GroupableColumns groupableColumns(db::Database& db, const QString& table);

inline const QString NotGroupableText =
    QStringLiteral("此表不能分组求和，要有“字符型”和“数字型”字段的表才能用此功能！");
inline const QString NoGroupChosenText = QStringLiteral("请正确选择要分组的字段！");
inline const QString UserPriceNoteText =
    QStringLiteral("注：用户自建的资料里的“单价”是所有单价的合计，不是平均价。\r"
                   "只有系统原有的表分组汇总时的“单价”才是加权平均数！");

struct BuildResult {
    QString summaryTable; // the scratch table's name
    int groups = 0;
    bool userPriceSummed = false; // a user-built table's 单价 was summed: the note is shown
};

// Builds the summary in one transaction: any earlier summary of the same source is dropped, then one
// grouped statement fills the new one. 单价 of a table of the books is Σ总价 / Σ数量 rounded to the
// pattern (0 when Σ数量 is 0); of a user-built table the plain sum. Names are checked against the table;
// throws DbError on failure, leaving no summary behind.
BuildResult buildGroupTotals(db::Database& db, const SumSpec& spec, const QString& decimalPattern);

// The statement a sorted summary (or profit table) is shown, printed and exported by: every column,
// ordered by one of its columns (checked). Unsorted: the bare name.
db::BoundSql scratchRecordSource(db::Database& db, const QString& scratch, const QString& sortColumn = {},
                                 bool ascending = true);
// The statement the export runs for a record source: a bare name becomes SELECT * FROM it.
db::BoundSql exportStatement(const db::BoundSql& recordSource);

// The kind filter of the month summaries: the rows of the working month of two kinds.
enum class MonthlySummary { Purchases, Requisitions, Sales };
SumSpec monthlySummary(db::Database& db, MonthlySummary which, bool industrial, const QDate& workDate);
// The kind filter alone, for a custom summary: ( kind = ? or kind = ? ).
db::BoundSql kindCondition(db::Database& db, MonthlySummary which, bool industrial, QString* table);
// A user's condition joined to the kind filter so that an "or" inside it cannot escape the filter.
db::BoundSql joinConditions(const db::BoundSql& user, const db::BoundSql& kind);

// The sales profit: why a summary cannot give one.
enum class ProfitRefusal { None, NotSalesSummary, MissingColumns };
inline const QString NotSalesSummaryText =
    QStringLiteral("此时不能使用该功能！必须要在汇总销售报表时才能用此功能！");
QString missingProfitColumnsText();
[[nodiscard]] ProfitRefusal checkProfitSource(db::Database& db, const QString& summaryTable);

// Rebuilds 利润表 from the sales summary joined to 产品明细 on 产品名称, 规格型号 and 单位: 销售量,
// 平均售价, 平均进货价 (the product's cost now) and 销售毛利 = rd(Σ总价 − Σ数量 × 平均进货价).
// One transaction; throws DbError.
void buildProfitTable(db::Database& db, const QString& summaryTable, const QString& decimalPattern);

} // namespace stock
