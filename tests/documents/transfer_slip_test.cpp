/*
 * Tests the transfer slip window: nine-digit numbering, opening on the next free number, stepping
 * and 指定, adding and editing lines, and header changes that go to every line. It also covers the
 * refusals for sent slips, return-made slips and browse-only operators, deletion, the purge of
 * zero lines at close, and the journal copy with its modify flag. SetUp stores three warehouses,
 * one person and four products whose stock-in lines set where stock lies. It also registers the
 * warehouse stock list as the product picker. Tests drive the window through toolbar keys,
 * Command1_Click and grid button clicks, and queue prompt and modal answers before each action
 * that shows them.
 */
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "documents/slip_lines.h"
#include "transfers/transfer_slip.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "stock/stock_distribution.h"
#include "stocklists/warehouse_stock_list.h"
#include "tests/documents/slip_dialogs.h"
#include "tests/support/program_fixture.h"
#include "tests/support/program_log_lines.h"
#include "tests/support/refused_access.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"
#include "tests/support/toolbar_as_shown.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <sys/stat.h>

using namespace documents;
using namespace transfers;
namespace columns = core::columns;
namespace tables = core::tables;

namespace {

// The modify flag's table: "0" while an opened window holds a fresh journal copy, and "1" after a
// close that finished cleanly.
const QString FlagTable = QStringLiteral("修改数据成功否");
const QString SentText = QStringLiteral("此商品调拔单已发送！不能再修改。");
const QString MarkerText = QStringLiteral("此单为接收分店退回商品的数据！不能修改。");
// The return-import marker: a stored remark that starts with it makes a slip return-made, and a
// typed remark that starts with it is refused.
const QString Marker = QStringLiteral("此单为分店退库商品！分店单据编号：");

// The boxes in the order of their controls.
enum Box { Remark = 0, Number = 1, From = 2, To = 3, Person = 4 };

class TransferSlipTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("调拔公司"), core::CommercialKind);
        core::session().WorkDate = QDate(2024, 5, 9);
        for (const char* w : {"主仓库", "一号店", "二号店"})
            testing_support::insertFilledRow(db(), tables::Warehouses, {{columns::WarehouseName, w}});
        testing_support::insertFilledRow(db(), tables::Staff, {{columns::PersonName, "张三"}});
        struct P {
            const char* name;
            double received;
        };
        // 螺丝 in stock at 主仓库, 螺母 at 一号店 only, 垫圈 nowhere, 胶水 below zero at 主仓库.
        for (const P& p : {P{"螺丝", 10}, P{"螺母", 0}, P{"垫圈", 0}, P{"胶水", -2}}) {
            testing_support::insertFilledRow(
                db(), tables::Products,
                {{columns::CategoryLevel1, "五金"},
                 {columns::ProductName, p.name},
                 {columns::Specification, "M6"},
                 {columns::Unit, "个"},
                 {columns::Quantity, p.received + (p.name == QString("螺母") ? 4 : 0)},
                 {columns::UnitPrice, 5},
                 {columns::TotalPrice, 5 * p.received}});
            // Only nonzero receipts are stored at 主仓库, so 螺丝 has 10 there, 胶水 has -2, and 螺母 and
            // 垫圈 have none.
            if (p.received != 0) receipt(p.name, "主仓库", p.received);
        }
        receipt("螺母", "一号店", 4);
        // With this registration the 产品名称 button opens the warehouse stock list (Form47) on the
        // line being edited.
        core::registerLinePicker(
            QStringLiteral("WarehouseStockList"),
            [](QWidget* o, core::DocumentLineTarget& l) { stocklists::ShowWarehouseStockList(o, &l); });
    }
    db::Database& db() { return *core::session().Db; }
    void receipt(const char* name, const char* warehouse, double q) {
        testing_support::insertFilledRow(db(), tables::StockInLines,
                                         {{columns::CategoryLevel1, "五金"},
                                          {columns::ProductName, name},
                                          {columns::Specification, "M6"},
                                          {columns::Unit, "个"},
                                          {columns::StockInNumber, "2024040001"},
                                          {columns::WarehouseName, warehouse},
                                          {columns::Quantity, q}});
    }
    // A stored line of a slip.
    qint64 line(const QString& number, const QString& name, double q, const QString& sent = "0",
                const QString& remark = " ", const QString& to = "一号店") {
        // A name of " " builds a blank line whose category, specification and unit are blank too.
        return testing_support::insertFilledRow(db(), tables::TransferSlips,
                                                {{columns::CategoryLevel1, name == " " ? " " : "五金"},
                                                 {columns::TransferNumber, number},
                                                 {columns::ExtraNote, remark},
                                                 {columns::TransferDate, QDate(2024, 5, 3)},
                                                 {columns::FromWarehouse, "主仓库"},
                                                 {columns::ToWarehouse, to},
                                                 {columns::ProductName, name},
                                                 {columns::Specification, name == " " ? " " : "M6"},
                                                 {columns::Unit, name == " " ? " " : "个"},
                                                 {columns::Quantity, q},
                                                 {columns::HandledBy, "张三"},
                                                 {columns::Sent, sent}});
    }
    QStringList column(const QString& sql, const QVariantList& params = {}) {
        return db().column(sql, params);
    }
    QString flag() { return company::ReadModifyFlag(FlagTable); }
    QString text(SlipWindow& w, Box b) { return w.Text1[b]->text(); }
    void pickListGives(const QString& value) { testing_support::pickListGives(modals, value); }
    void textEntryGives(const QString& value) { testing_support::textEntryGives(modals, value); }
    void fillHeader(SlipWindow& w) {
        w.Text1[From]->setText("主仓库");
        w.Text1[To]->setText("一号店");
        w.Text1[Person]->setText("张三");
    }
    // Moves the current cell to the field's column on the current row, checks that the column has
    // a button, then emits buttonClick as the grid does. A missing button ends the helper through
    // ASSERT.
    void press(SlipWindow& w, const QString& field) {
        const int c = w.DBGrid1->fieldColumn(field);
        w.DBGrid1->setCurrentRow(w.DBGrid1->currentRow(), c);
        ASSERT_TRUE(w.DBGrid1->hasButton(c)) << field.toStdString();
        emit w.DBGrid1->buttonClick(c);
    }
    double stockAt(const QString& name, const QString& warehouse) {
        // The key leaves the middle category levels blank (" "), as the fixture's products are
        // stored.
        const core::ProductKey k{"五金", " ", " ", " ", " ", name, "M6", "个"};
        for (const auto& s : stock::WarehouseStockFormula(db(), k, false))
            if (s.warehouse == warehouse) return s.quantity;
        // The large negative value tells a warehouse missing from the formula's result apart from
        // one with zero stock.
        return -1e9;
    }
};

