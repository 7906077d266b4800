// The shop's queries, grouped totals, table pickers and export, opened from the shop's main window: the
// head office's windows with the shop's options and tables.
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "mainwindow/main_window.h"
#include "platform/db/database.h"
#include "platform/desktop/desktop.h"
#include "platform/report/report_preview.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "reports/condition_query_dialog.h"
#include "reports/excel_export_runner.h"
#include "reports/print_field_chooser.h"
#include "reports/print_setup_dialog.h"
#include "reports/table_pickers.h"
#include "stock/group_totals.h"
#include "stocklists/group_field_chooser.h"
#include "stocklists/group_totals_window.h"
#include "store/store_shell.h"
#include "tests/reports/reports_fixture.h"
#include "tests/store/store_fixture.h"
#include "tests/support/print_to_pdf.h"
#include "tests/support/printed_whole.h"
#include "tests/support/screenshot.h"
#include "tests/support/toolbar_as_shown.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <memory>
#include <sqlite3.h>

using reports::ConditionQueryDialog;

namespace {

// Drives the shop's query, grouped-totals, table-picker, print and export paths through the real
// main window, answering each modal dialog by its object name through the fixture's modal hooks.
// SetUp loads the shop file, sets a two-decimal pattern, registers the shop's windows and shell,
// and then builds a fresh main window; TearDown destroys it and clears any desktop opener a test
// installed. The helpers insert sales rows and run a 数据查询 item. A Form16 handler acts on the
// condition dialog first, then an optional Form31 handler inspects the results grid. Each test
// registers its handlers before triggering a menu item, because the dialogs open modally inside
// that trigger call.
class StoreQueriesTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // without the shop file.
        ASSERT_TRUE(loadShop());
        core::session().DecimalPattern = QStringLiteral("0.00");
        store::registerStoreWindows();
        mainwindow::setShell(store::storeShell());
        // The main window is built last, after the session, the windows and the shell are set up.
        main = std::make_unique<mainwindow::MainWindow>();
    }
    void TearDown() override {
        // The window goes first, the reverse of SetUp, while the base fixture's session still
        // exists.
        main.reset();
        // Tests install openers that capture their own locals by reference, so the opener is
        // cleared before those locals are gone.
        desktop::setDesktopOpener({});
        StoreTest::TearDown();
    }
    // Dereferences the session's database pointer, so it needs the shop loaded by SetUp.
    db::Database& db() { return *core::session().Db; }
    // Inserts one 销售出货 row with a fixed customer, spec, unit, warehouse and handler, 五金 as the
    // first type level and blanks for the other four. The total is computed here as qty * price,
    // e.g. 10 × 5 gives 50, and kind defaults to 销售出库. Values are bound by position to the six
    // placeholders.
    void sale(const QString& name, double qty, double price, const QString& date,
              const QString& kind = QStringLiteral("销售出库")) {
        db().exec(
            QStringLiteral(
                "INSERT INTO 销售出货 (一级类型,二级类型,三级类型,四级类型,五级类型,销售单号,购货单位,"
                "产品名称,规格型号,单位,数量,单价,总价,销售日期,仓库名称,经办人员,出库类别,附加说明,备注) "
                "VALUES ('五金',' ',' ',' ',' ','XS00000001','客户甲',?,'M6','个',?,?,?,?,'甲店',"
                "'王五',?,' ',' ')"),
            {name, qty, price, qty * price, date, kind});
    }
    // Runs one of the "数据查询" items: the condition dialog's action, then the results window's.
    void find(const char* item, std::function<void(ConditionQueryDialog&)> dialog,
              std::function<void(ui::DataGrid&)> results = {}) {
        // The callback is copied into the handler, which stays registered after find returns.
        modals.on(QStringLiteral("Form16"),
                  [dialog](QDialog& d) { dialog(static_cast<ConditionQueryDialog&>(d)); });
        // The results handler is registered only when one is given, as in tests where no results
        // window is expected.
        if (results)
            modals.on(QStringLiteral("Form31"), [results](QDialog& d) {
                // The grid is found by its object name DBGrid1 inside the results dialog.
                results(*d.findChild<ui::DataGrid*>(QStringLiteral("DBGrid1")));
            });
        // Triggering runs the whole chain of modal dialogs before it returns, so the handlers'
        // checks have all run by the next line.
        main->item(QString::fromUtf8(item))->trigger();
    }
    // Runs a "数据查询" item over all its rows.
    void findAll(const char* item, std::function<void(ui::DataGrid&)> results) {
        find(
            item,
            [](ConditionQueryDialog& d) {
                // Option1[2] is the option that is checked by default and yields the all-rows
                // condition ((1=1)) in the sales test.
                d.Option1[2]->click();
                d.Toolbar1->press(QStringLiteral("OK"));
            },
            std::move(results));
    }
    // Returns the 产品名称 text of every row in grid order, which lets tests compare both the rows
    // found and their order.
    static QStringList names(ui::DataGrid& g) {
        QStringList out;
        for (int r = 0; r < g.rowCount(); ++r)
            out << g.text(r, g.fieldColumn(QStringLiteral("产品名称")));
        return out;
    }

    // Made in SetUp and reset in TearDown, so each test gets its own main window.
    std::unique_ptr<mainwindow::MainWindow> main;
};

