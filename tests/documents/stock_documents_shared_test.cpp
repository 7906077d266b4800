// What the stock-in window (Form18) and the stock-out window (Form7) do alike, each test run over both:
// the close clean-up's database errors, a failed journal copy, a full month, opening by number, header
// changes, the toolbar and the account links.
#include "accounts/account_windows.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "documents/document_window.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "stockin/stock_in_document.h"
#include "stockout/stock_out_document.h"
#include "tests/support/document_books.h"
#include "tests/support/program_fixture.h"
#include "tests/support/stock_out_books.h"
#include "tests/support/toolbar_as_shown.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

using documents::DocumentWindow;

namespace {

const QString FlagTable = QStringLiteral("修改数据成功否");

// Header boxes by what they hold; each window keeps them at its own indexes.
enum Box { Party, Category, Person, Number };

// One of the two stock document windows, as the tests below drive it and what it shows where the two
// differ.
struct StockDocumentKind {
    const char* name; // the tests' suffix
    QString form;     // the window's object name
    QString company;  // the company its tests open
    QString table, numberField, partyField, dateField;
    QString cashParty;                 // the party the cash box writes
    QString openingKind;               // the document kind handed over to the window
    std::array<int, 4> boxes;          // the header box of each Box
    QString storedParty, storedPerson; // of a stored line
    QString nextKey;                   // 下张
    QString otherCategory;             // a category of another kind of document
    // 指定: the question for the number, and the refusals of a number not ten long or without lines.
    QString askNumber, lengthRefusal, missingNumber;
    QString fullMonth;   // told when the working month has its 9999 documents
    QString closeFailed; // told when the close clean-up ends the program
    // With no journal copy: the kind handed over, the title shown while the kind stays unset (none:
    // not looked at), and 螺丝's stock (10 stored) after 0.7 is entered on a line.
    QString kindWithoutCopy;
    std::optional<QString> titleWithoutCopy;
    double stockAfterSevenTenths;
    // The accounts menu: the registered ledger, its window, the menu's items, the ledger's titles they
    // open, and the mode the settling item hands over.
    QString ledger, ledgerWindow, addItem, settleItem, addTitle, settleTitle, settleMode;

    std::function<void(db::Database&)> stockUp; // the products and stock of a new company
    // A stored line of the window's first kind, or of the category given.
    std::function<qint64(db::Database&, const QString& number, const QString& name, const QString& category)>
        storeLine;
    std::function<std::unique_ptr<DocumentWindow>()> makeWindow;
    std::function<void(DocumentWindow&, const QString& number)> load;
    std::function<QLineEdit*(DocumentWindow&, int index)> headerBox;
    std::function<void(DocumentWindow&, int index)> pickHeaderValue; // the pick button of a header box
    std::function<QAction*(DocumentWindow&)> settleAction;

