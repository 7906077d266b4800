#pragma once
// "选入": the product on the catalogue's current row goes into the calling document's current line, or
// becomes the product of a one-product query.
#include "core/product_key.h"
#include "platform/db/bound_sql.h"

#include <optional>

namespace db {
class Database;
}
namespace core {
class DocumentLineTarget;
}

namespace catalogue {

inline const QString DamagedProductText = QStringLiteral("选入产品名称时出错！没有正确选入产品！");
inline const QString NoProductText = QStringLiteral("请正确选择要选入的产品！");

// The product row read back from the list: its eight key fields as stored (not trimmed).
core::ProductKey ProductKeyOfRow(const QVariantList& keyValues);

// Why the row cannot be picked: a damaged row (一级类型 blank) or a row without a name. Shows the message.
// True when the row may be picked.
[[nodiscard]] bool CheckPickable(const core::ProductKey& product);

enum class PickOutcome {
    Written,      // the line holds the product; the old product's stock effect was taken back
    NoLine,       // the document has no current line: nothing written
    Refused,      // the operator may only browse
    BackupFailed, // the journal copy failed: nothing written
    Failed,       // a statement failed: everything rolled back, the flag reads "1" again, the user told
    Ended,        // the journal flag could not be written: the program ended
};

// Document mode, as one guarded change (company::RunGuardedChange) of stock::WriteProductIntoLine: the line's
// own take-back of its old product, the new key written into the line and the figures it names set to 0;
// a failing statement is a refusal (rolled back, the flag "1" again, the user told); then the document
// re-reads the line.
[[nodiscard]] PickOutcome PickProductIntoDocument(db::Database& db, const core::ProductKey& product,
                                                  core::DocumentLineTarget& line);

// Query mode: every row of `table` that carries the product, under the report's own further condition
// (a condition with bound values, written " and ..."). `condition` is the condition alone.
struct OneProductQuery {
    db::BoundSql statement;
    db::BoundSql condition;
};
OneProductQuery BuildOneProductQuery(const db::Database& db, const QString& table,
                                     const core::ProductKey& product, const db::BoundSql& reportCondition);

} // namespace catalogue
