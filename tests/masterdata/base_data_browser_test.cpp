/*
 * Tests BaseDataBrowser, the grid window that lists one master-data table, on top of the shared
 * MasterDataTest fixture. Each test seeds rows and fills the hand-over fields through open(). It
 * then builds and shows the browser and drives it with toolbar presses, tab-click handlers, header
 * clicks, right clicks and typed keys. Results are read from the grid, the hand-over, the
 * database, and the fixture's prompts and modals recorders. The same recorders script the answers
 * to questions and what the dialogs opened from the browser do, so each script must be queued
 * before the action that raises the prompt or opens the dialog.
 */
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "masterdata/base_data_browser.h"
#include "masterdata/customer_contacts.h"
#include "masterdata/record_entry_dialog.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/twips.h"
#include "platform/ui/type_ahead.h"
#include "tests/masterdata/master_data_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"

#include <QAbstractItemView>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace masterdata;
using masterdata_tests::MasterDataTest;

namespace {

class BrowserTest : public MasterDataTest {
  protected:
    // Writes table name, menu flag and partner filter into the shared hand-over before the browser
    // is constructed, so the window starts from these values. A second call overwrites what the
    // first set. The default filter is the all-partners case. The window is shown so that
    // visibility, focus and geometry checks behave as on screen.
    std::unique_ptr<BaseDataBrowser> open(const QString& table, bool fromMenu = true,
                                          const QString& filter = QStringLiteral("全部单位")) {
        auto& h = core::handOver();
        h.BaseTableName = table;
        h.OpenedFromMenu = fromMenu;
        h.CustomerFilter = filter;
        auto w = std::make_unique<BaseDataBrowser>();
        w->show();
        return w;
    }
    // Reads one column, located by its caption, row by row in display order. Sort and tab checks
    // therefore compare what the grid shows, not the order in the database.
    static QStringList column(const BaseDataBrowser& w, const QString& caption) {
        QStringList out;
        const int c = w.DBGrid1->columnOf(caption);
        for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
            out << w.DBGrid1->text(r, c);
        return out;
    }
    // Rows whose first column holds the name, every other column blank.
    void addNames(const QString& table, const QStringList& names) {
        // value(0) gives an empty name instead of failing when the table has no columns.
        const QString first = db().columnNames(table).value(0);
        for (const QString& name : names)
            testing_support::insertFilledRow(db(), table, {{first, name}});
    }
    void clickHeader(BaseDataBrowser& w, int column) {
        QHeaderView* h = w.DBGrid1->horizontalHeader();
        // Clicks 4 pixels inside the start of the section, at half the header height, so the click
        // lands on that section and not on the border before it.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 4, h->height() / 2));
    }
    void rightClick(BaseDataBrowser& w) {
        // The point (20, 10) lies in the first row's area. The empty-table check uses the same
        // point to show that no menu appears without rows.
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    }
    static void typeInto(QWidget* w, const QString& text) {
        for (const QChar ch : text) {
            // The key code is 0 and the character travels only as event text, so characters
            // without a Qt::Key, such as Chinese ones, still arrive as typing. sendEvent delivers
            // to exactly this widget, synchronously, whatever has the focus.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
        }
    }
};

// The partner table: opening it is the only case here that shows the kind tabs and the cell
// button.
const QString Partners = QStringLiteral("客户资料");

} // namespace

TEST_F(BrowserTest, EveryMasterTableOpensWithItsFieldsAndRows) {
    // A table created just for this test sits among the fixed master tables, so the columns
    // checked below must come from the database itself.
    db().createTable(QStringLiteral("用户自建_车辆"), {{QStringLiteral("车牌"), db::FieldType::Text},
                                                       {QStringLiteral("载重"), db::FieldType::Double}});
    addNames(QStringLiteral("开户银行"), {QStringLiteral("工行"), QStringLiteral("农行")});
    addNames(QStringLiteral("用户自建_车辆"), {QStringLiteral("京A1")});
    const QStringList tables{QStringLiteral("开户银行"),         QStringLiteral("入库类别"),
                             QStringLiteral("出库类别"),         QStringLiteral("托运商"),
                             QStringLiteral("仓库档案"),         QStringLiteral("人事库"),
                             QStringLiteral("项目名称"),         QStringLiteral("应收帐款结算方式"),
                             QStringLiteral("应付帐款结算方式"), QStringLiteral("用户自建_车辆")};
    for (const QString& t : tables) {
        // Each name is handed over with a leading space. The browser still finds the table, and
        // the title keeps the name exactly as given.
        auto w = open(QStringLiteral(" ") + t);
        const QStringList fields = db().columnNames(t);
        EXPECT_EQ(w->windowTitle(), QStringLiteral(" ") + t);
        ASSERT_EQ(w->DBGrid1->columnCount(), fields.size()) << t.toStdString();
        QStringList captions, choices;
        for (int c = 0; c < fields.size(); ++c)
            captions << w->DBGrid1->columnCaption(c);
        for (int i = 0; i < w->Combo2->count(); ++i)
            choices << w->Combo2->itemText(i);
        EXPECT_EQ(captions, fields) << t.toStdString();
        EXPECT_EQ(choices, fields) << t.toStdString();
        EXPECT_EQ(w->Combo2->currentIndex(), 0);
        // The expected count comes straight from the database, so the check holds whatever rows
        // the fixture already put in each table.
        const int rows = count(QStringLiteral("SELECT count(*) FROM ") + db().checkedTable(t));
        EXPECT_EQ(w->DBGrid1->rowCount(), rows) << t.toStdString();
        EXPECT_EQ(w->DBGrid1->currentRow(), rows - 1) << t.toStdString(); // opens on the last row
        EXPECT_TRUE(w->TabStrip1->isHidden());
        // Without tabs, Frame1 sits at 800 twips and the window is 5655 - 300 = 5355 twips high.
        // The partner test below expects 1200 and the full 5655.
        EXPECT_EQ(w->Frame1->y(), ui::twips(800));
        EXPECT_EQ(w->height(), ui::twips(5655 - 300));
        // -1 means that no column carries a cell button.
        EXPECT_EQ(w->DBGrid1->buttonColumn(), -1);
    }
    // None of the ten tables raised a prompt while opening.
    EXPECT_TRUE(prompts.texts().isEmpty());

    // A table the database does not hold is refused.
    auto missing = open(QStringLiteral("没有的表"));
    EXPECT_EQ(prompts.last(), QStringLiteral("没有此数据表：没有的表"));
    // The refused table still yields a constructed window, only with an empty grid.
    EXPECT_EQ(missing->DBGrid1->rowCount(), 0);
}

