// A user's session killed at every write in turn (tests/journal/child/journal_child.cpp): a sale entered in
// the stock-out window, then a category rename; and each further change under the crash journal. Whatever
// write the kill comes before, the next start gives back right books: the books as they were at the last
// journal copy (the window's activation, the pick, the rename, the change's own copy), whose stock agrees
// with the lines, never a part of one change; a received file stays as it was sent.
#include "company/company_bootstrap.h"
#include "company/crash_journal.h"
#include "company/exchange_packages.h"
#include "core/company_schema.h"
#include "core/edition.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/store_schema.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "exchange/transfer_send.h"
#include "platform/db/table_def.h"
#include "platform/os/program.h"
#include "platform/os/settings_file.h"
#include "stock/stock_distribution.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_rows.h"
#include "tests/support/table_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

namespace {

namespace columns = core::columns;
namespace tables = core::tables;

const QString Company = QStringLiteral("断电公司");

class KillAtWriteTest : public testing_support::ProgramFolderTest {
  protected:
    db::Database& db() { return *core::session().Db; }
    QString livePath;
    const QString& live() const { return livePath; }

    QTemporaryDir childTemp;

    struct Run {
        bool killed = false;
        int exitCode = 0;
        QString output;
    };
    Run runChild(const QString& mode, int killAt) {
        QProcess child;
        // A child killed removes nothing: what it keeps in the temporary folder (the working copy of a
        // received file) goes into a folder of the test, removed with it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), childTemp.path());
        EXPECT_TRUE(childTemp.isValid());
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(JOURNAL_CHILD), {programFolder(), Company, mode, QString::number(killAt)});
        EXPECT_TRUE(child.waitForStarted(10000));
        EXPECT_TRUE(child.waitForFinished(120000));
        return {child.exitStatus() == QProcess::CrashExit, child.exitCode(),
                QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError())};
    }
    // The books as the next start leaves them, checked whole; the session is closed again.
    QMap<QString, QStringList> start() {
        signIn(Company, core::CommercialKind);
        EXPECT_TRUE(company::LoadCompanyDatabase());
        EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
        EXPECT_EQ(company::ReadModifyFlag(QStringLiteral("修改数据成功否")), QStringLiteral("1"));
        EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        expectRightBooks();
        auto books = testing_support::tablesText(db());
        core::session().reset();
        return books;
    }
    // Stock as the lines say, costs as received (an issue keeps the cost), values at the pattern, and the
    // category under one name in every table, logged for the shops exactly when renamed.
    void expectRightBooks() {
        EXPECT_EQ(stock::CheckStockDistribution(
                      db(), stock::keysOf(db(), QStringLiteral("SELECT * FROM 产品明细"))),
                  stock::DistributionCheck::Agrees);
        for (const auto& [name, cost] : {std::pair{"螺丝", 5.0}, std::pair{"垫圈", 2.5}}) {
            EXPECT_EQ(stockOf(QStringLiteral("单价"), name), cost) << name;
            EXPECT_EQ(stockOf(QStringLiteral("总价"), name),
                      std::round(stockOf(QStringLiteral("数量"), name) * cost * 100) / 100)
                << name;
        }
        const QStringList names = db().column(QStringLiteral(
            "SELECT 一级类型 FROM 产品明细 UNION SELECT 一级类型 FROM 产品分类 UNION SELECT 一级类型 "
            "FROM 进货数据 UNION SELECT 一级类型 FROM 发出存货 WHERE 产品名称<>' '"));
        ASSERT_EQ(names.size(), 1) << names.join(u',').toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM 基础资料修改记录")).toInt(),
                  names.front() == QStringLiteral("金属件") ? 4 : 0);
    }
    double stockOf(const QString& column, const QString& name) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM 产品明细 WHERE 产品名称=?").arg(column), {name})
            .toDouble();
    }
};

