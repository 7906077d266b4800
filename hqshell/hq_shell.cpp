/*
 * Describes the head office's main window once and builds it. hqShell gathers the menu tree,
 * toolbars, panels, launchers and targets from the table functions into one static Shell. It names
 * five status panels, with sta4 as the activity panel and menu_quit as the quit command, and
 * attaches the two hooks. beforeShow sets the caption and hides industrial items for a commercial
 * company, and afterShow fills the status bar from the session. MakeMainWindow registers the
 * windows before it constructs the window, so the head office's shell is already current when the
 * window loads.
 */
#include "hqshell/hq_shell.h"

#include "core/session.h"
#include "hqshell/hq_tables.h"
#include "mainwindow/main_window.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/vb/vb.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

namespace hqshell {
namespace {

// Converts the UTF-8 literals to QString in the field order of ToolButtonDef. A drop-down passes
// only its pop-up menu's name, a plain button only its command, and separators and placeholders
// pass neither.
mainwindow::ToolButtonDef button(const char* key, const char* caption, const char* tip,
                                 mainwindow::ToolButtonDef::Style style, mainwindow::Glyph glyph,
                                 const char* command = "", const char* popup = "") {
    return {QString::fromUtf8(key),     QString::fromUtf8(caption), QString::fromUtf8(tip), style, glyph,
            QString::fromUtf8(command), QString::fromUtf8(popup)};
}

// The two bars are Toolbar1 and Toolbar3, each with its buttons in display order. A button's key
// is what beforeShow looks up, so renaming SC_XM means changing both places.
std::vector<mainwindow::ToolBarDef> toolBars() {
    using S = mainwindow::ToolButtonDef;
    return {
        {QStringLiteral("Toolbar1"),
         {button("LLL1", "", "", S::Separator, mainwindow::Glyph::None),
          button("Create", "应付帐款", "设置“应付帐款”的增加和减少", S::DropDown, mainwindow::Glyph::Ledger,
                 "", "ToolMenu_YH"),
          button("wu", "应收帐款", "设置“应收帐款”的增加和减少", S::DropDown, mainwindow::Glyph::CashIn, "",
                 "ToolMenu_YS"),
          button("open1", "往来查询", "应收、应付查询", S::DropDown, mainwindow::Glyph::Query, "",
                 "ToolMenu_WL"),
          button("q1", "", "", S::Placeholder, mainwindow::Glyph::None),
          button("KC_now", "库存管理", "目前存货明细", S::Button, mainwindow::Glyph::Stock, "CP_Name_1"),
          button("q4", "价格跟踪", "查询某种存货的价格变动", S::DropDown, mainwindow::Glyph::Price, "",
                 "ToolMenu_ZG"),
          button("", "", "", S::Placeholder, mainwindow::Glyph::None),
          button("Tol_ZG", "采购统计", "采购的明细情况", S::DropDown, mainwindow::Glyph::Purchase, "",
                 "ToolMenu_ZG_GROUP"),
          button("Tol_CK", "出库统计", "领料或销售的明细情况", S::DropDown, mainwindow::Glyph::Chart, "",
                 "ToolMenu_CK"),
          button("", "", "", S::Placeholder, mainwindow::Glyph::None),
          button("SC_XM", "项目核算", "某项目的用料情况", S::Button, mainwindow::Glyph::Project, "Form12")}},
        {QStringLiteral("Toolbar3"),
         {button("Tool_Line1", "", "", S::Placeholder, mainwindow::Glyph::None),
          button("Tool_Cash_Bank", "现金银行", "", S::Button, mainwindow::Glyph::Cash, "Form39"),
          button("Tool_Find", "数据查询", "", S::DropDown, mainwindow::Glyph::Query, "", "Tool3_FindData"),
          button("Tool_Line2", "", "", S::Separator, mainwindow::Glyph::None),
          button("Tool_UserData", "自建数据", "", S::DropDown, mainwindow::Glyph::Table, "",
                 "menu_create_table")}},
    };
}

// Runs from the shell's beforeShow hook. The two tests differ: the loop and the SC_XM button react
// only to the commercial kind, while the print layout item is hidden for every kind that
// isIndustrial() rejects.
void beforeShow(mainwindow::MainWindow& w) {
    const auto& s = core::session();
    w.setWindowTitle(s.AppTitle);
    if (s.CompanyKind == core::CommercialKind) {
        for (const auto& d : menuTree())
            if (d.industrialOnly()) w.item(d.name)->setVisible(false);
        w.Toolbar1->button(QStringLiteral("SC_XM"))->setVisible(false);
    }
    // The requisition print layout exists only in an industrial company.
    if (!s.isIndustrial()) w.item(QStringLiteral("Set_Potpt_LN"))->setVisible(false);
}

void afterShow(mainwindow::MainWindow& w) {
    const auto& s = core::session();
    w.statusPanel(QStringLiteral("sta1"))->setText(QStringLiteral("操作员：") + vb::Trim(s.OperatorName));
    w.statusPanel(QStringLiteral("sta2"))->hide();
    w.statusPanel(QStringLiteral("sta3"))
        ->setText(QStringLiteral("操作日期：") + vb::Format(s.WorkDate, QStringLiteral("yyyy年mm月dd日")));
    // QApplication::activeWindow() is null when no window of this application has focus, so the
    // main window's own title is shown instead.
    const QWidget* active = QApplication::activeWindow();
    w.statusPanel(QStringLiteral("sta4"))
        ->setText(QStringLiteral("操作内容：") + (active ? active : &w)->windowTitle());
    w.statusPanel(QStringLiteral("sta5"))
        ->setText(vb::Trim(QStringLiteral("单位名称：") + vb::Trim(s.CompanyName)));
}

} // namespace

// The window is created without a parent and its pointer is handed to the caller, with
// MDIForm_Load already run.
mainwindow::MainWindow* MakeMainWindow() {
    registerWindows();
    auto* w = new mainwindow::MainWindow();
    w->MDIForm_Load();
    return w;
}

// The lambda runs once, on the first call, and fills a function-local static. Each table is copied
// into it, and every later call returns the same Shell.
const mainwindow::Shell& hqShell() {
    static const mainwindow::Shell s = [] {
        mainwindow::Shell x;
        x.menu = menuTree();
        x.toolBars = toolBars();
        x.panels = navigationPanels();
        x.launchers = launchers();
        x.targets = targets();
        x.statusPanels = {QStringLiteral("sta1"), QStringLiteral("sta2"), QStringLiteral("sta3"),
                          QStringLiteral("sta4"), QStringLiteral("sta5")};
        x.activityPanel = QStringLiteral("sta4");
        x.quitCommand = QStringLiteral("menu_quit");
        x.beforeShow = beforeShow;
        x.afterShow = afterShow;
        return x;
    }();
    return s;
}

} // namespace hqshell
