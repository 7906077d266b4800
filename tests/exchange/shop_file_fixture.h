/*
 * Sets up a commercial company 甲公司 with warehouses 总仓 and 一号店. SetUp opens the company, makes the
 * 交换 folder and fixes file there for the store sales layout. writeSalesFile then fills a source
 * file of the shop's lines and has WritePackage put the package into that folder. open reads that
 * file as a received package of 甲公司. stage copies its 发出存货 lines into StoreSalesToReceive, and
 * outOfBalance checks that staged table against the rows product and received add. So a sales file
 * must be written before open or stage, and product and received rows must be in place before
 * outOfBalance.
 */
#pragma once
// A head-office company "甲公司" with the warehouses 总仓 and 一号店, and a shop's sales file written by the
// package writer into a folder of the test's program folder, for the steps of head office's imports.
#include "company/exchange_packages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "exchange/package_copy.h"
#include "exchange/package_writer.h"
#include "exchange/shop_import.h"
#include "platform/os/settings_file.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_rows.h"

#include <QDir>
#include <QFile>

namespace shop_file_tests {

using namespace exchange;
namespace columns = core::columns;
namespace tables = core::tables;

inline const QString Company = QStringLiteral("甲公司");

// ASSERT_TRUE returns only from writeBytes, so a failed open ends this helper but not the test
// calling it.
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// One line of a shop's sale. Every field but the warehouse must be given; the warehouse is 一号店
// unless set.
struct Sale {
    QString slip;
    QString product;
    double quantity;
    QString warehouse = QStringLiteral("一号店");
};

class ShopImportTest : public testing_support::ProgramFolderTest {
  protected:
    // The base SetUp comes first, since programFolder is used below. openCompany must run before
    // db() is used.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(Company, core::CommercialKind);
        folder = programFolder() + QStringLiteral("/交换/");
        // The folder must exist before the package writer puts a file into it.
        QDir().mkpath(folder);
        file = ShopFileIn(folder, company::storeSalesPackage(), SalesSafetyCopyName);
        // The two warehouses head office keeps. A line of any other warehouse, such as 二号店 or 别处,
        // is not among them.
        db().exec("INSERT INTO 仓库档案 (仓库名称) VALUES ('总仓'), ('一号店')");
    }
    // The session's database, open from SetUp on.
    db::Database& db() { return *core::session().Db; }

    // A shop's sales file as the package writer makes it, from a source file of the shop's layout.
    void writeSalesFile(const std::vector<Sale>& sales, const QString& logNumber = QStringLiteral("00000000"),
                        const QString& company = Company) {
        const QString source = programFolder() + QStringLiteral("/source.mdb");
        // CreateNew below needs no source left from an earlier call in the same test.
        QFile::remove(source);
        {
            // The block ends before WritePackage, so src is destroyed and its rows committed
            // before the source is read.
            auto src = db::Database::open(source, os::databasePassword(), db::Database::Mode::CreateNew);
            // Built with the columns of the sales layout's first table, under the SalesLines name.
            src->createTable(tables::SalesLines, company::storeSalesPackage().tables.front().columns);
            db::Transaction t(*src);
            // Every line gets the same key (五金, M6, 个) that product and received use, so a sale
            // and head office's rows match by product name alone.
            for (const Sale& s : sales)
                testing_support::insertFilledRow(*src, tables::SalesLines,
                                                 {{columns::CategoryLevel1, "五金"},
                                                  {columns::SalesNumber, s.slip},
                                                  {columns::ProductName, s.product},
                                                  {columns::Specification, "M6"},
                                                  {columns::Unit, "个"},
                                                  {columns::Quantity, s.quantity},
                                                  {columns::SalesDate, QDate(2026, 3, 2)},
                                                  {columns::WarehouseName, s.warehouse}});
            // Without the commit the transaction is rolled back as it leaves scope, and the source
            // has no lines.
            t.commit();
        }
        PackageRequest r;
        r.layout = &company::storeSalesPackage();
        r.folder = folder;
        r.sourcePath = source;
        // The file's log number. Head office's log entries above it are the ones replayed on the
        // copy, so "00000001" leaves "00000002" and later to run.
        r.sender = {company, logNumber};
        WritePackage(r);
    }
    std::unique_ptr<ReceivedPackage> open() {
        // Opened against the sales layout and this company, the same way head office opens a
        // shop's file.
        auto r = ReceivedPackage::open(file.path, company::storeSalesPackage(), Company);
        // A refusal fails the test with its message and yields nullptr, so each caller checks the
        // pointer before use.
        if (auto* refusal = std::get_if<PackageRefusal>(&r)) {
            ADD_FAILURE() << refusal->message.toStdString();
            return nullptr;
        }
        return std::move(std::get<0>(r));
    }
    // Head office's stock of a product, in the same key as the lines of writeSalesFile.
    void product(const QString& name, double quantity) {
        testing_support::insertFilledRow(db(), tables::Products,
                                         {{columns::CategoryLevel1, "五金"},
                                          {columns::ProductName, name},
                                          {columns::Specification, "M6"},
                                          {columns::Unit, "个"},
                                          {columns::Quantity, quantity}});
    }
    // A stock-in line that counts toward a product's balance. It sits in 总仓 unless another
    // warehouse is given.
    void received(const QString& name, double quantity, const QString& warehouse = QStringLiteral("总仓")) {
        testing_support::insertFilledRow(db(), tables::StockInLines,
                                         {{columns::CategoryLevel1, "五金"},
                                          {columns::ProductName, name},
                                          {columns::Specification, "M6"},
                                          {columns::Unit, "个"},
                                          {columns::Quantity, quantity},
                                          {columns::WarehouseName, warehouse}});
    }
    // An entry of head office's change log: its number, the table it changes and the statement it
    // runs.
    void logEntry(const QString& number, const QString& table, const QString& statement) {
        testing_support::insertFilledRow(db(), tables::MasterDataChangeLog,
                                         {{columns::LogNumber, number},
                                          {columns::ChangedTable, table},
                                          {columns::ChangeStatement, statement}});
    }
    void stage() {
        auto p = open();
        ASSERT_TRUE(p);
        // The staged table's name comes back, and the tests read the lines from it.
        EXPECT_EQ(StagePackageTable(db(), *p, QStringLiteral("发出存货")), tables::StoreSalesToReceive);
    }
    // Two places by default. false is the commercial case, which matches the company kind SetUp
    // opens, and sales lines do not count in it.
    std::optional<core::ProductKey> outOfBalance(const QString& pattern = QStringLiteral("0.00")) {
        return ProductOutOfBalance(db(), tables::StoreSalesToReceive, pattern, false);
    }
    // The exchange folder, set in SetUp.
    QString folder;
    // The received file's place and its safety copy's, set in SetUp.
    ShopFile file;
};

} // namespace shop_file_tests
