// The catalogue's product commands: adds, the change of the current product, its category in words, its
// stock per warehouse, a warehouse's stock, print, export and the low-stock list.
#include "catalogue/product_catalogue.h"
#include "catalogue/product_commands.h"
#include "catalogue/product_pick.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/ui/value_target.h"
#include "core/window_openers.h"
#include "dialogs/pick_list_dialog.h"
#include "masterdata/record_entry_dialog.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"
#include "stocklists/scratch_list.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace catalogue {
namespace {

// Grid columns read by position. Columns 0 to 4 are the category levels and columns 0 to 7 form
// the product key.
constexpr int NameColumn = 5;
constexpr int UnitColumn = 7;
constexpr int MinStockColumn = 11;
constexpr int RemarkColumn = 12;

using core::tell;

using core::ask;

// Counts every node in the tree, at every depth.
int nodeCount(QTreeWidget* tree) {
    int nodes = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++nodes;
    return nodes;
}

// The current row's values of columns 0 to `count` - 1, as stored.
QVariantList currentValues(ui::DataGrid* grid, int count) {
    QVariantList values;
    const int row = grid->currentRow();
    for (int c = 0; c < count; ++c)
        values << grid->recordset().valueAt(row, c);
    return values;
}

QStringList currentLevels(ui::DataGrid* grid) {
    QStringList levels;
    for (const QVariant& v : currentValues(grid, 5))
        levels << v.toString();
    return levels;
}

// The target table and the modify flag go through the hand-over before the dialog is built: a row
// id means a change, no id means an add.
void showRecordEntry(QWidget* owner, std::optional<qint64> rowToChange = std::nullopt) {
    auto& h = core::handOver();
    h.RecordTable = ProductTable;
    h.RecordModifyMode = rowToChange.has_value();
    masterdata::RecordEntryDialog dialog(owner, rowToChange);
    ui::showModal(&dialog);
}

} // namespace

void ProductCatalogue::AddProduct() {
    if (!core::requireFullRights()) return;
    ShowCategoryProducts();
    // The add starts without a preset product name.
    addUnderSelectedNode(QString());
}

void ProductCatalogue::Add_CP_Click() {
    if (!core::requireFullRights()) return;
    // The selection of the tree decides, as for the toolbar's "增加": a command on a product row may have
    // left the row's own levels in the path.
    ShowCategoryProducts();
    const QTreeWidgetItem* node = TreeView1->currentItem();
    // The node's text is offered as the name, and the grid gets focus only when a categorised add
    // went ahead.
    if (addUnderSelectedNode(node ? node->text(0) : QString())) DBGrid1->setFocus();
}

bool ProductCatalogue::addUnderSelectedNode(const QString& offeredName) {
    auto& h = core::handOver();
    // Cleared first so an earlier preset name is never reused.
    h.PresetProductName.clear();
    const QStringList path = SelectedNodePath(h.CataloguePath);
    if (path.isEmpty()) return false; // no node selected: a product without a category is never stored
    // Under the unclassified root, or in a tree of one node or none, the entry dialog opens
    // without the question or a preset name, and the result is false.
    const bool root = vb::Trim(path.last()) == UnclassifiedRoot || nodeCount(TreeView1) <= 1;
    if (!root) {
        if (!ask(AddProductQuestion(path))) return false;
        h.PresetProductName = offeredName;
    }
    showRecordEntry(this);
    ShowCategoryProducts();
    return !root;
}

void ProductCatalogue::Add_FN_Click() {
    tell(CategoryHintText);
}

void ProductCatalogue::Append_size_Click() {
    if (DBGrid1->currentRow() < 0) return;
    if (!core::requireFullRights()) return;
    auto& h = core::handOver();
    // The new product takes the current row's own five levels.
    const QStringList levels = currentLevels(DBGrid1);
    // Pads the handed-over path with spaces up to ten slots, so that slots 0 to 4 always exist.
    // value(i) gives an empty string for a missing level.
    while (h.CataloguePath.size() < 10)
        h.CataloguePath << QStringLiteral(" ");
    for (int i = 0; i < 5; ++i)
        h.CataloguePath[i] = levels.value(i);
    // A product whose fifth level is the unclassified root, or whose first level is blank, cannot
    // take a new size. The blank case points the user to the add button instead.
    if (vb::Trim(levels.value(4)) == UnclassifiedRoot) {
        tell(WrongSizeCategoryText);
        return;
    }
    if (vb::Trim(levels.value(0)).isEmpty()) {
        tell(UseAddButtonText);
        ShowCategoryProducts();
        return;
    }
    // The row's category is shown in the question joined with "—".
    if (!ask(AddProductQuestion({vb::Trim(RowCategoryPath(levels).join(QStringLiteral("—")))}))) return;
    // Offered only now: a No leaves no values behind for the next add.
    h.PresetProductName = vb::Trim(DBGrid1->currentText(NameColumn));
    h.PresetUnit = vb::Trim(DBGrid1->currentText(UnitColumn));
    h.PresetMinStock = vb::Trim(DBGrid1->currentText(MinStockColumn));
    h.PresetRemark = vb::Trim(DBGrid1->currentText(RemarkColumn));
    showRecordEntry(this);
    ShowCategoryProducts();
}

