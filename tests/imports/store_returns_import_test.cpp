// Head office taking in a shop's returned goods from 调拔回总店的商品数据.mdb: the checks, the preview
// "Form14" and the booking as one marked transfer to the main warehouse.
#include "company/crash_journal.h"
#include "company/exchange_packages.h"
#include "core/edition.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "dialogs/folder_chooser.h"
#include "documents/slip_window.h"
#include "transfers/transfer_slip.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "exchange/store_returns_import.h"
#include "exchange/transfer_send.h"
#include "imports/store_returns_import_window.h"
#include "imports/store_returns_preview.h"
#include "platform/os/settings_file.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "stock/stock_distribution.h"
#include "tests/support/file_bytes.h"
#include "tests/support/folder_choice.h"
#include "tests/support/program_fixture.h"
#include "tests/support/prompts_with_hook.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_rows.h"
#include "tests/support/table_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <filesystem>

using namespace imports;
using documents::SlipWindow;
using transfers::SendTransferToStore;
using transfers::TransferSlipLayout;
namespace columns = core::columns;
namespace tables = core::tables;

namespace {

using testing_support::bytesOf;

// The company both opened in SetUp and written as sender by default in shopSends; a file naming
// another company is refused before any question.
const QString Company = QStringLiteral("甲公司");
// The confirmation asked before the preview opens; it names the company and the sending warehouse,
// so after head office renames the shop's warehouse the asked text changes with it.
const QString Question = QStringLiteral("这是“甲公司”的“一号店”门店退回总店的商品数据，你确定接收吗？");
const QString Done = QStringLiteral("已成功接收了分店退回的商品数据！");
// Shown after the question when the same shop's slip number is already in the received records, so
// the prompts read Question then Again.
const QString Again = QStringLiteral("此退库单已接收过！不能重复接收！");

// One line of the shop's return slip. The defaults describe a line from 一号店 to the main warehouse
// 总仓 that the shop has not marked as sent; tests change from and to to provoke refusals, and sent
// "1" to mark a slip the shop sent again.
struct ReturnLine {
    QString number;
    QString product;
    double quantity;
    QString from = QStringLiteral("一号店");
    QString to = QStringLiteral("总仓");
    QString sent = QStringLiteral("0");
};

// Each test starts with a commercial-edition company in its own program folder, an exchange
// folder, two-place decimals, three warehouses, two products held at 总仓 and an earlier transfer of
// both to 一号店.
class StoreReturnsTest : public testing_support::ProgramFolderTest {
  protected:
    // The base SetUp runs first so the program folder exists before the company is opened in it.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(Company, core::CommercialKind);
        // The work date becomes the receipt date, which is why every confirmation reads
        // 2026-05-09.
        core::session().WorkDate = QDate(2026, 5, 9);
        folder = programFolder() + QStringLiteral("/交换");
        QDir().mkpath(folder);
        // The folder chooser lists only the program folder as a drive, so the scripted choice of
        // the exchange folder can be reached.
        dialogs::setDriveLister([this] { return QStringList{programFolder()}; });
        // The pattern is set in the books' table and in the session alike, so the import's
        // rounding and the tests' formatting agree at two places.
        db().exec("UPDATE 小数位数 SET 位数='0.00'");
        core::session().DecimalPattern = QStringLiteral("0.00");
        for (const char* w : {"总仓", "一号店", "二号店"})
            testing_support::insertFilledRow(db(), tables::Warehouses, {{columns::WarehouseName, w}});
        // 10 screws and 5 nuts at price 2; these are the 总仓 figures the warehouse checks start
        // from.
        product("螺丝", 10);
        product("螺母", 5);
        // Registers 总仓 as head office's main warehouse; the "not to the main warehouse" and "no
        // main warehouse yet" refusals depend on this row.
        exchange::FixMainWarehouse(db(), QStringLiteral("总仓"));
        // What head office sent the shop before: 2.35 screws and 0.7 nuts.
        transfer("000000001", "螺丝", 2.35, "1");
        transfer("000000001", "螺母", 0.7, "1");
    }
    // The drive lister is reset before the base teardown so no later test reuses this folder's
    // lister.
    void TearDown() override {
        dialogs::setDriveLister({});
        ProgramFolderTest::TearDown();
    }
    db::Database& db() { return *core::session().Db; }
    // Writes the product's card with 数量 q, 单价 2 and 总价 2q, and a matching stock-in line at 总仓, so
    // the warehouse formula gives q at 总仓 until transfers move it.
    void product(const char* name, double q) {
        testing_support::insertFilledRow(db(), tables::Products,
                                         {{columns::CategoryLevel1, "五金"},
                                          {columns::ProductName, name},
                                          {columns::Specification, "M6"},
                                          {columns::Unit, "个"},
                                          {columns::Quantity, q},
                                          {columns::UnitPrice, 2},
                                          {columns::TotalPrice, 2 * q}});
        testing_support::insertFilledRow(db(), tables::StockInLines,
                                         {{columns::CategoryLevel1, "五金"},
                                          {columns::ProductName, name},
                                          {columns::Specification, "M6"},
                                          {columns::Unit, "个"},
                                          {columns::StockInNumber, "2026040001"},
                                          {columns::WarehouseName, "总仓"},
                                          {columns::Quantity, q}});
    }
    // A transfer line out of 总仓 dated 2026-05-01. The booked return takes the next free transfer
    // number, so with 000000001 present it becomes 000000002, and a line numbered 999999999 leaves
    // none free.
    void transfer(const char* number, const char* name, double q, const char* sent,
                  const char* to = "一号店") {
        testing_support::insertSlipLine(db(), {.number = number,
                                               .date = QDate(2026, 5, 1),
                                               .from = "总仓",
                                               .to = to,
                                               .product = name,
                                               .quantity = q,
                                               .sent = sent});
    }
    // The shop's file, written as the shop writes it: its return slip's lines in the shop's layout and
    // 使用单位 with the company and the last change-log number it has run.
    void shopSends(const std::vector<ReturnLine>& lines, const QString& company = Company,
                   const QString& lastRun = QStringLiteral("00000000")) {
        // A scratch database the package is built from; it is removed first because CreateNew
        // starts a fresh file.
        const QString source = programFolder() + QStringLiteral("/shop.mdb");
        QFile::remove(source);
        {
            // The inner scope closes the shop database before WritePackage reads it.
            auto shop = db::Database::open(source, os::databasePassword(), db::Database::Mode::CreateNew);
            // The columns come from the package layout's first table, so the file holds exactly
            // what the import reads.
            const company::PackageTable& t = company::storeReturnPackage().tables.front();
            shop->createTable(t.source, t.columns);
            // Date, handler 李四 and remark 坏了 are the same on every line; the booked transfer
            // carries them over, as the expected rows show.
            for (const ReturnLine& l : lines)
                testing_support::insertFilledRow(*shop, t.source,
                                                 {{columns::CategoryLevel1, "五金"},
                                                  {columns::ReturnNumber, l.number},
                                                  {columns::ExtraNote, "退回"},
                                                  {columns::TransferDate, QDate(2026, 5, 8)},
                                                  {columns::ProductName, l.product},
                                                  {columns::Specification, "M6"},
                                                  {columns::Unit, "个"},
                                                  {columns::Quantity, l.quantity},
                                                  {columns::HandledBy, "李四"},
                                                  {columns::Remark, "坏了"},
                                                  {columns::Sent, l.sent},
                                                  {columns::FromWarehouse, l.from},
                                                  {columns::ToWarehouse, l.to}});
        }
        // The sender pair puts the company and the shop's last run change-log number into the
        // file's 使用单位.
        exchange::PackageRequest r;
        r.layout = &company::storeReturnPackage();
        r.folder = folder;
        r.sourcePath = source;
        r.sender = {company, lastRun};
        exchange::WritePackage(r);
        // The bytes as written, kept so tests can prove a refused or declined file was left
        // exactly as it came.
        sent = bytesOf(packagePath());
    }
    // Queues the answer for the folder chooser, which the import opens before anything else.
    void chooseFolder() { testing_support::chooserGives(modals, folder); }
    // The preview answers with the key pressed ("OK", "NO", "quit"; "close" closes it).
    void previewAnswers(const QString& key) {
        // The old handler is dropped first so only one answer is registered for the preview.
        modals.off("Form14");
        // The label, row count and state of OK are read before any key is pressed, since pressing
        // a key may close the dialog and end its grid.
        modals.on("Form14", [this, key](QDialog& d) {
            auto& p = static_cast<StoreReturnsPreview&>(d);
            previewLabel = p.Label1->text();
            previewRows = p.DBGrid1->rowCount();
            previewAccepts = p.Toolbar1->button("OK")->isEnabled();
            testing_support::screenshot(&p, "Form14");
            // Closing the window without a key counts as a fourth way of declining.
            if (key == "close") return void(p.close());
            // quit lives on the third toolbar, OK on the first and NO on the second.
            if (key == "quit") return p.Toolbar3->press(key);
            (key == "OK" ? p.Toolbar1 : p.Toolbar2)->press(key);
        });
    }
    // Both scripted answers are set before the import, because it opens the chooser and the
    // preview as modal dialogs within this one call.
    void import(const QString& previewKey = QStringLiteral("OK")) {
        chooseFolder();
        previewAnswers(previewKey);
        ImportStoreReturns(nullptr, dialogs::ChooseFolder);
    }
    // Reads the warehouse formula for the product's key; a warehouse the formula does not list
    // gives -1e9, which no expected figure matches.
    double stockAt(const QString& name, const QString& warehouse) {
        const core::ProductKey k{"五金", " ", " ", " ", " ", name, "M6", "个"};
        for (const auto& s : stock::WarehouseStockFormula(db(), k, false))
            if (s.warehouse == warehouse) return s.quantity;
        return -1e9;
    }
    // Every transfer line but the seeded 000000001, joined into one string per line in insertion
    // order, so a booked slip of three lines yields three strings.
    QStringList transfers() {
        return db().column(
            "SELECT 调拔单号||'|'||附加说明||'|'||调拔日期||'|'||发货仓库||'>'||收货仓库||'|'||"
            "产品名称||'='||数量||'|'||经办人员||'|'||备注||'|'||发送否 FROM 商品调拔 "
            "WHERE 调拔单号>'000000001' ORDER BY rowid");
    }
    // One row per received slip, as shop|slip number|receipt date; shop and number together
    // identify a slip.
    QStringList confirmations() {
        return db().column("SELECT 仓库名称||'|'||接收编号||'|'||接收日期 FROM 总店已接收记录_分店退库");
    }
    // The journal flag: tests expect "1" after every import that ends without failing, "0" where
    // the booking failed and the journal copy is still to be put back.
    QString flag() { return company::ReadModifyFlag(tables::JournalFlag); }
    QString packagePath() const { return QDir(folder).filePath(QStringLiteral("调拔回总店的商品数据.mdb")); }
    QString safetyCopyPath() const {
        return QDir(folder).filePath(QStringLiteral("调拔回总店的商品数据备份.mdb"));
    }
    QString folder;
    QByteArray sent;
    QString previewLabel;
    // -1 until a preview shows rows, so a test can tell a preview that never opened.
    qint64 previewRows = -1;
    bool previewAccepts = false;
};

