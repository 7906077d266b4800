// Steps whose failure would change what the user is shown: with the database failing under them (a read
// refused, or the books locked by another connection), each tells the engine's number (or, at exit, the
// failed copy), leaves the window as it was and makes no table.
#include "accounts/account_ledger.h"
#include "accounts/cash_bank_journal.h"
#include "accounts/project_accounting.h"
#include "company/backup_commands.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/edition.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "dialogs/input_source.h"
#include "dialogs/pick_list_dialog.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "reports/condition_query_dialog.h"
#include "stockin/stock_in_document.h"
#include "stocklists/product_distribution.h"
#include "stockout/stock_out_document.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/document_books.h"
#include "tests/support/held_lock.h"
#include "tests/support/refused_access.h"
#include "tests/support/stock_out_books.h"
#include "tests/support/table_rows.h"
#include "tests/support/toolbar_as_shown.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

using testing_support::HeldLock;
using testing_support::RefusedAccess;

class FailureToldTest;

struct FailureCase {
    const char* name;
    // Sets up the books and the window, makes the database fail under the step, takes the step through
    // the window's own button or menu item, and checks that the window shows what it showed before.
    std::function<void(FailureToldTest&)> act;
    // What the user is told: the unknown-error message with the engine's number unless given.
    std::function<void(const QStringList& told)> expectTold;
};

class FailureToldTest : public MainWindowTest, public ::testing::WithParamInterface<FailureCase> {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        core::handOver() = core::HandOver{};
    }
    void TearDown() override {
        modals.off(QStringLiteral("Form8"));
        core::handOver() = core::HandOver{};
        MainWindowTest::TearDown();
    }

  public:
    db::Database& db() { return *core::session().Db; }
    ui::ModalScript& script() { return modals; }
    ui::ScriptedPrompts& told() { return prompts; }
    int ends() const { return programEnds; }
    // A company of the kind opened through the real bootstrap, working on 2024-05-09.
    void open(const QString& kind) {
        openCompany(QStringLiteral("甲公司"), kind);
        core::session().WorkDate = QDate(2024, 5, 9);
    }
    std::unique_ptr<mainwindow::MainWindow> mainWindow() { return openMainWindow(core::IndustrialKind); }
    // The pick list chooses `value` when it opens.
    void pickOnOpen(const QString& value) {
        modals.on(QStringLiteral("Form8"), [value](QDialog& d) {
            auto& pick = dynamic_cast<dialogs::PickListDialog&>(d);
            const auto found = pick.List1->findItems(value, Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty()) << value.toStdString();
            pick.List1->setCurrentItem(found.front());
            pick.List1_DblClick();
        });
    }
};

// What a stock document window shows: its number, the number of lines, the first line's product.
template <class Window> QString shown(Window& w, QLineEdit* number) {
    return number->text() + u'/' + QString::number(w.DBGrid1->rowCount()) + u'/' +
           (w.DBGrid1->rowCount() > 0 ? w.DBGrid1->text(0, w.DBGrid1->columnOf(QStringLiteral("产品名称")))
                                      : QString());
}

void clickToolbar(QToolBar* bar, const QString& caption) {
    QToolButton* b = testing_support::shownButton(bar, caption);
    ASSERT_NE(b, nullptr) << caption.toStdString();
    testing_support::clickFace(b);
}

// How the database fails under a step: a read of one table refused, or the whole file locked.
enum class Fault { Refused, Locked };

// A step of a stock document window's toolbar (上张, 下张, or 指定 typing `typed`) with `refused` of its
// document table not readable (every column when none), or with the books locked: the window shows what
// it showed, or `after` where given, also when its lines are read again after the failure.
struct DocumentStep {
    const char* caption;
    QString loaded;
    QString refused = {};
    QString typed = {};
    QString after = {};
    Fault fault = Fault::Refused;
};

