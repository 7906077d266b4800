/*
 * Finds every table and field that the input-source registry says draws values from the edited
 * table, and rewrites each changed text value there from its old form to its new one, inside the
 * caller's transaction. For each dependent row, `dependentField` looks up the matching field for
 * each changed Text field. Other tables then get one update per field, matched on the old value.
 * The product table instead gets one update matched on the product's old key. Every executed
 * statement passes through `executed`, which renders it into the result and, when logging is on,
 * writes the change-log rows.
 */
#include "masterdata/rename_propagation.h"

#include "core/schema_names.h"
#include "masterdata/change_log.h"
#include "platform/db/bound_sql.h"
#include "platform/vb/vb.h"

#include <set>

namespace masterdata {
namespace {

const QString& ProductTable = core::tables::Products;
const QString& WarehouseTable = core::tables::Warehouses;

// The five tables whose dependent statements go to the change log; updates of any other dependent
// table run but are not logged.
bool loggedTable(const QString& t) {
    using namespace core::tables;
    static const QStringList logged{StockOutLines, SalesLines, ReceiptConfirmations, TransferSlips,
                                    ReturnReceiptConfirmations};
    return logged.contains(t);
}

// The text a value stands as in a statement; a null old value counts as unchanged.
QString text(const QVariant& v) {
    return v.toString();
}

class Propagation {
  public:
    // `log_` calls `edited()`, which reads `c_`; this works because `c_` is declared, and so
    // initialised, before `log_`. Logging stays off unless the edited table is the product or
    // warehouse table.
    Propagation(db::Database& db, const RecordChange& c, bool log, const QDate& date)
        : db_(db), c_(c), log_(log && (edited() == ProductTable || edited() == WarehouseTable)), date_(date) {
    }

    PropagationResult run() {
        const auto dependents =
            db_.rows(QStringLiteral("SELECT DISTINCT Trim(表名), 字段名, 调入表 FROM %1 WHERE Trim(调入表)=? "
                                    "ORDER BY 表名, 字段名, 调入表")
                         .arg(core::tables::InputSources),
                     {edited()});
        for (const auto& dep : dependents) {
            const QString t = dep.value(0).toString();
            const QString d = dep.value(1).toString();
            QStringList setList, setValues;
            for (size_t i = 0; i < c_.fields.size(); ++i) {
                const db::ColumnDef& f = c_.fields[i];
                // Only text fields are carried over; a changed number or date leaves the
                // dependents alone.
                if (f.type != db::FieldType::Text) continue;
                const QString e = dependentField(t, d, f.name);
                if (e.isEmpty()) continue;
                const QVariant oldV = c_.oldValues.value(static_cast<int>(i));
                const QString newV = text(c_.newValues.value(static_cast<int>(i)));
                // Unchanged text runs nothing, so saving a record untouched writes no statements.
                if (oldV.isNull() || text(oldV) == newV) continue;
                // A product rename gathers every changed field of this dependent into one
                // statement; other tables update field by field, matching rows on the old value.
                if (edited() == ProductTable) {
                    setList << e;
                    setValues << newV;
                } else {
                    updateOne(t, e, newV, text(oldV));
                }
            }
            if (!setList.isEmpty()) updateProduct(t, setList, setValues);
        }
        return result_;
    }

  private:
    QString edited() const { return vb::Trim(c_.table); }

    // The field of table t that takes its values from field f of the edited table, or "".
    QString dependentField(const QString& t, const QString& d, const QString& f) {
        QString sql =
            QStringLiteral("SELECT 字段名 FROM %1 WHERE Trim(调入表)=? AND Trim(表名)=? AND 调入字段=?")
                .arg(core::tables::InputSources);
        QVariantList p{edited(), t, f};
        // Only for warehouses must the registry row's own field d match, so each dependent row
        // maps to itself; for other tables d is not used and the first matching field by name is
        // taken.
        if (edited() == WarehouseTable) {
            sql += QStringLiteral(" AND 字段名=?");
            p << d;
        }
        sql += QStringLiteral(" GROUP BY 表名, 字段名 ORDER BY 字段名");
        const QStringList names = db_.column(sql, p);
        return names.isEmpty() ? QString() : names.first();
    }

    void updateOne(const QString& t, const QString& e, const QString& newV, const QString& oldV) {
        // Sets e to the new value where it still holds the old one. The paired own statement names
        // the warehouse table's 仓库名称; it reaches the log only for warehouse edits, since product
        // edits go through `updateProduct` and other edits have logging off.
        const exchange::ChangeStatement statement{t, {{e, newV}}, {{e, oldV}}, false};
        run(statement);
        executed(statement, {WarehouseTable,
                             {{QStringLiteral("仓库名称"), newV}},
                             {{QStringLiteral("仓库名称"), oldV}},
                             false});
    }

    void updateProduct(const QString& t, const QStringList& setList, const QStringList& values) {
        exchange::ChangeStatement statement{
            t, {}, exchange::columnValues(core::ProductKey::columns(), c_.oldKey.values()), false};
        for (int i = 0; i < setList.size(); ++i)
            statement.set.push_back({setList[i], values[i]});
        run(statement);
        exchange::ChangeStatement own = statement;
        // The same sets and key, aimed at the product table itself, form the edited table's own
        // log entry.
        own.table = ProductTable;
        executed(statement, own);
    }

    void run(const exchange::ChangeStatement& statement) {
        const db::BoundSql b = statement.bound(db_);
        db_.exec(b.sql, b.params);
    }

    // Logs a dependent statement once per table (every 商品调拔 statement of a warehouse rename), and
    // after the first one the statement for the edited table itself.
    void executed(const exchange::ChangeStatement& statement, const exchange::ChangeStatement& own) {
        const QString& t = statement.table;
        // Every executed statement is kept in the result, whether or not it is logged.
        result_.statements << statement.render();
        if (!log_) return;
        const bool everyTransfer = edited() == WarehouseTable && t == core::tables::TransferSlips;
        // Example: a warehouse rename that touches two transfer-slip fields and one stock-out
        // field writes three dependent rows (both transfer statements, one stock-out) plus the own
        // row, so `logRows` is 4.
        if (loggedTable(t) && (everyTransfer || !logged_.count(t))) {
            logged_.insert(t);
            AppendChangeLogEntry(db_, statement, date_);
            ++result_.logRows;
        }
        // The edited table's own statement is logged once, right after the first dependent
        // statement's row.
        if (!ownLogged_) {
            ownLogged_ = true;
            AppendChangeLogEntry(db_, own, date_);
            ++result_.logRows;
        }
    }

    db::Database& db_;
    const RecordChange& c_;
    bool log_;
    QDate date_;
    std::set<QString> logged_;
    bool ownLogged_ = false;
    PropagationResult result_;
};

} // namespace

PropagationResult PropagateRenamedValues(db::Database& db, const RecordChange& change, bool logForShops,
                                         const QDate& workDate) {
    return Propagation(db, change, logForShops, workDate).run();
}

} // namespace masterdata