// Three lines of one slip, the screws twice, become three lines of one new transfer 000000002,
// each with its own quantity and a note naming the shop's slip number.
TEST_F(StoreReturnsTest, AReturnedSlipBecomesOneMarkedTransferToTheMainWarehouse) {
    shopSends({{"000000003", "螺丝", 2.35}, {"000000003", "螺母", 0.7}, {"000000003", "螺丝", 0.1}});
    // Taken before the import to show the product cards do not change: the goods only move between
    // warehouses.
    const auto productsBefore = testing_support::rowsText(db(), tables::Products);
    // Answers the confirmation question; the preview is answered by the handler set in import.
    prompts.yes();
    import();
    EXPECT_EQ(prompts.texts(), (QStringList{Question, Done}));
    EXPECT_EQ(previewLabel, "门店“一号店”退回商品数据如下：");
    EXPECT_EQ(previewRows, 3);
    EXPECT_EQ(transfers(), (QStringList{"000000002|此单为分店退库商品！分店单据编号：000000003|2026-05-08|"
                                        "一号店>总仓|螺丝=2.35|李四|坏了|0",
                                        "000000002|此单为分店退库商品！分店单据编号：000000003|2026-05-08|"
                                        "一号店>总仓|螺母=0.7|李四|坏了|0",
                                        "000000002|此单为分店退库商品！分店单据编号：000000003|2026-05-08|"
                                        "一号店>总仓|螺丝=0.1|李四|坏了|0"}));
    // One confirmation for the whole slip, not one per line.
    EXPECT_EQ(confirmations(), QStringList{"一号店|000000003|2026-05-09"});
    // Stock on hand stays; the warehouse figures move back: 10 − 2.35 + 2.45 screws at 总仓.
    EXPECT_EQ(testing_support::rowsText(db(), tables::Products), productsBefore);
    // Worked figures: 总仓 had 10, sent 2.35, got back 2.35 + 0.1 = 2.45, giving 10.1; 一号店 got 2.35
    // and returned 2.45, giving −0.1; the nuts come back to 0 and 5.
    EXPECT_DOUBLE_EQ(stockAt("螺丝", "总仓"), 10 - 2.35 + 2.45);
    EXPECT_NEAR(stockAt("螺丝", "一号店"), -0.1, 1e-9);
    EXPECT_NEAR(stockAt("螺母", "一号店"), 0, 1e-9);
    EXPECT_NEAR(stockAt("螺母", "总仓"), 5, 1e-9);
    EXPECT_EQ(flag(), "1");
    // After booking, the received file and its safety copy are both gone and the handed-over
    // folder choice is cleared.
    EXPECT_FALSE(QFile::exists(packagePath()));
    EXPECT_FALSE(QFile::exists(safetyCopyPath()));
    EXPECT_TRUE(core::handOver().ChosenFolder.isEmpty());
    // No ending of the program on the path that succeeds.
    EXPECT_EQ(programEnds, 0);
}