TEST_F(TransferSlipTest, NumbersAreNineDigitsAndTheLastOneIsNeverPassed) {
    const DocumentTable& t = TransferTable();
    // With no lines the first number is 000000001.
    EXPECT_EQ(NextSlipNumber(db(), t).number, "000000001");
    line("000000041", "螺丝", 1);
    line("000000007", "螺丝", 1);
    // The next number follows the highest stored one, not the count: 000000041 and 000000007 give
    // 000000042.
    EXPECT_EQ(NextSlipNumber(db(), t).number, "000000042");
    EXPECT_FALSE(NextSlipNumber(db(), t).full);
    // Once 999999999 is stored, the result is marked full and carries 999999998.
    line("999999999", "螺丝", 1);
    const NewSlipNumber full = NextSlipNumber(db(), t);
    EXPECT_TRUE(full.full);
    EXPECT_EQ(full.number, "999999998");
}

TEST_F(TransferSlipTest, OpensOnANewSlipWithTheNextNumberAndTheWorkingDate) {
    {
        SlipWindow w(nullptr, TransferSlipLayout());
        w.show();
        EXPECT_EQ(w.windowTitle(), "商品调拔");
        EXPECT_EQ(w.objectName(), "Form45");
        EXPECT_EQ(text(w, Number), "000000001");
        for (Box b : {Remark, From, To, Person})
            EXPECT_TRUE(text(w, b).isEmpty());
        EXPECT_EQ(w.DTPicker1->date(), QDate(2024, 5, 9));
        EXPECT_EQ(w.DBGrid1->rowCount(), 0);
        // Opening took the journal copy and set the flag to "0"; closing sets it back to "1".
        EXPECT_EQ(flag(), "0") << "the activation took the journal copy";
        EXPECT_EQ(w.Toolbar1->keys(),
                  (QStringList{"append1", "append2", "Table_Delete", "append4", "Fin_Back", "Fin_Next", "add",
                               "append5", "ToExcel", "Help", "append3"}));
        EXPECT_FALSE(w.Toolbar2->button("OK")->isEnabled()) << "no send yet";
        w.close();
        EXPECT_EQ(flag(), "1");
    }
    // The new slip's number was shown but never stored.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 商品调拔").toInt(), 0) << "an unused number leaves no trace";
    line("000000041", "螺丝", 1, "0", "说明甲");
    SlipWindow w(nullptr, TransferSlipLayout());
    EXPECT_EQ(text(w, Number), "000000042");
    w.close();
}

// The slip's layout passes over lines that cannot be read: the grid keeps them, nothing is shown, the step
// is logged.
TEST_F(TransferSlipTest, LinesThatCannotBeReadArePassedOverAndLogged) {
    line("000000001", "螺丝", 2.35);
    SlipWindow w(nullptr, TransferSlipLayout());
    w.show();
    prompts.type("000000001");
    w.Toolbar1->press("append4");
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    // Dropping the table makes the next read of the lines fail.
    db().exec("DROP TABLE 商品调拔");
    prompts.clear();
    // 保存 reads the lines again. The failure shows nothing and logs one skipped step under "slip:
    // lines", and the grid keeps the row it had.
    w.Toolbar1->press("append1");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(testing_support::SkippedLines("slip: lines").size(), 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);
}