TEST_F(KillAtWriteTest, EveryWriteOfASaleAndACategoryRename) {
    openCompany(Company, core::CommercialKind);
    livePath = core::session().DatabasePath;
    db().exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称, 负责人, 备注) VALUES ('主仓库',' ',' ')"));
    db().exec(QStringLiteral("INSERT INTO 产品分类 VALUES ('五金',' ',' ',' ',' ')"));
    struct P {
        const char *name, *spec;
        double q, a;
    };
    for (const P& p : {P{"螺丝", "M6", 10, 5}, P{"垫圈", "6mm", 3, 2.5}}) {
        db().exec(
            QStringLiteral(
                "INSERT INTO 产品明细 (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,"
                "单位,数量,单价,总价,最低库存量,备注) VALUES ('五金',' ',' ',' ',' ',?,?,'个',?,?,?,0,' ')"),
            {p.name, p.spec, p.q, p.a, p.q * p.a});
        db().exec(
            QStringLiteral(
                "INSERT INTO 进货数据 (一级类型,二级类型,三级类型,四级类型,五级类型,进货单号,供货单位,"
                "产品名称,规格型号,单位,数量,单价,总价,进货日期,仓库名称,经办人员,入库类别,存放地点,"
                "发票号码,特殊说明,备注) VALUES ('五金',' ',' ',' ',' ','2024040001','甲厂',?,?,'个',?,?,?,"
                "'2024-04-03','主仓库','李四','采购入库',' ',' ',' ',' ')"),
            {p.name, p.spec, p.q, p.a, p.q * p.a});
    }
    core::session().reset();

    // What opening the window writes by itself (its registry rows) is part of the books before.
    Run settle = runChild(QStringLiteral("settle"), 0);
    ASSERT_EQ(settle.exitCode, 0) << settle.output.toStdString();
    QTemporaryDir side;
    const QString pristine = side.filePath(QStringLiteral("books.mdb"));
    ASSERT_TRUE(QFile::copy(live(), pristine));
    auto putBack = [&] {
        QFile::remove(live() + QStringLiteral("-journal"));
        QFile::remove(live());
        ASSERT_TRUE(QFile::copy(pristine, live()));
    };
    const auto before = start();

    Run sale = runChild(QStringLiteral("sale"), 0);
    ASSERT_EQ(sale.exitCode, 0) << sale.output.toStdString();
    const auto afterSale = start();
    {
        signIn(Company, core::CommercialKind);
        ASSERT_TRUE(company::LoadCompanyDatabase());
        // The first line (螺丝 2.35) deleted, 0.7 of 垫圈 sold.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM 发出存货")).toInt(), 1);
        EXPECT_EQ(stockOf(QStringLiteral("数量"), QStringLiteral("螺丝")), 10);
        EXPECT_EQ(stockOf(QStringLiteral("数量"), QStringLiteral("垫圈")), 2.3);
        EXPECT_EQ(stockOf(QStringLiteral("总价"), QStringLiteral("垫圈")), 5.75);
        core::session().reset();
    }
    putBack();

    Run whole = runChild(QStringLiteral("session"), 0);
    ASSERT_EQ(whole.exitCode, 0) << whole.output.toStdString();
    const auto afterRename = start();
    ASSERT_NE(before, afterSale);
    ASSERT_NE(afterSale, afterRename);

    std::map<QString, int> seen;
    int n = 1;
    for (;; ++n) {
        putBack();
        const Run r = runChild(QStringLiteral("session"), n);
        if (!r.killed) {
            ASSERT_EQ(r.exitCode, 0) << "kill at write " << n << ": " << r.output.toStdString();
            break; // the session has fewer writes: each one was killed once
        }
        const auto books = start();
        const QString outcome = books == before        ? QStringLiteral("before")
                                : books == afterSale   ? QStringLiteral("after the sale")
                                : books == afterRename ? QStringLiteral("after the rename")
                                                       : QStringLiteral("at a copy within the sale");
        if (HasFailure()) {
            ADD_FAILURE() << "kill at write " << n << " (" << outcome.toStdString() << ")";
            return;
        }
        ++seen[outcome];
        ASSERT_LT(n, 2000);
    }
    EXPECT_GT(n, 20) << "the session writes";
    // Killed before the flag "0", after a copy within the sale, and within the rename (its copy is the sale
    // done); a kill before the rename's last write undoes its flag "1", so its own books come only whole.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count(QStringLiteral("after the rename")), 0u);
    for (const auto& [outcome, kills] : seen)
        RecordProperty(outcome.toStdString(), kills);
    RecordProperty("writes", n - 1);
}

