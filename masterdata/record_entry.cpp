/*
 * Checks what the record entry dialog's boxes hold and stores it. CheckEntries or
 * CheckStoreEntries turns the entries, one per shown field, into an EntryCheck: either a refusal
 * or the values to store. AddRecord inserts those values as a new row. MakeRecordChange and
 * WriteRecord describe and write a change of an existing row, found by rowid. The product table is
 * special throughout: its five leading category columns are hidden, its figures are forced to 0 on
 * checking and skipped on writing, and its name, specification and unit together form a key that
 * may not repeat. Table names are trimmed before they are compared or used.
 */
#include "masterdata/record_entry.h"

#include "core/product_key.h"
#include "core/schema_names.h"
#include "dialogs/new_row_defaults.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb.h"

namespace masterdata {
namespace {

// Number fields of a product whose entered text is replaced by "0" before it is read.
const QStringList ProductFigures{QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("总价")};
// The three fields whose combination identifies a product in both duplicate checks.
const QStringList ProductNameFields{QStringLiteral("产品名称"), QStringLiteral("规格型号"),
                                    QStringLiteral("单位")};

bool isNumber(db::FieldType t) {
    return t == db::FieldType::Double || t == db::FieldType::Long;
}

// -1 when the field is not among the given fields; callers take that as a field that is not shown.
int indexOf(const db::ColumnList& fields, const QString& name) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name) return static_cast<int>(i);
    return -1;
}

// The text a blank or trimmed entry is stored as.
QString stored(const QString& text) {
    // For example "  ab " is stored as "ab", and "   " as the single blank " ".
    return vb::BlankIfEmpty(vb::Trim(text));
}

EntryCheck refuse(const QString& message, prompts::Icon icon, int field, bool blink = false) {
    EntryCheck c;
    c.message = message;
    c.icon = icon;
    c.field = field;
    c.blink = blink;
    return c;
}

// A quote or more than 120 characters in any box but a date picker, the first in box order.
EntryCheck checkTexts(const db::ColumnList& fields, const std::vector<Entry>& entries) {
    // Stops at the shorter of the two lists. The quote check comes first, so a 130-character text
    // that holds a quote gets QuoteRefusal.
    for (size_t i = 0; i < fields.size() && i < entries.size(); ++i) {
        if (fields[i].type == db::FieldType::Date) continue;
        const QString& text = entries[i].text;
        if (text.contains(u'\'')) return refuse(QuoteRefusal, prompts::Icon::Error, static_cast<int>(i));
        // 121 characters or more are refused.
        if (text.size() > MaxEntryLength)
            return refuse(LengthRefusal, prompts::Icon::Error, static_cast<int>(i));
    }
    return {};
}

// The row's values by field name.
QVariantMap rowValues(db::Database& db, const QString& table, qint64 rowId) {
    const QString q = db.checkedTable(table);
    const auto names = db.columnNames(table);
    // A row that no longer exists is reported as error 3021, the same code the dialog uses for a
    // missing row.
    const auto rows = db.rows(QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(q), {rowId});
    if (rows.empty()) throw db::DbError(3021, QStringLiteral("无当前记录。"));
    QVariantMap out;
    // Maps the SELECT * positions onto the names in columnNames order.
    for (int i = 0; i < names.size(); ++i)
        out.insert(names[i], rows.front().value(i));
    return out;
}

// A change may not give the row the key of another row.
EntryCheck checkKeyNotTaken(db::Database& db, const QString& table, const db::ColumnList& fields,
                            const QVariantList& values, qint64 rowId) {
    const QVariantMap old = rowValues(db, table, rowId);
    const QString q = db.checkedTable(table);
    auto changed = [&](int i) {
        // Compares as text; a field that is not shown (-1) always counts as unchanged.
        return i >= 0 && old.value(fields[i].name).toString() != values[i].toString();
    };
    if (table == ProductTable) {
        QVariantList key;
        bool any = false;
        for (const QString& f : ProductNameFields) {
            const int i = indexOf(fields, f);
            // If any key field is not shown, the product's key cannot be checked and the change
            // passes.
            if (i < 0) return {};
            any = any || changed(i);
            key << values[i];
        }
        // A change that leaves all three key fields as they were is never refused here.
        if (!any) return {};
        key << rowId;
        // rowid<>? keeps the row itself from counting as a clash.
        const int others = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE 产品名称=? AND "
                                                    "规格型号=? AND 单位=? AND rowid<>?")
                                         .arg(core::tables::Products),
                                     key)
                               .toInt();
        // Focus goes to the first shown field.
        return others > 0 ? refuse(ProductKeyTakenRefusal, prompts::Icon::Question, 0) : EntryCheck{};
    }
    // The fields that other tables take their values from: the trimmed 调入字段 of every 调入表 row
    // naming this table.
    const QStringList fed =
        db.column(QStringLiteral("SELECT DISTINCT Trim(调入字段) FROM %1 WHERE Trim(调入表)=?")
                      .arg(core::tables::InputSources),
                  {table});
    for (size_t i = 0; i < fields.size(); ++i) {
        const int k = static_cast<int>(i);
        // Only text fields that other tables draw on and whose value the change alters can clash.
        if (fields[i].type != db::FieldType::Text || !fed.contains(fields[i].name) || !changed(k)) continue;
        const int others = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2=? AND rowid<>?")
                                         .arg(q, db.checkedColumn(table, fields[i].name)),
                                     {values[k], rowId})
                               .toInt();
        // The first clash in field order is returned, with the focus on that field.
        if (others > 0)
            return refuse(QStringLiteral("%1中已有%2为“%3”的资料，不能修改成相同的内容！")
                              .arg(table, fields[i].name, values[k].toString()),
                          prompts::Icon::Question, k);
    }
    return {};
}

} // namespace

