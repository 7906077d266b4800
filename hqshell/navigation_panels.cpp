/*
 * Describes the six navigation panels as data, in the order of the navigation buttons. Each panel
 * names its two pictures and its image list and gives its heading caption and glyph, a 600 by 360
 * size, and its buttons with index, position and command or pop-up menu. It also holds a list of
 * button-index pairs and its positioned labels. The three builders below differ only in two flags:
 * whether the button can be clicked, and whether its string names a pop-up menu instead of a
 * command. navigationPanels() builds the list once and keeps it.
 */
#include "hqshell/hq_tables.h"

namespace hqshell {
namespace {

using mainwindow::Glyph;
using mainwindow::PanelButtonDef;

// A clickable button runs a command, which is a launcher name such as Form35 or ZK_Cg. The tip is
// empty unless given, and only the 往来帐款 panel gives tips.
PanelButtonDef b(int index, const char* caption, Glyph g, QPoint pos, const char* command,
                 const char* tip = "") {
    return {index, {QString::fromUtf8(caption), g, true},
            pos,   QString::fromUtf8(command),
            false, QString::fromUtf8(tip)};
}

// A clickable button whose string names a pop-up menu, such as ToolMenu_CK, rather than a
// launcher; only the 统计报表 panel uses it.
PanelButtonDef menu(int index, const char* caption, Glyph g, QPoint pos, const char* popupMenu) {
    return {index, {QString::fromUtf8(caption), g, true}, pos, QString::fromUtf8(popupMenu), true, {}};
}

// A picture that cannot be clicked carries no command and no tip, only a caption, a glyph and a
// position.
PanelButtonDef picture(int index, const char* caption, Glyph g, QPoint pos) {
    return {index, {QString::fromUtf8(caption), g, false}, pos, {}, false, {}};
}

QString text(const char* s) {
    return QString::fromUtf8(s);
}

// Each pair holds two button indexes of the same panel; for example, {0, 1} on the first panel
// joins 基础资料 with 建帐期初数. Renumbering a button therefore means changing its pairs too. The last
// panel has neither pairs nor labels, and its picture indexes run from 6 to 9 and then jump to 15.
std::vector<mainwindow::PanelDef> panels() {
    const QSize size(600, 360);
    return {
        {"Picture12",
         "Picture2",
         "ImageList1",
         {text("日常操作"), Glyph::Stock},
         size,
         {b(0, "基础资料", Glyph::Partners, {30, 44}, "Form35"),
          b(1, "建帐期初数", Glyph::Book, {30, 140}, "Form38"),
          b(2, "采购入库", Glyph::Purchase, {170, 44}, "ZK_Cg"),
          b(3, "其他入库", Glyph::StockIn, {320, 44}, "Form36"),
          b(4, "其他出库", Glyph::StockOut, {320, 250}, "Form37"),
          b(5, "销售出库", Glyph::Sale, {170, 250}, "menu_Xiao_Sou"),
          b(6, "库存商品", Glyph::Stock, {245, 147}, "CP_Name_1")},
         {{0, 1}, {1, 6}, {2, 6}, {3, 6}, {6, 5}, {6, 4}},
         {{text("日常操作(入库)"), {440, 72}}, {text("日常操作(出库)"), {440, 278}}}},
        {"Picture10",
         "Picture11",
         "ImageList8",
         {text("采购管理"), Glyph::Purchase},
         size,
         {b(0, "采购入库", Glyph::Purchase, {150, 50}, "ZK_Cg"),
          b(1, "其他入库", Glyph::StockIn, {350, 50}, "Form36"),
          b(2, "库存商品", Glyph::Stock, {250, 150}, "CP_Name_1"),
          b(3, "采购退货", Glyph::PurchaseReturn, {250, 250}, "Menu_CG_Quit")},
         {{0, 2}, {1, 2}, {2, 3}},
         {{text("采购管理"), {30, 20}}}},
        {"Picture13",
         "Picture14",
         "ImageList9",
         {text("销售管理"), Glyph::Sale},
         size,
         {b(0, "销售退回", Glyph::SalesReturn, {250, 50}, "ZK_Tn"),
          b(1, "库存商品", Glyph::Stock, {250, 150}, "CP_Name_1"),
          b(2, "销售出库", Glyph::Sale, {150, 250}, "menu_Xiao_Sou"),
          b(3, "其他出库", Glyph::StockOut, {350, 250}, "Form37")},
         {{0, 1}, {1, 2}, {1, 3}},
         {{text("销售管理"), {30, 20}}}},
        {"Picture15",
         "Picture16",
         "ImageList10",
         {text("盘点调拔"), Glyph::Transfer},
         size,
         {b(0, "盘点盈余", Glyph::Surplus, {110, 150}, "ZK_Pd"),
          b(1, "库存商品", Glyph::Stock, {250, 150}, "CP_Name_1"),
          b(2, "盘点损失", Glyph::Loss, {390, 150}, "menu_Shen_Se"),
          b(3, "商品调拔", Glyph::Transfer, {250, 260}, "Form45")},
         {{0, 1}, {1, 2}, {1, 3}},
         {{text("库存盘点与商品调拔"), {30, 20}}}},
        {"Picture4",
         "Picture5",
         "ImageList5",
         {text("往来帐款"), Glyph::Ledger},
         size,
         {picture(0, "销货单位", Glyph::Partners, {30, 140}),
          picture(1, "供货单位", Glyph::Partners, {474, 140}),
          b(2, "现金银行", Glyph::Cash, {252, 140}, "Form39"),
          b(3, "应收查询", Glyph::Query, {30, 260}, "YH_ZK_find"),
          b(4, "应付查询", Glyph::Query, {474, 260}, "YS_ZK_find"),
          b(5, "增加应收", Glyph::Ledger, {140, 30}, "YS_ZK_add", "增加“应收帐款”"),
          b(6, "收入", Glyph::CashIn, {252, 30}, "Form39", "增加“现金”或“银行存款”等"),
          b(7, "支出", Glyph::CashOut, {252, 250}, "Form39", "支出“现金”或“银行存款”等"),
          b(8, "收回应收", Glyph::CashIn, {140, 250}, "YS_ZK_js", "减少“应收帐款”"),
          b(9, "支付应付", Glyph::CashOut, {364, 250}, "YH_ZK_js", "减少“应付帐款”"),
          b(10, "增加应付", Glyph::Ledger, {364, 30}, "YH_ZK_add", "增加“应付帐款”")},
         {{0, 5}, {0, 8}, {8, 2}, {2, 9}, {10, 1}, {9, 1}, {6, 2}, {2, 7}},
         {}},
        {"Picture6",
         "Picture7",
         "ImageList6",
         {text("统计报表"), Glyph::Chart},
         size,
         {menu(0, "入库报表", Glyph::Report, {100, 90}, "Pic7_Content"),
          menu(1, "出库统计", Glyph::Chart, {250, 90}, "ToolMenu_CK"),
          menu(2, "应收报表", Glyph::Ledger, {400, 90}, "Requit_YS"),
          menu(3, "应付报表", Glyph::Ledger, {100, 220}, "Requit_YH"),
          menu(4, "现金银行", Glyph::Cash, {250, 220}, "Cash_Bank"),
          menu(5, "销售利润表", Glyph::Profit, {400, 220}, "Behalf_Table"),
          picture(6, "", Glyph::Chart, {20, 90}), picture(7, "", Glyph::Price, {20, 220}),
          picture(8, "", Glyph::Report, {500, 90}), picture(9, "", Glyph::Profit, {500, 220}),
          picture(15, "统计报表", Glyph::None, {250, 10})},
         {},
         {}},
    };
}

} // namespace

// A static built on the first call; later calls share it.
const std::vector<mainwindow::PanelDef>& navigationPanels() {
    static const std::vector<mainwindow::PanelDef> p = panels();
    return p;
}

} // namespace hqshell