// ---- one change under the journal per scenario ----

// The received file of a scenario, in "<program folder>/交换": the file as sent and its safety copy.
struct ReceivedFile {
    QString name;
    QString safetyName;
};

struct Scenario {
    const char* name; // the child's scenario
    bool shop;        // run as the store edition
    // Makes the books (the company open) and the file the scenario receives.
    std::function<void(db::Database&, const QString& exchangeFolder)> makeBooks;
    ReceivedFile received;
    // Tables the window refills from the received file each time it shows it, before the change begins:
    // not part of the books compared.
    QStringList scratch = {};
    // The package the change writes into "<program folder>/交换"; after any kill it is there whole or not at
    // all.
    const company::PackageLayout* sends = nullptr;
    QString sentName = {};
    // A window held open copies the books again at each activation: a kill may give the books of such a
    // copy, which must still be right by `rightBooks`.
    std::function<void(db::Database&)> rightBooks = {};
};

// Head office's books: 10 screws and 5 nuts received at 总仓, 2.35 screws and 0.7 nuts sent to 一号店.
void headOfficeBooks(db::Database& d, const QString&) {
    d.exec(QStringLiteral("UPDATE 小数位数 SET 位数='0.00'"));
    for (const char* w : {"总仓", "一号店"})
        testing_support::insertFilledRow(d, tables::Warehouses, {{columns::WarehouseName, w}});
    for (const auto& [name, q] : {std::pair{"螺丝", 10.0}, std::pair{"螺母", 5.0}}) {
        const testing_support::Cells key{{columns::CategoryLevel1, "五金"},
                                         {columns::ProductName, name},
                                         {columns::Specification, "M6"},
                                         {columns::Unit, "个"},
                                         {columns::Quantity, q}};
        testing_support::Cells product = key;
        product.insert(product.end(), {{columns::UnitPrice, 2}, {columns::TotalPrice, 2 * q}});
        testing_support::insertFilledRow(d, tables::Products, product);
        testing_support::Cells received = key;
        received.insert(received.end(),
                        {{columns::StockInNumber, "2026040001"}, {columns::WarehouseName, "总仓"}});
        testing_support::insertFilledRow(d, tables::StockInLines, received);
    }
    exchange::FixMainWarehouse(d, QStringLiteral("总仓"));
    for (const auto& [name, q] : {std::pair{"螺丝", 2.35}, std::pair{"螺母", 0.7}})
        testing_support::insertSlipLine(d, {.number = "000000001",
                                            .date = QDate(2026, 5, 1),
                                            .from = "总仓",
                                            .to = "一号店",
                                            .product = name,
                                            .quantity = q,
                                            .sent = "1"});
}

