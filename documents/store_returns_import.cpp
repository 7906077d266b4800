/*
 * Receives a shop's file of returned goods at head office. ImportStoreReturns picks a folder,
 * opens the package on a private copy, replays head office's renames, checks the slip and journals
 * the database. It then asks the user and shows StoreReturnsPreview modally; the return is booked
 * only when the preview was accepted. The preview loads the package into the store-returns table
 * and shows it, and its Toolbar1 and Toolbar2 accept or reject the dialog. The modify flag is set
 * to "0" just before the preview and put back to "1" on each refusal after that point; a failed
 * flag write ends the program.
 */
#include "documents/store_returns_import.h"

#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/disk_guard.h"
#include "company/exchange_packages.h"
#include "company/guarded_change.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "dialogs/folder_chooser.h"
#include "dialogs/form_helpers.h"
#include "documents/store_returns.h"
#include "exchange/package_reader.h"
#include "exchange/shop_import.h"
#include "platform/db/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"

#include <QDir>
#include <QLabel>

namespace documents {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;

// Shown when the journal copy fails and used as the booking's plain failure text.
const QString FailedText = QStringLiteral("接收门店退回商品数据失败，请重登陆本系统后再试一次！");

// The reader words the sender's line for goods sent; a returns file names the goods returned.
QString refusalText(const exchange::PackageRefusal& r) {
    // Only a refusal for a package from another company is reworded, so that its text names the
    // unit that returned the goods; every other refusal keeps the reader's message.
    if (r.kind != exchange::PackageRefusal::Kind::OtherCompany) return r.message;
    return QString(r.message).replace(QStringLiteral("发来商品数据的单位是“"),
                                      QStringLiteral("退回商品数据的单位是“"));
}

void refuse(const QString& text) {
    core::tell(text, ui::Icon::Error);
}

const QString FailedAndQuit =
    QStringLiteral("接收门店退回商品数据失败,本系统将自动退出，请重登陆后再试一次！");

exchange::ImportTexts importTexts() {
    exchange::ImportTexts t;
    t.failed = FailedText;
    t.failedQuit = QStringLiteral("接收门店退回商品数据失败,本系统将自动退出，请重登陆后再接收！");
    t.restoreFailed = QStringLiteral("接收门店退回商品数据失败，本系统将自动退出，请重登陆后再接收！");
    t.unbalanced = QStringLiteral("接收门店退库数据失败,本系统将自动退出，请重登陆后再试一次！");
    return t;
}

// The flag back at "1" after a refusal once it was "0"; false when that failed and the program ended.
bool flagBack() {
    // A false result means EndWithMessage already ran, so callers show nothing more.
    if (core::SetModifyFlag(QStringLiteral("1"))) return true;
    core::EndWithMessage(FailedAndQuit);
    return false;
}

} // namespace

// ---- the preview ----

StoreReturnsPreview::StoreReturnsPreview(QWidget* owner, exchange::ReceivedPackage& package)
    : QDialog(owner) {
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("接收门店退回商品数据"));
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    setFixedSize(ui::twips(10890), ui::twips(6645));

    Toolbar3 = new ui::KeyedToolBar(this);
    Toolbar3->setObjectName(QStringLiteral("Toolbar3"));
    Toolbar3->addGap(QStringLiteral("line2"));
    // Print and export are enabled only when their windows are registered.
    Toolbar3->addButton(QStringLiteral("print"), QStringLiteral("打印"), QStringLiteral("打印表格内容"))
        ->setEnabled(core::hasWindowOpener(core::windows::PrintFieldChooser));
    Toolbar3->addButton(QStringLiteral("TabToExcel"), QStringLiteral("导出"), QStringLiteral("导出到EXCEL"))
        ->setEnabled(core::hasWindowOpener(core::windows::ExcelExportRunner));
    Toolbar3->addGap(QStringLiteral("line3"));
    Toolbar3->addButton(QStringLiteral("add"), QStringLiteral("计算"), QStringLiteral("调出计算器"));
    Toolbar3->addButton(QStringLiteral("quit"), QStringLiteral("退出"), QStringLiteral("退出"));
    Toolbar3->setGeometry(0, 0, width(), ui::twips(600));
    connect(Toolbar3, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar3_ButtonClick(k); });

    Label1 = new QLabel(QStringLiteral("要接收门店退回商品数据如下："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: blue;"));
    Label1->setGeometry(ui::twipsRect(120, 660, 8000, 300));

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditable(false);
    DBGrid1->setGeometry(ui::twipsRect(120, 1000, 10650, 4800));

    Toolbar1 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar1"), QStringLiteral("OK"),
                                            QStringLiteral("接收数据"));
    Toolbar1->setGeometry(ui::twipsRect(6600, 5950, 2000, 500));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, [this](const QString&) { acceptReturn(); });
    Toolbar2 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar2"), QStringLiteral("NO"),
                                            QStringLiteral("取消接收"));
    Toolbar2->setGeometry(ui::twipsRect(8700, 5950, 2000, 500));
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this, [this](const QString&) { cancelReturn(); });

    ui::centreOnScreen(this);
    // The OK button's state depends on loaded_, so the load has to run before it is set.
    LoadStoreReturnsPreview(package);
    // A preview that did not load may only be cancelled.
    Toolbar1->button(QStringLiteral("OK"))->setEnabled(loaded_);
}

