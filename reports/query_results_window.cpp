/*
 * A dialog that shows the rows of the hand-over query in a grid and passes them on to summing,
 * printing and export. Form_Load must run before the dialog is shown: it copies the hand-over
 * QueryParts, makes sure the statement reads its table alone, and loads the grid. Header clicks
 * and the 升序/降序 buttons both go through sortBy. sortBy rebuilds the sorted statement, replaces the
 * rows, and updates source_, which print and export hand on. Summing uses the query's unsorted
 * condition.
 */
#include "reports/query_results_window.h"

#include "core/hand_over.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"
#include "reports/query_building.h"
#include "stocklists/group_field_chooser.h"

#include <QVBoxLayout>

namespace reports {

namespace {
// Used both to test whether the print window is registered and to open it, so the two always
// agree.
const QString PrintWindow = QStringLiteral("PrintFieldChooser");
}

QueryResultsWindow::QueryResultsWindow(QWidget* owner, const QueryResultsOptions& options)
    : QDialog(owner), options_(options) {
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(QStringLiteral("查询结果"));
    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->addSeparator();
    Toolbar1->addButton(QStringLiteral("sum_1"), QStringLiteral("求和"),
                        QStringLiteral("把下表中的内容“分类求和”"));
    Toolbar1->addSeparator();
    Toolbar1->addButton(QStringLiteral("print"), QStringLiteral("打印"), QStringLiteral("打印表格内容"));
    Toolbar1->addButton(QStringLiteral("TabToExcel"), QStringLiteral("导出"), QStringLiteral("导出到EXCEL"));
    Toolbar1->addButton(QStringLiteral("add"), QStringLiteral("计算"), QStringLiteral("调出计算器"));
    Toolbar1->addSeparator();
    Toolbar1->addButton(QStringLiteral("Menu_Bof"), QStringLiteral("升序"),
                        QStringLiteral("将表格中当前列升序排列"));
    Toolbar1->addButton(QStringLiteral("Menu_Eof"), QStringLiteral("降序"),
                        QStringLiteral("将表格中当前列降序排列"));
    Toolbar1->addButton(QStringLiteral("Help"), QStringLiteral("帮助"), QStringLiteral("帮助"));
    Toolbar1->addButton(QStringLiteral("quit"), QStringLiteral("退出"), QStringLiteral("退出"));
    // Printing and export go through the print window; without it they stay off.
    const bool printable = core::hasWindowOpener(PrintWindow);
    Toolbar1->button(QStringLiteral("print"))->setEnabled(printable);
    Toolbar1->button(QStringLiteral("TabToExcel"))->setEnabled(printable);
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar1_ButtonClick(k); });

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    connect(DBGrid1, &ui::DataGrid::headClick, this, [this](int c) { DBGrid1_HeadClick(c); });

    auto* v = new QVBoxLayout(this);
    v->addWidget(Toolbar1);
    v->addWidget(DBGrid1, 1);
    resize(760, 480);
    ui::centreOnScreen(this);
}

bool QueryResultsWindow::Form_Load() {
    auto& s = core::session();
    // The window keeps its own copy, so later changes to the hand-over do not reach it.
    query_ = core::handOver().QueryParts;
    source_ = query_.statement;
    // With no statement the load still succeeds: the grid stays empty and HeaderSortAscending
    // stays empty, so header clicks do nothing.
    if (vb::Trim(source_.sql).isEmpty()) return true;
    bool empty = false;
    try {
        // Whatever opened the window, the statement reads its table alone.
        checkReadsItsTable(*s.Db, query_.table, source_);
        // The query's own statement is read over its table, a page at a time; the first page tells
        // whether there are rows, and the rows are counted only when the view needs them all.
        DBGrid1->setRecordset(isQueryStatement(*s.Db, query_, source_)
                                  ? queryTableRows(*s.Db, query_)
                                  : s.Db->query(source_.sql, source_.params));
        // A known count of zero means the first page held no rows.
        empty = DBGrid1->knownRowCount() == 0;
    } catch (const db::DbError& e) {
        prompts::prompts().message(StatementErrorText + QString::number(e.code()), prompts::Icon::Error,
                                   s.AppTitle);
        // The message is shown here, and false keeps the window from being shown.
        return false;
    }
    // Every flag starts false, so the first click on a header toggles it to true and sorts
    // ascending.
    HeaderSortAscending.assign(DBGrid1->columnCount(), false);
    if (empty) {
        prompts::prompts().message(QStringLiteral("没有数据！"), prompts::Icon::Exclamation, s.AppTitle);
        return false;
    }
    applyLayout();
    // The option's default of -1 fails this range test, which leaves the grid's current cell
    // alone.
    if (options_.currentColumn >= 0 && options_.currentColumn < DBGrid1->columnCount())
        DBGrid1->setCurrentRow(0, options_.currentColumn);
    return true;
}

