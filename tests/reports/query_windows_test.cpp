/*
 * Drives the condition dialog (Form16) and the results window (Form31) through the fixture's modal
 * hooks: each test registers handlers on `modals` by form name, then calls ShowConditionQuery or
 * ShowQueryResults, and the handlers run while those windows are shown. The hand-over record
 * carries the table, the condition and the statement between the dialog, the results window and
 * the print and sum windows, so tests either fill it directly or read it after a press. `prompts`
 * records each message box and queues answers for input prompts, and assertions compare against
 * what it recorded. SetUp opens a company, fixes the work date and seeds four products whose
 * quantities decide every expected list below.
 */
#include "catalogue/catalogue_windows.h"
#include "catalogue/category_tree_dialog.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/vb/vb.h"
#include "reports/condition_query_dialog.h"
#include "reports/print_field_chooser.h"
#include "reports/query_results_window.h"
#include "tests/catalogue/category_picker_script.h"
#include "tests/support/drop_down_click.h"
#include "tests/support/keyed_input.h"
#include "tests/support/message_box_click.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/toolbar_as_shown.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace reports;

namespace {

class QueryWindowsTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲"), core::CommercialKind);
        // The work date is what a freshly chosen date row is preset to, which is why later tests
        // expect "2024-03-10" in the value box.
        core::session().WorkDate = QDate(2024, 3, 10);
        // Quantities 10, 3, 7 and 20 with unit price 1, so 总价 equals 数量; O'Neil puts an apostrophe
        // into the data the conditions are matched against.
        for (const auto& [name, qty] :
             std::vector<std::pair<QString, double>>{{"螺丝", 10}, {"螺母", 3}, {"O'Neil", 7}, {"垫片", 20}})
            db().exec(QStringLiteral("INSERT INTO 产品明细 (一级类型,产品名称,规格型号,单位,数量,单价,总价) "
                                     "VALUES ('五金',?,'M6','个',?,1,?)"),
                      {name, qty, qty});
    }
    db::Database& db() { return *core::session().Db; }

    // Calls Combo1_Click itself after setting the index, so the row's operator list and value
    // widget are prepared for the field before the operator is looked up. A text findText does not
    // find gives -1, which leaves the combo with no selection. A null `value` leaves whatever the
    // field preset, e.g. "0" for 数量.
    static void chooseField(ConditionQueryDialog& d, int i, const QString& field, const QString& op,
                            const QString& value = {}) {
        d.Combo1[i]->setCurrentIndex(d.Combo1[i]->findText(field));
        d.Combo1_Click(i);
        d.Combo2[i]->setCurrentIndex(d.Combo2[i]->findText(op));
        if (!value.isNull()) d.Text4[i]->setText(value);
    }
    // The dialog over 产品明细 with the rows 产品名称 不等于 螺母, 数量 大于 5, 数量 小于 15.
    static void threeRows(ConditionQueryDialog& d, bool orRelation) {
        // Option1[4] switches the dialog to rows of conditions; Command12_Click then adds the next
        // row, and Combo5[1] index 1 is the 或者 relation, as the first test reads back.
        d.Option1[4]->click();
        chooseField(d, 0, "产品名称", "不等于", "螺母");
        d.Command12_Click();
        if (orRelation) {
            d.Combo5[1]->setCurrentIndex(1);
            d.Combo5_Click(1);
        }
        chooseField(d, 1, "数量", "大于", "5");
        d.Command12_Click();
        chooseField(d, 2, "数量", "小于", "15");
    }
    // Finds the grid by object name, so it works on any results dialog without a cast; rows come
    // in the order the grid shows them.
    QStringList shownNames(QDialog& results) {
        auto* grid = results.findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"));
        QStringList out;
        const int c = grid->fieldColumn(QStringLiteral("产品名称"));
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->text(r, c);
        return out;
    }
};

