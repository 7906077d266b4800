/*
 * Runs the main window's report commands by name, using five tables: free queries that only choose
 * a table, month lists, custom summaries, one-product lists and category lists. RunReportCommand
 * first checks the name against reportCommandNames. It then tries custom summaries, one-product
 * lists, category lists, the industrial stock-out question and free queries, and a name left over
 * after all of these is a month list. Each path writes its settings into the shared
 * core::handOver() record and then opens the condition dialog, the product catalogue, the category
 * picker or the results window, which read them from there. A db::DbError raised while a condition
 * is built is shown with its engine code, and the command ends.
 */
#include "reports/report_commands.h"

#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "platform/prompts/prompts.h"
#include "reports/condition_query_dialog.h"
#include "reports/query_building.h"
#include "reports/query_results_window.h"
#include "stock/group_totals.h"

#include <QVariantList>
#include <map>
#include <optional>

namespace reports {
namespace {

const QString SalesTableMark = QStringLiteral("*"); // stands for the company's sales table

// A command that only opens the condition dialog on one table; a table of SalesTableMark is
// resolved per company by tableOf.
struct FreeQuery {
    const char* command;
    QString table;
};
// Several commands share a table. Tool3_FindData_GoTo is not listed here because for an industrial
// company it has to ask first.
const FreeQuery freeQueries[] = {
    {"Tool3_FindData_GoIn", core::tables::StockInLines},
    {"Tool3_FindData_Ys", core::tables::Receivables},
    {"Tool3_FindData_YH", core::tables::Payables},
    {"Tool3_FindData_CachBank", core::tables::CashBank},
    {"Tool3_FindData_WareHouse", core::tables::Products},
    {"YH_ZK_find", core::tables::Receivables},
    {"YS_ZK_find", core::tables::Payables},
    {"J_ZDY_Find", core::tables::StockInLines},
    {"S_ZDY_Find", SalesTableMark},
    {"CG_MY", core::tables::StockInLines},
    {"User_TO", core::tables::StockOutLines},
    {"NL_MY", SalesTableMark},
    {"Requit_YS_ZDY", core::tables::Receivables},
    {"Requit_YH_ZDY", core::tables::Payables},
    {"Cash_Bank_ZDY", core::tables::CashBank},
};

// A month list: the table, its date column and what the rows must further be: one of two kinds, a
// non-zero amount, or one kind of funds.
struct MonthList {
    const char* command;
    QString table;
    const char* dateField; // "*": 领料日期 for an industrial company, else 发货日期
    const char* column;    // empty: every row of the month
    QVariantList values;   // empty: the column is not 0
};
// Built on the first call and kept. The kind values are later bound as parameters, so they never
// enter the SQL text.
const std::vector<MonthList>& monthLists() {
    static const std::vector<MonthList> m = {
        {"CG_ONE_MOUTH", core::tables::StockInLines, "进货日期", "入库类别", {"采购入库", "采购退货"}},
        {"NL_ONE_MOUTH", core::tables::StockOutLines, "*", "出库类别", {"领料出库", "退料"}},
        {"NL_ONE_MOUTH_XS", SalesTableMark, "发货日期", "出库类别", {"销售出库", "销售退回"}},
        {"Requit_YS_BY", core::tables::Receivables, "发生日期", "应收金额", {}},
        {"Requit_YS_SH", core::tables::Receivables, "发生日期", "已收金额", {}},
        {"Requit_YH_Add", core::tables::Payables, "发生日期", "应付金额", {}},
        {"Requit_YH_ZH", core::tables::Payables, "发生日期", "已付金额", {}},
        {"Cash_Bank_A", core::tables::CashBank, "发生日期", "", {}},
        {"Cash_Bank_B", core::tables::CashBank, "发生日期", "资金性质", {"现金"}},
        {"Cash_Bank_C", core::tables::CashBank, "发生日期", "资金性质", {"银行存款"}},
        {"Cash_Bank_D", core::tables::CashBank, "发生日期", "资金性质", {"银行汇票"}},
        {"Cash_Bank_E", core::tables::CashBank, "发生日期", "资金性质", {"其他货币资金"}},
    };
    return m;
}

// which selects the stock condition that stock::kindCondition builds; profit sets ProfitMode in
// the hand-over instead of CustomSumFlag.
struct CustomSummary {
    const char* command;
    stock::MonthlySummary which;
    bool profit;
};
// Pic7_User carries the same settings as B_C_sum_Zdy under another command name.
const CustomSummary customSummaries[] = {
    {"B_C_sum_Zdy", stock::MonthlySummary::Purchases, false},
    {"Pic7_User", stock::MonthlySummary::Purchases, false},
    {"B_C_sum_Xs_Zdy", stock::MonthlySummary::Sales, false},
    {"B_C_sum_NL_Zdy", stock::MonthlySummary::Requisitions, false},
    {"Behalf_User", stock::MonthlySummary::Sales, true},
};

// A one-product list: the catalogue picks the product, whose lines of one or two kinds are listed.
struct OneProductList {
    const char* command;
    QString table;
    // Checked against the resolved table before use; values become the bound alternatives of
    // kindTerms.
    const char* column;
    QVariantList values;
};
const std::vector<OneProductList>& oneProductLists() {
    static const std::vector<OneProductList> l = {
        {"CG_ONE", core::tables::StockInLines, "入库类别", {"采购入库", "采购退货"}},
        {"Pic7_One", core::tables::StockInLines, "入库类别", {"采购入库", "采购退货"}},
        {"NL_ONE", core::tables::StockOutLines, "出库类别", {"领料出库", "退料"}},
        {"NL_ONE_XS", SalesTableMark, "出库类别", {"销售出库", "销售退回"}},
        {"CP_JJ_GZ", core::tables::StockInLines, "入库类别", {"采购入库"}},
        {"CP_SJ_GZ", SalesTableMark, "出库类别", {"销售出库"}},
    };
    return l;
}

// A category list: the category picker chooses the category, whose lines of two kinds are listed.
struct CategoryList {
    const char* command;
    QString table;
    const char* column;
    QVariantList values;
};
// Each entry holds two kinds, like the first four one-product lists, but the rows are narrowed by
// a picked category instead of a product.
const std::vector<CategoryList>& categoryLists() {
    static const std::vector<CategoryList> l = {
        {"CG_NO_GROUP", core::tables::StockInLines, "入库类别", {"采购入库", "采购退货"}},
        {"Pic7_Group", core::tables::StockInLines, "入库类别", {"采购入库", "采购退货"}},
        {"NL_GROUP", core::tables::StockOutLines, "出库类别", {"领料出库", "退料"}},
        {"NL_XS_GROUP", SalesTableMark, "出库类别", {"销售出库", "销售退回"}},
    };
    return l;
}

// For a non-industrial company freeQueryTable opens it on StockOutLines. For an industrial one,
// RunReportCommand asks whether sales or requisitions are meant.
const QString StockOutQuery = QStringLiteral("Tool3_FindData_GoTo");

// Example: SalesTableMark becomes SalesLines for an industrial company and StockOutLines
// otherwise; any other name passes through unchanged.
QString tableOf(const QString& table, bool industrial) {
    return table == SalesTableMark ? salesTable(industrial) : table;
}

// " and (column=? or column=?)" over the kinds, the column checked against the table.
db::BoundSql kindTerms(db::Database& db, const QString& table, const char* column,
                       const QVariantList& kinds) {
    // The column name comes from checkedColumn and the kinds are bound, not spliced. Two kinds
    // give " and (c=? or c=?)" with both values as parameters. Every list that calls this has at
    // least one kind.
    const QString c = db.checkedColumn(table, QString::fromUtf8(column));
    QStringList terms;
    for (int i = 0; i < kinds.size(); ++i)
        terms << c + QStringLiteral("=?");
    return {QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QStringLiteral(")"), kinds};
}

// ShowConditionQuery takes only the owner, so the table reaches the dialog through the hand-over
// and must be set first.
void openDialogOn(const QString& table, QWidget* owner) {
    core::handOver().QueryTable = table;
    ShowConditionQuery(owner);
}

void runCustomSummary(const CustomSummary& c, QWidget* owner) {
    auto& s = core::session();
    auto& h = core::handOver();
    QString table;
    try {
        // kindCondition also returns the table through the pointer. If it throws, neither the
        // condition nor the flags are changed, and no dialog opens.
        h.CustomSumCondition = stock::kindCondition(*s.Db, c.which, s.isIndustrial(), &table);
    } catch (const db::DbError& e) {
        prompts::prompts().message(StatementErrorText + QString::number(e.code()), prompts::Icon::Error,
                                   s.AppTitle);
        return;
    }
    // Exactly one of the two flags is raised, and it tells the dialog which summary to run.
    if (c.profit)
        h.ProfitMode = true;
    else
        h.CustomSumFlag = true;
    openDialogOn(table, owner); // the dialog's return clears the flags and the kind condition
}

// The kind terms are built before anything is written to the hand-over, so a failure leaves the
// hand-over untouched.
void runOneProductList(const OneProductList& l, QWidget* owner) {
    auto& s = core::session();
    auto& h = core::handOver();
    const QString table = tableOf(l.table, s.isIndustrial());
    db::BoundSql kind;
    try {
        kind = kindTerms(*s.Db, table, l.column, l.values);
    } catch (const db::DbError& e) {
        prompts::prompts().message(StatementErrorText + QString::number(e.code()), prompts::Icon::Error,
                                   s.AppTitle);
        return;
    }
    // The catalogue reads all five settings from the hand-over, so they must be in place before
    // openRegisteredWindow.
    h.ProductQueryMode = true;
    h.QueryTable = table;
    h.ProductQueryTable = table;
    h.ProductQueryCondition = kind;
    h.OpenedFromMenu = true;
    h.CatalogueMode = true;
    core::openRegisteredWindow(QStringLiteral("ProductCatalogue"), owner);
    // Only ProductQueryMode is cleared here once openRegisteredWindow returns.
    h.ProductQueryMode = false;
}

void runCategoryList(const QString& command, QWidget* owner) {
    auto& s = core::session();
    auto& h = core::handOver();
    // With an empty category, categoryListQuery returns only the table before any column is
    // checked, so this first call cannot throw. The picker then knows which table it picks from.
    h.QueryTable = categoryListQuery(*s.Db, command, s.isIndustrial(), {}).table;
    // Clears any earlier pick, so the picker starts without one.
    h.PickedCategoryCondition = {};
    const std::optional<core::PickedCategory> picked = core::pickCategory(owner);
    // A cancelled picker or an empty condition ends the command with no message.
    if (!picked || picked->condition.isEmpty()) return;
    core::QueryParts q;
    try {
        // The second call, now with the picked condition, checks the kind column and builds the
        // statement, and this can throw.
        q = categoryListQuery(*s.Db, command, s.isIndustrial(), picked->condition);
    } catch (const db::DbError& e) {
        prompts::prompts().message(StatementErrorText + QString::number(e.code()), prompts::Icon::Error,
                                   s.AppTitle);
        return;
    }
    h.QueryParts = q;
    ShowQueryResults(owner);
}

} // namespace

// Example for CG_NO_GROUP with a category "a=?" bound to x: the condition becomes "(a=?) and
// (入库类别=? or 入库类别=?)", with the column as checkedColumn returns it. The parameters are x, 采购入库 and
// 采购退货. queryStatement then makes the full statement.
core::QueryParts categoryListQuery(db::Database& db, const QString& command, bool industrial,
                                   const db::BoundSql& category) {
    for (const auto& l : categoryLists()) {
        if (command != QLatin1String(l.command)) continue;
        core::QueryParts q;
        q.table = tableOf(l.table, industrial);
        if (category.isEmpty()) return q;
        // The parentheses keep any "or" inside the category from mixing with the appended kind
        // terms.
        q.condition = {QStringLiteral("(") + category.sql + QStringLiteral(")"), category.params};
        const db::BoundSql kind = kindTerms(db, q.table, l.column, l.values);
        q.condition.sql += kind.sql;
        q.condition.params += kind.params;
        q.statement = queryStatement(db, q.table, q.condition);
        return q;
    }
    // An unknown command gives all-empty parts.
    return {};
}

QString salesTable(bool industrial) {
    return industrial ? core::tables::SalesLines : core::tables::StockOutLines;
}

// The free-query table wins. StockOutQuery gets a table only when the company is not industrial;
// otherwise the result is empty and the caller asks.
QString freeQueryTable(const QString& command, bool industrial) {
    for (const auto& f : freeQueries)
        if (command == QLatin1String(f.command)) {
            return tableOf(f.table, industrial);
        }
    if (command == StockOutQuery && !industrial) return core::tables::StockOutLines;
    return {};
}

// Selects the rows of the work date's month with a half-open range: on or after the first day of
// the month, before the first day of the next. Any day of the month gives the same bounds, and
// addMonths carries December into January of the next year.
core::QueryParts monthListQuery(db::Database& db, const QString& command, bool industrial, const QDate& workDate) {
    for (const auto& m : monthLists()) {
        if (command != QLatin1String(m.command)) continue;
        core::QueryParts q;
        q.table = tableOf(m.table, industrial);
        QString dateField = QString::fromUtf8(m.dateField);
        // The "*" date field is resolved by company kind, just as SalesTableMark is for the table.
        if (dateField == SalesTableMark) dateField = industrial ? QStringLiteral("领料日期") : QStringLiteral("发货日期");
        const QDate first(workDate.year(), workDate.month(), 1);
        const QString d = db.checkedColumn(q.table, dateField);
        // Both bounds are bound as ISO date text, and the column name is checked against the
        // resolved table.
        q.condition = {QStringLiteral("%1>=? AND %1<?").arg(d),
                       {first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate)}};
        const QString column = QString::fromUtf8(m.column);
        // An empty column, as in Cash_Bank_A, keeps every row of the month.
        if (!column.isEmpty()) {
            const QString c = db.checkedColumn(q.table, column);
            // With no values the column is an amount, and only rows where it is not zero are kept,
            // as in Requit_YS_BY.
            if (m.values.isEmpty()) {
                q.condition.sql += QStringLiteral(" AND %1<>0").arg(c);
            } else {
                QStringList terms;
                for (int i = 0; i < m.values.size(); ++i)
                    terms << c + QStringLiteral("=?");
                // Example for Cash_Bank_B: " AND (资金性质=?)" with 现金 appended after the two date
                // parameters.
                q.condition.sql += QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(")");
                q.condition.params += m.values;
            }
        }
        q.statement = queryStatement(db, q.table, q.condition);
        return q;
    }
    return {};
}