TEST_F(StoreReturnsTest, TheSameSlipAgainIsRefusedAndTheFileStaysAsItCame) {
    shopSends({{"000000003", "螺丝", 2.35}});
    // A byte copy of the file, taken before the import removes it, to replay the same file later.
    const QString kept = programFolder() + QStringLiteral("/kept.mdb");
    ASSERT_TRUE(QFile::copy(packagePath(), kept));
    prompts.yes();
    import();
    ASSERT_EQ(prompts.last(), Done);

    // A second copy of the file, and the slip sent again by the shop (发送否 "1"): both refused.
    for (const QString& sentAgain : {QStringLiteral("0"), QStringLiteral("1")}) {
        if (sentAgain == "0")
            ASSERT_TRUE(QFile::copy(kept, packagePath()));
        else
            shopSends({{"000000003", "螺丝", 2.35, "一号店", "总仓", "1"}});
        // The bytes on arrival, to show a refused file is not altered.
        const QByteArray arrived = bytesOf(packagePath());
        const auto before = testing_support::tablesText(db());
        prompts.clear();
        prompts.yes();
        import();
        // The repeat is found only after the question, and no preview opens.
        EXPECT_EQ(prompts.texts(), (QStringList{Question, Again}));
        EXPECT_EQ(testing_support::tablesText(db()), before);
        EXPECT_EQ(bytesOf(packagePath()), arrived);
        // On refusal the safety copy of the file is left in place.
        EXPECT_TRUE(QFile::exists(safetyCopyPath()));
        EXPECT_EQ(flag(), "1");
    }
    // The same number from another shop is another slip.
    transfer("000000009", "螺丝", 1, "1", "二号店");
    // Same slip number 000000003 but from 二号店: booked, and the confirmations keep both shops'
    // rows.
    shopSends({{"000000003", "螺丝", 0.7, "二号店"}});
    prompts.clear();
    prompts.yes();
    import();
    EXPECT_EQ(prompts.last(), Done);
    EXPECT_EQ(confirmations(), (QStringList{"一号店|000000003|2026-05-09", "二号店|000000003|2026-05-09"}));
}

