/*
 * Checks change-log entries against the shapes head office's writers log, then replays them.
 * levels, productKey, productTables and warehouseColumns list the allowed columns, and
 * productShape and warehouseShape test a parsed statement against them. ReplayChangeLog first
 * parses and binds every entry the scope runs, keeping the checked SQL of each shape. It executes
 * the statements only after all have passed, inside one transaction. The scope functions choose
 * which 修改表名 each side runs.
 */
#include "exchange/change_log_replay.h"

#include "core/schema_names.h"
#include "platform/db/bound_sql.h"

#include <QHash>

namespace exchange {
namespace {

// The five category level columns, top level first. mid(0, n) gives the first n levels.
const QStringList& levels() {
    static const QStringList l{QStringLiteral("一级类型"), QStringLiteral("二级类型"),
                               QStringLiteral("三级类型"), QStringLiteral("四级类型"),
                               QStringLiteral("五级类型")};
    return l;
}

const QStringList& productKey() {
    static const QStringList k = levels() + QStringList{QStringLiteral("产品名称"),
                                                        QStringLiteral("规格型号"), QStringLiteral("单位")};
    return k;
}

// The tables whose category and product columns the writers change.
const QStringList& productTables() {
    using namespace core::tables;
    static const QStringList t{Products, StockOutLines, SalesLines, TransferSlips};
    return t;
}

// The warehouse columns the writers rename, table by table.
QStringList warehouseColumns(const QString& table) {
    using namespace core::tables;
    using namespace core::columns;
    if (table == TransferSlips) return {FromWarehouse, ToWarehouse};
    // Each table in this list renames through the warehouse name column. Any other table gets an
    // empty list, which no warehouse statement can match.
    static const QStringList named{StockOutLines, SalesLines, ReceiptConfirmations,
                                   ReturnReceiptConfirmations, Warehouses};
    if (named.contains(table)) return {WarehouseName};
    return {};
}

QStringList columnsOf(const std::vector<ColumnValue>& items) {
    QStringList out;
    for (const ColumnValue& i : items)
        out << i.column;
    return out;
}

// Keys that are the first n levels, 1 <= n <= 5.
bool leadingLevels(const QStringList& keys) {
    // Keys of {一级类型, 二级类型} pass with n = 2. Keys of {二级类型} alone fail because they do not begin at
    // the first level.
    return !keys.isEmpty() && keys.size() <= 5 && keys == levels().mid(0, keys.size());
}

// A set list of some of 产品名称, 规格型号, 单位, each at most once, in that order.
bool renamedProductFields(const QStringList& set) {
    static const QStringList order{QStringLiteral("产品名称"), QStringLiteral("规格型号"),
                                   QStringLiteral("单位")};
    // Searching from `at` enforces the order and forbids repeats. {产品名称, 单位} passes, found at
    // indexes 0 and 2. {单位, 产品名称} fails, because no 产品名称 is found from index 3. An empty set fails
    // at the return.
    qsizetype at = 0;
    for (const QString& c : set) {
        const qsizetype i = order.indexOf(c, at);
        if (i < 0) return false;
        at = i + 1;
    }
    return !set.isEmpty();
}

bool productShape(const ChangeStatement& s) {
    if (!productTables().contains(s.table)) return false;
    const QStringList set = columnsOf(s.set), keys = columnsOf(s.keys);
    // Category statements end in a blank and key on the leading levels. Their set is either the
    // last key level alone (keys up to 三级类型, set 三级类型) or all five levels.
    if (s.trailingBlank) {
        if (!leadingLevels(keys)) return false;
        // A category renamed at its level, or every product of a category moved.
        return set == QStringList{levels().at(keys.size() - 1)} || set == levels();
    }
    // One product moved to another category, or renamed.
    return keys == productKey() && (set == levels() || renamedProductFields(set));
}

// A warehouse rename sets and tests the same single column, which must be one of the table's
// warehouse columns. It has no trailing blank.
bool warehouseShape(const ChangeStatement& s) {
    return !s.trailingBlank && s.set.size() == 1 && s.keys.size() == 1 &&
           s.set[0].column == s.keys[0].column && warehouseColumns(s.table).contains(s.set[0].column);
}

// A fresh result: applied, skipped and lastNumber stay empty, because nothing of the batch runs.
ReplayResult refused(const LogEntry& e) {
    ReplayResult r;
    r.refused = true;
    r.refusedNumber = e.number;
    r.message =
        QStringLiteral("基础资料修改记录中编号为“%1”的修改语句不能执行，此次数据不能接收！").arg(e.number);
    return r;
}

} // namespace

bool ReplayScope::runs(const QString& table) const {
    if (skip.contains(table)) return false;
    // skip overrides run. An empty run list lets every table through that is not skipped.
    return run.isEmpty() || run.contains(table);
}

ReplayScope ShopReceiptScope() {
    // The fields are {run, skip} in that order, so this scope runs everything except
    // StockOutLines.
    return {{}, {core::tables::StockOutLines}};
}

ReplayScope SalesFileScope() {
    return {{core::tables::StockOutLines, core::tables::SalesLines}, {}};
}

ReplayScope ReturnsFileScope() {
    return {{core::tables::TransferSlips}, {}};
}

bool IsWriterShape(const ChangeStatement& s) {
    return productShape(s) || warehouseShape(s);
}

std::vector<LogEntry> ChangeLogAbove(db::Database& db, const QString& logTable, const QString& lastNumber) {
    std::vector<LogEntry> out;
    const auto rows =
        db.rows(QStringLiteral("SELECT 编号, 修改表名, 修改语句 FROM %1 WHERE 编号>? ORDER BY 编号")
                    .arg(db.checkedTable(logTable)),
                {lastNumber});
    for (const auto& r : rows)
        out.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2).toString()});
    return out;
}