// Built once, on first use, from every table plus StockOutQuery, which is added a single time.
const QStringList& reportCommandNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const auto& f : freeQueries)
            n << QString::fromUtf8(f.command);
        n << StockOutQuery;
        for (const auto& m : monthLists())
            n << QString::fromUtf8(m.command);
        for (const auto& c : customSummaries)
            n << QString::fromUtf8(c.command);
        for (const auto& l : oneProductLists())
            n << QString::fromUtf8(l.command);
        for (const auto& l : categoryLists())
            n << QString::fromUtf8(l.command);
        return n;
    }();
    return names;
}

// A linear search through the name list.
bool isReportCommand(const QString& command) {
    return reportCommandNames().contains(command);
}

// The order of the tries matters for StockOutQuery. For an industrial company freeQueryTable gives
// it no table, so without the earlier branch it would fall through to monthListQuery and open the
// results window on empty parts.
bool RunReportCommand(const QString& command, QWidget* owner) {
    auto& s = core::session();
    if (!isReportCommand(command)) return false;
    for (const auto& c : customSummaries)
        if (command == QLatin1String(c.command)) {
            runCustomSummary(c, owner);
            return true;
        }
    for (const auto& l : oneProductLists())
        if (command == QLatin1String(l.command)) {
            runOneProductList(l, owner);
            return true;
        }
    for (const auto& l : categoryLists())
        if (command == QLatin1String(l.command)) {
            runCategoryList(command, owner);
            return true;
        }
    // A "yes" answer passes true to salesTable and opens SalesLines; "no" opens StockOutLines.
    if (command == StockOutQuery && s.isIndustrial()) {
        const bool sales = prompts::prompts().question(
            QStringLiteral("你要查“销售出库”吗？(查“领料出库”点击‘否’)"), s.AppTitle);
        openDialogOn(salesTable(sales), owner);
        return true;
    }
    const QString table = freeQueryTable(command, s.isIndustrial());
    if (!table.isEmpty()) {
        openDialogOn(table, owner);
        return true;
    }
    // Only month-list commands reach this point, because every other recognised name has returned
    // above.
    core::QueryParts q;
    try {
        q = monthListQuery(*s.Db, command, s.isIndustrial(), s.WorkDate);
    } catch (const db::DbError& e) {
        prompts::prompts().message(StatementErrorText + QString::number(e.code()), prompts::Icon::Error,
                                   s.AppTitle);
        // Returns true even on failure, because the command was recognised and its error has
        // already been shown.
        return true;
    }
    auto& h = core::handOver();
    h.QueryTable = q.table;
    h.QueryParts = q;
    ShowQueryResults(owner);
    return true;
}

} // namespace reports
