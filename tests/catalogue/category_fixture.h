/*
 * Extends MasterDataTest with a category tree, stocked products and read-back helpers for the
 * category tests. SetUp fixes the decimal pattern and the work date that change-log entries carry.
 * stocked gives each product one stock-in line plus one key-only row in the stock-out, sales and
 * transfer tables, so each document table holds exactly one row per product. rowsWhere, flag,
 * contents and logRows read the results back for comparison.
 */
#pragma once
// A company with a small category tree, products under it and document lines that carry them.
#include "company/crash_journal.h"
#include "tests/masterdata/master_data_fixture.h"

namespace catalogue_tests {

namespace tables = core::tables;
namespace columns = core::columns;

class CategoryTest : public masterdata_tests::MasterDataTest {
  protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        core::session().DecimalPattern = QStringLiteral("0.00");
        core::session().WorkDate = QDate(2026, 3, 4);
    }
    void addCategory(const QStringList& levels) {
        // The five level columns are filled in order, with " " for the levels the path does not
        // reach; a two-level path becomes A, B, " ", " ", " ".
        QVariantList v;
        for (int i = 0; i < 5; ++i)
            v << (i < levels.size() ? levels[i] : QStringLiteral(" "));
        db().exec(QStringLiteral("INSERT INTO 产品分类 VALUES (?,?,?,?,?)"), v);
    }
    static testing_support::Cells keyCells(const QStringList& levels, const QString& name) {
        testing_support::Cells c{{columns::ProductName, name},
                                 {columns::Specification, QStringLiteral("S")},
                                 {columns::Unit, QStringLiteral("个")}};
        const QString level[] = {columns::CategoryLevel1, columns::CategoryLevel2, columns::CategoryLevel3,
                                 columns::CategoryLevel4, columns::CategoryLevel5};
        // Levels past the fifth are ignored.
        for (int i = 0; i < levels.size() && i < 5; ++i)
            c.push_back({level[i], levels[i]});
        return c;
    }
    // A product whose stock is `received` in 主仓 through one stock-in line (spec "S", unit "个").
    void stocked(const QStringList& levels, const QString& name, double received) {
        // The product's 数量 equals the quantity received, so the stock total starts in agreement
        // with 主仓.
        addProduct(levels, name, QStringLiteral("S"), QStringLiteral("个"), received, 1);
        testing_support::Cells line = keyCells(levels, name);
        line.push_back({columns::Quantity, received});
        line.push_back({columns::WarehouseName, QStringLiteral("主仓")});
        testing_support::insertFilledRow(db(), tables::StockInLines, line);
        // These rows carry only the product key, so they add no quantity to the stock check.
        for (const QString& t : {tables::StockOutLines, tables::SalesLines, tables::TransferSlips})
            testing_support::insertFilledRow(db(), t, keyCells(levels, name));
    }
    // 主仓, the categories A/B, A/X and Z/B, and in stock P1 (A/B, 5), P2 (A/B/深, 3), P3 (A/X, 2) and
    // P4 (Z/B, 7).
    void fourProducts() {
        addWarehouse(QStringLiteral("主仓"));
        addCategory({"A", "B"});
        addCategory({"A", "X"});
        addCategory({"Z", "B"});
        stocked({"A", "B"}, "P1", 5);
        stocked({"A", "B", "深"}, "P2", 3);
        stocked({"A", "X"}, "P3", 2);
        stocked({"Z", "B"}, "P4", 7);
    }
    void sendTransfer() {
        // Change tests call this before a change whenever they expect change-log entries.
        testing_support::insertFilledRow(db(), tables::TransferSlips, {{columns::Sent, QStringLiteral("1")}});
    }
    int rowsWhere(const QString& table, const QString& condition, const QVariantList& v = {}) {
        return count(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + condition,
                     v);
    }
    // Reads the same flag table as FlagTable in the change tests.
    QString flag() { return company::ReadModifyFlag(QStringLiteral("修改数据成功否")); }
    // Every row of the books a category change touches, as text, to compare before and after.
    QStringList contents() {
        QStringList out;
        for (const QString& t :
             {tables::Categories, tables::Products, tables::StockInLines, tables::StockOutLines,
              tables::SalesLines, tables::TransferSlips, tables::MasterDataChangeLog})
            for (const auto& r :
                 db().rows(QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY rowid"))) {
                QStringList cells;
                for (const QVariant& v : r)
                    cells << v.toString();
                // Each line is prefixed with its table name, so rows of different tables never
                // compare equal.
                out << t + u':' + cells.join(u'|');
            }
        return out;
    }
    struct LogRow {
        QString number, table, statement, done;
    };
    std::vector<LogRow> logRows() {
        std::vector<LogRow> out;
        // Ordered by 编号, which the tests compare as zero-padded text.
        for (const auto& r : db().rows(QStringLiteral(
                 "SELECT 编号, 修改表名, 修改语句, 执行否 FROM 基础资料修改记录 ORDER BY 编号")))
            out.push_back({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()});
        return out;
    }
};

} // namespace catalogue_tests