TEST_F(StoreReturnsTest, DecliningChangesNoBooksAndLeavesTheFileAsItCame) {
    shopSends({{"000000003", "螺丝", 2.35}, {"000000003", "螺母", 0.7}});
    // An older safety copy of another file is replaced by a copy checked to hold the received bytes.
    {
        // A safety copy with other bytes already present; after each way of declining it must
        // equal the received file.
        QFile stale(safetyCopyPath());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("older");
    }
    // Declining at the question, with NO, with quit, or by closing the preview.
    for (const QString& way : {QStringLiteral("question"), QStringLiteral("NO"), QStringLiteral("quit"),
                               QStringLiteral("close")}) {
        const auto before = testing_support::tablesText(db());
        prompts.clear();
        // Only the question way answers no, so the preview never opens in that round.
        if (way == "question")
            prompts.no();
        else
            prompts.yes();
        // Reset so a preview not shown in this round cannot pass on the last round's count.
        previewRows = -1;
        import(way);
        EXPECT_EQ(prompts.texts(), QStringList{Question}) << way.toStdString();
        EXPECT_TRUE(transfers().isEmpty()) << way.toStdString();
        EXPECT_TRUE(confirmations().isEmpty());
        // Declining leaves the received file and its new safety copy byte for byte as sent.
        EXPECT_EQ(bytesOf(packagePath()), sent) << way.toStdString();
        EXPECT_EQ(bytesOf(safetyCopyPath()), sent) << way.toStdString();
        EXPECT_EQ(flag(), "1");
        // Once a preview has opened, its staging table holds the lines, so only the question way
        // compares every table with the snapshot.
        if (way != "question") {
            EXPECT_EQ(previewRows, 2);
            // The staged lines stay until the next preview.
            EXPECT_EQ(db().column("SELECT 产品名称 FROM 门店退回的商品数据"), (QStringList{"螺丝", "螺母"}));
        } else {
            EXPECT_EQ(testing_support::tablesText(db()), before);
        }
    }
}

// Each file is refused whole with a message naming what is wrong, before anything is asked (the number
// limit after the question); the books and the file stay as they were.
TEST_F(StoreReturnsTest, AFileHeadOfficeCannotBookIsRefusedWithWhatIsWrong) {
    // prepare runs before the file is written; asked marks a refusal that follows the question,
    // needing a yes and giving two prompts.
    struct Case {
        const char* what;
        std::vector<ReturnLine> lines;
        QString message;
        std::function<void()> prepare = {};
        bool asked = false; // refused after the question
    };
    // The cases share the fixture's books and each prepare stays in force, so their order matters:
    // deleting the main warehouse comes last because every later case would fail on it.
    const std::vector<Case> cases = {
        {"two slips",
         {{"000000003", "螺丝", 1}, {"000000004", "螺母", 1}},
         "数据文件“调拔回总店的商品数据.mdb”中有不止一张退库单，不能接收！"},
        {"two sending warehouses",
         {{"000000003", "螺丝", 1}, {"000000003", "螺母", 1, "二号店"}},
         "数据文件“调拔回总店的商品数据.mdb”中的退库单有不止一个发货仓库或收货仓库，不能接收！"},
        {"not to the main warehouse",
         {{"000000003", "螺丝", 1, "一号店", "二号店"}},
         "不能接收此次数据！此退库单的收货仓库是“二号店”，总店主仓库是“总仓”！"},
        {"from a warehouse head office never sent to",
         {{"000000003", "螺丝", 1, "二号店"}},
         "不能接收此次数据！总店没有向“二号店”发送过商品！"},
        {"a product head office does not hold",
         {{"000000003", "螺丝", 1}, {"000000003", "垫片", 1}},
         "不能接收此次数据！总店没有商品“垫片 M6 个”！"},
        {"a quantity beyond the books' limit",
         {{"000000003", "螺丝", 1e16}},
         "数据文件“调拔回总店的商品数据.mdb”中的退库单“000000003”有不正确的数量，不能接收！"},
        {"no transfer number left",
         {{"000000003", "螺丝", 1}},
         "已经填制了999999999张调拔单，不能再填制！",
         [this] { transfer("999999999", "螺丝", 0, "0", "二号店"); },
         true},
        {"no main warehouse yet",
         {{"000000003", "螺丝", 1}},
         "总店还没有向门店发送过商品，不能接收门店退回的商品数据！",
         [this] { db().exec("DELETE FROM 主仓库"); }},
    };
    // Each case writes its own file over the last one.
    for (const Case& c : cases) {
        if (c.prepare) c.prepare();
        shopSends(c.lines);
        const auto before = testing_support::tablesText(db());
        prompts.clear();
        if (c.asked) prompts.yes();
        // No preview handler is set, and the check below proves the preview never opened.
        modals.off("Form14");
        chooseFolder();
        ImportStoreReturns(nullptr, dialogs::ChooseFolder);
        // One prompt for a refusal before the question, two when the question came first.
        ASSERT_EQ(prompts.texts().size(), c.asked ? 2 : 1) << c.what;
        EXPECT_EQ(prompts.last(), c.message) << c.what;
        EXPECT_FALSE(modals.opened().contains("Form14")) << c.what;
        EXPECT_EQ(testing_support::tablesText(db()), before) << c.what;
        EXPECT_EQ(bytesOf(packagePath()), sent) << c.what;
        EXPECT_EQ(flag(), "1");
    }
}

