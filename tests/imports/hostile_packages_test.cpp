// Packages made by both programs' own sends and then changed with the database tool: every reader refuses a
// value no window could have written before it shows, asks or copies anything, naming the file, the slip
// and the field; the books and the received file stay byte for byte as they were.
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/exchange_packages.h"
#include "core/edition.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "exchange/package_reader.h"
#include "exchange/transfer_send.h"
#include "hqshell/hq_shell.h"
#include "hqshell/hq_tables.h"
#include "imports/shop_file_preview.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shell.h"
#include "platform/os/settings_file.h"
#include "platform/ui/keyed_toolbar.h"
#include "store/return_slip_rules.h"
#include "store/sales_sending.h"
#include "store/store_shell.h"
#include "store/transfer_receipt_window.h"
#include "tests/store/exchange_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_watch.h"
#include "tests/support/interposed/before_open.h"
#include "tests/support/table_rows.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace core;
using namespace company;
namespace columns = core::columns;
namespace tables = core::tables;

namespace {

using testing_support::bytesOf;

QByteArray sha256Of(const QString& path) {
    return QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256);
}

const QString Company = QStringLiteral("甲公司");
const QString Shop = QStringLiteral("一号店");
const QString TransferFile = QStringLiteral("调拔到门店的数据.mdb");
const QString SalesFile = QStringLiteral("发回销售数据.mdb");
const QString ReturnsFile = QStringLiteral("调拔回总店的商品数据.mdb");

// The values no window writes, as SQL.
const QString Infinite = QStringLiteral("1e309");
const QString Huge = QStringLiteral("-1e300");
const QString Negative = QStringLiteral("-50");
const QString Text = QStringLiteral("'abc'");
const QString Null = QStringLiteral("NULL");
const QString LongKey = QStringLiteral("'%1'").arg(QString(256, u'螺'));
const QString NoSuchDay = QStringLiteral("'2026-02-30'");

QString onSlip(const QString& file, const QString& slip, const QString& field) {
    return QStringLiteral("数据文件“%1”中的%2有不正确的%3，不能接收！").arg(file, slip, field);
}
QString inTable(const QString& file, const QString& table, const QString& field) {
    return QStringLiteral("数据文件“%1”的“%2”表中有不正确的%3，不能接收！").arg(file, table, field);
}

// A pipe watched from the moment it is made: any open of it or read from it, however short and whenever it
// comes, is seen. No program writes into it, so a reader that opens it waiting for a writer would wait for
// ever: a writer looks in every few seconds and lets such a reader go, and the pipe tells it waited.
class WatchedPipe {
  public:
    explicit WatchedPipe(const QString& path) : fifo_(QFile::encodeName(path)) {
        if (::mkfifo(fifo_.constData(), 0600) != 0) return;
        watch_ = std::make_unique<testing_support::FileWatch>(path, IN_OPEN | IN_ACCESS);
        if (!watch_->isValid()) return;
        writer_ = std::thread([this] {
            std::unique_lock lock(m_);
            // Opened without waiting, a writer finds the pipe open only while a reader holds it.
            while (!cv_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; }))
                if (const int fd = ::open(fifo_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
                    waited_ = true;
                    ::close(fd);
                }
        });
    }
    ~WatchedPipe() { (void)opened(); }
    WatchedPipe(const WatchedPipe&) = delete;
    WatchedPipe& operator=(const WatchedPipe&) = delete;
    bool made() const { return writer_.joinable(); }
    // Whether anyone opened or read the pipe since it was made.
    bool opened() {
        end();
        for (const auto& e : watch_ ? watch_->events() : std::vector<testing_support::FileWatch::Event>{})
            if (e.mask & (IN_OPEN | IN_ACCESS)) opened_ = true;
        return opened_;
    }
    // Whether a reader waited on the pipe for a writer until the writer came.
    bool waited() {
        end();
        return waited_;
    }

  private:
    void end() {
        if (!writer_.joinable()) return;
        {
            const std::lock_guard lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        writer_.join();
    }
    QByteArray fifo_;
    std::unique_ptr<testing_support::FileWatch> watch_;
    bool opened_ = false;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    bool waited_ = false;
    std::thread writer_;
};

// One field of the package's last row of a table, and the refusal that value gets.
struct Case {
    QString table;
    QString column;
    QString value;
    QString message;
};

// A change made to a package's file, and the refusal it gets.
struct Change {
    QString what;
    std::function<void(db::Database&)> make;
    QString message;
};

