/*
 * Tests the 发出存货 stock-out window across commercial and industrial companies and both line tables.
 * Each call to open() creates a new company with the working date 2024-05-09 and the products
 * stocked for issues. Tests script their answers ahead through prompts and modals, drive the
 * window through its toolbar keys, grid cell presses and public handlers, and then compare the
 * stored lines, 产品明细 stock, the modify flag and the printed pages. The product catalogue picker is
 * replaced per test and reset in TearDown.
 */
#include "accounts/account_windows.h"
#include "company/crash_journal.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "platform/report/report_preview.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "stock/stock_distribution.h"
#include "stock/stock_rules.h"
#include "stockout/stock_out_document.h"
#include "tests/support/document_books.h"
#include "tests/support/print_to_pdf.h"
#include "tests/support/printed_document.h"
#include "tests/support/printed_whole.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/stock_out_books.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace stockout;
using stock::StockRow;

namespace {

// The flag read from this table is 0 while a document window is open and 1 after a clean close, as
// KindsOfBothCompaniesAndTables checks.
const QString FlagTable = QStringLiteral("修改数据成功否");

class StockOutDocumentTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        accounts::registerAccountWindows();
        // The head office's ledger, as its target table registers it.
        core::registerWindowOpener(QStringLiteral("ReceivablesLedger"), [](QWidget* o) {
            accounts::OpenLedgerWindow(o, accounts::LedgerKind::Receivables);
        });
    }
    // A company of the kind with three products in stock as received into 主仓库.
    void open(const QString& kind, const QString& table = IssueTable, const QString& docType = "销售出库单") {
        // The counter gives every open() a distinct company, since a table-driven test opens one
        // per case.
        static int companies = 0;
        openCompany(QStringLiteral("出库公司%1").arg(++companies), kind);
        // A fixed May 2024 working date makes new documents number from 202405.
        core::session().WorkDate = QDate(2024, 5, 9);
        core::session().StockOutTable = table;
        core::handOver().DocTypeName = docType;
        testing_support::stockForIssues(db());
    }
    db::Database& db() { return *core::session().Db; }
    // A stored line of the sales layout (or the requisition layout of an industrial 发出存货).
    qint64 line(const QString& number, const QString& name, const QString& kind = "销售出库", double q = 0,
                const QString& table = IssueTable, const QString& store = " ") {
        return testing_support::storeStockOutLine(db(), number, name, kind, q, table, store);
    }
    StockRow stock(const QString& name) { return testing_support::stockOfProduct(db(), name); }
    QString flag() { return company::ReadModifyFlag(FlagTable); }
    void press(StockOutDocument& w, int row, int column) { testing_support::pressCellButton(w, row, column); }
    // Compares each product in 产品明细 with its per-warehouse distribution; tests call it after
    // changing stock.
    bool distributionAgrees() {
        return stock::CheckStockDistribution(db(), stock::keysOf(db(), "SELECT * FROM 产品明细")) ==
               stock::DistributionCheck::Agrees;
    }
    // Picks 螺丝 into the current line as the catalogue does.
    void catalogueGives(const QString& name, const QString& table) {
        // The picker takes the current line back before overwriting it, inside one transaction.
        // This returns the old quantity to the old product; the line then gets the new product
        // with zero quantity, price and total. lineWritten is called only after the commit.
        core::registerLinePicker(
            "ProductCatalogue", [this, name, table](QWidget*, core::DocumentLineTarget& target) {
                const auto row = target.currentLineRowId();
                ASSERT_TRUE(row);
                EXPECT_EQ(target.lineTable(), table);
                db::Transaction t(db());
                target.takeBackLine(db(), *row);
                db().exec(QString("UPDATE %1 SET (一级类型,产品名称,规格型号,单位,数量,单价,总价) = "
                                  "(SELECT 一级类型,产品名称,规格型号,单位,0,0,0 FROM 产品明细 WHERE "
                                  "产品名称=?) WHERE rowid=?")
                              .arg(table),
                          {name, *row});
                t.commit();
                target.lineWritten(*row);
            });
    }
    void TearDown() override {
        // Resets the picker to a no-op so the lambda capturing this fixture does not outlive it.
        core::registerLinePicker("ProductCatalogue", [](QWidget*, core::DocumentLineTarget&) {});
        ProgramFolderTest::TearDown();
    }
};

