#include "company/exchange_packages.h"

#include "core/schema_names.h"

namespace core {
namespace {

db::ColumnList layout(const char* text) {
    return db::columnsFromText(QString::fromUtf8(text));
}

// The largest figure the shop's slip windows take ("不能大于壹万亿").
constexpr double WindowCap = 1e12;

const char* const Levels = "一级类型 Text, 二级类型 Text, 三级类型 Text, 四级类型 Text, 五级类型 Text, ";

// The shop's sales-slip layout (19 columns).
db::ColumnList storeSalesColumns() {
    return layout((QByteArray(Levels) +
                   "销售单号 Text, 购货单位 Text, 产品名称 Text, 规格型号 Text, 单位 Text, 数量 Double, "
                   "单价 Double, 总价 Double, 销售日期 Date, 仓库名称 Text, 经办人员 Text, 出库类别 Text, "
                   "附加说明 Text, 备注 Memo")
                      .constData());
}

const db::ColumnList& receipts() {
    static const db::ColumnList c = layout("仓库名称 Text, 接收编号 Text, 接收日期 Date");
    return c;
}

} // namespace

const PackageLayout& transferPackage() {
    using namespace tables;
    static const PackageLayout p{
        QStringLiteral("调拔到门店的数据.mdb"),
        {
            {package_tables::TransferSlips,
             TransferSlips,
             layout((QByteArray(Levels) + "调拔单号 Text, 附加说明 Text, 调拔日期 Date, 发货仓库 Text, "
                                          "收货仓库 Text, 产品名称 Text, 规格型号 Text, 单位 Text, "
                                          "数量 Double, 经办人员 Text, 备注 Memo, 发送否 Text")
                        .constData()),
             // Head office's transfer window takes any quantity the books hold, a negative one too.
             {QStringLiteral("调拔单"), columns::TransferNumber}},
            {package_tables::Categories, Categories,
             layout("一级类型 Text, 二级类型 Text, 三级类型 Text, 四级类型 Text, 五级类型 Text")},
            {package_tables::DecimalPattern,
             DecimalPattern,
             layout("位数 Text"),
             {.decimalPattern = columns::Places}},
            {package_tables::MasterDataChangeLog, MasterDataChangeLog,
             layout("编号 Text, 修改表名 Text, 修改语句 Memo, 执行否 Text, 创建时间 Date")},
            {package_tables::ReceiptConfirmations, ReceiptConfirmations, receipts()},
            {package_tables::ReturnReceiptConfirmations, ReturnReceiptConfirmations, receipts()},
        },
        layout("单位名称 Text"),
        {}};
    return p;
}

const PackageLayout& storeSalesPackage() {
    using namespace tables;
    // A price is never negative; a quantity is on a return slip.
    static const TableValues lines{
        QStringLiteral("销售单"), columns::SalesNumber, {{columns::UnitPrice, 0, WindowCap}}};
    static const PackageLayout p{QStringLiteral("发回销售数据.mdb"),
                                 {
                                     {SalesLines, SalesLines, storeSalesColumns(), lines},
                                     {StockOutLines, SalesLines, storeSalesColumns(), lines},
                                 },
                                 layout("单位名称 Text, 已修改最大编号 Text"),
                                 {{SalesLines, StoreSalesToReceive}, {StockOutLines, StoreSalesToReceive}}};
    return p;
}

const PackageLayout& storeReturnPackage() {
    using namespace tables;
    static const PackageLayout p{
        QStringLiteral("调拔回总店的商品数据.mdb"),
        {
            {TransferSlips,
             TransferSlips,
             layout((QByteArray(Levels) + "退库单号 Text, 附加说明 Text, 调拔日期 Date, 产品名称 Text, "
                                          "规格型号 Text, 单位 Text, 数量 Double, 经办人员 Text, 备注 Memo, "
                                          "发送否 Text, 发货仓库 Text, 收货仓库 Text")
                        .constData()),
             // The shop's return slip takes a quantity as its absolute value.
             {QStringLiteral("退库单"), columns::ReturnNumber, {{columns::Quantity, 0, WindowCap}}}},
        },
        layout("单位名称 Text, 已修改最大编号 Text"),
        {{TransferSlips, StoreReturns}}};
    return p;
}

const PackageTable* findPackageTable(const PackageLayout& layout, const QString& name) {
    for (const PackageTable& t : layout.tables)
        if (t.name == name) return &t;
    return nullptr;
}

} // namespace core