TEST_F(BrowserTest, PartnersAreListedByTheirKindOnTabs) {
    addPartner(QStringLiteral("甲"), QStringLiteral("销货单位"));
    addPartner(QStringLiteral("乙"), QStringLiteral("供货单位"));
    addPartner(QStringLiteral("丙"), QStringLiteral("其他单位"));
    addPartner(QStringLiteral("丁"), QStringLiteral("销货单位"));
    // filter is handed over as is, tab is the tab index expected to be current, and names is the
    // expected 单位名称 column in insertion order.
    struct Case {
        QString filter;
        int tab;
        QStringList names;
    } cases[] = {
        {QStringLiteral("销货单位"), 0, {QStringLiteral("甲"), QStringLiteral("丁")}},
        {QStringLiteral(" 供货单位 "), 1, {QStringLiteral("乙")}},
        {QStringLiteral("其他单位"), 2, {QStringLiteral("丙")}},
        {QStringLiteral("全部单位"),
         3,
         {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")}},
        {QString(),
         3,
         {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")}},
    };
    for (const auto& c : cases) {
        auto w = open(Partners, true, c.filter);
        EXPECT_FALSE(w->TabStrip1->isHidden());
        EXPECT_EQ(w->TabStrip1->currentIndex(), c.tab) << c.filter.toStdString();
        EXPECT_EQ(column(*w, QStringLiteral("单位名称")), c.names) << c.filter.toStdString();
        // With tabs, the frame moves down to 1200 twips, the window keeps its full 5655, and
        // column 3 carries the cell button that later opens the contacts.
        EXPECT_EQ(w->Frame1->y(), ui::twips(1200));
        EXPECT_EQ(w->height(), ui::twips(5655));
        EXPECT_EQ(w->DBGrid1->buttonColumn(), 3);
        if (c.tab == 3) testing_support::screenshot(w.get(), QStringLiteral("Form10_客户资料"));
    }
    auto w = open(Partners, true, QStringLiteral("销货单位"));
    // setCurrentIndex does not refilter by itself here. The test calls the click handler
    // explicitly after it.
    w->TabStrip1->setCurrentIndex(1);
    w->TabStrip1_Click();
    EXPECT_EQ(column(*w, QStringLiteral("单位名称")), QStringList{QStringLiteral("乙")});
    // A tab's data holds an identifier for the kind, separate from its caption.
    EXPECT_EQ(w->TabStrip1->tabData(1).toString(), QStringLiteral("GONG_HUO"));
}

TEST_F(BrowserTest, HintShowsUnderAShortList) {
    struct Case {
        int rows;
        bool atLoad;
    } cases[] = {{0, false}, {1, false}, {2, true}, {8, true}, {9, false}};
    for (const auto& c : cases) {
        // The table is emptied before each case, so the row count is exactly c.rows.
        db().exec(QStringLiteral("DELETE FROM 项目名称"));
        for (int i = 0; i < c.rows; ++i)
            addNames(QStringLiteral("项目名称"), {QStringLiteral("项目%1").arg(i)});
        auto w = open(QStringLiteral("项目名称"));
        EXPECT_EQ(w->hintShown(), c.atLoad) << c.rows;
        EXPECT_EQ(w->Text2->isHidden(), !c.atLoad);
    }
    // After a tab change a list of 1 to 7 rows shows it.
    for (int i = 0; i < 7; ++i)
        addPartner(QStringLiteral("销%1").arg(i), QStringLiteral("销货单位"));
    addPartner(QStringLiteral("供"), QStringLiteral("供货单位"));
    // 7 sales partners plus 1 supplier make 8 rows on the all-partners tab. Within the 2-to-8 load
    // rule, the hint shows.
    auto w = open(Partners, true, QStringLiteral("全部单位")); // 8 rows
    EXPECT_TRUE(w->hintShown());
    w->TabStrip1->setCurrentIndex(3);
    w->TabStrip1_Click();
    // After a tab change the range is 1 to 7: the 8 rows of tab 3 hide the hint, the 7 of tab 0
    // show it, and the 0 of tab 2 hide it.
    EXPECT_FALSE(w->hintShown()); // 8 after a change
    w->TabStrip1->setCurrentIndex(0);
    w->TabStrip1_Click();
    EXPECT_TRUE(w->hintShown()); // 7
    w->TabStrip1->setCurrentIndex(2);
    w->TabStrip1_Click();
    EXPECT_FALSE(w->hintShown()); // 0

    // The picture rises 300 twips in 30 ticks and starts again.
    w->TabStrip1->setCurrentIndex(1);
    w->TabStrip1_Click();
    // The rise is 300 twips in 30 ticks, so 10 per tick. 29 ticks give 2600 - 290 = 2310, and the
    // 30th tick, instead of reaching 2300, puts the picture back at 2600.
    EXPECT_EQ(w->pictureTop(), 2600);
    for (int i = 0; i < 29; ++i)
        w->Timer2_Timer();
    EXPECT_EQ(w->pictureTop(), 2310);
    // pictureTop() is in twips. The widget's y is the same value through ui::twips.
    EXPECT_EQ(w->Picture2->y(), ui::twips(2310));
    w->Timer2_Timer();
    EXPECT_EQ(w->pictureTop(), 2600);
}

TEST_F(BrowserTest, ALongTableShowsItsLastRowBeforeItIsCounted) {
    constexpr int Rows = 450; // more than two pages of the grid
    db().exec(QStringLiteral("DELETE FROM 项目名称"));
    QStringList names;
    for (int i = 1; i <= Rows; ++i)
        names << QStringLiteral("项目%1").arg(i);
    addNames(QStringLiteral("项目名称"), names);
    auto w = open(QStringLiteral("项目名称"));
    ui::DataGrid* g = w->DBGrid1;
    // The recordset counts its rows in the background. Until it finishes, the grid knows only one
    // page of rows.
    EXPECT_TRUE(g->recordset().countPending());
    EXPECT_EQ(g->knownRowCount(), db::Recordset::PageSize);
    // Even before the count, the current row already shows the last record, 项目450.
    EXPECT_EQ(g->currentText(0), QStringLiteral("项目450"));
    testing_support::screenshot(w.get(), QStringLiteral("Form10_long_table_before_count"));
    // With the count still pending, the hint stays hidden and Modify is already usable.
    EXPECT_FALSE(w->hintShown());
    EXPECT_TRUE(w->Toolbar1->button(QStringLiteral("Mod"))->isEnabled());
    QElapsedTimer t;
    t.start();
    // Polls every 5 ms for up to 20 seconds. The ASSERT below stops the test if counting never
    // ends.
    while (g->recordset().countPending() && t.elapsed() < 20000)
        QTest::qWait(5);
    ASSERT_FALSE(g->recordset().countPending());
    EXPECT_EQ(g->knownRowCount(), Rows);
    EXPECT_EQ(g->currentRow(), Rows - 1);
    EXPECT_EQ(g->currentText(0), QStringLiteral("项目450"));
    testing_support::screenshot(w.get(), QStringLiteral("Form10_long_table_counted"));
    // After the count, the top of the table holds the first inserted row, so the rows from both
    // ends are in place.
    g->scrollToTop();
    EXPECT_EQ(g->text(g->rowAt(0), 0), QStringLiteral("项目1"));
}

TEST_F(BrowserTest, HeaderClickSortsAndPrintAndExportCarryTheSameRows) {
    addNames(QStringLiteral("仓库档案"),
             {QStringLiteral("乙库"), QStringLiteral("甲库"), QStringLiteral("丙库")});
    auto w = open(QStringLiteral("仓库档案"));
    // Before any sort, print hands over the bare table name with no parameters, and export hands
    // over a plain SELECT over the whole table.
    w->Toolbar1_ButtonClick(QStringLiteral("Prin"));
    w->Menu_To_Z_Click();
    EXPECT_EQ(core::handOver().PrintTable, QStringLiteral("仓库档案"));
    EXPECT_EQ(core::handOver().PrintSql, (db::BoundSql{QStringLiteral("仓库档案"), {}}));
    EXPECT_EQ(core::handOver().ExportSql.sql, QStringLiteral("SELECT* FROM `仓库档案`"));
    // Each of the two actions opened one modal, recorded in order.
    EXPECT_EQ(modals.opened(), (QStringList{QStringLiteral("Form32"), QStringLiteral("Form41")}));

    // The first click on a column sorts it ascending by code point: 丙 (U+4E19) < 乙 (U+4E59) < 甲
    // (U+7532). The current column moves to the clicked one.
    clickHeader(*w, 0);
    EXPECT_EQ(column(*w, QStringLiteral("仓库名称")),
              (QStringList{QStringLiteral("丙库"), QStringLiteral("乙库"), QStringLiteral("甲库")}));
    EXPECT_EQ(w->DBGrid1->currentColumn(), 0);
    clickHeader(*w, 0);
    const QStringList descending{QStringLiteral("甲库"), QStringLiteral("乙库"), QStringLiteral("丙库")};
    EXPECT_EQ(column(*w, QStringLiteral("仓库名称")), descending);
    clickHeader(*w, 2); // 备注 is a memo: nothing happens
    EXPECT_EQ(column(*w, QStringLiteral("仓库名称")), descending);
    EXPECT_FALSE(w->SortAscending[3]);
    EXPECT_TRUE(prompts.texts().isEmpty());

    // Print and export hand over the statement on screen and its values; run, they give the grid's rows.
    w->Toolbar1_ButtonClick(QStringLiteral("Prin"));
    w->Menu_To_Z_Click();
    const db::BoundSql print = core::handOver().PrintSql;
    // Once sorted, print carries the full statement with the column's ORDER BY. Export carries the
    // same statement and values, and running it returns the grid's order.
    EXPECT_EQ(print.sql, QStringLiteral("SELECT* FROM `仓库档案` ORDER BY `仓库名称` DESC"));
    EXPECT_EQ(core::handOver().ExportSql, print);
    EXPECT_EQ(db().column(print.sql, print.params), descending);
}

TEST_F(BrowserTest, SortKeepsTheTabFilterAndATabChangeDropsTheSort) {
    // In code-point order 乙 comes before 甲.
    addPartner(QStringLiteral("甲供"), QStringLiteral("供货单位"));
    addPartner(QStringLiteral("乙销"), QStringLiteral("销货单位"));
    addPartner(QStringLiteral("乙供"), QStringLiteral("供货单位"));
    addPartner(QStringLiteral("甲销"), QStringLiteral("销货单位"));
    // Opened on the supplier tab, so the first click on column 1 sorts only the two supplier rows.
    auto w = open(Partners, true, QStringLiteral("供货单位"));
    clickHeader(*w, 1);
    EXPECT_EQ(column(*w, QStringLiteral("单位名称")),
              (QStringList{QStringLiteral("乙供"), QStringLiteral("甲供")}));
    w->Toolbar1_ButtonClick(QStringLiteral("Prin"));
    const db::BoundSql print = core::handOver().PrintSql;
    // The tab filter is a placeholder bound to the kind, and the sort is appended after the WHERE.
    EXPECT_EQ(print.sql,
              QStringLiteral("SELECT* FROM `客户资料` WHERE `性质`=? ORDER BY `单位名称` ASC"));
    EXPECT_EQ(print.params, QVariantList{QStringLiteral("供货单位")});
    EXPECT_EQ(db().rows(print.sql, print.params).size(), 2u);

    w->TabStrip1->setCurrentIndex(0);
    w->TabStrip1_Click();
    // After the tab change the sales rows come in insertion order (乙销 was added before 甲销), so the
    // sort was dropped.
    EXPECT_EQ(column(*w, QStringLiteral("单位名称")),
              (QStringList{QStringLiteral("乙销"), QStringLiteral("甲销")}));
    w->Menu_To_Z_Click();
    // Export now carries the filter but no ORDER BY.
    EXPECT_EQ(core::handOver().ExportSql.sql, QStringLiteral("SELECT* FROM `客户资料` WHERE `性质`=?"));
    clickHeader(*w, 1); // the column's own toggle: its second click sorts descending
    EXPECT_EQ(column(*w, QStringLiteral("单位名称")),
              (QStringList{QStringLiteral("甲销"), QStringLiteral("乙销")}));
    // Sorting leaves the cell button on column 3.
    EXPECT_EQ(w->DBGrid1->buttonColumn(), 3);
}

TEST_F(BrowserTest, SearchRowFindsByTypeAheadAndByButton) {
    addNames(QStringLiteral("仓库档案"), {QStringLiteral("Alpha"), QStringLiteral("北库"),
                                          QStringLiteral("beta"), QStringLiteral("北库二")});
    auto w = open(QStringLiteral("仓库档案"));
    // The window has to be active for the focus and the popup list to behave as for a user.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->Combo1->setFocus();
    ASSERT_EQ(w->Combo1->count(), 4); // filled on getting the focus
    EXPECT_EQ(w->DBGrid1->currentRow(), 0);

    EXPECT_FALSE(w->Combo1->view()->isVisible());
    // "B" matches "beta" ignoring case, never "北库". The untyped rest, "eta", is selected, so the
    // next key replaces it.
    typeInto(w->Combo1, QStringLiteral("B"));
    EXPECT_TRUE(w->Combo1->view()->isVisible()) << "the list opens while typing ahead";
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("beta")); // ignoring case
    EXPECT_EQ(w->Combo1->lineEdit()->selectedText(), QStringLiteral("eta"));
    // The open list has the keyboard; typing still goes to the box.
    typeInto(w->Combo1->view(), QStringLiteral("x")); // no entry begins "Bx": typed as usual
    EXPECT_EQ(w->typeAhead().foundEntry(), -1);
    // The matched entry's lower-case b stays, and the x replaces the selected rest.
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("bx"));
    // Return with no match closes the list and leaves the grid row where it was.
    QTest::keyClick(w->Combo1->view(), Qt::Key_Return); // no match: nothing
    EXPECT_FALSE(w->Combo1->view()->isVisible());
    EXPECT_EQ(w->DBGrid1->currentRow(), 0);

    w->Combo1->lineEdit()->clear();
    // "北" completes to 北库, the first of the two entries that begin with it in list order.
    typeInto(w->Combo1, QStringLiteral("北"));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("北库"));
    EXPECT_EQ(w->Combo1->lineEdit()->selectedText(), QStringLiteral("库"));
    // Return on a match moves the grid to that row, in column 0, and gives the grid the focus.
    QTest::keyClick(w->Combo1, Qt::Key_Return);
    EXPECT_EQ(w->DBGrid1->currentRow(), 1);
    EXPECT_EQ(w->DBGrid1->currentColumn(), 0);
    EXPECT_TRUE(w->DBGrid1->hasFocus());

    // The button searches for the text as it stands; a value not in the list ends on the last row.
    w->Combo2->setCurrentIndex(1); // 负责人: all blank
    w->Combo1->setEditText(QStringLiteral("Alpha"));
    // "Alpha" is looked for in the all-blank 负责人 column. It is missing, so the search ends on the
    // last row, 3.
    w->Command1->click();
    EXPECT_EQ(w->DBGrid1->currentRow(), 3);
    w->Combo2->setCurrentIndex(0);
    // The padded " beta " is found in the name column at row 2, so the button trims before
    // searching.
    w->Combo1->setEditText(QStringLiteral(" beta "));
    w->Command1->click();
    EXPECT_EQ(w->DBGrid1->currentRow(), 2);
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(BrowserTest, GridRefusesTypingAndRowResizing) {
    addNames(QStringLiteral("仓库档案"), {QStringLiteral("甲库")});
    for (bool fromMenu : {true, false}) {
        prompts.clear();
        auto w = open(QStringLiteral("仓库档案"), fromMenu);
        // A typed key and a row resize each raise one refusal. The first refusal's text depends on
        // whether the browser came from the menu.
        QTest::keyClick(w->DBGrid1, Qt::Key_A);
        w->DBGrid1->verticalHeader()->resizeSection(0, 60);
        EXPECT_EQ(
            prompts.texts(),
            (QStringList{fromMenu ? QStringLiteral("你想要修改该数据吗？请点击上面的“修改”按钮！")
                                  : QStringLiteral("些时禁止修改数据！请从主界面的“基础资料”进入后再操作！"),
                         QStringLiteral("不能改变行的高度！")}));
        // The typing refusal is shown with the question icon.
        EXPECT_EQ(prompts.shown().front().icon, prompts::Icon::Question);
        // The row height goes back to the grid's fixed height.
        EXPECT_EQ(w->DBGrid1->rowHeight(0), w->DBGrid1->fixedRowHeight());
        // The typed key never reached the stored value.
        EXPECT_EQ(text(QStringLiteral("SELECT 仓库名称 FROM 仓库档案")), QStringLiteral("甲库"));
    }
}

// Head office's browser picks nothing: Enter on the grid leaves it open and says nothing.
TEST_F(BrowserTest, EnterOnTheGridLeavesTheBrowserOpen) {
    // Each pass opens a fresh browser, once from the menu and once from the pick list.
    addNames(QStringLiteral("仓库档案"), {QStringLiteral("甲库"), QStringLiteral("乙库")});
    for (bool fromMenu : {true, false}) {
        auto w = open(QStringLiteral("仓库档案"), fromMenu);
        w->DBGrid1->setCurrentRow(0, 0);
        w->DBGrid1->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(w->DBGrid1, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(w->isVisible()) << fromMenu;
        // Nothing was accepted: the dialog result stays Rejected and the row stays 0.
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_EQ(w->DBGrid1->currentRow(), 0);
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_TRUE(modals.opened().isEmpty());
}

TEST_F(BrowserTest, OpenedFromThePickListItCannotChangeRows) {
    addNames(QStringLiteral("项目名称"), {QStringLiteral("甲"), QStringLiteral("乙")});
    auto w = open(QStringLiteral("项目名称"), false);
    // From the pick list, Modify is off in all three places: toolbar, Modify item and popup item.
    EXPECT_FALSE(w->Toolbar1->button(QStringLiteral("Mod"))->isEnabled());
    EXPECT_FALSE(w->Modify->isEnabled());
    EXPECT_FALSE(w->Menu_To_If->isEnabled());
    // The scripted entry dialog fills the field at index 1 and confirms. Adding is still allowed
    // from the pick list.
    modals.on(QStringLiteral("Form29"), [](QDialog& d) {
        auto& f = static_cast<RecordEntryDialog&>(d);
        f.Text1[1]->setText(QStringLiteral("丙"));
        f.Toolbar1->press(QStringLiteral("OK"));
    });
    w->Toolbar1->press(QStringLiteral("append2"));
    EXPECT_EQ(column(*w, QStringLiteral("项目名称")),
              (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}));
    // yes answers the delete question, so deleting is allowed too and leaves 2 rows.
    prompts.yes();
    w->Dele_Click();
    EXPECT_EQ(w->DBGrid1->rowCount(), 2);
    // Modify stays off after the delete.
    EXPECT_FALSE(w->Toolbar1->button(QStringLiteral("Mod"))->isEnabled());
    EXPECT_FALSE(w->Modify->isEnabled());
    EXPECT_FALSE(w->Menu_To_If->isEnabled());
}

TEST_F(BrowserTest, BrowsingOperatorCannotAddChangeOrDelete) {
    addNames(QStringLiteral("项目名称"), {QStringLiteral("甲")});
    // Level "2" is the browsing operator.
    core::session().OperatorLevel = QStringLiteral("2");
    auto w = open(QStringLiteral("项目名称"));
    w->Toolbar1->press(QStringLiteral("append2"));
    w->Toolbar1->press(QStringLiteral("Mod"));
    w->Dele_Click();
    const QString refusal = QStringLiteral("你的权限不能操作此项功能!");
    // Add, Modify and Delete each give the same refusal. No dialog opens and the row count stays
    // 1.
    EXPECT_EQ(prompts.texts(), (QStringList{refusal, refusal, refusal}));
    EXPECT_TRUE(modals.opened().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 项目名称")), 1);
    // Browsing, sorting and the hand-over of print and export still work.
    EXPECT_TRUE(w->Menu_To_If->isEnabled());
    // Sorting still works and its ORDER BY reaches the print hand-over.
    clickHeader(*w, 0);
    w->Toolbar1_ButtonClick(QStringLiteral("Prin"));
    EXPECT_EQ(core::handOver().PrintSql.sql,
              QStringLiteral("SELECT* FROM `项目名称` ORDER BY `项目名称` ASC"));
}

TEST_F(BrowserTest, RowsOfATableThatFeedsOthersAreNeverDeleted) {
    addNames(QStringLiteral("开户银行"), {QStringLiteral("工行")});
    // One row in the input-sources registry lists a source table and field. After it, deleting on
    // 开户银行 is refused before any question is asked.
    testing_support::insertRow(db(), core::tables::InputSources,
                               {{core::columns::InputTable, core::tables::CashBank},
                                {core::columns::InputField, core::columns::BankName},
                                {core::columns::SourceTable, core::tables::BankAccounts},
                                {core::columns::SourceField, core::columns::BankName}});
    auto banks = open(QStringLiteral("开户银行"));
    banks->Dele_Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("该项内容不能删除，只能修改！")});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 开户银行")), 1);
    // The bank browser is closed before the next table opens.
    banks->reject();

    prompts.clear();
    addNames(QStringLiteral("项目名称"), {QStringLiteral("甲"), QStringLiteral("乙")});
    auto projects = open(QStringLiteral("项目名称"));
    // The project browser opens on the last row, index 1.
    EXPECT_EQ(projects->DBGrid1->currentRow(), 1);
    // Answers are queued in order: no for the first delete, which keeps both rows, then yes for
    // the second, which removes 乙.
    prompts.no().yes();
    projects->Dele_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 项目名称")), 2);
    projects->DBGrid1->setCurrentRow(1);
    projects->Dele_Click();
    const QString question = QStringLiteral("你确定删除该项内容吗？删除后将不能再恢复！");
    EXPECT_EQ(prompts.texts(), (QStringList{question, question}));
    EXPECT_EQ(db().column(QStringLiteral("SELECT 项目名称 FROM 项目名称")),
              QStringList{QStringLiteral("甲")});
    EXPECT_EQ(projects->DBGrid1->rowCount(), 1);
    // Modify stays on while a row remains. Deleting the last row turns it off.
    EXPECT_TRUE(projects->Toolbar1->button(QStringLiteral("Mod"))->isEnabled());
    prompts.yes();
    projects->Dele_Click();
    EXPECT_FALSE(projects->Toolbar1->button(QStringLiteral("Mod"))->isEnabled());
}

TEST_F(BrowserTest, FailedDeleteIsReported) {
    addNames(QStringLiteral("项目名称"), {QStringLiteral("甲")});
    // A trigger makes every delete on the table fail inside the database.
    db().exec(QStringLiteral(
        "CREATE TRIGGER 不删 BEFORE DELETE ON 项目名称 BEGIN SELECT RAISE(ABORT, '不删'); END"));
    auto w = open(QStringLiteral("项目名称"));
    prompts.yes();
    w->Dele_Click();
    // Two prompts: the delete question, then the error that the failed delete raised.
    EXPECT_EQ(prompts.texts().size(), 2);
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("出现未知错误！错误编号")))
        << prompts.last().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 项目名称")), 1);
    // Both the stored row and the grid row remain.
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
}