// The number is known, the lines of the slip it names cannot be read: told with the engine's number, and
// the slip shown stays, number, header and lines.
TEST_F(TransferSlipTest, AStepThatCannotReadTheLinesIsToldAndTheSlipStays) {
    line("000000001", "螺丝", 1, "0", "第一张");
    line("000000002", "螺母", 2, "0", "第二张");
    struct Case {
        const char* caption;
        const char* loaded;
        QStringList asked; // the questions before the error
    };
    const Case cases[] = {
        {"指定", "000000002", {"请输入调拔单号"}}, {"上张", "000000002", {}}, {"下张", "000000001", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        SlipWindow w(nullptr, TransferSlipLayout());
        w.show();
        prompts.type(c.loaded);
        w.Toolbar1->press("append4");
        const int name = w.DBGrid1->fieldColumn(QStringLiteral("产品名称"));
        ASSERT_EQ(w.DBGrid1->rowCount(), 1);
        const QString remark = text(w, Remark);
        const QString product = w.DBGrid1->text(0, name);
        prompts.clear();
        // 指定 asks for a number before reading, so it gets one queued; the stepping buttons ask
        // nothing.
        if (!c.asked.isEmpty()) prompts.type("000000001");
        {
            // Reading 产品名称 of the slip lines is refused only inside this scope, so the 保存 further
            // on reads normally.
            testing_support::RefusedAccess refused(db(), tables::TransferSlips,
                                                   testing_support::RefusedAccess::Kind::Read,
                                                   QStringLiteral("产品名称"));
            testing_support::clickFace(testing_support::shownButton(w.Toolbar1, QString::fromUtf8(c.caption)));
        }
        // The error shows the engine's NotAuthorized text after whatever question came first.
        EXPECT_EQ(prompts.texts(), c.asked + QStringList{core::UnknownErrorText(db::NotAuthorized)});
        EXPECT_EQ(text(w, Number), QString::fromUtf8(c.loaded));
        EXPECT_EQ(text(w, Remark), remark);
        // 保存 reads the lines of the slip the window works on.
        testing_support::clickFace(testing_support::shownButton(w.Toolbar1, QStringLiteral("保存")));
        ASSERT_EQ(w.DBGrid1->rowCount(), 1);
        EXPECT_EQ(w.DBGrid1->text(0, name), product);
        prompts.clear();
        w.close();
    }
}

TEST_F(TransferSlipTest, TheToolbarShowsItsButtonsInGroups) {
    SlipWindow w(nullptr, TransferSlipLayout());
    w.show();
    // "|" marks a group separator in the toolbar as shown.
    EXPECT_EQ(testing_support::toolbarAsShown(w.Toolbar1),
              (QStringList{"|", "保存", "增加", "|", "删除", "指定", "上张", "下张", "|", "计算", "打印",
                           "导出", "帮助", "退出"}));
    w.close();
}

TEST_F(TransferSlipTest, AtTheLastNumberItSaysSoAndShowsThatSlip) {
    line("999999999", "螺丝", 1, "0", "最后");
    prompts.clear();
    SlipWindow w(nullptr, TransferSlipLayout());
    // When the numbers are used up, opening shows this message and then the last slip instead of a
    // new one.
    EXPECT_EQ(prompts.texts(), QStringList{"已经填制了999999999张调拔单，不能再填制！"});
    EXPECT_EQ(text(w, Number), "999999999");
    EXPECT_EQ(text(w, Remark), "最后");
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);
    prompts.clear();
    // 下张 at the last number repeats the message and stays there.
    w.Toolbar1->press("Fin_Next");
    EXPECT_EQ(prompts.texts(), QStringList{"已经填制了999999999张调拔单，不能再填制！"});
    EXPECT_EQ(text(w, Number), "999999999");
    w.close();
}

