#pragma once
// The rules of the category tree's upkeep: adding, deleting, renaming categories and moving products to
// another category. Paths are a node's texts from the top level down; every value is bound; the texts
// written to the change log for the shops carry their values as literals with quotes doubled.
#include "catalogue/category_path.h"
#include "core/product_key.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

namespace catalogue {

// The level field of depth d (1 to 5): "一级类型" … "五级类型".
QString LevelField(int depth);

// Whether 产品分类 holds a row whose first levels are `parentPath` and whose next level is `name` (rows
// further below a category of that name count too).
bool CategoryExists(db::Database& db, const QStringList& parentPath, const QString& name);
// One row of 产品分类 for the path, " " in every deeper level.
void SaveCategory(db::Database& db, const QStringList& path);

// Where a new category goes: below the selected one, or beside it (below the selected one's parent).
enum class NewCategoryPlace { Below, Beside };

// Why a new category is not written, with the message that says so.
struct CategoryAddRefusal {
    enum class Kind { LastLevel, ReservedName, Exists } kind;
    QString message;
};

// The refusal of a category below one of the fifth (last) level; nothing for a shallower one.
[[nodiscard]] std::optional<CategoryAddRefusal> RefuseBelow(const QStringList& selectedPath);
// Writes the category `name` below or beside the one at `selectedPath` (not empty) unless it is refused:
// below the last level, the fixed root's name, or a name its parent already holds. Throws db::DbError.
[[nodiscard]] std::optional<CategoryAddRefusal> AddCategory(db::Database& db, const QStringList& selectedPath,
                                                            NewCategoryPlace place, const QString& name);
// Whether 产品明细 holds a product in the category or below it.
bool CategoryHoldsProducts(db::Database& db, const QStringList& path);
// Deletes the rows of 产品分类 of the category and below it (identical copies too); the number deleted.
int DeleteCategoryRows(db::Database& db, const QStringList& path);

// The four tables whose renames and moves the shops replay, in the order a rename logs them.
const QStringList& LoggedTables();
// The six tables a rename changes, in order.
const QStringList& RenamedTables();

// "UPDATE <table> SET <level field of the path's depth>='<new name>' WHERE ... " (the old path, one
// trailing blank), quotes doubled: the statement a shop replays, and its text.
exchange::ChangeStatement RenameStatement(const QString& table, const QStringList& path,
                                          const QString& newName);
QString RenameLogText(const QString& table, const QStringList& path, const QString& newName);

// The registry's tables that draw products from 产品明细 (属性.调入表), trimmed, each checked against the
// schema (throws db::DbError for a name that is no table), in the registry's grouping order.
QStringList ProductSourceTables(db::Database& db);

enum class ChangeOutcome {
    Done,         // written; the journal flag reads "1"
    BackupFailed, // the journal copy failed: nothing written, the user told
    Ended,        // a fatal message was shown and the program ended; everything rolled back
};

// Renames the category at `path` to `newName` as one guarded change: the journal copy, the flag "0"; in
// one transaction the six tables, the four change-log entries when `logForShops`, the stock check of the
// products now carrying the name at that level; the flag "1". A failure rolls all of it back and ends the
// program with the flag at "0" (the next start puts the copy back).
[[nodiscard]] ChangeOutcome RenameCategory(db::Database& db, const QStringList& path, const QString& newName,
                                           bool logForShops, const QDate& workDate);

// What a move takes: one product ("DB") or every product of a category (any other mode).
struct MoveSource {
    QString mode;                            // "DB" or "TR"
    std::optional<core::ProductKey> product; // "DB": the catalogue's current product
    CategoryCondition category;              // "TR": the catalogue's selected node
};

// The target path's five level values: its texts from the top, " " below it.
QStringList TargetLevels(const QStringList& targetPath);
// The statements a move logs, one per table: "UPDATE t SET 一级类型='X',...,五级类型=' '" + the source's
// condition (a product's eight key fields; a category's levels and one trailing blank), and their texts.
exchange::ChangeStatement MoveStatement(const QString& table, const QStringList& targetPath,
                                        const MoveSource& source);
QString MoveLogText(const QString& table, const QStringList& targetPath, const MoveSource& source);

// Moves the products as one guarded change: the registry's tables and 产品明细 get all five levels of the
// target, the four logged tables' statements go to the change log when `logForShops` (产品明细 last), the
// stock check of the target's products; then the flag "1". Failures end the program as a rename does.
[[nodiscard]] ChangeOutcome ReclassifyProducts(db::Database& db, const MoveSource& source,
                                               const QStringList& targetPath, bool logForShops,
                                               const QDate& workDate);

} // namespace catalogue