class HostilePackagesTest : public ExchangeTest {
  protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        kept = programFolder() + QStringLiteral("/kept");
        QDir().mkpath(kept);
    }
    // The three packages, each written by its program's own send: head office's transfers 000000001 (which
    // the shop takes in) and 000000002, then the shop's sales (a sale and a return slip) and its return slip.
    void sendPackages() {
        openHeadOffice(Company);
        db::Database& hq = *session().Db;
        testing_support::insertFilledRow(hq, tables::Categories, {{columns::CategoryLevel1, "五金"}});
        for (const char* w : {"总仓", "一号店"})
            testing_support::insertFilledRow(hq, tables::Warehouses, {{columns::WarehouseName, w}});
        for (const auto& [name, q] : {std::pair{"螺丝", 10.0}, std::pair{"螺母", 5.0}}) {
            const testing_support::Cells key{{columns::CategoryLevel1, "五金"},
                                             {columns::ProductName, name},
                                             {columns::Specification, "M6"},
                                             {columns::Unit, "个"}};
            testing_support::Cells product = key, receipt = key;
            product.insert(product.end(),
                           {{columns::Quantity, q}, {columns::UnitPrice, 2}, {columns::TotalPrice, 2 * q}});
            testing_support::insertFilledRow(hq, tables::Products, product);
            receipt.insert(receipt.end(), {{columns::StockInNumber, "2026030001"},
                                           {columns::WarehouseName, "总仓"},
                                           {columns::Quantity, q}});
            testing_support::insertFilledRow(hq, tables::StockInLines, receipt);
        }
        testing_support::insertFilledRow(
            hq, tables::MasterDataChangeLog,
            {{columns::LogNumber, "00000001"},
             {columns::ChangedTable, "仓库档案"},
             {columns::ChangeStatement, "UPDATE 仓库档案 SET 仓库名称='北库' WHERE 仓库名称='南库'"},
             {columns::Executed, "否"},
             {columns::CreatedAt, QDate(2026, 3, 1)}});
        exchange::FixMainWarehouse(hq, "总仓");
        exchange::EnsureConfirmationRow(hq, Shop, session().WorkDate);
        for (const auto& [number, name, q] :
             {std::tuple{"000000001", "螺丝", 2.35}, std::tuple{"000000001", "螺母", 0.7},
              std::tuple{"000000002", "螺丝", 0.1}, std::tuple{"000000002", "螺母", 0.7}})
            testing_support::insertSlipLine(hq, {.number = number,
                                                 .date = QDate(2026, 3, 4),
                                                 .from = "总仓",
                                                 .to = Shop,
                                                 .product = name,
                                                 .quantity = q});
        for (const char* number : {"000000001", "000000002"})
            keep(exchange::SendTransfer(hq, {session().DatabasePath, folder, number, Shop, Company}),
                 QStringLiteral("transfer") + number);
        closeHeadOffice();

        // The shop takes in the first transfer with its receive window.
        ASSERT_TRUE(loadShop(Company));
        ASSERT_TRUE(QFile::copy(kept + "/transfer000000001", inFolder(TransferFile)));
        modals.on("Form2", [](QDialog& d) {
            static_cast<store::TransferReceiptWindow&>(d).Toolbar1->press(QStringLiteral("OK"));
        });
        prompts.yes().yes();
        store::OpenTransferReceipt(nullptr, [this](QWidget*, const QString&) { return folder; });
        ASSERT_EQ(prompts.last(), "数据已成功接收！");
        modals.off("Form2");
        db::Database& shop = *session().Db;
        for (const auto& [number, name, q] :
             {std::tuple{"XS00000001", "螺丝", 0.7}, std::tuple{"XS00000002", "螺母", -0.1}})
            testing_support::insertFilledRow(shop, tables::SalesLines,
                                             {{columns::CategoryLevel1, "五金"},
                                              {columns::SalesNumber, number},
                                              {columns::Buyer, "乙商店"},
                                              {columns::ProductName, name},
                                              {columns::Specification, "M6"},
                                              {columns::Unit, "个"},
                                              {columns::Quantity, q},
                                              {columns::UnitPrice, 2.5},
                                              {columns::TotalPrice, q * 2.5},
                                              {columns::SalesDate, QDate(2026, 3, 5)},
                                              {columns::WarehouseName, Shop},
                                              {columns::HandledBy, "张三"},
                                              {columns::StockOutKind, q < 0 ? "销售退回" : "销售出库"}});
        prompts.yes();
        store::SendSalesToHeadOffice(nullptr, [this](QWidget*, const QString&) { return folder; });
        ASSERT_EQ(prompts.last(), "数据发送成功！");
        keep(inFolder(SalesFile), "sales");
        testing_support::insertSlipLine(shop, {.number = "000000001",
                                               .date = QDate(2026, 3, 5),
                                               .from = Shop,
                                               .to = "总仓",
                                               .product = "螺丝",
                                               .quantity = 1.1,
                                               .handledBy = "李四",
                                               .numberColumn = columns::ReturnNumber});
        const store::StoreReturnSend send{session().DatabasePath, folder, "000000001", Company};
        ASSERT_EQ(store::SendStoreReturn(shop, send).outcome, store::StoreReturnSendResult::Outcome::Sent);
        keep(inFolder(ReturnsFile), "returns");
        session().closeDatabases();
        prompts.clear();
    }
    // Head office's two imports of a shop's file.
    struct Import {
        QString package, file, safetyCopy, entry, form;
        int questions;
        QString done, ended;
        QString table; // the file's table whose lines are booked (a commercial company's)
    };
    static std::vector<Import> importsRun() {
        return {
            {"sales", SalesFile, "发回销售数据备份.mdb", "Door_Data_GoIn_Sale", "Form9", 2,
             "该门店的销售数据已成功接收！", "接收门店销售数据失败,本系统将自动退出，请重登陆后再试一次！",
             tables::StockOutLines},
            {"returns", ReturnsFile, "调拔回总店的商品数据备份.mdb", "Door_Data_GoIn_Ware", "Form14", 1,
             "已成功接收了分店退回的商品数据！",
             "接收门店退库数据失败,本系统将自动退出，请重登陆后再试一次！", tables::TransferSlips},
        };
    }
    // The kept package, after `change` to its file, taken in from head office's main window `w` with its
    // questions answered and its preview accepted; what was told last.
    QString importAccepted(mainwindow::MainWindow& w, const Import& c,
                           const std::function<void(db::Database&)>& change = {}) {
        EXPECT_TRUE(QFile::copy(kept + u'/' + c.package, inFolder(c.file)));
        if (change)
            change(*db::Database::open(inFolder(c.file), os::databasePassword(),
                                       db::Database::Mode::OpenExisting));
        modals.on(c.form, [](QDialog& d) {
            static_cast<imports::ShopFilePreview&>(d).Toolbar1->press(QStringLiteral("OK"));
        });
        prompts.clear();
        for (int i = 0; i < c.questions; ++i)
            prompts.yes();
        w.item(c.entry)->trigger();
        modals.off(c.form);
        return prompts.last();
    }
    // The import from head office's main window, its kept package in the folder: while its preview shows,
    // `meanwhile` acts in the folder and the stock changes underneath, so that the booking's stock check
    // fails and the program ends. What was told after the questions, with the received file's bytes as
    // read in `sent`; the flag is left "0".
    QStringList importFailingItsStockCheck(const Import& c, const std::function<void()>& meanwhile,
                                           QByteArray& sent) {
        const QStringList told = importWhileThePreviewShows(c, meanwhile, Booking::Fails, sent);
        EXPECT_EQ(ReadModifyFlag(core::edition().journalFlagTable), "0");
        return told;
    }
    enum class Booking { Fails, Succeeds };
    // The same, the stock changed underneath only when the booking is to fail; a booking that succeeds
    // leaves the flag "1" and the program going.
    QStringList importWhileThePreviewShows(const Import& c, const std::function<void()>& meanwhile,
                                           Booking booking, QByteArray& sent) {
        const QString received = inFolder(c.file);
        EXPECT_TRUE(QFile::copy(kept + u'/' + c.package, received));
        sent = bytesOf(received);
        openHeadOfficeShell();
        mainwindow::MainWindow w;
        chooseFolder();
        modals.on(c.form, [&](QDialog& d) {
            meanwhile();
            if (booking == Booking::Fails)
                session().Db->exec("UPDATE 产品明细 SET 数量=数量+0.1 WHERE 产品名称='螺丝'");
            static_cast<imports::ShopFilePreview&>(d).Toolbar1->press(QStringLiteral("OK"));
        });
        prompts.clear();
        for (int i = 0; i < c.questions; ++i)
            prompts.yes();
        const int ends = programEnds;
        const qsizetype shown = modals.opened().count(c.form);
        w.item(c.entry)->trigger();
        modals.off(c.form);
        EXPECT_EQ(modals.opened().count(c.form), shown + 1);
        if (booking == Booking::Fails) {
            EXPECT_EQ(programEnds, ends + 1);
        } else {
            EXPECT_EQ(programEnds, ends);
            EXPECT_EQ(ReadModifyFlag(core::edition().journalFlagTable), "1");
        }
        return prompts.texts().mid(c.questions);
    }
    // The import from head office's main window, its kept package in the folder: `meanwhile` acts in the
    // folder at the very open that copies the received file for its safety copy (its first open once the
    // crash journal's copy is taken), after every look taken at it. What was told; nothing booked, the
    // preview never shown and the flag "1".
    QStringList importWhileItsSafetyCopyOpensIt(const Import& c, const std::function<void()>& meanwhile) {
        const QString received = inFolder(c.file);
        EXPECT_TRUE(QFile::copy(kept + u'/' + c.package, received));
        openHeadOfficeShell();
        mainwindow::MainWindow w;
        chooseFolder();
        const QByteArray journal = QFile::encodeName(JournalFolder() + u'/');
        const QByteArray file = QFile::encodeName(received);
        bool journalCopied = false, moved = false;
        prompts.clear();
        const int ends = programEnds;
        const qsizetype shown = modals.opened().count(c.form);
        const auto lines = [&] {
            return session().Db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(c.table)).toInt();
        };
        const int booked = lines();
        {
            const testing_support::BeforeOpen atOpen([&](const QByteArray& path) {
                if (path.startsWith(journal)) {
                    journalCopied = true;
                } else if (journalCopied && !moved && path == file) {
                    moved = true;
                    meanwhile();
                }
            });
            w.item(c.entry)->trigger();
        }
        EXPECT_TRUE(moved) << "the received file was not opened after the journal copy";
        EXPECT_EQ(modals.opened().count(c.form), shown);
        EXPECT_EQ(programEnds, ends);
        EXPECT_EQ(ReadModifyFlag(core::edition().journalFlagTable), "1");
        EXPECT_EQ(lines(), booked);
        return prompts.texts();
    }
    // Head office's books under its own shell, its windows registered, as its main opens them.
    void openHeadOfficeShell() {
        openHeadOffice(Company);
        hqshell::registerWindows();
        mainwindow::setShell(hqshell::hqShell());
    }
    // The next start puts the books back.
    void restartHeadOffice() {
        closeHeadOffice();
        openHeadOffice(Company);
        EXPECT_EQ(ReadModifyFlag(core::edition().journalFlagTable), "1");
        closeHeadOffice();
    }

    // Moves a package out of the exchange folder under a name of its own.
    void keep(const QString& path, const QString& name) {
        ASSERT_TRUE(QFile::rename(path, kept + u'/' + name));
    }
    QString inFolder(const QString& file) const { return QDir(folder).filePath(file); }

    // Each case on a fresh copy of the kept package: the value written into the last row of the table,
    // then `read` run through the program's own menu entry. Refused with the case's message alone, the
    // window `form` never shown, and the company file and the received file byte-identical.
    void expectRefused(const QString& package, const QString& file, const std::vector<Case>& cases,
                       const QString& form, const std::function<void()>& read) {
        std::vector<Change> changes;
        for (const Case& c : cases)
            changes.push_back({(c.table + u'.' + c.column + u'=' + c.value.left(12)),
                               [c](db::Database& f) {
                                   ASSERT_EQ(f.exec(QStringLiteral("UPDATE %1 SET %2=%3 WHERE rowid=(SELECT "
                                                                   "max(rowid) FROM %1)")
                                                        .arg(db::Database::quote(c.table),
                                                             db::Database::quote(c.column), c.value)),
                                             1);
                               },
                               c.message});
        expectRefused(package, file, changes, form, read);
    }
    // The same with any change made to the package's file.
    void expectRefused(const QString& package, const QString& file, const std::vector<Change>& changes,
                       const QString& form, const std::function<void()>& read) {
        for (const Change& c : changes) {
            SCOPED_TRACE(c.what.toStdString());
            const QString path = inFolder(file);
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(kept + u'/' + package, path));
            {
                auto f = db::Database::open(path, os::databasePassword(), db::Database::Mode::OpenExisting);
                c.make(*f);
            }
            const QByteArray received = bytesOf(path), books = bytesOf(session().DatabasePath);
            const qsizetype shown = modals.opened().count(form);
            prompts.clear();
            read();
            EXPECT_EQ(prompts.texts(), QStringList{c.message});
            EXPECT_EQ(modals.opened().count(form), shown);
            EXPECT_TRUE(bytesOf(session().DatabasePath) == books) << "the books changed";
            EXPECT_TRUE(bytesOf(path) == received) << "the received file changed";
            EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{file}) << "no safety copy";
            EXPECT_EQ(ReadModifyFlag(core::edition().journalFlagTable), "1");
        }
        QFile::remove(inFolder(file));
    }

    QString kept;
};

