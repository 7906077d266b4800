/*
 * Tests the table pickers. queryableTables is checked for both company kinds against user-made
 * tables, showing which names it hides and which it keeps. The query picker refuses OK with no
 * selection, then hands the chosen table to Form16 through handOver().QueryTable and stays open.
 * The export picker is shown reporting a table dropped after its list was built, with no export
 * statement and no window.
 */
#include "core/hand_over.h"
#include "core/session.h"
#include "platform/ui/keyed_toolbar.h"
#include "reports/table_pickers.h"
#include "tests/support/program_fixture.h"

#include <QListWidget>

using namespace reports;

namespace {

class TablePickersTest : public testing_support::ProgramFolderTest {};

TEST_F(TablePickersTest, TheListHidesRegistriesSummariesAndLogsAndTheSalesTableOfACommercialCompany) {
    // Each kind gets its own company so the two runs check separate databases.
    for (const QString& kind : {core::CommercialKind, core::IndustrialKind}) {
        openCompany(kind == core::CommercialKind ? QStringLiteral("甲") : QStringLiteral("乙"), kind);
        auto& db = *core::session().Db;
        // Both user-made tables carry the 用户自建_ prefix. Only the one named like a monthly summary
        // is expected to be hidden.
        db.createTable(QStringLiteral("用户自建_月汇总表"), {{QStringLiteral("名称"), db::FieldType::Text}});
        db.createTable(QStringLiteral("用户自建_客户"), {{QStringLiteral("名称"), db::FieldType::Text}});
        const QStringList t = queryableTables(db, core::session().isIndustrial());
        for (const char* gone : {"表字段值属性", "属性", "属性_查寻", "数据类型", "应付帐款结算方式", "应收帐款结算方式",
                                 "用户自建_月汇总表", "基础资料修改记录", "临时基础资料修改记录"})
            EXPECT_FALSE(t.contains(QString::fromUtf8(gone))) << gone;
        for (const char* shown : {"产品明细", "进货数据", "发出存货", "现金银行", "用户自建_客户"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(shown))) << shown;
        // 销售出货 is listed only when the company is industrial.
        EXPECT_EQ(t.contains(QStringLiteral("销售出货")), kind == core::IndustrialKind);
    }
}

TEST_F(TablePickersTest, TheQueryPickerOpensTheDialogOnTheChosenTableAndStaysOpen) {
    openCompany(QStringLiteral("甲"), core::CommercialKind);
    QString seen;
    // The handler reads QueryTable when Form16 opens, so it shows that the value was set before
    // Form16 was shown.
    modals.on(QStringLiteral("Form16"), [&](QDialog&) { seen = core::handOver().QueryTable; });
    modals.on(QStringLiteral("Form42"), [&](QDialog& dlg) {
        auto& d = static_cast<QueryTablePicker&>(dlg);
        // OK with no row chosen only prompts and opens nothing.
        d.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(prompts.last(), QStringLiteral("请正确选择要查询的表！"));
        d.List1->setCurrentItem(d.List1->findItems(QStringLiteral("现金银行"), Qt::MatchExactly).first());
        d.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(seen, QStringLiteral("现金银行"));
        // The picker is still visible after Form16 has run, so several queries can be opened from
        // one picker.
        EXPECT_TRUE(d.isVisible());
    });
    // Runs the picker modally, and the Form42 handler drives it.
    ShowQueryTablePicker(nullptr);
}

// A table gone since the list was made is told, and nothing is exported.
TEST_F(TablePickersTest, ExportOfATableGoneSinceTheListWasMadeIsReported) {
    openCompany(QStringLiteral("甲"), core::CommercialKind);
    auto& db = *core::session().Db;
    db.createTable(QStringLiteral("用户自建_客户"), {{QStringLiteral("名称"), db::FieldType::Text}});
    ExportTablePicker d;
    // Form_Load builds the list while 用户自建_客户 still exists.
    d.Form_Load();
    d.List1->setCurrentItem(d.List1->findItems(QStringLiteral("用户自建_客户"), Qt::MatchExactly).first());
    // The table is dropped after it was chosen, so the export acts on a stale list entry.
    db.dropTable(QStringLiteral("用户自建_客户"));
    d.Menu_1_Click();
    // Exactly one error prompt is expected; ExportSql stays empty and no window opens.
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("出现未知错误！错误编号"))) << prompts.last().toStdString();
    EXPECT_TRUE(core::handOver().ExportSql.isEmpty());
    EXPECT_TRUE(modals.opened().isEmpty());
}

} // namespace
