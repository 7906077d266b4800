// Opens a company as the program does and runs a user's session under the crash journal, killed (SIGKILL)
// just before its n-th write to a file of the engine (see beforeWrite), counted from the end of the load;
// n 0 runs the session whole.
//   journal_child <program folder> <company> <scenario> <n>
// The scenarios:
// - "session": a sale of two lines entered in the stock-out window (picked, quantity, price, one line
//   deleted, the window left by its exit button), then a category rename; "sale" stops before the rename;
//   "settle" only opens the window and leaves it, so that what opening alone writes is in the books before
//   the test takes them.
// - "sales-import", "returns-import": a shop's sales or returns file in "<program folder>/交换" taken in
//   through its preview.
// - "transfer-receipt": the shop's receipt of head office's transfer in "<program folder>/交换", both
//   questions answered yes (the store edition).
// - "sales-slip": a sale of 0.7 screws at 3 entered in the shop's sales slip (picked from the stock list,
//   quantity, price), the window then closed (the store edition).
// - "return-send": the shop's goods-return slip 000000001 sent from its window into
//   "<program folder>/交换", the window then closed (the store edition).
// - "record-change", "record-add": the warehouse 一号店 renamed 一号门店, or 三号店 added, in the record
// entry
//   dialog.
#include "catalogue/category_changes.h"
#include "catalogue/product_pick.h"
#include "company/company_bootstrap.h"
#include "core/edition.h"
#include "core/hand_over.h"
#include "core/product_key.h"
#include "core/session.h"
#include "core/window_openers.h"
#include "dialogs/folder_chooser.h"
#include "dialogs/received_file_preview.h"
#include "documents/slip_window.h"
#include "imports/store_returns_import_window.h"
#include "imports/store_sales_import_window.h"
#include "masterdata/record_entry_dialog.h"
#include "platform/db/database.h"
#include "platform/os/program.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/scripted_prompts.h"
#include "stock/stock_distribution.h"
#include "stock/warehouse_stock.h"
#include "stockout/stock_out_document.h"
#include "store/return_slip.h"
#include "store/sales_slip.h"
#include "store/transfer_receipt_window.h"
#include "tests/support/child_company.h"
#include "tests/support/folder_choice.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

long writesLeft = 0; // 0: never killed

// A kill point: each truncate and unlink, and the first and second write of each run of writes into one
// file (nothing of the run written, part of it written); the rest of a run behaves as its second write.
int lastFd = -1;
int runLength = 0;

void beforeWrite(int fd) {
    if (fd >= 0 && fd == lastFd) {
        if (++runLength > 2) return;
    } else {
        lastFd = fd;
        runLength = 1;
    }
    if (writesLeft > 0 && --writesLeft == 0) ::raise(SIGKILL);
}

// The engine's own system calls that change a file, counted.
sqlite3_syscall_ptr realWrite, realPwrite, realPwrite64, realFtruncate, realUnlink;

ssize_t countedWrite(int fd, const void* b, size_t n) {
    beforeWrite(fd);
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(realWrite)(fd, b, n);
}
ssize_t countedPwrite(int fd, const void* b, size_t n, off_t o) {
    beforeWrite(fd);
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(realPwrite)(fd, b, n, o);
}
ssize_t countedPwrite64(int fd, const void* b, size_t n, off64_t o) {
    beforeWrite(fd);
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(realPwrite64)(fd, b, n, o);
}
int countedFtruncate(int fd, off_t n) {
    beforeWrite(-1);
    return reinterpret_cast<int (*)(int, off_t)>(realFtruncate)(fd, n);
}
int countedUnlink(const char* path) {
    beforeWrite(-1);
    return reinterpret_cast<int (*)(const char*)>(realUnlink)(path);
}

void hook(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr& real, sqlite3_syscall_ptr counted) {
    real = vfs->xGetSystemCall(vfs, name);
    if (real) vfs->xSetSystemCall(vfs, name, counted);
}

void countWrites() {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    hook(vfs, "write", realWrite, reinterpret_cast<sqlite3_syscall_ptr>(&countedWrite));
    hook(vfs, "pwrite", realPwrite, reinterpret_cast<sqlite3_syscall_ptr>(&countedPwrite));
    hook(vfs, "pwrite64", realPwrite64, reinterpret_cast<sqlite3_syscall_ptr>(&countedPwrite64));
    hook(vfs, "ftruncate", realFtruncate, reinterpret_cast<sqlite3_syscall_ptr>(&countedFtruncate));
    hook(vfs, "unlink", realUnlink, reinterpret_cast<sqlite3_syscall_ptr>(&countedUnlink));
}