    friend void PrintTo(const StockDocumentKind& k, std::ostream* os) { *os << k.name; }
};

template <class Window> QLineEdit* headerBoxOf(DocumentWindow& w, int index) {
    return dynamic_cast<Window&>(w).Text1.at(index);
}

StockDocumentKind stockIn() {
    using stockin::StockInDocument;
    return {
        .name = "StockIn",
        .form = "Form18",
        .company = "入库公司",
        .table = "进货数据",
        .numberField = "进货单号",
        .partyField = "供货单位",
        .dateField = "进货日期",
        .cashParty = "现金购入",
        .openingKind = "采购入库单",
        .boxes = {0, 1, 2, 3},
        .storedParty = "甲厂",
        .storedPerson = "李四",
        .nextKey = "Dang_NEXT",
        .otherCategory = "建帐期初数",
        .askNumber = "请输入进货单号",
        .lengthRefusal = "请正确输入进货单号!十位长度",
        .missingNumber = "还没有该进货单号！或该单号的内容已被删除！",
        .fullMonth = "本月已填制了9999张入库单,已达到最大限制,不能再填制！",
        .closeFailed = "此次对“入库单”的操作失败！系统将自动，请重新登陆后再操作！",
        .kindWithoutCopy = "建帐期初数",
        .titleWithoutCopy = "采购入库单",
        .stockAfterSevenTenths = 10.7,
        .ledger = "PayablesLedger",
        .ledgerWindow = "Form2",
        .addItem = "增加应付帐款",
        .settleItem = "支付货款",
        .addTitle = "增加：应付帐款",
        .settleTitle = "支付：应付帐款",
        .settleMode = "支付",
        .stockUp =
            [](db::Database& db) {
                testing_support::insertProducts(
                    db,
                    {{"螺丝", "M6", "个", 10, 5}, {"螺母", "M6", "个", 0, 0}, {"垫圈", "6mm", "包", 4, 2.5}});
            },
        .storeLine =
            [](db::Database& db, const QString& number, const QString& name, const QString& category) {
                return category.isEmpty() ? testing_support::storeStockInLine(db, number, name)
                                          : testing_support::storeStockInLine(db, number, name, category);
            },
        .makeWindow = [] { return std::make_unique<StockInDocument>(); },
        .load = [](DocumentWindow& w,
                   const QString& n) { dynamic_cast<StockInDocument&>(w).LoadStockInDocument(n); },
        .headerBox = headerBoxOf<StockInDocument>,
        .pickHeaderValue = [](DocumentWindow& w,
                              int i) { dynamic_cast<StockInDocument&>(w).PickHeaderValue(i); },
        .settleAction = [](DocumentWindow& w) { return dynamic_cast<StockInDocument&>(w).WL_ZH; },
    };
}

StockDocumentKind stockOut() {
    using stockout::StockOutDocument;
    return {
        .name = "StockOut",
        .form = "Form7",
        .company = "出库公司",
        .table = "发出存货",
        .numberField = "出货单号",
        .partyField = "购货单位",
        .dateField = "发货日期",
        .cashParty = "现金销售",
        .openingKind = "销售出库单",
        .boxes = {0, 2, 3, 1},
        .storedParty = "乙商店",
        .storedPerson = "张三",
        .nextKey = "Fin_Next",
        .otherCategory = "盘点损失",
        .askNumber = "请输入出库单号",
        .lengthRefusal = "请正确输入出库单号!十位长度",
        .missingNumber = "还没有该出库单号！或该单号的内容已被删除！",
        .fullMonth = "本月已填制了9999张出库单,已达到最大限制,不能再填制！",
        .closeFailed = "此次操作失败，系统将自动退出，请重新登陆后再操作！",
        .kindWithoutCopy = "销售出库单",
        .titleWithoutCopy = std::nullopt,
        .stockAfterSevenTenths = 9.3,
        .ledger = "ReceivablesLedger",
        .ledgerWindow = "Form6",
        .addItem = "增加应收帐款",
        .settleItem = "收货款",
        .addTitle = "增加：应收帐款",
        .settleTitle = "收回：应收帐款",
        .settleMode = "收回",
        .stockUp =
            [](db::Database& db) {
                core::session().StockOutTable = stockout::IssueTable;
                testing_support::stockForIssues(db);
            },
        .storeLine =
            [](db::Database& db, const QString& number, const QString& name, const QString& category) {
                return category.isEmpty() ? testing_support::storeStockOutLine(db, number, name)
                                          : testing_support::storeStockOutLine(db, number, name, category);
            },
        .makeWindow = [] { return std::make_unique<StockOutDocument>(); },
        .load = [](DocumentWindow& w,
                   const QString& n) { dynamic_cast<StockOutDocument&>(w).LoadStockOutDocument(n); },
        .headerBox = headerBoxOf<StockOutDocument>,
        .pickHeaderValue = [](DocumentWindow& w,
                              int i) { dynamic_cast<StockOutDocument&>(w).PickHeaderValue(i); },
        .settleAction = [](DocumentWindow& w) { return dynamic_cast<StockOutDocument&>(w).WL_SH; },
    };
}

class StockDocumentTest : public testing_support::ProgramFolderTest,
                          public ::testing::WithParamInterface<StockDocumentKind> {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        accounts::registerAccountWindows();
        // The head office's ledgers, as its target table registers them.
        core::registerWindowOpener(QStringLiteral("PayablesLedger"), [](QWidget* o) {
            accounts::OpenLedgerWindow(o, accounts::LedgerKind::Payables);
        });
        core::registerWindowOpener(QStringLiteral("ReceivablesLedger"), [](QWidget* o) {
            accounts::OpenLedgerWindow(o, accounts::LedgerKind::Receivables);
        });
        openKindsCompany(kind().company);
    }
    const StockDocumentKind& kind() const { return GetParam(); }
    // A commercial company with three products in stock, on the working date 2024-05-09.
    void openKindsCompany(const QString& name) {
        openCompany(name, core::CommercialKind);
        core::session().WorkDate = QDate(2024, 5, 9);
        core::handOver().DocTypeName = kind().openingKind;
        kind().stockUp(db());
    }
    db::Database& db() { return *core::session().Db; }
    qint64 line(const QString& number, const QString& name, const QString& category = {}) {
        return kind().storeLine(db(), number, name, category);
    }
    std::unique_ptr<DocumentWindow> window() { return kind().makeWindow(); }
    QLineEdit* box(DocumentWindow& w, Box b) { return kind().headerBox(w, kind().boxes[b]); }
    QString flag() { return company::ReadModifyFlag(FlagTable); }
};

