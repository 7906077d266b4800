/*
 * Stores and changes the five-level product categories: it adds, finds and deletes category rows,
 * renames one level across the category, product and document tables, and moves products to
 * another category. Every condition comes from a path of one to five level names, matched in order
 * against 一级类型 to 五级类型. Renames and moves go through guarded, which runs the updates, the optional
 * change-log entries for shops and a stock distribution check inside company::RunGuardedChange.
 * Each stage of failure has its own fixed message, and the result is reduced to Done, BackupFailed
 * or Ended.
 */
#include "catalogue/category_changes.h"

#include "company/company_paths.h"
#include "company/journal.h"
#include "core/error_messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "masterdata/change_log.h"
#include "platform/db/database.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"
#include "stock/stock_distribution.h"

#include <functional>

namespace catalogue {
namespace {

namespace tables = core::tables;
// Fills unused level slots with a single space rather than an empty string.
const QString Blank = QStringLiteral(" ");

const QString BackupFailedText = QStringLiteral("修改数据失败，请重登陆本系统后再试一次！");
const QString LogFailedText = QStringLiteral("修改数据失败，本系统将自动退出，请重登陆后再试一次！");

// The messages of one kind of change, by where it failed: the flag not set to "0", the stock check
// disagreeing, the flag not set back to "1", any other failure inside the change.
struct FatalTexts {
    QString flagDown;
    QString mismatch;
    QString flagUp;
    QString otherFailed;
};

const FatalTexts RenameTexts{QStringLiteral("修改失败,本系统将自动退出，请重登陆后再试一次！"),
                             QStringLiteral("修改数据失败,本系统将自动退出，请重登陆后再试一次！"),
                             QStringLiteral("修改数据失败,本系统将自动退出，请重登陆后再试一次！"),
                             QStringLiteral("修改失败，本系统将自动退出，请重登陆后再试一次！")};
// Moves reuse LogFailedText for any other failure inside the change.
const FatalTexts MoveTexts{QStringLiteral("数据修改失败,本系统将自动退出，请重登陆后再试一次！"),
                           QStringLiteral("操作失败,本系统将自动退出，请重登陆后再试一次！"),
                           QStringLiteral("数据修改失败,本系统将自动退出，请重登陆后再试一次！"),
                           LogFailedText};

// A database error while appending the log entry is turned into ChangeFailed carrying
// LogFailedText.
void log(db::Database& db, const exchange::ChangeStatement& statement, const QDate& workDate) {
    try {
        masterdata::AppendChangeLogEntry(db, statement, workDate);
    } catch (const db::DbError&) {
        throw company::ChangeFailed{LogFailedText};
    }
}

// One guarded change (company::RunGuardedChange) whose work is the change and its stock check, both inside
// the transaction: a disagreeing check rolls everything back and ends the program with the flag at "0".
ChangeOutcome guarded(db::Database& db, const FatalTexts& texts, const std::function<void()>& change,
                      const std::function<stock::DistributionCheck()>& check) {
    company::GuardedChangeTexts words;
    words.backupFailed = BackupFailedText;
    words.flagDown = texts.flagDown;
    words.flagUp = texts.flagUp;
    // The stock-check mismatch text is passed on as the fatal message.
    words.fatal = texts.mismatch;
    words.workFailed = texts.otherFailed;
    const auto outcome = company::RunGuardedChange(
        db,
        [&](db::Database&) {
            change();
            // The check reads the database after the change, in the same callback. Any result
            // other than Agrees throws.
            if (check() != stock::DistributionCheck::Agrees) throw company::ChangeFailed{texts.mismatch};
        },
        {}, words);
    // Refused and Ended both become Ended, so callers only ever see three outcomes.
    switch (outcome) {
    case company::GuardedChangeOutcome::Done:
        return ChangeOutcome::Done;
    case company::GuardedChangeOutcome::BackupFailed:
        return ChangeOutcome::BackupFailed;
    case company::GuardedChangeOutcome::Refused:
    case company::GuardedChangeOutcome::Ended:
        break;
    }
    return ChangeOutcome::Ended;
}

// "一级类型=? AND 二级类型=?" over the path's levels.
db::BoundSql pathCondition(const QStringList& path) {
    db::BoundSql c;
    QStringList tests;
    // Only the first five entries are used. An empty path gives empty SQL and no parameters.
    for (int i = 0; i < path.size() && i < 5; ++i) {
        tests << LevelField(i + 1) + QStringLiteral("=?");
        c.params << path.at(i);
    }
    c.sql = tests.join(QStringLiteral(" AND "));
    return c;
}

// The same levels as column and value lists, for CategoryCondition.
CategoryCondition conditionOf(const QStringList& path) {
    CategoryCondition c;
    for (int i = 0; i < path.size() && i < 5; ++i) {
        c.columns << LevelField(i + 1);
        c.values << path.at(i);
    }
    return c;
}

QString quotedColumns(db::Database& db, const QString& table, const QStringList& columns, const QString& tail,
                      const QString& separator) {
    // Each column is passed through checkedColumn before the tail and separator are added. {a,b}
    // with "=?" and " AND " gives "a=? AND b=?".
    QStringList parts;
    for (const QString& c : columns)
        parts << db.checkedColumn(table, c) + tail;
    return parts.join(separator);
}

} // namespace

QString LevelField(int depth) {
    // Depths 1 to 5 give 一级类型 to 五级类型.
    return QStringLiteral("一二三四五").mid(depth - 1, 1) + QStringLiteral("级类型");
}

bool CategoryExists(db::Database& db, const QStringList& parentPath, const QString& name) {
    // Matches rows whose leading levels equal the parent path followed by the name, whatever their
    // deeper levels hold.
    db::BoundSql c = pathCondition(QStringList(parentPath) << name);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db.checkedTable(tables::Categories) +
                         QStringLiteral(" WHERE ") + c.sql,
                     c.params)
               .toInt() > 0;
}