TEST_F(StoreQueriesTest, BothPickersOfferTheShopsTwentyTwoTables) {
    // A grouped-totals table an interrupted window left behind in the file is not offered.
    db().exec(QStringLiteral("CREATE TABLE 产品明细汇总表 (产品名称 TEXT)"));
    // Every table of the shop's file but the five it does not offer.
    QSet<QString> expected(ShopTables.begin(), ShopTables.end());
    // Removing these five from the shop's tables leaves exactly the set both pickers should list.
    for (const char* t : {"应收帐款结算方式", "销售出货", "属性", "基础资料修改记录", "属性_查寻"})
        expected.remove(QString::fromUtf8(t));
    // Guards the expected count, so a change in the shop's table list fails here first rather than
    // inside the dialog handlers.
    ASSERT_EQ(expected.size(), 22);
    const auto listed = [](QListWidget* list) {
        QSet<QString> out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    };
    // Pressing OK in the query picker with nothing selected must prompt rather than open a query.
    modals.on(QStringLiteral("Form42"), [&](QDialog& d) {
        auto& w = static_cast<reports::QueryTablePicker&>(d);
        EXPECT_EQ(listed(w.List1), expected);
        w.Toolbar1_ButtonClick(QStringLiteral("OK"));
        EXPECT_EQ(prompts.last(), QStringLiteral("请正确选择要查询的表！"));
        testing_support::screenshot(&w, QStringLiteral("store_Form42"));
    });
    main->item(QStringLiteral("Menu_Find_Other"))->trigger();
    // Registered after the first trigger; both handlers stay in place, but each name opens only
    // once.
    modals.on(QStringLiteral("Form40"), [&](QDialog& d) {
        auto& w = static_cast<reports::ExportTablePicker&>(d);
        EXPECT_EQ(listed(w.List1), expected);
        w.Menu_TO2_Click();
        EXPECT_EQ(prompts.last(), QStringLiteral("请正确选择要导出的表！"));
        testing_support::screenshot(&w, QStringLiteral("store_Form40"));
    });
    main->item(QStringLiteral("System_SetData_ToExcel"))->trigger();
    // Confirms that each picker opened, in menu order, and that no other window did.
    EXPECT_EQ(modals.opened(), QStringList({"Form42", "Form40"}));
}