// A registry that cannot be read is told as the error it is, not as a table other tables draw on.
TEST_F(BrowserTest, DeleteWhoseRegistryCannotBeReadIsReported) {
    // The browser opens while the registry is still intact. The registry is replaced only
    // afterwards.
    addNames(QStringLiteral("项目名称"), {QStringLiteral("甲")});
    auto w = open(QStringLiteral("项目名称"));
    // The new 属性 lacks the 调入表 column, so the registry lookup made before deleting fails.
    db().exec(QStringLiteral("ALTER TABLE 属性 RENAME TO 旧属性"));
    db().exec(QStringLiteral("CREATE TABLE 属性 (表名 TEXT)")); // without 调入表
    w->Dele_Click();
    // Exactly one prompt: the error comes before any delete question.
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("出现未知错误！错误编号")))
        << prompts.last().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 项目名称")), 1);
}

TEST_F(BrowserTest, AddingAPartnerAsksItsKindOnTheLastTab) {
    auto w = open(Partners, true, QStringLiteral("全部单位"));
    QString kindShown;
    // Captures the kind shown in field 15, then names the new partner in field 2 and confirms.
    modals.on(QStringLiteral("Form29"), [&](QDialog& d) {
        auto& f = static_cast<RecordEntryDialog&>(d);
        kindShown = f.Text1[15]->text();
        f.Text1[2]->setText(QStringLiteral("新单位"));
        f.Toolbar1->press(QStringLiteral("OK"));
    });
    // On the all-partners tab the kind is asked first. yes picks 销货单位.
    prompts.yes();
    w->Toolbar1->press(QStringLiteral("append2"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text,
              QStringLiteral("您增加的单位属于“销货单位”还是 “供货单位”?(销售单位选择‘是’)"));
    // The question is shown with a null title.
    EXPECT_TRUE(prompts.shown()[0].title.isNull());
    EXPECT_EQ(kindShown, QStringLiteral("销货单位"));
    EXPECT_EQ(text(QStringLiteral("SELECT 性质 FROM 客户资料 WHERE 单位名称='新单位'")),
              QStringLiteral("销货单位"));
    // The new partner becomes the current row, at index 0 on this tab.
    EXPECT_EQ(w->DBGrid1->currentRow(), 0);
    EXPECT_EQ(w->DBGrid1->currentText(QStringLiteral("单位名称")), QStringLiteral("新单位"));
    EXPECT_TRUE(w->Toolbar1->button(QStringLiteral("Mod"))->isEnabled());
    EXPECT_FALSE(core::handOver().RecordModifyMode);
    // The answered kind is written into the hand-over's filter.
    EXPECT_EQ(core::handOver().CustomerFilter, QStringLiteral("销货单位"));

    // On the supplier tab no question: the tab caption is the kind.
    prompts.clear();
    w->TabStrip1->setCurrentIndex(1);
    w->TabStrip1_Click();
    w->Toolbar1->press(QStringLiteral("append2"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    // On the supplier tab the filter takes the tab caption as is, accelerator "(&Z)" included,
    // while the dialog shows the plain kind.
    EXPECT_EQ(core::handOver().CustomerFilter, QStringLiteral("供货单位(&Z)"));
    EXPECT_EQ(kindShown, QStringLiteral("供货单位"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 客户资料 WHERE 性质='供货单位'")), 1);

    // Closing puts back what the opener had set.
    w->Toolbar1->press(QStringLiteral("append3"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(core::handOver().CustomerFilter, QStringLiteral("全部单位"));
    EXPECT_FALSE(core::handOver().OpenedFromMenu);
}

TEST_F(BrowserTest, ChangingAPartnerCarriesTheNewNameUnderTheJournal) {
    addPartner(QStringLiteral("甲方"), QStringLiteral("销货单位"));
    addPartner(QStringLiteral("乙方"), QStringLiteral("销货单位"));
    // Contacts and receivables refer to the partner by its name, so a rename has to reach them.
    db().exec(QStringLiteral("INSERT INTO 联系人 (单位名称, 联系人) VALUES ('甲方', '王'), ('乙方', '李')"));
    db().exec(QStringLiteral("INSERT INTO 应收帐款 (单位名称, 应收金额) VALUES ('甲方', 10)"));
    auto w = open(Partners, true, QStringLiteral("销货单位"));
    w->DBGrid1->setCurrentRow(0);

    // A rename onto another partner is refused and the dialog stays open.
    bool stillOpen = false;
    QString shownName;
    QDate shownDate;
    // Inside the dialog: first a rename onto the existing 乙方, which is refused while the dialog
    // stays open, then a rename to a new name.
    modals.on(QStringLiteral("Form29"), [&](QDialog& d) {
        auto& f = static_cast<RecordEntryDialog&>(d);
        shownName = f.Text1[2]->text();
        shownDate = f.DTPicker1[1]->date();
        f.Text1[2]->setText(QStringLiteral("乙方"));
        f.Toolbar1->press(QStringLiteral("OK"));
        stillOpen = f.isVisible();
        f.Text1[2]->setText(QStringLiteral("甲方公司"));
        f.Toolbar1->press(QStringLiteral("OK"));
    });
    w->Toolbar1->press(QStringLiteral("Mod"));
    EXPECT_EQ(shownName, QStringLiteral("甲方"));
    EXPECT_EQ(shownDate, QDate(2026, 1, 2));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("客户资料中已有单位名称为“乙方”的资料，不能修改成相同的内容！")});
    // The rename reaches 客户资料, only 甲方's row in 联系人, and 应收帐款.
    EXPECT_EQ(db().column(QStringLiteral("SELECT 单位名称 FROM 客户资料 ORDER BY rowid")),
              (QStringList{QStringLiteral("甲方公司"), QStringLiteral("乙方")}));
    EXPECT_EQ(db().column(QStringLiteral("SELECT 单位名称 FROM 联系人 ORDER BY rowid")),
              (QStringList{QStringLiteral("甲方公司"), QStringLiteral("乙方")}));
    EXPECT_EQ(text(QStringLiteral("SELECT 单位名称 FROM 应收帐款")), QStringLiteral("甲方公司"));
    // After a successful change the modify flag reads "1", and a journal copy of the company
    // database exists.
    EXPECT_EQ(company::ReadModifyFlag(QStringLiteral("修改数据成功否")), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(company::JournalFolder() + u'/' + company::companyDatabaseName()));
    EXPECT_EQ(w->DBGrid1->currentRow(), 0); // the same row, showing its saved values
    EXPECT_EQ(w->DBGrid1->currentText(QStringLiteral("单位名称")), QStringLiteral("甲方公司"));
    EXPECT_FALSE(core::handOver().RecordModifyMode);
    // The change did not end the program.
    EXPECT_EQ(programEnds, 0);
}

TEST_F(BrowserTest, PopupMenuNamesThePartnerAndOpensItsContacts) {
    // 30 and 31 characters sit on either side of the label cut. The 31-character name also gets a
    // trailing space.
    const QString n30 = QString(30, u'名'), n31 = QString(31, u'名');
    addPartner(n30, QStringLiteral("销货单位"));
    addPartner(n31 + QStringLiteral(" "), QStringLiteral("销货单位"));
    auto w = open(Partners, true, QStringLiteral("销货单位"));
    // With column 2 current, the find item is named after that column, 单位地址.
    w->DBGrid1->setCurrentRow(0, 2);
    rightClick(*w);
    EXPECT_TRUE(w->M1->isVisible());
    EXPECT_EQ(w->find1->text(), QStringLiteral("根据：单位地址查找"));
    EXPECT_TRUE(w->Add->isVisible());
    EXPECT_EQ(w->Add->text(), QStringLiteral("增加：“") + n30 + QStringLiteral("”的联系人！"));
    w->M1->hide();
    w->DBGrid1->setCurrentRow(1);
    rightClick(*w);
    // The 31-character name plus space is cut to 20 characters and "...". The 30-character one
    // shows whole.
    EXPECT_EQ(w->Add->text(),
              QStringLiteral("增加：“") + QString(20, u'名') + QStringLiteral("...”的联系人！"));
    w->M1->hide();

    // The item and the cell button of 联系人 open the contacts of the current partner.
    QString shownFor;
    modals.on(QStringLiteral("Form26"), [&](QDialog&) { shownFor = core::handOver().ContactCompany; });
    w->Add->trigger();
    // The contacts receive the full name, trailing space included, not the cut label text.
    EXPECT_EQ(shownFor, n31 + QStringLiteral(" "));
    w->DBGrid1->setCurrentRow(0);
    // Clicking the cell button on row 0 opens the contacts of that partner.
    QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, w->DBGrid1->buttonRect(0).center());
    EXPECT_EQ(shownFor, n30);
    EXPECT_EQ(modals.opened(), (QStringList{QStringLiteral("Form26"), QStringLiteral("Form26")}));

    // Other tables hide the item; an empty list shows no menu.
    addNames(QStringLiteral("项目名称"), {QStringLiteral("甲")});
    auto projects = open(QStringLiteral("项目名称"));
    rightClick(*projects);
    EXPECT_TRUE(projects->M1->isVisible());
    EXPECT_FALSE(projects->Add->isVisible());
    projects->M1->hide();
    auto banks = open(QStringLiteral("开户银行"));
    rightClick(*banks);
    // The bank table has no rows here, so right-clicking shows no menu.
    EXPECT_FALSE(banks->M1->isVisible());
}

TEST_F(BrowserTest, FindAsksForAValueOfTheColumnAlsoForABrowsingOperator) {
    core::session().OperatorLevel = QStringLiteral("2");
    addNames(QStringLiteral("仓库档案"),
             {QStringLiteral("甲库"), QStringLiteral("乙库"), QStringLiteral("丙库")});
    auto w = open(QStringLiteral("仓库档案"));
    w->DBGrid1->setCurrentRow(2, 1);
    // prompts.type queues the answer to the input box. The padded answer is trimmed and finds 乙库
    // in row 1.
    prompts.type(QStringLiteral(" 乙库 "));
    w->Toolbar1->press(QStringLiteral("app")); // the first column, whatever column is current
    EXPECT_EQ(w->DBGrid1->currentRow(), 1);
    // The grid row and the recordset position move together.
    EXPECT_EQ(w->DBGrid1->recordset().position(), 1);

    w->DBGrid1->setCurrentRow(0, 1);
    rightClick(*w);
    // The popup's find item takes the caption of the current column, 1.
    EXPECT_EQ(w->find1->text(), QStringLiteral("根据：负责人查找"));
    w->M1->hide();
    prompts.type(QStringLiteral("王"));
    w->find1->trigger();
    // "王" is not in 负责人, so the search ends on the last row, 2, and reports the miss.
    EXPECT_EQ(w->DBGrid1->currentRow(), 2);
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("请输入：仓库名称"),
                                            QStringLiteral("请输入：负责人"), QStringLiteral("没有找到！")}));

    prompts.clear();
    // help_10 looks for a help file and reports that none was found.
    w->Toolbar1->press(QStringLiteral("help_10"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("没找到帮助文件，请与软件供应商联系！")});
}