// The file says the shop last ran entry 00000001. Entry 00000001 would rename the screws to 旧名 and
// make 00000002 miss them; the booking as 螺钉 shows only the later entries are replayed.
TEST_F(StoreReturnsTest, HeadOfficesRenamesAreRunOnACopyAndTheFileStaysAsItCame) {
    // Head office renamed the screws and the shop's warehouse after the shop's last receipt (00000001).
    const auto log = [this](const char* number, const char* table, const char* statement) {
        testing_support::insertFilledRow(db(), tables::MasterDataChangeLog,
                                         {{"编号", number},
                                          {"修改表名", table},
                                          {"修改语句", statement},
                                          {"执行否", "否"},
                                          {"创建时间", QDate(2026, 5, 2)}});
    };
    // Its WHERE matches only a bare product name, unlike the full key in the next entry.
    log("00000001", "商品调拔", "UPDATE 商品调拔 SET 产品名称='旧名' WHERE 产品名称='螺丝'");
    log("00000002", "商品调拔",
        "UPDATE 商品调拔 SET 产品名称='螺钉' WHERE 一级类型='五金' AND 二级类型=' ' AND 三级类型=' ' AND "
        "四级类型=' ' AND 五级类型=' ' AND 产品名称='螺丝' AND 规格型号='M6' AND 单位='个'");
    log("00000003", "发出存货", "UPDATE 发出存货 SET 仓库名称='东店' WHERE 仓库名称='一号店'");
    // Renames the sending warehouse in the file's lines, giving 东店 as the shop in the preview, the
    // question and the confirmation.
    log("00000004", "商品调拔", "UPDATE 商品调拔 SET 发货仓库='东店' WHERE 发货仓库='一号店'");
    // Head office's own books already carry the renames, so the replayed lines find the renamed
    // product and warehouse.
    db().exec("UPDATE 产品明细 SET 产品名称='螺钉' WHERE 产品名称='螺丝'");
    db().exec("UPDATE 进货数据 SET 产品名称='螺钉' WHERE 产品名称='螺丝'");
    db().exec("UPDATE 商品调拔 SET 产品名称='螺钉' WHERE 产品名称='螺丝'");
    db().exec("UPDATE 商品调拔 SET 收货仓库='东店' WHERE 收货仓库='一号店'");
    db().exec("UPDATE 仓库档案 SET 仓库名称='东店' WHERE 仓库名称='一号店'");
    shopSends({{"000000003", "螺丝", 2.35}}, Company, QStringLiteral("00000001"));
    // Declined first: the file is as the shop wrote it, and the next import replays on a fresh copy.
    prompts.yes();
    import("NO");
    EXPECT_EQ(previewLabel, "门店“东店”退回商品数据如下：");
    EXPECT_EQ(bytesOf(packagePath()), sent);
    prompts.clear();
    prompts.yes();
    import();
    EXPECT_EQ(prompts.texts(),
              (QStringList{"这是“甲公司”的“东店”门店退回总店的商品数据，你确定接收吗？", Done}));
    EXPECT_EQ(previewLabel, "门店“东店”退回商品数据如下：");
    // The booked line carries both renames from the replay.
    EXPECT_EQ(db().column("SELECT 发货仓库||'>'||收货仓库||'|'||产品名称||'='||数量 FROM 商品调拔 "
                          "WHERE 调拔单号='000000002'"),
              QStringList{"东店>总仓|螺钉=2.35"});
    EXPECT_EQ(confirmations(), QStringList{"东店|000000003|2026-05-09"});
}

