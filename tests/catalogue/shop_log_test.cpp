// Head office's writers of the change log against the replay the shops and head office run: every entry
// they log is a shape the replay accepts, and what a shop's sales need reaches them although a shop skips
// the entries for 发出存货.
#include "catalogue/category_changes.h"
#include "exchange/change_log_replay.h"
#include "masterdata/rename_propagation.h"
#include "platform/os/settings_file.h"
#include "tests/catalogue/category_fixture.h"
#include "tests/support/table_text.h"

#include <QFile>

using namespace catalogue;
using catalogue_tests::CategoryTest;

namespace {

// Fixture: four products and a warehouse named 南'店 that every 销售出货 and 发出存货 line is moved to. The
// doubled quote in the UPDATEs is SQL's escape for the apostrophe, which the logged statements
// must also carry through.
class ShopLogTest : public CategoryTest {
  protected:
    void SetUp() override {
        CategoryTest::SetUp();
        fourProducts();
        addWarehouse("南'店");
        db().exec("UPDATE 销售出货 SET 仓库名称='南''店'");
        db().exec("UPDATE 发出存货 SET 仓库名称='南''店'");
        sendTransfer();
    }

    // Builds a change for the first row matching `where`. The old and new values are both the
    // whole row, with only `field` replaced in the new values. For 产品明细, the first eight columns
    // form the old product key, in table order.
    masterdata::RecordChange rename(const QString& table, const QString& where, const QString& field,
                                    const QString& value) {
        masterdata::RecordChange c;
        c.table = table;
        c.fields = db().columns(table);
        const auto row = db().rows("SELECT * FROM " + table + " WHERE " + where).at(0);
        c.oldValues = row;
        c.newValues = row;
        for (size_t i = 0; i < c.fields.size(); ++i)
            if (c.fields[i].name == field) c.newValues[static_cast<int>(i)] = value;
        if (table == "产品明细") {
            const auto v = [&](int i) { return row.at(i).toString(); };
            c.oldKey = {v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7)};
        }
        return c;
    }
};

TEST_F(ShopLogTest, EveryLoggedEntryIsAcceptedAndTheShopsSalesFollowHeadOffice) {
    // The books are copied before any change, so replaying the log on the copy can later be
    // compared with head office.
    const QString start = programFolder() + "/shop.mdb";
    db().backupTo(start);
    const QDate day = core::session().WorkDate;
    ASSERT_EQ(RenameCategory(db(), {"A", "B"}, "C'D", true, day), ChangeOutcome::Done);
    ASSERT_EQ(ReclassifyProducts(
                  db(),
                  {"TR", std::nullopt, CategoryWhereFor({"", "", "", "", "Z", " ", " ", " ", " ", " "})},
                  {"A", "X"}, true, day),
              ChangeOutcome::Done);
    ASSERT_EQ(ReclassifyProducts(db(), {"DB", core::ProductKey{"A", "X", " ", " ", " ", "P3", "S", "个"}, {}},
                                 {"Q"}, true, day),
              ChangeOutcome::Done);
    {
        // Each rename's change is built from the row before its UPDATE runs, so oldValues hold the
        // old name. The transaction commits the logging and the renames together.
        db::Transaction t(db());
        masterdata::PropagateRenamedValues(db(), rename("产品明细", "产品名称='P1'", "产品名称", "P1'新"),
                                           true, day);
        db().exec("UPDATE 产品明细 SET 产品名称='P1''新' WHERE 产品名称='P1'");
        masterdata::PropagateRenamedValues(db(), rename("仓库档案", "仓库名称='南''店'", "仓库名称", "北店"),
                                           true, day);
        db().exec("UPDATE 仓库档案 SET 仓库名称='北店' WHERE 仓库名称='南''店'");
        t.commit();
    }

    const auto log = exchange::ChangeLogAbove(db(), "基础资料修改记录", "00000000");
    ASSERT_GT(log.size(), 10u);
    QStringList forHeadOfficeSales, forShopSales;
    for (const exchange::LogEntry& e : log) {
        SCOPED_TRACE(e.statement.toStdString());
        const auto s = exchange::parseChangeStatement(e.statement);
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->table, e.table);
        EXPECT_TRUE(exchange::IsWriterShape(*s));
        // Dropping the table before rendering lets a 发出存货 entry be compared with its 销售出货 twin on
        // everything else.
        exchange::ChangeStatement other = *s;
        other.table.clear();
        if (e.table == "发出存货") forHeadOfficeSales << other.render();
        if (e.table == "销售出货") forShopSales << other.render();
    }
    // A shop skips the 发出存货 entries: each must have its 销售出货 twin.
    EXPECT_EQ(forHeadOfficeSales, forShopSales);

    // The shop's replay (here on the books as they were) brings its sales and catalogue where head
    // office's are now.
    auto shop = db::Database::open(start, os::databasePassword());
    // Replaying every entry must be accepted and must end on the last entry's number. Exactly the
    // 发出存货 entries are skipped.
    const auto r = exchange::ReplayChangeLog(*shop, log, exchange::ShopReceiptScope());
    EXPECT_FALSE(r.refused) << r.message.toStdString();
    EXPECT_EQ(r.lastNumber, log.back().number);
    EXPECT_EQ(r.skipped, forHeadOfficeSales.size());
    // After the replay, the shop copy's sales, products, transfers and warehouses must read the
    // same as head office's.
    for (const QString t : {"销售出货", "产品明细", "商品调拔", "仓库档案"})
        EXPECT_EQ(testing_support::rowsText(*shop, t), testing_support::rowsText(db(), t)) << t.toStdString();
}

} // namespace
