/*
 * Tests that buildQuery turns a query dialog's state into a parameterised statement, or into a
 * refusal with empty parts. The dialog state covers the table, period option, condition rows,
 * typed advanced condition, suffix and category. A fixture opens a commercial company and fills
 * the product, stock-in, payables and receivables tables with a few rows. Each accepted case runs
 * its statement through names(), which lists the matching product names in order. Values that read
 * like SQL must come back as plain matches, and typed conditions that reach other tables, call
 * refused functions, add clauses, fail at run time or run past the time limit must be refused.
 */
#include "core/schema_names.h"
#include "core/session.h"
#include "reports/query_building.h"
#include "tests/support/program_fixture.h"

using namespace reports;

namespace {

// The expected name lists in every test are counted only from the rows SetUp inserts, so changing
// those rows means recounting the cases.
class QueryBuildingTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲"), core::CommercialKind);
        // Quantities are 10, 3, 7, 1 and 2 with unit price 1, so the total equals the quantity.
        // Only quantities above 5 (螺丝, O'Neil) get 标准件 as second type, which the category test
        // relies on. Three names look like SQL fragments so the cases can show they travel as
        // bound values.
        for (const auto& [name, qty] : std::vector<std::pair<QString, double>>{
                 {"螺丝", 10}, {"螺母", 3}, {"O'Neil", 7}, {"1=1 or", 1}, {"(括号", 2}})
            db().exec(QStringLiteral("INSERT INTO 产品明细 (一级类型,二级类型,产品名称,规格型号,单位,数量,单价,总价) "
                                     "VALUES ('五金',?,?,'M6','个',?,1,?)"),
                      {qty > 5 ? QStringLiteral("标准件") : QStringLiteral("杂件"), name, qty, qty});
        // These dates sit on period edges. With work date 2024-03-10, 三月 is this month and the
        // leap day 2024-02-29 is the last day of last month. With 2024-01-20, last month crosses
        // back into 2023.
        for (const auto& [name, date] : std::vector<std::pair<QString, QString>>{
                 {"三月", "2024-03-05"}, {"二月", "2024-02-29"}, {"去年十二月", "2023-12-31"}, {"一月", "2024-01-01"}})
            db().exec(QStringLiteral("INSERT INTO 进货数据 (产品名称,数量,进货日期) VALUES (?,1,?)"), {name, date});
        // One row each in payables and receivables, named after its table plus 方, gives the UNION
        // and sub-query cases another table to reach for.
        for (const QString& t : {core::tables::Payables, core::tables::Receivables})
            db().exec(QStringLiteral("INSERT INTO %1 (单位名称,发生日期) VALUES (?,'2024-03-05')").arg(t), {t + "方"});
    }
    db::Database& db() { return *core::session().Db; }
    // Wraps the built statement as a sub-query, binds its params and sorts by 产品名称, so results
    // compare as sorted lists whatever order the statement itself returns.
    QStringList names(const core::QueryParts& q) {
        QStringList out;
        for (const auto& row : db().rows(
                 QStringLiteral("SELECT 产品名称 FROM (") + q.statement.sql + QStringLiteral(") ORDER BY 产品名称"),
                 q.statement.params))
            out << row.at(0).toString();
        return out;
    }
};

// One dialog state and what it must produce. An empty shape means the SQL text is not compared,
// only the names found.
struct Case {
    const char* what;
    QString table;
    PeriodOption option;
    std::vector<ConditionRow> rows;
    bool orRelation;
    // The day the month options count from, standing in for today.
    QDate workDate;
    QString advanced;
    // None for a case that must build; otherwise the refusal expected, which must come with empty
    // parts.
    QueryRefusal refusal;
    QStringList expected; // the names found, sorted
    QString shape;        // the condition with its placeholders, when it matters
};

