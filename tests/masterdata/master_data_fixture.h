/*
 * Base fixture for the master-data tests. SetUp runs the program-folder setup first, then
 * registers print and export, resets the shared hand-over record and opens a commercial company,
 * so that session().Db is live when any test body runs. TearDown resets the hand-over again before
 * the base class tears down. The helpers write partner, warehouse and product rows through
 * insertFilledRow and read single values back with count and text.
 */
#pragma once
// A signed-in commercial company with its fresh database, and the hand-over variables cleared.
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/db/database.h"
#include "reports/print_field_chooser.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_rows.h"

#include <QVariantList>

namespace masterdata_tests {

namespace tables = core::tables;
namespace columns = core::columns;

class MasterDataTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        reports::registerPrintAndExport();
        // The hand-over is reset before the company opens, so presets or modes left by an earlier
        // test cannot reach this test's dialogs.
        core::handOver() = core::HandOver{};
        openCompany(QStringLiteral("甲公司"), core::CommercialKind);
    }
    void TearDown() override {
        core::handOver() = core::HandOver{};
        ProgramFolderTest::TearDown();
    }
    // This dereferences the session's database pointer, so it is only usable after SetUp has
    // opened the company.
    db::Database& db() { return *core::session().Db; }

    // A partner row: 单位名称, 性质, 联系人; the other fields blank, 登记日期 a fixed day.
    void addPartner(const QString& name, const QString& kind, const QString& contact = QStringLiteral(" ")) {
        testing_support::insertFilledRow(db(), tables::Partners,
                                         {{columns::PartnerName, name},
                                          {columns::ContactPerson, contact},
                                          {columns::RegisteredOn, QDate(2026, 1, 2)},
                                          {columns::PartnerKind, kind}});
    }
    void addWarehouse(const QString& name) {
        testing_support::insertFilledRow(db(), tables::Warehouses, {{columns::WarehouseName, name}});
    }
    // A product row under the given category levels, with stock figures.
    void addProduct(const QStringList& levels, const QString& name, const QString& spec, const QString& unit,
                    double quantity = 0, double price = 0) {
        // The 总价 cell is quantity times price, so quantity 10 at price 2 stores 20.
        testing_support::Cells cells{{columns::ProductName, name}, {columns::Specification, spec},
                                     {columns::Unit, unit},        {columns::Quantity, quantity},
                                     {columns::UnitPrice, price},  {columns::TotalPrice, quantity * price}};
        const QString level[] = {columns::CategoryLevel1, columns::CategoryLevel2, columns::CategoryLevel3,
                                 columns::CategoryLevel4, columns::CategoryLevel5};
        // Only the first five levels are used and any extra ones are dropped; with fewer levels,
        // the unset level columns are left for insertFilledRow to fill.
        for (int i = 0; i < levels.size() && i < 5; ++i)
            cells.push_back({level[i], levels[i]});
        testing_support::insertFilledRow(db(), tables::Products, cells);
    }
    int count(const QString& sql, const QVariantList& params = {}) {
        // A NULL result such as an empty min() converts to 0 through QVariant::toInt.
        return db().scalar(sql, params).toInt();
    }
    QString text(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params).toString();
    }
};

} // namespace masterdata_tests
