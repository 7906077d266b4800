/*
 * Exercises category rename, product reclassification and category add and delete against the
 * four-product fixture, checking which rows of 产品分类, 产品明细 and the document tables move. It also
 * checks which change-log entries are written once a transfer has been sent, and how a stock
 * mismatch ends a change and rolls it back in full. Every test starts from
 * CategoryChangeTest::SetUp, so A/B, A/X and Z/B exist and P1 to P4 are in stock. A done change
 * leaves the flag read by flag() at "1". An ended change leaves it at "0" and bumps programEnds
 * until RecoverIfModifyFailed raises it again.
 */
#include "catalogue/category_changes.h"
#include "masterdata/change_log.h"
#include "stock/stock_distribution.h"
#include "tests/catalogue/category_fixture.h"

#include <functional>

using namespace catalogue;
using catalogue_tests::CategoryTest;
namespace tables = core::tables;
namespace columns = core::columns;

namespace {

// FlagTable is the same table name that flag() in the fixture reads, so recovery and the
// assertions look at one flag.
const QString FlagTable = QStringLiteral("修改数据成功否");
const QString JournalSuffix = QStringLiteral("总店_修改数据前备份");

class CategoryChangeTest : public CategoryTest {
  protected:
    // The base setup runs first because fourProducts writes into the company it creates.
    void SetUp() override {
        CategoryTest::SetUp();
        fourProducts();
    }
};

TEST_F(CategoryChangeTest, RenameChangesExactlyTheRowsOfTheCategoryInTheSixTables) {
    EXPECT_EQ(RenameCategory(db(), {"A", "B"}, "C", false, core::session().WorkDate), ChangeOutcome::Done);
    // Each table holds one row per product, so after the rename no A/B row is left, while the
    // single Z/B row and the single A/X row show that only the exact path was touched.
    for (const QString& t : RenamedTables()) {
        EXPECT_EQ(rowsWhere(t, "一级类型='A' AND 二级类型='B'"), 0) << t.toStdString();
        EXPECT_EQ(rowsWhere(t, "一级类型='Z' AND 二级类型='B'"), 1) << t.toStdString();
        EXPECT_EQ(rowsWhere(t, "一级类型='A' AND 二级类型='X'"), 1) << t.toStdString();
    }
    // Two rows because P1 (A/B) and P2 (A/B/深) both sit under A/B.
    EXPECT_EQ(rowsWhere("产品明细", "一级类型='A' AND 二级类型='C'"), 2);
    // The rename replaces the second level only, so P2 keeps its third level 深.
    EXPECT_EQ(rowsWhere("产品明细", "二级类型='C' AND 三级类型='深'"), 1);
    EXPECT_EQ(rowsWhere("产品分类", "一级类型='A' AND 二级类型='C'"), 1);
    EXPECT_EQ(logRows().size(), 0u); // no transfer sent yet
    // No change-log entries are expected, but the flag must still end raised and the program must
    // not end.
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(programEnds, 0);
}

TEST_F(CategoryChangeTest, RenameAfterATransferLogsFourEntriesWithTheTextsTheShopsReplay) {
    sendTransfer();
    // An unrelated entry is written first, so the rename's entries must continue the numbering
    // from 2.
    masterdata::AppendChangeLogEntry(db(), {"客户资料", {{"单位名称", "x"}}, {{"单位名称", "y"}}, false},
                                     QDate(2026, 1, 1));
    EXPECT_EQ(RenameCategory(db(), {"A", "B"}, "C'D", true, core::session().WorkDate), ChangeOutcome::Done);
    const auto rows = logRows();
    // The earlier 客户资料 entry plus one entry for each of the four logged tables.
    ASSERT_EQ(rows.size(), 5u);
    const QStringList tables{"产品明细", "发出存货", "销售出货", "商品调拔"};
    for (int i = 0; i < 4; ++i) {
        const auto& r = rows[static_cast<size_t>(i) + 1];
        // Numbers are zero-padded to eight digits; for i = 0 the expected text is "00000002".
        EXPECT_EQ(r.number, QString::number(i + 2).rightJustified(8, u'0'));
        EXPECT_EQ(r.table, tables[i]);
        EXPECT_EQ(r.done, "否");
        // The apostrophe in C'D is doubled inside the logged text, and a trailing space follows
        // the condition.
        EXPECT_EQ(r.statement,
                  "UPDATE " + tables[i] + " SET 二级类型='C''D' WHERE 一级类型='A' AND 二级类型='B' ");
    }
    // Binding C'D as a parameter shows the stored value holds a single apostrophe.
    EXPECT_EQ(rowsWhere("产品明细", "二级类型=?", {"C'D"}), 2);
    // Only the four rename entries carry the fixture's work date; the first entry was given a
    // different date.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 基础资料修改记录 WHERE 创建时间='2026-03-04'"), 4);
}

TEST_F(CategoryChangeTest, RenameTextsOfATopLevelCategoryAndOfQuotedPaths) {
    // A one-level path sets 一级类型. With three levels, only the last one is set, and every level
    // goes into the WHERE text.
    EXPECT_EQ(RenameLogText("产品明细", {"A"}, "B"), "UPDATE 产品明细 SET 一级类型='B' WHERE 一级类型='A' ");
    EXPECT_EQ(RenameLogText("商品调拔", {"O'K", "B", "C"}, "D"),
              "UPDATE 商品调拔 SET 三级类型='D' WHERE 一级类型='O''K' AND 二级类型='B' AND 三级类型='C' ");
}

// A product whose stock total disagrees with its warehouses ends the change: everything rolled back,
// the flag left at "0", and the next start's restore gives the file back as it was.
TEST_F(CategoryChangeTest, AStockMismatchRollsBackAndEndsWithTheFlagDown) {
    sendTransfer();
    // P1's stock-in line still holds 5, so setting 数量 to 6 makes its total disagree with its
    // warehouse.
    db().exec("UPDATE 产品明细 SET 数量=6 WHERE 产品名称='P1'");
    const QStringList before = contents();
    struct Case {
        const char* what;
        std::function<ChangeOutcome()> run;
        QString message;
    };
    // The path puts A and B right-aligned in the first five slots, so the condition selects
    // everything under A/B.
    const MoveSource tr{"TR", std::nullopt,
                        CategoryWhereFor({"", "", "", "A", "B", " ", " ", " ", " ", " "})};
    const std::vector<Case> cases{
        {"rename",
         [&] {
             return RenameCategory(db(), {"A", "B"}, "C", true, {});
         },
         "修改数据失败,本系统将自动退出，请重登陆后再试一次！"},
        {"move",
         [&] {
             return ReclassifyProducts(db(), tr, {"A", "X"}, true, {});
         },
         "操作失败,本系统将自动退出，请重登陆后再试一次！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int ends = programEnds;
        // Each kind of change must end the program once, show its own message, leave the flag down
        // and leave every table as it was.
        EXPECT_EQ(c.run(), ChangeOutcome::Ended);
        EXPECT_EQ(programEnds, ends + 1);
        EXPECT_EQ(prompts.last(), c.message);
        EXPECT_EQ(flag(), "0");
        EXPECT_EQ(contents(), before);
        // Recovery raises the flag again without altering any row.
        EXPECT_TRUE(company::RecoverIfModifyFailed(FlagTable, JournalSuffix));
        EXPECT_EQ(flag(), "1");
        EXPECT_EQ(contents(), before);
    }
}

TEST_F(CategoryChangeTest, MovingOneProductLogsItsExactTextsWithTheCatalogueLast) {
    sendTransfer();
    const core::ProductKey p1{"A", "B", " ", " ", " ", "P1", "S", "个"};
    // A "DB" source carries a full product key and no category condition.
    const MoveSource db1{"DB", p1, {}};
    EXPECT_EQ(ReclassifyProducts(db(), db1, {"Z", "B"}, true, core::session().WorkDate), ChangeOutcome::Done);
    // SET writes all five levels, with blanks for unused ones. WHERE uses the product's whole key,
    // including the blank third to fifth levels.
    const QString text =
        " SET 一级类型='Z',二级类型='B',三级类型=' ',四级类型=' ',五级类型=' ' WHERE 一级类型='A' AND "
        "二级类型='B' AND 三级类型=' ' AND 四级类型=' ' AND 五级类型=' ' AND 产品名称='P1' AND "
        "规格型号='S' AND 单位='个'";
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 4u);
    QStringList logged;
    for (const auto& r : rows) {
        logged << r.table;
        EXPECT_EQ(r.statement, "UPDATE " + r.table + text);
    }
    // 产品明细 is logged last and 进货数据 is never logged, yet the loop below shows 进货数据 rows moved as
    // well.
    EXPECT_EQ(logged.last(), "产品明细");
    EXPECT_FALSE(logged.contains("进货数据"));
    EXPECT_EQ(logged.size(), 4);
    // Every table moved the one product and nothing else.
    for (const char* t : {"产品明细", "进货数据", "发出存货", "销售出货", "商品调拔"}) {
        EXPECT_EQ(rowsWhere(t, "产品名称='P1' AND 一级类型='Z' AND 二级类型='B'"), 1) << t;
        // P2 is also under A/B, but its third level 深 fails the key's 三级类型=' ', so it stays.
        EXPECT_EQ(rowsWhere(t, "产品名称='P2' AND 一级类型='A' AND 二级类型='B'"), 1) << t;
    }
    EXPECT_EQ(flag(), "1");
}

TEST_F(CategoryChangeTest, MovingACategoryTakesEveryRowBelowItAndKeepsTheTrailingBlank) {
    sendTransfer();
    const MoveSource tr{"TR", std::nullopt,
                        CategoryWhereFor({"", "", "", "A", "B", " ", " ", " ", " ", " "})};
    // A one-element target makes 新'类 a top-level category, so levels two to five are written as
    // blanks.
    EXPECT_EQ(ReclassifyProducts(db(), tr, {"新'类"}, true, core::session().WorkDate), ChangeOutcome::Done);
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.back().table, "产品明细");
    EXPECT_EQ(rows.back().statement,
              "UPDATE 产品明细 SET 一级类型='新''类',二级类型=' ',三级类型=' ',四级类型=' ',"
              "五级类型=' ' WHERE 一级类型='A' AND 二级类型='B' ");
    for (const char* t : {"产品明细", "进货数据", "发出存货", "销售出货", "商品调拔"}) {
        // P1 and P2 land under 新'类 in every table; P2's third level 深 is cleared to a blank.
        EXPECT_EQ(rowsWhere(t, "一级类型=? AND 二级类型=' ' AND 三级类型=' '", {"新'类"}), 2) << t;
        // The Z/B product is untouched.
        EXPECT_EQ(rowsWhere(t, "一级类型='Z'"), 1) << t;
    }
    EXPECT_EQ(flag(), "1");
}