// Head office's books and the shop's returns file sending back 2.35 and 0.1 screws and 0.7 nuts, as the
// shop writes it.
void returnsToHeadOffice(db::Database& d, const QString& folder) {
    headOfficeBooks(d, folder);
    const QString source = os::programFolder() + QStringLiteral("/shop.mdb");
    {
        auto shop = db::Database::open(source, os::databasePassword(), db::Database::Mode::CreateNew);
        const company::PackageTable& t = company::storeReturnPackage().tables.front();
        shop->createTable(t.source, t.columns);
        for (const auto& [name, q] :
             {std::pair{"螺丝", 2.35}, std::pair{"螺母", 0.7}, std::pair{"螺丝", 0.1}})
            testing_support::insertFilledRow(*shop, t.source,
                                             {{columns::CategoryLevel1, "五金"},
                                              {columns::ReturnNumber, "000000003"},
                                              {columns::ExtraNote, "退回"},
                                              {columns::TransferDate, QDate(2026, 5, 8)},
                                              {columns::ProductName, name},
                                              {columns::Specification, "M6"},
                                              {columns::Unit, "个"},
                                              {columns::Quantity, q},
                                              {columns::HandledBy, "李四"},
                                              {columns::Remark, "坏了"},
                                              {columns::Sent, "0"},
                                              {columns::FromWarehouse, "一号店"},
                                              {columns::ToWarehouse, "总仓"}});
    }
    exchange::PackageRequest r;
    r.layout = &company::storeReturnPackage();
    r.folder = folder;
    r.sourcePath = source;
    r.sender = {Company, QStringLiteral("00000000")};
    exchange::WritePackage(r);
    QFile::remove(source);
}

// Head office's books and the shop 一号店's sales file of two slips (0.7 and 0.1 screws, 0.7 nuts), as the
// shop writes it; the shop's first file, so its confirmation row is made with the flag at "0".
void salesToHeadOffice(db::Database& d, const QString& folder) {
    headOfficeBooks(d, folder);
    const QString source = os::programFolder() + QStringLiteral("/shop.mdb");
    {
        auto shop = db::Database::open(source, os::databasePassword(), db::Database::Mode::CreateNew);
        shop->createTable(tables::SalesLines, company::storeSalesPackage().tables.front().columns);
        struct Sale {
            const char *slip, *name;
            double q;
        };
        for (const Sale& s : {Sale{"XS00000001", "螺丝", 0.7}, Sale{"XS00000001", "螺母", 0.7},
                              Sale{"XS00000002", "螺丝", 0.1}})
            testing_support::insertFilledRow(*shop, tables::SalesLines,
                                             {{columns::CategoryLevel1, "五金"},
                                              {columns::SalesNumber, s.slip},
                                              {columns::Buyer, "乙商店"},
                                              {columns::ProductName, s.name},
                                              {columns::Specification, "M6"},
                                              {columns::Unit, "个"},
                                              {columns::Quantity, s.q},
                                              {columns::UnitPrice, 2.5},
                                              {columns::TotalPrice, s.q * 2.5},
                                              {columns::SalesDate, QDate(2026, 5, 8)},
                                              {columns::WarehouseName, "一号店"},
                                              {columns::HandledBy, "李四"},
                                              {columns::StockOutKind, "销售出库"}});
    }
    exchange::PackageRequest r;
    r.layout = &company::storeSalesPackage();
    r.folder = folder;
    r.sourcePath = source;
    r.sender = {Company, QStringLiteral("00000000")};
    (void)exchange::WritePackage(r);
    QFile::remove(source);
}