TEST_F(QueryBuildingTest, TheDialogStateBecomesAQueryWithCheckedNamesAndBoundValues) {
    const QString P = core::tables::Products, S = core::tables::StockInLines;
    const QDate march(2024, 3, 10), january(2024, 1, 20);
    // Worked examples: 或者 with 螺母 or 数量>5 finds 螺母 plus 螺丝 (10) and O'Neil (7). The sub-query case
    // compares against avg 23/5 = 4.6, so among the two-character names only 螺丝 (10) passes.
    // Breaking out of the bracket is accepted because the wrapped text stays balanced and reads
    // only its own table.
    const std::vector<Case> cases = {
        {"text and number, 并且",
         P,
         PeriodOption::Custom,
         {{"产品名称", "等于", " 螺丝 "}, {"数量", "大于", "5"}},
         false,
         march,
         {},
         QueryRefusal::None,
         {"螺丝"},
         "((`产品名称`=? AND `数量`>?))"},
        {"the same rows, 或者",
         P,
         PeriodOption::Custom,
         {{"产品名称", "等于", "螺母"}, {"数量", "大于", "5"}},
         true,
         march,
         {},
         QueryRefusal::None,
         {"O'Neil", "螺丝", "螺母"},
         "((`产品名称`=?) OR (`数量`>?))"},
        {"three rows 或者",
         P,
         PeriodOption::Custom,
         {{"产品名称", "等于", "螺母"}, {"数量", "小于", "2"}, {"数量", "大于且等于", "10"}},
         true,
         march,
         {},
         QueryRefusal::None,
         {"1=1 or", "螺丝", "螺母"},
         "((`产品名称`=?) OR (`数量`<?) OR (`数量`>=?))"},
        {"不等于 and 小于且等于",
         P,
         PeriodOption::Custom,
         {{"产品名称", "不等于", "螺丝"}, {"数量", "小于且等于", "3"}},
         false,
         march,
         {},
         QueryRefusal::None,
         {"(括号", "1=1 or", "螺母"},
         {}},
        {"所有数据",
         P,
         PeriodOption::All,
         {},
         false,
         march,
         {},
         QueryRefusal::None,
         {"(括号", "1=1 or", "O'Neil", "螺丝", "螺母"},
         "((1=1))"},
        {"本月数据", S, PeriodOption::ThisMonth, {}, false, march, {}, QueryRefusal::None, {"三月"}, {}},
        {"上月数据", S, PeriodOption::LastMonth, {}, false, march, {}, QueryRefusal::None, {"二月"}, {}},
        {"上月数据 in January",
         S,
         PeriodOption::LastMonth,
         {},
         false,
         january,
         {},
         QueryRefusal::None,
         {"去年十二月"},
         {}},
        {"本月数据 in January",
         S,
         PeriodOption::ThisMonth,
         {},
         false,
         january,
         {},
         QueryRefusal::None,
         {"一月"},
         {}},
        {"a date row",
         S,
         PeriodOption::Custom,
         {{"进货日期", "大于且等于", "2024-03-01"}},
         false,
         march,
         {},
         QueryRefusal::None,
         {"三月"},
         {}},
        {"a date row with a month that does not exist",
         S,
         PeriodOption::Custom,
         {{"进货日期", "大于且等于", "2024-13-01"}},
         false,
         march,
         {},
         QueryRefusal::NoSuchDate,
         {},
         {}},
        {"a date row with the month 00",
         S,
         PeriodOption::Custom,
         {{"进货日期", "等于", "2024-00-10"}},
         false,
         march,
         {},
         QueryRefusal::NoSuchDate,
         {},
         {}},
        {"a date row with February 30th",
         S,
         PeriodOption::Custom,
         {{"进货日期", "小于", "2024-02-30"}},
         false,
         march,
         {},
         QueryRefusal::NoSuchDate,
         {},
         {}},
        {"a quote in the value",
         P,
         PeriodOption::Custom,
         {{"产品名称", "等于", "O'Neil"}},
         false,
         march,
         {},
         QueryRefusal::None,
         {"O'Neil"},
         {}},
        {"1=1 or as a value",
         P,
         PeriodOption::Custom,
         {{"产品名称", "等于", "1=1 or"}},
         false,
         march,
         {},
         QueryRefusal::None,
         {"1=1 or"},
         {}},
        {"a bracket as a value",
         P,
         PeriodOption::Custom,
         {{"产品名称", "等于", "(括号"}},
         false,
         march,
         {},
         QueryRefusal::None,
         {"(括号"},
         {}},
        {"a row without operator",
         P,
         PeriodOption::Custom,
         {{"产品名称", "等于", "x"}, {"数量", "", "1"}},
         false,
         march,
         {},
         QueryRefusal::NoOperator,
         {},
         {}},
        {"a row without field",
         P,
         PeriodOption::Custom,
         {{"", "等于", "x"}},
         false,
         march,
         {},
         QueryRefusal::NoField,
         {},
         {}},
        {"a field the table lacks",
         P,
         PeriodOption::Custom,
         {{"产品名称 or 1=1 --", "等于", "x"}},
         false,
         march,
         {},
         QueryRefusal::BadCombination,
         {},
         {}},
        {"a number field with text",
         P,
         PeriodOption::Custom,
         {{"数量", "大于", "五"}},
         false,
         march,
         {},
         QueryRefusal::BadCombination,
         {},
         {}},
        {"产品类型 without a category",
         P,
         PeriodOption::Custom,
         {{"产品类型", "等于", ""}},
         false,
         march,
         {},
         QueryRefusal::NoCategory,
         {},
         {}},
        {"an empty 产品类型 row does not block 所有数据",
         P,
         PeriodOption::All,
         {{"产品类型", "等于", ""}},
         false,
         march,
         {},
         QueryRefusal::None,
         {"(括号", "1=1 or", "O'Neil", "螺丝", "螺母"},
         {}},
        {"高级",
         P,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "数量>5 and 产品名称<>'螺丝'",
         QueryRefusal::None,
         {"O'Neil"},
         "(数量>5 and 产品名称<>'螺丝')"},
        {"高级 empty", P, PeriodOption::Advanced, {}, false, march, "", QueryRefusal::BadCombination, {}, {}},
        {"高级 beginning with a number",
         P,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "1=1",
         QueryRefusal::BadCombination,
         {},
         {}},
        {"高级 with a second statement",
         P,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "产品名称='x'; DROP TABLE 产品明细",
         QueryRefusal::BadCombination,
         {},
         {}},
        {"高级 breaking out of its bracket",
         P,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "产品名称='x') or (1=1",
         QueryRefusal::None,
         {"(括号", "1=1 or", "O'Neil", "螺丝", "螺母"},
         {}},
        {"高级 naming a missing field",
         P,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "没有的字段=1",
         QueryRefusal::StatementError,
         {},
         {}},
        {"高级 with Jet functions and a sub-query of its own table",
         P,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "Len(Trim(产品名称))=2 and 数量>(SELECT avg(数量) FROM 产品明细)",
         QueryRefusal::None,
         {"螺丝"},
         {}},
        {"高级 reading another table by UNION",
         core::tables::Payables,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "单位名称='x') UNION SELECT * FROM 应收帐款 WHERE (1=1",
         QueryRefusal::BadCombination,
         {},
         {}},
        {"高级 reading another table in a sub-query",
         core::tables::Payables,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "单位名称 IN (SELECT 单位名称 FROM 应收帐款)",
         QueryRefusal::BadCombination,
         {},
         {}},
        {"高级 calling sqlcipher_export",
         P,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "sqlcipher_export('main')=''",
         QueryRefusal::BadCombination,
         {},
         {}},
        {"高级 calling load_extension",
         P,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "load_extension('x')=1",
         QueryRefusal::BadCombination,
         {},
         {}},
        {"高级 commenting out what follows it",
         P,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "rowid>0) --",
         QueryRefusal::BadCombination,
         {},
         {}},
        {"高级 with an open comment",
         P,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "rowid>0) /*",
         QueryRefusal::BadCombination,
         {},
         {}},
        {"高级 appending a clause",
         P,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "rowid>0) LIMIT (1",
         QueryRefusal::BadCombination,
         {},
         {}},
        {"高级 failing only while running",
         P,
         PeriodOption::Advanced,
         {},
         false,
         march,
         "abs(-9223372036854775807-1)>0",
         QueryRefusal::StatementError,
         {},
         {}},
    };
    // ASSERT_EQ inside the loop ends the whole test at the first wrong refusal, so the cases after
    // it go unchecked in that run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QueryRequest r;
        r.table = c.table;
        r.option = c.option;
        r.rows = c.rows;
        r.orRelation = c.orRelation;
        r.workDate = c.workDate;
        r.advancedCondition = c.advanced;
        // The period options filter on this date field, looked up per table as the dialog would.
        r.periodDateField = periodDateField(db(), c.table);
        const BuiltQuery b = buildQuery(db(), r);
        ASSERT_EQ(b.refusal, c.refusal);
        // A refused date reports back the text it could not read; in these cases that is always
        // the first row's value.
        if (b.refusal == QueryRefusal::NoSuchDate) {
            EXPECT_EQ(b.value, c.rows[0].value);
        }
        // A refusal must leave the parts empty, so nothing half-built can be run.
        if (!b.ok()) {
            EXPECT_TRUE(b.parts.isEmpty());
            continue;
        }
        if (!c.shape.isEmpty()) {
            EXPECT_EQ(b.parts.condition.sql, c.shape);
        }
        EXPECT_EQ(names(b.parts), c.expected);
    }
    // Nothing of the hostile values changed the books.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM 产品明细")).toInt(), 5);
}