ReplayResult ReplayChangeLog(db::Database& target, const std::vector<LogEntry>& entries,
                             const ReplayScope& scope) {
    ReplayResult result;
    std::vector<db::BoundSql> work;
    // The checked statement of each table and column list, made once: entries of one shape differ only
    // in their values.
    QHash<QString, QString> checked;
    for (const LogEntry& e : entries) {
        // lastNumber moves on for skipped entries too. A successful result therefore names the
        // last entry given, even if it was skipped.
        result.lastNumber = e.number;
        if (!scope.runs(e.table)) {
            ++result.skipped;
            continue;
        }
        const auto s = parseChangeStatement(e.statement);
        // A parse failure, a table that differs from 修改表名, or a shape outside the list refuses the
        // whole batch. Nothing has run at this point, because work is executed only after the
        // loop.
        if (!s || s->table != e.table || !IsWriterShape(*s)) return refused(e);
        // The cache key is the table, set columns and key columns, without values, for example
        // "商品调拔|产品名称|一级类型,…".
        const QString shape =
            s->table + u'|' + columnsOf(s->set).join(u',') + u'|' + columnsOf(s->keys).join(u',');
        const auto known = checked.constFind(shape);
        if (known != checked.cend()) {
            // The values are pushed set list first, then keys. That is the order bound() uses, so
            // they line up with the cached statement's placeholders.
            db::BoundSql b{*known, {}};
            for (const ColumnValue& i : s->set)
                b.params << i.value;
            for (const ColumnValue& i : s->keys)
                b.params << i.value;
            work.push_back(std::move(b));
            continue;
        }
        // bound() checks the table and column names against the target. NoSuchObject means the
        // target lacks one, which refuses the entry. Any other database error is rethrown.
        try {
            work.push_back(s->bound(target));
        } catch (const db::DbError& err) {
            if (err.code() != db::NoSuchObject) throw;
            return refused(e);
        }
        // The checked SQL is cached only after a first successful bind. Later entries of the same
        // shape skip the name checks.
        checked.insert(shape, work.back().sql);
    }
    // This point is reached only when every entry passed. If exec throws, t is left uncommitted.
    db::Transaction t(target);
    for (const db::BoundSql& b : work) {
        target.exec(b.sql, b.params);
        ++result.applied;
    }
    t.commit();
    return result;
}

} // namespace exchange