TEST_F(TransferSlipTest, StepsThroughNumbersAndOpensOneByNumber) {
    line("000000001", "螺丝", 1, "0", "第一张");
    line("000000003", "螺丝", 2, "0", "第三张");
    SlipWindow w(nullptr, TransferSlipLayout());
    w.show();
    // The highest stored number is 000000003, so the window opens on the free number 000000004.
    ASSERT_EQ(text(w, Number), "000000004");
    prompts.clear();
    w.Toolbar1->press("Fin_Next");
    EXPECT_EQ(prompts.texts(), QStringList{"这已经是最后一张调拔单了！"});
    EXPECT_EQ(text(w, Number), "000000004");
    w.Toolbar1->press("Fin_Back");
    EXPECT_EQ(text(w, Number), "000000003");
    EXPECT_EQ(text(w, Remark), "第三张");
    EXPECT_EQ(w.DTPicker1->date(), QDate(2024, 5, 3));
    w.Toolbar1->press("Fin_Back");
    // 000000002 has no lines, yet stepping stops there with a blank header and the working date.
    EXPECT_EQ(text(w, Number), "000000002") << "a number without lines is not skipped";
    EXPECT_TRUE(text(w, Remark).isEmpty());
    EXPECT_TRUE(text(w, From).isEmpty());
    EXPECT_EQ(w.DTPicker1->date(), QDate(2024, 5, 9));
    w.Toolbar1->press("Fin_Back");
    prompts.clear();
    w.Toolbar1->press("Fin_Back");
    EXPECT_EQ(prompts.texts(), QStringList{"这已经是第一张调拔单了！"});
    EXPECT_EQ(text(w, Number), "000000001");
    prompts.clear();
    w.Toolbar1->press("Fin_Next");
    w.Toolbar1->press("Fin_Next");
    EXPECT_EQ(text(w, Number), "000000003");
    EXPECT_TRUE(prompts.texts().isEmpty());
    w.Toolbar1->press("Fin_Next");
    EXPECT_EQ(text(w, Number), "000000004");
    // Stepping past the highest stored slip first lands on the next free number and then says it
    // is the last.
    EXPECT_EQ(prompts.texts(), QStringList{"这已经是最后一张调拔单了！"})
        << "from the highest to the next free";

    // 指定: a wrong length, a number without lines, a cancel, a slip.
    prompts.clear();
    // Each of the four presses asks once and consumes one answer, in order: wrong length, unknown
    // number, cancel, then a padded number.
    prompts.type("12345").type("000000002").cancel().type(" 000000001 ");
    for (int i = 0; i < 4; ++i)
        w.Toolbar1->press("append4");
    EXPECT_EQ(prompts.texts(),
              (QStringList{"请输入调拔单号", "调拔单号是九位数字，请重新输入！", "请输入调拔单号",
                           "此调拔单号不存在，或已被删除！", "请输入调拔单号", "请输入调拔单号"}));
    // The wrong-length message shows the Question icon.
    EXPECT_EQ(prompts.shown()[1].icon, prompts::Icon::Question);
    // The spaces around " 000000001 " are trimmed before the lookup.
    EXPECT_EQ(text(w, Number), "000000001");
    EXPECT_EQ(text(w, Remark), "第一张");
    w.close();
}

TEST_F(TransferSlipTest, NextOnAnEmptyTableSaysThereAreNoSlips) {
    SlipWindow w(nullptr, TransferSlipLayout());
    prompts.clear();
    w.Toolbar1->press("Fin_Next");
    EXPECT_EQ(prompts.texts(), QStringList{"还没有商品调拔记录！"});
    w.close();
}

TEST_F(TransferSlipTest, AddingALineWantsTwoWarehousesAndAPersonAndKeepsOneWaitingLine) {
    SlipWindow w(nullptr, TransferSlipLayout());
    w.show();
    prompts.clear();
    w.Toolbar1->press("append2");
    // The sending warehouse is checked first; its message uses the Exclamation icon and moves
    // focus to that box.
    EXPECT_EQ(prompts.texts(), QStringList{"请输入“发货仓库”！"});
    EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Exclamation);
    EXPECT_EQ(w.focusWidget(), w.Text1[From]);
    w.Text1[From]->setText("主仓库");
    w.Text1[To]->setText("主仓库");
    // A person of " " passes the check, since the row stored below carries " " as 经办人员.
    w.Text1[Person]->setText(" ");
    prompts.clear();
    w.Toolbar1->press("append2");
    EXPECT_EQ(prompts.texts(), QStringList{"“发货仓库”和“收货仓库”不能是同一个仓库！"});
    w.Text1[To]->setText("一号店");
    w.DTPicker1->setDate(QDate(2024, 5, 20));
    prompts.clear();
    w.Toolbar1->press("append2");
    // Pressing again while the new line still has no product shows nothing and adds no row.
    w.Toolbar1->press("append2"); // a line still waiting for its product: nothing, no message
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(
        column(
            "SELECT 调拔单号 || '/' || 调拔日期 || '/' || 发货仓库 || '/' || 收货仓库 || '/' || 经办人员 || "
            "'/' || 发送否 || '/' || 附加说明 || '/' || 产品名称 || '/' || 数量 FROM 商品调拔"),
        QStringList{"000000001/2024-05-20/主仓库/一号店/ /0/ / /0.0"});
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);
    EXPECT_EQ(w.DBGrid1->fieldName(w.DBGrid1->currentColumn()), "产品名称");
    w.close();
    // Closing purges the line, because its quantity is still 0.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 商品调拔").toInt(), 0)
        << "a line without a quantity is purged";
}

