/*
 * Checks ReplayChangeLog and ChangeLogAbove against one company database that SetUp fills with
 * rows every logged statement can match. The first test compares each accepted statement with the
 * same text run directly on a copy of the file. The second requires one off-shape entry to refuse
 * the whole batch while leaving the file's bytes unchanged. The third traces which tables each
 * scope applies or skips, and the last checks that a failing statement rolls back the entries
 * already run.
 */
#include "core/schema_names.h"
#include "exchange/change_log_replay.h"
#include "platform/os/settings_file.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_rows.h"
#include "tests/support/table_text.h"

#include <QFile>

using namespace exchange;

namespace {

// Full product key: five category levels with blanks for the unused ones, a name whose doubled
// quote matches the stored 螺'丝, then spec and unit. The matching rows inserted in SetUp satisfy
// it.
const QString Key =
    "一级类型='五金' AND 二级类型='紧固件' AND 三级类型=' ' AND 四级类型=' ' AND 五级类型=' ' AND "
    "产品名称='螺''丝' AND 规格型号='M4' AND 单位='个'";
// SET list that moves to top level 工具 and blanks the other four levels; the category move and the
// single-product move both use it.
const QString FiveLevels = "一级类型='工具',二级类型=' ',三级类型=' ',四级类型=' ',五级类型=' '";

// One statement of each shape head office's writers log (quotes doubled, the category writers' trailing
// blank), with the table it is logged under.
struct Shape {
    const char* writer;
    QString table;
    QString statement;
};
// Built once on first call; the first entry is also the known-good statement of the refusal test.
// Several statements keep the trailing blank and doubled quotes, so acceptance cannot depend on
// trimmed or unescaped text.
const std::vector<Shape>& writerShapes() {
    static const std::vector<Shape> s = {
        {"category rename, level 1", "产品明细",
         "UPDATE 产品明细 SET 一级类型='五''金' WHERE 一级类型='五金' "},
        {"category rename, level 2", "发出存货",
         "UPDATE 发出存货 SET 二级类型='紧固' WHERE 一级类型='五金' AND 二级类型='紧固件' "},
        {"category rename, level 2", "销售出货",
         "UPDATE 销售出货 SET 二级类型='紧固' WHERE 一级类型='五金' AND 二级类型='紧固件' "},
        {"category rename, level 2", "商品调拔",
         "UPDATE 商品调拔 SET 二级类型='紧固' WHERE 一级类型='五金' AND 二级类型='紧固件' "},
        {"move of a category", "商品调拔",
         "UPDATE 商品调拔 SET " + FiveLevels + " WHERE 一级类型='五金' AND 二级类型='紧固件' "},
        {"move of one product", "产品明细", "UPDATE 产品明细 SET " + FiveLevels + " WHERE " + Key},
        {"product rename", "销售出货", "UPDATE 销售出货 SET 产品名称='螺钉',单位='只' WHERE " + Key},
        {"product rename", "产品明细", "UPDATE 产品明细 SET 规格型号='M5' WHERE " + Key},
        {"warehouse rename", "发出存货", "UPDATE 发出存货 SET 仓库名称='北''库' WHERE 仓库名称='南库'"},
        {"warehouse rename", "总店已接收记录",
         "UPDATE 总店已接收记录 SET 仓库名称='北库' WHERE 仓库名称='南库'"},
        {"warehouse rename", "总店已接收记录_分店退库",
         "UPDATE 总店已接收记录_分店退库 SET 仓库名称='北库' WHERE 仓库名称='南库'"},
        {"warehouse rename", "商品调拔", "UPDATE 商品调拔 SET 发货仓库='北库' WHERE 发货仓库='南库'"},
        {"warehouse rename", "商品调拔", "UPDATE 商品调拔 SET 收货仓库='北库' WHERE 收货仓库='东库'"},
        {"warehouse rename", "仓库档案", "UPDATE 仓库档案 SET 仓库名称='北库' WHERE 仓库名称='南库'"},
    };
    return s;
}

class ReplayTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲公司"), core::CommercialKind);
        const testing_support::Cells product{{"一级类型", "五金"},  {"二级类型", "紧固件"},
                                             {"产品名称", "螺'丝"}, {"规格型号", "M4"},
                                             {"单位", "个"},        {"仓库名称", "南库"}};
        // Each table gets a matching row with 数量 0.7 and a decoy 别的 row under the same 一级类型. The
        // decoy is hit by the level-1 rename but not by statements keyed on the full product.
        for (const QString t : {"产品明细", "发出存货", "销售出货"}) {
            testing_support::Cells cells;
            for (const auto& c : product)
                if (db().columnNames(t).contains(c.first)) cells.push_back(c);
            cells.push_back({"数量", 0.7});
            testing_support::insertFilledRow(db(), t, cells);
            testing_support::insertFilledRow(db(), t,
                                             {{"一级类型", "五金"}, {"产品名称", "别的"}, {"数量", 0.1}});
        }
        // Holds 南库 as sender and 东库 as receiver, so both the 发货仓库 and the 收货仓库 renames find a row.
        testing_support::insertFilledRow(db(), "商品调拔",
                                         {{"一级类型", "五金"},
                                          {"二级类型", "紧固件"},
                                          {"产品名称", "螺'丝"},
                                          {"规格型号", "M4"},
                                          {"单位", "个"},
                                          {"发货仓库", "南库"},
                                          {"收货仓库", "东库"},
                                          {"数量", 2.35}});
        testing_support::insertFilledRow(db(), "仓库档案", {{"仓库名称", "南库"}});
        testing_support::insertFilledRow(db(), "总店已接收记录",
                                         {{"仓库名称", "南库"}, {"接收编号", "XS00000001"}});
        testing_support::insertFilledRow(db(), "总店已接收记录_分店退库", {{"仓库名称", "南库"}});
    }
    db::Database& db() { return *core::session().Db; }
    // Raw bytes of the database file; comparing them catches any write, even one that leaves the
    // table text the same.
    QByteArray fileBytes() {
        QFile f(db().path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

// Each accepted statement changes exactly what its text changes when run as it stands.
TEST_F(ReplayTest, EveryWriterShapeIsAcceptedAndRunsAsItsTextWould) {
    // Snapshot taken once so every shape starts from the same rows and earlier shapes cannot leak
    // into later ones.
    const QString start = programFolder() + "/start.mdb", copyPath = programFolder() + "/copy.mdb";
    db().backupTo(start);
    for (const Shape& s : writerShapes()) {
        SCOPED_TRACE(s.statement.toStdString());
        db().restoreFrom(start);
        QFile::remove(copyPath);
        // A fresh copy per shape serves as the reference: the statement runs there unfiltered.
        ASSERT_TRUE(QFile::copy(start, copyPath));
        auto copy = db::Database::open(copyPath, os::databasePassword());
        // Requiring changed rows keeps the later comparison meaningful; a statement that touched
        // nothing would pass trivially.
        EXPECT_GT(copy->exec(s.statement), 0) << s.writer;
        // The scope names only the entry's own table, so the entry is applied rather than skipped.
        const ReplayResult r = ReplayChangeLog(db(), {{"00000007", s.table, s.statement}}, {{s.table}, {}});
        EXPECT_FALSE(r.refused) << r.message.toStdString();
        EXPECT_EQ(r.applied, 1);
        EXPECT_EQ(r.lastNumber, "00000007");
        EXPECT_EQ(testing_support::tablesText(db()), testing_support::tablesText(*copy));
    }
}

// One entry outside the writers' shapes refuses the batch by its 编号, and the file stays byte for byte as
// it was, also when entries before it were fine.
TEST_F(ReplayTest, AnEntryOfAnyOtherShapeRefusesTheWholeBatchAndChangesNothing) {
    struct Refused {
        const char* why;
        QString table;
        QString statement;
    };
    const Refused cases[] = {
        {"another table than its 修改表名", "商品调拔",
         "UPDATE 销售出货 SET 仓库名称='北库' WHERE 仓库名称='南库'"},
        {"a table the writers never change", "客户资料",
         "UPDATE 客户资料 SET 单位名称='x' WHERE 单位名称='y'"},
        {"another column", "销售出货", "UPDATE 销售出货 SET 数量='0' WHERE 仓库名称='南库'"},
        {"another key column", "销售出货", "UPDATE 销售出货 SET 仓库名称='北库' WHERE 产品名称='螺''丝'"},
        {"a category key that is not the leading levels", "销售出货",
         "UPDATE 销售出货 SET 二级类型='X' WHERE 二级类型='紧固件' "},
        {"a product key of seven fields", "销售出货",
         "UPDATE 销售出货 SET 产品名称='X' WHERE 一级类型='五金' AND 二级类型='紧固件' AND 三级类型=' ' AND "
         "四级类型=' ' AND 五级类型=' ' AND 产品名称='螺''丝' AND 规格型号='M4'"},
        {"a second statement after ;", "销售出货",
         "UPDATE 销售出货 SET 仓库名称='北库' WHERE 仓库名称='南库'; DELETE FROM 产品明细"},
        {"a subquery", "销售出货",
         "UPDATE 销售出货 SET 仓库名称='北库' WHERE 仓库名称=(SELECT 仓库名称 FROM 仓库档案)"},
        {"a DROP", "销售出货", "DROP TABLE 产品明细"},
        {"a literal that does not close", "销售出货",
         "UPDATE 销售出货 SET 仓库名称='北库 WHERE 仓库名称='南库"},
        {"no key list", "销售出货", "UPDATE 销售出货 SET 仓库名称='北库'"},
        {"a warehouse column of another table", "总店已接收记录",
         "UPDATE 总店已接收记录 SET 发货仓库='北库' WHERE 发货仓库='南库'"},
    };
    // Taken before any case; since every case must leave the file untouched, one snapshot serves
    // them all.
    const QByteArray before = fileBytes();
    const QString good = writerShapes().front().statement;
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.why);
        // Entry 2 is not SQL, yet the shop scope skips 发出存货 so it never counts against the batch.
        // Entry 1 is valid, but refusing entry 3 must still leave applied at 0.
        const ReplayResult r = ReplayChangeLog(db(),
                                               {{"00000001", "产品明细", good},
                                                {"00000002", "发出存货", "anything: skipped at a shop"},
                                                {"00000003", c.table, c.statement},
                                                {"00000004", "产品明细", good}},
                                               ShopReceiptScope());
        EXPECT_TRUE(r.refused);
        EXPECT_EQ(r.refusedNumber, "00000003");
        EXPECT_EQ(r.message, "基础资料修改记录中编号为“00000003”的修改语句不能执行，此次数据不能接收！");
        EXPECT_EQ(r.applied, 0);
        // A refused batch reports no last number, so nothing downstream can advance past it.
        EXPECT_TRUE(r.lastNumber.isEmpty());
        EXPECT_EQ(fileBytes(), before);
    }
}