template <class Window> void documentStep(FailureToldTest& t, Window& w, QLineEdit* number, const QString& table,
                                          const DocumentStep& step) {
    const QString before = step.after.isEmpty() ? shown(w, number) : step.after;
    const QStringList tables = t.db().tables();
    t.told().clear();
    if (!step.typed.isEmpty()) t.told().type(step.typed);
    {
        std::optional<RefusedAccess> refused;
        std::optional<HeldLock> locked;
        if (step.fault == Fault::Locked)
            locked.emplace();
        else
            refused.emplace(t.db(), table, RefusedAccess::Kind::Read, step.refused);
        clickToolbar(w.Toolbar1, QString::fromUtf8(step.caption));
    }
    EXPECT_EQ(shown(w, number), before);
    EXPECT_EQ(t.db().tables(), tables);
    EXPECT_EQ(t.ends(), 0);
    // 保存 shows the lines of the number the window works on, and tells nothing more.
    clickToolbar(w.Toolbar1, QStringLiteral("保存"));
    EXPECT_EQ(shown(w, number), before);
}

void stockInStep(FailureToldTest& t, const DocumentStep& step) {
    t.open(core::CommercialKind);
    core::handOver().DocTypeName = QStringLiteral("采购入库单");
    testing_support::insertProducts(t.db(), {{"螺丝", "M6", "个", 10, 5}, {"螺母", "M6", "个", 0, 0}});
    testing_support::storeStockInLine(t.db(), QStringLiteral("2024050001"), QStringLiteral("螺丝"));
    testing_support::storeStockInLine(t.db(), QStringLiteral("2024050002"), QStringLiteral("螺母"));
    stockin::StockInDocument w;
    w.show();
    w.LoadStockInDocument(step.loaded);
    documentStep(t, w, w.Text1[3], core::tables::StockInLines, step);
}

void stockOutStep(FailureToldTest& t, const DocumentStep& step) {
    t.open(core::CommercialKind);
    core::session().StockOutTable = stockout::IssueTable;
    core::handOver().DocTypeName = QStringLiteral("销售出库单");
    testing_support::stockForIssues(t.db());
    testing_support::storeStockOutLine(t.db(), QStringLiteral("2024050001"), QStringLiteral("螺丝"));
    testing_support::storeStockOutLine(t.db(), QStringLiteral("2024050002"), QStringLiteral("垫圈"));
    stockout::StockOutDocument w;
    w.show();
    w.LoadStockOutDocument(step.loaded);
    documentStep(t, w, w.Text1[1], stockout::IssueTable, step);
}

const QString First = QStringLiteral("2024050001");
const QString Second = QStringLiteral("2024050002");
// The number is read, the lines of its document are not.
const QString LinesOnly = QStringLiteral("产品名称");

// The books locked by another connection: told as busy, never as a table that is not there.
void toldBusy(const QStringList& told) {
    EXPECT_EQ(told, QStringList{core::UnknownErrorText(db::mapEngineCode(SQLITE_BUSY))});
}

// 指定 asks for the number first.
std::function<void(const QStringList&)> toldAfter(const char* prompt) {
    return [prompt](const QStringList& told) {
        EXPECT_EQ(told, (QStringList{QString::fromUtf8(prompt), core::UnknownErrorText(db::NotAuthorized)}));
    };
}

// A header's pick button pressed while the registry of pick lists cannot be written: the box keeps what it
// held and no pick list opens.
void openWithEmptyRegistry(FailureToldTest& t) {
    t.open(core::CommercialKind);
    t.db().exec(QStringLiteral("DELETE FROM %1").arg(db::Database::quote(dialogs::RegistryTable)));
}

void pickWithRegistryRefused(FailureToldTest& t, QAbstractButton* button) {
    t.told().clear();
    RefusedAccess refused(t.db(), dialogs::RegistryTable, RefusedAccess::Kind::Insert);
    QTest::mouseClick(button, Qt::LeftButton);
}