void ProductCatalogue::ModifyProduct() {
    // Works only when the catalogue was opened from the menu.
    if (!fromMenu_) return;
    if (!core::requireFullRights()) return;
    if (DBGrid1->rowCount() == 0 || DBGrid1->currentRow() < 0) {
        tell(NoProductsToChangeText);
        return;
    }
    // The dialog changes the row it is given; the list then reads that row again and stays on it.
    showRecordEntry(this, DBGrid1->currentRowId());
    DBGrid1->reread();
}

void ProductCatalogue::look_lx_Click() {
    if (DBGrid1->currentRow() < 0) return;
    tell(CategoryOfProductText(currentLevels(DBGrid1), DBGrid1->currentText(NameColumn)));
}

void ProductCatalogue::ShowDistribution() {
    if (DBGrid1->rowCount() == 0 || DBGrid1->currentRow() < 0) {
        tell(NoDistributionText, prompts::Icon::Exclamation);
        return;
    }
    // The eight-column key of the current product reaches the distribution window through the
    // hand-over.
    core::handOver().DistributionKey = ProductKeyOfRow(currentValues(DBGrid1, 8));
    core::openRegisteredWindow(DistributionWindowName, this);
}

void ProductCatalogue::ShowWarehouseStock() {
    auto& h = core::handOver();
    QString chosen;
    h.SourceTable = core::tables::Warehouses;
    h.SourceField = core::columns::WarehouseName;
    // The pick list offers the warehouse table's name column. A cancelled or empty pick opens no
    // window, and focus returns to the grid either way.
    dialogs::ShowPickList(this,
                          core::ui::ValueTarget([&chosen](const QVariant& v) { chosen = v.toString(); }));
    if (!chosen.isEmpty()) {
        h.StockListWarehouse = chosen;
        core::openRegisteredWindow(WarehouseStockWindowName, this);
    }
    DBGrid1->setFocus();
}

void ProductCatalogue::PrintList() {
    if (DBGrid1->rowCount() == 0) {
        tell(NothingToPrintText);
        return;
    }
    auto& h = core::handOver();
    h.PrintTable = ProductTable;
    // Printing and the export below both hand over ListSource, the SQL behind the current list.
    h.PrintSql = ListSource;
    core::openRegisteredWindow(stocklists::PrintWindowName, this);
}

void ProductCatalogue::Menu_To_Excel_To_Click() {
    core::handOver().ExportSql = ListSource;
    core::openRegisteredWindow(stocklists::ExportWindowName, this);
}

void ProductCatalogue::Menu_To_Excel_If_Click() {
    auto& h = core::handOver();
    h.QueryExportMode = true;
    h.QueryTable = ProductTable;
    core::openRegisteredWindow(ConditionQueryWindowName, this);
}

void ProductCatalogue::Toolbar2_ButtonClick() {
    auto& s = core::session();
    if (!s.Db) return;
    auto& h = core::handOver();
    try {
        // The low-stock query is built before the window opens. A database error shows its code
        // and opens nothing.
        h.QueryParts = LowStockQuery(*s.Db);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    h.QueryTable = ProductTable;
    core::openRegisteredWindow(QueryResultsWindowName, this);
}

void ProductCatalogue::Ware_Svalue_If_Click() {
    auto& s = core::session();
    if (!s.Db) return;
    auto& h = core::handOver();
    try {
        h.QueryConditionSuffix = LowStockSuffix(*s.Db);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    h.QueryTable = ProductTable;
    core::openRegisteredWindow(ConditionQueryWindowName, this);
    // The suffix is cleared once openRegisteredWindow returns, so later condition queries open
    // without it.
    h.QueryConditionSuffix = {};
}

} // namespace catalogue
