/*
 * Holds the checks and database steps behind operator-built tables. A design passes through
 * `PrepareFieldDesign`, which builds a scratch table of count text columns with two blank rows,
 * and then through the designer's grid edits. `ReadFieldDesign` reads the two rows back as name
 * and type cells. `CheckFieldDesign` turns them into a column list or a refusal naming its cell.
 * `NewTableNameRefusal` and `CreateUserTable` then work under the prefixed name. `UserTableNames`
 * and `DropUserTable` strip and add the same prefix, so the picker shows and passes short names.
 */
#include "masterdata/user_tables.h"

#include "platform/os/settings_file.h"
#include "platform/vb/vb.h"

#include <cmath>

namespace masterdata {
namespace {

const QString NoFieldName = QStringLiteral("请正确输入字段的名称！");
const QString RepeatedFieldName = QStringLiteral("请检查您所输入的“字段名称”是否重复！");

// Names the engine keeps for a row's own number: a field of that name would hide it.
const QStringList RowIdNames = {QStringLiteral("rowid"), QStringLiteral("oid"), QStringLiteral("_rowid_")};

// Refuses the characters SQL uses to quote or bracket names, plus control, line-separator and
// paragraph-separator characters.
bool unusableCharacter(QChar c) {
    switch (c.unicode()) {
    case u'[':
    case u']':
    case u'\'':
    case u'"':
    case u'`':
        return true;
    default:
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
               c.category() == QChar::Separator_Paragraph;
    }
}

bool hasUnusableCharacter(const QString& name) {
    for (QChar c : name)
        if (unusableCharacter(c)) return true;
    return false;
}

// Maps by position in `TypeWords`: 字符型 to Text, 数值型 to Double, 日期型 to Date, 备注型 to Memo. The word
// must be one of `TypeWords`, which `CheckFieldDesign` checks before calling.
db::FieldType typeOfWord(const QString& word) {
    static const db::FieldType types[] = {db::FieldType::Text, db::FieldType::Double, db::FieldType::Date,
                                          db::FieldType::Memo};
    return types[TypeWords().indexOf(word)];
}

// Why a trimmed field name cannot be used; empty when it can.
QString fieldNameRefusal(const QString& name) {
    if (hasUnusableCharacter(name))
        return QStringLiteral("字段名称中不能有方括号、引号或控制字符，请重新输入字段的名称！");
    // The length counts UTF-16 code units.
    if (name.size() > MaxNameLength)
        return QStringLiteral("字段名称不能超过%1个字，请重新输入字段的名称！").arg(MaxNameLength);
    // Compared without case, so ROWID or Oid is refused too.
    for (const QString& r : RowIdNames)
        if (name.compare(r, Qt::CaseInsensitive) == 0)
            return QStringLiteral("“%1”是系统保留的名称，请重新输入字段的名称！").arg(name);
    return {};
}

} // namespace

FieldCount ReadFieldCount(const QString& answer) {
    const QString a = vb::Trim(answer);
    // A blank or cancelled answer gives the default `FieldCount`.
    if (a.isEmpty()) return {};
    const vb::NumberReading n = vb::ReadNumber(a);
    const double v = n.value;
    // Non-numbers and values outside 1 to `MaxUserFields` are refused; in range the fraction is
    // dropped, so 3.7 gives 3, while 0.5 is refused.
    if (!n.ok() || v < 1 || v > MaxUserFields) return {FieldCount::Kind::Refused, 0};
    return {FieldCount::Kind::Count, static_cast<int>(std::floor(v))};
}

QString FieldDesignPath(const QString& dataPath) {
    return dataPath + FieldDesignFile;
}

std::unique_ptr<db::Database> PrepareFieldDesign(const QString& dataPath, int count) {
    auto db = db::Database::open(FieldDesignPath(dataPath), os::databasePassword(),
                                 db::Database::Mode::OpenOrCreate);
    db::ColumnList columns;
    // Columns 字段1 to 字段count, all text, since the cells hold names and type words alike.
    for (int k = 1; k <= count; ++k)
        columns.push_back({QStringLiteral("字段") + QString::number(k), db::FieldType::Text});
    db::Transaction t(*db);
    // Any earlier design is dropped and the table rebuilt in one transaction, committed only after
    // both rows exist.
    if (db->hasTable(FieldDesignTable)) db->dropTable(FieldDesignTable);
    db->createTable(FieldDesignTable, columns);
    const QString insert =
        QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(db::Database::quote(FieldDesignTable));
    // Two blank rows: the first takes the field names, the second the type words.
    db->exec(insert);
    db->exec(insert);
    t.commit();
    return db;
}

FieldDesignCells ReadFieldDesign(db::Database& scratch) {
    FieldDesignCells cells;
    const auto rows = scratch.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 2")
                                       .arg(scratch.checkedTable(FieldDesignTable)));
    // Cells are sized by the table's columns, so a missing row gives null cells rather than
    // shorter lists.
    const int n = static_cast<int>(scratch.columns(FieldDesignTable).size());
    for (int k = 0; k < n; ++k) {
        cells.names << (rows.size() > 0 ? rows[0].value(k) : QVariant());
        cells.types << (rows.size() > 1 ? rows[1].value(k) : QVariant());
    }
    return cells;
}

