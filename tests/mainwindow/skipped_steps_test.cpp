// Steps the windows pass over when they fail, as their rules ask: the window stays, nothing is shown, and
// the step leaves its line in the program log.
#include "accounts/account_ledger.h"
#include "accounts/ledger_rules.h"
#include "catalogue/product_catalogue.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "core/ui/value_target.h"
#include "dialogs/pick_list_dialog.h"
#include "stockin/stock_in_document.h"
#include "tests/support/program_fixture.h"
#include "tests/support/program_log_lines.h"
#include "tests/support/table_rows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <optional>

namespace {

// Declared ahead so that SkipCase's action can take the fixture before its class is defined.
class SkippedStepTest;

// One parameter of the suite; name becomes the generated test's suffix.
struct SkipCase {
    const char* name;
    const char* step; // as the log names it
    // Damages the books, opens the window and acts through its widgets; checks what the window shows.
    std::function<void(SkippedStepTest&)> act;
};

class SkippedStepTest : public testing_support::ProgramFolderTest,
                        public ::testing::WithParamInterface<SkipCase> {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲公司"), core::CommercialKind);
        // The ledger case formats its expected panel text with this same pattern.
        core::session().DecimalPattern = QStringLiteral("0.00");
        // Each case starts from an empty hand-over state, so values left by an earlier case cannot
        // steer its window.
        core::handOver() = core::HandOver{};
    }
    void TearDown() override {
        // Cleared again afterwards, so later tests see no leftover hand-over values.
        core::handOver() = core::HandOver{};
        ProgramFolderTest::TearDown();
    }

  public:
    // These public accessors let the case lambdas, which are not members, reach the database and
    // the modal script.
    db::Database& db() { return *core::session().Db; }
    ui::ModalScript& script() { return modals; }
};

const SkipCase Cases[] = {
    {"StockInTotal", "stock-in total",
     [](SkippedStepTest& t) {
         core::handOver().DocTypeName = QStringLiteral("采购入库单");
         stockin::StockInDocument w;
         w.show();
         // The column is renamed after the window is shown, so the window opens normally and only
         // the total step behind Command5 meets the renamed column.
         testing_support::renameColumn(t.db(), QStringLiteral("进货数据"), QStringLiteral("总价"),
                                       QStringLiteral("金额"));
         w.Text5->setText(QStringLiteral("2.35"));
         QTest::mouseClick(w.Command5, Qt::LeftButton);
         EXPECT_TRUE(w.isVisible());
         EXPECT_EQ(w.Text5->text(), QStringLiteral("2.35")) << "the box stays as it was";
     }},
    {"LedgerTotals", "ledger totals",
     [](SkippedStepTest& t) {
         // Renamed before the ledger opens, so its totals step fails while the window is being
         // shown.
         testing_support::renameColumn(t.db(), QStringLiteral("应付帐款"), QStringLiteral("应付金额"),
                                       QStringLiteral("金额"));
         core::handOver().AccountParty = QStringLiteral("甲厂");
         accounts::AccountLedger w(accounts::LedgerKind::Payables);
         w.show();
         EXPECT_TRUE(w.isVisible());
         EXPECT_EQ(w.Panels[0]->text(),
                   accounts::TotalsPanels(accounts::LedgerKind::Payables, {}, QStringLiteral("0.00"))[0])
             << "the panel shows its label alone";
     }},
    {"CatalogueTree", "group tree: read",
     [](SkippedStepTest& t) {
         // Dropping the group table makes the tree read fail; the tree still gets its root.
         t.db().exec(QStringLiteral("DROP TABLE 产品分类"));
         core::handOver().OpenedFromMenu = true;
         catalogue::ProductCatalogue w;
         w.show();
         EXPECT_TRUE(w.isVisible());
         EXPECT_EQ(w.TreeView1->topLevelItemCount(), 1) << "the unclassified root alone";
     }},
    {"PickListChoice", "pick list choice: value",
     [](SkippedStepTest& t) {
         t.db().exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称) VALUES ('主仓库')"));
         t.script().on(QStringLiteral("Form8"), [&t](QDialog& d) {
             auto& f = dynamic_cast<dialogs::PickListDialog&>(d);
             // Renamed while the pick list is open: the list was already filled, but reading the
             // chosen value at Enter fails.
             testing_support::renameColumn(t.db(), QStringLiteral("仓库档案"), QStringLiteral("仓库名称"),
                                           QStringLiteral("名称"));
             QTest::keyClicks(f.Combo1, QStringLiteral("main"));
             QTest::keyClick(f.Combo1, Qt::Key_Return);
         });
         core::handOver().SourceTable = QStringLiteral("仓库档案");
         core::handOver().SourceField = QStringLiteral("仓库名称");
         std::optional<QVariant> written;
         QWidget owner;
         owner.show();
         dialogs::ShowPickList(&owner, core::ui::ValueTarget([&](const QVariant& v) { written = v; }));
         // An empty optional means the target was never called.
         EXPECT_FALSE(written) << "nothing is written";
         EXPECT_TRUE(owner.isVisible());
     }},
};

// For every case: no prompt is shown, the program does not end, and exactly one skip line is
// logged under the case's step name.
TEST_P(SkippedStepTest, TheWindowStaysNothingIsShownAndTheStepIsLogged) {
    const SkipCase& c = GetParam();
    prompts.clear();
    c.act(*this);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(testing_support::SkippedLines(QString::fromUtf8(c.step)).size(), 1)
        << testing_support::LoggedLines().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, SkippedStepTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<SkipCase>& i) {
                             // Case names become test names, so they must stay unique and valid as
                             // identifiers.
                             return std::string(i.param.name);
                         });

} // namespace