TEST_F(TransferSlipTest, TheProductComesFromTheSendingWarehousesListAndTheQuantityIsFree) {
    SlipWindow w(nullptr, TransferSlipLayout());
    w.show();
    fillHeader(w);
    w.Toolbar1->press("append2");
    prompts.clear();
    // The quantity button refuses a line without a product and shows the Error icon.
    press(w, "数量");
    EXPECT_EQ(prompts.texts(), QStringList{"请先输入“产品名称”！"});
    EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Error);

    QStringList listed;
    modals.on("Form47", [&](QDialog& d) {
        auto& list = static_cast<stocklists::WarehouseStockList&>(d);
        for (int r = 0; r < list.DBGrid1->rowCount(); ++r)
            listed << list.DBGrid1->text(r, 5);
        list.DBGrid1->setCurrentRow(static_cast<int>(listed.indexOf("螺丝")), 5);
        list.Toolbar1->press("Get_This");
    });
    press(w, "产品名称");
    // The list holds the products whose stock at the sending warehouse is not zero: 螺丝 with 10 and
    // 胶水 with -2. 螺母 (stock only at 一号店) and 垫圈 are left out. Column 5 of the list's grid is the
    // product name.
    EXPECT_EQ(listed, (QStringList{"螺丝", "胶水"})) << "stock not 0 in 主仓库, below zero included";

    const auto product = [&] { return column("SELECT 数量 || '/' || 总价 FROM 产品明细 ORDER BY rowid"); };
    const QStringList before = product();
    struct Entry {
        const char* typed; // nullptr: cancel
        double stored;
    };
    // The quantity is asked again on a filled line ("你确定要修改数据吗？" answered Yes).
    const Entry entries[] = {{"-5", -5}, {"12abc", 12}, {"0", 12}, {"abc", 12}, {nullptr, 12}, {"0.7", 0.7}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.typed ? e.typed : "cancel");
        prompts.clear();
        // Once the line holds a nonzero quantity, each entry first asks whether to change it, so a
        // Yes is queued ahead of the typed value.
        if (db().scalar("SELECT 数量 FROM 商品调拔").toDouble() != 0) prompts.yes();
        if (e.typed)
            prompts.type(QString::fromUtf8(e.typed));
        else
            prompts.cancel();
        press(w, "数量");
        EXPECT_DOUBLE_EQ(db().scalar("SELECT 数量 FROM 商品调拔").toDouble(), e.stored);
    }
    // The grid shows the quantity with two decimals.
    EXPECT_EQ(w.DBGrid1->currentText(w.DBGrid1->fieldColumn("数量")), "0.70");
    EXPECT_EQ(product(), before) << "产品明细 is never touched";

    // A re-pick asks first and clears the quantity.
    modals.off("Form47");
    modals.on("Form47", [&](QDialog& d) {
        auto& list = static_cast<stocklists::WarehouseStockList&>(d);
        // Row 1 of the list is 胶水, the second product listed.
        list.DBGrid1->setCurrentRow(1, 5);
        list.Toolbar1->press("Get_This");
    });
    prompts.clear();
    // The first re-pick is answered No and changes nothing. The second is answered Yes, which puts
    // 胶水 on the line and sets its quantity back to 0.
    prompts.no().yes();
    press(w, "产品名称");
    press(w, "产品名称");
    EXPECT_EQ(prompts.texts(), (QStringList{"你确定要修改数据吗？", "你确定要修改数据吗？"}));
    EXPECT_EQ(column("SELECT 产品名称 || '/' || 数量 FROM 商品调拔"), QStringList{"胶水/0.0"});
    EXPECT_EQ(product(), before);

    // The remark through the text entry box.
    textEntryGives("轻放");
    press(w, "备注");
    EXPECT_EQ(column("SELECT 备注 FROM 商品调拔"), QStringList{"轻放"});
    w.close();
}

TEST_F(TransferSlipTest, ATransferMovesStockBetweenWarehousesByTheFormulaOnly) {
    EXPECT_EQ(stockAt("螺丝", "主仓库"), 10);
    EXPECT_EQ(stockAt("螺丝", "一号店"), 0);
    SlipWindow w(nullptr, TransferSlipLayout());
    w.show();
    fillHeader(w);
    w.Toolbar1->press("append2");
    modals.on("Form47", [](QDialog& d) {
        // Get_This takes the list's current row as opened; the stock figures further on confirm
        // that this is 螺丝.
        static_cast<stocklists::WarehouseStockList&>(d).Toolbar1->press("Get_This");
    });
    press(w, "产品名称");
    prompts.type("2.35");
    press(w, "数量");
    w.close();
    // The 2.35 leaves 主仓库 (10 − 2.35 = 7.65) and reaches 一号店, while 产品明细 keeps 10: stock moves in
    // the formula only.
    EXPECT_DOUBLE_EQ(stockAt("螺丝", "主仓库"), 7.65);
    EXPECT_DOUBLE_EQ(stockAt("螺丝", "一号店"), 2.35);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT 数量 FROM 产品明细 WHERE 产品名称='螺丝'").toDouble(), 10);
    EXPECT_EQ(stock::CheckStockDistribution(db(), stock::keysOf(db(), "SELECT * FROM 产品明细")),
              stock::DistributionCheck::Agrees);
}

