// The values of a received package against its layout, on a real file of each package's tables: where a
// value is taken and where it is refused, and what the refusal names.
#include "company/exchange_packages.h"
#include "core/schema_names.h"
#include "exchange/received_values.h"
#include "platform/os/settings_file.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_rows.h"

#include <QDate>
#include <algorithm>
#include <map>

using namespace core;
using namespace company;
namespace columns = core::columns;

namespace {

// A name of 255 of these characters is the longest text the cases take ("a full field"). One of
// 256 is refused ("one character more"), and two of these together still pass as a remark.
const QString LongText = QString(256, u'螺');
const QString FullText = QString(255, u'螺');

// Each call of packageOf makes a new file in the program folder, so one test can hold a file of
// every layout at once.
class ReceivedValuesTest : public testing_support::ProgramFolderTest {
  protected:
    // A file of the layout's tables (and 使用单位), each with one row as the windows write it.
    std::unique_ptr<db::Database> packageOf(const PackageLayout& layout) {
        // files++ gives each file of a test its own name. In the first test the three layouts land
        // in 0.mdb, 1.mdb and 2.mdb, and none is opened over another.
        const QString path = programFolder() + QStringLiteral("/%1.mdb").arg(files++);
        // CreateNew starts from an empty file, so only the tables made below are in it.
        auto f = db::Database::open(path, os::databasePassword(), db::Database::Mode::CreateNew);
        // Every table of the layout gets exactly one row. The set helper's UPDATE has no WHERE, so
        // in the cases it changes that one row.
        for (const PackageTable& t : layout.tables) {
            f->createTable(t.name, t.columns);
            // The cells set here are the ones the checks are strict about: a real day for every
            // date column, a number, a decimal pattern and a finite number for every Double
            // column.
            testing_support::Cells cells;
            for (const db::ColumnDef& c : t.columns)
                if (c.type == db::FieldType::Date) cells.push_back({c.name, QDate(2026, 3, 4)});
            // This number is what a refusal names for a slip: the return file's bad quantity in
            // the last test is reported on 退库单“000000007”.
            if (!t.values.number.isEmpty()) cells.push_back({t.values.number, "000000007"});
            if (!t.values.decimalPattern.isEmpty()) cells.push_back({t.values.decimalPattern, "0.00"});
            for (const db::ColumnDef& c : t.columns)
                if (c.type == db::FieldType::Double) cells.push_back({c.name, 2.35});
            testing_support::insertFilledRow(*f, t.name, cells);
        }
        // The sender table carries the layout's own columns and the company name 甲公司.
        f->createTable(SenderTable, layout.sender);
        testing_support::insertFilledRow(*f, SenderTable, {{SenderCompany, "甲公司"}});
        return f;
    }
    // Counts the files made so far in this test and names the next one.
    int files = 0;
};

// The value goes into the statement as it stands, so a case writes SQL: 'abc' is text, NULL is no
// value and x'3130' is bytes. With no WHERE every row changes, which here is the one row packageOf
// wrote.
void set(db::Database& f, const QString& table, const QString& column, const QString& value) {
    f.exec(QStringLiteral("UPDATE %1 SET %2=%3")
               .arg(db::Database::quote(table), db::Database::quote(column), value));
}

TEST_F(ReceivedValuesTest, WhatTheWindowsWriteIsTakenAndNothingElse) {
    struct Case {
        const char* what;
        // A reference, not a copy: files[&c.layout] finds the file by the layout's address. A
        // layout other than t, s or r would make map::operator[] insert an empty pointer, which is
        // then dereferenced.
        const PackageLayout& layout;
        QString table;
        QString column;
        QString value; // as SQL
        bool taken;
    };
    const QString transfer = package_tables::TransferSlips, categories = package_tables::Categories,
                  places = package_tables::DecimalPattern, log = package_tables::MasterDataChangeLog;
    // The three layouts used below, each with the bounds the cases probe.
    const PackageLayout &t = transferPackage(), &s = storeSalesPackage(), &r = storeReturnPackage();
    // In the return layout the lines are checked in tables::TransferSlips, and in the sales layout
    // in tables::StockOutLines.
    const QString sales = tables::StockOutLines, returns = tables::TransferSlips;
    // The bounds, traced from the cases. A transfer quantity may run from -1e15 to 1e15, so
    // 1.000001e15 is refused. A sales price may run from 0 to 1e12, so -0.1 and 1.0000001e12 are
    // refused. A returned quantity may run from 0 to 1e12. A sale's quantity may be negative, down
    // to -1e15.
    const std::vector<Case> cases{
        // Numbers: finite, stored as numbers, within the limit of the window that writes them.
        {"the books' limit", t, transfer, columns::Quantity, "1e15", true},
        {"beyond it", t, transfer, columns::Quantity, "1.000001e15", false},
        {"below its negative", t, transfer, columns::Quantity, "-1.000001e15", false},
        {"a negative transfer (the shop's stock decides)", t, transfer, columns::Quantity, "-0.7", true},
        {"a whole number", t, transfer, columns::Quantity, "3", true},
        {"a number as text converts", t, transfer, columns::Quantity, "'0.1'", true},
        {"infinite", t, transfer, columns::Quantity, "1e309", false},
        {"text", t, transfer, columns::Quantity, "'abc'", false},
        {"nothing", t, transfer, columns::Quantity, "NULL", false},
        {"bytes", t, transfer, columns::Quantity, "x'3130'", false},
        {"a return's negative quantity", s, sales, columns::Quantity, "-0.7", true},
        {"a sale's quantity at the books' limit", s, sales, columns::Quantity, "-1e15", true},
        {"a price of a trillion", s, sales, columns::UnitPrice, "1e12", true},
        {"a price above", s, sales, columns::UnitPrice, "1.0000001e12", false},
        {"a negative price", s, sales, columns::UnitPrice, "-0.1", false},
        {"no price yet", s, sales, columns::UnitPrice, "0", true},
        {"a return's negative amount", s, sales, columns::TotalPrice, "-1.75", true},
        {"the other sales table", s, tables::SalesLines, columns::Quantity, "'abc'", false},
        {"a returned quantity of a trillion", r, returns, columns::Quantity, "1e12", true},
        {"above", r, returns, columns::Quantity, "1.0000001e12", false},
        {"a negative returned quantity", r, returns, columns::Quantity, "-0.1", false},
        {"none returned", r, returns, columns::Quantity, "0", true},
        // Dates: a day of the calendar, with a time of the clock or none.
        {"a leap day", t, transfer, columns::TransferDate, "'2024-02-29'", true},
        {"no leap day", t, transfer, columns::TransferDate, "'2023-02-29'", false},
        {"the thirteenth month", s, sales, columns::SalesDate, "'2026-13-01'", false},
        {"a date and a time", r, returns, columns::TransferDate, "'2026-03-05 10:20:30'", true},
        {"an hour past the day", r, returns, columns::TransferDate, "'2026-03-05 24:00:00'", false},
        {"digits left out", t, transfer, columns::TransferDate, "'2026-3-5'", false},
        {"a date as a number", t, transfer, columns::TransferDate, "46085", false},
        {"no date on a line", t, transfer, columns::TransferDate, "NULL", false},
        {"no date of a log entry", t, log, columns::CreatedAt, "NULL", true},
        {"a log date that does not exist", t, log, columns::CreatedAt, "'2026-04-31'", false},
        // Texts: within the field's width; on a line never empty but for its remark.
        {"a full field", t, transfer, columns::ProductName, "'" + FullText + "'", true},
        {"one character more", t, transfer, columns::ProductName, "'" + LongText + "'", false},
        {"a long remark", t, transfer, columns::Remark, "'" + LongText + LongText + "'", true},
        {"no remark", s, sales, columns::Remark, "NULL", true},
        {"no product on a line", s, sales, columns::ProductName, "NULL", false},
        {"an empty level of the tree", t, categories, columns::CategoryLevel2, "NULL", true},
        {"a level too long", t, categories, columns::CategoryLevel2, "'" + LongText + "'", false},
        {"bytes in a text", r, returns, columns::Unit, "x'e4b8aa'", false},
        {"a sender's log number too long", s, SenderTable, SenderLogNumber, "'" + LongText + "'", false},
        // The decimal places: a pattern the setting offers, or blank.
        {"five places", t, places, columns::Places, "'0.00000'", true},
        {"whole numbers", t, places, columns::Places, "'0'", true},
        {"blank", t, places, columns::Places, "' '", true},
        {"none", t, places, columns::Places, "NULL", true},
        {"six places", t, places, columns::Places, "'0.000000'", false},
        {"not a pattern", t, places, columns::Places, "'#,##0'", false},
    };
    // One file of each layout; each case's value is undone before the next.
    std::map<const PackageLayout*, std::unique_ptr<db::Database>> files;
    // Each file must be taken as packageOf wrote it. Otherwise a case's refusal could come from
    // the untouched rows and not from the one value changed.
    for (const PackageLayout* l : {&t, &s, &r}) {
        files[l] = packageOf(*l);
        EXPECT_EQ(exchange::ReceivedValueRefusal(*files[l], *l), std::nullopt) << l->fileName.toStdString();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the case's own layout, shared by every case of that layout.
        db::Database& f = *files[&c.layout];
        // The transaction is never committed. The undoing that the comment above relies on comes
        // from it leaving scope at the end of each pass.
        db::Transaction undone(f);
        set(f, c.table, c.column, c.value);
        // On a valid file no refusal comes back; otherwise the message says what was wrong.
        const auto refusal = exchange::ReceivedValueRefusal(f, c.layout);
        // A value is taken exactly when no refusal comes back. On a mismatch the refusal's text is
        // printed to show which field it named.
        EXPECT_EQ(!refusal, c.taken) << (refusal ? refusal->toStdString() : std::string());
    }
}

// The slip of packageOf's own row is valid, so a refusal can only come from the rows added here.
TEST_F(ReceivedValuesTest, ARefusalNamesTheFileTheSlipOrTheTableAndTheField) {
    auto f = packageOf(storeSalesPackage());
    EXPECT_EQ(exchange::ReceivedValueRefusal(*f, storeSalesPackage()), std::nullopt);
    // A second slip whose second line is wrong: that slip is named, not the first.
    testing_support::insertFilledRow(*f, tables::StockOutLines,
                                     {{columns::SalesNumber, "XS00000002"},
                                      {columns::SalesDate, QDate(2026, 3, 4)},
                                      {columns::Quantity, 0.7}});
    // The second line of XS00000002 has a price of -2, below the sales price's floor of 0. The
    // refusal must name XS00000002, not 000000007 and not the first, valid line.
    testing_support::insertFilledRow(*f, tables::StockOutLines,
                                     {{columns::SalesNumber, "XS00000002"},
                                      {columns::SalesDate, QDate(2026, 3, 4)},
                                      {columns::Quantity, 0.1},
                                      {columns::UnitPrice, -2}});
    EXPECT_EQ(exchange::ReceivedValueRefusal(*f, storeSalesPackage()),
              "数据文件“发回销售数据.mdb”中的销售单“XS00000002”有不正确的单价，不能接收！");
    // A slip number that is itself wrong names the table; so does a table of no slip.
    f->exec("UPDATE 发出存货 SET 销售单号=NULL WHERE 单价<0");
    // With the slip number itself NULL, no slip can be named, so the refusal names the 发出存货 table
    // and the 销售单号 field.
    EXPECT_EQ(exchange::ReceivedValueRefusal(*f, storeSalesPackage()),
              "数据文件“发回销售数据.mdb”的“发出存货”表中有不正确的销售单号，不能接收！");

    auto t = packageOf(transferPackage());
    // February has no 30th day. This table holds no slip numbers, so the refusal names the table
    // and its 接收日期 field.
    t->exec("UPDATE 发送数据_总店已接收记录 SET 接收日期='2026-02-30'");
    EXPECT_EQ(exchange::ReceivedValueRefusal(*t, transferPackage()),
              "数据文件“调拔到门店的数据.mdb”的“发送数据_总店已接收记录”表中有不正确的接收日期，不能接收！");
}

// Checks that values are read by column name, not by position.
TEST_F(ReceivedValuesTest, ColumnsAreReadByNameWhateverTheirOrderOrTheColumnsAdded) {
    auto f = packageOf(storeReturnPackage());
    const QString t = tables::TransferSlips;
    // The table made again with its columns in another order and one more, the row's values kept.
    QStringList names = f->columnNames(t);
    std::reverse(names.begin(), names.end());
    QStringList quoted;
    for (const QString& n : names)
        quoted << db::Database::quote(n);
    // extra comes first and the rest are reversed, so no column stands where it did, and one
    // column is not in the layout.
    f->exec(QStringLiteral("CREATE TABLE moved (extra TEXT, %1)").arg(quoted.join(u',')));
    f->exec(QStringLiteral("INSERT INTO moved (extra, %1) SELECT 'x', %1 FROM %2")
                .arg(quoted.join(u','), db::Database::quote(t)));
    // The original goes and the copy takes its name, so the check reads the moved columns under
    // the table's own name.
    f->dropTable(t);
    f->exec(QStringLiteral("ALTER TABLE moved RENAME TO %1").arg(db::Database::quote(t)));
    // Still taken: order and the added column change nothing.
    EXPECT_EQ(exchange::ReceivedValueRefusal(*f, storeReturnPackage()), std::nullopt);
    // -1 is below the returned quantity's floor of 0. The refusal names the slip by the number
    // packageOf wrote, which shows the number column was also found by name.
    f->exec("UPDATE 商品调拔 SET 数量=-1");
    EXPECT_EQ(exchange::ReceivedValueRefusal(*f, storeReturnPackage()),
              "数据文件“调拔回总店的商品数据.mdb”中的退库单“000000007”有不正确的数量，不能接收！");
}

} // namespace