TEST_F(StoreQueriesTest, ADirectExportWritesTheTableAsItStands) {
    // Two rows: 12.5 in 增加金额 on the first and 2.35 in 减少金额 on the second, with a blank bank name
    // on the first.
    db().exec(QStringLiteral(
        "INSERT INTO 现金银行 VALUES (' ','收回客户甲货款','A-1','2026-03-02','王五',12.5,0,'现金',' ')"));
    db().exec(QStringLiteral(
        "INSERT INTO 现金银行 VALUES ('工行','付运费',' ','2026-03-04','王五',0,2.35,'银行存款',' ')"));
    QStringList opened;
    // Records the path the export would open instead of launching a program, and reports success.
    desktop::setDesktopOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    modals.on(QStringLiteral("Form40"), [&](QDialog& d) {
        auto& w = static_cast<reports::ExportTablePicker&>(d);
        const auto found = w.List1->findItems(core::tables::CashBank, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // Selects the 现金银行 entry before the direct export, so the export writes that table as it
        // stands without a query.
        w.List1->setCurrentItem(found.first());
        w.Menu_1_Click();
    });
    modals.on(QStringLiteral("Form41"), [](QDialog& d) {
        auto& w = static_cast<reports::ExcelExportRunner&>(d);
        // The runner's timers are fired by hand, Timer2 before Timer1, until the window closes;
        // the bound of eight rounds stops the loop if it never does.
        for (int i = 0; i < 8 && w.isVisible(); ++i) {
            w.Timer2_Timer();
            w.Timer1_Timer();
        }
    });
    main->item(QStringLiteral("System_SetData_ToExcel"))->trigger();
    // Exactly one file is handed to the opener after the export.
    ASSERT_EQ(opened.size(), 1);
    testing_support::keepScreenshotFile(opened.first(), QStringLiteral("export_现金银行.xlsx"));
    const reports_tests::Sheet sheet = reports_tests::readSheet(opened.first());
    const QStringList header = {"银行名称", "摘要",     "业务单号", "发生日期", "经办人员",
                                "增加金额", "减少金额", "资金性质", "备注"};
    for (int c = 0; c < header.size(); ++c)
        EXPECT_EQ(sheet.at(QString(QChar('A' + c)) + QStringLiteral("1")).text, header[c]);
    EXPECT_EQ(sheet.at(QStringLiteral("B2")).text, QStringLiteral("收回客户甲货款"));
    // Numbers read back as 12.5 and 2.35, without padding to two decimals.
    EXPECT_EQ(sheet.at(QStringLiteral("F2")).text, QStringLiteral("12.5"));
    EXPECT_EQ(sheet.at(QStringLiteral("A3")).text, QStringLiteral("工行"));
    EXPECT_EQ(sheet.at(QStringLiteral("G3")).text, QStringLiteral("2.35"));
    // Row 4 is absent: the header plus two data rows fill rows 1 to 3.
    EXPECT_EQ(sheet.count(QStringLiteral("A4")), 0u);
    // The exported file is deleted, so later runs start without it.
    for (const QString& f : opened)
        QFile::remove(f);
}

TEST_F(StoreQueriesTest, TheSalesQueryShowsItsRowsFromTheSixthColumnUnderTheOptionsCondition) {
    sale(QStringLiteral("螺丝"), 10, 5, QStringLiteral("2026-03-02"));
    sale(QStringLiteral("垫片"), 4, 6, QStringLiteral("2026-02-20"));
    find(
        "Menu_Find_Salc",
        [&](ConditionQueryDialog& d) {
            // The all-rows option is the default, before any click.
            EXPECT_TRUE(d.Option1[2]->isChecked());
            // The five levels are offered as one 产品类型, in the first box only.
            EXPECT_EQ(d.Combo1[0]->itemText(0), QStringLiteral("产品类型"));
            // 产品类型 is offered in the first field box only, and the single level 一级类型 is not
            // offered there.
            EXPECT_EQ(d.Combo1[1]->findText(QStringLiteral("产品类型")), -1);
            EXPECT_EQ(d.Combo1[0]->findText(QStringLiteral("一级类型")), -1);
            testing_support::screenshot(&d, QStringLiteral("store_Form16"));
            d.Toolbar1->press(QStringLiteral("OK"));
            // With the all-rows option, the condition handed to the results is ((1=1)).
            EXPECT_EQ(core::handOver().QueryParts.condition.sql, QStringLiteral("((1=1))"));
        },
        [&](ui::DataGrid& g) {
            // Both rows show, in insertion order, regardless of date.
            EXPECT_EQ(names(g), QStringList({"螺丝", "垫片"}));
            // The first five columns, the five type levels, are hidden.
            for (int c = 0; c < 5; ++c)
                EXPECT_TRUE(g.isColumnHidden(c)) << c;
            // The current column is 5, the sixth, 销售单号, the first shown column after the hidden
            // levels.
            EXPECT_EQ(g.currentColumn(), 5) << "销售单号";
            testing_support::screenshot(g.window(), QStringLiteral("store_Form31"));
        });
    EXPECT_EQ(modals.opened(), QStringList({"Form16", "Form31"}));
}

TEST_F(StoreQueriesTest, TheReceivablesAndCashResultsOpenAtTheirFirstColumn) {
    db().exec(QStringLiteral("INSERT INTO 应收帐款 VALUES ('客户甲','赊销','2026-03-02','A-1',12.5,0,' ',"
                             "'王五',' ','销')"));
    db().exec(QStringLiteral("INSERT INTO 现金银行 VALUES ('工行','付运费',' ','2026-03-04','王五',0,2.35,"
                             "'银行存款',' ')"));
    // Each case pairs a menu item with its table, the value expected in the first cell and a
    // screenshot name.
    struct Case {
        const char* item;
        const char* table;
        const char* firstValue;
        const char* screenshot;
    };
    for (const Case& c : {Case{"Menu_Find_YS", "应收帐款", "客户甲", "Form31_应收帐款_store"},
                          Case{"Menu_Find_Mon", "现金银行", "工行", "Form31_现金银行_store"}}) {
        SCOPED_TRACE(c.table);
        bool shown = false;
        findAll(c.item, [&](ui::DataGrid& g) {
            shown = true;
            // Lets queued events run before the checks, so the scroll position read is the one the
            // window settles at.
            QCoreApplication::processEvents();
            EXPECT_EQ(core::handOver().QueryParts.table, QString::fromUtf8(c.table));
            // The sixth column is current, the view starts at the first.
            EXPECT_EQ(g.currentColumn(), 5);
            EXPECT_EQ(g.horizontalScrollBar()->value(), g.horizontalScrollBar()->minimum());
            EXPECT_EQ(g.columnAt(0), 0);
            EXPECT_EQ(g.columnViewportPosition(0), 0);
            EXPECT_EQ(g.text(0, 0), QString::fromUtf8(c.firstValue));
            testing_support::screenshot(g.window(), QString::fromUtf8(c.screenshot));
        });
        // Both handlers are removed after each case, so the next findAll registers fresh ones that
        // capture the next Case.
        modals.off(QStringLiteral("Form16")).off(QStringLiteral("Form31"));
        EXPECT_TRUE(shown);
    }
}

// The shop's lists printed as a user prints them: the list from its menu item, 打印, the fields (全选 where
// they fit the page), 预览, 打印 to a PDF file. Every value prints whole, clear of its neighbours, in the
// preview and in the file's text; the short ones (numbers, dates, amounts, kinds) on one line.
TEST_F(StoreQueriesTest, TheShopsListsPrintEveryValueWholeToAPdf) {
    // Long company, summary and note values check that wide text wraps rather than running into
    // the next column.
    db().exec(
        QStringLiteral("INSERT INTO 应收帐款 VALUES ('上海浦东华联商贸有限公司','销售商品收回部分货款',"
                       "'2026-03-01','XS00000001',1234567.89,0.7,'收现金货款','欧阳晓明','月底前付清余款',"
                       "'赊销')"));
    db().exec(QStringLiteral("INSERT INTO 应收帐款 VALUES ('客户甲','赊销','2026-03-02','XS00000012',12.5,0,"
                             "'银行转帐','王五',' ','赊销')"));
    db().exec(QStringLiteral("INSERT INTO 现金银行 VALUES ('中国工商银行上海浦东支行','支付上月运输费用',"
                             "'XS00000001','2026-03-04','欧阳晓明',1234567.89,0.7,'银行存款','月底前付清')"));
    // 1234.5 × 0.7 gives the total 864.15, one of the values that must print on a single line.
    sale(QStringLiteral("不锈钢内六角圆柱头螺钉"), 1234.5, 0.7, QStringLiteral("2026-03-02"));
    sale(QStringLiteral("垫片"), 2.35, 4, QStringLiteral("2026-03-03"));
    struct Case {
        const char* item;
        const char* table;
        // An empty list means the chooser's 全选 button picks every field; otherwise exactly these
        // fields are ticked.
        QStringList fields; // none: 全选
        QStringList oneLine;
    } cases[] = {
        {"Menu_Find_YS",
         "应收帐款",
         {},
         {"XS00000001", "XS00000012", "收现金货款", "银行转帐", "1234567.89", "0.7", "2026-03-01",
          "欧阳晓明"}},
        {"Menu_Find_Mon", "现金银行", {}, {"XS00000001", "1234567.89", "0.7", "2026-03-04", "银行存款"}},
        {"Menu_Find_Salc",
         "销售出货",
         {"销售单号", "购货单位", "产品名称", "数量", "单价", "总价", "销售日期", "经办人员"},
         {"XS00000001", "1234.5", "864.15", "2.35", "2026-03-02", "客户甲"}},
    };
    // Clicks the toolbar button's widget with the mouse, as a user would, rather than calling
    // press.
    auto click = [](ui::KeyedToolBar* bar, const char* key) {
        QTest::mouseClick(bar->widgetForAction(bar->button(QString::fromUtf8(key))), Qt::LeftButton);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Remembered so the only windows compared are those this case opens.
        const auto before = modals.opened().size();
        prompts.clear();
        modals.on(QStringLiteral("Form32"), [&](QDialog& d) {
            auto& p = static_cast<reports::PrintFieldChooser&>(d);
            if (c.fields.isEmpty())
                QTest::mouseClick(p.Command1, Qt::LeftButton); // 全选
            else
                p.tick(c.fields);
            click(p.Toolbar1, "OK"); // 预览
        });
        modals.on(QStringLiteral("Form33"),
                  [&](QDialog& d) { click(static_cast<reports::PrintSetupDialog&>(d).Toolbar1, "OK"); });
        const QString pdf = programFolder() + QStringLiteral("/%1.pdf").arg(QString::fromUtf8(c.table));
        report::Layout pages;
        // The layout is copied out before the PDF is written, for the page and line checks after
        // the dialogs close.
        modals.on(QStringLiteral("DataReport3"), [&](QDialog& d) {
            auto& preview = static_cast<report::ReportPreview&>(d);
            pages = preview.pages();
            EXPECT_EQ(testing_support::printToPdfFile(preview, pdf), QStringList());
        });
        findAll(c.item, [&](ui::DataGrid& g) {
            click(g.window()->findChild<ui::KeyedToolBar*>(QStringLiteral("Toolbar1")), "print");
        });
        for (const char* window : {"Form16", "Form31", "Form32", "Form33", "DataReport3"})
            modals.off(QString::fromUtf8(window));
        EXPECT_EQ(modals.opened().mid(before),
                  QStringList({"Form16", "Form31", "Form32", "Form33", "DataReport3"}));
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
        // Each list's rows must fit on a single page.
        ASSERT_EQ(pages.pages.size(), 1u);
        // cutTexts must find no text that prints cut.
        EXPECT_EQ(testing_support::cutTexts(pages), QStringList());
        const QString shot = testing_support::screenshotPath(
            QStringLiteral("DataReport3_%1_store.pdf").arg(QString::fromUtf8(c.table)));
        // An empty screenshot path skips copying the PDF.
        if (!shot.isEmpty()) {
            QFile::remove(shot);
            QFile::copy(pdf, shot);
        }
        // Each listed value must be an item of its own whose printed lines are just that value, so
        // a wrapped date or amount fails.
        for (const QString& v : c.oneLine) {
            const auto at = std::find_if(pages.pages[0].items.begin(), pages.pages[0].items.end(),
                                         [&](const report::Item& i) { return i.text == v; });
            ASSERT_NE(at, pages.pages[0].items.end()) << v.toStdString();
            EXPECT_EQ(at->printedLines(), QStringList{v}) << v.toStdString();
        }
        // In the file each printed line of a value stands whole between blanks, never run into the next
        // column.
        const QString text = testing_support::pdfText(pdf);
        for (const report::Item& i : pages.pages[0].items) {
            // Only items in section 3 are checked against the file's text.
            if (i.section != 3) continue;
            for (const QString& line : i.printedLines()) {
                if (line.trimmed().isEmpty()) continue;
                // The line must stand between whitespace or a line edge. MultilineOption makes ^
                // and $ match at every line, and escaping keeps dots literal, so 0.7 is not found
                // inside 10.7.
                const QRegularExpression whole(QStringLiteral("(^|\\s)") +
                                                   QRegularExpression::escape(line.trimmed()) +
                                                   QStringLiteral("(\\s|$)"),
                                               QRegularExpression::MultilineOption);
                EXPECT_TRUE(whole.match(text).hasMatch()) << line.toStdString() << "\n" << text.toStdString();
            }
        }
    }
}

TEST_F(StoreQueriesTest, LastMonthInJanuaryIsDecemberOfTheYearBefore) {
    // A work date in January, with one sale in the previous December, one a year earlier and one
    // in the working month.
    core::session().WorkDate = QDate(2027, 1, 15);
    sale(QStringLiteral("螺丝"), 1, 5, QStringLiteral("2026-12-31"));
    sale(QStringLiteral("垫片"), 1, 5, QStringLiteral("2026-01-10"));
    sale(QStringLiteral("螺母"), 1, 5, QStringLiteral("2027-01-01"));
    find(
        "Menu_Find_Salc",
        [](ConditionQueryDialog& d) {
            // Option1[1] is last month; only the 2026-12-31 row, 螺丝, falls in December of the year
            // before.
            d.Option1[1]->click();
            d.Toolbar1->press(QStringLiteral("OK"));
        },
        [&](ui::DataGrid& g) { EXPECT_EQ(names(g), QStringList{"螺丝"}); });
}

TEST_F(StoreQueriesTest, RowsJoinedByOrAreEachBracketedAndElevenAreTheMost) {
    sale(QStringLiteral("螺丝"), 10, 5, QStringLiteral("2026-03-02"));
    sale(QStringLiteral("垫片"), 4, 6, QStringLiteral("2026-03-03"));
    sale(QStringLiteral("螺母"), 200, 0.1, QStringLiteral("2026-03-03"));
    sale(QStringLiteral("铆钉"), 2, 0.7, QStringLiteral("2026-03-03"));
    // Fills one condition row. Combo1_Click is called after the field is set, as a user's pick
    // would be, before the operator and value are filled in.
    const auto row = [](ConditionQueryDialog& d, int i, const char* field, const char* op,
                        const char* value) {
        d.Combo1[i]->setCurrentText(QString::fromUtf8(field));
        d.Combo1_Click(i);
        d.Combo2[i]->setCurrentText(QString::fromUtf8(op));
        d.Text4[i]->setText(QString::fromUtf8(value));
    };
    find(
        "Menu_Find_Salc",
        [&](ConditionQueryDialog& d) {
            // Option1[4] is the option for building the condition from rows.
            d.Option1[4]->click();
            row(d, 0, "产品名称", "等于", "螺丝");
            // Command12 adds the next condition row.
            d.Command12_Click();
            d.Combo5[1]->setCurrentText(QStringLiteral("或者"));
            d.Combo5_Click(1);
            // The quote in O'Neil reaches the condition only as a bound parameter, as the params
            // check below shows.
            row(d, 1, "产品名称", "等于", "O'Neil");
            d.Command12_Click();
            row(d, 2, "数量", "大于", "100");
            d.Toolbar1->press(QStringLiteral("OK"));
            const db::BoundSql& c = core::handOver().QueryParts.condition;
            // Two ') OR (' joins mean three bracketed rows; the value 100 is bound as the number
            // 100.0, while the names are bound as text.
            EXPECT_EQ(c.sql.count(QStringLiteral(") OR (")), 2) << c.sql.toStdString();
            EXPECT_TRUE(c.sql.startsWith(QStringLiteral("((")) && c.sql.endsWith(QStringLiteral("))")));
            EXPECT_EQ(c.params, QVariantList({QStringLiteral("螺丝"), QStringLiteral("O'Neil"), 100.0}));
            // Eleven rows at most; the fifth reads 条件伍, the eleventh 条件十一.
            for (int n = 3; n <= 11; ++n) {
                row(d, n - 1, "单位", "等于", "个");
                d.Command12_Click();
            }
            // The count stays at 10 even after pressing Command12 past the eleventh row, and
            // Frame2[10], the eleventh frame, is the last.
            EXPECT_EQ(d.ConditionRowCount, 10);
            EXPECT_EQ(d.Frame2[4]->title(), QStringLiteral("条件伍："));
            EXPECT_EQ(d.Frame2[10]->title(), QStringLiteral("条件十一："));
            testing_support::screenshot(&d, QStringLiteral("store_Form16_rows"));
        },
        [&](ui::DataGrid& g) {
            // 螺丝 matches the first row and 螺母 the quantity above 100; O'Neil matches nothing.
            EXPECT_EQ(names(g), QStringList({"螺丝", "螺母"}));
        });
}

TEST_F(StoreQueriesTest, AConditionWithoutRowsSaysSoAndTheDialogStays) {
    sale(QStringLiteral("螺丝"), 10, 5, QStringLiteral("2026-03-02"));
    // The only row is a sale, so the 应收帐款 query finds nothing, prompts 没有数据！ and leaves the dialog
    // open.
    find("Menu_Find_YS", [&](ConditionQueryDialog& d) {
        d.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(prompts.last(), QStringLiteral("没有数据！"));
        EXPECT_TRUE(d.isVisible());
    });
    // No results window opens after the empty query.
    EXPECT_EQ(modals.opened(), QStringList{"Form16"});
}

TEST_F(StoreQueriesTest, TheCustomSalesReportTotalsTheSalesKindsWithTheWeightedPrice) {
    sale(QStringLiteral("螺丝"), 10, 5, QStringLiteral("2026-03-02"));
    sale(QStringLiteral("螺丝"), 4, 6, QStringLiteral("2026-03-20"));
    sale(QStringLiteral("螺丝"), 100, 1, QStringLiteral("2026-03-21"), QStringLiteral("其他出库"));
    // Only the two March 销售出库 rows count: 10 × 5 + 4 × 6 gives a quantity of 14 and a total of 74.
    // The 其他出库 row and the February row are left out.
    sale(QStringLiteral("螺丝"), 7, 5, QStringLiteral("2026-02-21"));
    modals.on(QStringLiteral("Form16"), [](QDialog& d) {
        auto& q = static_cast<ConditionQueryDialog&>(d);
        q.Option1[0]->click();
        q.Toolbar1->press(QStringLiteral("OK"));
    });
    modals.on(QStringLiteral("Form5"), [&](QDialog& d) {
        auto& w = static_cast<stocklists::GroupTotalsWindow&>(d);
        // The shop's toolbar has no Behalf button, and the list below is the full set of buttons
        // shown.
        EXPECT_EQ(w.Toolbar1->button(QStringLiteral("Behalf")), nullptr) << "the shop has no profit report";
        EXPECT_EQ(testing_support::toolbarAsShown(w.Toolbar1),
                  (QStringList{"|", "升序", "降序", "|", "打印", "导出", "|", "计算", "退出"}));
        ASSERT_EQ(w.DBGrid2->rowCount(), 1);
        const auto cell = [&](const char* f) {
            return w.DBGrid2->text(0, w.DBGrid2->fieldColumn(QString::fromUtf8(f)));
        };
        EXPECT_EQ(cell("产品名称"), QStringLiteral("螺丝"));
        EXPECT_DOUBLE_EQ(cell("数量").toDouble(), 14);
        EXPECT_DOUBLE_EQ(cell("总价").toDouble(), 74);
        // Weighted price: 74 / 14 = 5.2857…, which reads back as 5.29.
        EXPECT_DOUBLE_EQ(cell("单价").toDouble(), 5.29);
        testing_support::screenshot(&w, QStringLiteral("store_Form5"));
    });
    main->item(QStringLiteral("Sum_Propt_Salc_User"))->trigger();
    EXPECT_EQ(modals.opened(), QStringList({"Form16", "Form5"}));
    // After the window closes, the custom-sum flag is cleared and the scratch totals table no
    // longer exists.
    EXPECT_FALSE(core::handOver().CustomSumFlag);
    EXPECT_FALSE(stock::hasScratchTable(db(), QStringLiteral("销售出货汇总表")));
}

TEST_F(StoreQueriesTest, TheMonthsSalesReportTotalsTheWorkingMonthsSales) {
    sale(QStringLiteral("螺丝"), 10, 5, QStringLiteral("2026-03-02"));
    sale(QStringLiteral("螺丝"), 4, 6, QStringLiteral("2026-03-20"));
    sale(QStringLiteral("螺丝"), 100, 1, QStringLiteral("2026-03-21"), QStringLiteral("其他出库"));
    // The April row falls outside the working month and 其他出库 is not a sales kind, so again 14
    // units for a total of 74.
    sale(QStringLiteral("螺丝"), 7, 5, QStringLiteral("2026-04-01"));
    QStringList monthly;
    modals.on(QStringLiteral("Form5"), [&](QDialog& d) {
        auto& w = static_cast<stocklists::GroupTotalsWindow&>(d);
        for (int c = 0; c < w.DBGrid2->columnCount(); ++c)
            monthly << w.DBGrid2->text(0, c);
        EXPECT_EQ(w.DBGrid2->rowCount(), 1);
    });
    main->item(QStringLiteral("Sum_Propt_Salc_ThisMonth"))->trigger();
    // Six columns are expected; on failure the prompts shown are printed to explain the missing
    // window.
    ASSERT_EQ(monthly.size(), 6) << prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(monthly[0], QStringLiteral("螺丝"));
    // Columns 3, 4 and 5 hold quantity, weighted price (74 / 14 → 5.29) and total.
    EXPECT_DOUBLE_EQ(monthly[3].toDouble(), 14);
    EXPECT_DOUBLE_EQ(monthly[4].toDouble(), 5.29);
    EXPECT_DOUBLE_EQ(monthly[5].toDouble(), 74);
}

// Counts the statements the connection runs whose text holds a piece.
struct StatementCounter {
    // Installs a statement trace on the raw connection; the trace replaces any callback already
    // set on that handle, so only one counter works at a time.
    explicit StatementCounter(db::Database& db, QString piece) : db_(db), piece_(std::move(piece)) {
        sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT, &StatementCounter::trace, this);
    }
    // Removes the trace, so the callback never outlives this object.
    ~StatementCounter() { sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr); }
    // With SQLITE_TRACE_STMT the last argument is the statement's SQL text. A statement counts
    // only if it holds both the piece and count(*), in any letter case. The return value is
    // ignored by sqlite for this event.
    static int trace(unsigned, void* self, void*, void* text) {
        auto* c = static_cast<StatementCounter*>(self);
        const QString sql = QString::fromUtf8(static_cast<const char*>(text));
        if (sql.contains(c->piece_) && sql.contains(QStringLiteral("count(*)"), Qt::CaseInsensitive))
            ++c->counts;
        return 0;
    }
    db::Database& db_;
    QString piece_;
    // Number of matching count(*) statements seen since construction.
    int counts = 0;
};