StoreReturnsPreview::~StoreReturnsPreview() = default;

void StoreReturnsPreview::LoadStoreReturnsPreview(exchange::ReceivedPackage& package) {
    // A failed disk check returns with loaded_ still false, which leaves the preview able only to
    // cancel.
    if (!core::CheckDiskSpace()) return;
    auto& s = core::session();
    db::Database& db = *s.Db;
    try {
        FillReturnsPreview(db, package);
        // The caption names the shop by the from-warehouse of the first row in rowid order.
        const QString shop =
            db.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                          .arg(db.checkedColumn(tables::StoreReturns, columns::FromWarehouse),
                               db.checkedTable(tables::StoreReturns)))
                .toString();
        Label1->setText(QStringLiteral("门店“") + shop + QStringLiteral("”退回商品数据如下："));
        DBGrid1->setRecordset(db.query(QStringLiteral("SELECT 产品名称,规格型号,单位,数量 FROM ") +
                                       db.checkedTable(tables::StoreReturns)));
        loaded_ = true;
    } catch (const db::DbError& e) {
        // A full disk is reported with the drive of the data path; any other code gets the generic
        // error message.
        if (e.code() == db::DiskFull)
            refuse(QStringLiteral("磁盘“") + os::driveOf(s.DataPath) + QStringLiteral("”的空间不足！"));
        else
            core::ShowUnknownError(e.code());
    }
}

void StoreReturnsPreview::acceptReturn() {
    // Without a load, OK does nothing, even if it is pressed.
    if (!loaded_) return;
    ReturnAccepted = true;
    DBGrid1->setRecordset(db::Recordset());
    accept();
}

void StoreReturnsPreview::cancelReturn() {
    DBGrid1->setRecordset(db::Recordset());
    reject();
}

void StoreReturnsPreview::Toolbar3_ButtonClick(const QString& key) {
    auto& h = core::handOver();
    if (key == QLatin1String("print")) {
        h.PrintTable = tables::StoreReturns;
        // Print takes the whole store-returns table, while export below takes the grid's own query
        // and parameters, which has only four columns.
        h.PrintSql = {QStringLiteral("select* from ") + tables::StoreReturns, {}};
        core::openRegisteredWindow(core::windows::PrintFieldChooser, this);
    } else if (key == QLatin1String("TabToExcel")) {
        const db::Recordset& rs = DBGrid1->recordset();
        h.ExportSql = {rs.sql(), rs.params()};
        core::openRegisteredWindow(core::windows::ExcelExportRunner, this);
    } else if (key == QLatin1String("add")) {
        core::RunCalculator();
    } else if (key == QLatin1String("quit")) {
        // Quit goes through the NO button, so it takes the same path as 取消接收.
        Toolbar2->press(QStringLiteral("NO"));
    }
}

// ---- the import ----