// With 并且 only 螺丝 (10) and O'Neil (7) pass: 螺母 fails row one and 垫片's 20 fails 小于 15. Switching
// row two to 或者 carries over to row three, and every product then meets some row, giving 4.
TEST_F(QueryWindowsTest, ThreeRowsRunInTheResultsWindowAndTheDialogStaysOpen) {
    core::handOver().QueryTable = core::tables::Products;
    QStringList shown;
    int resultsOpened = 0;
    modals.on(QStringLiteral("Form31"), [&](QDialog& r) {
        ++resultsOpened;
        shown = shownNames(r);
        // Category columns are hidden.
        auto* grid = r.findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"));
        // Checks only columns 0 and 4, the edges of the hidden range, and column 5 just past it.
        EXPECT_TRUE(grid->isColumnHidden(0));
        EXPECT_TRUE(grid->isColumnHidden(4));
        EXPECT_FALSE(grid->isColumnHidden(5));
        testing_support::screenshot(&r, QStringLiteral("Form31"));
    });
    modals.on(QStringLiteral("Form16"), [&](QDialog& dlg) {
        auto& d = static_cast<ConditionQueryDialog&>(dlg);
        threeRows(d, false);
        EXPECT_EQ(d.Frame2[1]->title(), QStringLiteral("条件二："));
        EXPECT_EQ(d.Frame2[2]->title(), QStringLiteral("条件三："));
        EXPECT_TRUE(d.Combo2[0]->findText(QStringLiteral("等于")) == 0);
        testing_support::screenshot(&d, QStringLiteral("Form16"));
        d.Toolbar1->press(QStringLiteral("OK"));
        // `shown` is already filled here because the Form31 handler runs inside the press, while
        // the results window is modal over the dialog.
        EXPECT_EQ(shown, QStringList({"螺丝", "O'Neil"}));
        // 或者 everywhere: every row that meets one of them.
        d.Combo5[1]->setCurrentIndex(1);
        d.Combo5_Click(1);
        EXPECT_EQ(d.Combo5[2]->currentText(), QStringLiteral("或者"));
        d.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(shown.size(), 4);
    });
    ShowConditionQuery(nullptr);
    // Two presses of OK, two results windows, and the dialog stayed open between them.
    EXPECT_EQ(resultsOpened, 2);
    EXPECT_TRUE(prompts.shown().empty());
}