TEST_P(StockDocumentTest, DatabaseErrorInTheCloseCleanUpEndsTheProgram) {
    struct Case {
        const char* what;
        QStringList breakIt; // %1 the window's table, %2 its number field
    };
    const Case cases[] = {
        {"blank-line delete",
         {"CREATE TRIGGER 不删 BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, '不删'); END"}},
        // The table loses the column the damage check reads.
        {"damage check",
         {"CREATE TABLE 旧表 AS SELECT 产品名称, 规格型号, 单位, %2 FROM %1", "DROP TABLE %1",
          "ALTER TABLE 旧表 RENAME TO %1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openKindsCompany(kind().company + u'_' + QString::fromUtf8(c.what));
        line("2024050001", " ");
        programEnds = 0;
        const auto w = window();
        w->show();
        ASSERT_EQ(flag(), "0");
        for (const QString& statement : c.breakIt)
            db().exec(statement.arg(kind().table, kind().numberField));
        prompts.clear();
        w->close();
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(prompts.texts(), QStringList{kind().closeFailed});
        EXPECT_EQ(flag(), "0");
    }
}

TEST_P(StockDocumentTest, WithoutAJournalCopyTheKindStaysUnsetAndTheWindowGoesOn) {
    line("2024050001", "螺丝");
    // A file where the journal folder belongs: the copy cannot be made.
    QDir(company::JournalFolder()).removeRecursively();
    QFile blocker(company::JournalFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    core::handOver().DocTypeName = kind().kindWithoutCopy;
    const auto w = window();
    w->show();
    EXPECT_EQ(prompts.texts(), QStringList{"修改数据失败，请重登陆本系统后再试一次！"});
    EXPECT_EQ(box(*w, Category)->text(), "");
    if (kind().titleWithoutCopy) {
        EXPECT_EQ(w->Label7->text(), *kind().titleWithoutCopy);
    }
    EXPECT_EQ(flag(), "1");
    // A write still takes effect, without a copy and with the flag untouched; the copy was told once.
    kind().load(*w, "2024050001");
    prompts.clear();
    prompts.type("0.7");
    testing_support::pressCellButton(*w, 0, 10);
    EXPECT_EQ(prompts.texts(), QStringList{"请输入数量"});
    EXPECT_DOUBLE_EQ(testing_support::stockOfProduct(db(), "螺丝").quantity, kind().stockAfterSevenTenths);
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(programEnds, 0);
}

// The month's 9999th document opens with its lines; 下张 past it refuses a new one.
TEST_P(StockDocumentTest, AFullMonthOpensOnItsLastDocumentAndRefusesANewOne) {
    line("2024050007", "螺丝");
    line("2024060001", "螺丝"); // a later month: the working date was set back
    line("2024049999", "螺丝"); // a full earlier month does not block this one
    line("2024059999", "螺丝");
    const auto w = window();
    EXPECT_EQ(prompts.texts(), QStringList{kind().fullMonth});
    EXPECT_EQ(box(*w, Number)->text(), "2024059999");
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
    EXPECT_EQ(box(*w, Person)->text(), kind().storedPerson);
    EXPECT_EQ(w->DTPicker1->date(), QDate(2024, 5, 3));
    prompts.clear();
    w->Toolbar1->press(kind().nextKey);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last(), kind().fullMonth);
    EXPECT_EQ(prompts.shown().front().icon, prompts::Icon::Error);
    EXPECT_EQ(box(*w, Number)->text(), "2024059999");
}

// 指定 asks for a number and shows its document; a number typed with blanks around is found; a short one,
// one without lines, an empty answer or a cancel leave the document shown. A document of another kind
// opens as well.
TEST_P(StockDocumentTest, OpenByNumberCases) {
    line("2024050001", "螺丝");
    line("2024050002", "螺母", kind().otherCategory);
    const auto w = window();
    w->show();
    struct Case {
        std::optional<QString> answer;
        QString message, shown;
    };
    const std::vector<Case> cases = {
        {" 2024050002 ", "", "2024050002"},
        {"2024", kind().lengthRefusal, "2024050002"},
        {"12345", kind().lengthRefusal, "2024050002"},
        {"", "", "2024050002"},
        {std::nullopt, "", "2024050002"},
        {"2024050001", "", "2024050001"},
        {"2024050077", kind().missingNumber, "2024050001"},
    };
    for (const Case& c : cases) {
        prompts.clear();
        if (c.answer)
            prompts.type(*c.answer);
        else
            prompts.cancel();
        w->Toolbar1->press("append4");
        const std::string at = c.answer.value_or("(cancel)").toStdString();
        EXPECT_EQ(prompts.shown().front().text, kind().askNumber) << at;
        EXPECT_EQ(prompts.texts().mid(1), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << at;
        EXPECT_EQ(box(*w, Number)->text(), c.shown) << at;
    }
}

// A change of a filled header box is asked about; the person, the cash box and the date are written to
// every line of the document shown and to no other document.
TEST_P(StockDocumentTest, HeaderChangesAskAndWriteOnlyThisDocument) {
    line("2024050001", "螺丝");
    line("2024050001", "螺母");
    line("2024050002", "螺丝");
    db().exec("INSERT INTO 属性 (表名,字段名,调入表,调入字段) VALUES (?,'经办人员','文本输入框',' ')",
              {kind().table});
    const auto w = window();
    w->show();
    kind().load(*w, "2024050001");
    modals.on("Form13", [](QDialog& d) {
        d.findChild<QPlainTextEdit*>()->setPlainText("王五");
        d.findChild<ui::KeyedToolBar*>("Toolbar1")->press("append1");
    });
    prompts.no().yes();
    kind().pickHeaderValue(*w, kind().boxes[Person]);
    kind().pickHeaderValue(*w, kind().boxes[Person]);
    EXPECT_EQ(prompts.texts(), QStringList(2, "你确定修改此单的“经办人员”吗？"));
    EXPECT_EQ(modals.opened(), QStringList{"Form13"}) << "nothing asked after the no";
    auto column = [&](const QString& field) {
        return db().column(QString("SELECT %1 FROM %2 ORDER BY rowid").arg(field, kind().table));
    };
    EXPECT_EQ(column("经办人员"), (QStringList{"王五", "王五", kind().storedPerson}));
    // The pick used the source registered for the field and registered none again.
    EXPECT_EQ(
        db().scalar("SELECT count(*) FROM 属性 WHERE 表名=? AND 字段名='经办人员'", {kind().table}).toInt(),
        1);

    w->Check1->click();
    EXPECT_EQ(column(kind().partyField),
              (QStringList{kind().cashParty, kind().cashParty, kind().storedParty}));
    w->Check1->click();
    EXPECT_EQ(box(*w, Party)->text(), " ");
    EXPECT_EQ(column(kind().partyField), (QStringList{" ", " ", kind().storedParty}));

    w->DTPicker1->setDate(QDate(2024, 5, 20));
    w->DTPicker1->setDate(QDate(2024, 5, 3));
    w->DTPicker1->setDate(QDate(2024, 5, 21));
    EXPECT_EQ(column(kind().dateField), (QStringList{"2024-05-21", "2024-05-21", "2024-05-03"}));
}

// The toolbar as it shows, in groups; the arrow of 往来 opens the ledger of the document's party through
// its menu, just below the button; its face runs no command.
TEST_P(StockDocumentTest, TheToolbarShowsEveryButtonAndTheArrowOfAccountsOpensThePartysLedger) {
    const auto w = window();
    w->show();
    EXPECT_EQ(testing_support::toolbarAsShown(w->Toolbar1),
              (QStringList{"|", "保存", "增加", "|", "指定", "上张", "下张", "|", "往来 ▾", "计算", "打印",
                           "导出", "帮助", "退出"}));
    QToolButton* accounts = testing_support::shownButton(w->Toolbar1, "往来");
    ASSERT_TRUE(accounts);
    EXPECT_EQ(accounts->toolTip(), "设置往来帐");
    const QString party = kind().storedParty;
    box(*w, Party)->setText(u' ' + party + u' ');
    QStringList ledgers;
    modals.on(kind().ledgerWindow, [&](QDialog& d) {
        ledgers << d.windowTitle() + u'/' + d.findChild<QLineEdit*>("Text1_0")->text();
    });
    for (const QString& item : {kind().addItem, kind().settleItem}) {
        testing_support::pressArrow(accounts, [&](QMenu* menu) {
            ASSERT_EQ(menu, w->WL);
            EXPECT_EQ(testing_support::menuAsShown(menu),
                      (QStringList{kind().addItem, "-", kind().settleItem}));
            EXPECT_EQ(menu->pos().x(), accounts->mapToGlobal(QPoint(0, 0)).x()) << "below the button";
            EXPECT_TRUE(testing_support::clickMenuItem(menu, item));
        });
    }
    EXPECT_EQ(ledgers, (QStringList{kind().addTitle + u'/' + party, kind().settleTitle + u'/' + party}));
    EXPECT_TRUE(w->isVisible());
    testing_support::clickFace(accounts);
    EXPECT_EQ(modals.opened(), QStringList(2, kind().ledgerWindow));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// The ledger the accounts menu opens is the one the program registered for the window, on the party in
// the header trimmed, and on no party when the box is empty.
TEST_P(StockDocumentTest, AccountLinksOpenTheRegisteredLedger) {
    QStringList seen;
    core::registerWindowOpener(kind().ledger, [&](QWidget* owner) {
        const auto& h = core::handOver();
        seen << h.AccountAction + u'/' + h.AccountParty + u'/' + owner->objectName();
    });
    const auto w = window();
    w->show();
    ASSERT_TRUE(w->WL_add->isEnabled());
    const QString party = kind().storedParty;
    box(*w, Party)->setText(u' ' + party + u' ');
    w->WL_add->trigger();
    kind().settleAction(*w)->trigger();
    box(*w, Party)->setText("");
    w->WL_add->trigger();
    const QString form = u'/' + kind().form;
    EXPECT_EQ(seen,
              (QStringList{"增加/" + party + form, kind().settleMode + u'/' + party + form, "增加/" + form}));
    EXPECT_TRUE(modals.opened().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothDocumentKinds, StockDocumentTest, ::testing::Values(stockIn(), stockOut()),
                         [](const ::testing::TestParamInfo<StockDocumentKind>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