TEST_F(TransferSlipTest, HeaderChangesGoToEveryLineOfASlipWithLines) {
    SlipWindow w(nullptr, TransferSlipLayout());
    w.show();
    pickListGives("二号店");
    // On a slip with no stored lines a header change changes only the box.
    w.Command1_Click(To);
    EXPECT_EQ(text(w, To), "二号店");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 商品调拔").toInt(), 0) << "a new slip writes nothing";
    for (int i = 0; i < 3; ++i)
        line("000000001", "螺丝", 1);
    line("000000002", "螺丝", 1);
    prompts.type("000000001");
    w.Toolbar1->press("append4");
    ASSERT_EQ(w.DBGrid1->rowCount(), 3);
    EXPECT_EQ(text(w, To), "一号店");
    pickListGives("二号店");
    w.Command1_Click(To);
    // Slip 000000001's three lines take the new warehouse, and slip 000000002's line keeps 一号店.
    EXPECT_EQ(column("SELECT 收货仓库 FROM 商品调拔 ORDER BY rowid"),
              (QStringList{"二号店", "二号店", "二号店", "一号店"}));
    pickListGives("张三"); // the same value again writes nothing
    w.Command1_Click(Person);
    textEntryGives("急件");
    w.Command1_Click(Remark);
    EXPECT_EQ(column("SELECT 附加说明 FROM 商品调拔 ORDER BY rowid"),
              (QStringList{"急件", "急件", "急件", " "}));
    w.DTPicker1->setDate(QDate(2024, 5, 21));
    EXPECT_EQ(column("SELECT 调拔日期 FROM 商品调拔 ORDER BY rowid"),
              (QStringList{"2024-05-21", "2024-05-21", "2024-05-21", "2024-05-03"}));

    // A remark that begins with the import's marker is refused and blanked; leaving the box writes " ".
    textEntryGives(Marker + "123");
    prompts.clear();
    w.Command1_Click(Remark);
    EXPECT_EQ(prompts.texts(),
              QStringList{"输入的值无效，不能输入“此单为分店退库商品！分店单据编号：”这样的值"});
    EXPECT_EQ(text(w, Remark), " ");
    EXPECT_EQ(column("SELECT 附加说明 FROM 商品调拔 ORDER BY rowid").first(), "急件");
    // Leaving the box writes its blank " " to every line of the slip, replacing 急件.
    w.Text1_LostFocus(Remark);
    EXPECT_EQ(column("SELECT 附加说明 FROM 商品调拔 ORDER BY rowid"), (QStringList{" ", " ", " ", " "}));
    w.close();
}

TEST_F(TransferSlipTest, SentAndReturnMadeSlipsRefuseEveryChange) {
    struct Case {
        QString sent, remark, message;
    };
    // One slip is marked sent and the other carries the return marker; both must refuse every
    // change with their own message.
    const Case cases[] = {{"1", " ", SentText}, {"0", Marker + "000000007", MarkerText}};
    int slip = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const QString number = FormatSlipNumber(++slip);
        line(number, "螺丝", 3, c.sent, c.remark);
        SlipWindow w(nullptr, TransferSlipLayout());
        w.show();
        prompts.type(number);
        w.Toolbar1->press("append4");
        ASSERT_EQ(w.DBGrid1->rowCount(), 1);
        const QString before =
            column("SELECT group_concat(收货仓库 || 附加说明 || 调拔日期 || 数量 || 备注) FROM 商品调拔")
                .join(u'|');
        prompts.clear();
        w.Command1_Click(To);
        w.Command1_Click(Remark);
        w.DTPicker1->setDate(QDate(2024, 6, 1));
        // A refused date change puts the picker back to the slip's stored date.
        EXPECT_EQ(w.DTPicker1->date(), QDate(2024, 5, 3)) << "the date springs back";
        press(w, "数量");
        press(w, "备注");
        press(w, "产品名称");
        w.Toolbar1->press("Table_Delete");
        // Seven actions, seven messages: the two header buttons, the date, the 数量, 备注 and 产品名称
        // buttons, and the delete.
        EXPECT_EQ(prompts.texts(), QStringList(7, c.message));
        EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Error);
        // 增加 is refused too, once the warehouses differ.
        fillHeader(w);
        db().exec("UPDATE 商品调拔 SET 产品名称='螺丝'");
        prompts.clear();
        w.Toolbar1->press("append2");
        EXPECT_EQ(prompts.texts(), QStringList{c.message});
        EXPECT_EQ(
            column("SELECT group_concat(收货仓库 || 附加说明 || 调拔日期 || 数量 || 备注) FROM 商品调拔")
                .join(u'|'),
            before);
        // Browsing, printing and leaving stay allowed.
        prompts.clear();
        w.Toolbar1->press("append1");
        w.Toolbar1->press("Fin_Back");
        // 下张 and 上张 stay allowed; the first slip may answer 上张 with the first-slip message.
        EXPECT_TRUE(prompts.texts().isEmpty() || prompts.texts() == QStringList{"这已经是第一张调拔单了！"});
        w.close();
    }
}