TEST_F(QueryBuildingTest, ATypedConditionThatRunsOnIsStoppedAtItsTimeLimit) {
    // Sets a 100 ms limit for this test only and sets 15 s back in the destructor, which runs even
    // when an assertion returns early.
    struct ShortLimit {
        ShortLimit() { setConditionTimeLimit(std::chrono::milliseconds(100)); }
        ~ShortLimit() { setConditionTimeLimit(std::chrono::seconds(15)); }
    } shortLimit;
    // Five rows to the twentieth power: it would run for days.
    QString join = QStringLiteral("产品明细 t0");
    // Adds 19 more copies, 20 in all, so count(*) faces 5^20 = 95,367,431,640,625 row
    // combinations.
    for (int i = 1; i < 20; ++i)
        join += QStringLiteral(", 产品明细 t%1").arg(i);
    const BuiltQuery b = checkAdvancedCondition(db(), core::tables::Products,
                                                QStringLiteral("数量>(SELECT count(*) FROM %1)").arg(join));
    EXPECT_EQ(b.refusal, QueryRefusal::TooSlow);
    EXPECT_TRUE(b.parts.isEmpty());
    // The limit holds for the check alone: a good condition after it runs as before.
    EXPECT_TRUE(checkAdvancedCondition(db(), core::tables::Products, QStringLiteral("数量>5")).ok());
}

