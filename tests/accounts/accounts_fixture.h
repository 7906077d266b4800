#pragma once
// A signed-in industrial company with its fresh database, the hand-over variables cleared, and rows
// of the ledger, cash and issue tables written the way the windows write them.
#include "accounts/account_windows.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "dialogs/pick_list_dialog.h"
#include "platform/db/database.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_rows.h"

#include <QDate>
#include <QListWidget>
#include <QVariantList>

namespace accounts_tests {

class AccountsTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        accounts::registerAccountWindows();
        core::handOver() = core::HandOver{};
        openCompany(QStringLiteral("甲公司"), core::IndustrialKind);
        core::session().WorkDate = QDate(2026, 3, 15);
        // The pick list chooses the next queued value, or is closed without a choice.
        modals.on(QStringLiteral("Form8"), [this](QDialog& d) {
            if (picks.isEmpty()) return;
            const QString value = picks.takeFirst();
            auto& pick = dynamic_cast<dialogs::PickListDialog&>(d);
            pickAddEnabled = pick.Toolbar1->button(QStringLiteral("append3"))->isEnabled();
            const auto found = pick.List1->findItems(value, Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty()) << value.toStdString();
            pick.List1->setCurrentItem(found.front());
            pick.List1_DblClick();
        });
    }
    void TearDown() override {
        // The fixture's pick-list and cash-window answers serve the tests that open those windows.
        modals.off(QStringLiteral("Form8")).off(QStringLiteral("Form39"));
        core::handOver() = core::HandOver{};
        ProgramFolderTest::TearDown();
    }
    db::Database& db() { return *core::session().Db; }

    // A ledger row: 单位名称, 摘要内容, 发生日期, 业务单号, owed, settled, 结算方式, 经办人员, 备注, 属性.
    void addLedgerRow(const QString& table, const QString& party, double owed, double settled,
                      const QString& attribute, const QString& method = QStringLiteral(" ")) {
        db().exec(QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?,?,?,?,?,?)").arg(db().checkedTable(table)),
                  {party, QStringLiteral("摘要"), QDate(2026, 3, 1), QStringLiteral(" "), owed, settled,
                   method, QStringLiteral("王五"), QStringLiteral(" "), attribute});
    }
    // A cash row: 银行名称, 摘要, 业务单号, 发生日期, 经办人员, 增加金额, 减少金额, 资金性质, 备注.
    void addCashRow(const QString& kind, const QString& bank, double increase, double decrease) {
        db().exec(QStringLiteral("INSERT INTO 现金银行 VALUES (?,?,?,?,?,?,?,?,?)"),
                  {bank, QStringLiteral("摘要"), QStringLiteral(" "), QDate(2026, 3, 1),
                   QStringLiteral("王五"), increase, decrease, kind, QStringLiteral(" ")});
    }
    // A requisition line of 发出存货 for a project: 数量 1, 单价 and 总价 as given (either may be empty),
    // dated 2026-03-01, every other text " ".
    void addProjectIssue(const QString& project, const QVariant& price, const QVariant& total) {
        namespace columns = core::columns;
        testing_support::insertFilledRow(db(), core::tables::StockOutLines,
                                         {{columns::Quantity, 1.0},
                                          {columns::UnitPrice, price},
                                          {columns::TotalPrice, total},
                                          {columns::RequisitionDate, QDate(2026, 3, 1)},
                                          {columns::Project, project}});
    }
    void addPartner(const QString& name, const QString& kind) {
        QVariantList v;
        const QString blank = QStringLiteral(" ");
        v << blank << name << blank << blank << blank << blank << blank << blank << blank << blank << blank
          << blank << blank << QDate(2026, 1, 2) << blank << kind << blank;
        db().exec(QStringLiteral("INSERT INTO 客户资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), v);
    }
    void addStaff(const QString& name) {
        QVariantList v{name};
        for (int i = 1; i < 12; ++i)
            v << (i == 2 || i == 10  ? QVariant(QDate(2020, 1, 1))
                  : i == 7 || i == 8 ? QVariant(0.0)
                                     : QVariant(QStringLiteral(" ")));
        db().exec(QStringLiteral("INSERT INTO 人事库 VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"), v);
    }
    int count(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params).toInt();
    }

    QStringList picks;
    bool pickAddEnabled = true;
};

} // namespace accounts_tests
