// The three sends (head office's transfer slip, the shop's sales, the shop's return slip) write their
// package and only then mark the books; a mark that cannot be written leaves the folder as it was (the
// file sent before byte for byte), marks nothing and reaches the caller.
#include "company/exchange_packages.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "exchange/transfer_send.h"
#include "platform/db/db_error.h"
#include "store/return_slip_rules.h"
#include "store/sales_sending.h"
#include "tests/store/exchange_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/table_rows.h"
#include "tests/support/table_text.h"

#include <QDir>
#include <gmock/gmock.h>

namespace columns = core::columns;
namespace tables = core::tables;

namespace {

// The shop's name: `loadShop` opens its books, and the slips and sales name it as the receiver or
// the sender.
const QString Company = QStringLiteral("甲店");
// Every trigger the test adds raises this message, so finding it in the caught error shows the
// failure came from the refused mark.
const QString Refusal = QStringLiteral("不能标记");

// Declared ahead so that `MarkFails::open` can take the fixture before the class is defined below.
class PackageSendTest;

// One send under test: the package it writes, the table its mark changes, how its books are opened
// and filled, and how the send is run.
struct MarkFails {
    const char* name;
    const company::PackageLayout& package;
    // The table whose writes the triggers refuse and whose rows must be unchanged afterwards: 商品调拔
    // for both slips, the last-sent table for sales.
    QString markedTable;
    // Opens the sending program's books with what goes out written into them; null when they did not open.
    std::function<db::Database*(PackageSendTest&)> open;
    // The send's result is dropped, because only the thrown `DbError` counts.
    std::function<void(db::Database&, const QString& folder)> send;
};
// Lets gtest show a case by its name in failure output.
void PrintTo(const MarkFails& c, std::ostream* os) {
    *os << c.name;
}

// A line of 商品调拔 numbered in `numberColumn` (调拔单号 at head office, 退库单号 at the shop), not yet
// sent.
void slipLine(db::Database& db, const QString& numberColumn, const QString& from, const QString& to,
              double quantity) {
    // Every line gets number 000000001, so two calls make one slip of two lines, the number the
    // transfer and return sends are asked for.
    testing_support::insertSlipLine(db, {.number = "000000001",
                                         .date = QDate(2026, 3, 2),
                                         .from = from,
                                         .to = to,
                                         .product = "螺丝",
                                         .quantity = quantity,
                                         .numberColumn = numberColumn});
}

void salesLine(db::Database& db, const QString& number, double quantity) {
    testing_support::insertFilledRow(db, tables::SalesLines,
                                     {{columns::CategoryLevel1, "五金"},
                                      {columns::SalesNumber, number},
                                      {columns::ProductName, "螺丝"},
                                      {columns::Specification, "M6"},
                                      {columns::Unit, "个"},
                                      {columns::Quantity, quantity},
                                      {columns::UnitPrice, 2.5},
                                      {columns::TotalPrice, quantity * 2.5},
                                      {columns::SalesDate, QDate(2026, 3, 2)},
                                      {columns::WarehouseName, "甲店仓"},
                                      {columns::StockOutKind, "销售出库"}});
}

class PackageSendTest : public ExchangeTest, public ::testing::WithParamInterface<MarkFails> {
  public:
    // Switches the session to head office's edition over 甲公司 and returns that session's books.
    db::Database* headOffice() {
        openHeadOffice(QStringLiteral("甲公司"));
        return core::session().Db.get();
    }
    // Null when the shop's books do not load; the test then stops at its `ASSERT_TRUE`.
    db::Database* shop() { return loadShop(Company) ? core::session().Db.get() : nullptr; }
};

const MarkFails Cases[] = {
    {"TransferSlip", company::transferPackage(), tables::TransferSlips,
     [](PackageSendTest& t) {
         db::Database* db = t.headOffice();
         slipLine(*db, columns::TransferNumber, "主仓库", Company, 2.35);
         slipLine(*db, columns::TransferNumber, "主仓库", Company, 0.7);
         return db;
     },
     [](db::Database& db, const QString& folder) {
         (void)exchange::SendTransfer(db,
                                      {core::session().DatabasePath, folder, "000000001", Company, "甲公司"});
     }},
    {"Sales", company::storeSalesPackage(), core::store_tables::LastSentSales,
     [](PackageSendTest& t) {
         db::Database* db = t.shop();
         if (db) {
             salesLine(*db, "XS00000001", 0.1);
             salesLine(*db, "XS00000002", 2.35);
         }
         return db;
     },
     [](db::Database& db, const QString& folder) {
         const store::SalesSendPlan plan = store::PlanSalesSend(db);
         // On failure this returns only from the lambda; the send then throws nothing, so the test
         // also reports that the send went through.
         ASSERT_EQ(plan.state, store::SalesSendPlan::State::Ready);
         (void)store::SendSales(db, core::session().DatabasePath, Company, folder, plan);
     }},
    {"ReturnSlip", company::storeReturnPackage(), tables::TransferSlips,
     [](PackageSendTest& t) {
         db::Database* db = t.shop();
         if (db) {
             slipLine(*db, columns::ReturnNumber, "甲店仓", "主仓库", 0.7);
             slipLine(*db, columns::ReturnNumber, "甲店仓", "主仓库", 2.35);
         }
         return db;
     },
     [](db::Database& db, const QString& folder) {
         (void)store::WriteStoreReturn(db, {core::session().DatabasePath, folder, "000000001", Company});
     }},
};

TEST_P(PackageSendTest, AMarkThatFailsLeavesTheFileSentBeforeAndReachesTheCaller) {
    const MarkFails& c = GetParam();
    db::Database* db = c.open(*this);
    ASSERT_TRUE(db);
    // Both statements are refused, since a mark may change existing rows or add new ones.
    // `RAISE(ABORT)` fails the statement with `Refusal` as its message.
    for (const char* event : {"UPDATE", "INSERT"})
        db->exec(
            QStringLiteral("CREATE TRIGGER no_mark_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                .arg(QLatin1String(event), c.markedTable, Refusal));
    // Snapshot taken after the triggers exist and before the send, for the comparison at the end.
    const QStringList before = testing_support::rowsText(*db, c.markedTable);
    const QString sentBefore = QDir(folder).filePath(c.package.fileName);
    // A file already under the package's name, standing for an earlier send; the failed send must
    // leave these exact bytes.
    ASSERT_TRUE(testing_support::writeBytes(sentBefore, "sent before"));

    // Each send must throw; a normal return means the mark was never refused.
    try {
        c.send(*db, folder);
        ADD_FAILURE() << "the send went through";
    } catch (const db::DbError& e) {
        EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr(Refusal.toStdString()));
    }
    // Exactly one entry, the package's own name: no working or leftover file of any kind remains,
    // hidden and system ones included.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{c.package.fileName});
    EXPECT_EQ(testing_support::bytesOf(sentBefore), "sent before");
    // The refused mark changed no row of the marked table.
    EXPECT_EQ(testing_support::rowsText(*db, c.markedTable), before);
}

// Each case in `Cases` becomes its own test, named by `MarkFails::name`.
INSTANTIATE_TEST_SUITE_P(EverySend, PackageSendTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<MarkFails>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
