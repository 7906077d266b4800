/*
 * Builds the table definitions of the two company databases: companySchema for a head-office
 * company and storeSchema for a store, each returned as a db::Schema whose order is the order the
 * tables are pushed. Shared column lists are built once in function-local statics and handed out
 * by reference, so both schemas and the exported salesLayout and requisitionLayout reuse the same
 * lists. The helper table() packs a name, columns, seed rows and indexed columns into a TableDef,
 * and small builders make the seed rows. Only the industrial flag and the company name change the
 * head-office result, and only the work date changes the store result.
 */
#include "core/company_schema.h"

#include "core/schema_names.h"
#include "core/store_schema.h"

namespace core {
namespace {

using namespace columns;
using db::ColumnList;
using db::Row;

// Column types: Text, Number (Double), Date, Memo, Long.
constexpr auto T = db::FieldType::Text;
constexpr auto N = db::FieldType::Double;
constexpr auto D = db::FieldType::Date;
constexpr auto M = db::FieldType::Memo;
constexpr auto L = db::FieldType::Long;

// The five category levels, all text, built once. Every list made by underLevels starts with them,
// so its own columns begin at position six.
const ColumnList& levels() {
    static const ColumnList c = {{CategoryLevel1, T},
                                 {CategoryLevel2, T},
                                 {CategoryLevel3, T},
                                 {CategoryLevel4, T},
                                 {CategoryLevel5, T}};
    return c;
}

// The five category levels, then the given columns.
ColumnList underLevels(const ColumnList& rest) {
    // Copies the shared static list, so appending never alters what levels() returns.
    ColumnList c = levels();
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

// One column list per table, exactly as the books define it.
db::TableDef table(const QString& name, ColumnList columns, std::vector<Row> seeds = {},
                   QStringList indexed = {}) {
    // The two trailing members start empty. Callers that need them, such as the product table and
    // the commercial stock-out table, set them on the returned value before it is pushed.
    return {name, std::move(columns), std::move(seeds), std::move(indexed), {}, {}};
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
    // Each row has seven values, matching the seven columns of a print-layout table: header,
    // footer and five Long switches. The first row holds the title and the footer text passed in;
    // the second holds the text "1" in both text columns and 1 in every switch.
    return {{title, companyName, 1, 1, 1, 1, 1}, {QStringLiteral("1"), QStringLiteral("1"), 1, 1, 1, 1, 1}};
}

// The input-source registry: table, field, the table and field it takes its values from.
std::vector<Row> inputSources() {
    using namespace tables;
    // Each source is a two-value row of table and field, and the same row object is reused by
    // every entry field that draws from it.
    const Row product = {Products, ProductName}, spec = {Products, Specification}, unit = {Products, Unit};
    const Row warehouse = {Warehouses, WarehouseName}, partner = {Partners, PartnerName},
              person = {Staff, PersonName};
    // 26 pairs, each mapping an entry field to the master-data field it takes its values from.
    // Several document tables share the product, specification, unit, warehouse, partner and
    // person sources.
    const std::pair<Row, Row> rows[] = {
        {{StockInLines, ProductName}, product},
        {{StockInLines, Specification}, spec},
        {{StockInLines, Unit}, unit},
        {{StockInLines, WarehouseName}, warehouse},
        {{Contacts, PartnerName}, partner},
        {{StockOutLines, ProductName}, product},
        {{StockOutLines, Specification}, spec},
        {{StockOutLines, Unit}, unit},
        {{StockOutLines, WarehouseName}, warehouse},
        {{SalesLines, ProductName}, product},
        {{SalesLines, Specification}, spec},
        {{SalesLines, Unit}, unit},
        {{SalesLines, WarehouseName}, warehouse},
        {{Receivables, PartnerName}, partner},
        {{Payables, PartnerName}, partner},
        {{TransferSlips, FromWarehouse}, warehouse},
        {{TransferSlips, ToWarehouse}, warehouse},
        {{MainWarehouse, Name}, warehouse},
        {{TransferSlips, HandledBy}, person},
        {{Receivables, HandledBy}, person},
        {{Payables, HandledBy}, person},
        {{TransferSlips, ProductName}, product},
        {{TransferSlips, Specification}, spec},
        {{TransferSlips, Unit}, unit},
        {{ReceiptConfirmations, WarehouseName}, warehouse},
        {{ReturnReceiptConfirmations, WarehouseName}, warehouse},
    };
    std::vector<Row> out;
    // Joining the two rows gives four values in the order of inputSourceColumns: input table,
    // input field, source table, source field.
    for (const auto& [field, source] : rows)
        out.push_back(field + source);
    return out;
}

// The fields the record-entry dialog requires, table by table.
std::vector<Row> requiredFields() {
    using namespace tables;
    // 11 table and field pairs. The same field name may appear under several tables, as
    // PartnerName under Shippers and Partners, or SettlementMethod under both settlement tables.
    const std::pair<QString, QString> rows[] = {
        {Products, ProductName},
        {Products, Specification},
        {Shippers, PartnerName},
        {StockInKinds, StockInKind},
        {StockOutKinds, StockOutKind},
        {Partners, PartnerName},
        {Staff, PersonName},
        {Projects, ProjectName},
        {Warehouses, WarehouseName},
        {ReceivableSettlements, SettlementMethod},
        {PayableSettlements, SettlementMethod},
    };
    std::vector<Row> out;
    for (const auto& [t, field] : rows)
        out.push_back({t, field, QStringLiteral("否")});
    return out;
}

// A ledger of receivables or payables: its two amount columns differ.
ColumnList ledger(const QString& amount, const QString& settled) {
    // Ten columns. Only the fifth and sixth, both numbers, take their names from the arguments, so
    // Receivables and Payables keep every other column at the same position.
    return {{PartnerName, T}, {LedgerSummary, T},    {EntryDate, D}, {BusinessNumber, T}, {amount, N},
            {settled, N},     {SettlementMethod, T}, {HandledBy, T}, {Remark, M},         {Attribute, T}};
}

// Shared by the master-data and pending change logs at head office and by the store's master-data
// change log.
const ColumnList& changeLog() {
    static const ColumnList c = {
        {LogNumber, T}, {ChangedTable, T}, {ChangeStatement, M}, {Executed, T}, {CreatedAt, D}};
    return c;
}

const ColumnList& receipts() {
    // Shared by both receipt-confirmation tables in both schemas; only the store seeds one of
    // them.
    static const ColumnList c = {{WarehouseName, T}, {ReceiptNumber, T}, {ReceiptDate, D}};
    return c;
}

// Layouts both editions share.
const ColumnList& productColumns() {
    // Five levels followed by eight columns, thirteen in all; Products uses it in both schemas.
    static const ColumnList c = underLevels({{ProductName, T},
                                             {Specification, T},
                                             {Unit, T},
                                             {Quantity, N},
                                             {UnitPrice, N},
                                             {TotalPrice, N},
                                             {MinimumStock, N},
                                             {Remark, M}});
    return c;
}

const ColumnList& partnerColumns() {
    // Seventeen columns used by Partners in both schemas. Its PartnerName is the source of every
    // partner and buyer entry field in the input-source registries.
    static const ColumnList c = {
        {PartnerShortName, T}, {PartnerName, T}, {PartnerAddress, T}, {ContactPerson, T}, {Phone, T},
        {Mobile, T},           {Fax, T},         {Department, T},     {Position, T},      {Bank, T},
        {AccountNumber, T},    {TaxNumber, T},   {PostCode, T},       {RegisteredOn, D},  {Province, T},
        {PartnerKind, T},      {Remark, M}};
    return c;
}

const ColumnList& staffColumns() {
    // Used by Staff in both schemas. Its PersonName is the source of every HandledBy entry field
    // in the registries.
    static const ColumnList c = {{PersonName, T}, {Sex, T},       {JoinedOn, D},   {Position, T},
                                 {Phone, T},      {Mobile, T},    {Department, T}, {BaseWage, N},
                                 {Allowance, N},  {Education, T}, {BirthDate, D},  {Remark, M}};
    return c;
}

const ColumnList& contactColumns() {
    // Used unchanged by Contacts in both schemas. Its PartnerName draws its values from Partners
    // in both registries.
    static const ColumnList c = {{PartnerName, T}, {ContactPerson, T}, {Mobile, T},   {Phone, T},
                                 {Fax, T},         {Department, T},    {Position, T}, {Remark, M}};
    return c;
}

const ColumnList& bankAccountColumns() {
    // Its BankName is the source of the cash and bank table's BankName in the store's registry.
    static const ColumnList c = {{BankName, T}, {AccountName, T}, {AccountNumber, T}, {Remark, M}};
    return c;
}

const ColumnList& cashBankColumns() {
    static const ColumnList c = {{BankName, T},  {Summary, T},   {BusinessNumber, T},
                                 {EntryDate, D}, {HandledBy, T}, {Increase, N},
                                 {Decrease, N},  {FundKind, T},  {Remark, M}};
    return c;
}

const ColumnList& inputSourceColumns() {
    // Shared by InputSources and QueryInputSources. The rows built by inputSources() and the
    // store's inline rows follow this column order.
    static const ColumnList c = {{InputTable, T}, {InputField, T}, {SourceTable, T}, {SourceField, T}};
    return c;
}

// The stock-out print layout: title, footer and the five switches.
const ColumnList& stockOutPrintColumns() {
    // The five switches are Long columns, which printLayout fills with 1. The store reuses this
    // list with its own title and footer seed.
    static const ColumnList c = {{ReportHeader, T}, {ReportFooter, T}, {Buyer, L},       {DeliveryNumber, L},
                                 {DeliveryDate, L}, {HandledBy, L},    {SoftwareMark, L}};
    return c;
}

// Head office's transfer slip, also the store's history of received transfers.
const ColumnList& transferLayout() {
    // Five levels followed by twelve columns. Head office uses it for TransferSlips, and the store
    // uses it for ReceivedTransfers and TransferToReceive.
    static const ColumnList c = underLevels({{TransferNumber, T},
                                             {ExtraNote, T},
                                             {TransferDate, D},
                                             {FromWarehouse, T},
                                             {ToWarehouse, T},
                                             {ProductName, T},
                                             {Specification, T},
                                             {Unit, T},
                                             {Quantity, N},
                                             {HandledBy, T},
                                             {Remark, M},
                                             {Sent, T}});
    return c;
}

// The store's sales slip lines, as head office stages them.
const ColumnList& storeSalesLayout() {
    // Five levels followed by fourteen columns. The store's SalesLines and the head office's
    // StoreSalesToReceive share it, so staged rows keep the store's column order.
    static const ColumnList c = underLevels({{SalesNumber, T},
                                             {Buyer, T},
                                             {ProductName, T},
                                             {Specification, T},
                                             {Unit, T},
                                             {Quantity, N},
                                             {UnitPrice, N},
                                             {TotalPrice, N},
                                             {SalesDate, D},
                                             {WarehouseName, T},
                                             {HandledBy, T},
                                             {StockOutKind, T},
                                             {ExtraNote, T},
                                             {Remark, M}});
    return c;
}

// The store's return slip lines, as head office stages them.
const ColumnList& storeReturnLayout() {
    // Same twelve non-level columns as transferLayout, with ReturnNumber in place of
    // TransferNumber. FromWarehouse and ToWarehouse move to the end, so the positions differ from
    // transferLayout after the third column. Head office uses it for StoreReturns and the store
    // for TransferSlips.
    static const ColumnList c = underLevels({{ReturnNumber, T},
                                             {ExtraNote, T},
                                             {TransferDate, D},
                                             {ProductName, T},
                                             {Specification, T},
                                             {Unit, T},
                                             {Quantity, N},
                                             {HandledBy, T},
                                             {Remark, M},
                                             {Sent, T},
                                             {FromWarehouse, T},
                                             {ToWarehouse, T}});
    return c;
}

const QStringList& settlementMethods() {
    // Six methods, seeded as they stand into both schemas' receivable settlement tables.
    // companySchema copies them for payables.
    static const QStringList m = {QStringLiteral("转帐支票"),   QStringLiteral("现金支票"),
                                  QStringLiteral("收现金货款"), QStringLiteral("银行电汇"),
                                  QStringLiteral("银行汇票"),   QStringLiteral("其他方式")};
    return m;
}

} // namespace

const ColumnList& salesLayout() {
    // Five levels followed by twenty columns, 25 in all, with StoreNumber last. The head-office
    // SalesLines table and a commercial company's StockOutLines table use it.
    static const ColumnList c = underLevels(
        {{DeliveryNumber, T}, {Buyer, T},        {ProductName, T}, {Specification, T}, {Unit, T},
         {Quantity, N},       {UnitPrice, N},    {TotalPrice, N},  {DeliveryDate, D},  {WarehouseName, T},
         {HandledBy, T},      {StockOutKind, T}, {SpecialNote, T}, {Remark, M},        {FromStation, T},
         {ToStation, T},      {Consignee, T},    {Shipper, T},     {ExtraNote, T},     {StoreNumber, T}});
    return c;
}

const ColumnList& requisitionLayout() {
    // Matches salesLayout type for type over its 24 columns. Only the names at positions 6, 7, 14
    // and 16 differ (number, requisitioner, date, project against number, buyer, date, handler),
    // and StoreNumber has no counterpart. That is why reading one layout's rows by the other's
    // positions lines up.
    static const ColumnList c = underLevels({{StockOutNumber, T},
                                             {Requisitioner, T},
                                             {ProductName, T},
                                             {Specification, T},
                                             {Unit, T},
                                             {Quantity, N},
                                             {UnitPrice, N},
                                             {TotalPrice, N},
                                             {RequisitionDate, D},
                                             {WarehouseName, T},
                                             {Project, T},
                                             {StockOutKind, T},
                                             {SpecialNote, T},
                                             {Remark, M},
                                             {FromStation, T},
                                             {ToStation, T},
                                             {Consignee, T},
                                             {Shipper, T},
                                             {ExtraNote, T}});
    return c;
}

db::Schema companySchema(bool industrial, const QString& companyName) {
    using namespace tables;
    // A reference to the shared static list. The copy below is the only one changed, so the
    // receivable seeds and the store's seeds are untouched.
    const QStringList& receivable = settlementMethods();
    QStringList payable = receivable;
    // Index 2 is the third method, and the payable list differs from the receivable list only
    // there.
    payable[2] = QStringLiteral("现金付款");

    // Tables are pushed in creation order, so moving a push changes the order in which tables are
    // created.
    db::Schema s;
    s.push_back(
        table(RequiredFields, {{RequiredTable, T}, {RequiredField, T}, {MayBeEmpty, T}}, requiredFields()));
    s.push_back(table(InputSources, inputSourceColumns(), inputSources()));
    // Built without indexes and given them below. It is pushed as a copy, so nothing done to
    // products after the push reaches the schema.
    db::TableDef products = table(Products, productColumns());
    // The catalogue lists a category's products by their leading levels.
    products.indexed = {ProductName};
    products.indexedTogether.push_back(
        {CategoryLevel1, CategoryLevel2, CategoryLevel3, CategoryLevel4, CategoryLevel5});
    s.push_back(products);
    // The bare five levels with no further columns.
    s.push_back(table(Categories, levels()));
    s.push_back(table(Shippers, {{PartnerShortName, T},
                                 {PartnerName, T},
                                 {PartnerAddress, T},
                                 {ContactPerson, T},
                                 {Position, T},
                                 {Phone, T},
                                 {Mobile, T},
                                 {MainBusiness, T},
                                 {Reputation, T},
                                 {Remark, M}}));
    // Six stock-in kinds, each with a one-space note.
    s.push_back(table(StockInKinds, {{StockInKind, T}, {Remark, M}},
                      withBlankNote({QStringLiteral("采购入库"), QStringLiteral("退料入库"),
                                     QStringLiteral("建帐期初数"), QStringLiteral("盘点盈余入库"),
                                     QStringLiteral("半成品入库"), QStringLiteral("其他方式入库")})));
    // Five levels followed by sixteen columns. There are no seed rows, and the last argument lists
    // the number, product, first level and date as indexed columns.
    s.push_back(table(StockInLines,
                      underLevels({{StockInNumber, T},
                                   {Supplier, T},
                                   {ProductName, T},
                                   {Specification, T},
                                   {Unit, T},
                                   {Quantity, N},
                                   {UnitPrice, N},
                                   {TotalPrice, N},
                                   {StockInDate, D},
                                   {WarehouseName, T},
                                   {HandledBy, T},
                                   {StockInKind, T},
                                   {StoragePlace, T},
                                   {InvoiceNumber, T},
                                   {SpecialNote, T},
                                   {Remark, M}}),
                      {}, {StockInNumber, ProductName, CategoryLevel1, StockInDate}));
    s.push_back(table(Partners, partnerColumns()));
    s.push_back(table(Staff, staffColumns()));
    // Created empty with the same columns as InputSources.
    s.push_back(table(QueryInputSources, inputSourceColumns()));
    s.push_back(table(Projects, {{ProjectName, T}, {Remark, M}}));
    s.push_back(table(
        StockOutKinds, {{StockOutKind, T}, {Remark, M}},
        withBlankNote({QStringLiteral("领料出库"), QStringLiteral("销售出库"), QStringLiteral("盘点损失"),
                       QStringLiteral("其他方式出库"), QStringLiteral("退料"), QStringLiteral("销售退回")})));
    s.push_back(table(Warehouses, {{WarehouseName, T}, {Manager, T}, {Remark, M}}));
    // Receivables and Payables share the ledger layout and differ only in the names of the two
    // amount columns.
    s.push_back(table(Receivables, ledger(AmountReceivable, AmountReceived)));
    s.push_back(table(Payables, ledger(AmountPayable, AmountPaid)));
    // Four data-type names, each seeded with a one-space note.
    s.push_back(table(DataTypes, {{DataType, T}, {Remark, M}},
                      withBlankNote({QStringLiteral("字符型"), QStringLiteral("数值型"),
                                     QStringLiteral("日期型"), QStringLiteral("备注型")})));
    s.push_back(table(PayableSettlements, {{SettlementMethod, T}, {Remark, M}}, withBlankNote(payable)));
    s.push_back(
        table(ReceivableSettlements, {{SettlementMethod, T}, {Remark, M}}, withBlankNote(receivable)));
    s.push_back(table(Contacts, contactColumns()));
    // Industrial only. Without it, every later table is created one place earlier.
    if (industrial)
        s.push_back(table(BillsOfMaterials, underLevels({{MaterialName, T},
                                                         {MaterialSpecification, T},
                                                         {Unit, T},
                                                         {Quantity, N},
                                                         {Remark, M},
                                                         {FinishedProductName, T},
                                                         {FinishedSpecification, T},
                                                         {FinishedUnit, T}})));
    s.push_back(table(BankAccounts, bankAccountColumns()));
    s.push_back(table(CashBank, cashBankColumns()));
    // Same seven-column pattern as stockOutPrintColumns, with its own three switch names.
    s.push_back(table(StockInPrintLayout,
                      {{ReportHeader, T},
                       {ReportFooter, T},
                       {Supplier, L},
                       {StockInNoteNumber, L},
                       {SupplyDate, L},
                       {HandledBy, L},
                       {SoftwareMark, L}},
                      printLayout(QStringLiteral("入库单"), companyName)));
    s.push_back(table(StockOutPrintLayout, stockOutPrintColumns(),
                      printLayout(QStringLiteral("出库单"), companyName)));
    // A single seed row holding the text 0.00 in a text column.
    s.push_back(table(DecimalPattern, {{Places, T}}, {{QStringLiteral("0.00")}}));
    s.push_back(
        table(TransferSlips, transferLayout(), {}, {ProductName, TransferNumber, CategoryLevel1, Quantity}));
    s.push_back(table(StockDistribution,
                      {{WarehouseName, T}, {StockQuantity, N}, {AverageCost, N}, {TotalPrice, N}}));
    s.push_back(table(WarehouseStock, underLevels({{ProductName, T},
                                                   {Specification, T},
                                                   {Unit, T},
                                                   {Quantity, N},
                                                   {AverageCost, N},
                                                   {TotalPrice, N}})));
    // Both change logs share the changeLog layout.
    s.push_back(table(MasterDataChangeLog, changeLog()));
    s.push_back(table(PendingChangeLog, changeLog()));
    s.push_back(table(ReceiptConfirmations, receipts()));
    s.push_back(table(ReturnReceiptConfirmations, receipts()));
    // A single seed row holding the text 1. Edition::hq names this table as its journal flag.
    s.push_back(table(JournalFlag, {{Succeeded, T}}, {{QStringLiteral("1")}}));
    s.push_back(table(MainWarehouse, {{Name, T}}));
    s.push_back(table(StoreSalesToReceive, storeSalesLayout()));
    s.push_back(table(StoreReturns, storeReturnLayout()));
    // Industrial only, seeded through printLayout with the same title as the stock-out print
    // layout.
    if (industrial)
        s.push_back(table(RequisitionPrintLayout,
                          {{ReportHeader, T},
                           {ReportFooter, T},
                           {Requisitioner, L},
                           {DeliveryNumber, L},
                           {RequisitionDate, L},
                           {HandledBy, L},
                           {SoftwareMark, L}},
                          printLayout(QStringLiteral("出库单"), companyName)));
    s.push_back(
        table(SalesLines, salesLayout(), {}, {DeliveryNumber, ProductName, CategoryLevel1, DeliveryDate}));
    // The industrial flag picks both the layout and the indexed columns of StockOutLines. Each
    // branch indexes the number and date columns of its own layout.
    if (industrial) {
        s.push_back(table(StockOutLines, requisitionLayout(), {},
                          {StockOutNumber, ProductName, CategoryLevel1, RequisitionDate}));
    } else {
        // The s.back() call below refers to this table, so nothing may be pushed between the two
        // statements.
        s.push_back(table(StockOutLines, salesLayout(), {},
                          {DeliveryNumber, ProductName, CategoryLevel1, DeliveryDate}));
        // A commercial company's 发出存货 may still hold the requisition layout an older release made:
        // the stock-out window and the shop import take its columns by position, as in the sales layout.
        s.back().otherLayouts = {requisitionLayout()};
    }
    return s;
}

// Builds the store's company file from the same shared lists; the work date only seeds the first
// receipt confirmation.
db::Schema storeSchema(const QDate& workDate) {
    using namespace tables;
    using namespace store_tables;
    // Fixed seed texts reused by several tables below.
    const QString blank = QStringLiteral(" "), none = QStringLiteral("00000000"),
                  noSlip = QStringLiteral("XS00000000");
    db::Schema s;
    s.push_back(table(Contacts, contactColumns()));
    // Takes the shared six methods unchanged; only head office makes a payable copy.
    s.push_back(table(ReceivableSettlements, {{SettlementMethod, T}, {Remark, M}},
                      withBlankNote(settlementMethods())));
    s.push_back(table(Receivables, ledger(AmountReceivable, AmountReceived)));
    s.push_back(table(Staff, staffColumns()));
    s.push_back(table(Partners, partnerColumns()));
    s.push_back(table(BankAccounts, bankAccountColumns()));
    s.push_back(table(CashBank, cashBankColumns()));
    // Same columns as the head-office stock-out print layout, seeded with its own title and
    // StoreReportFooter in the footer column.
    s.push_back(table(StockOutPrintLayout, stockOutPrintColumns(),
                      printLayout(QStringLiteral("销售单"), StoreReportFooter)));
    s.push_back(table(SalesLines, storeSalesLayout(), {}, {SalesNumber, ProductName, CategoryLevel1}));
    s.push_back(table(DecimalPattern, {{Places, T}}, {{QStringLiteral("0.00")}}));
    // A receipt finds each transferred product by its key.
    s.push_back(table(Products, productColumns(), {}, {ProductName}));
    s.push_back(table(Categories, levels()));
    // ReceiptTime is a Date column like ReceiptDate.
    s.push_back(
        table(ReceivedTransferNumbers,
              {{ReceivedSlipNumber, T}, {ReceiptDate, D}, {ReceiptTime, D}}));
    // Seven rows written directly as four values each, in inputSourceColumns order.
    s.push_back(table(InputSources, inputSourceColumns(),
                      {{SalesLines, Buyer, Partners, PartnerName},
                       {SalesLines, HandledBy, Staff, PersonName},
                       {Contacts, PartnerName, Partners, PartnerName},
                       {Receivables, PartnerName, Partners, PartnerName},
                       {Receivables, HandledBy, Staff, PersonName},
                       {CashBank, BankName, BankAccounts, BankName},
                       {CashBank, HandledBy, Staff, PersonName}}));
    s.push_back(table(MasterDataChangeLog, changeLog()));
    // A single seed row holding the zero-filled number text, the same value LastChangeRun starts
    // with.
    s.push_back(table(ChangesDone, {{QStringLiteral("ID_REC"), T}}, {{none}}));
    s.push_back(table(QueryInputSources, inputSourceColumns()));
    // The seed fills the three receipts() columns in order: a one-space warehouse, the zero slip
    // number and the work date.
    s.push_back(table(ReceiptConfirmations, receipts(), {{blank, noSlip, workDate}}));
    s.push_back(table(ReturnReceiptConfirmations, receipts()));
    // Starts at the same slip text as the confirmation seed above.
    s.push_back(table(LastSentSales, {{SalesNumber, T}}, {{noSlip}}));
    // A single warehouse row whose name is one space.
    s.push_back(table(Warehouses, {{WarehouseName, T}}, {{blank}}));
    s.push_back(table(HeadOfficeMainWarehouse, {{WarehouseName, T}}));
    s.push_back(table(TransferSlips, storeReturnLayout()));
    s.push_back(table(ReceivedTransfers, transferLayout()));
    // Qualified because both tables and store_tables are opened above and each declares a
    // JournalFlag. Edition::store names this one.
    s.push_back(table(store_tables::JournalFlag, {{Succeeded, T}}, {{QStringLiteral("1")}}));
    s.push_back(table(LastChangeRun, {{LogNumber, T}}, {{none}}));
    s.push_back(table(TransferToReceive, transferLayout()));
    return s;
}

} // namespace core