TEST_F(StoreQueriesTest, ATypedConditionIsCountedOnceByTheWindowThatShowsIt) {
    // More rows than the list's first page, which it would count by reading them.
    db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < 499) "
                             "INSERT INTO 应收帐款 (单位名称,应收金额,已收金额,属性) "
                             "SELECT '客户' || i, 100.5 + i, 0, '赊销' FROM n"));
    // The counter is constructed before the query, so every statement the query runs is seen.
    StatementCounter counter(db(), QStringLiteral("应收金额>101"));
    // The answer is queued before the dialog asks for a typed condition.
    prompts.type(QStringLiteral("应收金额>101"));
    find(
        "Menu_Find_YS", [](ConditionQueryDialog& d) { d.Option1[3]->click(); },
        [&](ui::DataGrid& g) {
            // Rows i = 0 to 499 hold amounts 100.5 + i; only i = 0, 100.5, fails >101, leaving
            // 499.
            EXPECT_EQ(g.rowCount(), 499);
            EXPECT_EQ(core::handOver().QueryParts.condition.sql, QStringLiteral("(应收金额>101)"));
        });
    // The typed condition is counted once in all, not once per window.
    EXPECT_EQ(counter.counts, 1);
}

TEST_F(StoreQueriesTest, TheResultsAreSummedAndPrintedThroughTheSharedChoosers) {
    sale(QStringLiteral("螺丝"), 10, 5, QStringLiteral("2026-03-02"));
    sale(QStringLiteral("螺丝"), 4, 6, QStringLiteral("2026-03-20"));
    // Expected sums: 螺丝 10 + 4 = 14 and 垫片 0.7.
    sale(QStringLiteral("垫片"), 0.7, 2.35, QStringLiteral("2026-03-21"));
    modals.on(QStringLiteral("Form4"), [](QDialog& d) {
        auto& c = static_cast<stocklists::GroupFieldChooser&>(d);
        for (int i = 0; i < c.List1->count(); ++i)
            if (c.List1->item(i)->text() == QStringLiteral("产品名称"))
                c.List1->item(i)->setCheckState(Qt::Checked);
        testing_support::screenshot(&c, QStringLiteral("store_Form4"));
        c.Toolbar1->press(QStringLiteral("OK"));
    });
    QStringList totals;
    modals.on(QStringLiteral("Form5"), [&](QDialog& d) {
        auto& w = static_cast<stocklists::GroupTotalsWindow&>(d);
        for (int r = 0; r < w.DBGrid2->rowCount(); ++r)
            totals << w.DBGrid2->text(r, 0) + QStringLiteral("=") +
                          w.DBGrid2->text(r, w.DBGrid2->fieldColumn(QStringLiteral("数量")));
        // Sorted so the check does not depend on the grid's row order.
        totals.sort();
    });
    modals.on(QStringLiteral("Form32"), [](QDialog& d) {
        auto& p = static_cast<reports::PrintFieldChooser&>(d);
        p.tick({QStringLiteral("销售单号"), QStringLiteral("产品名称"), QStringLiteral("数量")});
        testing_support::screenshot(&p, QStringLiteral("store_Form32"));
        p.Toolbar1->press(QStringLiteral("OK"));
    });
    modals.on(QStringLiteral("Form33"), [](QDialog& d) {
        auto& s = static_cast<reports::PrintSetupDialog&>(d);
        // The title field starts as the sales table's name.
        EXPECT_EQ(s.Text1[0]->text(), core::tables::SalesLines);
        testing_support::screenshot(&s, QStringLiteral("store_Form33"));
        // Pressing NO closes the print setup without printing.
        s.Toolbar2->press(QStringLiteral("NO"));
    });
    find(
        "Menu_Find_Salc", [](ConditionQueryDialog& d) { d.Toolbar1->press(QStringLiteral("OK")); },
        [](ui::DataGrid& g) {
            auto* bar = g.window()->findChild<ui::KeyedToolBar*>(QStringLiteral("Toolbar1"));
            // sum_1 opens the field chooser and then the totals window; print then opens the print
            // field chooser and the print setup.
            bar->press(QStringLiteral("sum_1"));
            bar->press(QStringLiteral("print"));
        });
    EXPECT_EQ(totals, QStringList({"垫片=0.7", "螺丝=14"}));
    // The windows open in the order the toolbar presses call them.
    EXPECT_EQ(modals.opened(), QStringList({"Form16", "Form31", "Form4", "Form5", "Form32", "Form33"}));
}

} // namespace