void press(documents::DocumentWindow& w, int row, const QString& field) {
    const int column = w.DBGrid1->fieldColumn(field);
    w.DBGrid1->setCurrentRow(row, column);
    emit w.DBGrid1->buttonClick(column);
}

// A shop's file taken in: the folder chosen, every question answered yes, the preview accepted.
void takeIn(ui::ScriptedPrompts& prompts, bool sales) {
    const QString folder = os::programFolder() + QStringLiteral("/交换");
    dialogs::setDriveLister([] { return QStringList{os::programFolder()}; });
    ui::ModalScript modals;
    testing_support::chooserGives(modals, folder);
    modals.on(sales ? QStringLiteral("Form9") : QStringLiteral("Form14"), [](QDialog& d) {
        static_cast<dialogs::ReceivedFilePreview&>(d).Toolbar1->press(QStringLiteral("OK"));
    });
    prompts.yes();
    if (sales) prompts.yes();
    (sales ? imports::ImportStoreSales : imports::ImportStoreReturns)(nullptr, dialogs::ChooseFolder);
}

// The shop's receipt: 接收数据 pressed in the receive window, both questions answered yes.
void receiveTransfer(ui::ScriptedPrompts& prompts) {
    const QString folder = os::programFolder() + QStringLiteral("/交换");
    ui::ModalScript modals;
    modals.on(QStringLiteral("Form2"), [](QDialog& d) {
        static_cast<dialogs::ReceivedFilePreview&>(d).Toolbar1->press(QStringLiteral("OK"));
    });
    prompts.yes().yes();
    store::OpenTransferReceipt(nullptr, [folder](QWidget*, const QString&) { return folder; });
}

// A sale entered in the shop's sales slip: cash sale, the person, a line, its product picked from the stock
// list, its quantity and price typed.
void sellAtTheShop(core::Session& s, ui::ScriptedPrompts& prompts) {
    core::registerLinePicker(
        QStringLiteral("WarehouseStockList"), [&s](QWidget*, core::DocumentLineTarget& line) {
            const auto keys =
                stock::keysOf(*s.Db, QStringLiteral("SELECT * FROM 产品明细 WHERE 产品名称='螺丝'"));
            // The child is killed during one of the pick's writes; what it comes to is never read.
            stock::WriteProductIntoLine(*s.Db, line, *line.currentLineRowId(), keys.front());
        });
    store::SalesSlip w;
    w.show();
    w.Check1->click();
    w.Text1[3]->setText(QStringLiteral("张三"));
    w.Toolbar1->press(QStringLiteral("append2"));
    const int row = w.DBGrid1->currentRow();
    press(w, row, QStringLiteral("产品名称"));
    prompts.type(QStringLiteral("0.7")).type(QStringLiteral("3"));
    press(w, row, QStringLiteral("数量"));
    press(w, row, QStringLiteral("单价"));
    w.close();
}

// The shop's goods-return slip found by its number and sent by 发送, the question answered yes; then the
// window closed.
void sendReturn(ui::ScriptedPrompts& prompts) {
    const QString folder = os::programFolder() + QStringLiteral("/交换/");
    documents::SlipWindow w(nullptr, store::StoreReturnSlipLayout([folder](documents::SlipWindow& s) {
                                store::SendStoreReturnFromSlip(s, [folder](QWidget*, const QString&) { return folder; });
                            }));
    w.show();
    prompts.type(QStringLiteral("000000001"));
    w.Toolbar1->press(QStringLiteral("append4"));
    prompts.yes();
    w.Toolbar2->press(QStringLiteral("OK"));
    w.close();
}

// A warehouse renamed (`change`) or added through the record entry dialog and its 确定.
void enterWarehouse(core::Session& s, bool change) {
    core::handOver().RecordTable = QStringLiteral("仓库档案");
    core::handOver().RecordModifyMode = change;
    std::optional<qint64> row;
    if (change)
        row = s.Db->scalar(QStringLiteral("SELECT rowid FROM 仓库档案 WHERE 仓库名称='一号店'")).toLongLong();
    masterdata::RecordEntryDialog d(nullptr, row);
    d.show();
    d.Text1[1]->setText(change ? QStringLiteral("一号门店") : QStringLiteral("三号店"));
    d.Toolbar1->press(QStringLiteral("OK"));
}

