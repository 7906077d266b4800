/*
 * Drives RecordEntryDialog end to end. open puts the table name and modify mode into the
 * hand-over, builds the dialog for an optional rowid and shows it. The tests then inspect the
 * 1-based widget arrays Label1, Text1 and DTPicker1 (index 0 is the template), the two toolbars
 * and the database. They cover the layout, with one column up to 15 fields and a second from 16,
 * as well as default texts, Enter/Up/Down focus movement, refusal messages, and the blink timer.
 * They also cover the change path, where a journal copy that cannot be taken refuses the change,
 * and a failure after the copy ends the program with the flag left at 0. The fixture's prompts and
 * programEnds record shown messages and program exits.
 */
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "masterdata/record_entry.h"
#include "masterdata/record_entry_dialog.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/twips.h"
#include "tests/masterdata/master_data_fixture.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace masterdata;
using masterdata_tests::MasterDataTest;
namespace tables = core::tables;
namespace columns = core::columns;

namespace {

class EntryDialogTest : public MasterDataTest {
  protected:
    std::unique_ptr<RecordEntryDialog> open(const QString& table, bool modify = false,
                                            std::optional<qint64> row = std::nullopt) {
        // The hand-over must be set before construction, because the dialog takes its table and
        // mode from it.
        core::handOver().RecordTable = table;
        core::handOver().RecordModifyMode = modify;
        auto d = std::make_unique<RecordEntryDialog>(nullptr, row);
        d->show();
        return d;
    }
    // The rowid of the table's first row, the row an opener shows as current.
    qint64 firstRow(const QString& table) {
        // On an empty table min(rowid) is NULL, which toLongLong turns into 0.
        return db().scalar(QStringLiteral("SELECT min(rowid) FROM ") + db().checkedTable(table)).toLongLong();
    }
    static void activate(QWidget* w) {
        // Focus assertions need an active window, because hasFocus is false for widgets in an
        // inactive one.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // A user table with n text fields 字段1 … 字段n.
    void userTable(const QString& name, int n) {
        db::ColumnList cols;
        for (int i = 1; i <= n; ++i)
            cols.push_back({QStringLiteral("字段%1").arg(i), db::FieldType::Text});
        db().createTable(name, cols);
    }
};

} // namespace

TEST_F(EntryDialogTest, PartnerFieldsStandInTwoColumns) {
    // The filter carries an accelerator marker. The box shows it without "(&Z)", as the check on
    // Text1[15] expects.
    core::handOver().CustomerFilter = QStringLiteral("供货单位(&Z)");
    auto d = open(QStringLiteral("客户资料"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("添加资料库"));
    // There are 16 text boxes plus one date picker, so 17 fields have labels 1 to 17, and entry 0
    // is the template.
    EXPECT_EQ(d->Label1.size(), 18u); // with the template
    EXPECT_EQ(d->TextBoxCount, 16);
    EXPECT_EQ(d->DatePickerCount, 1);
    EXPECT_EQ(d->LongestNameLength, 4);
    EXPECT_EQ(d->Label1[1]->text(), QStringLiteral("单位简名："));
    EXPECT_EQ(d->Label1[17]->text(), QStringLiteral("备注："));
    for (int i = 2; i <= 15; ++i) {
        EXPECT_EQ(d->Label1[i]->x(), d->Label1[1]->x()) << i;
        EXPECT_GT(d->Label1[i]->y(), d->Label1[i - 1]->y()) << i;
    }
    // Fields 16 and 17 start a second column, level with rows 1 and 2, to the right of the first
    // column's boxes.
    EXPECT_EQ(d->Label1[16]->y(), d->Label1[1]->y());
    EXPECT_EQ(d->Label1[17]->y(), d->Label1[2]->y());
    EXPECT_GT(d->Label1[16]->x(), d->Text1[1]->geometry().right());
    // The toolbar sits 500 twips below the last label of the first column, with a tolerance of one
    // pixel for rounding.
    EXPECT_NEAR(d->Toolbar1->y() - d->Label1[15]->y(), ui::twips(500), 1);
    EXPECT_EQ(d->Toolbar2->y(), d->Toolbar1->y());
    EXPECT_GT(d->Toolbar2->x(), d->Toolbar1->geometry().right());
    EXPECT_EQ(d->DTPicker1[1]->date(), QDate::currentDate());
    EXPECT_EQ(d->Text1[15]->text(), QStringLiteral("供货单位"));
    for (int i = 1; i <= 16; ++i)
        if (i != 15) {
            EXPECT_TRUE(d->Text1[i]->text().isEmpty()) << i;
        }
    // Every visible child must lie fully inside the dialog, which catches a second column or
    // toolbar that overflows the window.
    for (QWidget* w : d->findChildren<QWidget*>())
        if (w->isVisible()) {
            EXPECT_TRUE(d->rect().contains(w->geometry())) << w->objectName().toStdString();
        }
    testing_support::screenshot(d.get(), QStringLiteral("Form29_客户资料"));
}

TEST_F(EntryDialogTest, StaffNumbersStartAtZeroAndDatesGetPickers) {
    auto d = open(QStringLiteral("人事库"));
    EXPECT_EQ(d->TextBoxCount, 10);
    EXPECT_EQ(d->DatePickerCount, 2);
    // A date picker sits 70 twips above the y of its label.
    EXPECT_NEAR(d->DTPicker1[1]->y(), d->Label1[3]->y() - ui::twips(70), 1);  // 进厂时间
    EXPECT_NEAR(d->DTPicker1[2]->y(), d->Label1[11]->y() - ui::twips(70), 1); // 出生日期
    // Numeric fields open with "0" and text fields open empty.
    EXPECT_EQ(d->Text1[7]->text(), QStringLiteral("0"));                      // 基本工资
    EXPECT_EQ(d->Text1[8]->text(), QStringLiteral("0"));                      // 津贴
    EXPECT_TRUE(d->Text1[9]->text().isEmpty());
    // One column only: 12 fields.
    for (int i = 2; i <= 12; ++i)
        EXPECT_EQ(d->Label1[i]->x(), d->Label1[1]->x());
    EXPECT_NEAR(d->Toolbar1->y() - d->Label1[12]->y(), ui::twips(500), 1);
}

TEST_F(EntryDialogTest, NewProductAndNewSpecificationBoxes) {
    auto plain = open(QStringLiteral("产品明细"));
    // The product table has five fields without boxes, which leaves eight boxes on screen.
    EXPECT_EQ(plain->HiddenFieldCount, 5);
    EXPECT_EQ(plain->TextBoxCount, 8);
    EXPECT_EQ(plain->Label1[1]->text(), QStringLiteral("产品名称："));
    for (int b : {4, 5, 6}) {
        // Boxes 4 to 6 are disabled and show a placeholder, because those figures are produced by
        // opening balances and stock movements.
        EXPECT_EQ(plain->Text1[b]->text(), QStringLiteral("期初建帐、日常出入库中生成！"));
        EXPECT_FALSE(plain->Text1[b]->isEnabled());
    }
    for (int b : {1, 2, 3, 8})
        EXPECT_TRUE(plain->Text1[b]->text().isEmpty()) << b;
    EXPECT_EQ(plain->Text1[7]->text(), QStringLiteral("0")); // 最低库存量 is a number
    plain->reject();

    // The presets pre-fill a new product. 规格型号 has no preset and stays empty, so only the
    // specification is left to type.
    auto& h = core::handOver();
    h.PresetProductName = QStringLiteral("螺栓");
    h.PresetUnit = QStringLiteral("个");
    h.PresetMinStock = QStringLiteral("5");
    h.PresetRemark = QStringLiteral("常用");
    auto spec = open(QStringLiteral("产品明细"));
    EXPECT_EQ(spec->Text1[1]->text(), QStringLiteral("螺栓"));
    EXPECT_TRUE(spec->Text1[2]->text().isEmpty());
    EXPECT_EQ(spec->Text1[3]->text(), QStringLiteral("个"));
    EXPECT_EQ(spec->Text1[7]->text(), QStringLiteral("5"));
    EXPECT_EQ(spec->Text1[8]->text(), QStringLiteral("常用"));
    // Closing through the close box must clear all four presets, or the next new product would
    // start pre-filled.
    spec->close(); // the close box
    EXPECT_TRUE(h.PresetProductName.isEmpty());
    EXPECT_TRUE(h.PresetUnit.isEmpty());
    EXPECT_TRUE(h.PresetMinStock.isEmpty());
    EXPECT_TRUE(h.PresetRemark.isEmpty());
}

TEST_F(EntryDialogTest, ChangedProductShowsItsRowButNotItsFigures) {
    addProduct({QStringLiteral("五金")}, QStringLiteral("螺栓"), QStringLiteral("M8"), QStringLiteral("个"),
               10, 2);
    db().exec(QStringLiteral("UPDATE 产品明细 SET 最低库存量=3, 备注='常用'"));
    // Modify mode with the first row's rowid loads that row into the boxes.
    auto d = open(QStringLiteral("产品明细"), true, firstRow(QStringLiteral("产品明细")));
    QStringList texts;
    for (int b = 1; b <= 8; ++b)
        texts << d->Text1[b]->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("螺栓"), QStringLiteral("M8"), QStringLiteral("个"),
                                  QStringLiteral("期初建帐、日常出入库中生成！"),
                                  QStringLiteral("期初建帐、日常出入库中生成！"),
                                  QStringLiteral("期初建帐、日常出入库中生成！"), QStringLiteral("3"),
                                  QStringLiteral("常用")}));
    d->Text1[2]->setText(QStringLiteral("M10"));
    d->Toolbar1->press(QStringLiteral("OK"));
    EXPECT_FALSE(d->isVisible());
    // Only 规格型号 changes. 数量 and 单价 keep 10 and 2 even though their boxes showed the placeholder.
    EXPECT_EQ(text(QStringLiteral("SELECT 规格型号 || '/' || 数量 || '/' || 单价 FROM 产品明细")),
              QStringLiteral("M10/10.0/2.0"));
    // Saving a change turns modify mode off again in the hand-over.
    EXPECT_FALSE(core::handOver().RecordModifyMode);
}