TEST_F(CategoryChangeTest, NoTransferSentMeansNoLogAndARegistryNameNotInTheSchemaIsAFailure) {
    const core::ProductKey p3{"A", "X", " ", " ", " ", "P3", "S", "个"};
    // Without a sent transfer, the move succeeds but writes nothing to the log.
    EXPECT_EQ(ReclassifyProducts(db(), {"DB", p3, {}}, {"A", "B"}, false, {}), ChangeOutcome::Done);
    EXPECT_EQ(logRows().size(), 0u);
    EXPECT_EQ(rowsWhere("产品明细", "产品名称='P3' AND 二级类型='B'"), 1);

    // Registers a table name in 属性 that does not exist in the schema; the next move must end and
    // change nothing.
    db().exec("INSERT INTO 属性 (表名, 字段名, 调入表, 调入字段) VALUES ('不存在的表; DROP', 'x', "
              "'产品明细', 'x')");
    const QStringList before = contents();
    // Moving P3 back to A/X hits the bogus registry row.
    EXPECT_EQ(ReclassifyProducts(db(), {"DB", p3, {}}, {"A", "X"}, false, {}), ChangeOutcome::Ended);
    EXPECT_EQ(prompts.last(), "修改数据失败，本系统将自动退出，请重登陆后再试一次！");
    EXPECT_EQ(contents(), before);
}