void SaveCategory(db::Database& db, const QStringList& path) {
    QVariantList v;
    for (int i = 0; i < 5; ++i)
        v << (i < path.size() ? path.at(i) : Blank);
    db.exec(QStringLiteral("INSERT INTO ") + db.checkedTable(tables::Categories) +
                QStringLiteral(" (一级类型, 二级类型, 三级类型, 四级类型, 五级类型) VALUES (?,?,?,?,?)"),
            v);
}

std::optional<CategoryAddRefusal> RefuseBelow(const QStringList& selectedPath) {
    // Refuses only when the selected node already sits at the fifth level.
    if (selectedPath.size() < 5) return std::nullopt;
    return CategoryAddRefusal{CategoryAddRefusal::Kind::LastLevel,
                              QStringLiteral("本级分类为第五级分类（末级）,不能再增加下级分类！")};
}

std::optional<CategoryAddRefusal> AddCategory(db::Database& db, const QStringList& selectedPath,
                                              NewCategoryPlace place, const QString& name) {
    const bool below = place == NewCategoryPlace::Below;
    if (below) {
        if (auto refusal = RefuseBelow(selectedPath)) return refusal;
    }
    if (name == UnclassifiedRoot)
        return CategoryAddRefusal{CategoryAddRefusal::Kind::ReservedName,
                                  below ? QStringLiteral("不能输入这个分类中称！")
                                        : QStringLiteral("不能添加这个分类！")};
    // A sibling goes under the selected path minus its last level: adding beside {"A","B"} adds
    // under {"A"}. The checks run in order (depth, reserved name, duplicate) before the insert.
    const QStringList parent = below ? selectedPath : selectedPath.mid(0, selectedPath.size() - 1);
    if (CategoryExists(db, parent, name))
        return CategoryAddRefusal{CategoryAddRefusal::Kind::Exists,
                                  QStringLiteral("已有此分类！不能再添加！")};
    SaveCategory(db, QStringList(parent) << name);
    return std::nullopt;
}