// Leaving a row's field box prepares the row again; a message box shown over the dialog while the field
// box has the focus does not leave it: the row stays whole.
TEST_F(QueryWindowsTest, AMessageOverTheFieldBoxLeavesItsRowWhole) {
    core::handOver().QueryTable = core::tables::Products;
    modals.on(QStringLiteral("Form16"), [&](QDialog& dlg) {
        auto& d = static_cast<ConditionQueryDialog&>(dlg);
        // The dialog must be active for the key clicks below to reach it.
        testing_support::activateBeforeTyping(&d);
        d.Option1[4]->click();
        ASSERT_TRUE(testing_support::clickInDropDown(d.Combo1[0], QStringLiteral("数量")));
        ASSERT_TRUE(testing_support::clickInDropDown(d.Combo2[0], QStringLiteral("大于")));
        // Choosing 数量 presets its value box to "0".
        ASSERT_EQ(d.Text4[0]->text(), QStringLiteral("0"));
        // Shift+Tab moves the focus back to the field box, so the mouse click on Command12 happens
        // while the first row's field box has the focus.
        QTest::keyClick(d.windowHandle(), Qt::Key_Backtab);
        ASSERT_TRUE(d.Combo1[0]->hasFocus());
        QTest::mouseClick(d.Command12, Qt::LeftButton); // a second row, left empty
        // ConditionRowCount is the index of the last row, so 1 means two rows.
        ASSERT_EQ(d.ConditionRowCount, 1);
        // 确定 with the second row empty: "请正确选择字段！" in the program's own message box.
        auto* ok = qobject_cast<QToolButton*>(d.Toolbar1->widgetForAction(d.Toolbar1->button("OK")));
        // clickFace clicks the 确定 button's face; the helper reports whether an OK click closed the
        // message box that press raised.
        EXPECT_TRUE(testing_support::okClickClosesTheMessageBox(prompts, [&] { testing_support::clickFace(ok); }));
        EXPECT_EQ(d.focusWidget(), d.Combo1[1]) << "the message's row has the focus";
        EXPECT_EQ(d.Combo1[0]->currentText(), QStringLiteral("数量"));
        EXPECT_EQ(d.Combo2[0]->currentText(), QStringLiteral("大于"));
        EXPECT_EQ(d.Text4[0]->text(), QStringLiteral("0"));
    });
    ShowConditionQuery(nullptr);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(QueryWindowsTest, TheDialogRefusesIncompleteRowsAndUnsafeTypedConditions) {
    core::handOver().QueryTable = core::tables::Products;
    modals.on(QStringLiteral("Form16"), [&](QDialog& dlg) {
        auto& d = static_cast<ConditionQueryDialog&>(dlg);
        // Neither 本月 nor 上月 without a Date column.
        EXPECT_FALSE(d.Option1[0]->isEnabled());
        EXPECT_FALSE(d.Option1[1]->isEnabled());
        // Only the first row offers 产品类型, none offers a category level.
        EXPECT_GE(d.Combo1[0]->findText(CategoryEntry), 0);
        EXPECT_LT(d.Combo1[1]->findText(CategoryEntry), 0);
        EXPECT_LT(d.Combo1[0]->findText(QStringLiteral("一级类型")), 0);

        d.Option1[4]->click();
        // An empty operator text finds nothing, so the row has no operator and neither adding a
        // row nor OK goes on.
        chooseField(d, 0, "产品名称", "");
        d.Command12_Click();
        EXPECT_EQ(prompts.last(), QStringLiteral("请正确选择运算符！"));
        EXPECT_EQ(d.ConditionRowCount, 0);
        d.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(prompts.last(), QStringLiteral("请正确选择运算符！"));

        // An empty 产品类型 row: the message and the blinking value box.
        chooseField(d, 0, CategoryEntry, "等于");
        // A category row takes its value only from the picker: the value box is read-only and 等于
        // is the only operator.
        EXPECT_TRUE(d.Text4[0]->isReadOnly());
        EXPECT_EQ(d.Combo2[0]->count(), 1);
        d.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(prompts.last(), NoCategoryText);
        // BlinkBox names the box the dialog blinks to point at the missing value.
        EXPECT_EQ(d.BlinkBox, d.Text4[0]);
        // ... which does not block 所有数据.
        prompts.clear();
        // Option1[2] is 所有数据; it drops the rows, so the empty category row no longer matters.
        d.Option1[2]->click();
        d.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_TRUE(prompts.shown().empty());

        // 高级用户: a number first, a second statement, a missing column; then a good one runs.
        prompts.type("1=1").type("产品名称='x'; DROP TABLE 产品明细").type("没有=1").type("数量>=10");
        d.Option1[3]->click();
        EXPECT_EQ(prompts.last(), BadCombinationText);
        d.Option1[3]->click();
        EXPECT_EQ(prompts.last(), BadCombinationText);
        EXPECT_TRUE(d.AdvancedCondition.isEmpty());
        d.Option1[3]->click();
        EXPECT_TRUE(prompts.last().startsWith(StatementErrorText));
        d.Option1[3]->click();
        // Only the fourth text is kept; 数量>=10 later shows 螺丝 (10) and 垫片 (20).
        EXPECT_EQ(d.AdvancedCondition, QStringLiteral("数量>=10"));
    });
    QStringList shown;
    modals.on(QStringLiteral("Form31"), [&](QDialog& r) { shown = shownNames(r); });
    ShowConditionQuery(nullptr);
    EXPECT_EQ(shown, QStringList({"螺丝", "垫片"}));
    // Four rows remain: the typed DROP TABLE text never ran.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM 产品明细")).toInt(), 4);
}

TEST_F(QueryWindowsTest, ATypedConditionReadsItsTableAloneAndWhatFailsStaysInTheDialog) {
    struct ShortLimit {
        // Sets a 100 ms limit for the test and puts 15 s back when the struct leaves scope,
        // including when an ASSERT ends the test early.
        ShortLimit() { setConditionTimeLimit(std::chrono::milliseconds(100)); }
        ~ShortLimit() { setConditionTimeLimit(std::chrono::seconds(15)); }
    } shortLimit;
    // 应付金额 runs 10.7, 11.7, 12.7, 13.7, 14.7, so 应付金额>12.5 keeps 供应商2, 供应商3 and 供应商4.
    for (int i = 0; i < 5; ++i)
        db().exec(QStringLiteral("INSERT INTO 应付帐款 (单位名称,应付金额) VALUES (?,?)"),
                  {QStringLiteral("供应商%1").arg(i), 10.7 + i});
    db().exec(QStringLiteral("INSERT INTO 应收帐款 (单位名称,应收金额) VALUES ('客户甲',2.35)"));
    // Twenty copies of 应付帐款 joined with each other: 5^20 combinations to count, far beyond the 100
    // ms limit, so that condition ends in TooSlowText.
    QString endless = QStringLiteral("应付帐款 t0");
    for (int i = 1; i < 20; ++i)
        endless += QStringLiteral(", 应付帐款 t%1").arg(i);
    const auto tablesBefore = db().tables().size();
    core::handOver().QueryTable = core::tables::Payables;
    modals.on(QStringLiteral("Form16"), [&](QDialog& dlg) {
        auto& d = static_cast<ConditionQueryDialog&>(dlg);
        // The first three texts each try to leave the condition (a UNION into 应收帐款, a function
        // call, a comment after a closing parenthesis) and get BadCombinationText; the fourth gets
        // TooSlowText; the last is taken.
        prompts.type("单位名称='x') UNION SELECT * FROM 应收帐款 WHERE (1=1")
            .type("sqlcipher_export('main')=''")
            .type("rowid>0) --")
            .type(QStringLiteral("应付金额>(SELECT count(*) FROM %1)").arg(endless))
            .type("应付金额>12.5");
        for (const QString& refusal :
             {BadCombinationText, BadCombinationText, BadCombinationText, TooSlowText}) {
            d.Option1[3]->click();
            EXPECT_EQ(prompts.last(), refusal);
            EXPECT_TRUE(d.AdvancedCondition.isEmpty());
            // Every refusal leaves the dialog open with no condition kept.
            EXPECT_TRUE(d.isVisible());
        }
        d.Option1[3]->click();
    });
    QStringList shown;
    modals.on(QStringLiteral("Form31"), [&](QDialog& r) {
        auto* grid = r.findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"));
        for (int row = 0; row < grid->rowCount(); ++row)
            shown << grid->text(row, grid->fieldColumn(QStringLiteral("单位名称")));
    });
    ShowConditionQuery(nullptr);
    EXPECT_EQ(shown, QStringList({"供应商2", "供应商3", "供应商4"}));
    EXPECT_EQ(modals.opened().count(QStringLiteral("Form31")), 1);
    // The table count is unchanged, so none of the refused texts created a table.
    EXPECT_EQ(db().tables().size(), tablesBefore);
}

TEST_F(QueryWindowsTest, AStatementTheResultsWindowCannotRunIsReportedAndTheWindowStaysShut) {
    auto& h = core::handOver();
    h.QueryParts.table = core::tables::Products;
    // Compiles alone, breaks once the list wraps it to count its rows.
    h.QueryParts.condition = {QStringLiteral("(rowid>0) --)"), {}};
    h.QueryParts.statement = {QStringLiteral("SELECT * FROM 产品明细 WHERE (rowid>0) --)"), {}};
    ShowQueryResults(nullptr);
    EXPECT_TRUE(prompts.last().startsWith(StatementErrorText));
    // Reads another table.
    prompts.clear();
    h.QueryParts.condition = {QStringLiteral("产品名称 IN (SELECT 单位名称 FROM 应收帐款)"), {}};
    h.QueryParts.statement = {
        QStringLiteral("SELECT * FROM 产品明细 WHERE 产品名称 IN (SELECT 单位名称 FROM 应收帐款)"), {}};
    ShowQueryResults(nullptr);
    // Reading 应收帐款 from a query over 产品明细 is refused by the database with NotAuthorized, whose
    // code is appended to the error text.
    EXPECT_EQ(prompts.last(), StatementErrorText + QString::number(db::NotAuthorized));
    // Neither statement opened Form31.
    EXPECT_TRUE(modals.opened().isEmpty());
}

TEST_F(QueryWindowsTest, ChoosingAFieldPresetsItsValueWidget) {
    core::handOver().QueryTable = core::tables::StockInLines;
    modals.on(QStringLiteral("Form16"), [&](QDialog& dlg) {
        auto& d = static_cast<ConditionQueryDialog&>(dlg);
        // 进货数据 has the date column 进货日期, so the period options are enabled and PeriodDateField
        // names it.
        EXPECT_TRUE(d.Option1[0]->isEnabled());
        EXPECT_EQ(d.PeriodDateField, QStringLiteral("进货日期"));
        d.Option1[4]->click();
        chooseField(d, 0, "数量", "大于");
        EXPECT_EQ(d.Text4[0]->text(), QStringLiteral("0"));
        chooseField(d, 0, "进货日期", "等于");
        // A date field swaps the value box for the date picker; Text4 stays hidden but mirrors the
        // picker's date as yyyy-MM-dd.
        EXPECT_TRUE(d.DTPicker1[0]->isVisible());
        EXPECT_FALSE(d.Text4[0]->isVisible());
        EXPECT_EQ(d.Text4[0]->text(), QStringLiteral("2024-03-10"));
        d.DTPicker1[0]->setDate(QDate(2024, 2, 1));
        EXPECT_EQ(d.Text4[0]->text(), QStringLiteral("2024-02-01"));
        chooseField(d, 0, "产品名称", "等于");
        EXPECT_TRUE(d.Text4[0]->text().isEmpty());
        // Eleven rows at most; row five is captioned with 伍.
        for (int i = 0; i < 12; ++i) {
            // Twelve adds, but ConditionRowCount stops at 10, the index of the eleventh row; row
            // index 4 is the fifth and is captioned 伍.
            d.Combo1[d.ConditionRowCount]->setCurrentIndex(1);
            d.Combo1_Click(d.ConditionRowCount);
            d.Combo2[d.ConditionRowCount]->setCurrentIndex(0);
            d.Command12_Click();
        }
        EXPECT_EQ(d.ConditionRowCount, 10);
        EXPECT_EQ(d.Frame2[4]->title(), QStringLiteral("条件伍："));
        EXPECT_EQ(d.Frame2[10]->title(), QStringLiteral("条件十一："));
        d.Option1[2]->click();
        // 所有数据 clears the rows back to index 0 and hides the extra frames.
        EXPECT_EQ(d.ConditionRowCount, 0);
        EXPECT_FALSE(d.Frame2[1]->isVisible());
    });
    ShowConditionQuery(nullptr);
}

// A date typed into a row's date box that names no day is refused with a word whichever part is wrong, and
// the row keeps the date it had: the query runs on that one, never on a day the box made up.
TEST_F(QueryWindowsTest, ADateRowRefusesATypedDayThatDoesNotExist) {
    // Three stock-in lines dated 2024-03-10, 2024-10-01 and 2024-01-10; only the first matches the
    // preset date.
    for (const auto& [name, date] : std::vector<std::pair<QString, QDate>>{{"十日", QDate(2024, 3, 10)},
                                                                           {"十月一日", QDate(2024, 10, 1)},
                                                                           {"一月十日", QDate(2024, 1, 10)}})
        db().exec(QStringLiteral("INSERT INTO 进货数据 (产品名称,数量,进货日期) VALUES (?,1,?)"),
                  {name, date});
    core::session().AppTitle = QStringLiteral("进销存");
    core::handOver().QueryTable = core::tables::StockInLines;
    QStringList shown;
    modals.on(QStringLiteral("Form31"), [&](QDialog& r) { shown = shownNames(r); });
    modals.on(QStringLiteral("Form16"), [&](QDialog& dlg) {
        auto& d = static_cast<ConditionQueryDialog&>(dlg);
        d.Option1[4]->click();
        chooseField(d, 0, "进货日期", "等于");
        ASSERT_EQ(d.Text4[0]->text(), QStringLiteral("2024-03-10"));
        const struct {
            const char* keys;
            const char* refused;
        } typings[] = {{"20241301", "2024-13-10"}, {"20240010", "2024-00-10"}, {"20240230", "2024-02-30"}};
        for (const auto& t : typings) {
            SCOPED_TRACE(t.keys);
            prompts.clear();
            QDateEdit* box = d.DTPicker1[0];
            box->setFocus();
            // Selecting the year section first makes the eight keys fill year, month and day in
            // order.
            box->setCurrentSection(QDateTimeEdit::YearSection);
            box->setSelectedSection(QDateTimeEdit::YearSection);
            QTest::keyClicks(box, QString::fromLatin1(t.keys));
            QCoreApplication::processEvents();
            // Exactly one message, naming the refused date, with the exclamation icon and the
            // session's AppTitle as its title.
            ASSERT_EQ(prompts.texts(), QStringList{vb::NoSuchDateText.arg(QLatin1String(t.refused))});
            EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Exclamation);
            EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("进销存"));
            // Both the picker and Text4 keep 2024-03-10, so OK shows only 十日.
            EXPECT_EQ(box->date(), QDate(2024, 3, 10));
            EXPECT_EQ(d.Text4[0]->text(), QStringLiteral("2024-03-10"));
        }
        prompts.clear();
        d.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(shown, QStringList{"十日"});
        EXPECT_TRUE(prompts.shown().empty());
    });
    ShowConditionQuery(nullptr);
}

