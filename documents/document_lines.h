#pragma once
// The rules of a document's lines over its description: which rows are "the lines of this document",
// header values and the date written to all of them, a line's own texts, a new line, the waiting line, the
// total, and the close clean-up of the whole table.
#include "core/session.h"
#include "core/product_key.h"
#include "documents/document_table.h"
#include "platform/db/bound_sql.h"
#include "platform/db/database.h"

#include <QDate>
#include <QVariantMap>
#include <optional>

namespace documents {

// The lines of a document are the rows whose number equals the given one after trimming both (a number
// stored with blanks around it still belongs to its document), found through the number's index. Every
// statement about one document uses this condition.
struct NumberCondition {
    QString where;
    QVariantList params;
};
NumberCondition LinesOfNumber(const DocumentTable& t, const QString& number);
// SELECT * of the lines in table order, for printing and export.
db::BoundSql LinesStatement(const DocumentTable& t, const QString& number);
// True when the table holds a line of the number.
bool NumberExists(db::Database& db, const DocumentTable& t, const QString& number);

// Writes one header field to every line of the number; returns the lines written. The field must be one
// of the description's header fields.
int WriteHeaderField(db::Database& db, const DocumentTable& t, const QString& field, const QString& value,
                     const QString& number);
int WriteDocumentDate(db::Database& db, const DocumentTable& t, const QDate& date, const QString& number);
// One line's free text, blank text as " "; the field must be one of the description's free-text fields.
int WriteLineText(db::Database& db, const DocumentTable& t, qint64 rowId, const QString& field,
                  const QString& text);

// A new line: the given fields take their values, every other field the default of its type (" ", 0, the
// date). Returns its rowid.
qint64 AddLine(db::Database& db, const DocumentTable& t, const QVariantMap& header, const QDate& date);
// True when the document has a line still waiting for its product (产品名称 " ").
bool HasWaitingLine(db::Database& db, const DocumentTable& t, const QString& number);

// The sum of the totals over the lines of the number at the decimal pattern; none without lines.
std::optional<double> DocumentTotal(db::Database& db, const DocumentTable& t, const QString& number,
                                    const QString& decimalPattern = core::session().DecimalPattern);

// The close clean-up: the lines of every document that never got a product (产品名称, 规格型号 and 单位
// all " ") deleted; then the first damaged line left (一级类型 " "), by number and product.
int DeleteBlankLines(db::Database& db, const DocumentTable& t);
struct DamagedLine {
    QString number;
    QString product;
};
std::optional<DamagedLine> FindDamagedLine(db::Database& db, const DocumentTable& t);

// The plain text of a number shown in a box (1234.5, not 1234.50).
QString PlainNumber(double value);

// 数量 and 最低库存量 of a product in the catalogue; none without such a product.
struct ProductStatus {
    double quantity = 0;
    double minimum = 0;
};
std::optional<ProductStatus> ReadProductStatus(db::Database& db, const core::ProductKey& key);

} // namespace documents