TEST_F(StockOutDocumentTest, KindsOfBothCompaniesAndTables) {
    struct Case {
        QString company, table, docType, category, title;
        bool cashBox, note;
        QStringList labels; // Label1(0), (1), (3), (4)
    };
    const QStringList sales{"购货单位：", "出货单号：", "经办人员：", "发货日期："};
    const QStringList requisition{"领料人员：", "出库单号：", "所属项目：", "领料日期："};
    const QString C = core::CommercialKind, I = core::IndustrialKind;
    // Industrial companies never show the cash box. The requisition captions appear only on an
    // industrial issue table, and the note label only for 退料单.
    const std::vector<Case> cases = {
        {C, IssueTable, "销售出库单", "销售出库", "销售出库单", true, false, sales},
        {C, IssueTable, "退料单", "销售退回", "退货单", true, true, sales},
        {C, IssueTable, "盘点损失", "盘点损失", "盘点损失", true, false, sales},
        {C, IssueTable, "其他方式出库单", "其他方式出库", "其他方式出库单", true, false, sales},
        {I, SalesTable, "销售出库单", "销售出库", "销售出库单", true, false, sales},
        {I, SalesTable, "退料单", "销售退回", "退货单", false, true, sales},
        {I, IssueTable, "退料单", "退料", "退料单", false, true, requisition},
        {I, IssueTable, "领料出库单", "领料出库", "领料出库单", false, false, requisition},
        {I, IssueTable, "盘点损失", "盘点损失", "盘点损失", false, false, requisition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.company + c.table + c.docType).toStdString());
        // Resetting the session before each reopen keeps one case's table and document type from
        // leaking into the next.
        core::session().reset();
        open(c.company, c.table, c.docType);
        {
            StockOutDocument w;
            w.show();
            EXPECT_EQ(w.windowTitle(), "发出存货");
            EXPECT_EQ(w.Text1[2]->text(), c.category);
            EXPECT_EQ(w.Label7->text(), c.title);
            EXPECT_EQ(w.Check1->isVisibleTo(&w), c.cashBox);
            EXPECT_EQ(w.Label3->isVisibleTo(&w), c.note);
            EXPECT_EQ((QStringList{w.Label1[0]->text(), w.Label1[1]->text(), w.Label1[3]->text(),
                                   w.Label1[4]->text()}),
                      c.labels);
            EXPECT_EQ(w.Text1[1]->text(), "2024050001");
            EXPECT_EQ(w.Combo2->currentText(), "规格型号");
            // 往来 has no customer on a requisition.
            EXPECT_EQ(w.Toolbar1->button("WL")->isEnabled(), c.labels == sales);
            EXPECT_EQ(flag(), "0");
            w.close();
            EXPECT_EQ(flag(), "1");
        }
        core::session().closeDatabases();
    }
    // No case forced the program to end.
    EXPECT_EQ(programEnds, 0);
}

TEST_F(StockOutDocumentTest, OpeningNumbersOnceAndReadsNoListOfNumbers) {
    open(core::CommercialKind);
    line("2024050001", "螺丝");
    QStringList numbering;
    // The observer counts statements that mention 出货单号 but are not a rowid IN list. Exactly one
    // such statement means the new number comes from a single query.
    db().setStatementObserver([&](const QString& sql) {
        if (sql.contains("出货单号") && !sql.contains("rowid IN")) numbering << sql;
    });
    {
        StockOutDocument w;
        w.show();
        EXPECT_EQ(w.Text1[1]->text(), "2024050002");
        EXPECT_EQ(w.Text1[2]->text(), "销售出库");
    }
    db().setStatementObserver({});
    EXPECT_EQ(numbering.size(), 1) << numbering.join("\n").toStdString();
}