// A DELETE statement is none of the UPDATE shapes the replay accepts; the file is refused with a
// message naming the entry number, before the question and the preview.
TEST_F(StoreReturnsTest, AChangeLogEntryOutsideTheWritersShapesRefusesTheFileUnchanged) {
    testing_support::insertFilledRow(db(), tables::MasterDataChangeLog,
                                     {{"编号", "00000001"},
                                      {"修改表名", "商品调拔"},
                                      {"修改语句", "DELETE FROM 商品调拔"},
                                      {"执行否", "否"},
                                      {"创建时间", QDate(2026, 5, 2)}});
    shopSends({{"000000003", "螺丝", 2.35}});
    const auto before = testing_support::tablesText(db());
    chooseFolder();
    ImportStoreReturns(nullptr, dialogs::ChooseFolder);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.last().contains("00000001")) << prompts.last().toStdString();
    EXPECT_FALSE(modals.opened().contains("Form14"));
    EXPECT_EQ(testing_support::tablesText(db()), before);
    EXPECT_EQ(bytesOf(packagePath()), sent);
    EXPECT_EQ(flag(), "1");
}

// With the staging table cut down to one column, the preview shows an error, keeps OK disabled and
// can only be quit.
TEST_F(StoreReturnsTest, APreviewThatCannotLoadIsToldAndOnlyCancels) {
    shopSends({{"000000003", "螺丝", 2.35}});
    // The staging table has lost a column: the lines cannot be staged.
    db().exec("DROP TABLE 门店退回的商品数据");
    db().exec("CREATE TABLE 门店退回的商品数据 (一级类型 TEXT)");
    const auto before = testing_support::tablesText(db());
    prompts.yes();
    modals.off("Form14");
    modals.on("Form14", [this](QDialog& d) {
        auto& p = static_cast<StoreReturnsPreview&>(d);
        previewAccepts = p.Toolbar1->button("OK")->isEnabled();
        p.Toolbar1->press("OK"); // does nothing
        // The disabled OK leaves the preview open, so quit is still needed.
        EXPECT_TRUE(p.isVisible());
        p.Toolbar3->press("quit");
    });
    chooseFolder();
    ImportStoreReturns(nullptr, dialogs::ChooseFolder);
    // The question and then the error message; nothing is booked.
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_TRUE(prompts.last().startsWith("出现未知错误！")) << prompts.last().toStdString();
    EXPECT_FALSE(previewAccepts);
    EXPECT_EQ(testing_support::tablesText(db()), before);
    EXPECT_EQ(bytesOf(packagePath()), sent);
    EXPECT_EQ(flag(), "1");
}

// After booking, the transfer window refuses to change or send the booked transfer 000000002.
TEST_F(StoreReturnsTest, TheBookedTransferIsNeitherChangedNorSentInTheTransferWindow) {
    shopSends({{"000000003", "螺丝", 2.35}});
    prompts.yes();
    import();
    ASSERT_EQ(prompts.last(), Done);
    SlipWindow w(nullptr,
                 TransferSlipLayout([](SlipWindow& s) { SendTransferToStore(s, dialogs::ChooseFolder); }));
    w.show();
    prompts.clear();
    // The typed number answers the prompt append4 opens to load a slip by number.
    prompts.type("000000002");
    w.Toolbar1->press("append4");
    // Adding a line to the loaded slip is refused with the message below.
    w.Toolbar1->press("append2");
    EXPECT_EQ(prompts.last(), "此单为接收分店退回商品的数据！不能修改。");
    prompts.clear();
    // Sending gives the same refusal and writes no package for the shop.
    w.Toolbar2->press("OK");
    EXPECT_EQ(prompts.texts(), QStringList{"此单为接收分店退回商品的数据！不能修改。"});
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("调拔到门店的数据.mdb")));
    w.close();
}

// A file moved into the received file's place while the preview shows it was never read: the slip read is
// booked, the new file stays byte for byte with a word that it changed, and the safety copy of what was
// read goes; the new file is taken in later like any other.
TEST_F(StoreReturnsTest, AFileReplacedWhileThePreviewShowsItStaysAndOnlyTheSlipReadIsBooked) {
    // The later slip 000000004 is written first and moved aside, then 000000003 is written in its
    // place.
    shopSends({{"000000004", "螺母", 0.1}});
    const QString later = programFolder() + QStringLiteral("/later.mdb");
    ASSERT_TRUE(QFile::rename(packagePath(), later));
    const QByteArray laterBytes = bytesOf(later);
    shopSends({{"000000003", "螺丝", 2.35}});
    chooseFolder();
    modals.off("Form14");
    modals.on("Form14", [&](QDialog& d) {
        // std::filesystem::rename replaces an existing target, where QFile::rename fails if the
        // target exists; this swaps the file while the preview is showing.
        std::filesystem::rename(std::filesystem::path(later.toStdU16String()),
                                std::filesystem::path(packagePath().toStdU16String()));
        static_cast<StoreReturnsPreview&>(d).Toolbar1->press("OK");
    });
    prompts.yes();
    ImportStoreReturns(nullptr, dialogs::ChooseFolder);
    EXPECT_EQ(prompts.texts(),
              (QStringList{Question, Done,
                           "数据文件“调拔回总店的商品数据.mdb”在读取后已被改动或替换，此文件没有删除！"}));
    EXPECT_EQ(transfers(), QStringList{"000000002|此单为分店退库商品！分店单据编号：000000003|2026-05-08|"
                                       "一号店>总仓|螺丝=2.35|李四|坏了|0"});
    EXPECT_EQ(confirmations(), QStringList{"一号店|000000003|2026-05-09"});
    // The swapped-in file stays untouched, and the safety copy of what was read is removed.
    EXPECT_EQ(bytesOf(packagePath()), laterBytes);
    EXPECT_FALSE(QFile::exists(safetyCopyPath()));
    EXPECT_EQ(flag(), "1");

    // The later file is then taken in like any other and removed.
    prompts.clear();
    prompts.yes();
    import();
    EXPECT_EQ(prompts.texts(), (QStringList{Question, Done}));
    EXPECT_EQ(confirmations(), (QStringList{"一号店|000000003|2026-05-09", "一号店|000000004|2026-05-09"}));
    EXPECT_FALSE(QFile::exists(packagePath()));
}