int HiddenFieldCount(const QString& table) {
    return vb::Trim(table) == ProductTable ? 5 : 0;
}

db::ColumnList ShownFields(db::Database& db, const QString& table) {
    const db::ColumnList all = db.columns(vb::Trim(table));
    const int hidden = HiddenFieldCount(table);
    // qMin keeps a table with fewer columns than the hidden count from going past its end.
    return db::ColumnList(all.begin() + qMin<size_t>(hidden, all.size()), all.end());
}

bool IsRequired(db::Database& db, const QString& table, const QString& field) {
    // Required as soon as any row of the required-fields table names this table and field, both
    // trimmed.
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE 表名称=? AND 字段名称=?")
                         .arg(core::tables::RequiredFields),
                     {vb::Trim(table), vb::Trim(field)})
               .toInt() > 0;
}

EntryCheck CheckEntries(db::Database& db, const QString& tableName, const db::ColumnList& fields,
                        const std::vector<Entry>& entries, std::optional<qint64> changedRowId) {
    const QString table = vb::Trim(tableName);
    const bool product = table == ProductTable;
    // An entry missing past the end reads as empty text and a null date.
    auto entry = [&](size_t i) { return i < entries.size() ? entries[i] : Entry{}; };

    // Quotes and overlong texts in every box are refused before any required or duplicate check.
    if (EntryCheck refused = checkTexts(fields, entries); !refused.passed()) return refused;

    // Only a new product gets this check. The key is built from the stored forms, so a blank entry
    // matches a stored " ".
    if (product && !changedRowId) {
        QVariantList key;
        for (const QString& f : ProductNameFields) {
            const int i = indexOf(fields, f);
            key << stored(i < 0 ? QString() : entry(i).text);
        }
        const int existing =
            db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE 产品名称=? AND 规格型号=? AND 单位=?")
                          .arg(core::tables::Products),
                      key)
                .toInt();
        // Field -1: the dialog focuses no box for this refusal.
        if (existing > 0) return refuse(DuplicateProductRefusal, prompts::Icon::Question, -1);
    }

    EntryCheck out;
    for (size_t i = 0; i < fields.size(); ++i) {
        const db::ColumnDef& f = fields[i];
        const int k = static_cast<int>(i);
        if (f.type == db::FieldType::Date) {
            out.values << entry(i).date;
        } else if (isNumber(f.type)) {
            // A product's stock, price and value come from documents only.
            const QString text =
                product && ProductFigures.contains(f.name) ? QStringLiteral("0") : entry(i).text;
            // For a product, "abc" typed in 单价 is read as "0", because the figure is forced first.
            const vb::NumberReading read = vb::ReadNumber(vb::Trim(text));
            const double n = read.value;
            // Refused when the text is no number, or when it reads 0 for a required field: "0" in
            // a required field is refused like a bad entry. Both refusals blink.
            if (!read.ok() || (n == 0 && IsRequired(db, table, f.name))) {
                EntryCheck c = refuse(QStringLiteral("请正确输入：") + f.name + QStringLiteral("的数值！"),
                                      prompts::Icon::Question, k, true);
                c.number = true;
                return c;
            }
            out.values << n;
        } else {
            const QString text = vb::Trim(entry(i).text);
            // A required text field is refused only when it is empty after trimming.
            if (text.isEmpty() && IsRequired(db, table, f.name))
                return refuse(QStringLiteral("请正确输入：") + f.name + QStringLiteral("的值！"),
                              prompts::Icon::Question, k, true);
            out.values << stored(text);
        }
    }

    // The key-clash check runs only for a change, and only on values that passed every other
    // check.
    if (changedRowId) {
        EntryCheck taken = checkKeyNotTaken(db, table, fields, out.values, *changedRowId);
        if (!taken.passed()) return taken;
    }
    return out;
}