QStringList TypeWords() {
    return {QStringLiteral("字符型"), QStringLiteral("数值型"), QStringLiteral("日期型"),
            QStringLiteral("备注型")};
}

QString TypeWordsMessage() {
    QString text = QStringLiteral("请正确选择“字段类型”如：");
    for (const QString& w : TypeWords())
        text += QStringLiteral("\r   ") + w;
    return text;
}

DesignCheck CheckFieldDesign(const FieldDesignCells& cells) {
    DesignCheck check;
    // Every refusal clears the columns and returns a copy, so a refused check carries no columns.
    auto refuse = [&check](const QString& text, int field, DesignCheck::Row row = DesignCheck::Row::Names) {
        check.refusal = text;
        check.row = row;
        check.field = field;
        check.columns.clear();
        return check;
    };
    if (cells.names.isEmpty()) return refuse(NoFieldName, -1);
    QStringList names;
    for (int k = 0; k < cells.names.size(); ++k) {
        const QVariant& cell = cells.names[k];
        // A never-filled name cell refuses with field -1, so the designer moves nowhere; a cell of
        // spaces refuses at its own field.
        if (cell.isNull()) return refuse(NoFieldName, -1);
        const QString name = vb::Trim(cell.toString());
        if (name.isEmpty()) return refuse(NoFieldName, k);
        if (const QString r = fieldNameRefusal(name); !r.isEmpty()) return refuse(r, k);
        // Duplicates are found after trimming and without case, so Name followed by " name " is
        // refused at the second.
        if (names.contains(name, Qt::CaseInsensitive)) return refuse(RepeatedFieldName, k);
        names << name;
    }
    const QStringList words = TypeWords();
    for (int k = 0; k < names.size(); ++k) {
        // A missing or unlisted type refuses at that field, on the types row.
        const QString word = k < cells.types.size() ? cells.types[k].toString() : QString();
        if (!words.contains(word)) return refuse(TypeWordsMessage(), k, DesignCheck::Row::Types);
        check.columns.push_back({names[k], typeOfWord(word)});
    }
    return check;
}

QString UserTableName(const QString& reply) {
    return UserTablePrefix + vb::Trim(reply);
}

QString NewTableNameRefusal(db::Database& db, const QString& reply) {
    const QString name = vb::Trim(reply);
    if (name.isEmpty()) return QStringLiteral("请正确输入“新建表的名称”！");
    if (hasUnusableCharacter(name))
        return QStringLiteral("新建表的名称中不能有方括号、引号或控制字符，请重新输入新建表名称！");
    // The prefix counts toward `MaxNameLength`, so the typed name may be only that much shorter.
    const int longest = MaxNameLength - static_cast<int>(UserTablePrefix.size());
    if (name.size() > longest)
        return QStringLiteral("新建表的名称不能超过%1个字，请重新输入新建表名称！").arg(longest);
    // Existence is checked on the prefixed name.
    if (db.hasTable(UserTableName(name))) return QStringLiteral("已有此表，请重新输入新建表名称！");
    return {};
}

void CreateUserTable(db::Database& db, const QString& table, const db::ColumnList& columns) {
    db.createTable(table, columns);
}

QStringList UserTableNames(db::Database& db) {
    QStringList out;
    for (const QString& t : db.tables()) {
        const QString name = vb::Trim(t);
        // Table names are trimmed, kept only if they start with the prefix (case-sensitive), and
        // listed without it.
        if (name.startsWith(UserTablePrefix)) out << name.mid(UserTablePrefix.size());
    }
    return out;
}

void DropUserTable(db::Database& db, const QString& shownName) {
    // The name is not trimmed here; the picker trims it before calling.
    db.dropTable(UserTableName(shownName));
}

} // namespace masterdata