// A row's date box typed whole twice in a row: the first taken and ended with Tab, which keeps the keyboard
// in the box; the second refused or left with Esc. The row goes back to the date last taken and the query
// runs on it.
TEST_F(QueryWindowsTest, ADateRowTypingRefusedOrLeftGoesBackToTheDateLastTaken) {
    for (const auto& [name, date] :
         std::vector<std::pair<QString, QDate>>{{"元旦", QDate(2027, 1, 1)}, {"冬", QDate(2026, 12, 16)}})
        db().exec(QStringLiteral("INSERT INTO 进货数据 (产品名称,数量,进货日期) VALUES (?,1,?)"),
                  {name, date});
    core::handOver().QueryTable = core::tables::StockInLines;
    // Each retyping supplies the keys, the key that ends the typing and, when the date is refused,
    // the text the message names.
    for (const testing_support::DateRetyping& second : testing_support::DateRetypings) {
        SCOPED_TRACE(second.what);
        QStringList shown;
        modals.on(QStringLiteral("Form31"), [&](QDialog& r) { shown = shownNames(r); });
        modals.on(QStringLiteral("Form16"), [&](QDialog& dlg) {
            auto& d = static_cast<ConditionQueryDialog&>(dlg);
            d.Option1[4]->click();
            chooseField(d, 0, "进货日期", "等于");
            QDateEdit* box = d.DTPicker1[0];
            box->setDate(QDate(2027, 1, 1));
            prompts.clear();
            // The first typing, ended with Tab, is taken: Text4 follows it to 2026-12-16.
            testing_support::typeWholeDate(box, QStringLiteral("2026-12-16"), Qt::Key_Tab);
            EXPECT_EQ(d.Text4[0]->text(), QStringLiteral("2026-12-16"));
            testing_support::typeWholeDate(box, QString::fromLatin1(second.keys), second.end);
            EXPECT_EQ(box->date(), QDate(2026, 12, 16));
            EXPECT_EQ(d.Text4[0]->text(), QStringLiteral("2026-12-16"));
            EXPECT_EQ(prompts.texts(),
                      second.refused ? QStringList{vb::NoSuchDateText.arg(second.refused)} : QStringList{});
            d.Toolbar1->press(QStringLiteral("OK"));
        });
        ShowConditionQuery(nullptr);
        // The query ran on 2026-12-16, matching only 冬, whichever way the second typing ended.
        EXPECT_EQ(shown, QStringList{"冬"});
        modals.off(QStringLiteral("Form31")).off(QStringLiteral("Form16"));
    }
}

