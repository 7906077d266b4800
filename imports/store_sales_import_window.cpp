/*
 * Runs head office's receipt of one store's sales file through the ShopFileImport base, which
 * StoreSalesImport fills with its own steps. The steps share members: checkFile sets store_;
 * confirm reads it and sets confirmationRow_, confirmed_ and plan_; afterFlagDown and preview read
 * those; attach sets copy_, which book reads along with store_ and plan_. Refusals go through
 * refused() with a message, while an empty file or a declined question just returns false.
 */
#include "imports/store_sales_import_window.h"

#include "company/exchange_packages.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "exchange/shop_import.h"
#include "exchange/store_sales_import.h"
#include "imports/shop_file_import.h"
#include "imports/store_sales_preview.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

namespace imports {
namespace {

namespace columns = core::columns;
namespace tables = core::tables;

const QString FailedAndQuit = QStringLiteral("接收门店销售数据失败,本系统将自动退出，请重登陆后再试一次！");

class StoreSalesImport : public ShopFileImport {
  public:
    // documentTable_ is initialised from fileTable_, which works only because fileTable_ is
    // declared first; the table itself is picked by the session's company kind.
    StoreSalesImport()
        : ShopFileImport(company::storeSalesPackage(), exchange::SalesSafetyCopyName,
                         {QStringLiteral("在“%1”目录下没有找到发回的销售数据！"),
                          QStringLiteral("该门店的销售数据已成功接收！"),
                          {QStringLiteral("接收门店销售数据失败，请重登陆本系统后再试一次！"),
                           FailedAndQuit,
                           QStringLiteral("接收门店销售数据失败，本系统将自动退出，请重登陆后再试一次！"),
                           {},
                           FailedAndQuit}}),
          fileTable_(exchange::SalesTableFor(core::session().CompanyKind)), documentTable_(fileTable_) {}

  private:
    bool checkFile(db::Database& db, exchange::ReceivedPackage& package) override {
        // An empty file is told with a warning and ends the step with false, without going through
        // refused().
        if (exchange::ValuesOf(package, fileTable_, columns::WarehouseName).rows == 0) {
            core::tell(QStringLiteral("发回的销售数据中还没有记录！请确定门店是否正确导出了销售数据！"),
                       prompts::Icon::Exclamation);
            return false;
        }
        // Head office's own renames on the copy, so that products and warehouses match its books.
        const exchange::ReplayResult replay =
            exchange::ReplayOwnLogOnCopy(db, package, exchange::SalesFileScope());
        // The replay can rename warehouses, so the store names are read again below rather than
        // reusing the first count.
        if (replay.refused) return refused(replay.message);

        // One store, one that head office sends to.
        const exchange::ColumnValues stores = exchange::ValuesOf(package, fileTable_, columns::WarehouseName);
        // More than one distinct warehouse name after the replay means the file mixes stores, and
        // it is refused.
        if (stores.distinct.size() > 1)
            return refused(QStringLiteral("发回的销售数据中有不止一个门店的数据，不能接收！"));
        store_ = stores.first;
        if (store_.isEmpty()) return refused(QStringLiteral("数据接收失败！请重新登陆本系统后再试一次！"));
        if (!exchange::HeadOfficeSendsTo(db, store_))
            return refused(QStringLiteral("“") + vb::Trim(store_) +
                           QStringLiteral("”不是总店发送过商品的门店，不能接收它发回的销售数据！"));
        return true;
    }

    // Either question answered no returns false with no message; the store named to the user is
    // read from the stock-out lines table, while the checks use store_.
    bool confirm(db::Database& db, exchange::ReceivedPackage& package) override {
        const QString shown =
            exchange::ValuesOf(package, tables::StockOutLines, columns::WarehouseName).first;
        if (!core::ask(QStringLiteral("这是“") + package.sender(company::SenderCompany).toString() +
                       QStringLiteral("”的“") + shown +
                       QStringLiteral("”门店发回总店的数据，你确定接收吗？")))
            return false;
        if (!prompts::prompts().question(
                QStringLiteral("发回销售数据的门市或仓库是：“") + shown + QStringLiteral("”吗？"), QString()))
            return false;

        // Slips head office already has are not booked again; numbers for every new slip, or nothing.
        confirmationRow_ = exchange::ConfirmedSlip(db, store_);
        // A missing row and a row that trims to empty both become NoSlipConfirmed; a row holding "
        // " counts as no confirmation, while confirmationRow_ still records that the row exists.
        confirmed_ = !confirmationRow_ || vb::Trim(*confirmationRow_).isEmpty() ? exchange::NoSlipConfirmed
                                                                                : *confirmationRow_;
        if (!exchange::HasSlipAbove(package, fileTable_, confirmed_))
            return refused(QStringLiteral("此销售数据已接收过！不能重复接收！"));
        plan_ = exchange::PlanSalesBooking(db, package, fileTable_, documentTable_, confirmed_,
                                           core::session().WorkDate);
        if (!plan_.refusal.isEmpty()) return refused(plan_.refusal);
        return true;
    }

    // Only a missing row is added; a row that exists but is blank is left as it is.
    void afterFlagDown(db::Database& db) override {
        // A store's first file leaves its confirmation row, also when the preview is declined.
        if (!confirmationRow_) exchange::AddConfirmationRow(db, store_, core::session().WorkDate);
    }

    bool preview(QWidget* owner, exchange::ReceivedPackage& package, bool& ended) override {
        // confirmed_ becomes the preview's lastReceivedNo, the same confirmation the plan was
        // built from.
        StoreSalesPreview preview(owner, package, fileTable_, confirmed_);
        return ShowShopFilePreview(preview, ended);
    }

    std::shared_ptr<void> attach(db::Database& db, exchange::ReceivedPackage& package) override {
        // The caller keeps the returned owner; copy_ is a plain pointer into it and is usable only
        // while that owner lives.
        auto copy = std::make_shared<exchange::AttachedPackage>(db, package);
        copy_ = copy.get();
        return copy;
    }

    void book(db::Database& db, exchange::ReceivedPackage&) override {
        auto& s = core::session();
        // Dereferences copy_, so attach must have run and its returned owner must still be held.
        exchange::BookStoreSales(db, *copy_, fileTable_, documentTable_, plan_, store_, s.WorkDate,
                                 s.DecimalPattern);
    }

    // The receivedInto table for fileTable_, the same one the preview stages the lines in.
    QString keysTable() const override { return company::storeSalesPackage().table(fileTable_).receivedInto; }

    const QString fileTable_;
    const QString documentTable_;
    QString store_;
    std::optional<QString> confirmationRow_;
    QString confirmed_;
    exchange::SalesBookingPlan plan_;
    const exchange::AttachedPackage* copy_ = nullptr; // while the booking runs
};

} // namespace

void ImportStoreSales(QWidget* owner, const dialogs::PickFolder& chooseFolder) {
    StoreSalesImport().run(owner, chooseFolder);
}

} // namespace imports
