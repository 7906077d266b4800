#pragma once
// The decisions of the stock-in document (rows of 进货数据 sharing one 进货单号): its kinds, its number,
// reading a document, header values written to all its lines, the close clean-up and the line status.
#include "company/doc_numbering.h"
#include "core/product_key.h"
#include "core/schema_names.h"
#include "documents/document_lines.h"
#include "platform/db/bound_sql.h"
#include "platform/db/database.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace stockin {

inline const QString& LineTable = core::tables::StockInLines;
inline const QString NumberColumn = QStringLiteral("进货单号");
inline const QString DateColumn = QStringLiteral("进货日期");
inline const QString CashPurchase = QStringLiteral("现金购入");
inline const QString ReturnCategory = QStringLiteral("采购退货");
inline const QString ReturnTitle = QStringLiteral("采购退货单");

// What a document kind (`DocTypeName`) turns into at the first activation.
struct StockInKind {
    QString title;        // the large title
    QString category;     // 入库类别 of the lines
    bool cashBox = false; // `Check1` shown
};
// The kind for a `DocTypeName`: an empty name gives the title "入库单" and no category, an unknown one
// nothing at all (title and kind stay as they are).
std::optional<StockInKind> KindOf(const QString& docTypeName);
// The title of a loaded document from its 入库类别 (trimmed); none for a category outside the seven.
std::optional<QString> TitleOfCategory(const QString& category);
// Whether the cash-purchase box is shown for a 入库类别.
bool CashBoxShown(const QString& category);

// The header fields by box index 0..7 (the label captions less their colon).
const QStringList& HeaderFields();
// 进货数据 described for the document rules.
const documents::DocumentTable& StockInTable();

// The next number of the working month (or the refusal of a full month, with its last number).
company::NewDocNumber NumberNewStockIn(db::Database& db, const QDate& workDate);

// "请正确输入进货单号!十位长度" for a trimmed number that is not empty and not ten characters long;
// empty when the number may be looked up.
QString NumberLengthRefusal(const QString& number);

// The header box that 增加 wants filled before it adds a line (boxes 0..7 as shown): 仓库名称 first, then
// from the kind's first required box up to 进货单号; the box to blink and the message. A kind outside the
// seven adds no line: it is reported as a missing 入库类别. None when a line may be added.
struct HeaderGap {
    int box = -1;
    QString message;
};
std::optional<HeaderGap> MissingHeaderValue(const QStringList& boxes);
// The header of a new line: the eight header values as shown (blank ones as " ").
QVariantMap NewLineHeader(const QStringList& boxes);

// Registry rows: 产品名称, 规格型号 and 单位 of 进货数据 from the catalogue, added where missing.
void EnsureProductSources(db::Database& db);
// The default source of a header pick box (0, 2, 7): 客户资料.单位名称, 人事库.姓名, 仓库档案.仓库名称.
struct DefaultSource {
    QString table;
    QString field;
};
DefaultSource HeaderDefaultSource(int box);
// Adds the registry row of a header field with its default source when it has none; true when added.
bool EnsureHeaderSource(db::Database& db, int box);

} // namespace stockin
