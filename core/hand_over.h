#pragma once
// The hand-over variables one window sets before it opens another, which reads them on load: what
// to open and in which mode. They keep their values until the next opener or reader changes them.
#include "core/product_key.h"
#include "core/query_parts.h"
#include "platform/db/bound_sql.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace core {

struct HandOver {
    QString DocTypeName; // the document kind of the stock-in and stock-out windows
    bool OpenedFromMenu = false;
    QString AccountAction;  // ledger mode: "增加", "支付" or "收回"
    QString AccountParty;   // the business partner a ledger opens on
    QString BaseTableName;  // the table the table browser shows
    QString CustomerFilter; // partner kind: "销货单位", "供货单位", "其他单位" or "全部单位"
    bool CatalogueMode = false;
    // The stock list (the store's Form47) tracks a product's sales instead of picking it.
    bool ProductQueryMode = false;
    QString ProductQueryTable;            // the one-product list's table ...
    db::BoundSql ProductQueryCondition;   // ... and what it adds to the product's key (" and ...")
    bool CategoryPickMode = false;
    // The category dialog's results as a picker: the chosen node as level tests with their values
    // ("一级类型=? AND 二级类型=?") and the node's own text; empty when nothing was chosen.
    db::BoundSql PickedCategoryCondition;
    QString PickedCategoryText;
    QString ReclassifyMode; // the category dialog as a move target: "DB" one product, "TR" a whole category
    int CashBankKind = -1; // the cash window's preset kind, -1 for none
    QString PresetProductName;
    QString PresetUnit;
    QString PresetMinStock;
    QString PresetRemark;
    QString PrintSetTable; // the print-settings table the print layout window edits

    QString SourceTable; // the pick list's table, or "数据类型" for the designer's type words
    QString SourceField; // the field whose values the pick list offers
    QString EntryText;   // the text the text-entry box starts with
    QString AttrTable;   // the input-source registry key of the field being helped: table ...
    QString AttrField;   // ... and field

    QString RecordTable;           // the table the record entry dialog adds to or changes
    bool RecordModifyMode = false; // true: it changes its opener's current row
    QString ContactCompany;        // the partner whose contacts the contact list shows
    QStringList CataloguePath;     // the catalogue's category path, slots 1 to 10 (index 0 is slot 1)
    QString PrintTable;            // the table whose fields the print window offers; the report title
    db::BoundSql PrintSql;         // the rows to print: a bare table name or a statement with its values
    db::BoundSql ExportSql;        // the statement whose rows are exported, with its values
    QString QueryTable;            // the table the condition query builds its conditions over
    bool QueryExportMode = false;  // the condition query hands its query to the print window
    db::BoundSql QueryConditionSuffix; // added after the condition query's own condition (" AND ...")
    core::QueryParts QueryParts;          // the query the results window shows

    // Grouped totals: the source table, its rows, the group and summed columns; the profit and custom
    // summary switches of the menus and the kind filter a custom summary adds to the user's condition.
    QString SumTable;
    db::BoundSql SumCondition;
    QStringList SumGroupFields;
    QStringList SumValueFields;
    bool ProfitMode = false;
    bool CustomSumFlag = false;
    db::BoundSql CustomSumCondition;

    // The product whose distribution the distribution window shows (Key1 … Key5, KeyName, KeySpec,
    // KeyUnit), and the warehouse whose stock the warehouse stock list shows.
    ProductKey DistributionKey;
    QString StockListWarehouse;
    // The folder the folder chooser hands back, ending in a separator; empty after a cancel.
    QString ChosenFolder;

    QString UserTableMode; // the user-table chooser's mode: "编辑" lists the user-built tables
    QString NewFieldCount; // the trimmed answer to the field-count question of a new user table
    // The table designer's scratch file, open from one new design until the next one replaces it.
    std::unique_ptr<db::Database> FieldDefDb;
};

HandOver& handOver();

// The hand-over values a command sets before it opens its window, each declared once by the field it
// sets: `HandOverValues().set(&HandOver::BaseTableName, tables::Staff)`. A field not named is left alone.
class HandOverValues {
  public:
    template <class T, class V> HandOverValues& set(T HandOver::*field, V value) {
        setters_.push_back([field, v = T(std::move(value))](HandOver& h) { h.*field = v; });
        return *this;
    }
    // Values known only when the command runs (the working month, a column of the file): `compute` sets
    // them then, after the fixed values declared before it.
    HandOverValues& compute(std::function<void(HandOver&)> setter) {
        setters_.push_back(std::move(setter));
        return *this;
    }
    void applyTo(HandOver& h) const {
        for (const auto& set : setters_)
            set(h);
    }

  private:
    std::vector<std::function<void(HandOver&)>> setters_;
};

} // namespace core
