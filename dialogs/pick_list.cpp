/*
 * Works out the pick list's contents and the rules for a choice against a db::Database, without
 * touching any widget. The dialog calls pickSourceState first, then PickListValues, and at a
 * choice PickedNumberRefusal before PickedValue. Table and column names go into SQL only through
 * checkedTable and checkedColumn, while values are bound as parameters. Field types come from the
 * table's column list, and a missing field throws db::DbError with NoSuchObject.
 */
#include "dialogs/pick_list.h"

#include "core/schema_names.h"
#include "core/skipped_steps.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

namespace dialogs {

QStringList DataTypeWords() {
    return {QStringLiteral("字符型"), QStringLiteral("数值型"), QStringLiteral("日期型"),
            QStringLiteral("备注型")};
}

// The probe reads at most one row, so an empty table costs no scan. A null scalar result is read
// as Empty.
PickSourceState pickSourceState(db::Database& db, const QString& table) {
    const QString name = vb::Trim(table);
    if (name.isEmpty() || !db.hasTable(name)) return PickSourceState::Missing;
    const QVariant any =
        db.scalar(QStringLiteral("SELECT 1 FROM ") + db.checkedTable(name) + QStringLiteral(" LIMIT 1"));
    return any.isNull() ? PickSourceState::Empty : PickSourceState::Filled;
}

// Trimming comes first, so " 供货单位(&Z)" with a leading space still gives "供货单位".
QString PartnerKindOf(const QString& customerFilter) {
    return vb::Left(vb::Trim(customerFilter), 4);
}

namespace {

// The first column whose name matches case-insensitively wins. The NoSuchObject code lets callers
// tell a missing field apart from other database failures.
db::FieldType typeOf(db::Database& db, const QString& table, const QString& field) {
    for (const auto& c : db.columns(table))
        if (c.name.compare(field, Qt::CaseInsensitive) == 0) return c.type;
    throw db::DbError(db::NoSuchObject, QStringLiteral("数据表“%1”中没有此字段：%2").arg(table, field));
}

// Whether a choice writes into a Double field; an unknown table or field is none.
bool isDoubleField(db::Database& db, const QString& table, const QString& field) {
    bool isDouble = false;
    // A throw from typeOf is swallowed here and leaves the false start value.
    core::SkipIfFails("pick list choice: field type",
                      [&] { isDouble = typeOf(db, table, field) == db::FieldType::Double; });
    return isDouble;
}

} // namespace

QStringList PickListValues(db::Database& db, const QString& table, const QString& field,
                           const std::optional<QString>& partnerKind) {
    // These calls run before the query is built, so a missing table or column throws here rather
    // than from the query.
    const QString t = db.checkedTable(table);
    const QString f = db.checkedColumn(table, field);
    const bool memo = typeOf(db, table, field) == db::FieldType::Memo;
    QString sql = QStringLiteral("SELECT ") + f + QStringLiteral(" FROM ") + t;
    QVariantList params;
    // Only the kind is bound as a parameter; the 性质 column name is checked like the others.
    if (partnerKind) {
        sql += QStringLiteral(" WHERE ") + db.checkedColumn(table, QStringLiteral("性质")) +
               QStringLiteral(" = ?");
        params << *partnerKind;
    }
    // GROUP BY gives one row per distinct stored value, but a Memo field keeps every row in
    // insertion order.
    sql += memo ? QStringLiteral(" ORDER BY rowid")
                : QStringLiteral(" GROUP BY ") + f + QStringLiteral(" ORDER BY ") + f;
    QStringList out;
    for (const auto& row : db.rows(sql, params)) {
        const QString v = vb::Trim(row.value(0).toString());
        if (!v.isEmpty()) out << v;
    }
    return out;
}

QString PickedNumberRefusal(db::Database& db, const QString& table, const QString& field,
                            const QString& searchText) {
    // A blank text is never refused. A text that reads as a number is let through before any
    // column lookup, so for "12" the table is not queried. "1,00" on a Double field gets
    // UnreadableNumberText filled with the text, and any other failed reading gets "请正确输入数量".
    const QString text = vb::Trim(searchText);
    if (text.isEmpty()) return {};
    const vb::NumberReading n = vb::ReadNumber(text);
    if (n.ok() || !isDoubleField(db, table, field)) return {};
    return n.kind == vb::NumberReading::Kind::Unreadable ? vb::UnreadableNumberText.arg(text)
                                                         : QStringLiteral("请正确输入数量");
}

std::optional<QVariant> PickedValue(db::Database& db, const QString& table, const QString& field,
                                    const QString& searchText, const std::optional<QString>& listEntry,
                                    TypedText typed) {
    // Only this blank test trims; later branches read, write and look up the text exactly as
    // typed, spaces included.
    if (vb::Trim(searchText).isEmpty()) {
        if (listEntry) return QVariant(*listEntry);
        return std::nullopt;
    }
    if (isDoubleField(db, table, field)) {
        // The dialog refuses unreadable numbers first with PickedNumberRefusal, so this nullopt
        // mostly matters to other callers.
        const vb::NumberReading n = vb::ReadNumber(searchText);
        return n.ok() ? std::optional<QVariant>(n.value) : std::nullopt;
    }
    if (typed == TypedText::AsTyped) return QVariant(searchText);
    // A value that cannot be looked up is not chosen: nothing is written.
    bool found = false;
    // A failed lookup, such as a missing column, leaves found false, so nothing is written.
    core::SkipIfFails("pick list choice: value", [&] {
        found =
            !db.scalar(QStringLiteral("SELECT 1 FROM ") + db.checkedTable(table) + QStringLiteral(" WHERE ") +
                           db.checkedColumn(table, field) + QStringLiteral(" = ? LIMIT 1"),
                       {searchText})
                 .isNull();
    });
    if (found) return QVariant(searchText);
    return std::nullopt;
}

AddRowsWindow AddRowsWindowFor(const QString& table, bool emptyTableOffer,
                               const core::PickListOptions& options) {
    const QString t = vb::Trim(table);
    // The list consulted depends on where the offer comes from. Products with emptyTableOffer true
    // and not in browserForEmptyTable therefore gives None, never the catalogue.
    if ((emptyTableOffer ? options.browserForEmptyTable : options.browserForAdd).contains(t))
        return AddRowsWindow::TableBrowser;
    if (!emptyTableOffer && t == core::tables::Products) return AddRowsWindow::ProductCatalogue;
    return AddRowsWindow::None;
}

QString EmptySourceQuestion(const QString& table) {
    return QStringLiteral("“基础资料”里没有《") + vb::Trim(table) + QStringLiteral("》数据") +
           QStringLiteral("现在设置吗？");
}

// The names must match the ones the windows are registered under, because hasWindowOpener and
// openRegisteredWindow look them up. None gives an empty string.
QString addRowsWindowName(AddRowsWindow window) {
    switch (window) {
    case AddRowsWindow::TableBrowser:
        return QStringLiteral("BaseDataBrowser");
    case AddRowsWindow::ProductCatalogue:
        return QStringLiteral("ProductCatalogue");
    case AddRowsWindow::None:
        break;
    }
    return QString();
}

} // namespace dialogs