// Head office's transfer of 2.35 and 0.1 screws and 0.7 nuts to the shop 南店 with a rename in its change log
// (replayed with the flag at "0" before the take-over), its package as head office's send writes it; the
// shop's books are as its first start made them.
void transferToTheShop(db::Database&, const QString& folder) {
    const QString hqPath = os::programFolder() + QStringLiteral("/hq.mdb");
    {
        auto hq = db::Database::open(hqPath, os::databasePassword(), db::Database::Mode::CreateNew);
        (void)db::createMissingTables(*hq, core::companySchema(false, Company));
        testing_support::insertFilledRow(*hq, tables::Categories, {{columns::CategoryLevel1, "五金"}});
        testing_support::insertFilledRow(
            *hq, tables::MasterDataChangeLog,
            {{columns::LogNumber, "00000001"},
             {columns::ChangedTable, "仓库档案"},
             {columns::ChangeStatement, "UPDATE 仓库档案 SET 仓库名称='南店' WHERE 仓库名称='南库'"},
             {columns::Executed, "否"}});
        for (const auto& [name, q] :
             {std::pair{"螺丝", 2.35}, std::pair{"螺母", 0.7}, std::pair{"螺丝", 0.1}})
            testing_support::insertFilledRow(*hq, tables::TransferSlips,
                                             {{columns::CategoryLevel1, "五金"},
                                              {columns::TransferNumber, "000000001"},
                                              {columns::TransferDate, QDate(2026, 3, 4)},
                                              {columns::FromWarehouse, "总仓"},
                                              {columns::ToWarehouse, "南店"},
                                              {columns::ProductName, name},
                                              {columns::Specification, "M3"},
                                              {columns::Unit, "个"},
                                              {columns::Quantity, q},
                                              {columns::Sent, "1"}});
    }
    exchange::PackageRequest r;
    r.layout = &company::transferPackage();
    r.folder = folder;
    r.sourcePath = hqPath;
    r.rows = {
        {"发送数据_商品调拔", columns::TransferNumber, exchange::RowFilter::Op::Equal, "000000001"},
        {"发送数据_总店已接收记录", columns::WarehouseName, exchange::RowFilter::Op::Equal, "南店"},
        {"发送数据_总店已接收记录_分店退库", columns::WarehouseName, exchange::RowFilter::Op::Equal, "南店"}};
    r.sender = {Company};
    (void)exchange::WritePackage(r);
    QFile::remove(hqPath);
}

// The shop bound to its warehouse 甲店仓 with 7 screws at 2, and its goods-return slip 000000001 of 0.7 and
// 2.35 screws to head office's 总仓, not yet sent.
void returnSlipAtTheShop(db::Database& d, const QString&) {
    d.exec(QStringLiteral("UPDATE 仓库档案 SET 仓库名称='甲店仓'"));
    testing_support::insertFilledRow(d, core::store_tables::HeadOfficeMainWarehouse,
                                     {{columns::WarehouseName, "总仓"}});
    testing_support::insertFilledRow(d, tables::Products,
                                     {{columns::CategoryLevel1, "五金"},
                                      {columns::ProductName, "螺丝"},
                                      {columns::Specification, "M6"},
                                      {columns::Unit, "个"},
                                      {columns::Quantity, 7.0},
                                      {columns::UnitPrice, 2.0},
                                      {columns::TotalPrice, 14.0}});
    for (double q : {0.7, 2.35})
        testing_support::insertFilledRow(d, tables::TransferSlips,
                                         {{columns::CategoryLevel1, "五金"},
                                          {columns::ReturnNumber, "000000001"},
                                          {columns::ExtraNote, "附"},
                                          {columns::TransferDate, QDate(2026, 3, 2)},
                                          {columns::ProductName, "螺丝"},
                                          {columns::Specification, "M6"},
                                          {columns::Unit, "个"},
                                          {columns::Quantity, q},
                                          {columns::HandledBy, "李四"},
                                          {columns::Remark, "备"},
                                          {columns::Sent, "0"},
                                          {columns::FromWarehouse, "甲店仓"},
                                          {columns::ToWarehouse, "总仓"}});
}

// The shop's stock of screws is the 7 it had less what its sales lines hold, valued at 2.
void shopStockFollowsTheSales(db::Database& d) {
    const double sold =
        d.scalar(QStringLiteral("SELECT total(数量) FROM 销售出货 WHERE 产品名称='螺丝'")).toDouble();
    const auto rows = d.rows(QStringLiteral("SELECT 数量, 总价 FROM 产品明细 WHERE 产品名称='螺丝'"));
    if (rows.empty()) return; // the shop as its first start made it
    const auto& r = rows.front();
    EXPECT_NEAR(r[0].toDouble(), 7 - sold, 1e-9);
    EXPECT_NEAR(r[1].toDouble(), std::round(r[0].toDouble() * 2 * 100) / 100, 1e-9);
}