TEST_F(EntryDialogTest, UserTableOfSixteenFieldsStartsASecondColumn) {
    userTable(QStringLiteral("用户自建_十五"), 15);
    userTable(QStringLiteral("用户自建_十六"), 16);
    // At 15 fields the dialog still has a single column, and its width is kept to compare with the
    // 16-field dialog.
    auto fifteen = open(QStringLiteral("用户自建_十五"));
    for (int i = 2; i <= 15; ++i)
        EXPECT_EQ(fifteen->Label1[i]->x(), fifteen->Label1[1]->x());
    EXPECT_NEAR(fifteen->Toolbar1->y() - fifteen->Label1[15]->y(), ui::twips(500), 1);
    const int oneColumnWidth = fifteen->width();
    auto sixteen = open(QStringLiteral("用户自建_十六"));
    // The 16th field opens the second column level with the first row. The toolbar is still placed
    // from label 15 and the dialog grows wider.
    EXPECT_EQ(sixteen->Label1[16]->y(), sixteen->Label1[1]->y());
    EXPECT_GT(sixteen->Label1[16]->x(), sixteen->Label1[1]->x());
    EXPECT_NEAR(sixteen->Toolbar1->y() - sixteen->Label1[15]->y(), ui::twips(500), 1);
    EXPECT_GT(sixteen->width(), oneColumnWidth);
}

