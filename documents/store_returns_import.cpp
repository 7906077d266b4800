#include "documents/store_returns_import.h"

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
#include "exchange/change_log_replay.h"
#include "exchange/package_reader.h"
#include "platform/db/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"
#include "stock/stock_distribution.h"

#include <QDir>
#include <QFile>
#include <QLabel>

namespace documents {
namespace {

namespace tables = core::tables;
namespace columns = core::columns;

const QString SafetyCopyName = QStringLiteral("调拔回总店的商品数据备份.mdb");
const QString FailedText = QStringLiteral("接收门店退回商品数据失败，请重登陆本系统后再试一次！");

QString packagePath(const QString& folder) {
    return QDir(folder).filePath(core::storeReturnPackage().fileName);
}

void refuse(const QString& text) {
    core::tell(text, ui::Icon::Error);
}

core::GuardedChangeTexts bookingTexts() {
    core::GuardedChangeTexts t;
    t.backupFailed = FailedText;
    t.fatal = QStringLiteral("接收门店退库数据失败,本系统将自动退出，请重登陆后再试一次！");
    t.workFailed = QStringLiteral("接收门店退回商品数据失败,本系统将自动退出，请重登陆后再接收！");
    t.flagDown = QStringLiteral("接收门店退回商品数据失败,本系统将自动退出，请重登陆后再试一次！");
    t.flagUp = t.flagDown;
    return t;
}

// The products of the staged lines, each once.
std::vector<core::ProductKey> stagedProducts(db::Database& db) {
    QStringList key;
    for (const QString& c : core::ProductKey::columns())
        key << db.checkedColumn(tables::StoreReturns, c);
    return stock::keysOf(db, QStringLiteral("SELECT %1 FROM %2 GROUP BY %1")
                                 .arg(key.join(u','), db.checkedTable(tables::StoreReturns)));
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
    LoadStoreReturnsPreview(package);
    // A preview that did not load may only be cancelled.
    Toolbar1->button(QStringLiteral("OK"))->setEnabled(loaded_);
}

StoreReturnsPreview::~StoreReturnsPreview() = default;

void StoreReturnsPreview::LoadStoreReturnsPreview(exchange::ReceivedPackage& package) {
    if (!core::CheckDiskSpace()) return;
    auto& s = core::session();
    db::Database& db = *s.Db;
    try {
        FillReturnsPreview(db, package);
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
        if (e.code() == db::DiskFull)
            refuse(QStringLiteral("磁盘“") + os::driveOf(s.DataPath) + QStringLiteral("”的空间不足！"));
        else
            core::ShowUnknownError(e.code());
    }
}

void StoreReturnsPreview::acceptReturn() {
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
        h.PrintSql = {QStringLiteral("select* from ") + tables::StoreReturns, {}};
        core::openRegisteredWindow(core::windows::PrintFieldChooser, this);
    } else if (key == QLatin1String("TabToExcel")) {
        const db::Recordset& rs = DBGrid1->recordset();
        h.ExportSql = {rs.sql(), rs.params()};
        core::openRegisteredWindow(core::windows::ExcelExportRunner, this);
    } else if (key == QLatin1String("add")) {
        core::RunCalculator();
    } else if (key == QLatin1String("quit")) {
        Toolbar2->press(QStringLiteral("NO"));
    }
}

// ---- the import ----

void ImportStoreReturns(QWidget* owner) {
    if (!core::requireFullRights()) return;
    auto& s = core::session();
    const QString folder = core::ChooseFolder(owner, QStringLiteral("请选择要读入数据的文件夹:"));
    if (folder.isEmpty()) return;
    const QString path = packagePath(folder);
    if (!os::fileExists(path))
        return refuse(QStringLiteral("在目录：") + folder +
                      QStringLiteral("下没有找到分店发回的商品退库数据！"));

    // The file is read through a private copy; the company and the tables are checked first.
    auto opened = exchange::ReceivedPackage::open(path, core::storeReturnPackage(), s.CompanyName,
                                                  QStringLiteral("退回商品数据的单位是“"));
    if (auto* refusal = std::get_if<exchange::PackageRefusal>(&opened)) return refuse(refusal->message);
    auto package = std::move(std::get<std::unique_ptr<exchange::ReceivedPackage>>(opened));
    db::Database& db = *s.Db;
    try {
        QFile::remove(QDir(folder).filePath(SafetyCopyName));
        QFile::copy(path, QDir(folder).filePath(SafetyCopyName));

        const StoreReturnSlip asSent = ReturnSlipOf(*package);
        if (!core::ask(QStringLiteral("这是“") + package->sender(core::SenderCompany).toString() +
                       QStringLiteral("”的“") + asSent.fromWarehouse +
                       QStringLiteral("”门店退回总店的商品数据，你确定接收吗？")))
            return;

        // Head office's renames since the shop's last receipt, run on the copy so that the products and
        // warehouses carry their current names.
        {
            auto copy = package->openCopyForWriting();
            const auto entries = exchange::ChangeLogAbove(db, tables::MasterDataChangeLog,
                                                          package->sender(core::SenderLogNumber).toString());
            const exchange::ReplayResult replay =
                exchange::ReplayChangeLog(*copy, entries, exchange::ReturnsFileScope());
            if (replay.refused) return refuse(replay.message);
        }
        if (auto refusal = ReturnShapeRefusal(db, *package)) return refuse(*refusal);
        if (ReturnAlreadyReceived(db, ReturnSlipOf(*package)))
            return refuse(QStringLiteral("此退库单已接收过！不能重复接收！"));
        if (!ReturnTransferNumber(db)) return refuse(TransferNumbersUsedText);

        bool accepted = false;
        {
            StoreReturnsPreview preview(owner, *package);
            ui::showModal(&preview);
            accepted = preview.ReturnAccepted;
        }
        if (!accepted) return;

        const auto outcome = core::RunGuardedChange(
            db, [&](db::Database& d) { BookStoreReturn(d, *package, s.WorkDate); },
            stock::productsToCheck(stagedProducts(db)), bookingTexts());
        if (outcome != core::GuardedChangeOutcome::Done) return;
    } catch (const db::DbError& e) {
        if (e.code() == db::DiskFull)
            refuse(QStringLiteral("接收数据失败,磁盘") + os::driveOf(s.DataPath) +
                   QStringLiteral("的空间的不足!"));
        return refuse(FailedText);
    }
    package.reset();
    core::tell(QStringLiteral("已成功接收了分店退回的商品数据！"), ui::Icon::Exclamation);
    exchange::RemoveReceivedFile(path);
    exchange::RemoveReceivedFile(QDir(folder).filePath(SafetyCopyName));
    core::handOver().ChosenFolder.clear();
}

} // namespace documents