const Scenario Scenarios[] = {
    // A warehouse renamed in the record entry dialog: the rename carried into the documents and logged.
    {"record-change", false, headOfficeBooks, {}},
    // A warehouse added in the record entry dialog, the flag set after it.
    {"record-add", false, headOfficeBooks, {}},
    {"sales-import", false, salesToHeadOffice, {"发回销售数据.mdb", "发回销售数据备份.mdb"}},
    {"returns-import",
     false,
     returnsToHeadOffice,
     {"调拔回总店的商品数据.mdb", "调拔回总店的商品数据备份.mdb"}},
    // The shop's first receipt of a transfer: both questions answered yes, the shop bound to 南店.
    {"transfer-receipt", true, transferToTheShop, {"调拔到门店的数据.mdb", {}}, {"发送数据_待接收数据"}},
    // A sale of 0.7 screws at 3 entered in the shop's sales slip, the window then closed.
    {"sales-slip", true, returnSlipAtTheShop, {}, {}, nullptr, {}, shopStockFollowsTheSales},
    // The shop's goods-return slip sent from its window (the send's bracket inside the window's), the
    // window then closed.
    {"return-send",
     true,
     returnSlipAtTheShop,
     {},
     {},
     &company::storeReturnPackage(),
     "调拔回总店的商品数据.mdb"},
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class JournalledChangeKilled : public KillAtWriteTest, public testing::WithParamInterface<Scenario> {
  protected:
    // The books as the next start leaves them: the flag "1", the file whole, the stock agreeing with the
    // lines; the session is closed again.
    QMap<QString, QStringList> nextStart() {
        const bool shop = GetParam().shop;
        signIn(Company, core::CommercialKind);
        if (shop) {
            core::session().DataPath = programFolder() + u'/' + core::edition().dataFolderName + u'/';
            QDir().mkpath(core::session().DataPath);
        }
        EXPECT_TRUE(company::LoadCompanyDatabase());
        EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
        EXPECT_EQ(company::ReadModifyFlag(core::edition().journalFlagTable), QStringLiteral("1"));
        EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // Head office's warehouse figures add up to the stock (the shop keeps no warehouse figures).
        const auto products = stock::keysOf(db(), QStringLiteral("SELECT * FROM 产品明细"));
        if (!shop && !products.empty()) {
            EXPECT_EQ(stock::CheckStockDistribution(db(), products), stock::DistributionCheck::Agrees);
        }
        if (GetParam().rightBooks) GetParam().rightBooks(db());
        auto books = testing_support::tablesText(db());
        for (const QString& table : GetParam().scratch)
            books.remove(table);
        core::session().reset();
        return books;
    }
    QString exchangeFolder() const { return programFolder() + QStringLiteral("/交换"); }
    // The package a change sends: not there, or there whole, as head office opens it.
    void expectNoneOrWhole(const Scenario& sc) {
        const QString path = receivedPath(sc.sentName);
        if (!QFile::exists(path)) return;
        auto opened = exchange::ReceivedPackage::open(path, *sc.sends, Company);
        if (auto* refusal = std::get_if<exchange::PackageRefusal>(&opened))
            ADD_FAILURE() << "a package not whole: " << refusal->message.toStdString();
        else
            EXPECT_EQ(
                std::get<0>(opened)->database().scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                QStringLiteral("ok"));
    }
    QString receivedPath(const QString& name) const { return exchangeFolder() + u'/' + name; }
};

TEST_P(JournalledChangeKilled, EveryWriteGivesTheBooksBeforeOrAfterAndTheFileAsSent) {
    const Scenario& sc = GetParam();
    if (sc.shop) {
        edition = core::Edition::store();
        edition.name = QStringLiteral("store-test-%1").arg(QCoreApplication::applicationPid());
        core::setEdition(edition);
    }
    (void)nextStart(); // the company made by its first start
    ASSERT_FALSE(HasFailure());
    signIn(Company, core::CommercialKind);
    if (sc.shop) core::session().DataPath = programFolder() + u'/' + core::edition().dataFolderName + u'/';
    ASSERT_TRUE(company::LoadCompanyDatabase());
    livePath = core::session().DatabasePath;
    QDir().mkpath(exchangeFolder());
    sc.makeBooks(db(), exchangeFolder());
    core::session().reset();

    const QString file = receivedPath(sc.received.name);
    const QString safety = receivedPath(sc.received.safetyName);
    const QByteArray sent = sc.received.name.isEmpty() ? QByteArray() : testing_support::bytesOf(file);
    QTemporaryDir side;
    const QString pristine = side.filePath(QStringLiteral("books.mdb"));
    ASSERT_TRUE(QFile::copy(live(), pristine));
    auto putBack = [&] {
        QFile::remove(live() + QStringLiteral("-journal"));
        QFile::remove(live());
        ASSERT_TRUE(QFile::copy(pristine, live()));
        if (sc.sends) QFile::remove(receivedPath(sc.sentName));
        if (sc.received.name.isEmpty()) return;
        QFile::remove(safety);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sent);
    };
    const auto before = nextStart();

    const Run whole = runChild(QString::fromUtf8(sc.name), 0);
    ASSERT_EQ(whole.exitCode, 0) << whole.output.toStdString();
    const auto after = nextStart();
    ASSERT_NE(before, after);
    if (!sc.received.name.isEmpty()) {
        EXPECT_FALSE(QFile::exists(file)) << "taken in and removed";
    }
    if (sc.sends) {
        EXPECT_TRUE(QFile::exists(receivedPath(sc.sentName)));
        expectNoneOrWhole(sc);
    }

    std::map<QString, int> seen;
    int n = 1;
    for (;; ++n) {
        putBack();
        const Run r = runChild(QString::fromUtf8(sc.name), n);
        if (!r.killed) {
            ASSERT_EQ(r.exitCode, 0) << "kill at write " << n << ": " << r.output.toStdString();
            break;
        }
        const auto books = nextStart();
        const QString outcome = books == before  ? QStringLiteral("before")
                                : books == after ? QStringLiteral("after")
                                : sc.rightBooks  ? QStringLiteral("at a copy within the change")
                                                 : QStringLiteral("a part of the change");
        EXPECT_NE(outcome, QStringLiteral("a part of the change"));
        if (!sc.received.name.isEmpty()) {
            // Not taken in: the file as sent, or its safety copy while the file is gone; taken in: the
            // file gone or as sent.
            const bool fileAsSent = QFile::exists(file) && testing_support::bytesOf(file) == sent;
            if (outcome == QStringLiteral("before"))
                EXPECT_TRUE(fileAsSent || (!QFile::exists(file) && testing_support::bytesOf(safety) == sent));
            else
                EXPECT_TRUE(fileAsSent || !QFile::exists(file));
        }
        if (sc.sends) expectNoneOrWhole(sc);
        if (HasFailure()) {
            ADD_FAILURE() << sc.name << ": kill at write " << n << " (" << outcome.toStdString() << ")";
            return;
        }
        ++seen[outcome];
        ASSERT_LT(n, 2000);
    }
    EXPECT_GT(n, 5) << "the change writes";
    EXPECT_GT(seen[QStringLiteral("before")], 0);
    for (const auto& [outcome, kills] : seen)
        RecordProperty(outcome.toStdString(), kills);
    RecordProperty("writes", n - 1);
}

INSTANTIATE_TEST_SUITE_P(Journal, JournalledChangeKilled, testing::ValuesIn(Scenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