bool stockOutSession(core::Session& s, ui::ScriptedPrompts& prompts, const QString& mode) {
    const bool sale = mode != QStringLiteral("settle");
    const bool rename = mode == QStringLiteral("session");

    // The catalogue's pick: the product chosen by name.
    QString picked;
    core::registerLinePicker(
        QStringLiteral("ProductCatalogue"), [&](QWidget*, core::DocumentLineTarget& line) {
            const auto r =
                s.Db->rows(QStringLiteral("SELECT 一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,"
                                          "规格型号,单位 FROM 产品明细 WHERE 产品名称=?"),
                           {picked})
                    .front();
            const core::ProductKey key{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                                       r[4].toString(), r[5].toString(), r[6].toString(), r[7].toString()};
            // The child is killed during one of the pick's writes; what it comes to is never read.
            (void)catalogue::PickProductIntoDocument(*s.Db, key, line);
        });
    {
        stockout::StockOutDocument w;
        w.show();
        if (sale) {
            w.Text1[0]->setText(QStringLiteral("乙商店"));
            w.Text1[3]->setText(QStringLiteral("张三"));
            w.Text1[4]->setText(QStringLiteral("主仓库"));
            struct Line {
                const char *name, *quantity, *price;
            };
            for (const Line& l : {Line{"螺丝", "2.35", "6.1"}, Line{"垫圈", "0.7", "3"}}) {
                w.Toolbar1->press(QStringLiteral("append2"));
                const int row = w.DBGrid1->currentRow();
                picked = QString::fromUtf8(l.name);
                press(w, row, QStringLiteral("产品名称"));
                prompts.type(QString::fromUtf8(l.quantity)).type(QString::fromUtf8(l.price));
                press(w, row, QStringLiteral("数量"));
                press(w, row, QStringLiteral("单价"));
            }
            // The first line deleted from the line menu: its quantity goes back into stock.
            prompts.yes();
            w.DBGrid1->setCurrentRow(0, w.DBGrid1->fieldColumn(QStringLiteral("产品名称")));
            w.DeleteStockOutLine();
        }
        w.Toolbar1->press(QStringLiteral("append3"));
    }
    return !rename || catalogue::RenameCategory(*s.Db, {QStringLiteral("五金")}, QStringLiteral("金属件"),
                                                true, s.WorkDate) == catalogue::ChangeOutcome::Done;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 5) return 2;
    const QString mode = QString::fromLocal8Bit(argv[3]);
    ui::ScriptedPrompts prompts;
    const bool shop = mode == QStringLiteral("transfer-receipt") || mode == QStringLiteral("return-send") ||
                      mode == QStringLiteral("sales-slip");
    if (shop) core::setEdition(core::Edition::store());
    auto& s = testing_support::startChildSession(argv[1], argv[2], QDate(2024, 5, 9), [](int) {
        std::fprintf(stderr, "the program ended\n");
        std::_Exit(3);
    });
    s.OperatorName = QStringLiteral("张三");
    s.OperatorLevel = QStringLiteral("1");
    if (shop) s.DataPath = os::programFolder() + u'/' + core::edition().dataFolderName + u'/';
    s.StockOutTable = QStringLiteral("发出存货");
    core::handOver().DocTypeName = QStringLiteral("销售出库单");
    if (!company::LoadCompanyDatabase()) return 3;
    countWrites();
    writesLeft = std::atol(argv[4]);

    if (mode.endsWith(QStringLiteral("-import")))
        takeIn(prompts, mode == QStringLiteral("sales-import"));
    else if (mode == QStringLiteral("transfer-receipt"))
        receiveTransfer(prompts);
    else if (mode == QStringLiteral("return-send"))
        sendReturn(prompts);
    else if (mode == QStringLiteral("sales-slip"))
        sellAtTheShop(s, prompts);
    else if (mode.startsWith(QStringLiteral("record-")))
        enterWarehouse(s, mode == QStringLiteral("record-change"));
    else if (!stockOutSession(s, prompts, mode))
        return 4;
    if (prompts.unused() != 0 || !prompts.unanswered().isEmpty()) {
        std::fprintf(stderr, "prompts: %s\n", qPrintable(prompts.texts().join(u'\n')));
        return 5;
    }
    std::printf("done\n");
    return 0;
}