EntryCheck CheckStoreEntries(const db::ColumnList& fields, const std::vector<Entry>& entries) {
    if (EntryCheck refused = checkTexts(fields, entries); !refused.passed()) return refused;
    auto entry = [&](size_t i) { return i < entries.size() ? entries[i] : Entry{}; };
    EntryCheck out;
    for (size_t i = 0; i < fields.size(); ++i) {
        const db::ColumnDef& f = fields[i];
        if (f.type == db::FieldType::Date) {
            out.values << entry(i).date;
        } else if (isNumber(f.type)) {
            // "12.5kg" stores 12.5 and letters alone 0; only "1e309", "1,00" and the like are refused.
            const vb::NumberReading read = vb::ReadNumber(entry(i).text);
            if (!read.ok()) {
                EntryCheck c = refuse(QStringLiteral("请正确输入：") + f.name + QStringLiteral("的数值！"),
                                      prompts::Icon::Question, static_cast<int>(i));
                c.number = true;
                return c;
            }
            out.values << read.value;
        } else {
            out.values << stored(entry(i).text);
        }
    }
    return out;
}

// Finds the first non-blank slot among 1 to 5 and takes five slots from there. Slots past the end
// are blank. For example, the path ["", "", "食品", "饮料", "茶"] starts at slot 3 and gives 食品, 饮料, 茶,
// " ", " ".
QStringList CategoryLevels(const QStringList& path) {
    auto slot = [&](int s) { return s >= 1 && s <= path.size() ? path[s - 1] : QString(); };
    for (int s = 1; s <= 5; ++s)
        if (!vb::Trim(slot(s)).isEmpty()) {
            QStringList levels;
            for (int k = 0; k < 5; ++k) {
                const QString v = slot(s + k);
                levels << vb::BlankIfEmpty(v);
            }
            return levels;
        }
    // All of slots 1 to 5 are blank: AddRecord then sets no category level.
    return {};
}

qint64 AddRecord(db::Database& db, const QString& tableName, const db::ColumnList& fields,
                 const QVariantList& values, const QStringList& cataloguePath) {
    const QString table = vb::Trim(tableName);
    db::Transaction t(db);
    // The filter 1=0 loads no rows; the recordset only serves to add one with its defaults.
    db::Recordset rs = db.table(table, QStringLiteral("1=0"));
    dialogs::AddNewWithDefaults(&rs);
    // The defaults could not put the recordset into add mode; this is reported as 3021, and the
    // transaction is not committed.
    if (rs.editMode() != db::Recordset::EditMode::Add)
        throw db::DbError(3021, QStringLiteral("不能增加记录。"));
    if (table == ProductTable) {
        const QStringList levels = CategoryLevels(cataloguePath);
        // The levels go into the first five ProductKey columns, before the shown fields are set.
        for (int k = 0; k < levels.size(); ++k)
            rs.setValue(core::ProductKey::columns()[k], levels[k]);
    }
    for (size_t i = 0; i < fields.size(); ++i)
        rs.setValue(fields[i].name, values.value(static_cast<int>(i)));
    rs.update();
    // The rowid is read after update and before the commit.
    const qint64 id = rs.rowId();
    t.commit();
    return id;
}

RecordChange MakeRecordChange(db::Database& db, const QString& tableName, qint64 rowId,
                              const db::ColumnList& fields, const QVariantList& values) {
    const QString table = vb::Trim(tableName);
    const QVariantMap old = rowValues(db, table, rowId);
    RecordChange change;
    change.table = table;
    change.fields = fields;
    for (const auto& f : fields)
        change.oldValues << old.value(f.name);
    change.newValues = values;
    if (table == ProductTable) {
        QStringList k;
        for (const QString& c : core::ProductKey::columns())
            k << old.value(c).toString();
        // The old key takes the row's eight ProductKey columns in columns() order.
        change.oldKey = {k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7]};
    }
    return change;
}

void WriteRecord(db::Database& db, const QString& tableName, qint64 rowId, const db::ColumnList& fields,
                 const QVariantList& values) {
    const QString table = vb::Trim(tableName);
    QStringList sets;
    QVariantList params;
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& f = fields[i];
        // A product's number fields other than 最低库存量 are skipped, so the "0" the check put in for
        // its figures never overwrites the stock.
        if (table == ProductTable && isNumber(f.type) && f.name != QStringLiteral("最低库存量")) continue;
        sets << db.checkedColumn(table, f.name) + QStringLiteral("=?");
        params << values.value(static_cast<int>(i));
    }
    // With nothing to set, no statement runs.
    if (sets.isEmpty()) return;
    params << rowId;
    // Table and column names go through checkedTable and checkedColumn; the values are bound as
    // parameters.
    db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(db.checkedTable(table), sets.join(u',')),
            params);
}

} // namespace masterdata