TEST_F(HostilePackagesTest, EveryReaderRefusesAValueNoWindowWritesBeforeAnythingChanges) {
    sendPackages();

    // The shop's receipt of transfer 000000002 (its last line: 0.7 nuts; the shop holds 0.7).
    const QString transfer = company::package_tables::TransferSlips;
    const auto transferLine = [](const QString& field) {
        return onSlip(TransferFile, QStringLiteral("调拔单“000000002”"), field);
    };
    ASSERT_TRUE(loadShop(Company));
    {
        mainwindow::setShell(store::storeShell());
        mainwindow::MainWindow w;
        chooseFolder();
        expectRefused(
            "transfer000000002", TransferFile,
            {
                {transfer, columns::Quantity, Infinite,
                 "数据文件“调拔到门店的数据.mdb”中的调拔单“000000002”有不正确的数量，不能接收！"},
                {transfer, columns::Quantity, Huge, transferLine(columns::Quantity)},
                {transfer, columns::Quantity, "1e300", transferLine(columns::Quantity)},
                {transfer, columns::Quantity, Negative,
                 "不能接收此次数据！调拔单“000000002”从门店调出商品“螺母 M6 "
                 "个”50.00个，门店的库存量只有0.70个！"},
                {transfer, columns::Quantity, Text, transferLine(columns::Quantity)},
                {transfer, columns::Quantity, Null, transferLine(columns::Quantity)},
                {transfer, columns::ProductName, LongKey, transferLine(columns::ProductName)},
                {transfer, columns::TransferDate, NoSuchDay, transferLine(columns::TransferDate)},
                {transfer, columns::TransferNumber, LongKey,
                 inTable(TransferFile, transfer, columns::TransferNumber)},
                {package_tables::Categories, columns::CategoryLevel1, LongKey,
                 inTable(TransferFile, package_tables::Categories, columns::CategoryLevel1)},
                {package_tables::DecimalPattern, columns::Places, Text,
                 inTable(TransferFile, package_tables::DecimalPattern, columns::Places)},
                {package_tables::MasterDataChangeLog, columns::CreatedAt, NoSuchDay,
                 inTable(TransferFile, package_tables::MasterDataChangeLog, columns::CreatedAt)},
                {package_tables::MasterDataChangeLog, columns::LogNumber, LongKey,
                 inTable(TransferFile, package_tables::MasterDataChangeLog, columns::LogNumber)},
                {package_tables::ReceiptConfirmations, columns::ReceiptDate, Huge,
                 inTable(TransferFile, package_tables::ReceiptConfirmations, columns::ReceiptDate)},
                {package_tables::ReceiptConfirmations, columns::ReceiptNumber, LongKey,
                 inTable(TransferFile, package_tables::ReceiptConfirmations, columns::ReceiptNumber)},
            },
            "Form2", [&w] { w.item("System_SetData_OneDoorData_GetData")->trigger(); });
        // The transfer as sent goes in.
        ASSERT_TRUE(QFile::copy(kept + "/transfer000000002", inFolder(TransferFile)));
        modals.on("Form2", [](QDialog& d) {
            static_cast<store::TransferReceiptWindow&>(d).Toolbar1->press(QStringLiteral("OK"));
        });
        prompts.clear();
        prompts.yes();
        w.item("System_SetData_OneDoorData_GetData")->trigger();
        EXPECT_EQ(prompts.last(), "数据已成功接收！");
        modals.off("Form2");
    }
    session().closeDatabases();

    // Head office's imports from its main window.
    openHeadOfficeShell();
    mainwindow::MainWindow w;
    chooseFolder();
    const QString sales = tables::StockOutLines; // the table a commercial company books
    const auto salesLine = [](const QString& field) {
        return onSlip(SalesFile, QStringLiteral("销售单“XS00000002”"), field);
    };
    expectRefused(
        "sales", SalesFile,
        {
            {sales, columns::Quantity, Infinite, salesLine(columns::Quantity)},
            {sales, columns::Quantity, Huge, salesLine(columns::Quantity)},
            {sales, columns::UnitPrice, Negative, salesLine(columns::UnitPrice)},
            {sales, columns::UnitPrice, "2e12", salesLine(columns::UnitPrice)},
            {sales, columns::TotalPrice, Infinite, salesLine(columns::TotalPrice)},
            {sales, columns::Quantity, Text, salesLine(columns::Quantity)},
            {sales, columns::Quantity, Null, salesLine(columns::Quantity)},
            {sales, columns::ProductName, LongKey, salesLine(columns::ProductName)},
            {sales, columns::SalesDate, NoSuchDay, salesLine(columns::SalesDate)},
            {tables::SalesLines, columns::Quantity, Text, salesLine(columns::Quantity)},
            {SenderTable, SenderLogNumber, LongKey, inTable(SalesFile, SenderTable, SenderLogNumber)},
        },
        "Form9", [&w] { w.item("Door_Data_GoIn_Sale")->trigger(); });

    const QString returned = tables::TransferSlips;
    const auto returnLine = [](const QString& field) {
        return onSlip(ReturnsFile, QStringLiteral("退库单“000000001”"), field);
    };
    expectRefused("returns", ReturnsFile,
                  {
                      {returned, columns::Quantity, Infinite, returnLine(columns::Quantity)},
                      {returned, columns::Quantity, Huge, returnLine(columns::Quantity)},
                      {returned, columns::Quantity, Negative, returnLine(columns::Quantity)},
                      {returned, columns::Quantity, "2e12", returnLine(columns::Quantity)},
                      {returned, columns::Quantity, Text, returnLine(columns::Quantity)},
                      {returned, columns::Quantity, Null, returnLine(columns::Quantity)},
                      {returned, columns::ProductName, LongKey, returnLine(columns::ProductName)},
                      {returned, columns::TransferDate, NoSuchDay, returnLine(columns::TransferDate)},
                  },
                  "Form14", [&w] { w.item("Door_Data_GoIn_Ware")->trigger(); });

    // The packages as sent go in: none of the refusals came from anything but the value.
    for (const Import& c : importsRun())
        EXPECT_EQ(importAccepted(w, c), c.done) << c.package.toStdString();
}

