#pragma once
// The three exchange files between head office and the shops, as data made from the two schemas: each
// file's fixed name, its tables in the order they are written (each a copy of one table of the sending
// program's schema, with that table's columns in their order, and the receiving program's table it goes
// into) and its 使用单位 table. Head office writes the transfer package and reads the other two; a shop
// the other way round. The layout drives the writing, the reading and its value checks, the preview's
// staging and the shop's take-over.
#include "platform/db/table_def.h"

#include <QString>
#include <vector>

namespace company {

// A number column of a package table whose values lie in a narrower range than the books' limit.
struct NumberRange {
    QString column;
    double least;
    double most;
};

// What the values of a package table may be beyond their columns' types. Every value a reader takes in
// is checked first (exchange::ReceivedValueRefusal): a Text column holds text of at most
// db::TextFieldWidth characters, a Memo column text, a Date column a real date, a Double column a finite
// number within its range (±vb::NumberLimit unless listed). In the lines of a slip every column but a Memo
// holds a value, as the windows start every line from defaults; elsewhere a text or a date may be empty.
struct TableValues {
    QString slip = {};   // the rows are the lines of slips of this name ("调拔单") ...
    QString number = {}; // ... numbered by this column; both empty for rows of no slip
    std::vector<NumberRange> ranges = {};
    QString decimalPattern = {}; // a column holding a decimal pattern ("0" to "0.00000") or blank
};

// One table of a package: a copy of one table of the sending program's schema, its columns read from
// there, and the receiving program's table that takes its rows by position (that table's first columns
// are the package table's, in their order).
struct PackageTable {
    // How the receiving program takes the rows in: into a staging table that its preview lists and its
    // booking reads, or in place of the whole content of a table of its own.
    enum class Receipt { Staged, Replaces };

    QString name;           // the table in the file
    QString source;         // the sending program's table it copies
    db::ColumnList columns; // the source's columns, in its order
    TableValues values = {};
    Receipt receipt = Receipt::Staged;
    QString receivedInto = {}; // the receiving program's table
    QString keptIn = {}; // where a receipt also appends the staged rows for good (the shop's 已接收数据)

    // The place of a column in `columns`; db::DbError NoSuchObject when the table has none of that name.
    int column(const QString& name) const;
};

struct PackageLayout {
    QString fileName;                 // "调拔到门店的数据.mdb"
    std::vector<PackageTable> tables; // in the order they are written
    db::ColumnList sender; // 使用单位: 单位名称, and 已修改最大编号 in a shop's files (in no schema)

    // The package table of that name, or of that source (the first); db::DbError NoSuchObject when none.
    const PackageTable& table(const QString& name) const;
    const PackageTable& fromSource(const QString& source) const;
};

// The transfer package's tables, each a copy of the head-office table of the same name after "发送数据_".
namespace package_tables {
inline const QString TransferSlips = QStringLiteral("发送数据_商品调拔");
inline const QString Categories = QStringLiteral("发送数据_产品分类");
inline const QString DecimalPattern = QStringLiteral("发送数据_小数位数");
inline const QString MasterDataChangeLog = QStringLiteral("发送数据_基础资料修改记录");
inline const QString ReceiptConfirmations = QStringLiteral("发送数据_总店已接收记录");
inline const QString ReturnReceiptConfirmations = QStringLiteral("发送数据_总店已接收记录_分店退库");
} // namespace package_tables

inline const QString SenderTable = QStringLiteral("使用单位");
inline const QString SenderCompany = QStringLiteral("单位名称");
inline const QString SenderLogNumber = QStringLiteral("已修改最大编号");

// Head office to a shop: one transfer slip, the category tree, the decimal places, the whole change log
// and head office's receipt records of that shop.
const PackageLayout& transferPackage();
// A shop to head office: the sales slips above head office's confirmation (销售出货 and 发出存货, the same
// rows).
const PackageLayout& storeSalesPackage();
// A shop to head office: one return slip.
const PackageLayout& storeReturnPackage();

} // namespace company