// A shop skips the entries for 发出存货 but counts them; head office runs on a shop's file only the
// tables that file holds.
TEST_F(ReplayTest, ScopesSkipButCountAndTheLastNumberIsTheLastEntryGiven) {
    const std::vector<LogEntry> log = {
        {"00000001", "发出存货", "UPDATE 发出存货 SET 仓库名称='北库' WHERE 仓库名称='南库'"},
        {"00000002", "销售出货", "UPDATE 销售出货 SET 仓库名称='北库' WHERE 仓库名称='南库'"},
        {"00000003", "商品调拔", "UPDATE 商品调拔 SET 发货仓库='北库' WHERE 发货仓库='南库'"},
        {"00000004", "发出存货", "UPDATE 发出存货 SET 产品名称='螺钉' WHERE " + Key},
    };
    struct Case {
        const char* side;
        ReplayScope scope;
        int applied, skipped;
        int shopSales, headOfficeSales, transfers; // rows now holding 北库
    };
    // Worked counts: the shop receipt runs the 销售出货 and 商品调拔 entries and skips both 发出存货 ones (2/2
    // → 1,0,1). The sales file skips only 商品调拔 (3/1 → 1,1,0). The returns file runs only the
    // transfer (1/3 → 0,0,1).
    const Case cases[] = {
        {"shop receipt", ShopReceiptScope(), 2, 2, 1, 0, 1},
        {"sales file", SalesFileScope(), 3, 1, 1, 1, 0},
        {"returns file", ReturnsFileScope(), 1, 3, 0, 0, 1},
    };
    // Restoring before each case keeps one scope's renames from changing what the next scope
    // counts.
    const QString copyPath = programFolder() + "/start.mdb";
    db().backupTo(copyPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        db().restoreFrom(copyPath);
        const ReplayResult r = ReplayChangeLog(db(), log, c.scope);
        EXPECT_FALSE(r.refused);
        EXPECT_EQ(r.applied, c.applied);
        EXPECT_EQ(r.skipped, c.skipped);
        // Entry 4 is skipped by two of the scopes, yet it is still reported as last, so skipped
        // entries also advance the number.
        EXPECT_EQ(r.lastNumber, "00000004");
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM 销售出货 WHERE 仓库名称='北库'").toInt(), c.shopSales);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM 发出存货 WHERE 仓库名称='北库'").toInt(),
                  c.headOfficeSales);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM 商品调拔 WHERE 发货仓库='北库'").toInt(), c.transfers);
    }
    // Reading the log above a number, in 编号 order.
    for (const LogEntry& e : log)
        testing_support::insertFilledRow(
            db(), core::tables::MasterDataChangeLog,
            {{"编号", e.number}, {"修改表名", e.table}, {"修改语句", e.statement}});
    // Only 编号 strictly greater than 00000002 come back, in ascending order, so entries 3 and 4 are
    // returned.
    const auto above = ChangeLogAbove(db(), core::tables::MasterDataChangeLog, "00000002");
    ASSERT_EQ(above.size(), 2u);
    EXPECT_EQ(above[0].number, "00000003");
    EXPECT_EQ(above[1].statement, log[3].statement);
}

// A statement that fails while running rolls back every entry of the batch.
TEST_F(ReplayTest, AnErrorWhileRunningRollsTheBatchBack) {
    // The trigger aborts any UPDATE of 商品调拔, so entry 2 fails after entry 1 has already changed
    // 销售出货.
    db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON 商品调拔 BEGIN SELECT RAISE(ABORT, 'no'); END");
    const QStringList before = testing_support::rowsText(db(), "销售出货");
    // A runtime failure surfaces as DbError, not as a refused result.
    EXPECT_THROW(ReplayChangeLog(
                     db(),
                     {{"00000001", "销售出货", "UPDATE 销售出货 SET 仓库名称='北库' WHERE 仓库名称='南库'"},
                      {"00000002", "商品调拔", "UPDATE 商品调拔 SET 发货仓库='北库' WHERE 发货仓库='南库'"}},
                     ShopReceiptScope()),
                 db::DbError);
    // Entry 1's rename must have been undone along with the failed entry.
    EXPECT_EQ(testing_support::rowsText(db(), "销售出货"), before);
}

} // namespace