// A trigger, a view or any object no sender writes, added to a package with the database tool, is refused
// by every reader naming it, before anything is shown or asked: a trigger would rewrite the values checked
// once head office's renames are replayed on the working copy. The same file without it goes in.
TEST_F(HostilePackagesTest, ATriggerAViewOrAnyObjectNoSenderWritesIsRefusedByEveryReaderNamingIt) {
    sendPackages();
    const auto foreign = [](const QString& file, const QString& kind, const QString& name) {
        return QStringLiteral("数据文件“%1”中有本系统不写入的%2“%3”，不能接收！").arg(file, kind, name);
    };
    const auto sql = [](const QStringList& statements) {
        return [statements](db::Database& f) {
            for (const QString& statement : statements)
                f.exec(statement);
        };
    };
    // The triggers of a reader's cases, then a view in place of the table it books, a unique index on that
    // table and a table of no package.
    const auto changes = [&](const QString& file, const std::vector<std::pair<QString, QString>>& triggers,
                             const QString& table, const QString& viewOf, const QString& uniqueColumn) {
        std::vector<Change> out;
        for (const auto& [name, statement] : triggers)
            out.push_back({"trigger " + name, sql({statement}), foreign(file, "触发器", name)});
        out.push_back({"a view in place of a table",
                       sql({"DROP TABLE " + table,
                            QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2").arg(table, viewOf)}),
                       foreign(file, "视图", table)});
        out.push_back({"a unique index",
                       sql({QStringLiteral("CREATE UNIQUE INDEX 唯一 ON %1 (%2)").arg(table, uniqueColumn)}),
                       foreign(file, "索引", "唯一")});
        out.push_back(
            {"another table", sql({"CREATE TABLE 其他 (数量 Double)"}), foreign(file, "表", "其他")});
        return out;
    };

    // The shop's receipt of transfer 000000002: nothing writes to its working copy, and still a trigger of
    // any kind is refused.
    ASSERT_TRUE(loadShop(Company));
    {
        mainwindow::setShell(store::storeShell());
        mainwindow::MainWindow w;
        chooseFolder();
        expectRefused(
            "transfer000000002", TransferFile,
            changes(TransferFile,
                    {{"改量", "CREATE TRIGGER 改量 AFTER UPDATE ON 发送数据_商品调拔 BEGIN "
                              "UPDATE 发送数据_商品调拔 SET 数量=-7; END"},
                     {"改号", "CREATE TRIGGER 改号 BEFORE UPDATE OF 修改语句 ON 发送数据_基础资料修改记录 "
                              "BEGIN UPDATE 发送数据_商品调拔 SET 单价=-99; END"},
                     {"加行", "CREATE TRIGGER 加行 AFTER INSERT ON 发送数据_产品分类 BEGIN INSERT INTO "
                              "发送数据_商品调拔 (产品名称, 数量) VALUES ('产品2', 'abc'); END"},
                     {"删行", "CREATE TRIGGER 删行 AFTER DELETE ON 发送数据_小数位数 BEGIN "
                              "DELETE FROM 发送数据_商品调拔; END"}},
                    package_tables::TransferSlips, package_tables::Categories, columns::ProductName),
            "Form2", [&w] { w.item("System_SetData_OneDoorData_GetData")->trigger(); });
    }
    session().closeDatabases();

    // Head office renames the shop's warehouse: its log holds the entries its imports replay on the copy,
    // which fire a trigger on the lines.
    openHeadOffice(Company);
    renameAtHeadOffice(tables::Warehouses, columns::WarehouseName, Shop, "东店");
    hqshell::registerWindows();
    mainwindow::setShell(hqshell::hqShell());
    mainwindow::MainWindow w;
    chooseFolder();
    expectRefused(
        "sales", SalesFile,
        changes(SalesFile,
                {{"改价", "CREATE TRIGGER 改价 AFTER UPDATE ON 发出存货 FOR EACH ROW BEGIN "
                          "UPDATE 发出存货 SET 单价=-99 WHERE rowid=NEW.rowid; "
                          "INSERT INTO 发出存货 (销售单号, 产品名称, 规格型号, 单位, 数量, 单价, 仓库名称) "
                          "VALUES (NEW.销售单号, '产品2', 'M6', '个', 'abc', 1e300, NEW.仓库名称); END"},
                 {"改量", "CREATE TRIGGER 改量 BEFORE UPDATE OF 仓库名称 ON 销售出货 BEGIN "
                          "UPDATE 发出存货 SET 数量=-7; END"},
                 {"加行", "CREATE TRIGGER 加行 AFTER INSERT ON 使用单位 BEGIN "
                          "UPDATE 发出存货 SET 数量=-7; END"}},
                tables::StockOutLines, tables::SalesLines, columns::SalesNumber),
        "Form9", [&w] { w.item("Door_Data_GoIn_Sale")->trigger(); });
    expectRefused("returns", ReturnsFile,
                  changes(ReturnsFile,
                          {{"改量", "CREATE TRIGGER 改量 AFTER UPDATE ON 商品调拔 BEGIN "
                                    "UPDATE 商品调拔 SET 数量=-7; END"},
                           {"改库", "CREATE TRIGGER 改库 BEFORE UPDATE OF 发货仓库 ON 商品调拔 BEGIN "
                                    "UPDATE 商品调拔 SET 数量=-7; END"}},
                          tables::TransferSlips, SenderTable, columns::ProductName),
                  "Form14", [&w] { w.item("Door_Data_GoIn_Ware")->trigger(); });

    // The files as sent, with an index of their own, go in under the new name.
    for (const Import& c : importsRun())
        EXPECT_EQ(importAccepted(w, c,
                                 [&c](db::Database& f) {
                                     f.exec(
                                         QStringLiteral("CREATE INDEX 按产品 ON %1 (产品名称)").arg(c.table));
                                 }),
                  c.done)
            << c.package.toStdString();
    EXPECT_EQ(session().Db->column(
                  "SELECT 仓库名称||' '||产品名称||' '||数量||' '||单价 FROM 发出存货 ORDER BY rowid"),
              (QStringList{"东店 螺丝 0.7 2.5", "东店 螺母 -0.1 2.5"}));
    EXPECT_EQ(
        session().Db->column("SELECT 发货仓库||' '||产品名称||' '||数量 FROM 商品调拔 WHERE 发货仓库='东店'"),
        QStringList{"东店 螺丝 1.1"});
}

// A trigger whose schema row was relabelled with the database tool as an index (the integrity check still
// passes), one made TEMP as well, one written with a vertical tab after a blank (a blank to the engine)
// and a view relabelled as a table are judged by what the engine loads from them: every reader refuses
// them by name before anything is shown or asked, and a row the engine cannot load is damage. At head
// office the shop's warehouse was renamed, so the sales import replays on its working copy, where the
// trigger would halve a line and add one; the file as sent then goes in with the shop's lines alone.
TEST_F(HostilePackagesTest, ARelabelledTriggerOrViewIsJudgedByWhatTheEngineLoadsInEveryReader) {
    sendPackages();
    const auto foreign = [](const QString& file, const QString& kind, const QString& name) {
        return QStringLiteral("数据文件“%1”中有本系统不写入的%2“%3”，不能接收！").arg(file, kind, name);
    };
    // The statements run on the file, then the row of `name` given another type (and statement).
    const auto relabelled = [](const QStringList& statements, const QString& name, const QString& type,
                               const std::function<QString(const QString&)>& statement = {}) {
        return [=](db::Database& f) {
            for (const QString& s : statements)
                f.exec(s);
            const QString sql = f.scalar("SELECT sql FROM sqlite_master WHERE name=?", {name}).toString();
            f.exec("PRAGMA writable_schema=ON");
            ASSERT_EQ(f.exec("UPDATE sqlite_master SET type=?, sql=? WHERE name=?",
                             {type, statement ? statement(sql) : sql, name}),
                      1);
            f.exec("PRAGMA writable_schema=OFF");
        };
    };
    const auto changes = [&](const QString& file, const QString& lines, const QString& view,
                             const QString& viewOf) {
        const QString trigger = QStringLiteral("CREATE TRIGGER 改价 AFTER UPDATE ON %1 FOR EACH ROW BEGIN "
                                               "UPDATE %1 SET 数量=数量/2 WHERE rowid=NEW.rowid; "
                                               "INSERT INTO %1 SELECT * FROM %1 WHERE rowid=NEW.rowid; END")
                                    .arg(lines);
        const QString booked = QStringLiteral("CREATE TRIGGER 记账 AFTER INSERT ON %1 BEGIN "
                                              "INSERT INTO %1 SELECT * FROM %1 WHERE rowid=NEW.rowid; END")
                                   .arg(lines);
        return std::vector<Change>{
            {"a trigger labelled an index", relabelled({trigger}, "改价", "index"),
             foreign(file, "触发器", "改价")},
            {"a TEMP trigger labelled an index",
             relabelled({booked}, "记账", "index",
                        [](const QString& sql) {
                            return QString(sql).replace("CREATE TRIGGER", "CREATE TEMP TRIGGER");
                        }),
             foreign(file, "触发器", "记账")},
            {"a trigger labelled an index, a vertical tab after a blank in its statement",
             relabelled({trigger}, "改价", "index",
                        [](const QString& sql) {
                            return QString(sql).replace("CREATE TRIGGER", "CREATE \vTRIGGER");
                        }),
             foreign(file, "触发器", "改价")},
            {"a view labelled a table",
             relabelled({"DROP TABLE " + view,
                         QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2").arg(view, viewOf)},
                        view, "table"),
             foreign(file, "视图", view)},
            {"a row the engine cannot load",
             relabelled({trigger}, "改价", "index",
                        [](const QString&) { return QStringLiteral("CREATE TRIGGER 改价"); }),
             QStringLiteral("数据文件“%1”已损坏或不是本系统的数据文件，不能接收！").arg(file)},
        };
    };

    // The shop's receipt, which writes nothing to its working copy.
    ASSERT_TRUE(loadShop(Company));
    {
        mainwindow::setShell(store::storeShell());
        mainwindow::MainWindow w;
        chooseFolder();
        expectRefused("transfer000000002", TransferFile,
                      changes(TransferFile, package_tables::TransferSlips,
                              package_tables::ReturnReceiptConfirmations,
                              package_tables::ReceiptConfirmations),
                      "Form2", [&w] { w.item("System_SetData_OneDoorData_GetData")->trigger(); });
    }
    session().closeDatabases();

    openHeadOfficeShell();
    renameAtHeadOffice(tables::Warehouses, columns::WarehouseName, Shop, "东店");
    mainwindow::MainWindow w;
    chooseFolder();
    expectRefused("sales", SalesFile,
                  changes(SalesFile, tables::StockOutLines, tables::StockOutLines, tables::SalesLines),
                  "Form9", [&w] { w.item("Door_Data_GoIn_Sale")->trigger(); });
    expectRefused("returns", ReturnsFile,
                  changes(ReturnsFile, tables::TransferSlips, tables::TransferSlips, SenderTable), "Form14",
                  [&w] { w.item("Door_Data_GoIn_Ware")->trigger(); });

    const Import sales = importsRun().front();
    EXPECT_EQ(importAccepted(w, sales), sales.done);
    EXPECT_EQ(session().Db->column(
                  "SELECT 仓库名称||' '||产品名称||' '||数量||' '||单价 FROM 发出存货 ORDER BY rowid"),
              (QStringList{"东店 螺丝 0.7 2.5", "东店 螺母 -0.1 2.5"}));
}

// A file moved into the received file's place while the preview shows it is the user's: when the booking's
// stock check then fails, the safety copy is not written over it; it stays byte for byte, and the user is
// told where the safety copy (which holds the file read) is.
TEST_F(HostilePackagesTest, AFileMovedIntoTheReceivedFilesPlaceIsNeverWrittenOverByTheSafetyCopy) {
    sendPackages();
    for (const Import& c : importsRun()) {
        SCOPED_TRACE(c.package.toStdString());
        const QString received = inFolder(c.file), safety = inFolder(c.safetyCopy);
        // The user's other file, written an hour before the import.
        const QString other = programFolder() + QStringLiteral("/other.mdb");
        ASSERT_TRUE(QFile::copy(kept + "/transfer000000002", other));
        {
            QFile f(other);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                      QFileDevice::FileModificationTime));
        }
        const QByteArray otherSha = sha256Of(other);
        QByteArray sent;
        const QStringList told = importFailingItsStockCheck(
            c,
            [&] {
                ASSERT_EQ(
                    ::rename(QFile::encodeName(other).constData(), QFile::encodeName(received).constData()),
                    0);
            },
            sent);
        EXPECT_EQ(told,
                  (QStringList{QStringLiteral("数据文件“%1”在读取后已被改动或替换，没有用安全副本覆盖它，"
                                              "接收的数据在安全副本“%2”中。")
                                   .arg(QDir::toNativeSeparators(received), QDir::toNativeSeparators(safety)),
                               c.ended}));
        EXPECT_EQ(sha256Of(received), otherSha) << "the file put in the received file's place changed";
        EXPECT_EQ(bytesOf(safety), sent) << "the safety copy no longer holds the file read";
        // The next start puts the books back; the files are the user's to deal with.
        restartHeadOffice();
        ASSERT_TRUE(QFile::remove(received));
        ASSERT_TRUE(QFile::remove(safety));
    }
}

// A pipe moved into the received file's place never holds an import, whenever it comes. Moved in while the
// preview shows, it is looked at without being opened (a program waiting to write into it keeps waiting)
// and stays, whatever the booking's ending: when its stock check fails the pipe is named as no regular
// file and left with the safety copy beside it; when it is booked the pipe is not the file read, is not
// removed and is told as changed since. Moved in at the very open that copies the file for its safety
// copy, after every look taken at it, it is opened without waiting for a writer and the file is not
// taken in.
TEST_F(HostilePackagesTest, APipeMovedIntoTheReceivedFilesPlaceNeverHoldsTheImport) {
    sendPackages();
    enum class Moment { WhileThePreviewShows, AsTheSafetyCopyOpensIt };
    const struct {
        const char* what;
        Moment moment;
        Booking booking;
        std::function<QStringList(const Import&, const QString& received, const QString& safety)> told;
        bool safetyCopyStays;
    } endings[] = {
        {"the file put back after a failed booking", Moment::WhileThePreviewShows, Booking::Fails,
         [](const Import& c, const QString& received, const QString& safety) {
             return QStringList{
                 QStringLiteral("数据文件“%1”不是普通文件，没有用安全副本覆盖它，"
                                "接收的数据在安全副本“%2”中。")
                     .arg(QDir::toNativeSeparators(received), QDir::toNativeSeparators(safety)),
                 c.ended};
         },
         true},
        {"the file removed after the booking", Moment::WhileThePreviewShows, Booking::Succeeds,
         [](const Import& c, const QString&, const QString&) {
             return QStringList{c.done, exchange::ChangedSinceReadText(c.file)};
         },
         false},
        {"the file copied for its safety copy", Moment::AsTheSafetyCopyOpensIt, Booking::Fails,
         [](const Import&, const QString&, const QString& safety) {
             return QStringList{QStringLiteral("不能建立接收数据的安全副本“%1”，数据没有接收！")
                                    .arg(QDir::toNativeSeparators(safety))};
         },
         false},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.what);
        for (const Import& c : importsRun()) {
            SCOPED_TRACE(c.package.toStdString());
            const QString received = inFolder(c.file), safety = inFolder(c.safetyCopy);
            std::unique_ptr<WatchedPipe> pipe;
            const auto moveIn = [&] {
                ASSERT_TRUE(QFile::remove(received));
                pipe = std::make_unique<WatchedPipe>(received);
                ASSERT_TRUE(pipe->made());
            };
            QByteArray sent;
            const QStringList told = ending.moment == Moment::WhileThePreviewShows
                                         ? importWhileThePreviewShows(c, moveIn, ending.booking, sent)
                                         : importWhileItsSafetyCopyOpensIt(c, moveIn);
            EXPECT_EQ(told, ending.told(c, received, safety));
            ASSERT_TRUE(pipe);
            EXPECT_FALSE(pipe->waited()) << "the import waited on the pipe";
            if (ending.moment == Moment::WhileThePreviewShows) {
                EXPECT_FALSE(pipe->opened()) << "the pipe was opened";
            }
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(received).constData(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
            if (ending.safetyCopyStays) {
                EXPECT_EQ(bytesOf(safety), sent) << "the safety copy no longer holds the file read";
                restartHeadOffice();
                ASSERT_TRUE(QFile::remove(safety));
            } else {
                EXPECT_FALSE(QFile::exists(safety));
                closeHeadOffice();
            }
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                      QStringList{c.file});
            ASSERT_TRUE(QFile::remove(received));
        }
    }
}