// A link in the file's place is refused as no regular file, whatever it leads to; nothing is copied.
TEST_F(StoreReturnsTest, AFileThatIsALinkIsRefusedAsNoRegularFile) {
    shopSends({{"000000003", "螺丝", 2.35}});
    const QString elsewhere = programFolder() + QStringLiteral("/elsewhere.mdb");
    // The package is moved away and a link put at its name, pointing to the real bytes.
    ASSERT_TRUE(QFile::rename(packagePath(), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, packagePath()));
    const auto before = testing_support::tablesText(db());
    chooseFolder();
    ImportStoreReturns(nullptr, dialogs::ChooseFolder);
    // Refused before anything is copied or asked.
    EXPECT_EQ(prompts.texts(), QStringList{"数据文件“调拔回总店的商品数据.mdb”不是普通文件，不能接收！"});
    EXPECT_EQ(testing_support::tablesText(db()), before);
    EXPECT_FALSE(QFile::exists(safetyCopyPath()));
    EXPECT_TRUE(QFileInfo(packagePath()).isSymLink());
}

TEST_F(StoreReturnsTest, AFileOfAnotherCompanyIsRefusedBeforeAnythingIsAsked) {
    shopSends({{"000000003", "螺丝", 2.35}}, QStringLiteral("乙公司"));
    const auto before = testing_support::tablesText(db());
    chooseFolder();
    ImportStoreReturns(nullptr, dialogs::ChooseFolder);
    // Shows the opened company and the file's company separated by carriage returns.
    EXPECT_EQ(prompts.texts(), QStringList{"此时门店版的使用单位是“甲公司”\r退回商品数据的单位是“乙公司”\r"
                                           "   使用单位不一样！不能接收数据！"});
    EXPECT_EQ(testing_support::tablesText(db()), before);
    EXPECT_EQ(bytesOf(packagePath()), sent);
    EXPECT_FALSE(QFile::exists(safetyCopyPath()));
}

TEST_F(StoreReturnsTest, AFileAnotherProgramHoldsIsRefusedUntouched) {
    shopSends({{"000000003", "螺丝", 2.35}});
    // Holds the received file's lock for the rest of the test, so the import sees it as in use.
    auto held = exchange::HoldReceivedFile(packagePath());
    // Success of the hold returns a lock in the variant; without it the refusal below would test
    // nothing.
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<os::FileLock>>(held));
    chooseFolder();
    ImportStoreReturns(nullptr, dialogs::ChooseFolder);
    EXPECT_EQ(prompts.texts(), QStringList{"数据文件“调拔回总店的商品数据.mdb”正在使用，不能接收！"});
    EXPECT_FALSE(QFile::exists(safetyCopyPath()));
    EXPECT_EQ(bytesOf(packagePath()), sent);
}

TEST_F(StoreReturnsTest, AnOperatorWhoMayOnlyBrowseIsRefused) {
    shopSends({{"000000003", "螺丝", 2.35}});
    // Operator level "2" is refused at the start, before the preview.
    core::session().OperatorLevel = QStringLiteral("2");
    chooseFolder();
    ImportStoreReturns(nullptr, dialogs::ChooseFolder);
    EXPECT_EQ(prompts.texts(), QStringList{"你的权限不能操作此项功能!"});
    // Form27 is checked as never opened and its handler dropped afterwards.
    EXPECT_FALSE(modals.opened().contains("Form27"));
    modals.off("Form27");
}

} // namespace