TEST_F(EntryDialogTest, KeysMoveBetweenBoxesAndEnterInTheLastSaves) {
    auto d = open(QStringLiteral("人事库"));
    activate(d.get());
    EXPECT_TRUE(d->Text1[1]->hasFocus()); // the first box has the focus when the dialog opens
    EXPECT_EQ(ui::backgroundOf(d->Text1[1]), ui::FocusColour);
    // Up from box 1 would reach the template, so the focus stays put.
    QTest::keyClick(d->Text1[1], Qt::Key_Up); // its neighbour is the template: nothing
    EXPECT_TRUE(d->Text1[1]->hasFocus());
    QTest::keyClick(d->Text1[1], Qt::Key_Return);
    EXPECT_TRUE(d->Text1[2]->hasFocus());
    // A box leaving the focus goes back to white, while the box holding the focus gets
    // FocusColour.
    EXPECT_EQ(ui::backgroundOf(d->Text1[1]), QColor(Qt::white));
    // Down from box 2 skips the date picker of 进厂时间 and lands on box 3.
    QTest::keyClick(d->Text1[2], Qt::Key_Down); // past the date picker of 进厂时间
    EXPECT_TRUE(d->Text1[3]->hasFocus());
    QTest::keyClick(d->Text1[3], Qt::Key_Up);
    EXPECT_TRUE(d->Text1[2]->hasFocus());
    d->Text1[10]->setFocus();
    QTest::keyClick(d->Text1[10], Qt::Key_Down); // the last box: nothing
    EXPECT_TRUE(d->Text1[10]->hasFocus());
    d->Text1[1]->setText(QStringLiteral("张三"));
    // Enter in the last box saves like OK. 基本工资 is stored as its default 0.
    QTest::keyClick(d->Text1[10], Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 人事库 WHERE 姓名='张三' AND 基本工资=0")), 1);
}

// A new product typed from the keyboard alone: Enter in 单位 passes over the three disabled figures.
TEST_F(EntryDialogTest, EnterPassesOverTheProductsDisabledFigures) {
    auto d = open(QStringLiteral("产品明细"));
    activate(d.get());
    auto typeAndEnter = [](const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // Each call types into whichever box holds the focus and presses Enter, so the focus path
    // alone decides which field gets which text.
    typeAndEnter(QStringLiteral("Bolt"));
    typeAndEnter(QStringLiteral("M8"));
    typeAndEnter(QStringLiteral("pcs"));
    EXPECT_TRUE(d->Text1[7]->hasFocus()) << "最低库存量 follows 单位";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(d->Text1[3]->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(d->Text1[7]->hasFocus());
    // Typing nothing keeps the box's default "0" and only moves on to 备注.
    typeAndEnter(QString());
    EXPECT_TRUE(d->Text1[8]->hasFocus());
    // Enter in 备注, the last box, saves the product.
    typeAndEnter(QStringLiteral("spare"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 产品明细 WHERE 产品名称='Bolt' AND 规格型号='M8' "
                                   "AND 单位='pcs' AND 备注='spare'")),
              1);
}

TEST_F(EntryDialogTest, RefusedEntriesGetTheirMessageAndTheFocus) {
    addProduct({QStringLiteral("五金")}, QStringLiteral("螺栓"), QStringLiteral("M8"), QStringLiteral("个"));
    struct Case {
        const char* what;
        int box;
        QString typed;
        QString message;
        prompts::Icon icon;
    } cases[] = {
        {"quote", 2, QStringLiteral("M'8"), QStringLiteral("输入的资料中不能包含单引号！"),
         prompts::Icon::Error},
        {"121 characters", 8, QString(121, u'x'), QStringLiteral("输入字符的长度不能超过120个字符！"),
         prompts::Icon::Error},
        {"already in stock", 2, QStringLiteral("M8"), QStringLiteral("存货中已有该产品，不能再添加！"),
         prompts::Icon::Question},
    };
    for (const auto& c : cases) {
        prompts.clear();
        auto d = open(QStringLiteral("产品明细"));
        activate(d.get());
        d->Text1[1]->setText(QStringLiteral("螺栓"));
        d->Text1[3]->setText(QStringLiteral("个"));
        d->Text1[c.box]->setText(c.typed);
        d->Toolbar1->press(QStringLiteral("OK"));
        // Each refusal shows exactly one message, keeps the dialog open and adds no row beyond the
        // seeded one.
        EXPECT_EQ(prompts.texts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(prompts.shown().back().icon, c.icon) << c.what;
        EXPECT_TRUE(d->isVisible()) << c.what;
        if (c.icon == prompts::Icon::Error) {
            EXPECT_TRUE(d->Text1[c.box]->hasFocus()) << c.what;
        }
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 产品明细")), 1) << c.what;
    }
    // 120 characters pass.
    auto d = open(QStringLiteral("产品明细"));
    // 120 characters is the limit and is accepted. A name of 120 'y' characters is not a
    // duplicate, so a second row is saved.
    d->Text1[1]->setText(QString(120, u'y'));
    d->Text1[2]->setText(QStringLiteral("M8"));
    d->Toolbar1->press(QStringLiteral("OK"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 产品明细")), 2);
}

TEST_F(EntryDialogTest, EmptyRequiredBoxBlinksAndThenTakesTheFocus) {
    auto d = open(QStringLiteral("客户资料"));
    activate(d.get());
    // Box 1 is 单位简名, and the required 单位名称 is box 2, so the refusal names box 2 and not the box
    // that had the focus.
    d->Text1[1]->setFocus();
    d->Toolbar1->press(QStringLiteral("OK"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("请正确输入：单位名称的值！")});
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Question);
    ASSERT_EQ(d->BlinkBox, d->Text1[2]);
    EXPECT_TRUE(d->Timer1.isActive());
    EXPECT_EQ(d->Timer1.interval(), 300);
    const QColor window = d->palette().color(QPalette::Base);
    // Timer1_Timer is called directly instead of waiting 300 ms. Odd ticks paint the box in the
    // desktop colour and even ticks paint it in the window base colour, and focus is held back for
    // eight ticks.
    for (int tick = 1; tick <= 8; ++tick) {
        d->Timer1_Timer();
        EXPECT_EQ(ui::backgroundOf(d->Text1[2]), tick % 2 == 0 ? window : RecordEntryDialog::desktopColour())
            << tick;
        EXPECT_FALSE(d->Text1[2]->hasFocus()) << tick;
    }
    // The ninth tick ends the blink. It gives box 2 the focus and the focus colour, and stops the
    // timer.
    d->Timer1_Timer();
    EXPECT_TRUE(d->Text1[2]->hasFocus());
    EXPECT_EQ(ui::backgroundOf(d->Text1[2]), ui::FocusColour);
    EXPECT_FALSE(d->Timer1.isActive());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 客户资料")), 0);
}

TEST_F(EntryDialogTest, ProductFiguresShowRefusedOnlyAfterARefusedNumber) {
    auto d = open(QStringLiteral("产品明细"));
    auto figures = [&] {
        QStringList out;
        for (int b = 4; b <= 6; ++b)
            out << d->Text1[b]->text() + (d->Text1[b]->isEnabled() ? QStringLiteral("/enabled") : QString());
        return out;
    };
    const QStringList asLoaded(3, masterdata::ProductFiguresText);
    d->Toolbar1->press(QStringLiteral("OK")); // 产品名称 left empty
    EXPECT_EQ(prompts.last(), QStringLiteral("请正确输入：产品名称的值！"));
    // Refusals of text fields leave the three figure boxes showing the loading placeholder.
    EXPECT_EQ(figures(), asLoaded);
    d->Text1[1]->setText(QStringLiteral("螺栓"));
    d->Toolbar1->press(QStringLiteral("OK")); // 规格型号 left empty
    EXPECT_EQ(prompts.last(), QStringLiteral("请正确输入：规格型号的值！"));
    EXPECT_EQ(figures(), asLoaded);

    // A 表字段值属性 row for 最低库存量 makes the number check refuse that box.
    db().exec(
        QStringLiteral("INSERT INTO 表字段值属性 (表名称, 字段名称) VALUES ('产品明细', '最低库存量')"));
    d->Text1[2]->setText(QStringLiteral("M8"));
    d->Toolbar1->press(QStringLiteral("OK"));
    EXPECT_EQ(prompts.last(), QStringLiteral("请正确输入：最低库存量的数值！"));
    // Only a refused number switches the three figure boxes to the refused text, and nothing is
    // saved.
    EXPECT_EQ(figures(), QStringList(3, masterdata::ProductFiguresRefusedText));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 产品明细")), 0);
}

TEST_F(EntryDialogTest, DialogLeavesTheSharedSalesTableAlone) {
    // StockOutTable is session state shared with other screens, so a save here must leave its
    // value untouched.
    core::session().StockOutTable = QStringLiteral("销售出货");
    auto d = open(QStringLiteral("仓库档案"));
    d->Text1[1]->setText(QStringLiteral("南库"));
    d->Toolbar1->press(QStringLiteral("OK"));
    EXPECT_EQ(core::session().StockOutTable, QStringLiteral("销售出货"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 仓库档案 WHERE 仓库名称='南库'")), 1);
}

TEST_F(EntryDialogTest, ChangeThatCannotBeJournaledIsNotMade) {
    addWarehouse(QStringLiteral("南库"));
    // A file where the journal folder belongs: the copy cannot be taken.
    QFile blocker(company::JournalFolder());
    // The folder is removed first so that a plain file can be created at its path.
    QDir(company::JournalFolder()).removeRecursively();
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto d = open(QStringLiteral("仓库档案"), true, firstRow(QStringLiteral("仓库档案")));
    d->Text1[1]->setText(QStringLiteral("北库"));
    d->Toolbar1->press(QStringLiteral("OK"));
    // When the copy cannot be taken, the change is refused before anything is written. The message
    // has no title, the dialog stays open, the flag stays 1 and the program keeps running.
    ASSERT_EQ(prompts.texts(), QStringList{QStringLiteral("修改数据失败，请重登陆本系统后再试一次！")});
    EXPECT_TRUE(prompts.shown().back().title.isNull());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(text(QStringLiteral("SELECT 仓库名称 FROM 仓库档案")), QStringLiteral("南库"));
    EXPECT_EQ(company::ReadModifyFlag(QStringLiteral("修改数据成功否")), QStringLiteral("1"));
    EXPECT_EQ(programEnds, 0);
}

TEST_F(EntryDialogTest, FailedChangeEndsTheProgramWithNothingChanged) {
    addWarehouse(QStringLiteral("南库"));
    // A stock-in line names 南库, so renaming the warehouse has a referring row to update.
    testing_support::insertRow(
        db(), tables::StockInLines,
        {{columns::ProductName, QStringLiteral("a")}, {columns::WarehouseName, QStringLiteral("南库")}});
    // A registry row naming a table that does not exist makes the propagation fail.
    testing_support::insertRow(db(), tables::InputSources,
                               {{columns::InputTable, QStringLiteral("重建表")},
                                {columns::InputField, columns::WarehouseName},
                                {columns::SourceTable, tables::Warehouses},
                                {columns::SourceField, columns::WarehouseName}});
    auto d = open(QStringLiteral("仓库档案"), true, firstRow(QStringLiteral("仓库档案")));
    d->Text1[1]->setText(QStringLiteral("北库"));
    d->Toolbar1->press(QStringLiteral("OK"));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("修改数据失败，本系统将自动退出，请重登陆后再试一次！")});
    EXPECT_EQ(programEnds, 1);
    // Both the warehouse and the referring stock-in line still read 南库 after the failed rename.
    EXPECT_EQ(text(QStringLiteral("SELECT 仓库名称 FROM 仓库档案")), QStringLiteral("南库"));
    EXPECT_EQ(text(QStringLiteral("SELECT 仓库名称 FROM 进货数据")), QStringLiteral("南库"));
    // The flag stays at "0": the next start puts the journal copy back.
    EXPECT_EQ(company::ReadModifyFlag(QStringLiteral("修改数据成功否")), QStringLiteral("0"));
}

TEST_F(EntryDialogTest, ProductWhoseStockDoesNotAddUpEndsTheProgramForTheJournalToUndo) {
    addWarehouse(QStringLiteral("南库"));
    addProduct({QStringLiteral("五金")}, QStringLiteral("螺栓"), QStringLiteral("M8"), QStringLiteral("个"),
               10, 2);
    auto d = open(QStringLiteral("产品明细"), true, firstRow(QStringLiteral("产品明细")));
    // Changing only 备注 still runs the stock check. The catalogue says 10, but no warehouse has
    // received any, so the change fails.
    d->Text1[8]->setText(QStringLiteral("只改备注"));
    d->Toolbar1->press(QStringLiteral("OK"));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("修改数据失败,本系统将自动退出，请重登陆后再试一次！")});
    // The Error icon goes with the message that the program will exit.
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(company::ReadModifyFlag(QStringLiteral("修改数据成功否")), QStringLiteral("0"));
}

// The row to change is the one the opener names; without one (or one that is gone) the boxes stay empty
// and nothing is written.
TEST_F(EntryDialogTest, ChangeWithoutTheRowItNamesWritesNothing) {
    addWarehouse(QStringLiteral("南库"));
    // The cases are no row at all and a rowid one past the only row, which does not exist.
    const std::optional<qint64> rows[] = {std::nullopt, firstRow(QStringLiteral("仓库档案")) + 1};
    for (const auto& row : rows) {
        prompts.clear();
        auto d = open(QStringLiteral("仓库档案"), true, row);
        EXPECT_EQ(d->Text1[1]->text(), QString());
        d->Text1[1]->setText(QStringLiteral("北库"));
        d->Toolbar1->press(QStringLiteral("OK"));
        // Either way the boxes stay empty, OK shows this message, the dialog stays open and the
        // stored name is unchanged.
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("出现未知错误！错误编号3021")});
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(text(QStringLiteral("SELECT 仓库名称 FROM 仓库档案")), QStringLiteral("南库"));
    }
}