// A pipe in the received file's place is named as no regular file by each reader, as a link is: nothing is
// read from it or opened on it, nothing is written, and the pipe stays.
TEST_F(HostilePackagesTest, APipeInTheReceivedFilesPlaceIsNamedAsNoRegularFileByEveryReader) {
    struct Reader {
        QString file, entry, form;
        std::function<std::unique_ptr<mainwindow::MainWindow>()> open;
    };
    const auto headOffice = [this] {
        closeHeadOffice();
        openHeadOfficeShell();
        return std::make_unique<mainwindow::MainWindow>();
    };
    const std::vector<Reader> readers{
        {TransferFile, "System_SetData_OneDoorData_GetData", "Form2",
         [this] {
             closeHeadOffice();
             EXPECT_TRUE(loadShop(Company));
             mainwindow::setShell(store::storeShell());
             return std::make_unique<mainwindow::MainWindow>();
         }},
        {SalesFile, "Door_Data_GoIn_Sale", "Form9", headOffice},
        {ReturnsFile, "Door_Data_GoIn_Ware", "Form14", headOffice},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.file.toStdString());
        const QString path = inFolder(r.file);
        const QByteArray fifo = QFile::encodeName(path);
        WatchedPipe pipe(path);
        ASSERT_TRUE(pipe.made());
        {
            const auto w = r.open();
            chooseFolder();
            const QByteArray books = bytesOf(session().DatabasePath);
            prompts.clear();
            w->item(r.entry)->trigger();
            EXPECT_EQ(prompts.texts(),
                      QStringList{QStringLiteral("数据文件“%1”不是普通文件，不能接收！").arg(r.file)});
            EXPECT_EQ(modals.opened().count(r.form), 0);
            EXPECT_TRUE(bytesOf(session().DatabasePath) == books) << "the books changed";
            EXPECT_EQ(ReadModifyFlag(core::edition().journalFlagTable), "1");
        }
        EXPECT_FALSE(pipe.opened()) << "the pipe was opened";
        struct stat st {};
        ASSERT_EQ(::lstat(fifo.constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{r.file})
            << "no safety copy";
        ASSERT_TRUE(QFile::remove(path));
    }
}

} // namespace
