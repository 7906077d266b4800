#pragma once
// What the pick list offers and what a choice in it writes: the values of one field of one table
// (or the designer's four type words), partners by kind, and the rules that decide a choice.
#include "core/schema_names.h"
#include "core/value_dialog_options.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace db {
class Database;
}

namespace dialogs {

inline const QString& TypeListSource = core::tables::DataTypes;
inline const QString& PartnerTable = core::tables::Partners;

// What a typed search text writes when it is no number for a Double field: only a value the source table
// holds (`LookedUp`), or the text as typed (`AsTyped`: the condition query's value boxes).
enum class TypedText { LookedUp, AsTyped };

// The four type words of the user-table designer, in their order.
QStringList DataTypeWords();

// Whether the source table exists and holds rows.
enum class PickSourceState { Missing, Empty, Filled };
PickSourceState pickSourceState(db::Database& db, const QString& table);

// The partner kind a filter names: its first four characters ("供货单位(&Z)" reads "供货单位").
QString PartnerKindOf(const QString& customerFilter);

// The list's entries: the values of `field`, trimmed, blanks left out; one per distinct value in
// ascending order, or every row's value in table order for a Memo field. With a partner kind, only the
// rows of 客户资料 whose 性质 is that kind. Throws db::DbError when the table or the field is missing.
QStringList PickListValues(db::Database& db, const QString& table, const QString& field,
                           const std::optional<QString>& partnerKind = std::nullopt);

// The word that refuses a search text for a Double field whose number cannot be read
// (vb::ReadNumber: "1,00", "1e309"); empty when the choice may go on.
QString PickedNumberRefusal(db::Database& db, const QString& table, const QString& field,
                            const QString& searchText);
// What a choice writes, if anything. An empty search text lets the list's selected entry through;
// a Double field takes the number of the search text as a typed number reads (nothing when it does not
// read); otherwise the text is written as typed
// or only when the table holds it, as `typed` says.
std::optional<QVariant> PickedValue(db::Database& db, const QString& table, const QString& field,
                                    const QString& searchText, const std::optional<QString>& listEntry,
                                    TypedText typed = TypedText::LookedUp);

// The window that adds rows to a source table: from the offer made for an empty table, or from the
// "增加" button, as the options list them (head office's differ for 产品明细 and the two settlement-method
// tables, the shop's offer fewer).
enum class AddRowsWindow { None, TableBrowser, ProductCatalogue };
AddRowsWindow AddRowsWindowFor(const QString& table, bool emptyTableOffer,
                               const core::PickListOptions& options = {});
// The name the window is registered under ("BaseDataBrowser", "ProductCatalogue").
QString addRowsWindowName(AddRowsWindow window);

// The question asked when the source table has no rows.
QString EmptySourceQuestion(const QString& table);

} // namespace dialogs