void ImportStoreReturns(QWidget* owner) {
    auto& s = core::session();
    // Without an open database or full rights, the import does nothing.
    if (!s.Db || !core::requireFullRights()) return;
    const QString folder = core::ChooseFolder(owner, QStringLiteral("请选择要读入数据的文件夹:"));
    // An empty result means the folder choice was cancelled.
    if (folder.isEmpty()) return;
    const exchange::ShopFile file =
        exchange::ShopFileIn(folder, core::storeReturnPackage(), exchange::ReturnsSafetyCopyName);
    if (!os::fileExists(file.path))
        return refuse(QStringLiteral("在目录：") + folder +
                      QStringLiteral("下没有找到分店发回的商品退库数据！"));

    // The company and the file's tables first, on a private copy; the received file is never opened.
    auto opened = exchange::ReceivedPackage::open(file.path, core::storeReturnPackage(), s.CompanyName);
    if (auto* refusal = std::get_if<exchange::PackageRefusal>(&opened)) return refuse(refusalText(*refusal));
    auto package = std::move(std::get<std::unique_ptr<exchange::ReceivedPackage>>(opened));
    db::Database& db = *s.Db;
    try {
        // Head office's renames since the shop's last receipt, run on the copy, so that the products and
        // warehouses carry their current names; then the slip as head office can book it.
        const exchange::ReplayResult replay =
            exchange::ReplayOwnLogOnCopy(db, *package, exchange::ReturnsFileScope());
        if (replay.refused) return refuse(replay.message);
        if (auto refusal = ReturnShapeRefusal(db, *package)) return refuse(*refusal);

        // The database is journalled before anything changes. A failure here returns before the
        // modify flag is touched, so nothing needs restoring.
        if (!core::CopyFileToFolder(core::JournalFolder(), s.DatabasePath, core::companyDatabaseName())) {
            ui::prompts().message(FailedText, ui::Icon::None, QString());
            return;
        }
        exchange::SafetyCopy safety;
        safety.take(file);

        const StoreReturnSlip slip = ReturnSlipOf(*package);
        // Declining here leaves the flag at "1" and books nothing.
        if (!core::ask(QStringLiteral("这是“") + package->sender(core::SenderCompany).toString() +
                       QStringLiteral("”的“") + slip.fromWarehouse +
                       QStringLiteral("”门店退回总店的商品数据，你确定接收吗？")))
            return;
        // The duplicate check and the transfer-number check both run before the flag changes, so
        // their refusals need no flagBack.
        if (ReturnAlreadyReceived(db, slip))
            return refuse(QStringLiteral("此退库单已接收过！不能重复接收！"));
        if (!ReturnTransferNumber(db)) return refuse(TransferNumbersUsedText);

        // The package is released before the program ends.
        if (!core::SetModifyFlag(QStringLiteral("0"))) {
            package.reset();
            core::EndWithMessage(FailedAndQuit);
            return;
        }
        bool accepted = false;
        {
            StoreReturnsPreview preview(owner, *package);
            ui::showModal(&preview);
            accepted = preview.ReturnAccepted;
        }
        // After a cancel the flag goes back to "1"; if that write fails, the program ends.
        if (!accepted) {
            flagBack();
            return;
        }
        // BookStoreReturn runs inside BookShopFile with the session's work date. Any outcome other
        // than Done returns without the success message and without removing the shop's files;
        // BookShopFile words its failures from importTexts.
        const auto outcome = exchange::BookShopFile(
            db, [&](db::Database& d) { BookStoreReturn(d, *package, s.WorkDate); }, tables::StoreReturns,
            safety, importTexts());
        if (outcome != exchange::BookingOutcome::Done) return;
    } catch (const core::ChangeRefused& r) {
        // Taken in or numbered meanwhile: nothing was booked.
        if (flagBack()) refuse(r.message);
        return;
    } catch (const db::DbError& e) {
        package.reset();
        exchange::ImportFailed(e.code(), importTexts());
        return;
    }
    package.reset();
    core::tell(QStringLiteral("已成功接收了分店退回的商品数据！"), ui::Icon::Exclamation);
    exchange::RemoveShopFiles(file);
    core::handOver().ChosenFolder.clear();
}

} // namespace documents