TEST_F(StockOutDocumentTest, NumberingOfTheWorkingMonth) {
    open(core::CommercialKind);
    line("2024050007", "螺丝");
    line("2024060001", "螺丝"); // a later month: the working date was set back
    line("2024049999", "螺丝"); // a full earlier month does not block this one
    StockOutDocument w;
    w.show();
    // 2024050007 is the highest May number, so the next is 2024050008.
    EXPECT_EQ(w.Text1[1]->text(), "2024050008");
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(StockOutDocumentTest, LoadingAndStepping) {
    open(core::CommercialKind);
    line("2024050001", "螺丝");
    line("2024050002", "螺母", "销售出库");
    db().exec("UPDATE 发出存货 SET 购货单位='现金销售' WHERE 出货单号='2024050002'");
    line("2024050003", "垫圈", "盘点损失");
    StockOutDocument w;
    w.show();
    EXPECT_EQ(w.Text1[1]->text(), "2024050004");
    // The nine-character number gives the length prompt and the unknown number gives the not-found
    // prompt. The empty number gives no prompt, which leaves exactly two messages.
    w.LoadStockOutDocument("202405000");
    w.LoadStockOutDocument("2024059998");
    w.LoadStockOutDocument("");
    EXPECT_EQ(prompts.texts(),
              (QStringList{"请正确输入出库单号!十位长度", "还没有该出库单号！或该单号的内容已被删除！"}));
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    prompts.clear();

    // Previous from the new document loads the last stored one; the tick and the date set by the load
    // write nothing.
    w.Toolbar1->press("Fin_Back");
    // Stepping back from the unsaved 2024050004 loads 2024050003, a 盘点损失 line whose kind hides the
    // cash box.
    EXPECT_EQ(w.Text1[1]->text(), "2024050003");
    EXPECT_FALSE(w.Check1->isVisibleTo(&w));
    w.Toolbar1->press("Fin_Back");
    EXPECT_EQ(w.Text1[0]->text(), "现金销售");
    // The 现金销售 party loads with the cash box ticked.
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_TRUE(w.Check1->isVisibleTo(&w));
    EXPECT_EQ(w.DTPicker1->date(), QDate(2024, 5, 3));
    w.Toolbar1->press("Fin_Back");
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_EQ(w.Text1[2]->text(), "销售出库");
    w.Toolbar1->press("Fin_Back");
    // Stepping past the first document prompts and stays on 2024050001.
    EXPECT_EQ(prompts.texts(), QStringList{"这已是第一张出库单了！"});
    EXPECT_EQ(w.Text1[1]->text(), "2024050001");
    prompts.clear();

    w.LoadStockOutDocument("2024050003");
    // Next on the last stored document starts a new one of the window's kind.
    w.Toolbar1->press("Fin_Next");
    EXPECT_EQ(w.Text1[1]->text(), "2024050004");
    EXPECT_EQ(w.Text1[2]->text(), "销售出库");
    EXPECT_EQ(w.Text1[0]->text(), "");
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    // The dates and parties are unchanged, so neither loading nor stepping wrote to the lines.
    EXPECT_EQ(db().column("SELECT 发货日期 FROM 发出存货 ORDER BY rowid"),
              (QStringList{"2024-05-03", "2024-05-03", "2024-05-03"}));
    EXPECT_EQ(db().column("SELECT 购货单位 FROM 发出存货 ORDER BY rowid"),
              (QStringList{"乙商店", "现金销售", "乙商店"}));
}

TEST_F(StockOutDocumentTest, ShopSalesCannotBeChanged) {
    open(core::CommercialKind);
    // The store column XS00000001 marks this line as a shop sale, so its document is read-only.
    line("2024050001", "螺丝", "销售出库", 2, IssueTable, "XS00000001");
    line("2024050002", "螺丝", "销售出库", 1);
    StockOutDocument w;
    w.show();
    w.LoadStockOutDocument("2024050001");
    w.DTPicker1->setDate(QDate(2024, 5, 20));
    // The date change is undone at once.
    EXPECT_EQ(w.DTPicker1->date(), QDate(2024, 5, 3));
    w.Check1->click();
    EXPECT_FALSE(w.Check1->isChecked());
    w.Toolbar1->press("append2");
    press(w, 0, QuantityPos);
    w.DeleteStockOutLine();
    // Five refused attempts each show StoreLineText: the date, the tick, adding a line, the
    // quantity cell and the delete.
    EXPECT_EQ(prompts.texts(), QStringList(5, StoreLineText));
    EXPECT_EQ(db().column("SELECT 发货日期 || 购货单位 || 数量 FROM 发出存货 ORDER BY rowid"),
              (QStringList{"2024-05-03乙商店2.0", "2024-05-03乙商店1.0"}));
    EXPECT_EQ(stock("螺丝").quantity, 7);
}

// The shipping boxes and the note are written to this number's lines only, the note without a question
// while it was empty; the party's pick registers its default source once; the total.
TEST_F(StockOutDocumentTest, HeaderTextBoxesWriteOnlyThisNumberAndThePartysSourceIsRegisteredOnce) {
    open(core::CommercialKind);
    line("2024050001", "螺丝");
    line("2024050001", "垫圈");
    line("2024050002", "螺丝");
    StockOutDocument w;
    w.show();
    w.LoadStockOutDocument("2024050001");
    QStringList entries{"上海", "加急"}; // what the text-entry box is given, in turn
    modals.on("Form13", [&entries](QDialog& d) {
        d.findChild<QPlainTextEdit*>()->setPlainText(entries.takeFirst());
        d.findChild<ui::KeyedToolBar*>("Toolbar1")->press("append1");
    });
    // 始发站 is written to both lines of 2024050001 only; 2024050002 keeps its blank.
    w.Command2_Click(5); // 始发站: no question
    EXPECT_EQ(db().column("SELECT 始发站 FROM 发出存货 ORDER BY rowid"), (QStringList{"上海", "上海", " "}));
    // 附加说明 was blank, so the new text replaces it without asking first.
    w.Command11_Click();
    EXPECT_TRUE(prompts.texts().isEmpty()); // an empty 附加说明 is not asked about
    EXPECT_EQ(db().column("SELECT 附加说明 FROM 发出存货 ORDER BY rowid"), (QStringList{"加急", "加急", " "}));
    // The first use of the party button, on a document without a party, registers its default source once.
    db().exec("UPDATE 发出存货 SET 购货单位=' ' WHERE 出货单号='2024050001'");
    w.LoadStockOutDocument("2024050001");
    db().exec("INSERT INTO 客户资料 (单位名称) VALUES ('乙商店')");
    modals.on("Form8", [](QDialog& d) { d.reject(); });
    prompts.clear();
    // Form8 is rejected both times, yet the 购货单位 source row exists exactly once afterwards.
    w.PickHeaderValue(0);
    w.PickHeaderValue(0);
    EXPECT_EQ(db().column("SELECT 调入表 || 调入字段 FROM 属性 WHERE 表名='发出存货' AND 字段名='购货单位'"),
              QStringList{"客户资料单位名称"});
    // The total, unformatted.
    db().exec("UPDATE 发出存货 SET 总价 = 12.5 WHERE 出货单号='2024050001'");
    // Two lines at 12.5 each sum to 25, shown without decimals.
    w.Command4_Click();
    EXPECT_EQ(w.Text5->text(), "25");
}

TEST_F(StockOutDocumentTest, RequiredHeaderBoxesByKindAndCompany) {
    struct Case {
        QString company, table, docType;
        int emptyBox;    // the box left empty, -1 none
        QString message; // empty: the line is added
    };
    const QString C = core::CommercialKind, I = core::IndustrialKind;
    // The warehouse box (4) is always required. The operator box (3) is required for commercial
    // documents but not for industrial sales or requisitions. Returns need no party in either
    // company.
    const std::vector<Case> cases = {
        {C, IssueTable, "销售出库单", 0, "请正确输入：“购货单位”！"},
        {C, IssueTable, "销售出库单", 3, "请正确输入：“经办人员”！"},
        {C, IssueTable, "退料单", 0, ""},
        {C, IssueTable, "盘点损失", 3, "请正确输入：“经办人员”！"},
        {C, IssueTable, "销售出库单", 4, "请正确输入“仓库名称”！"},
        {I, SalesTable, "销售出库单", 3, ""},
        {I, SalesTable, "销售出库单", 0, "请正确输入：“购货单位”！"},
        {I, SalesTable, "退料单", 0, ""},
        {I, IssueTable, "领料出库单", 0, "请正确输入：“领料人员”！"},
        {I, IssueTable, "领料出库单", 3, ""},
        {I, IssueTable, "退料单", 0, ""},
        {I, IssueTable, "其他方式出库单", 4, "请正确输入“仓库名称”！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.company + c.table + c.docType + QString::number(c.emptyBox)).toStdString());
        core::session().reset();
        open(c.company, c.table, c.docType);
        {
            StockOutDocument w;
            w.show();
            for (int i : {0, 3, 4})
                w.Text1[i]->setText(i == c.emptyBox ? "" : "主仓库");
            prompts.clear();
            w.Toolbar1->press("append2");
            const int lines = db().scalar(QString("SELECT count(*) FROM %1").arg(c.table)).toInt();
            if (c.message.isEmpty()) {
                EXPECT_TRUE(prompts.texts().isEmpty());
                EXPECT_EQ(lines, 1);
                // BlinkBox stays null when the line is added. A refusal points it at the empty box
                // instead.
                EXPECT_EQ(w.BlinkBox, nullptr);
                // A second press waits for the product of the first line.
                w.Toolbar1->press("append2");
                EXPECT_EQ(prompts.texts(), QStringList{"请正确选入“产品名称”"});
                const Layout& l = w.layout();
                // The added line takes the party (a blank when box 0 was empty), the category from
                // box 2 and the working date.
                EXPECT_EQ(
                    db().column(QString("SELECT %1 || 出库类别 || %2 FROM %3")
                                    .arg(l.field(PartyPos), l.dateField(), c.table)),
                    QStringList{(c.emptyBox == 0 ? " " : "主仓库") + w.Text1[2]->text() + "2024-05-09"});
            } else {
                EXPECT_EQ(prompts.texts(), QStringList{c.message});
                EXPECT_EQ(lines, 0);
                EXPECT_EQ(w.BlinkBox, w.Text1[c.emptyBox]);
            }
            w.close();
            // The close removes the line that never got a product.
            EXPECT_EQ(db().scalar(QString("SELECT count(*) FROM %1").arg(c.table)).toInt(), 0);
        }
        core::session().closeDatabases();
    }
}

TEST_F(StockOutDocumentTest, IssueRulesOnTheLines) {
    open(core::CommercialKind);
    const qint64 sale = line("2024050001", "螺丝");
    const qint64 back = line("2024050002", "垫圈", "销售退回");
    const qint64 none = line("2024050003", "螺母");
    StockOutDocument w;
    w.show();
    struct Step {
        const char* what;
        QString number, typed;
        int column;
        QStringList messages;
        double stock;        // 产品明细.数量 of the line's product afterwards
        double lineQuantity; // the line's 数量 afterwards
    };
    // The message names the total stock of 10.
    const QString shortOf = "该种产品总库存量为： 10个，最多只能发出 10个";
    // Stock starts at 10. A sale of 5 leaves 5; lowering it to 2 gives 3 back (8); -4 is stored as
    // 4 (6). 11 is refused because only the line's own 4 plus the 6 left are available; 10 empties
    // it. A non-number counts as zero, and blanks change nothing. Price 1e12 or quantity 2e11 at
    // price 7 pass the 1e12 cap. Return lines add stock and store negatives: 垫圈 goes from 3 to 8,
    // then to 5.
    const std::vector<Step> steps = {
        {"sale of 5", "2024050001", "5", QuantityPos, {}, 5, 5},
        {"lowered to 2 gives 3 back", "2024050001", "2", QuantityPos, {}, 8, 2},
        {"typed negative is stored positive", "2024050001", "-4", QuantityPos, {}, 6, 4},
        {"more than stock with the line's own counted", "2024050001", "11", QuantityPos, {shortOf}, 6, 4},
        {"all of it", "2024050001", "10", QuantityPos, {}, 0, 10},
        {"zero", "2024050001", "abc", QuantityPos, {"请正确输入产品数量,不能为零！"}, 0, 10},
        {"blanks", "2024050001", "  ", QuantityPos, {}, 0, 10},
        {"price", "2024050001", "1e12", PricePos, {"请正确输入单价，“数量×单价”不能大于壹万亿！"}, 0, 10},
        {"price 7", "2024050001", "7", PricePos, {}, 0, 10},
        {"quantity cap",
         "2024050001",
         "2e11",
         QuantityPos,
         {"请正确输入数量，“数量×单价”不能大于壹万亿！"},
         0,
         10},
        {"return typed 5", "2024050002", "5", QuantityPos, {}, 8, -5},
        {"return lowered", "2024050002", "2", QuantityPos, {}, 5, -2},
        {"nothing in stock", "2024050003", "1", QuantityPos, {"该种产品总库存量为： 0个。请先采购。"}, 0, 0},
        {"price before quantity", "2024050003", QString(), PricePos, {"请先输入数量！"}, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        w.LoadStockOutDocument(s.number);
        prompts.clear();
        // A null answer queues nothing, because the price cell refuses before asking while the
        // quantity is still zero.
        if (!s.typed.isNull()) prompts.type(s.typed);
        press(w, 0, s.column);
        QStringList shown = prompts.texts();
        // The input prompts themselves are removed, leaving only the messages each step shows.
        shown.removeAll("请输入数量");
        shown.removeAll("请输入单价");
        EXPECT_EQ(shown, s.messages);
        const QString name = w.DBGrid1->text(0, NamePos);
        EXPECT_EQ(stock(name).quantity, s.stock);
        EXPECT_EQ(w.DBGrid1->recordset().valueAt(0, QuantityPos).toDouble(), s.lineQuantity);
    }
    EXPECT_EQ(prompts.unused(), 0u);
    // 单价 of the product is never changed by an issue; 总价 follows the quantity.
    EXPECT_EQ(stock("螺丝"), (StockRow{0, 5, 0}));
    EXPECT_EQ(stock("垫圈"), (StockRow{5, 2.5, 12.5}));
    // The line's total is its own 10 × 7.
    EXPECT_EQ(db().column("SELECT 数量 || '/' || 单价 || '/' || 总价 FROM 发出存货 WHERE rowid=?", {sale}),
              QStringList{"10.0/7.0/70.0"});
    EXPECT_TRUE(distributionAgrees());

    // Deleting gives a sale back and takes a return out again, with the value recomputed.
    w.LoadStockOutDocument("2024050001");
    prompts.clear();
    prompts.yes();
    // Deleting the sale returns its 10 at the stock price (50). Deleting the return removes 2 of
    // 垫圈's 5, leaving 3 × 2.5 = 7.5.
    w.DeleteStockOutLine();
    EXPECT_EQ(prompts.texts(), QStringList{"你要删除这一行吗？删除后数据将不能恢复！"});
    EXPECT_EQ(stock("螺丝"), (StockRow{10, 5, 50}));
    w.LoadStockOutDocument("2024050002");
    prompts.yes();
    w.DeleteStockOutLine();
    EXPECT_EQ(stock("垫圈"), (StockRow{3, 2.5, 7.5}));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 发出存货 WHERE rowid IN (?,?)", {sale, back}).toInt(), 0);
    EXPECT_TRUE(distributionAgrees());
    (void)none;
}

TEST_F(StockOutDocumentTest, DecimalStockIsIssuedWholeAndDamagedProductRowsAreReported) {
    open(core::CommercialKind);
    // 螺母 is given a fractional stock of 0.7 at price 2.
    db().exec("UPDATE 产品明细 SET 数量=0.7, 单价=2, 总价=1.4 WHERE 产品名称='螺母'");
    line("2024050001", "螺母");
    line("2024050002", "螺母");
    line("2024050003", "垫圈");
    line("2024050004", "螺丝");
    // A NULL stock quantity and a text stock quantity turn these two product rows into damaged
    // ones.
    db().exec("UPDATE 产品明细 SET 数量=NULL WHERE 产品名称='垫圈'");
    db().exec("UPDATE 产品明细 SET 数量='十' WHERE 产品名称='螺丝'");
    StockOutDocument w;
    w.show();
    struct Step {
        const char* what;
        QString number, typed;
        QStringList messages;
        double lineQuantity;
    };
    // Issuing 0.4 of 0.7 leaves 0.3, which the message shows as .3. 1e309 is past the double range
    // and is refused without touching the 0.3 already stored.
    const std::vector<Step> steps = {
        {"0.4 of 0.7", "2024050001", "0.4", {}, 0.4},
        {"more than the 0.3 left", "2024050002", "0.4", {"该种产品总库存量为： .3个，最多只能发出 .3个"}, 0},
        {"the 0.3 left", "2024050002", "0.3", {}, 0.3},
        {"a number past the range", "2024050002", "1e309", {stock::TooLargeText}, 0.3},
        {"stock empty", "2024050003", "1", {stock::DamagedProductText}, 0},
        {"stock as text", "2024050004", "1", {stock::DamagedProductText}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        w.LoadStockOutDocument(s.number);
        prompts.clear();
        prompts.type(s.typed);
        press(w, 0, QuantityPos);
        QStringList shown = prompts.texts();
        shown.removeAll("请输入数量");
        EXPECT_EQ(shown, s.messages);
        EXPECT_EQ(w.DBGrid1->recordset().valueAt(0, QuantityPos).toDouble(), s.lineQuantity);
    }
    // The stock price of 2 survives the issue down to zero.
    EXPECT_EQ(stock("螺母"), (StockRow{0, 2, 0}));
    // The damaged rows are reported but never rewritten.
    EXPECT_TRUE(db().scalar("SELECT 数量 FROM 产品明细 WHERE 产品名称='垫圈'").isNull());
    EXPECT_EQ(db().scalar("SELECT 数量 FROM 产品明细 WHERE 产品名称='螺丝'").toString(), "十");
}

TEST_F(StockOutDocumentTest, WholeUnitsPatternRoundsTheQuantity) {
    open(core::CommercialKind);
    // The whole-unit pattern rounds the typed 2.6 to 3, so the stock of 10 drops to 7.
    core::session().DecimalPattern = "0";
    line("2024050001", "螺丝");
    StockOutDocument w;
    w.show();
    w.LoadStockOutDocument("2024050001");
    prompts.type("2.6");
    press(w, 0, QuantityPos);
    EXPECT_EQ(stock("螺丝").quantity, 7);
    EXPECT_EQ(w.DBGrid1->recordset().valueAt(0, QuantityPos).toDouble(), 3);
}

TEST_F(StockOutDocumentTest, RepickGivesTheQuantityBackAndKeepsTheCost) {
    open(core::CommercialKind);
    line("2024050001", "螺丝", "销售出库", 5);
    StockOutDocument w;
    w.show();
    w.LoadStockOutDocument("2024050001");
    // The picker is set before the name cell is pressed. After the confirmation the old line's 5
    // returns to 螺丝 at its cost, and the line restarts at quantity 0.
    catalogueGives("垫圈", IssueTable);
    prompts.yes();
    press(w, 0, NamePos);
    EXPECT_EQ(prompts.texts(), QStringList{"你要修改当前的数据吗？"});
    EXPECT_EQ(stock("螺丝"), (StockRow{10, 5, 50}));
    EXPECT_EQ(w.DBGrid1->text(0, NamePos), "垫圈");
    EXPECT_EQ(w.DBGrid1->recordset().valueAt(0, QuantityPos).toDouble(), 0);
    EXPECT_TRUE(distributionAgrees());
}

// A key an input method is processing reaches the grid with the code 229: with Shift alone it edits the
// current cell as a double click does; without Shift, with more than Shift, or another key, nothing.
TEST_F(StockOutDocumentTest, ShiftedInputMethodKeyEditsTheCellAsADoubleClick) {
    open(core::CommercialKind);
    line("2024050001", "螺丝");
    StockOutDocument w;
    w.show();
    w.LoadStockOutDocument("2024050001");
    w.DBGrid1->setCurrentRow(0, QuantityPos);
    struct Key {
        const char* what;
        quint32 native;
        Qt::KeyboardModifiers modifiers;
        bool edits;
    };
    // Only code 229 with Shift alone opens the quantity input. The single typed 3 is then stored,
    // and the stock of 10 drops to 7.
    for (const Key& k : {Key{"alone", 229, Qt::NoModifier, false},
                         Key{"with Ctrl too", 229, Qt::ShiftModifier | Qt::ControlModifier, false},
                         Key{"another key", 0x41, Qt::ShiftModifier, false},
                         Key{"with Shift", 229, Qt::ShiftModifier, true}}) {
        SCOPED_TRACE(k.what);
        prompts.clear();
        if (k.edits) prompts.type("3");
        // The native virtual key carries the code. The Qt key stays Key_unknown.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, k.modifiers, 0, k.native, 0);
        QApplication::sendEvent(w.DBGrid1, &press);
        EXPECT_EQ(prompts.texts(), k.edits ? QStringList{"请输入数量"} : QStringList{});
    }
    EXPECT_EQ(db().scalar("SELECT 数量 FROM 发出存货 WHERE 出货单号='2024050001'").toDouble(), 3);
    EXPECT_EQ(stock("螺丝").quantity, 7);
}

TEST_F(StockOutDocumentTest, GridExtras) {
    open(core::CommercialKind);
    line("2024050001", "螺丝", "销售出库", 2);
    // The second line has a blank product name.
    line("2024050001", " ");
    StockOutDocument w;
    w.show();
    w.LoadStockOutDocument("2024050001");
    w.DBGrid1->setCurrentRow(0, QuantityPos);
    w.ShowLineProductStock();
    EXPECT_EQ(w.Panels[3]->text(), "库存量： 8");
    EXPECT_EQ(w.Panels[4]->text(), "最低库存量： 2");
    ASSERT_TRUE(w.ShowLineMenu());
    EXPECT_EQ(w.find1->text(), "根据：数量查找");
    EXPECT_EQ(w.DispList_FB->text(), "查看“螺丝—M6”在各仓库间的分布！");
    EXPECT_EQ(w.Dele_rol->text(), "删除“螺丝—M6”这一行");
    w.DBGrid1->setCurrentRow(1, NamePos);
    w.ShowLineProductStock();
    EXPECT_EQ(w.Panels[3]->text(), "库存量：");
    ASSERT_TRUE(w.ShowLineMenu());
    // The blank line has no product, so the menu hides its distribution entry and offers to delete
    // the blank row.
    EXPECT_FALSE(w.DispList_FB->isVisible());
    EXPECT_EQ(w.Dele_rol->text(), "删除这空白行");

    // 查看分布 hands the line's product to the distribution window.
    core::ProductKey seen;
    core::registerWindowOpener("ProductDistribution",
                               [&](QWidget*) { seen = core::handOver().DistributionKey; });
    w.DBGrid1->setCurrentRow(0, NamePos);
    w.ShowLineDistribution();
    EXPECT_EQ(seen.name, "螺丝");
    EXPECT_EQ(seen.level1, "五金");
    core::registerWindowOpener("ProductDistribution", [](QWidget*) {});

    // Search: exact after trimming, case counts; a miss leaves the last line current.
    w.Combo2->setCurrentText("产品名称");
    // When it gets focus, the search combo is filled from the chosen column: two lines give two
    // entries.
    w.Combo1_GotFocus();
    EXPECT_EQ(w.Combo1->count(), 2);
    w.FindDocumentLine(" 螺丝 ", "产品名称");
    EXPECT_EQ(w.DBGrid1->currentRow(), 0);
    // 螺母 matches no line, so the current row stays on the last line.
    w.FindDocumentLine("螺母", "产品名称");
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);

    // 往来 opens the receivables ledger of the document's customer, 现金银行 the cash journal.
    QString party;
    // The hook records the party handed to Form6. Pressing OK on Toolbar2 then opens Form39, with
    // the action set to 增加.
    modals.on("Form6", [&](QDialog& d) { party = d.findChild<QLineEdit*>("Text1_0")->text(); });
    w.WL_add->trigger();
    w.Toolbar2->press("OK");
    EXPECT_EQ(modals.opened(), (QStringList{"Form6", "Form39"}));
    EXPECT_EQ(party, "乙商店");
    EXPECT_EQ(core::handOver().AccountAction, "增加");
}

TEST_F(StockOutDocumentTest, RequisitionsAreNeverShopLines) {
    open(core::IndustrialKind, IssueTable, "领料出库单");
    line("2024050001", "螺丝", "领料出库", 2, IssueTable);
    StockOutDocument w;
    w.show();
    w.LoadStockOutDocument("2024050001");
    // The guard returns true for a requisition, and the quantity edit that follows goes through.
    EXPECT_TRUE(w.StoreSalesReadOnlyGuard());
    EXPECT_FALSE(w.Toolbar1->button("WL")->isEnabled());
    EXPECT_EQ(w.Label1[0]->text(), "领料人员：");
    prompts.type("3");
    press(w, 0, QuantityPos);
    EXPECT_EQ(stock("螺丝").quantity, 7);
    EXPECT_TRUE(distributionAgrees());
}

TEST_F(StockOutDocumentTest, BrowsingOperatorIsRefusedEveryWrite) {
    open(core::CommercialKind);
    line("2024050001", "螺丝", "销售出库", 2);
    // An operator level of 2 is refused all six writes, each with one permission prompt. The date
    // reverts, and the line and stock stay as stored.
    core::session().OperatorLevel = "2";
    StockOutDocument w;
    w.show();
    w.LoadStockOutDocument("2024050001");
    w.Text1[4]->setText("主仓库");
    w.Toolbar1->press("append2");
    press(w, 0, QuantityPos);
    press(w, 0, PricePos);
    w.DeleteStockOutLine();
    w.Check1->click();
    w.DTPicker1->setDate(QDate(2024, 5, 20));
    EXPECT_EQ(prompts.texts(), QStringList(6, "你的权限不能操作此项功能!"));
    EXPECT_EQ(w.DTPicker1->date(), QDate(2024, 5, 3));
    EXPECT_EQ(db().column("SELECT 数量 || 购货单位 || 发货日期 FROM 发出存货"),
              QStringList{"2.0乙商店2024-05-03"});
    EXPECT_EQ(stock("螺丝").quantity, 8);
}

TEST_F(StockOutDocumentTest, CloseDeletesBlankLinesOrStopsNamingTheDamage) {
    open(core::CommercialKind);
    line("2024050001", "螺丝");
    line("2024040001", " ");
    {
        StockOutDocument w;
        w.show();
        // append3 closes the window. Only the blank-named line is deleted, and the flag shows a
        // clean close.
        w.Toolbar1->press("append3");
        EXPECT_EQ(db().scalar("SELECT count(*) FROM 发出存货").toInt(), 1);
        EXPECT_EQ(flag(), "1");
    }
    // Blanking 一级类型 on every line makes the close fail. The program ends once, the message names
    // the damaged line's number and product, and the flag stays 0.
    db().exec("UPDATE 发出存货 SET 一级类型=' '");
    StockOutDocument w;
    w.show();
    w.close();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(prompts.last(),
              "此次操作失败，系统将自动退出，请重新登陆后再操作！\n（出货单号：2024050001，产品名称：螺丝）");
    EXPECT_EQ(flag(), "0");
}

TEST_F(StockOutDocumentTest, SaleOfThreeLines) {
    open(core::CommercialKind);
    StockOutDocument w;
    w.show();
    w.Text1[0]->setText("乙商店");
    w.Text1[3]->setText("张三");
    w.Text1[4]->setText("主仓库");
    struct L {
        const char *name, *quantity, *price;
    };
    // Each pass adds a line, picks its product and then types the quantity and price in that
    // order. The value is 4×6.5 + 2×3 + 1×6.5 = 38.5; 螺丝 goes from 10 to 5 and 垫圈 from 3 to 1.
    for (const L& l : {L{"螺丝", "4", "6.5"}, L{"垫圈", "2", "3"}, L{"螺丝", "1", "6.5"}}) {
        w.Toolbar1->press("append2");
        catalogueGives(l.name, IssueTable);
        const int row = w.DBGrid1->currentRow();
        press(w, row, NamePos);
        prompts.type(l.quantity).type(l.price);
        press(w, row, QuantityPos);
        press(w, row, PricePos);
    }
    EXPECT_EQ(w.DBGrid1->rowCount(), 3);
    EXPECT_EQ(stock("螺丝").quantity, 5);
    EXPECT_EQ(stock("垫圈").quantity, 1);
    w.Command4_Click();
    EXPECT_EQ(w.Text5->text(), "38.5");
    w.DBGrid1->setCurrentRow(0, NamePos);
    w.ShowLineProductStock();
    testing_support::screenshot(&w, "Form7");
    EXPECT_TRUE(distributionAgrees());

    // Printed: this document's lines, its header under the sales captions, the sums; the number switch at 0
    // hides its caption and value.
    db().exec("UPDATE 出库报表设置 SET 出货单号=0 WHERE rowid=(SELECT MAX(rowid) FROM 出库报表设置)");
    report::Layout pages;
    modals.on("DataReport2", [&](QDialog& d) {
        auto& preview = static_cast<report::ReportPreview&>(d);
        pages = preview.pages();
        testing_support::keepPreviewPdf(preview, "DataReport2.pdf");
    });
    w.Toolbar1->press("append5");
    ASSERT_EQ(pages.pages.size(), 1u);
    const report::Page& p = pages.pages[0];
    EXPECT_EQ(p.find("Label4")->text, "出库单");
    EXPECT_EQ(p.find("Label9")->text, "购货单位：");
    EXPECT_EQ(p.find("Label17")->text, "乙商店");
    EXPECT_EQ(p.find("Label20")->text, "张三");
    EXPECT_EQ(p.find("Label18"), nullptr) << "hidden by its switch";
    // Function1 sums the quantities, 4+2+1 = 7.
    EXPECT_EQ(p.find("Function1")->text.toDouble(), 7);
    EXPECT_EQ(p.find("Function2")->text.toDouble(), 38.5);
    // No printed text was cut off.
    EXPECT_EQ(testing_support::cutTexts(pages), QStringList());
    int lines = 0;
    // One Text1 item is printed per document line.
    for (const auto& item : p.items)
        lines += item.name == "Text1";
    EXPECT_EQ(lines, 3);
}

// The widest figures the window takes (five places, fifteen digits and the sign; a total past 1e15
// written with its exponent), the document number, the date and the page numbers print whole, each on one
// line of the printed file; the texts beside them give up their room and wrap.
TEST_F(StockOutDocumentTest, FiguresDatesAndTheNumberPrintWholeAtTheWidestTheWindowTakes) {
    open(core::CommercialKind);
    // The five-place pattern lets the window take 9999999999.99999.
    core::session().DecimalPattern = "0.00000";
    line("2024050001", "螺丝", "销售退回");
    line("2024050001", "垫圈");
    line("2024050001", "螺母", "销售退回");
    db().exec("UPDATE 发出存货 SET 备注=?", {QStringLiteral("月底前付清余款，到货后验收合格再付。")});
    StockOutDocument w;
    w.show();
    w.LoadStockOutDocument("2024050001");
    ASSERT_EQ(w.DBGrid1->rowCount(), 3);
    // The answers go in pairs of quantity then price, row by row. Row 0 is a return, so its
    // quantity is stored negative, and its total prints as -9.99999999999998e+19. Row 1 gives 0.7
    // × 12345678.9 = 8641975.23. Row 2 is a return of 2.35 at 0.1.
    prompts.type("9999999999.99999").type("9999999999.99999");
    prompts.type("0.7").type("12345678.9").type("2.35").type("0.1");
    for (int row = 0; row < 3; ++row) {
        press(w, row, QuantityPos);
        press(w, row, PricePos);
    }
    EXPECT_EQ(prompts.unused(), 0u);
    const auto booked = db().rows("SELECT 数量, 单价 FROM 发出存货 ORDER BY rowid");
    ASSERT_EQ(booked.size(), 3u);
    EXPECT_EQ(booked[0].value(0).toDouble(), -9999999999.99999) << "the window takes the widest figures";
    EXPECT_EQ(booked[0].value(1).toDouble(), 9999999999.99999);
    EXPECT_EQ(booked[1].value(1).toDouble(), 12345678.9);

    // The preview is also printed to a PDF in the program folder, so each figure can be checked
    // for lying whole on one line.
    const QString pdf = programFolder() + "/出库单.pdf";
    report::Layout pages;
    modals.on("DataReport2", [&](QDialog& d) {
        auto& preview = static_cast<report::ReportPreview&>(d);
        pages = preview.pages();
        testing_support::keepPreviewPdf(preview, "DataReport2_widest_figures.pdf");
        EXPECT_EQ(testing_support::printToPdfFile(preview, pdf), QStringList());
    });
    w.Toolbar1->press("append5");
    testing_support::expectFiguresPrintedWhole(pages, pdf,
                                               {"-9999999999.99999", "9999999999.99999",
                                                "-9.99999999999998e+19", "0.7", "12345678.9", "8641975.23",
                                                "-2.35", "0.1", "2024050001", "2024年05月03日"});
    // The long remark wraps onto more than one printed line instead of taking room from the
    // figures.
    EXPECT_GT(pages.pages[0].find("Text6")->printedLines().size(), 1) << "the remark gives up its room";
}

} // namespace