TEST_F(QueryWindowsTest, TheCategoryRowQueriesThePickedCategoryWithItsNamesBound) {
    // Registers the catalogue windows so the value button can open the category picker.
    catalogue::registerCatalogueWindows();
    const QString hostile = QStringLiteral("x' or '1'='1"), hostile2 = QStringLiteral("1=1 or 一级类型");
    for (const QStringList& levels :
         std::vector<QStringList>{{"五金"}, {"五金", "紧固件"}, {"杂项"}, {hostile}, {hostile2}}) {
        QVariantList v;
        // Pads each category to five levels with " ", the filler the table uses for empty levels.
        for (int i = 0; i < 5; ++i)
            v << (i < levels.size() ? levels[i] : QStringLiteral(" "));
        db().exec(QStringLiteral("INSERT INTO 产品分类 VALUES (?,?,?,?,?)"), v);
    }
    db().exec(QStringLiteral("UPDATE 产品明细 SET 二级类型='紧固件' WHERE 产品名称 IN ('螺丝','螺母')"));
    // 引号 is the only product filed under the category whose name holds quotes.
    db().exec(
        QStringLiteral("INSERT INTO 产品明细 (一级类型,二级类型,产品名称,数量) VALUES (?,' ','引号',1)"),
        {hostile});
    core::handOver().QueryTable = core::tables::Products;

    QString pick; // the node the picker chooses; empty: it is left by 退出
    catalogue_tests::answerCategoryPicker(modals, pick);
    QStringList shown;
    modals.on(QStringLiteral("Form31"), [&](QDialog& r) { shown = shownNames(r); });

    struct Case {
        QString pick;
        QString value;     // what the value box shows afterwards
        bool moreThanFive; // a second row 数量 大于 5, related by 并且
        QStringList names; // empty: "没有数据！"
    };
    // 紧固件 shows as 五金—紧固件; with 数量 大于 5 only 螺丝 (10) stays, as 螺母 has 3. hostile2 and 杂项 match no
    // product.
    const std::vector<Case> cases = {
        {"五金", "五金", false, {"螺丝", "螺母", "O'Neil", "垫片"}},
        {"紧固件", "五金—紧固件", false, {"螺丝", "螺母"}},
        {"紧固件", "五金—紧固件", true, {"螺丝"}},
        {{}, "五金—紧固件", false, {"螺丝", "螺母"}}, // left without a choice: the row keeps its category
        {hostile, hostile, false, {"引号"}},
        {hostile2, hostile2, false, {}},
        {"杂项", "杂项", false, {}},
    };
    modals.on(QStringLiteral("Form16"), [&](QDialog& dlg) {
        auto& d = static_cast<ConditionQueryDialog&>(dlg);
        d.Option1[4]->click();
        chooseField(d, 0, CategoryEntry, "等于");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pick.toStdString());
            // Going through 所有数据 and back drops a second row an earlier case added, while row 0
            // keeps its category for the empty-pick case.
            d.Option1[2]->click(); // back to one row
            d.Option1[4]->click();
            pick = c.pick;
            // Opens the picker, which answers with `pick`; an empty `pick` leaves by 退出.
            d.Command3_Click(0);
            EXPECT_EQ(d.Text4[0]->text(), c.value);
            if (c.pick == QStringLiteral("紧固件") && !c.moreThanFive)
                testing_support::screenshot(&d, QStringLiteral("Form16_category"));
            if (c.moreThanFive) {
                d.Command12_Click();
                chooseField(d, 1, "数量", "大于", "5");
            }
            shown.clear();
            prompts.clear();
            d.Toolbar1->press(QStringLiteral("OK"));
            QStringList expected = c.names;
            expected.sort();
            // Both lists are sorted, as the case compares names, not their order.
            shown.sort();
            EXPECT_EQ(shown, expected);
            if (c.names.isEmpty()) {
                EXPECT_EQ(prompts.last(), QStringLiteral("没有数据！"));
            }
            // The names travel as values; the statement holds only the level columns.
            const db::BoundSql& where = core::handOver().QueryParts.condition;
            // The names are bound as parameters: the condition text holds no quote, and the last
            // level shown is among its values.
            EXPECT_FALSE(where.sql.contains(QLatin1Char('\'')));
            EXPECT_TRUE(where.params.contains(c.value.split(QStringLiteral("—")).last()));
        }
    });
    ShowConditionQuery(nullptr);
    // Five products still, the four seeded plus 引号: no picked name changed the table.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM 产品明细")).toInt(), 5);
}