const FailureCase Cases[] = {
    {"StockInNext", [](FailureToldTest& t) { stockInStep(t, {"下张", First}); }, {}},
    {"StockInPrevious", [](FailureToldTest& t) { stockInStep(t, {"上张", Second}); }, {}},
    {"StockOutNext", [](FailureToldTest& t) { stockOutStep(t, {"下张", First}); }, {}},
    {"StockOutPrevious", [](FailureToldTest& t) { stockOutStep(t, {"上张", Second}); }, {}},
    {"StockInNextLocked",
     [](FailureToldTest& t) { stockInStep(t, {"下张", First, {}, {}, {}, Fault::Locked}); }, toldBusy},
    {"StockInPreviousLocked",
     [](FailureToldTest& t) { stockInStep(t, {"上张", Second, {}, {}, {}, Fault::Locked}); }, toldBusy},
    {"StockOutNextLocked",
     [](FailureToldTest& t) { stockOutStep(t, {"下张", First, {}, {}, {}, Fault::Locked}); }, toldBusy},
    {"StockOutPreviousLocked",
     [](FailureToldTest& t) { stockOutStep(t, {"上张", Second, {}, {}, {}, Fault::Locked}); }, toldBusy},
    {"StockInNextLines", [](FailureToldTest& t) { stockInStep(t, {"下张", First, LinesOnly}); }, {}},
    {"StockInPreviousLines", [](FailureToldTest& t) { stockInStep(t, {"上张", Second, LinesOnly}); }, {}},
    {"StockInByNumberLines",
     [](FailureToldTest& t) { stockInStep(t, {"指定", First, LinesOnly, Second}); },
     toldAfter("请输入进货单号")},
    // 下张 after the last document starts a new one, which shows none of the last one's lines.
    {"StockInNextToNewLines",
     [](FailureToldTest& t) { stockInStep(t, {"下张", Second, LinesOnly, {}, QStringLiteral("2024050003/0/")}); },
     {}},
    {"StockOutNextLines", [](FailureToldTest& t) { stockOutStep(t, {"下张", First, LinesOnly}); }, {}},
    {"StockOutPreviousLines", [](FailureToldTest& t) { stockOutStep(t, {"上张", Second, LinesOnly}); }, {}},
    {"StockOutNextToNewLines",
     [](FailureToldTest& t) {
         stockOutStep(t, {"下张", Second, LinesOnly, {}, QStringLiteral("2024050003/0/")});
     },
     {}},
    {"StockOutByNumberLines",
     [](FailureToldTest& t) { stockOutStep(t, {"指定", First, LinesOnly, Second}); },
     toldAfter("请输入出库单号")},
    // A line deleted whose document's lines cannot be read again: the grid still shows it, so it is told.
    {"StockInDeletedLine",
     [](FailureToldTest& t) {
         t.open(core::CommercialKind);
         testing_support::insertProducts(t.db(), {{"螺丝", "M6", "个", 10, 5}});
         testing_support::storeStockInLine(t.db(), First, QStringLiteral("螺丝"));
         stockin::StockInDocument w;
         w.show();
         w.LoadStockInDocument(First);
         w.DBGrid1->setCurrentRow(0, w.DBGrid1->columnOf(QStringLiteral("产品名称")));
         ASSERT_TRUE(w.PrepareLineMenu());
         t.told().clear();
         t.told().yes();
         {
             RefusedAccess refused(t.db(), core::tables::StockInLines, RefusedAccess::Kind::Read,
                                   core::columns::Remark);
             w.Dele_rol->trigger();
         }
         EXPECT_EQ(t.db().scalar(QStringLiteral("SELECT count(*) FROM 进货数据")).toInt(), 0);
     },
     [](const QStringList& told) {
         EXPECT_EQ(told, (QStringList{QStringLiteral("你要删除这一行吗？删除后数据将不能恢复！"),
                                      core::UnknownErrorText(db::NotAuthorized)}));
     }},
    // The same after a quantity is entered: the grid still shows the quantity before.
    {"StockInQuantity",
     [](FailureToldTest& t) {
         t.open(core::CommercialKind);
         testing_support::insertProducts(t.db(), {{"螺丝", "M6", "个", 10, 5}});
         testing_support::storeStockInLine(t.db(), First, QStringLiteral("螺丝"));
         stockin::StockInDocument w;
         w.show();
         w.LoadStockInDocument(First);
         t.told().clear();
         t.told().type(QStringLiteral("2.35"));
         {
             RefusedAccess refused(t.db(), core::tables::StockInLines, RefusedAccess::Kind::Read,
                                   core::columns::Remark);
             testing_support::pressCellButton(w, 0, w.DBGrid1->columnOf(core::columns::Quantity));
         }
         EXPECT_NEAR(t.db().scalar(QStringLiteral("SELECT 数量 FROM 进货数据")).toDouble(), 2.35, 0.005);
     },
     [](const QStringList& told) {
         ASSERT_EQ(told.size(), 2);
         EXPECT_EQ(told[1], core::UnknownErrorText(db::NotAuthorized));
     }},
    // A new document's number that cannot be read: the box stays empty, the numbers of stored documents
    // are not taken for none.
    {"StockInNewNumber",
     [](FailureToldTest& t) {
         t.open(core::CommercialKind);
         core::handOver().DocTypeName = QStringLiteral("采购入库单");
         testing_support::insertProducts(t.db(), {{"螺丝", "M6", "个", 10, 5}});
         testing_support::storeStockInLine(t.db(), QStringLiteral("2024050001"), QStringLiteral("螺丝"));
         t.told().clear();
         std::unique_ptr<stockin::StockInDocument> w;
         {
             RefusedAccess refused(t.db(), core::tables::StockInLines, RefusedAccess::Kind::Read);
             w = std::make_unique<stockin::StockInDocument>();
         }
         EXPECT_EQ(w->Text1[3]->text(), QString());
         EXPECT_EQ(t.ends(), 0);
     },
     {}},
    {"ProjectList",
     [](FailureToldTest& t) {
         t.open(core::IndustrialKind);
         for (const char* project : {"一期", "二期"}) {
             t.db().exec(QStringLiteral("INSERT INTO 项目名称 VALUES (?, ' ')"),
                         {QString::fromUtf8(project)});
             testing_support::insertFilledRow(t.db(), core::tables::StockOutLines,
                                              {{core::columns::Quantity, 1.0},
                                               {core::columns::UnitPrice, 2.35},
                                               {core::columns::TotalPrice, 2.35},
                                               {core::columns::Project, QString::fromUtf8(project)}});
         }
         accounts::ProjectAccounting w;
         w.show();
         t.pickOnOpen(QStringLiteral("一期"));
         QTest::mouseClick(w.Command1, Qt::LeftButton);
         ASSERT_EQ(w.DBGrid1->rowCount(), 1);
         ASSERT_EQ(w.Label3->text(), QStringLiteral("2.35"));
         t.told().clear();
         t.pickOnOpen(QStringLiteral("二期"));
         {
             RefusedAccess refused(t.db(), core::tables::StockOutLines, RefusedAccess::Kind::Read);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
         }
         EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("一期"));
         EXPECT_EQ(w.DBGrid1->rowCount(), 1);
         EXPECT_EQ(w.Label3->text(), QStringLiteral("2.35"));
     },
     {}},
    // 项目核算 opened from the main window's toolbar, its project chosen with the books locked: the pick
    // list of projects tells the lock and does not open, the window keeps its empty list.
    {"ProjectListLocked",
     [](FailureToldTest& t) {
         auto desktop = t.mainWindow();
         const QStringList tables = t.db().tables();
         bool shown = false;
         t.script().on(QStringLiteral("Form12"), [&](QDialog& d) {
             auto& w = dynamic_cast<accounts::ProjectAccounting&>(d);
             t.told().clear();
             {
                 HeldLock locked;
                 QTest::mouseClick(w.Command1, Qt::LeftButton);
             }
             EXPECT_EQ(w.Text1[0]->text(), QString());
             EXPECT_EQ(w.DBGrid1->rowCount(), 0);
             EXPECT_EQ(w.Label3->text(), QString());
             shown = true;
             d.reject();
         });
         clickToolbar(desktop->Toolbar1, QStringLiteral("项目核算"));
         t.script().off(QStringLiteral("Form12"));
         ASSERT_TRUE(shown);
         EXPECT_FALSE(t.script().opened().contains(QStringLiteral("Form8")));
         EXPECT_EQ(t.db().tables(), tables);
     },
     toldBusy},
    {"Distribution",
     [](FailureToldTest& t) {
         t.open(core::CommercialKind);
         core::session().StockOutTable = stockout::IssueTable;
         core::handOver().DocTypeName = QStringLiteral("销售出库单");
         core::registerWindowOpener(QStringLiteral("ProductDistribution"),
                                    stocklists::ShowProductDistribution);
         testing_support::stockForIssues(t.db());
         testing_support::storeStockOutLine(t.db(), QStringLiteral("2024050001"), QStringLiteral("螺丝"));
         stockout::StockOutDocument w;
         w.show();
         w.LoadStockOutDocument(QStringLiteral("2024050001"));
         w.DBGrid1->setCurrentRow(0, w.DBGrid1->columnOf(QStringLiteral("产品名称")));
         ASSERT_TRUE(w.ShowLineMenu());
         t.told().clear();
         {
             RefusedAccess refused(t.db(), core::tables::StockDistribution, RefusedAccess::Kind::Insert);
             w.DispList_FB->trigger();
         }
         EXPECT_FALSE(t.script().opened().contains(QStringLiteral("Form46")));
         EXPECT_EQ(t.db().scalar(QStringLiteral("SELECT count(*) FROM 商品分布")).toInt(), 0);
     },
     {}},
    {"ConditionValue",
     [](FailureToldTest& t) {
         t.open(core::CommercialKind);
         core::handOver().QueryTable = core::tables::Products;
         t.db().exec(
             QStringLiteral("DELETE FROM %1").arg(db::Database::quote(core::tables::QueryInputSources)));
         t.script().on(QStringLiteral("Form16"), [&t](QDialog& dlg) {
             auto& d = static_cast<reports::ConditionQueryDialog&>(dlg);
             d.Combo1[0]->setCurrentIndex(d.Combo1[0]->findText(QStringLiteral("产品名称")));
             d.Combo1_Click(0);
             d.Text4[0]->setText(QStringLiteral("螺丝"));
             t.told().clear();
             {
                 RefusedAccess refused(t.db(), core::tables::QueryInputSources, RefusedAccess::Kind::Insert);
                 QTest::mouseClick(d.Command3[0], Qt::LeftButton);
             }
             EXPECT_EQ(d.Text4[0]->text(), QStringLiteral("螺丝"));
             EXPECT_TRUE(d.isVisible());
             d.reject();
         });
         reports::ShowConditionQuery(nullptr);
         EXPECT_FALSE(t.script().opened().contains(QStringLiteral("Form8")));
     },
     {}},
    {"LedgerHeaderPick",
     [](FailureToldTest& t) {
         openWithEmptyRegistry(t);
         core::handOver().AccountParty = QStringLiteral("甲厂");
         accounts::AccountLedger w(accounts::LedgerKind::Payables);
         w.show();
         pickWithRegistryRefused(t, w.Command2[0]);
         EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("甲厂"));
         EXPECT_FALSE(t.script().opened().contains(QStringLiteral("Form8")));
     },
     {}},
    {"CashJournalHeaderPick",
     [](FailureToldTest& t) {
         openWithEmptyRegistry(t);
         accounts::CashBankJournal w;
         w.show();
         w.Text1[1]->setText(QStringLiteral("王五"));
         pickWithRegistryRefused(t, w.Command2[1]);
         EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("王五"));
         EXPECT_FALSE(t.script().opened().contains(QStringLiteral("Form8")));
     },
     {}},
    {"ExitFlag",
     [](FailureToldTest& t) {
         auto w = t.mainWindow();
         const QString copy = company::ExitBackupFolder() + u'/' + company::companyDatabaseName();
         QFile::remove(copy);
         t.told().clear();
         RefusedAccess refused(t.db(), core::edition().journalFlagTable, RefusedAccess::Kind::Read);
         w->item(QStringLiteral("menu_quit"))->trigger();
         EXPECT_EQ(t.ends(), 1);
         EXPECT_FALSE(QFile::exists(copy));
     },
     [](const QStringList& told) {
         ASSERT_EQ(told.size(), 1);
         EXPECT_TRUE(told[0].startsWith(QStringLiteral("数据备份失败！"))) << told[0].toStdString();
         EXPECT_TRUE(told[0].contains(QStringLiteral("总店_退出前数据备份"))) << told[0].toStdString();
     }},
    // At start the bootstrap asks the journal whether a change was left unfinished.
    {"StartFlag",
     [](FailureToldTest& t) {
         t.open(core::CommercialKind);
         ASSERT_TRUE(company::SetModifyFlag(QStringLiteral("0")));
         t.told().clear();
         RefusedAccess refused(t.db(), core::edition().journalFlagTable, RefusedAccess::Kind::Read);
         EXPECT_FALSE(company::RecoverIfModifyFailed(core::edition().journalFlagTable,
                                                     core::edition().journalFolderSuffix));
     },
     {}},
};

TEST_P(FailureToldTest, TheUserIsToldAndTheWindowStaysAsItWas) {
    const FailureCase& c = GetParam();
    c.act(*this);
    if (c.expectTold)
        c.expectTold(prompts.texts());
    else
        EXPECT_EQ(prompts.texts(), QStringList{core::UnknownErrorText(db::NotAuthorized)});
    if (!c.expectTold) {
        EXPECT_EQ(programEnds, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, FailureToldTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<FailureCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
