#pragma once
// The three exchange files between head office and the shops, as data: each file's fixed name, its
// tables in the order they are written (each a copy of one table of the sending program's database, in
// that table's column order) and its 使用单位 table. Head office writes the transfer package and reads
// the other two; a shop the other way round.
#include "platform/db/table_def.h"

#include <QString>
#include <vector>

namespace core {

struct PackageTable {
    QString name;           // the table in the file
    QString source;         // the sending program's table it copies
    db::ColumnList columns; // the source's columns, in its order
};

struct PackageLayout {
    QString fileName;                 // "调拔到门店的数据.mdb"
    std::vector<PackageTable> tables; // in the order they are written
    db::ColumnList sender; // 使用单位: 单位名称, and 已修改最大编号 in a shop's files
    // The receiving program's tables that take a package table's rows by position: package table, then
    // the receiving table (their column orders must agree).
    std::vector<std::pair<QString, QString>> receivedBy;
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

// The package table of that name, or none.
const PackageTable* findPackageTable(const PackageLayout& layout, const QString& name);

} // namespace core