TEST_F(TransferSlipTest, DeletingALineAsksAndAnEmptySlipHasNoneToDelete) {
    SlipWindow w(nullptr, TransferSlipLayout());
    w.show();
    prompts.clear();
    w.Toolbar1->press("Table_Delete");
    // Deleting from an empty grid only says there are no rows.
    EXPECT_EQ(prompts.texts(), QStringList{"表格中还没有记录！"});
    line("000000001", "螺丝", 3);
    line("000000001", "螺丝", 4);
    w.Toolbar1->press("append1");
    prompts.clear();
    // The first delete is answered No and keeps both lines; the second is answered Yes and removes
    // the current line, the one with 4.
    prompts.no().yes();
    w.Toolbar1->press("Table_Delete");
    w.Toolbar1->press("Table_Delete");
    EXPECT_EQ(prompts.texts(), QStringList(2, "你确定删除表格中的当前行吗？删除后将不能恢复！"));
    EXPECT_EQ(column("SELECT 数量 FROM 商品调拔"), QStringList{"3"});
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);
    w.close();
}

TEST_F(TransferSlipTest, AnOperatorWhoMayOnlyBrowseChangesNothing) {
    line("000000001", "螺丝", 3);
    core::session().OperatorLevel = "2";
    SlipWindow w(nullptr, TransferSlipLayout());
    w.show();
    w.Toolbar1->press("Fin_Back");
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    prompts.clear();
    w.Command1_Click(To);
    press(w, "数量");
    w.Toolbar1->press("Table_Delete");
    fillHeader(w);
    w.Text1[To]->setText("二号店");
    db().exec("UPDATE 商品调拔 SET 产品名称='螺丝'");
    w.Toolbar1->press("append2");
    // The header button, the 数量 button, the delete and 增加 each give the same refusal, four in all,
    // and the stored line is unchanged.
    EXPECT_EQ(prompts.texts(), QStringList(4, "你的权限不能操作此项功能!"));
    EXPECT_EQ(column("SELECT 收货仓库 || 数量 FROM 商品调拔"), QStringList{"一号店3.0"});
    w.close();
}

TEST_F(TransferSlipTest, TheCloseDeletesZeroLinesOfEverySlip) {
    line("000000001", "螺丝", 0);
    line("000000001", "螺丝", 2);
    line("000000002", " ", 0);
    line("000000003", "螺丝", 0, "1");
    SlipWindow w(nullptr, TransferSlipLayout());
    w.show();
    // 退出 deletes zero-quantity lines of every slip, including the blank line and the line of sent
    // slip 000000003, and ends the window without ending the program.
    w.Toolbar1->press("append3");
    EXPECT_EQ(column("SELECT 调拔单号 || '/' || 数量 FROM 商品调拔"), QStringList{"000000001/2.0"});
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(programEnds, 0);
}

TEST_F(TransferSlipTest, AnOpeningAfterACloseThatChangedNothingKeepsTheJournalCopy) {
    line("000000001", "螺丝", 2);
    const QString copy = company::JournalFolder() + "/" + company::companyDatabaseName();
    // A copy taken again is a new file: its status changed at another moment.
    auto copyId = [&] {
        // A copy is identified by its status-change time in nanoseconds and its inode, and a
        // missing copy gives (0, 0).
        struct stat st {};
        return ::stat(QFile::encodeName(copy).constData(), &st) == 0
                   ? std::pair(qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec, st.st_ino)
                   : std::pair(qint64(0), ino_t(0));
    };
    auto openAndClose = [] {
        SlipWindow w(nullptr, TransferSlipLayout());
        w.show();
        w.close();
    };
    openAndClose();
    const auto first = copyId();
    ASSERT_NE(first.first, 0);
    openAndClose();
    // After a close that purged nothing, the next opening keeps the earlier copy.
    EXPECT_EQ(copyId(), first) << "no zero line to purge: the close wrote only the flag";

    // A zero line purged at the close changed the books: the next opening copies again.
    line("000000002", "螺丝", 0);
    openAndClose();
    const auto second = copyId();
    // A zero line added since the last copy is purged at this close, so the identity differs.
    EXPECT_NE(second, first);
    EXPECT_EQ(column("SELECT 调拔单号 FROM 商品调拔"), QStringList{"000000001"});
    openAndClose();
    // The opening after that purge takes a new copy; the following close purges nothing, so the
    // next opening keeps it.
    EXPECT_NE(copyId(), second) << "taken after the purge";
    const auto third = copyId();
    openAndClose();
    EXPECT_EQ(copyId(), third);
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(programEnds, 0);
}