TEST_F(CategoryChangeTest, AddAndDeleteRules) {
    EXPECT_TRUE(CategoryExists(db(), {"A"}, "B"));
    // An empty parent asks about the top level.
    EXPECT_TRUE(CategoryExists(db(), {}, "Z"));
    EXPECT_FALSE(CategoryExists(db(), {"Z"}, "X"));
    // The saved row is padded to five levels with blanks, as the next check shows.
    SaveCategory(db(), {"Z", "X", "Y"});
    EXPECT_EQ(rowsWhere("产品分类",
                        "一级类型='Z' AND 二级类型='X' AND 三级类型='Y' AND 四级类型=' ' AND 五级类型=' '"),
              1);
    // A holds P1 to P3, while Z/X holds no product.
    EXPECT_TRUE(CategoryHoldsProducts(db(), {"A"}));
    EXPECT_FALSE(CategoryHoldsProducts(db(), {"Z", "X"}));
    // Saving Z/X/Y a second time leaves two identical rows; DeleteCategoryRows removes both and
    // returns the count.
    SaveCategory(db(), {"Z", "X", "Y"});
    EXPECT_EQ(DeleteCategoryRows(db(), {"Z", "X", "Y"}), 2);
}

// A new category goes below the selected one or beside it; the row written is the parent's path and the name.
TEST_F(CategoryChangeTest, AddCategoryPlacesTheNameOrRefusesIt) {
    using Kind = CategoryAddRefusal::Kind;
    const auto Below = NewCategoryPlace::Below;
    const auto Beside = NewCategoryPlace::Beside;
    struct Case {
        QStringList selected;
        NewCategoryPlace place;
        QString name;
        std::optional<Kind> refused;
        QString written; // the row's condition, when one is written
    };
    // Below appends the name after the selected path; Beside replaces the selected path's last
    // level. For example, A/B Beside Y writes A/Y, and A Below X is refused because A/X exists.
    const Case cases[] = {
        {{"A", "B"}, Below, "C", {}, "一级类型='A' AND 二级类型='B' AND 三级类型='C' AND 四级类型=' '"},
        {{"A", "B"}, Beside, "Y", {}, "一级类型='A' AND 二级类型='Y' AND 三级类型=' '"},
        {{"A"}, Beside, "N", {}, "一级类型='N' AND 二级类型=' '"},
        {{"A"}, Below, "X", Kind::Exists, ""},
        {{"Z", "B"}, Beside, "B", Kind::Exists, ""},
        {{"A", "B"}, Beside, "X", Kind::Exists, ""},
        {{"A"}, Below, UnclassifiedRoot, Kind::ReservedName, ""},
        {{"A"}, Beside, UnclassifiedRoot, Kind::ReservedName, ""},
        {{"A", "B", "C", "D", "E"}, Below, "F", Kind::LastLevel, ""},
        {{"A", "B", "C", "D", "E"}, Beside, "F", {}, "四级类型='D' AND 五级类型='F'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.selected.join("/") + " " + c.name).toStdString());
        const int before = rowsWhere("产品分类", "1=1");
        const auto refusal = AddCategory(db(), c.selected, c.place, c.name);
        EXPECT_EQ(refusal ? std::optional<Kind>(refusal->kind) : std::nullopt, c.refused);
        // The row count grows by one only when nothing was refused.
        EXPECT_EQ(rowsWhere("产品分类", "1=1"), before + (c.refused ? 0 : 1));
        if (!c.refused) {
            EXPECT_EQ(rowsWhere("产品分类", c.written), 1);
        }
    }
    // The reserved name gets a different message below than beside.
    EXPECT_EQ(AddCategory(db(), {"A"}, Below, UnclassifiedRoot)->message, "不能输入这个分类中称！");
    EXPECT_EQ(AddCategory(db(), {"A"}, Beside, UnclassifiedRoot)->message, "不能添加这个分类！");
    EXPECT_EQ(AddCategory(db(), {"A"}, Below, "B")->message, "已有此分类！不能再添加！");
    // A four-level selection still has a fifth level free, so adding below it is not refused.
    EXPECT_FALSE(RefuseBelow({"A", "B", "C", "D"}));
}

TEST_F(CategoryChangeTest, TheGroupedStockCheckAgreesWithTheOneProductCheck) {
    // The per-product check over the keys of every A product is the reference for the grouped
    // check.
    stock::DistributionCheck one =
        stock::CheckStockDistribution(db(), stock::keysOf(db(), "SELECT * FROM 产品明细 WHERE 一级类型='A'"));
    EXPECT_EQ(one, stock::DistributionCheck::Agrees);
    EXPECT_EQ(stock::CheckStockDistributionWhere(db(), {"一级类型=?", {"A"}}),
              stock::DistributionCheck::Agrees);
    // Stock issued from 主仓 and moved to a warehouse the books do not know.
    testing_support::Cells out = keyCells({"A", "X"}, "P3");
    out.push_back({columns::Quantity, 1});
    out.push_back({columns::WarehouseName, QStringLiteral("主仓")});
    testing_support::insertFilledRow(db(), tables::StockOutLines, out);
    // P3 now shows 2 in and 1 out against a 数量 of 2, so the A group differs.
    EXPECT_EQ(stock::CheckStockDistributionWhere(db(), {"一级类型=?", {"A"}}),
              stock::DistributionCheck::Differs);
    // The Z group has no such line and still agrees.
    EXPECT_EQ(stock::CheckStockDistributionWhere(db(), {"一级类型=?", {"Z"}}),
              stock::DistributionCheck::Agrees);
    // 2 in less 1 out is 1, so setting P3's 数量 to 1 brings the A group back into agreement.
    db().exec("UPDATE 产品明细 SET 数量=1 WHERE 产品名称='P3'");
    EXPECT_EQ(stock::CheckStockDistributionWhere(db(), {"一级类型=?", {"A"}}),
              stock::DistributionCheck::Agrees);
}

} // namespace