void QueryResultsWindow::applyLayout() {
    // Product-keyed tables begin with the five category levels, which the list does not show.
    const bool levels = DBGrid1->columnCount() > 0 && DBGrid1->fieldName(0) == QStringLiteral("一级类型");
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, levels && c < 5);
}

void QueryResultsWindow::sortBy(int column, bool ascending) {
    // A window loaded without a query cannot sort.
    if (column < 0 || column >= DBGrid1->columnCount() || query_.isEmpty()) return;
    const QString field = DBGrid1->fieldName(column);
    // The Memo test is repeated here because the toolbar's sort buttons do not pass through the
    // header handler.
    if (field.isEmpty() || DBGrid1->recordset().fieldType(column) == db::FieldType::Memo) return;
    // A statement that fails leaves the rows and the statement handed to print and export as they were.
    try {
        auto& db = *core::session().Db;
        const db::BoundSql sorted = sortedStatement(db, query_, field, ascending);
        // The sorted statement is checked even though the rows come from queryTableRows, because
        // it is what print and export receive.
        checkReadsItsTable(db, query_.table, sorted);
        DBGrid1->setRecordset(queryTableRows(db, query_, field, ascending));
        // source_ changes only after the new rows loaded, so a failure leaves the two in step.
        source_ = sorted;
    } catch (const db::DbError& e) {
        core::SkipFailedStep("query results: sort", e);
        return;
    }
    applyLayout();
    DBGrid1->setCurrentRow(0, column);
}

void QueryResultsWindow::DBGrid1_HeadClick(int column) {
    if (column < 0 || column >= int(HeaderSortAscending.size())) return;
    const QString field = DBGrid1->fieldName(column);
    if (field.isEmpty() || DBGrid1->recordset().fieldType(column) == db::FieldType::Memo) return;
    // The flag flips before sorting and stays flipped even if the sort fails; other columns keep
    // their own flags.
    HeaderSortAscending[column] = !HeaderSortAscending[column];
    sortBy(column, HeaderSortAscending[column]);
}

void QueryResultsWindow::Toolbar1_ButtonClick(const QString& key) {
    auto& h = core::handOver();
    const QString k = vb::Trim(key);
    if (k == QLatin1String("sum_1")) {
        h.SumTable = vb::Trim(query_.table);
        // The sum takes the condition alone, so the on-screen order does not matter to it.
        h.SumCondition = query_.condition;
        stocklists::ShowGroupFieldChooser(this);
    } else if (k == QLatin1String("print") || k == QLatin1String("TabToExcel")) {
        h.PrintTable = vb::Trim(query_.table);
        // Print and export receive source_, so they follow the order on screen.
        h.PrintSql = source_;
        core::openRegisteredWindow(PrintWindow, this);
    } else if (k == QLatin1String("add")) {
        dialogs::RunCalculator();
    } else if (k == QLatin1String("Menu_Bof") || k == QLatin1String("Menu_Eof")) {
        // Menu_Bof sorts ascending and Menu_Eof descending; these buttons leave
        // HeaderSortAscending untouched.
        sortBy(DBGrid1->currentColumn(), k == QLatin1String("Menu_Bof"));
    } else if (k == QLatin1String("Help")) {
        dialogs::ShowHelp();
    } else if (k == QLatin1String("quit")) {
        reject();
    }
}

void ShowQueryResults(QWidget* owner) {
    ShowQueryResultsWith(owner, {});
}

void ShowQueryResultsWith(QWidget* owner, const QueryResultsOptions& options) {
    // The window lives on the stack and is destroyed when the modal run ends.
    QueryResultsWindow w(owner, options);
    if (w.Form_Load()) ui::showModal(&w);
}

void OpenQueryResults(QWidget* owner) {
    // A registered results window is preferred; this one opens only when none is registered.
    if (!core::openRegisteredWindow(QStringLiteral("QueryResultsWindow"), owner)) ShowQueryResults(owner);
}

} // namespace reports