TEST_F(TransferSlipTest, ADamagedLineEndsTheProgramAtCloseAndTheNextStartPutsTheCopyBack) {
    line("000000001", "螺丝", 2);
    {
        SlipWindow w(nullptr, TransferSlipLayout());
        w.show(); // the journal copy
        // A blank line with quantity 5 is added while the window holds the journal copy.
        line("000000001", " ", 5);
        prompts.clear();
        // The close finds the damaged line, ends the program once with the relogin message, and
        // leaves the flag at "0" so the next start knows to recover.
        w.close();
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(prompts.texts(), QStringList{"此次操作失败，系统将自动退出，请重新登陆后再操作！"});
        EXPECT_EQ(flag(), "0");
    }
    // Recovery puts the journal copy back: the damaged line is gone and the flag is "1" again.
    ASSERT_TRUE(company::RecoverIfModifyFailed(FlagTable, "总店_修改数据前备份"));
    EXPECT_EQ(column("SELECT 产品名称 || 数量 FROM 商品调拔"), QStringList{"螺丝2.0"});
    EXPECT_EQ(flag(), "1");
}

TEST_F(TransferSlipTest, AFailedJournalCopyIsToldAndTheWindowStaysOpen) {
    line("000000001", "螺丝", 2);
    // A plain file takes the journal folder's name, so the copy cannot be written.
    QDir(company::JournalFolder()).removeRecursively();
    QFile blocker(company::JournalFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The flag is set to "1" first, so the failed copy can be seen to leave it untouched.
    ASSERT_TRUE(company::SetModifyFlag("1"));
    prompts.clear();
    SlipWindow w(nullptr, TransferSlipLayout());
    w.show();
    // The failure is told with no icon, and the window stays open.
    EXPECT_EQ(prompts.texts(), QStringList{"修改数据失败，请重登陆本系统后再试一次！"});
    EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::None);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(flag(), "1");
    // A change still takes effect, without a copy and with the flag untouched.
    prompts.clear();
    prompts.type("000000001");
    w.Toolbar1->press("append4");
    prompts.yes();
    prompts.type("0.7");
    press(w, "数量");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT 数量 FROM 商品调拔").toDouble(), 0.7);
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(programEnds, 0);
    // The blocking file is removed before the close.
    QFile::remove(company::JournalFolder());
    w.close();
}

TEST_F(TransferSlipTest, PrintAndExportHandOverTheSlipsLinesAndTheNoteIsShown) {
    // The print and export openers are registered as no-ops, so the buttons only fill the
    // hand-over.
    core::registerWindowOpener(core::windows::PrintFieldChooser, [](QWidget*) {});
    core::registerWindowOpener(core::windows::ExcelExportRunner, [](QWidget*) {});
    line("000000001", "螺丝", 2, "1");
    line("000000002", "螺丝", 3);
    SlipWindow w(nullptr, TransferSlipLayout());
    prompts.type("000000001");
    w.Toolbar1->press("append4");
    w.Toolbar1->press("append5");
    EXPECT_EQ(core::handOver().PrintTable, "商品调拔");
    // The print query brings back slip 000000001's one line, not slip 000000002's; printing a sent
    // slip is allowed.
    EXPECT_EQ(db().rows(core::handOver().PrintSql.sql, core::handOver().PrintSql.params).size(), 1u);
    w.Toolbar1->press("ToExcel");
    // Export gets the same parameters as printing.
    EXPECT_EQ(core::handOver().ExportSql.params, core::handOver().PrintSql.params);
    prompts.clear();
    // Toolbar3's OK shows the explanatory note about shops and transfers.
    w.Toolbar3->press("OK");
    EXPECT_EQ(
        prompts.texts(),
        QStringList{"每个门店可以看作是一个仓库！商品调拔就是将主仓库(发货仓库)的商品发送到门店(收货仓库)！"
                    "门店就可以销售这些从主仓库调拔过来的商品！"});
    w.close();
}

TEST_F(TransferSlipTest, AScreenshotWithThreeLines) {
    line("000000001", "螺丝", 2);
    // A negative quantity is kept on the slip and shown with the rest.
    line("000000001", "胶水", -1.5);
    line("000000001", "螺母", 0.7);
    SlipWindow w(nullptr, TransferSlipLayout());
    w.show();
    // 上张 from the free number 000000002 opens slip 000000001 with its three lines.
    w.Toolbar1->press("Fin_Back");
    ASSERT_EQ(w.DBGrid1->rowCount(), 3);
    QStringList shown;
    for (int c = 0; c < w.DBGrid1->columnCount(); ++c)
        if (!w.DBGrid1->isColumnHidden(c)) shown << w.DBGrid1->fieldName(c);
    // Only these six fields stay visible; the header fields stored on each line are hidden in the
    // grid.
    EXPECT_EQ(shown, (QStringList{"产品名称", "规格型号", "单位", "数量", "经办人员", "备注"}));
    testing_support::screenshot(&w, "Form45");
    w.close();
}

} // namespace
