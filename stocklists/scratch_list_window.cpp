/*
 * Base dialog for the summary and profit lists: builds the toolbar and read-only grid and routes
 * toolbar and header clicks to the subclass's pure virtual handlers. It keeps source_, the record
 * source last shown, so print and export use what the grid shows. show sets source_ from a load,
 * sortBy replaces it with a sort statement, and handleListKey dispatches the keys both windows
 * share.
 */
#include "stocklists/scratch_list_window.h"

#include "dialogs/form_helpers.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/window_setup.h"
#include "stocklists/scratch_list.h"

#include <QVBoxLayout>

namespace stocklists {

ScratchListWindow::ScratchListWindow(QWidget* owner, const QString& objectName, const QString& title,
                                     bool withProfit, int width)
    : QDialog(owner) {
    setObjectName(objectName);
    setWindowTitle(title);
    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    addScratchToolbarButtons(Toolbar1, QStringLiteral("print"), withProfit);
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar1_ButtonClick(k); });
    DBGrid2 = new ui::DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setEditable(false);
    connect(DBGrid2, &ui::DataGrid::headClick, this, [this](int c) { DBGrid2_HeadClick(c); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(Toolbar1);
    v->addWidget(DBGrid2, 1);
    setFixedSize(width, 440);
    ui::centreOnScreen(this);
}

void ScratchListWindow::show(const db::BoundSql& source) {
    showScratchRows(DBGrid2, source);
    // source_ is assigned after showScratchRows returns, so a throwing load leaves the previous
    // source.
    source_ = source;
}

void ScratchListWindow::sortBy(const QString& scratch, int column, bool ascending) {
    sortScratchRows(DBGrid2, scratch, column, ascending, source_);
}

bool ScratchListWindow::handleListKey(const QString& key, const QString& scratch) {
    if (key == QLatin1String("Menu_Bof") || key == QLatin1String("Menu_Eof")) {
        // The buttons sort the current column, "Menu_Bof" ascending and "Menu_Eof" descending, and
        // leave the header-click flags as they are.
        sortBy(scratch, DBGrid2->currentColumn(), key == QLatin1String("Menu_Bof"));
    } else if (key == QLatin1String("print")) {
        printScratch(this, scratch, source_);
    } else if (key == QLatin1String("Menu_TO32")) {
        exportScratch(this, source_);
    } else if (key == QLatin1String("add")) {
        dialogs::RunCalculator();
    } else {
        // Keys such as "quit" and "Behalf" fall through to the subclass.
        return false;
    }
    return true;
}

} // namespace stocklists
