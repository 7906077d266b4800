#pragma once
// Tables the operator designs himself: the field count of a new design, the designer's scratch file,
// the checks of field and table names, and creating, listing and deleting the tables "用户自建_<name>".
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace masterdata {

inline const QString UserTablePrefix = QStringLiteral("用户自建_");
inline const QString FieldDesignFile = QStringLiteral("数据库字段表.mdb");
inline const QString FieldDesignTable = QStringLiteral("新建表字段数");
inline const QString NewTableTitle = QStringLiteral("新建数据表");
inline const QString FieldCountRefusal = QStringLiteral("请正确输入新建数据表的字段数目(注:应不大于30)!");
constexpr int MaxUserFields = 30;
// The longest name of a field or of a whole table, prefix included, that the books' files accept.
constexpr int MaxNameLength = 64;

// The answer to "请输入字段数目": an empty answer ends the command silently, a value outside 1 to 30 is
// refused, otherwise the number of fields is the whole part of the value.
struct FieldCount {
    enum class Kind { Silent, Refused, Count } kind = Kind::Silent;
    int count = 0;
};
FieldCount ReadFieldCount(const QString& answer);

// `dataPath` + "数据库字段表.mdb"
QString FieldDesignPath(const QString& dataPath);

// Opens the scratch file (made when missing) and makes its design table afresh: `count` Text fields
// 字段1 to 字段<count> and two empty rows, row 1 for the field names and row 2 for their type words.
std::unique_ptr<db::Database> PrepareFieldDesign(const QString& dataPath, int count);

// The design table's cells: row 1 (names) and row 2 (type words), field by field; null where never filled.
struct FieldDesignCells {
    QVariantList names;
    QVariantList types;
};
FieldDesignCells ReadFieldDesign(db::Database& scratch);

// The four type words of the designer and the column type each gives.
QStringList TypeWords();
// "请正确选择“字段类型”如：" and the four words, each on its own line after three spaces.
QString TypeWordsMessage();

// A design checked: the columns to create, or the message that refuses it and the cell to go to: the
// row of names or of types, and the field (0-based; -1 when the current field stays).
struct [[nodiscard]] DesignCheck {
    enum class Row { Names, Types };
    db::ColumnList columns;
    QString refusal;
    Row row = Row::Names;
    int field = -1;
    bool ok() const { return refusal.isEmpty(); }
};
DesignCheck CheckFieldDesign(const FieldDesignCells& cells);

// "用户自建_" + the trimmed reply.
QString UserTableName(const QString& reply);
// Why the reply to "请输入新建表的名称!" cannot name a new table (empty, unusable, too long or already a
// table of the database); an empty text when it can.
[[nodiscard]] QString NewTableNameRefusal(db::Database& db, const QString& reply);

// Creates the table with the design's columns in order, names quoted as identifiers.
void CreateUserTable(db::Database& db, const QString& table, const db::ColumnList& columns);

// The user-built tables as the chooser lists them: without the prefix, in the database's own order.
QStringList UserTableNames(db::Database& db);
// Deletes the user-built table listed as `shownName`, with its rows.
void DropUserTable(db::Database& db, const QString& shownName);

} // namespace masterdata