bool CategoryHoldsProducts(db::Database& db, const QStringList& path) {
    const db::BoundSql c = pathCondition(path);
    // Matches any product whose leading levels equal the path.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db.checkedTable(tables::Products) +
                         QStringLiteral(" WHERE ") + c.sql,
                     c.params)
               .toInt() > 0;
}

int DeleteCategoryRows(db::Database& db, const QStringList& path) {
    const db::BoundSql c = pathCondition(path);
    // Deletes every category row under the path, including rows for deeper levels.
    return db.exec(QStringLiteral("DELETE FROM ") + db.checkedTable(tables::Categories) +
                       QStringLiteral(" WHERE ") + c.sql,
                   c.params);
}

// The tables logged for the shops. Renames also update the category table and the stock-in lines,
// which are not logged.
const QStringList& LoggedTables() {
    static const QStringList t{tables::Products, tables::StockOutLines, tables::SalesLines,
                               tables::TransferSlips};
    return t;
}

const QStringList& RenamedTables() {
    static const QStringList t{tables::Categories,    tables::Products,   tables::StockInLines,
                               tables::StockOutLines, tables::SalesLines, tables::TransferSlips};
    return t;
}

exchange::ChangeStatement RenameStatement(const QString& table, const QStringList& path,
                                          const QString& newName) {
    // Sets the level at the path's depth to the new name, keyed on all the levels of the path.
    return {table, {{LevelField(static_cast<int>(path.size())), newName}}, conditionOf(path).keyList(), true};
}

QString RenameLogText(const QString& table, const QStringList& path, const QString& newName) {
    return RenameStatement(table, path, newName).render();
}

QStringList ProductSourceTables(db::Database& db) {
    QStringList out;
    // Lists each table that feeds the products table, once per name. Each name is trimmed and
    // passed through checkedTable before it is returned.
    const auto rows =
        db.rows(QStringLiteral("SELECT 表名,调入表 FROM ") + db.checkedTable(tables::InputSources) +
                    QStringLiteral(" WHERE 调入表=? GROUP BY 表名,调入表"),
                {tables::Products});
    for (const auto& r : rows) {
        const QString t = vb::Trim(r.value(0).toString());
        db.checkedTable(t);
        out << t;
    }
    return out;
}

ChangeOutcome RenameCategory(db::Database& db, const QStringList& path, const QString& newName,
                             bool logForShops, const QDate& workDate) {
    // For a two-level path the field is 二级类型, and the condition covers both levels. The same
    // UPDATE then runs on all six renamed tables.
    const int depth = static_cast<int>(path.size());
    const QString field = LevelField(depth);
    const db::BoundSql where = conditionOf(path).where();
    auto change = [&] {
        for (const QString& t : RenamedTables())
            db.exec(QStringLiteral("UPDATE ") + db.checkedTable(t) + QStringLiteral(" SET ") +
                        db.checkedColumn(t, field) + QStringLiteral("=?") + where.sql,
                    QVariantList{newName} + where.params);
        // When logging is on, one log entry is written per logged table, inside the same guarded
        // change.
        if (logForShops)
            for (const QString& t : LoggedTables())
                log(db, RenameStatement(t, path, newName), workDate);
    };
    // Every product now carrying the name at that level, under whatever parent.
    auto check = [&] {
        return stock::CheckStockDistributionWhere(db, {field + QStringLiteral("=?"), {newName}});
    };
    return guarded(db, RenameTexts, change, check);
}

QStringList TargetLevels(const QStringList& targetPath) {
    QStringList levels;
    for (int i = 0; i < 5; ++i)
        levels << (i < targetPath.size() ? targetPath.at(i) : Blank);
    return levels;
}

