#pragma once
// The decisions of the record entry dialog: which fields it shows, the checks of its boxes, a new row,
// and a change of an existing row with its renamed values carried into the tables that use them.
#include "core/schema_names.h"
#include "masterdata/rename_propagation.h"
#include "platform/db/database.h"
#include "platform/prompts/prompts.h"

#include <QDate>
#include <QStringList>
#include <optional>
#include <vector>

namespace masterdata {

inline const QString& ProductTable = core::tables::Products;
inline const QString& PartnerTable = core::tables::Partners;
inline const QString ProductFiguresText = QStringLiteral("期初建帐、日常出入库中生成！");
inline const QString ProductFiguresRefusedText = QStringLiteral("期初建帐,日常出入库中生成！");
inline const QString QuoteRefusal = QStringLiteral("输入的资料中不能包含单引号！");
inline const QString LengthRefusal = QStringLiteral("输入字符的长度不能超过120个字符！");
inline const QString DuplicateProductRefusal = QStringLiteral("存货中已有该产品，不能再添加！");
inline const QString ProductKeyTakenRefusal =
    QStringLiteral("存货中已有产品名称、规格型号和单位都相同的产品，不能修改成该产品！");
inline const int MaxEntryLength = 120;

// 产品明细 hides its five category levels: the dialog neither shows nor takes them.
int HiddenFieldCount(const QString& table);
// The fields the dialog shows, in table order.
db::ColumnList ShownFields(db::Database& db, const QString& table);
// Whether 表字段值属性 requires the field of the table.
bool IsRequired(db::Database& db, const QString& table, const QString& field);

// What the user entered for one shown field: the box's text, or the picker's date for a date field.
struct Entry {
    QString text;
    QDate date;
};

// The outcome of the checks: either the values to store, one per shown field (a date, a number, or the
// trimmed text with blank as " "), or the refusal with the shown field it concerns.
struct [[nodiscard]] EntryCheck {
    QString message; // empty when the entries pass
    prompts::Icon icon = prompts::Icon::None;
    int field = -1;      // index of the shown field whose box takes the focus
    bool blink = false;  // a required box left empty: it blinks before it takes the focus
    bool number = false; // the refused field is a number field
    QVariantList values;
    bool passed() const { return message.isEmpty(); }
};

// Checks the entries in the order the user meets them: a quote or more than 120 characters in any text
// box, a product already in stock (adding), the required fields. `changedRowId` (a change) also refuses
// a value that would give the row the key of another row: a product the name, specification and unit
// of another product, any other table a value that another row holds in a field other tables take
// their values from; two records are never merged by a rename.
EntryCheck CheckEntries(db::Database& db, const QString& table, const db::ColumnList& fields,
                        const std::vector<Entry>& entries, std::optional<qint64> changedRowId = std::nullopt);
// The store's checks: a quote or more than 120 characters in a text box, nothing else (no field is
// required, no value refused as taken); a number box stores the number its text starts with, 0 without
// one, and refuses only a figure the books cannot hold.
EntryCheck CheckStoreEntries(const db::ColumnList& fields, const std::vector<Entry>& entries);

// The five category levels of a new product from the catalogue's path (slots 1 to 10, right-aligned:
// the first non-blank of slots 1 to 5 is the top level); empty when the path names no category.
QStringList CategoryLevels(const QStringList& cataloguePath);

// Adds the row (the values of CheckEntries); a new product takes its category from the path and starts
// with 数量, 单价 and 总价 0. Returns the new row's rowid.
qint64 AddRecord(db::Database& db, const QString& table, const db::ColumnList& fields,
                 const QVariantList& values, const QStringList& cataloguePath = {});

// What a change of the row means: the shown fields with the row's values before and after, and for a
// product its key before (read from the row itself).
RecordChange MakeRecordChange(db::Database& db, const QString& table, qint64 rowId,
                              const db::ColumnList& fields, const QVariantList& values);
// Writes the row's new values; of a product's figures only 最低库存量 (stock, price and value come from
// documents only).
void WriteRecord(db::Database& db, const QString& table, qint64 rowId, const db::ColumnList& fields,
                 const QVariantList& values);

} // namespace masterdata