TEST_F(QueryBuildingTest, TheSuffixFollowsEveryBuiltConditionButNeverATypedOne) {
    QueryRequest r;
    r.table = core::tables::Products;
    // The suffix carries its own placeholder and value. With the default option the condition is
    // ((1=1)), and the suffix keeps quantities of 3 or less: 螺母, 1=1 or, (括号.
    r.suffix = {QStringLiteral(" AND 数量<=?"), {3}};
    BuiltQuery b = buildQuery(db(), r);
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b.parts.statement.sql, QStringLiteral("SELECT * FROM `产品明细` WHERE ((1=1)) AND 数量<=?"));
    EXPECT_EQ(names(b.parts), QStringList({"(括号", "1=1 or", "螺母"}));
    // A typed condition is used as written inside brackets, and the suffix is left off.
    r.option = PeriodOption::Advanced;
    r.advancedCondition = QStringLiteral("数量>5");
    b = buildQuery(db(), r);
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b.parts.statement.sql, QStringLiteral("SELECT * FROM `产品明细` WHERE (数量>5)"));
}

TEST_F(QueryBuildingTest, APickedCategoryJoinsTheOtherRows) {
    QueryRequest r;
    r.table = core::tables::Products;
    r.option = PeriodOption::Custom;
    // The category row is replaced in place by the bracketed category SQL and joined to the next
    // row by AND. 标准件 holds 螺丝 (10) and O'Neil (7), and 数量>8 leaves only 螺丝.
    r.rows = {{CategoryEntry, "等于", "五金→标准件"}, {"数量", "大于", "8"}};
    r.categoryCondition = {QStringLiteral("一级类型=? AND 二级类型=?"), {"五金", "标准件"}};
    const BuiltQuery b = buildQuery(db(), r);
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b.parts.condition.sql, QStringLiteral("(((一级类型=? AND 二级类型=?) AND `数量`>?))"));
    EXPECT_EQ(names(b.parts), QStringList({"螺丝"}));
}

TEST_F(QueryBuildingTest, SortingChecksTheColumnAndRefusesMemoColumns) {
    QueryRequest r;
    r.table = core::tables::Products;
    const BuiltQuery b = buildQuery(db(), r);
    // Passing false gives DESC, and the column name is quoted with backticks.
    const db::BoundSql s = sortedStatement(db(), b.parts, QStringLiteral("数量"), false);
    EXPECT_TRUE(s.sql.endsWith(QStringLiteral(" ORDER BY `数量` DESC")));
    // A name that is not a column of the table throws instead of being appended to the statement.
    EXPECT_THROW(sortedStatement(db(), b.parts, QStringLiteral("数量; DROP TABLE 产品明细"), true), db::DbError);
    // Takes the first Memo column of the table, or an empty name; the memo check is skipped when
    // the table has none.
    const QString memo = [&] {
        for (const auto& c : db().columns(core::tables::Products))
            if (c.type == db::FieldType::Memo) return c.name;
        return QString();
    }();
    if (!memo.isEmpty()) {
        EXPECT_THROW(sortedStatement(db(), b.parts, memo, true), db::DbError);
    }
}

} // namespace
