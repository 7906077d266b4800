/*
 * Tests ChangeRecord, which applies one change to a master record and carries it to the rows that
 * refer to it, guarded by a journal copy and a success flag. The fixture opens a company and seeds
 * a warehouse 南库 that both 进货数据 and 主仓库 name. warehouseRename builds the RecordChange and
 * writeWarehouse supplies the record's own update. flag reads the journal's 修改数据成功否 value, and
 * snapshot captures every row of every table so that a failed change can be compared with the
 * state before it.
 */
#include "company/crash_journal.h"
#include "core/session.h"
#include "masterdata/record_change.h"
#include "tests/support/program_fixture.h"
#include <QFile>

using namespace masterdata;

namespace {

class RecordChangeTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲"), core::CommercialKind);
        // Two other tables name the warehouse, so a rename must reach both of them for the first
        // test to pass.
        db().exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称) VALUES ('南库')"));
        db().exec(QStringLiteral("INSERT INTO 进货数据 (仓库名称, 数量) VALUES ('南库', 1)"));
        db().exec(QStringLiteral("INSERT INTO 主仓库 (名称) VALUES ('南库')"));
    }
    db::Database& db() { return *core::session().Db; }
    RecordChange warehouseRename() {
        RecordChange c;
        c.table = QStringLiteral("仓库档案");
        c.fields = db().columns(c.table);
        // Values pair with the columns read from the table. The old ones beyond 仓库名称 are null,
        // while the new ones are a single space.
        c.oldValues = {QStringLiteral("南库"), QVariant(), QVariant()};
        c.newValues = {QStringLiteral("北库"), QStringLiteral(" "), QStringLiteral(" ")};
        return c;
    }
    std::function<void()> writeWarehouse() {
        // This is the update ChangeRecord runs for the record itself. Propagation to the referring
        // tables is left to ChangeRecord.
        return [this] {
            db().exec(QStringLiteral("UPDATE 仓库档案 SET 仓库名称='北库' WHERE 仓库名称='南库'"));
        };
    }
    QString flag() { return company::ReadModifyFlag(QStringLiteral("修改数据成功否")); }
    // Each line is "table:cell|cell|…" in rowid order, so two snapshots compare equal only if
    // every table holds the same rows in the same order.
    QStringList snapshot() {
        QStringList out;
        for (const QString& t : db().tables())
            for (const auto& r :
                 db().rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db().checkedTable(t)))) {
                QStringList cells;
                for (const QVariant& v : r)
                    cells << v.toString();
                out << t + u':' + cells.join(u'|');
            }
        return out;
    }
};

} // namespace

TEST_F(RecordChangeTest, RenameWithTheRecordInOneGuardedChange) {
    EXPECT_EQ(ChangeRecord(db(), warehouseRename(), writeWarehouse(), false), RecordChangeOutcome::Done);
    EXPECT_EQ(flag(), QStringLiteral("1"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 仓库名称 FROM 进货数据")).toString(),
              QStringLiteral("北库"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 名称 FROM 主仓库")).toString(), QStringLiteral("北库"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 仓库名称 FROM 仓库档案")).toString(),
              QStringLiteral("北库"));
    // After a successful change, the journal folder holds the copy of the company database that
    // was taken before the change.
    EXPECT_TRUE(QFile::exists(company::JournalFolder() + QStringLiteral("/甲进销存数据.mdb")));
    EXPECT_EQ(programEnds, 0);
}

TEST_F(RecordChangeTest, AFailureInTheMiddleLeavesEverythingAsItWas) {
    // A registry row naming a table the database does not hold makes the propagation fail part-way.
    db().exec(QStringLiteral("INSERT INTO 属性 VALUES ('没有的表', '仓库名称', '仓库档案', '仓库名称')"));
    // The snapshot is taken after the bad registry row is inserted, so that row is part of the
    // "before" state.
    const QStringList before = snapshot();
    EXPECT_EQ(ChangeRecord(db(), warehouseRename(), writeWarehouse(), true), RecordChangeOutcome::Ended);
    EXPECT_EQ(prompts.last(), QStringLiteral("修改数据失败，本系统将自动退出，请重登陆后再试一次！"));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(flag(), QStringLiteral("0")) << "the next start puts the copy back";
    QStringList after = snapshot();
    // The flag shows up in the snapshot as 修改数据成功否:0 after the failure. Mapping it back to 1 means
    // every other row must be exactly as it was.
    after.replaceInStrings(QStringLiteral("修改数据成功否:0"), QStringLiteral("修改数据成功否:1"));
    EXPECT_EQ(after, before);
}

// The write callback here is empty, so the outcome depends only on ChangeRecord's own checks on
// the product's stock.
TEST_F(RecordChangeTest, ProductWhoseWarehouseStockDoesNotAddUpCannotBeChanged) {
    db().exec(
        QStringLiteral("INSERT INTO 产品明细 "
                       "(一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量,单价) "
                       "VALUES ('五金',' ',' ',' ',' ','螺丝','M6','个',5,1)"));
    RecordChange c;
    c.table = QStringLiteral("产品明细");
    c.fields = {{QStringLiteral("产品名称"), db::FieldType::Text},
                {QStringLiteral("备注"), db::FieldType::Memo}};
    c.oldValues = {QStringLiteral("螺丝"), QStringLiteral(" ")};
    c.newValues = {QStringLiteral("螺丝"), QStringLiteral("x")};
    // The old key is the five category levels, then 产品名称, 规格型号 and 单位, which is the identity of
    // the catalogue row being changed.
    c.oldKey = {QStringLiteral("五金"), QStringLiteral(" "),    QStringLiteral(" "),  QStringLiteral(" "),
                QStringLiteral(" "),    QStringLiteral("螺丝"), QStringLiteral("M6"), QStringLiteral("个")};
    // 南库 holds none of it while the catalogue says 5.
    EXPECT_EQ(ChangeRecord(
                  db(), c, [] {}, false),
              RecordChangeOutcome::Ended);
    // This message has an ASCII comma after 失败, unlike the propagation failure message in the test
    // above.
    EXPECT_EQ(prompts.last(), QStringLiteral("修改数据失败,本系统将自动退出，请重登陆后再试一次！"));
    EXPECT_EQ(flag(), QStringLiteral("0"));

    // Once 南库 has received 5, matching the catalogue's 数量 of 5, the same change goes through and
    // the flag returns to 1.
    db().exec(
        QStringLiteral("INSERT INTO 进货数据 "
                       "(一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,仓库名称,数量) "
                       "VALUES ('五金',' ',' ',' ',' ','螺丝','M6','个','南库',5)"));
    EXPECT_EQ(ChangeRecord(
                  db(), c, [] {}, false),
              RecordChangeOutcome::Done);
    EXPECT_EQ(flag(), QStringLiteral("1"));
}
