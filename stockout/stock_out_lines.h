#pragma once
// The decisions of the stock-out document (rows of 发出存货 or 销售出货 sharing one number): its two
// layouts, its kinds, its number, reading a document, header values written to all its lines, a new
// line, the required header boxes and the close clean-up.
#include "company/doc_numbering.h"
#include "core/schema_names.h"
#include "documents/document_lines.h"
#include "platform/db/database.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace stockout {

inline const QString& IssueTable = core::tables::StockOutLines;
inline const QString& SalesTable = core::tables::SalesLines;
inline const QString CashSale = QStringLiteral("现金销售");
inline const QString StoreNumberField = QStringLiteral("门店编号");
inline const QString StoreLineText = QStringLiteral("这是从门店接收的销售数据，不能修改！");

// Field positions shared by both layouts.
constexpr int NumberPos = 5, PartyPos = 6, NamePos = 7, SpecPos = 8, UnitPos = 9, QuantityPos = 10,
              PricePos = 11, TotalPos = 12, DatePos = 13, WarehousePos = 14, PersonPos = 15, KindPos = 16;

// The layout of a document table: its description and its field names in table order (25 in the sales
// layout, 24 in the requisition layout, which has no 门店编号).
struct Layout : documents::DocumentTable {
    QStringList fields;
    QString field(int pos) const { return fields.value(pos); }
    QString numberField() const { return field(NumberPos); }
    QString dateField() const { return field(DatePos); }
    bool hasStoreNumber() const { return fields.contains(StoreNumberField); }
};
// The layout of `table` (发出存货 or 销售出货) as stored; throws db::DbError for any other table.
Layout ReadLayout(db::Database& db, const QString& table);

// True for an industrial company's 发出存货 (requisitions, material returns, losses, other issues).
bool IsRequisitionTable(const QString& companyKind, const QString& table);

// What a `DocTypeName` turns into at the first activation.
struct StockOutKind {
    QString category; // 出库类别 of the lines
    QString title;    // the large title
    bool cashBox = false;
};
// The kind of a new document; none for a name outside the five.
std::optional<StockOutKind> KindOf(const QString& docTypeName, const QString& companyKind,
                                   const QString& table);
// The title of a loaded document from its 出库类别 (trimmed); none for a category outside the six.
std::optional<QString> TitleOfCategory(const QString& category, const QString& companyKind,
                                       const QString& table);
// Lines of 退料 and 销售退回 hold negative quantities.
bool IsReturnCategory(const QString& category);
bool IsReturnTitle(const QString& title);

// The next number of the working month (or the refusal of a full month, with its last number).
company::NewDocNumber NumberNewStockOut(db::Database& db, const Layout& l, const QDate& workDate);

// "请正确输入出库单号!十位长度" for a trimmed number neither empty nor ten characters long.
QString NumberLengthRefusal(const QString& number);

// The header boxes that must be filled before a line is added, by box index in test order: from 0 for
// 领料出库 and 销售出库, else from 1; to 2 for an industrial company, else to 3.
QList<int> RequiredBoxes(const QString& category, const QString& companyKind);

// Registry rows of the header pick boxes (0, 3, 7): the default source by field.
struct DefaultSource {
    QString table;
    QString field;
};
DefaultSource HeaderDefaultSource(int box, const QString& field);
// Adds the registry row of a header field with its default source when it has none; true when added.
bool EnsureHeaderSource(db::Database& db, const QString& table, int box, const QString& field);

} // namespace stockout
