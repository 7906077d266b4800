/*
 * Shows, in a modal dialog, one product's stock in each warehouse: loading rebuilds the
 * distribution scratch table for the product in the hand-over's DistributionKey, and the grid
 * lists its rows with nonzero stock. The toolbar prints and exports that table, or opens the stock
 * list of the current row's warehouse. The key is read on load and cleared when the dialog is
 * destroyed, so each opening needs its caller to set it first. ShowProductDistribution builds the
 * dialog on the stack and shows it only when loading succeeded.
 */
#include "stocklists/product_distribution.h"

#include "company/disk_guard.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/window_setup.h"
#include "stock/stock_distribution.h"
#include "stocklists/scratch_list.h"
#include "stocklists/warehouse_stock_list.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace stocklists {

// Built once and shared by the grid and by print, so the printed rows are the ones shown; rows
// with 0 in stock are left out of both.
const db::BoundSql& ProductDistribution::listStatement() {
    static const db::BoundSql s{QStringLiteral("SELECT * FROM ") + core::tables::StockDistribution +
                                    QStringLiteral(" WHERE 库存量<>0"),
                                {}};
    return s;
}

ProductDistribution::ProductDistribution(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form46"));
    setWindowTitle(QStringLiteral("产品分布状况"));
    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->addButton(QStringLiteral("line1"), QString());
    // Print and export are enabled only when their windows are registered; otherwise the button
    // stays visible but disabled.
    Toolbar1->addButton(QStringLiteral("print"), QStringLiteral("打印"), QStringLiteral("打印表格内容"))
        ->setEnabled(core::hasWindowOpener(PrintWindowName));
    Toolbar1->addButton(QStringLiteral("TabToExcel"), QStringLiteral("导出"), QStringLiteral("导出到EXCEL"))
        ->setEnabled(core::hasWindowOpener(ExportWindowName));
    Toolbar1->addButton(QStringLiteral("line3"), QString());
    Toolbar1->addButton(QStringLiteral("add"), QStringLiteral("计算"), QStringLiteral("调出计算器"));
    Toolbar1->addButton(QStringLiteral("Menu_Eof"), QStringLiteral("明细"));
    Toolbar1->addButton(QStringLiteral("quit"), QStringLiteral("退出"), QStringLiteral("退出"));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar1_ButtonClick(k); });
    auto* form = new QFormLayout;
    const char* labels[] = {"产品名称：", "规格型号：", "单位："};
    for (int i = 0; i < 3; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setReadOnly(true);
        // The captions are narrow literals, so they are read as UTF-8 here.
        form->addRow(QString::fromUtf8(labels[i]), Text1[i]);
    }
    Label2 = new QLabel(QStringLiteral("该产品的分布情况如下："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditable(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Toolbar1);
    v->addLayout(form);
    v->addWidget(Label2);
    v->addWidget(DBGrid1, 1);
    setFixedSize(520, 420);
    ui::centreOnScreen(this);
}

// Clearing the key means an opening that sets no new key gets the "choose a product" message
// instead of the previous product.
ProductDistribution::~ProductDistribution() {
    auto& k = core::handOver().DistributionKey;
    k.name.clear();
    k.spec.clear();
    k.unit.clear();
}

bool ProductDistribution::Form_Load() {
    // A failed disk check returns false, so the dialog is never shown.
    if (!company::CheckDiskSpace()) return false;
    auto& s = core::session();
    const core::ProductKey key = core::handOver().DistributionKey;
    Text1[0]->setText(key.name);
    Text1[1]->setText(key.spec);
    Text1[2]->setText(key.unit);
    // The distribution table is not rebuilt and no recordset is set, so the grid stays empty.
    if (key.name.isEmpty()) {
        prompts::prompts().message(QStringLiteral("请正确选要查看分布情况的产品！"),
                                   prompts::Icon::Exclamation, s.AppTitle);
        return true; // opens with the three boxes and an empty list
    }
    try {
        // With no warehouse on file the distribution table is emptied, so no rows from an earlier
        // product remain for print or export.
        if (s.Db->column(
                    QStringLiteral("SELECT 仓库名称 FROM %1 GROUP BY 仓库名称").arg(core::tables::Warehouses))
                .isEmpty()) {
            s.Db->exec(QStringLiteral("DELETE FROM ") + core::tables::StockDistribution);
            prompts::prompts().message(QStringLiteral("还没有仓库档案资料！"), prompts::Icon::Exclamation,
                                       s.AppTitle);
            return false;
        }
        // The rebuild reports failure in its result rather than by throwing, so its error code is
        // read from `failure`; a thrown DbError is caught below.
        const stock::DistributionRebuild rebuilt = stock::RebuildStockDistribution(*s.Db, key);
        if (!rebuilt) {
            core::ShowUnknownError(rebuilt.failure->code());
            return false;
        }
        // The statement has no parameters, so only its text is passed.
        DBGrid1->setRecordset(s.Db->query(listStatement().sql));
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return false;
    }
    return true;
}

void ProductDistribution::Toolbar1_ButtonClick(const QString& key) {
    // When the disk check fails, no toolbar key is handled.
    if (!company::CheckDiskSpace()) return;
    if (key == QLatin1String("add")) {
        dialogs::RunCalculator();
    } else if (key == QLatin1String("print")) {
        // Print gets the same statement as the grid, so only warehouses with stock are printed.
        printScratch(this, core::tables::StockDistribution, listStatement());
    } else if (key == QLatin1String("TabToExcel")) {
        // The workbook takes every warehouse, those at 0 included.
        core::handOver().ExportSql = {QStringLiteral("SELECT * FROM ") + core::tables::StockDistribution, {}};
        core::openRegisteredWindow(ExportWindowName, this);
    } else if (key == QLatin1String("Menu_Eof")) {
        // Without a current row there is no warehouse name to hand over.
        if (DBGrid1->currentRow() < 0) return; // no warehouse to show
        // WarehouseStockList reads this name while loading and clears it when it closes. With no
        // document line passed, its "选取" only closes it.
        core::handOver().StockListWarehouse = DBGrid1->currentText(QStringLiteral("仓库名称"));
        ShowWarehouseStockList(this, nullptr);
    } else if (key == QLatin1String("quit")) {
        // Quitting rejects, which makes showModal in ShowProductDistribution return.
        reject();
    }
}

void ShowProductDistribution(QWidget* owner) {
    // The dialog lives on the stack, so its destructor clears the key as soon as the modal loop
    // ends, or at once when loading fails.
    ProductDistribution w(owner);
    if (w.Form_Load()) ui::showModal(&w);
}

} // namespace stocklists

// The window's meta-object in its own object file: an edition that does not open the window does not link it.
#include "moc_product_distribution.cpp"
