#include "core/company_schema.h"

namespace core {
namespace {

using db::ColumnList;
using db::columnsFromText;
using db::Row;

const QString Levels =
    QStringLiteral("一级类型 Text, 二级类型 Text, 三级类型 Text, 四级类型 Text, 五级类型 Text, ");

// One column list per table, exactly as the books define it.
db::TableDef table(const QString& name, const QString& columns, std::vector<Row> seeds = {},
                   QStringList indexed = {}) {
    return {name, columnsFromText(columns), std::move(seeds), std::move(indexed)};
}

// Rows of a two-column table: each value with 备注 " ".
std::vector<Row> withBlankNote(const QStringList& values) {
    std::vector<Row> out;
    for (const QString& v : values)
        out.push_back({v, QStringLiteral(" ")});
    return out;
}

// Print layouts: the title and footer row, then the row of switches, all on.
std::vector<Row> printLayout(const QString& title, const QString& companyName) {
    return {{title, companyName, 1, 1, 1, 1, 1}, {QStringLiteral("1"), QStringLiteral("1"), 1, 1, 1, 1, 1}};
}

std::vector<Row> inputSources() {
    const char16_t* rows[][4] = {
        {u"进货数据", u"产品名称", u"产品明细", u"产品名称"},
        {u"进货数据", u"规格型号", u"产品明细", u"规格型号"},
        {u"进货数据", u"单位", u"产品明细", u"单位"},
        {u"进货数据", u"仓库名称", u"仓库档案", u"仓库名称"},
        {u"联系人", u"单位名称", u"客户资料", u"单位名称"},
        {u"发出存货", u"产品名称", u"产品明细", u"产品名称"},
        {u"发出存货", u"规格型号", u"产品明细", u"规格型号"},
        {u"发出存货", u"单位", u"产品明细", u"单位"},
        {u"发出存货", u"仓库名称", u"仓库档案", u"仓库名称"},
        {u"销售出货", u"产品名称", u"产品明细", u"产品名称"},
        {u"销售出货", u"规格型号", u"产品明细", u"规格型号"},
        {u"销售出货", u"单位", u"产品明细", u"单位"},
        {u"销售出货", u"仓库名称", u"仓库档案", u"仓库名称"},
        {u"应收帐款", u"单位名称", u"客户资料", u"单位名称"},
        {u"应付帐款", u"单位名称", u"客户资料", u"单位名称"},
        {u"商品调拔", u"发货仓库", u"仓库档案", u"仓库名称"},
        {u"商品调拔", u"收货仓库", u"仓库档案", u"仓库名称"},
        {u"主仓库", u"名称", u"仓库档案", u"仓库名称"},
        {u"商品调拔", u"经办人员", u"人事库", u"姓名"},
        {u"应收帐款", u"经办人员", u"人事库", u"姓名"},
        {u"应付帐款", u"经办人员", u"人事库", u"姓名"},
        {u"商品调拔", u"产品名称", u"产品明细", u"产品名称"},
        {u"商品调拔", u"规格型号", u"产品明细", u"规格型号"},
        {u"商品调拔", u"单位", u"产品明细", u"单位"},
        {u"总店已接收记录", u"仓库名称", u"仓库档案", u"仓库名称"},
        {u"总店已接收记录_分店退库", u"仓库名称", u"仓库档案", u"仓库名称"},
    };
    std::vector<Row> out;
    for (const auto& r : rows)
        out.push_back({QString::fromUtf16(r[0]), QString::fromUtf16(r[1]), QString::fromUtf16(r[2]),
                       QString::fromUtf16(r[3])});
    return out;
}

// The fields the record-entry dialog requires, table by table.
std::vector<Row> requiredFields() {
    const char16_t* rows[][2] = {
        {u"产品明细", u"产品名称"},
        {u"产品明细", u"规格型号"},
        {u"托运商", u"单位名称"},
        {u"入库类别", u"入库类别"},
        {u"出库类别", u"出库类别"},
        {u"客户资料", u"单位名称"},
        {u"人事库", u"姓名"},
        {u"项目名称", u"项目名称"},
        {u"仓库档案", u"仓库名称"},
        {u"应收帐款结算方式", u"结算方式"},
        {u"应付帐款结算方式", u"结算方式"},
    };
    std::vector<Row> out;
    for (const auto& r : rows)
        out.push_back({QString::fromUtf16(r[0]), QString::fromUtf16(r[1]), QStringLiteral("否")});
    return out;
}

} // namespace

const ColumnList& salesLayout() {
    static const ColumnList c = columnsFromText(
        Levels +
        QStringLiteral("出货单号 Text, 购货单位 Text, 产品名称 Text, 规格型号 Text, 单位 Text, 数量 Double, "
                       "单价 Double, 总价 Double, 发货日期 Date, 仓库名称 Text, 经办人员 Text, "
                       "出库类别 Text, 特殊说明 Text, 备注 Memo, 始发站 Text, 到达站 Text, 收货人 Text, "
                       "托运商 Text, 附加说明 Text, 门店编号 Text"));
    return c;
}

const ColumnList& requisitionLayout() {
    static const ColumnList c = columnsFromText(
        Levels +
        QStringLiteral("出库单号 Text, 领料人员 Text, 产品名称 Text, 规格型号 Text, 单位 Text, 数量 Double, "
                       "单价 Double, 总价 Double, 领料日期 Date, 仓库名称 Text, 所属项目 Text, "
                       "出库类别 Text, 特殊说明 Text, 备注 Memo, 始发站 Text, 到达站 Text, 收货人 Text, "
                       "托运商 Text, 附加说明 Text"));
    return c;
}

db::Schema companySchema(bool industrial, const QString& companyName) {
    const QStringList settlements = {
        QStringLiteral("转帐支票"), QStringLiteral("现金支票"), QString(),
        QStringLiteral("银行电汇"), QStringLiteral("银行汇票"), QStringLiteral("其他方式")};
    QStringList receivable = settlements, payable = settlements;
    receivable[2] = QStringLiteral("收现金货款");
    payable[2] = QStringLiteral("现金付款");
    const QString ledger =
        QStringLiteral("单位名称 Text, 摘要内容 Text, 发生日期 Date, 业务单号 Text, %1 Double, "
                       "%2 Double, 结算方式 Text, 经办人员 Text, 备注 Memo, 属性 Text");
    const QString changeLog =
        QStringLiteral("编号 Text, 修改表名 Text, 修改语句 Memo, 执行否 Text, 创建时间 Date");
    const QString receipts = QStringLiteral("仓库名称 Text, 接收编号 Text, 接收日期 Date");

    db::Schema s;
    s.push_back(table(QStringLiteral("表字段值属性"),
                      QStringLiteral("表名称 Text, 字段名称 Text, 是否为空 Text"), requiredFields()));
    s.push_back(table(QStringLiteral("属性"),
                      QStringLiteral("表名 Text, 字段名 Text, 调入表 Text, 调入字段 Text"), inputSources()));
    s.push_back(
        table(QStringLiteral("产品明细"),
              Levels + QStringLiteral("产品名称 Text, 规格型号 Text, 单位 Text, 数量 Double, 单价 Double, "
                                      "总价 Double, 最低库存量 Double, 备注 Memo"),
              {}, {QStringLiteral("产品名称")}));
    s.push_back(table(QStringLiteral("产品分类"), Levels));
    s.push_back(table(
        QStringLiteral("托运商"),
        QStringLiteral("单位简名 Text, 单位名称 Text, 单位地址 Text, 联系人 Text, 职务 Text, 电话号码 Text, "
                       "手机号码 Text, 主营业务 Text, 信誉度 Text, 备注 Memo")));
    s.push_back(table(QStringLiteral("入库类别"), QStringLiteral("入库类别 Text, 备注 Memo"),
                      withBlankNote({QStringLiteral("采购入库"), QStringLiteral("退料入库"),
                                     QStringLiteral("建帐期初数"), QStringLiteral("盘点盈余入库"),
                                     QStringLiteral("半成品入库"), QStringLiteral("其他方式入库")})));
    s.push_back(table(
        QStringLiteral("进货数据"),
        Levels + QStringLiteral("进货单号 Text, 供货单位 Text, 产品名称 Text, 规格型号 Text, 单位 Text, "
                                "数量 Double, 单价 Double, 总价 Double, 进货日期 Date, 仓库名称 Text, "
                                "经办人员 Text, 入库类别 Text, 存放地点 Text, 发票号码 Text, "
                                "特殊说明 Text, 备注 Memo"),
        {}, {QStringLiteral("进货单号"), QStringLiteral("产品名称"), QStringLiteral("一级类型")}));
    s.push_back(
        table(QStringLiteral("客户资料"),
              QStringLiteral(
                  "单位简名 Text, 单位名称 Text, 单位地址 Text, 联系人 Text, 电话号码 Text, 手机号码 Text, "
                  "传真号码 Text, 部门 Text, 职务 Text, 开户银行 Text, 帐号 Text, 税号 Text, "
                  "邮编 Text, 登记日期 Date, 省份 Text, 性质 Text, 备注 Memo")));
    s.push_back(table(
        QStringLiteral("人事库"),
        QStringLiteral("姓名 Text, 性别 Text, 进厂时间 Date, 职务 Text, 电话号码 Text, 手机号码 Text, "
                       "部门 Text, 基本工资 Double, 津贴 Double, 学历 Text, 出生日期 Date, 备注 Memo")));
    s.push_back(table(QStringLiteral("属性_查寻"),
                      QStringLiteral("表名 Text, 字段名 Text, 调入表 Text, 调入字段 Text")));
    s.push_back(table(QStringLiteral("项目名称"), QStringLiteral("项目名称 Text, 备注 Memo")));
    s.push_back(table(
        QStringLiteral("出库类别"), QStringLiteral("出库类别 Text, 备注 Memo"),
        withBlankNote({QStringLiteral("领料出库"), QStringLiteral("销售出库"), QStringLiteral("盘点损失"),
                       QStringLiteral("其他方式出库"), QStringLiteral("退料"), QStringLiteral("销售退回")})));
    s.push_back(table(QStringLiteral("仓库档案"), QStringLiteral("仓库名称 Text, 负责人 Text, 备注 Memo")));
    s.push_back(table(QStringLiteral("应收帐款"),
                      ledger.arg(QStringLiteral("应收金额"), QStringLiteral("已收金额"))));
    s.push_back(table(QStringLiteral("应付帐款"),
                      ledger.arg(QStringLiteral("应付金额"), QStringLiteral("已付金额"))));
    s.push_back(table(QStringLiteral("数据类型"), QStringLiteral("数据类型 Text, 备注 Memo"),
                      withBlankNote({QStringLiteral("字符型"), QStringLiteral("数值型"),
                                     QStringLiteral("日期型"), QStringLiteral("备注型")})));
    s.push_back(table(QStringLiteral("应付帐款结算方式"), QStringLiteral("结算方式 Text, 备注 Memo"),
                      withBlankNote(payable)));
    s.push_back(table(QStringLiteral("应收帐款结算方式"), QStringLiteral("结算方式 Text, 备注 Memo"),
                      withBlankNote(receivable)));
    s.push_back(table(
        QStringLiteral("联系人"),
        QStringLiteral("单位名称 Text, 联系人 Text, 手机号码 Text, 电话号码 Text, 传真号码 Text, 部门 Text, "
                       "职务 Text, 备注 Memo")));
    if (industrial)
        s.push_back(
            table(QStringLiteral("产品用料明细表"),
                  Levels + QStringLiteral("材料名称 Text, 材料规格 Text, 单位 Text, 数量 Double, 备注 Memo, "
                                          "产成品名称 Text, 产成品规格型号 Text, 产成品单位 Text")));
    s.push_back(table(QStringLiteral("开户银行"),
                      QStringLiteral("银行名称 Text, 开户名称 Text, 帐号 Text, 备注 Memo")));
    s.push_back(table(QStringLiteral("现金银行"),
                      QStringLiteral("银行名称 Text, 摘要 Text, 业务单号 Text, 发生日期 Date, 经办人员 Text, "
                                     "增加金额 Double, 减少金额 Double, 资金性质 Text, 备注 Memo")));
    s.push_back(table(QStringLiteral("入库报表设置"),
                      QStringLiteral("报表头 Text, 报表脚 Text, 供货单位 Long, 入库单号 Long, 供货日期 Long, "
                                     "经办人员 Long, 软件商标 Long"),
                      printLayout(QStringLiteral("入库单"), companyName)));
    s.push_back(table(QStringLiteral("出库报表设置"),
                      QStringLiteral("报表头 Text, 报表脚 Text, 购货单位 Long, 出货单号 Long, 发货日期 Long, "
                                     "经办人员 Long, 软件商标 Long"),
                      printLayout(QStringLiteral("出库单"), companyName)));
    s.push_back(table(QStringLiteral("小数位数"), QStringLiteral("位数 Text"), {{QStringLiteral("0.00")}}));
    s.push_back(table(
        QStringLiteral("商品调拔"),
        Levels + QStringLiteral("调拔单号 Text, 附加说明 Text, 调拔日期 Date, 发货仓库 Text, 收货仓库 Text, "
                                "产品名称 Text, 规格型号 Text, 单位 Text, 数量 Double, 经办人员 Text, "
                                "备注 Memo, 发送否 Text"),
        {}, {QStringLiteral("产品名称")}));
    s.push_back(table(QStringLiteral("商品分布"),
                      QStringLiteral("仓库名称 Text, 库存量 Double, 平均进价 Double, 总价 Double")));
    s.push_back(table(
        QStringLiteral("仓库商品明细"),
        Levels + QStringLiteral("产品名称 Text, 规格型号 Text, 单位 Text, 数量 Double, 平均进价 Double, "
                                "总价 Double")));
    s.push_back(table(QStringLiteral("基础资料修改记录"), changeLog));
    s.push_back(table(QStringLiteral("临时基础资料修改记录"), changeLog));
    s.push_back(table(QStringLiteral("总店已接收记录"), receipts));
    s.push_back(table(QStringLiteral("总店已接收记录_分店退库"), receipts));
    s.push_back(
        table(QStringLiteral("修改数据成功否"), QStringLiteral("成功否 Text"), {{QStringLiteral("1")}}));
    s.push_back(table(QStringLiteral("主仓库"), QStringLiteral("名称 Text")));
    s.push_back(table(
        QStringLiteral("发送数据_待接门店销售收数据"),
        Levels + QStringLiteral("销售单号 Text, 购货单位 Text, 产品名称 Text, 规格型号 Text, 单位 Text, "
                                "数量 Double, 单价 Double, 总价 Double, 销售日期 Date, 仓库名称 Text, "
                                "经办人员 Text, 出库类别 Text, 附加说明 Text, 备注 Memo")));
    s.push_back(table(
        QStringLiteral("门店退回的商品数据"),
        Levels + QStringLiteral("退库单号 Text, 附加说明 Text, 调拔日期 Date, 产品名称 Text, 规格型号 Text, "
                                "单位 Text, 数量 Double, 经办人员 Text, 备注 Memo, 发送否 Text, "
                                "发货仓库 Text, 收货仓库 Text")));
    if (industrial)
        s.push_back(
            table(QStringLiteral("领料报表设置"),
                  QStringLiteral("报表头 Text, 报表脚 Text, 领料人员 Long, 出货单号 Long, 领料日期 Long, "
                                 "经办人员 Long, 软件商标 Long"),
                  printLayout(QStringLiteral("出库单"), companyName)));
    s.push_back({QStringLiteral("销售出货"),
                 salesLayout(),
                 {},
                 {QStringLiteral("出货单号"), QStringLiteral("产品名称")}});
    if (industrial)
        s.push_back({QStringLiteral("发出存货"),
                     requisitionLayout(),
                     {},
                     {QStringLiteral("出库单号"), QStringLiteral("产品名称")}});
    else
        s.push_back({QStringLiteral("发出存货"),
                     salesLayout(),
                     {},
                     {QStringLiteral("出货单号"), QStringLiteral("产品名称")}});
    return s;
}

} // namespace core
