#pragma once
// A document window whose current line takes a product picked in another window (the catalogue, the
// stock windows). The picker opens one transaction: the document gives back the stock effect of the
// line's old product (its own rule), the picker writes the new product's key into the line by its rowid
// and clears the figures the line names, then commits; afterwards the document re-reads its grid.
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

namespace core {

class DocumentLineTarget {
  public:
    virtual ~DocumentLineTarget() = default;
    // The document table of the line: 进货数据, 发出存货, 销售出货 or 商品调拔.
    virtual QString lineTable() const = 0;
    // The rowid of the current line; none when the document has no current line.
    virtual std::optional<qint64> currentLineRowId() const = 0;
    // Takes the line's stock effect (old product, quantity, price, total as stored) back out of 产品明细.
    // Runs inside the picker's transaction; a failure throws db::DbError and the picker rolls back.
    virtual void takeBackLine(db::Database& db, qint64 rowId) = 0;
    // After the picker committed: re-read the lines and stay on this one.
    virtual void lineWritten(qint64 rowId) = 0;
    // The line's figures a pick sets to 0 with the new product: by default the quantity, the price and the
    // total, so that nothing of the old product stays on the line.
    virtual QStringList figuresClearedByPick() const {
        return {QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("总价")};
    }
};

} // namespace core