namespace {

// The stock check after the booking covers every returned product, at the decimal pattern: a figure off
// by less than half a cent agrees, one off by more ends the import, and the next start puts the books back.
TEST_F(StoreReturnsTest, TheStockCheckCoversEveryReturnedProductAtTheDecimalPattern) {
    // 螺母's card moves to 5.004 against warehouse figures adding to 5; at two places both read
    // 5.00, so the check agrees and the import completes.
    shopSends({{"000000003", "螺丝", 2.35}, {"000000003", "螺母", 0.7}});
    db().exec("UPDATE 产品明细 SET 数量=5.004 WHERE 产品名称='螺母'");
    prompts.yes();
    import();
    EXPECT_EQ(prompts.last(), Done);
    EXPECT_EQ(programEnds, 0);

    shopSends({{"000000004", "螺丝", 0.1}, {"000000004", "螺母", 0.1}});
    // Now 5.02 against 5: off by 0.02, more than half a cent, so the check fails after booking.
    db().exec("UPDATE 产品明细 SET 数量=5.02 WHERE 产品名称='螺母'");
    // Taken after the change, so recovery must bring back exactly these books.
    const auto before = testing_support::tablesText(db());
    prompts.clear();
    prompts.yes();
    import();
    // The failing check ends the program once, leaves the flag "0" and the file as sent.
    EXPECT_EQ(prompts.last(), "接收门店退库数据失败,本系统将自动退出，请重登陆后再试一次！");
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(flag(), "0");
    EXPECT_EQ(bytesOf(packagePath()), sent);
    // Recovery from the journal copy restores the books to the snapshot taken before the import.
    ASSERT_TRUE(company::RecoverIfModifyFailed(tables::JournalFlag, core::edition().journalFolderSuffix));
    EXPECT_EQ(testing_support::tablesText(*core::session().Db), before);
}

} // namespace

namespace {

// The booking is one transaction: a database error half-way leaves no line of it, and the books are put
// back from the journal copy before the program ends.
TEST_F(StoreReturnsTest, ABookingThatFailsHalfWayLeavesNothingOfIt) {
    shopSends({{"000000003", "螺丝", 2.35}, {"000000003", "螺母", 0.7}});
    // The insert of the received record aborts inside the booking; no transfer line or
    // confirmation remains, so the booking's writes were undone together.
    db().exec("CREATE TRIGGER refuse_receipt BEFORE INSERT ON 总店已接收记录_分店退库 "
              "BEGIN SELECT RAISE(ABORT, 'no'); END");
    prompts.yes();
    import();
    EXPECT_EQ(prompts.last(), "接收门店退回商品数据失败,本系统将自动退出，请重登陆后再接收！");
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(transfers().isEmpty());
    EXPECT_TRUE(confirmations().isEmpty());
    // The flag is "1" again, since the books were put back before the program ended.
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(bytesOf(packagePath()), sent);
}

} // namespace

namespace {

// The failure path's last steps: a journal flag that cannot be set back after the booking ends the
// program with the flag's own message; a journal copy that cannot be put back leaves the flag at "0" and
// says that the file is to be taken in again.
TEST_F(StoreReturnsTest, AFlagThatCannotBeSetBackOrACopyThatCannotBePutBackEndsWithItsOwnMessage) {
    shopSends({{"000000003", "螺丝", 2.35}});
    // The trigger blocks only the update that sets the flag back to '1', so the booking runs but
    // cannot close its journal entry.
    db().exec("CREATE TRIGGER keep_flag BEFORE UPDATE ON 修改数据成功否 WHEN NEW.成功否='1' "
              "BEGIN SELECT RAISE(ABORT, 'no'); END");
    prompts.yes();
    import();
    EXPECT_EQ(prompts.last(), "接收门店退回商品数据失败,本系统将自动退出，请重登陆后再试一次！");
    EXPECT_EQ(programEnds, 1);
    // The flag stays "0" and the program ends with this message.
    EXPECT_EQ(flag(), "0");
    // The trigger is dropped after recovery; then the flag reads "1".
    ASSERT_TRUE(company::RecoverIfModifyFailed(tables::JournalFlag, core::edition().journalFolderSuffix));
    db().exec("DROP TRIGGER keep_flag");
    ASSERT_EQ(flag(), "1");

    // The copy is gone when the booking fails: a second program's removal stands in.
    shopSends({{"000000003", "螺丝", 2.35}});
    // With the flag "1" the same file can be sent again; this trigger makes its booking fail.
    db().exec("CREATE TRIGGER refuse_receipt BEFORE INSERT ON 总店已接收记录_分店退库 "
              "BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The journal copy of the company's books under the journal folder, present before the import.
    const QString copy = company::JournalFolder() + QStringLiteral("/甲公司进销存数据.mdb");
    ASSERT_TRUE(QFile::exists(copy));
    // Its hook runs when a question is shown and deletes the journal copy, so putting the books
    // back later fails.
    testing_support::PromptsWithHook removing(ui::ScriptedPrompts::Shown::Question, {},
                                              [&] { QFile::remove(copy); });
    removing.yes();
    import();
    // The fixture's prompts are installed again after the hooked prompts were in use.
    prompts::setPrompts(&prompts);
    EXPECT_EQ(removing.texts(),
              (QStringList{Question, "上次修改数据没有正常完成，恢复修改前的备份数据失败！",
                           "接收门店退回商品数据失败，本系统将自动退出，请重登陆后再接收！"}));
    // programEnds counts across the test: one end from each failed import.
    EXPECT_EQ(programEnds, 2);
    EXPECT_EQ(flag(), "0");
    EXPECT_TRUE(transfers().isEmpty());
}

} // namespace
