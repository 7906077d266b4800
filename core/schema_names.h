/*
 * Gives each table and column name one inline constant, so every translation unit shares a single
 * definition and SQL is built from these spellings instead of retyped literals. Tables live in
 * `tables`, columns in `columns`. Several texts occur in both namespaces, so it is the namespace,
 * not the text, that says which is meant. Each constant is its own literal: a name whose text
 * extends another's does not follow when that other changes.
 */
#pragma once
// The names of the company database's tables and columns: one constant per name, the one spelling that
// the schema (company/company_schema.cpp), the code and the test fixtures use. A column constant stands for
// that column in every table that has one of the name.
#include <QString>

namespace core {

namespace tables {
// The fields the record-entry dialog requires.
inline const QString RequiredFields = QStringLiteral("表字段值属性");
// The input-source registry: where a field takes its values from.
inline const QString InputSources = QStringLiteral("属性");
// Product stock, one row per product.
inline const QString Products = QStringLiteral("产品明细");
// The five-level category tree.
inline const QString Categories = QStringLiteral("产品分类");
// Same text as columns::Shipper; the table and the column are different constants with equal text.
inline const QString Shippers = QStringLiteral("托运商");
// Same text as columns::StockInKind.
inline const QString StockInKinds = QStringLiteral("入库类别");
// Stock-in document lines.
inline const QString StockInLines = QStringLiteral("进货数据");
// Business partners.
inline const QString Partners = QStringLiteral("客户资料");
// The example in core/hand_over.h hands this name to HandOver::BaseTableName, the table that the
// table browser shows.
inline const QString Staff = QStringLiteral("人事库");
// The condition query's input-source registry.
inline const QString QueryInputSources = QStringLiteral("属性_查寻");
// Same text as columns::ProjectName.
inline const QString Projects = QStringLiteral("项目名称");
// Same text as columns::StockOutKind.
inline const QString StockOutKinds = QStringLiteral("出库类别");
inline const QString Warehouses = QStringLiteral("仓库档案");
// The settlement tables' names below start with this text and with that of Payables.
inline const QString Receivables = QStringLiteral("应收帐款");
inline const QString Payables = QStringLiteral("应付帐款");
// The user-table designer's type words.
inline const QString DataTypes = QStringLiteral("数据类型");
// The text is that of Payables followed by that of columns::SettlementMethod, written out as its
// own literal; ReceivableSettlements does the same with Receivables.
inline const QString PayableSettlements = QStringLiteral("应付帐款结算方式");
inline const QString ReceivableSettlements = QStringLiteral("应收帐款结算方式");
// Contact persons of the partners.
inline const QString Contacts = QStringLiteral("联系人");
// Industrial companies only.
inline const QString BillsOfMaterials = QStringLiteral("产品用料明细表");
// Same text as columns::Bank.
inline const QString BankAccounts = QStringLiteral("开户银行");
// Cash and bank journal.
inline const QString CashBank = QStringLiteral("现金银行");
// This name, StockOutPrintLayout and RequisitionPrintLayout all end in 报表设置 and differ only in
// their first two characters.
inline const QString StockInPrintLayout = QStringLiteral("入库报表设置");
inline const QString StockOutPrintLayout = QStringLiteral("出库报表设置");
// Only the identifier is shared with Session::DecimalPattern; this constant is a table's name.
inline const QString DecimalPattern = QStringLiteral("小数位数");
inline const QString TransferSlips = QStringLiteral("商品调拔");
// Scratch table.
inline const QString StockDistribution = QStringLiteral("商品分布");
// Scratch table.
inline const QString WarehouseStock = QStringLiteral("仓库商品明细");
// PendingChangeLog's text is this one with 临时 in front, kept as a separate literal.
inline const QString MasterDataChangeLog = QStringLiteral("基础资料修改记录");
inline const QString PendingChangeLog = QStringLiteral("临时基础资料修改记录");
// The store schema seeds a table of this name with the working date (core/store_schema.h).
inline const QString ReceiptConfirmations = QStringLiteral("总店已接收记录");
// The text is that of ReceiptConfirmations followed by "_分店退库".
inline const QString ReturnReceiptConfirmations = QStringLiteral("总店已接收记录_分店退库");
// The crash journal's flag.
inline const QString JournalFlag = QStringLiteral("修改数据成功否");
// This is a different name from Warehouses and from store_tables::HeadOfficeMainWarehouse, whose
// text puts 总店 in front of this one.
inline const QString MainWarehouse = QStringLiteral("主仓库");
// Its prefix 发送数据_ is shared with store_tables::TransferToReceive.
inline const QString StoreSalesToReceive = QStringLiteral("发送数据_待接门店销售收数据");
inline const QString StoreReturns = QStringLiteral("门店退回的商品数据");
// Industrial companies only.
inline const QString RequisitionPrintLayout = QStringLiteral("领料报表设置");
// Stock-out lines of the sales layout.
inline const QString SalesLines = QStringLiteral("销售出货");
// Stock-out lines: requisition layout (industrial) or sales layout.
inline const QString StockOutLines = QStringLiteral("发出存货");
} // namespace tables

namespace columns {
// The five level columns, with ProductName, Specification and Unit, have the same texts in the
// same order as ProductKey::columns(), which keeps its own literals; the two lists do not follow
// each other.
inline const QString CategoryLevel1 = QStringLiteral("一级类型");
inline const QString CategoryLevel2 = QStringLiteral("二级类型");
inline const QString CategoryLevel3 = QStringLiteral("三级类型");
inline const QString CategoryLevel4 = QStringLiteral("四级类型");
inline const QString CategoryLevel5 = QStringLiteral("五级类型");
inline const QString ProductName = QStringLiteral("产品名称");
inline const QString Specification = QStringLiteral("规格型号");
inline const QString Unit = QStringLiteral("单位");
inline const QString Quantity = QStringLiteral("数量");
inline const QString UnitPrice = QStringLiteral("单价");
inline const QString TotalPrice = QStringLiteral("总价");
inline const QString MinimumStock = QStringLiteral("最低库存量");
inline const QString Remark = QStringLiteral("备注");
// Differs from StockOutNumber (出库单号) below; the two name different columns.
inline const QString DeliveryNumber = QStringLiteral("出货单号");
inline const QString Buyer = QStringLiteral("购货单位");
inline const QString DeliveryDate = QStringLiteral("发货日期");
inline const QString WarehouseName = QStringLiteral("仓库名称");
inline const QString HandledBy = QStringLiteral("经办人员");
// Same text as tables::StockOutKinds.
inline const QString StockOutKind = QStringLiteral("出库类别");
inline const QString SpecialNote = QStringLiteral("特殊说明");
inline const QString FromStation = QStringLiteral("始发站");
inline const QString ToStation = QStringLiteral("到达站");
inline const QString Consignee = QStringLiteral("收货人");
// Same text as tables::Shippers.
inline const QString Shipper = QStringLiteral("托运商");
inline const QString ExtraNote = QStringLiteral("附加说明");
inline const QString StoreNumber = QStringLiteral("门店编号");
inline const QString StockOutNumber = QStringLiteral("出库单号");
inline const QString Requisitioner = QStringLiteral("领料人员");
inline const QString RequisitionDate = QStringLiteral("领料日期");
inline const QString Project = QStringLiteral("所属项目");
inline const QString StockInNumber = QStringLiteral("进货单号");
// The partner kind "供货单位" that HandOver::CustomerFilter takes has the same text as this column.
inline const QString Supplier = QStringLiteral("供货单位");
inline const QString StockInDate = QStringLiteral("进货日期");
// Same text as tables::StockInKinds.
inline const QString StockInKind = QStringLiteral("入库类别");
inline const QString StoragePlace = QStringLiteral("存放地点");
inline const QString InvoiceNumber = QStringLiteral("发票号码");
inline const QString PartnerName = QStringLiteral("单位名称");
inline const QString PartnerShortName = QStringLiteral("单位简名");
inline const QString PartnerAddress = QStringLiteral("单位地址");
// Same text as tables::Contacts.
inline const QString ContactPerson = QStringLiteral("联系人");
inline const QString Position = QStringLiteral("职务");
inline const QString Phone = QStringLiteral("电话号码");
inline const QString Mobile = QStringLiteral("手机号码");
inline const QString Fax = QStringLiteral("传真号码");
inline const QString Department = QStringLiteral("部门");
// Same text as tables::BankAccounts.
inline const QString Bank = QStringLiteral("开户银行");
inline const QString AccountNumber = QStringLiteral("帐号");
inline const QString TaxNumber = QStringLiteral("税号");
inline const QString PostCode = QStringLiteral("邮编");
inline const QString RegisteredOn = QStringLiteral("登记日期");
inline const QString Province = QStringLiteral("省份");
inline const QString PartnerKind = QStringLiteral("性质");
inline const QString MainBusiness = QStringLiteral("主营业务");
inline const QString Reputation = QStringLiteral("信誉度");
inline const QString PersonName = QStringLiteral("姓名");
inline const QString Sex = QStringLiteral("性别");
inline const QString JoinedOn = QStringLiteral("进厂时间");
inline const QString BaseWage = QStringLiteral("基本工资");
inline const QString Allowance = QStringLiteral("津贴");
inline const QString Education = QStringLiteral("学历");
inline const QString BirthDate = QStringLiteral("出生日期");
// Same text as tables::Projects.
inline const QString ProjectName = QStringLiteral("项目名称");
inline const QString Manager = QStringLiteral("负责人");
// Same text as tables::DataTypes, the word HandOver::SourceTable holds for the designer's type
// words.
inline const QString DataType = QStringLiteral("数据类型");
// This differs from Summary (摘要) below; the two texts are not interchangeable in a statement.
inline const QString LedgerSummary = QStringLiteral("摘要内容");
inline const QString EntryDate = QStringLiteral("发生日期");
inline const QString BusinessNumber = QStringLiteral("业务单号");
inline const QString SettlementMethod = QStringLiteral("结算方式");
// Same text as tables::InputSources.
inline const QString Attribute = QStringLiteral("属性");
inline const QString AmountReceivable = QStringLiteral("应收金额");
inline const QString AmountReceived = QStringLiteral("已收金额");
inline const QString AmountPayable = QStringLiteral("应付金额");
inline const QString AmountPaid = QStringLiteral("已付金额");
inline const QString RequiredTable = QStringLiteral("表名称");
inline const QString RequiredField = QStringLiteral("字段名称");
inline const QString MayBeEmpty = QStringLiteral("是否为空");
inline const QString InputTable = QStringLiteral("表名");
inline const QString InputField = QStringLiteral("字段名");
// A column name, unlike HandOver::SourceTable, which holds a table name.
inline const QString SourceTable = QStringLiteral("调入表");
inline const QString SourceField = QStringLiteral("调入字段");
inline const QString MaterialName = QStringLiteral("材料名称");
inline const QString MaterialSpecification = QStringLiteral("材料规格");
inline const QString FinishedProductName = QStringLiteral("产成品名称");
inline const QString FinishedSpecification = QStringLiteral("产成品规格型号");
inline const QString FinishedUnit = QStringLiteral("产成品单位");
inline const QString BankName = QStringLiteral("银行名称");
inline const QString AccountName = QStringLiteral("开户名称");
inline const QString Summary = QStringLiteral("摘要");
inline const QString Increase = QStringLiteral("增加金额");
inline const QString Decrease = QStringLiteral("减少金额");
inline const QString FundKind = QStringLiteral("资金性质");
inline const QString ReportHeader = QStringLiteral("报表头");
inline const QString ReportFooter = QStringLiteral("报表脚");
// This differs from StockInNumber (进货单号); the two name different columns.
inline const QString StockInNoteNumber = QStringLiteral("入库单号");
inline const QString SupplyDate = QStringLiteral("供货日期");
inline const QString SoftwareMark = QStringLiteral("软件商标");
inline const QString Places = QStringLiteral("位数");
inline const QString TransferNumber = QStringLiteral("调拔单号");
inline const QString TransferDate = QStringLiteral("调拔日期");
inline const QString FromWarehouse = QStringLiteral("发货仓库");
inline const QString ToWarehouse = QStringLiteral("收货仓库");
inline const QString Sent = QStringLiteral("发送否");
inline const QString StockQuantity = QStringLiteral("库存量");
inline const QString AverageCost = QStringLiteral("平均进价");
inline const QString LogNumber = QStringLiteral("编号");
inline const QString ChangedTable = QStringLiteral("修改表名");
inline const QString ChangeStatement = QStringLiteral("修改语句");
inline const QString Executed = QStringLiteral("执行否");
inline const QString CreatedAt = QStringLiteral("创建时间");
// The store's columns store_tables::ReceivedSlipNumber and ReceiptTime are separate constants with
// other texts, not these.
inline const QString ReceiptNumber = QStringLiteral("接收编号");
inline const QString ReceiptDate = QStringLiteral("接收日期");
inline const QString Succeeded = QStringLiteral("成功否");
inline const QString Name = QStringLiteral("名称");
inline const QString SalesNumber = QStringLiteral("销售单号");
inline const QString SalesDate = QStringLiteral("销售日期");
inline const QString ReturnNumber = QStringLiteral("退库单号");
} // namespace columns

} // namespace core