exchange::ChangeStatement MoveStatement(const QString& table, const QStringList& targetPath,
                                        const MoveSource& source) {
    exchange::ChangeStatement s{table, {}, {}, false};
    const QStringList levels = TargetLevels(targetPath);
    for (int i = 0; i < 5; ++i)
        s.set.push_back({LevelField(i + 1), levels.at(i)});
    // In DB mode with a product, the key is the product's eight key values; otherwise it is the
    // category's condition.
    if (source.mode == QLatin1String("DB") && source.product) {
        s.keys = exchange::columnValues(core::ProductKey::columns(), source.product->values());
    } else {
        // A category's condition ends with a blank, as the catalogue has always logged it.
        s.keys = source.category.keyList();
        s.trailingBlank = !s.keys.empty();
    }
    return s;
}

QString MoveLogText(const QString& table, const QStringList& targetPath, const MoveSource& source) {
    return MoveStatement(table, targetPath, source).render();
}

ChangeOutcome ReclassifyProducts(db::Database& db, const MoveSource& source, const QStringList& targetPath,
                                 bool logForShops, const QDate& workDate) {
    // In DB mode one product is moved, found by its key; otherwise every product matching the
    // category's levels is moved.
    const bool one = source.mode == QLatin1String("DB");
    const QStringList levels = TargetLevels(targetPath);
    const QStringList levelFields = core::ProductKey::columns().mid(0, 5);
    // The source rows: the product by its eight key fields, or the category by its levels.
    QStringList sourceColumns;
    QVariantList sourceValues;
    if (one && source.product) {
        sourceColumns = core::ProductKey::columns();
        sourceValues = source.product->values();
    } else {
        sourceColumns = source.category.columns;
        sourceValues = source.category.values;
    }
    // The parameters are the five target levels for SET, then the source values for WHERE, in the
    // same order as the placeholders.
    auto update = [&](const QString& t) {
        QVariantList params;
        for (const QString& l : levels)
            params << l;
        params += sourceValues;
        QString sql = QStringLiteral("UPDATE ") + db.checkedTable(t) + QStringLiteral(" SET ") +
                      quotedColumns(db, t, levelFields, QStringLiteral("=?"), QStringLiteral(","));
        // There is no WHERE without source columns, but change throws before any update in that
        // case.
        if (!sourceColumns.isEmpty())
            sql += QStringLiteral(" WHERE ") +
                   quotedColumns(db, t, sourceColumns, QStringLiteral("=?"), QStringLiteral(" AND "));
        db.exec(sql, params);
    };
    auto logged = [&](const QString& t) {
        if (logForShops && LoggedTables().contains(t))
            log(db, MoveStatement(t, targetPath, source), workDate);
    };
    auto change = [&] {
        // Missing source columns or an empty registry end the change before any table is updated.
        if (sourceColumns.isEmpty()) throw db::DbError(3021, QStringLiteral("no source rows"));
        const QStringList registry = ProductSourceTables(db);
        if (registry.isEmpty()) throw db::DbError(3021, QStringLiteral("no registry tables"));
        // Each registry table is updated and logged first, then the products table.
        for (const QString& t : registry) {
            update(t);
            logged(t);
        }
        update(tables::Products);
        logged(tables::Products);
        // An entry whose statement never arrived.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db.checkedTable(tables::MasterDataChangeLog) +
                      QStringLiteral(" WHERE 修改语句=' '"))
                .toInt() > 0)
            throw company::ChangeFailed{LogFailedText};
    };
    // The check covers the whole target category: moving to {"A","B"} tests 一级类型=A, 二级类型=B and the
    // other three levels against " ". In DB mode it is narrowed to the product's name, spec and
    // unit.
    auto check = [&] {
        db::BoundSql c;
        QStringList tests;
        for (int i = 0; i < 5; ++i) {
            tests << levelFields.at(i) + QStringLiteral("=?");
            c.params << levels.at(i);
        }
        if (one && source.product) {
            tests << QStringLiteral("产品名称=?") << QStringLiteral("规格型号=?") << QStringLiteral("单位=?");
            c.params << source.product->name << source.product->spec << source.product->unit;
        }
        c.sql = tests.join(QStringLiteral(" AND "));
        return stock::CheckStockDistributionWhere(db, c);
    };
    return guarded(db, MoveTexts, change, check);
}

} // namespace catalogue