TEST_F(QueryWindowsTest, AHeldRightClickOnTheValueButtonOnlyMovesTheFocusIntoTheValueBox) {
    auto& h = core::handOver();
    h.QueryTable = core::tables::Products;
    modals.on(QStringLiteral("Form16"), [&](QDialog& dlg) {
        auto& d = static_cast<ConditionQueryDialog&>(dlg);
        d.Option1[4]->click();
        // Before a field is chosen the button only asks for one and gives the focus to the field
        // box.
        QTest::mouseRelease(d.Command3[0], Qt::RightButton, Qt::ControlModifier);
        EXPECT_EQ(prompts.last(), QStringLiteral("请先正确选择字段名称！"));
        EXPECT_EQ(d.focusWidget(), d.Combo1[0]);

        chooseField(d, 0, "产品名称", "等于", "螺丝");
        prompts.clear();
        struct Case {
            Qt::MouseButton button;
            Qt::KeyboardModifiers keys;
            bool intoValueBox;
        };
        const std::vector<Case> cases = {{Qt::RightButton, Qt::ShiftModifier, true},
                                         {Qt::RightButton, Qt::ControlModifier, true},
                                         {Qt::RightButton, Qt::AltModifier, true},
                                         {Qt::RightButton, Qt::NoModifier, false},
                                         {Qt::MiddleButton, Qt::ShiftModifier, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(int(c.keys));
            // Cleared before each case so it shows whether this release set them.
            h.AttrTable.clear();
            h.AttrField.clear();
            d.Combo2[0]->setFocus();
            // A right release with Shift, Ctrl or Alt moves the focus into the value box and names
            // the row's table and field; a plain right or a middle release does neither.
            QTest::mouseRelease(d.Command3[0], c.button, c.keys);
            EXPECT_EQ(d.focusWidget() == d.Text4[0], c.intoValueBox);
            EXPECT_EQ(h.AttrField, c.intoValueBox ? QStringLiteral("产品名称") : QString());
            EXPECT_EQ(h.AttrTable, c.intoValueBox ? core::tables::Products : QString());
        }
        // No editor, no prompt, the value as it was.
        EXPECT_TRUE(prompts.shown().empty());
        // No editor opened and no prompt came, so the value stayed 螺丝.
        EXPECT_EQ(d.Text4[0]->text(), QStringLiteral("螺丝"));
    });
    ShowConditionQuery(nullptr);
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form16")});
}

TEST_F(QueryWindowsTest, ResultsWindowSortsPrintsInScreenOrderAndSaysWhenEmpty) {
    auto& h = core::handOver();
    core::registerWindowOpener(QStringLiteral("PrintFieldChooser"), ShowPrintFieldChooser);
    h.QueryParts.table = core::tables::Products;
    // Bound value 5 keeps 螺丝 (10), O'Neil (7) and 垫片 (20).
    h.QueryParts.condition = {QStringLiteral("数量>?"), {5}};
    h.QueryParts.statement = {QStringLiteral("SELECT * FROM 产品明细 WHERE 数量>?"), {5}};
    modals.on(QStringLiteral("Form31"), [&](QDialog& dlg) {
        auto& r = static_cast<QueryResultsWindow&>(dlg);
        const int qty = r.DBGrid1->fieldColumn(QStringLiteral("数量"));
        const auto names = [&] {
            QStringList out;
            for (int i = 0; i < r.DBGrid1->rowCount(); ++i)
                out << r.DBGrid1->text(i, r.DBGrid1->fieldColumn(QStringLiteral("产品名称")));
            return out;
        };
        // The first click sorts by 数量 ascending (7, 10, 20); the second turns it descending and
        // appends DESC to the statement.
        r.DBGrid1_HeadClick(qty);
        EXPECT_EQ(names(), QStringList({"O'Neil", "螺丝", "垫片"}));
        r.DBGrid1_HeadClick(qty);
        EXPECT_EQ(names(), QStringList({"垫片", "螺丝", "O'Neil"}));
        EXPECT_TRUE(r.recordSource().sql.endsWith(QStringLiteral("DESC")));
        // 备注 is a Memo column: no sort, the statement stays.
        const db::BoundSql before = r.recordSource();
        // A click on the Memo column leaves the statement exactly as it was.
        r.DBGrid1_HeadClick(r.DBGrid1->fieldColumn(QStringLiteral("备注")));
        EXPECT_EQ(r.recordSource(), before);
        // Print takes the rows in the order on screen.
        EXPECT_TRUE(r.Toolbar1->button(QStringLiteral("print"))->isEnabled());
        // Export is handed the table and the results window's statement, sort included; this press
        // and the sum press open Form4 and Form32.
        r.Toolbar1->press(QStringLiteral("TabToExcel"));
        EXPECT_EQ(h.PrintTable, core::tables::Products);
        EXPECT_EQ(h.PrintSql, r.recordSource());
        r.Toolbar1->press(QStringLiteral("sum_1"));
        EXPECT_EQ(h.SumTable, core::tables::Products);
        // The sum window gets the condition alone, not the sorted statement.
        EXPECT_EQ(h.SumCondition, h.QueryParts.condition);
    });
    ShowQueryResults(nullptr);
    EXPECT_TRUE(modals.opened().contains(QStringLiteral("Form4")));
    EXPECT_TRUE(modals.opened().contains(QStringLiteral("Form32")));

    // No product has more than 500, so the message comes and no window opens.
    h.QueryParts.statement = {QStringLiteral("SELECT * FROM 产品明细 WHERE 数量>?"), {500}};
    ShowQueryResults(nullptr);
    EXPECT_EQ(prompts.last(), QStringLiteral("没有数据！"));
    h.QueryParts.statement = {QStringLiteral("SELECT * FROM 产品明细 WHERE 没有>?"), {500}};
    ShowQueryResults(nullptr);
    EXPECT_TRUE(prompts.last().startsWith(StatementErrorText));
    // Of the three calls only the first opened Form31.
    EXPECT_EQ(modals.opened().count(QStringLiteral("Form31")), 1);
}

} // namespace
