#include "company/exchange_packages.h"
#include "core/company_schema.h"
#include "core/schema_names.h"
#include "core/store_schema.h"
#include "exchange/package_copy.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "platform/db/db_error.h"
#include "platform/os/settings_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_rights.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_rows.h"
#include "tests/support/table_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>

using namespace exchange;
namespace tables = core::tables;

namespace {

QString layoutOf(const db::ColumnList& c) {
    return testing_support::layoutText(c);
}

// A change of column order or type in either program's schema fails here: each package table is a copy of
// a table of the sending program's schema, and the receiving program takes its rows in by position, into
// a table that must begin with the package table's columns in their order (the staging table, a table it
// replaces, and the shop's 已接收数据 where it keeps the received lines). Both company kinds.
TEST(ExchangePackagesTest, PackageTablesHaveTheColumnOrderOfTheTablesTheyCopyAndFill) {
    const db::Schema shop = core::storeSchema(QDate(2026, 3, 4));
    for (const bool industrial : {false, true}) {
        SCOPED_TRACE(industrial ? "industrial" : "commercial");
        const db::Schema hq = core::companySchema(industrial, QStringLiteral("甲"));
        const struct {
            const company::PackageLayout& layout;
            const db::Schema& sending;
            const db::Schema& receiving;
        } packages[] = {
            {company::transferPackage(), hq, shop},
            {company::storeSalesPackage(), shop, hq},
            {company::storeReturnPackage(), shop, hq},
        };
        for (const auto& [layout, sending, receiving] : packages)
            for (const company::PackageTable& t : layout.tables) {
                SCOPED_TRACE(t.name.toStdString());
                const db::TableDef* source = db::findTable(sending, t.source);
                ASSERT_NE(source, nullptr) << t.source.toStdString();
                EXPECT_EQ(layoutOf(t.columns), layoutOf(source->columns));
                QStringList into{t.receivedInto};
                if (!t.keptIn.isEmpty()) into << t.keptIn;
                for (const QString& name : into) {
                    const db::TableDef* target = db::findTable(receiving, name);
                    ASSERT_NE(target, nullptr) << name.toStdString();
                    ASSERT_GE(target->columns.size(), t.columns.size()) << name.toStdString();
                    const db::ColumnList first(target->columns.begin(),
                                               target->columns.begin() + qsizetype(t.columns.size()));
                    EXPECT_EQ(layoutOf(first), layoutOf(t.columns)) << name.toStdString();
                }
            }
    }
    EXPECT_EQ(company::transferPackage().tables.size(), 6u);
    EXPECT_EQ(layoutOf(company::transferPackage().sender), "单位名称 T");
    EXPECT_EQ(layoutOf(company::storeReturnPackage().sender), "单位名称 T,已修改最大编号 T");
}

// Each package written from a file of the sending program's schema and each of its tables staged into its
// receiving table in a file of the receiving program's schema: the receiving table's first columns hold
// the source's rows as they were (a quote, 2.35, 0.1, a date), and staging again replaces them.
class PackageRoundTripTest : public testing_support::ProgramFolderTest {};

TEST_F(PackageRoundTripTest, EveryPackageTableArrivesInItsReceivingTableAsSent) {
    const QString company = QStringLiteral("甲公司");
    const struct {
        const company::PackageLayout& layout;
        db::Schema sending;
        db::Schema receiving;
        QVariantList sender;
    } packages[] = {
        {company::transferPackage(),
         core::companySchema(true, company),
         core::storeSchema(QDate(2026, 3, 4)),
         {company}},
        {company::storeSalesPackage(),
         core::storeSchema(QDate(2026, 3, 4)),
         core::companySchema(false, company),
         {company, QStringLiteral("00000000")}},
        {company::storeReturnPackage(),
         core::storeSchema(QDate(2026, 3, 4)),
         core::companySchema(true, company),
         {company, QStringLiteral("00000000")}},
    };
    int n = 0;
    for (const auto& p : packages) {
        SCOPED_TRACE(p.layout.fileName.toStdString());
        const QString dir = programFolder() + QStringLiteral("/%1").arg(++n);
        QDir().mkpath(dir);
        const QString password = os::databasePassword();
        auto sending =
            db::Database::open(dir + QStringLiteral("/sending.mdb"), password, db::Database::Mode::CreateNew);
        db::createMissingTables(*sending, p.sending);
        for (const company::PackageTable& t : p.layout.tables) {
            sending->exec(QStringLiteral("DELETE FROM %1").arg(sending->checkedTable(t.source)));
            for (const double figure : {2.35, 0.1}) {
                testing_support::Cells cells;
                for (const db::ColumnDef& c : t.columns) {
                    if (c.name == t.values.decimalPattern)
                        cells.push_back({c.name, QStringLiteral("0.00")});
                    else if (c.type == db::FieldType::Double)
                        cells.push_back({c.name, figure});
                    else if (c.type == db::FieldType::Date)
                        cells.push_back({c.name, QDate(2026, 3, 4)});
                    else
                        cells.push_back({c.name, c.name + QStringLiteral("'") + QString::number(figure)});
                }
                testing_support::insertRow(*sending, t.source, cells);
            }
        }
        sending.reset();
        PackageRequest r;
        r.layout = &p.layout;
        r.folder = dir;
        r.sourcePath = dir + QStringLiteral("/sending.mdb");
        r.sender = p.sender;
        const QString path = WritePackage(r);

        auto opened = ReceivedPackage::open(path, p.layout, company);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ReceivedPackage>>(opened))
            << std::get<PackageRefusal>(opened).message.toStdString();
        ReceivedPackage& package = *std::get<std::unique_ptr<ReceivedPackage>>(opened);
        sending = db::Database::open(r.sourcePath, password);
        auto receiving = db::Database::open(dir + QStringLiteral("/receiving.mdb"), password,
                                            db::Database::Mode::CreateNew);
        db::createMissingTables(*receiving, p.receiving);
        for (const company::PackageTable& t : p.layout.tables) {
            SCOPED_TRACE(t.name.toStdString());
            QStringList names;
            for (const db::ColumnDef& c : t.columns)
                names << db::Database::quote(c.name);
            const auto rowsOf = [&](db::Database& d, const QString& table) {
                return d.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                  .arg(names.join(u','), d.checkedTable(table)));
            };
            for (int twice = 0; twice < 2; ++twice)
                EXPECT_EQ(StagePackageTable(*receiving, package, t.name), t.receivedInto);
            const auto sent = rowsOf(*sending, t.source);
            ASSERT_EQ(sent.size(), 2u);
            EXPECT_EQ(rowsOf(*receiving, t.receivedInto), sent);
        }
    }
}

class PackageTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲公司"), core::CommercialKind);
        folder = programFolder() + QStringLiteral("/out");
        QDir().mkpath(folder);
        transferLine("000000001", "南店", "螺丝", 2.35, "0");
        transferLine("000000001", "南店", "螺母'A", 0.7, "0");
        transferLine("000000002", "北店", "垫片", 0.1, "1");
        row(tables::Categories, {{"一级类型", "五金"}});
        row(tables::Categories, {{"一级类型", "五金"}, {"二级类型", "紧固件"}});
        row(tables::MasterDataChangeLog,
            {{"编号", "00000001"},
             {"修改表名", "仓库档案"},
             {"修改语句", "UPDATE 仓库档案 SET 仓库名称='南店' WHERE 仓库名称='南库'"},
             {"执行否", "否"},
             {"创建时间", QDate(2026, 3, 4)}});
        row(tables::ReceiptConfirmations,
            {{"仓库名称", "南店"}, {"接收编号", "XS00000003"}, {"接收日期", QDate(2026, 3, 4)}});
        row(tables::ReceiptConfirmations,
            {{"仓库名称", "北店"}, {"接收编号", "XS00000009"}, {"接收日期", QDate(2026, 3, 5)}});
        row(tables::ReturnReceiptConfirmations,
            {{"仓库名称", "北店"}, {"接收编号", "000000004"}, {"接收日期", QDate(2026, 3, 6)}});
    }
    db::Database& db() { return *core::session().Db; }
    void row(const QString& table, const testing_support::Cells& cells) {
        testing_support::insertFilledRow(db(), table, cells);
    }
    void transferLine(const char* number, const char* to, const char* product, double quantity,
                      const char* sent) {
        row(tables::TransferSlips, {{"一级类型", "五金"},
                                    {"调拔单号", number},
                                    {"调拔日期", QDate(2026, 3, 4)},
                                    {"发货仓库", "总仓"},
                                    {"收货仓库", to},
                                    {"产品名称", product},
                                    {"数量", quantity},
                                    {"发送否", sent}});
    }
    PackageRequest transfer(const QString& slip, const QString& shop) {
        PackageRequest r;
        r.layout = &company::transferPackage();
        r.folder = folder;
        r.sourcePath = core::session().DatabasePath;
        r.rows = {{"发送数据_商品调拔", "调拔单号", RowFilter::Op::Equal, slip},
                  {"发送数据_总店已接收记录", "仓库名称", RowFilter::Op::Equal, shop},
                  {"发送数据_总店已接收记录_分店退库", "仓库名称", RowFilter::Op::Equal, shop}};
        r.sender = {core::session().CompanyName};
        return r;
    }
    QString packagePath() const { return QDir(folder).filePath(QStringLiteral("调拔到门店的数据.mdb")); }
    QByteArray bytes() const {
        QFile f(packagePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList folderEntries() const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QString folder;
};

// The package read back table by table: each in the source's column order, the chosen rows only.
TEST_F(PackageTest, ATransferPackageReadsBackTableByTableInTheSourcesColumnOrder) {
    EXPECT_EQ(WritePackage(transfer("000000001", "南店")), packagePath());
    EXPECT_EQ(folderEntries(), QStringList{"调拔到门店的数据.mdb"});
    auto opened = ReceivedPackage::open(packagePath(), company::transferPackage(), "甲公司");
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ReceivedPackage>>(opened))
        << std::get<PackageRefusal>(opened).message.toStdString();
    ReceivedPackage& p = *std::get<std::unique_ptr<ReceivedPackage>>(opened);
    db::Database& file = p.database();
    EXPECT_EQ(file.tables(), (QStringList{"发送数据_商品调拔", "发送数据_产品分类", "发送数据_小数位数",
                                          "发送数据_基础资料修改记录", "发送数据_总店已接收记录",
                                          "发送数据_总店已接收记录_分店退库", "使用单位"}));
    for (const company::PackageTable& t : company::transferPackage().tables)
        EXPECT_EQ(layoutOf(file.columns(t.name)), layoutOf(db().columns(t.source))) << t.name.toStdString();
    // The slip's lines and the shop's rows only; values as written (decimals exact, quotes kept).
    EXPECT_EQ(testing_support::rowsText(file, "发送数据_商品调拔"),
              testing_support::rowsText(db(), tables::TransferSlips).mid(0, 2));
    const auto lines = p.rows("发送数据_商品调拔");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].value(10).toString(), "螺母'A");
    EXPECT_EQ(lines[0].value(13).toDouble(), 2.35);
    EXPECT_EQ(testing_support::rowsText(file, "发送数据_产品分类"),
              testing_support::rowsText(db(), tables::Categories));
    EXPECT_EQ(testing_support::rowsText(file, "发送数据_小数位数"), QStringList{"0.00"});
    EXPECT_EQ(testing_support::rowsText(file, "发送数据_基础资料修改记录"),
              testing_support::rowsText(db(), tables::MasterDataChangeLog));
    EXPECT_EQ(p.rows("发送数据_总店已接收记录").size(), 1u);
    EXPECT_EQ(p.rows("发送数据_总店已接收记录")[0].value(1).toString(), "XS00000003");
    EXPECT_TRUE(p.rows("发送数据_总店已接收记录_分店退库").empty());
    EXPECT_EQ(p.sender("单位名称").toString(), "甲公司");
    // The file is encrypted with the settings' password and holds it nowhere else.
    QFile raw(packagePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains(os::databasePassword().toUtf8()));
}

// A receiving table takes the package table's columns in its first columns, whatever it has after them;
// one too narrow for them refuses rows rather than dropping a column, and takes an empty table as nothing.
// A table or column a layout does not have is NoSuchObject.
TEST_F(PackageTest, ATableIsCopiedIntoTheFirstColumnsOfAReceivingTableThatIsWideEnough) {
    WritePackage(transfer("000000001", "南店"));
    auto opened = ReceivedPackage::open(packagePath(), company::transferPackage(), "甲公司");
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ReceivedPackage>>(opened));
    ReceivedPackage& p = *std::get<std::unique_ptr<ReceivedPackage>>(opened);
    const company::PackageLayout& layout = company::transferPackage();
    const company::PackageTable& confirmations = layout.table("发送数据_总店已接收记录");
    db().createTable("宽表", {{"甲", db::FieldType::Text},
                              {"乙", db::FieldType::Text},
                              {"丙", db::FieldType::Date},
                              {"附加", db::FieldType::Double}});
    db().createTable("窄表", {{"甲", db::FieldType::Text}, {"乙", db::FieldType::Text}});
    const AttachedPackage attached(db(), p);
    CopyByPosition(db(), "宽表", confirmations.columns, attached.table(confirmations.name));
    EXPECT_EQ(testing_support::rowsText(db(), "宽表"), QStringList{"南店|XS00000003|2026-03-04|"});
    try {
        CopyByPosition(db(), "窄表", confirmations.columns, attached.table(confirmations.name));
        ADD_FAILURE() << "copied into a table without room for every column";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.code(), db::NoSuchObject);
    }
    EXPECT_TRUE(testing_support::rowsText(db(), "窄表").isEmpty());
    const company::PackageTable& returns = layout.table("发送数据_总店已接收记录_分店退库");
    EXPECT_NO_THROW(CopyByPosition(db(), "窄表", returns.columns, attached.table(returns.name)));

    for (const std::function<void()>& lookUp : std::initializer_list<std::function<void()>>{
             [&] { layout.table("商品调拔"); },
             [&] { layout.fromSource("发送数据_商品调拔"); },
             [&] { confirmations.column("数量"); },
         }) {
        try {
            lookUp();
            ADD_FAILURE() << "found";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.code(), db::NoSuchObject);
        }
    }
    EXPECT_EQ(layout.fromSource(tables::Categories).name, "发送数据_产品分类");
    EXPECT_EQ(confirmations.column("接收日期"), 2);
}

TEST_F(PackageTest, AnOlderPackageIsReplacedAndAnythingButARegularFileIsLeftAlone) {
    WritePackage(transfer("000000002", "北店"));
    WritePackage(transfer("000000001", "南店"));
    {
        auto opened = ReceivedPackage::open(packagePath(), company::transferPackage(), "甲公司");
        auto& p = *std::get<std::unique_ptr<ReceivedPackage>>(opened);
        EXPECT_EQ(p.rows("发送数据_商品调拔").size(), 2u);
    }
    // A link of the package's name: neither it nor what it points to is touched, nothing is written.
    QFile::remove(packagePath());
    const QString elsewhere = programFolder() + QStringLiteral("/precious.txt");
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    ASSERT_TRUE(QFile::link(elsewhere, packagePath()));
    const auto taken = [&]() -> std::optional<os::FileKind> {
        try {
            WritePackage(transfer("000000001", "南店"));
        } catch (const PackageNameTaken& e) {
            EXPECT_EQ(e.path, packagePath());
            return e.kind;
        }
        return std::nullopt;
    };
    EXPECT_EQ(taken(), os::FileKind::Link);
    EXPECT_TRUE(QFileInfo(packagePath()).isSymLink());
    QFile f(elsewhere);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep");
    QFile::remove(packagePath());
    // A folder of that name.
    QDir().mkpath(packagePath());
    EXPECT_EQ(taken(), os::FileKind::Folder);
    EXPECT_TRUE(QFileInfo(packagePath()).isDir());
    EXPECT_EQ(folderEntries(), QStringList{"调拔到门店的数据.mdb"}) << "nothing else is written";
}

// A reader holds the received file from its opening to its end: a sender writing into that folder
// meanwhile leaves it as it is, and a second reader is told the file is in use.
TEST_F(PackageTest, AReaderHoldsTheReceivedFileSoThatNoSenderReplacesIt) {
    WritePackage(transfer("000000001", "南店"));
    const QByteArray sent = bytes();
    using Kind = PackageRefusal::Kind;
    const QString inUse = "数据文件“调拔到门店的数据.mdb”正在使用，不能接收！";
    {
        auto opened = ReceivedPackage::open(packagePath(), company::transferPackage(), "甲公司");
        auto& p = *std::get<std::unique_ptr<ReceivedPackage>>(opened);
        EXPECT_THROW(WritePackage(transfer("000000002", "北店")), PackageInTheWay);
        EXPECT_EQ(bytes(), sent);
        EXPECT_EQ(folderEntries(), QStringList{"调拔到门店的数据.mdb"}) << "no temporary file is left";
        auto second = ReceivedPackage::open(packagePath(), company::transferPackage(), "甲公司");
        ASSERT_TRUE(std::holds_alternative<PackageRefusal>(second));
        EXPECT_EQ(std::get<PackageRefusal>(second).kind, Kind::InUse);
        EXPECT_EQ(std::get<PackageRefusal>(second).message, inUse);
        EXPECT_EQ(p.rows("发送数据_商品调拔").size(), 2u) << "the first reader goes on";
    }
    // Let go with the reader: the next send replaces the file.
    const auto slips = [&] {
        auto opened = ReceivedPackage::open(packagePath(), company::transferPackage(), "甲公司");
        QStringList out;
        for (const db::Row& r : std::get<std::unique_ptr<ReceivedPackage>>(opened)->rows("发送数据_商品调拔"))
            out << r.value(5).toString();
        return out;
    };
    WritePackage(transfer("000000002", "北店"));
    EXPECT_EQ(slips(), QStringList{"000000002"});

    // Head office's import holds the file before its safety copy and hands the hold on.
    auto held = HoldReceivedFile(packagePath());
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<os::FileLock>>(held));
    EXPECT_THROW(WritePackage(transfer("000000001", "南店")), PackageInTheWay);
    {
        auto opened = ReceivedPackage::open(packagePath(), company::transferPackage(), "甲公司",
                                            std::move(std::get<std::unique_ptr<os::FileLock>>(held)));
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ReceivedPackage>>(opened));
        EXPECT_THROW(WritePackage(transfer("000000001", "南店")), PackageInTheWay);
    }
    EXPECT_EQ(slips(), QStringList{"000000002"});
    EXPECT_NO_THROW(WritePackage(transfer("000000001", "南店")));
    EXPECT_EQ(slips(), (QStringList{"000000001", "000000001"}));
}

// Between taking its name and the end of its send the new file is held from readers and the older one
// waits beside it in the folder; a send that goes unsettled puts the older file back at its name as it was
// and alone, a settled one leaves the new file alone.
TEST_F(PackageTest, APlacedPackageIsHeldAndTheOlderOneKeptUntilItsSendEnds) {
    ASSERT_TRUE(testing_support::writeBytes(packagePath(), "sent before"));
    const auto refusal = [&] {
        auto held = HoldReceivedFile(packagePath());
        return std::holds_alternative<PackageRefusal>(held) ? std::get<PackageRefusal>(held).kind
                                                            : PackageRefusal::Kind::Damaged;
    };
    {
        WrittenPackage package(transfer("000000001", "南店"));
        EXPECT_EQ(package.place(), packagePath());
        EXPECT_EQ(refusal(), PackageRefusal::Kind::InUse);
        const QStringList entries = folderEntries();
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(entries[1], "调拔到门店的数据.mdb");
        EXPECT_TRUE(QRegularExpression(R"(^\.调拔到门店的数据\.mdb\.[0-9a-f]{16}\.prev$)")
                        .match(entries[0])
                        .hasMatch())
            << entries[0].toStdString();
        EXPECT_EQ(testing_support::bytesOf(QDir(folder).filePath(entries[0])), "sent before");
    }
    EXPECT_EQ(folderEntries(), QStringList{"调拔到门店的数据.mdb"});
    EXPECT_EQ(bytes(), "sent before");
    {
        WrittenPackage package(transfer("000000001", "南店"));
        package.place();
        package.settle();
    }
    EXPECT_EQ(folderEntries(), QStringList{"调拔到门店的数据.mdb"});
    auto opened = ReceivedPackage::open(packagePath(), company::transferPackage(), "甲公司");
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ReceivedPackage>>(opened));
    EXPECT_EQ(std::get<std::unique_ptr<ReceivedPackage>>(opened)->rows("发送数据_商品调拔").size(), 2u);
}

// Holding makes nothing: no file of the name is refused as missing, a link or a pipe as no regular file,
// and nothing is left in the folder or waited for.
TEST_F(PackageTest, OnlyARegularReceivedFileIsHeld) {
    using Kind = PackageRefusal::Kind;
    const auto kind = [&] {
        auto held = HoldReceivedFile(packagePath());
        return std::holds_alternative<PackageRefusal>(held) ? std::get<PackageRefusal>(held).kind
                                                            : Kind::Damaged;
    };
    EXPECT_EQ(kind(), Kind::Missing);
    EXPECT_TRUE(folderEntries().isEmpty());
    const QString elsewhere = programFolder() + QStringLiteral("/other.mdb");
    WritePackage(transfer("000000001", "南店"));
    ASSERT_TRUE(QFile::rename(packagePath(), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, packagePath()));
    EXPECT_EQ(kind(), Kind::NotRegular);
    {
        auto opened = ReceivedPackage::open(packagePath(), company::transferPackage(), "甲公司");
        ASSERT_TRUE(std::holds_alternative<PackageRefusal>(opened));
        EXPECT_EQ(std::get<PackageRefusal>(opened).message,
                  "数据文件“调拔到门店的数据.mdb”不是普通文件，不能接收！");
    }
    QFile::remove(packagePath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(packagePath()).constData(), 0600), 0);
    EXPECT_EQ(kind(), Kind::NotRegular);
    QFile::remove(packagePath());
    ASSERT_TRUE(QFile::rename(elsewhere, packagePath()));
    std::unique_ptr<os::FileLock> other; // another program
    ASSERT_EQ(os::FileLock::take(packagePath(), other), os::FileLock::Result::Taken);
    EXPECT_EQ(kind(), Kind::InUse);
    other.reset();
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<os::FileLock>>(HoldReceivedFile(packagePath())));
}

// A received file is removed only while it is the very file that was read, holding the bytes read: a copy
// of it moved in, other bytes written into it or moved in, or a link in its place stay as they are.
TEST_F(PackageTest, OnlyTheFileThatWasReadIsRemoved) {
    namespace fs = std::filesystem;
    const QString elsewhere = programFolder() + QStringLiteral("/elsewhere.mdb");
    const auto put = [&](const QByteArray& b) {
        QFile f(elsewhere);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
        f.close();
        fs::rename(fs::path(elsewhere.toStdU16String()), fs::path(packagePath().toStdU16String()));
    };
    const struct {
        const char* what;
        std::function<void(const QByteArray& read)> change; // what befalls the file after it was read
        Removal removal;
    } cases[] = {
        {"left as it was", [](const QByteArray&) {}, Removal::Removed},
        {"a copy of it moved in", [&](const QByteArray& read) { put(read); }, Removal::Changed},
        {"another file moved in", [&](const QByteArray&) { put("another file"); }, Removal::Changed},
        {"other bytes written into it",
         [&](const QByteArray& read) {
             QFile f(packagePath());
             EXPECT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(read.size() - 1);
             f.write(read.right(1) == "x" ? "y" : "x");
         },
         Removal::Changed},
        {"a link to it in its place",
         [&](const QByteArray&) {
             EXPECT_TRUE(QFile::rename(packagePath(), elsewhere));
             EXPECT_TRUE(QFile::link(elsewhere, packagePath()));
         },
         Removal::Changed},
        {"removed meanwhile", [&](const QByteArray&) { QFile::remove(packagePath()); }, Removal::Gone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(packagePath());
        QFile::remove(elsewhere);
        WritePackage(transfer("000000001", "南店"));
        ReadFile read;
        {
            auto opened = ReceivedPackage::open(packagePath(), company::transferPackage(), "甲公司");
            ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ReceivedPackage>>(opened));
            read = std::get<std::unique_ptr<ReceivedPackage>>(opened)->readFile();
        }
        const QByteArray readBytes = bytes();
        c.change(readBytes);
        const QByteArray there = bytes();
        const bool link = QFileInfo(packagePath()).isSymLink();
        EXPECT_EQ(RemoveReceivedFile(packagePath(), read), c.removal);
        if (c.removal == Removal::Changed) {
            EXPECT_EQ(QFileInfo(packagePath()).isSymLink(), link);
            EXPECT_EQ(bytes(), there);
        } else {
            EXPECT_FALSE(QFileInfo::exists(packagePath()));
        }
    }
}

// A failure on the way (here the fifth table's source does not have the package's columns) leaves no
// temporary file, and the package sent before as it was: its slip is marked sent and it has yet to reach
// the shop.
TEST_F(PackageTest, AFailureWhileWritingLeavesThePackageSentBeforeAsItWas) {
    WritePackage(transfer("000000001", "南店"));
    const QByteArray sentBefore = bytes();
    db().exec("ALTER TABLE 总店已接收记录_分店退库 ADD COLUMN 多余 TEXT");
    EXPECT_THROW(WritePackage(transfer("000000001", "南店")), db::DbError);
    EXPECT_EQ(folderEntries(), QStringList{"调拔到门店的数据.mdb"});
    EXPECT_EQ(bytes(), sentBefore);
    QFile::remove(packagePath());
    // A folder that cannot be written.
    testing_support::FileRightsHold rights;
    db().exec("DROP TABLE 总店已接收记录_分店退库");
    db().exec("CREATE TABLE 总店已接收记录_分店退库 (仓库名称 TEXT(255), 接收编号 TEXT(255), 接收日期 DATE)");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(WritePackage(transfer("000000001", "南店")), FolderNotWritable);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(folderEntries().isEmpty());
    EXPECT_NO_THROW(WritePackage(transfer("000000001", "南店")));
}

// The received file is checked on a private copy and never changed; a refusal says what is wrong.
TEST_F(PackageTest, AReceivedFileIsCheckedForItsSenderAndShapeOnACopyAndNeverChanged) {
    WritePackage(transfer("000000001", "南店"));
    const QByteArray before = bytes();
    using Kind = PackageRefusal::Kind;
    const auto refusal = [&](const QString& company) -> std::optional<PackageRefusal> {
        auto r = ReceivedPackage::open(packagePath(), company::transferPackage(), company);
        if (auto* p = std::get_if<PackageRefusal>(&r)) return *p;
        auto& pkg = *std::get<std::unique_ptr<ReceivedPackage>>(r);
        // The replay's copy is writable; the received file stays as it was.
        auto w = pkg.openCopyForWriting();
        w->exec("DELETE FROM 发送数据_商品调拔");
        return std::nullopt;
    };
    EXPECT_FALSE(refusal(" 甲公司 ").has_value());
    EXPECT_EQ(bytes(), before);
    const auto other = refusal("乙公司");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->kind, Kind::OtherCompany);
    EXPECT_EQ(
        other->message,
        "此时门店版的使用单位是“乙公司”\r发来商品数据的单位是“甲公司”\r   使用单位不一样！不能接收数据！");
    EXPECT_EQ(bytes(), before);

    // Shapes: a missing table, a missing column; a damaged file; another password; no file.
    const auto rewrite = [&](std::initializer_list<const char*> sql) {
        QFile::remove(packagePath());
        WritePackage(transfer("000000001", "南店"));
        auto d = db::Database::open(packagePath(), os::databasePassword());
        for (const char* s : sql)
            d->exec(s);
    };
    rewrite({"DROP TABLE 发送数据_小数位数"});
    EXPECT_EQ(refusal("甲公司")->kind, Kind::MissingTable);
    EXPECT_EQ(refusal("甲公司")->message,
              "数据文件“调拔到门店的数据.mdb”中没有“发送数据_小数位数”表，不能接收！");
    rewrite({"DROP TABLE 发送数据_商品调拔", "CREATE TABLE 发送数据_商品调拔 (一级类型 TEXT, 二级类型 TEXT, "
                                             "三级类型 TEXT, 四级类型 TEXT, 五级类型 TEXT, "
                                             "调拔单号 TEXT, 附加说明 TEXT, 调拔日期 DATE, 发货仓库 TEXT, "
                                             "产品名称 TEXT, 规格型号 TEXT, 单位 TEXT, "
                                             "数量 DOUBLE, 经办人员 TEXT, 备注 TEXT, 发送否 TEXT)"});
    EXPECT_EQ(refusal("甲公司")->message,
              "数据文件“调拔到门店的数据.mdb”的“发送数据_商品调拔”表中没有“收货仓库”字段，不能接收！");
    rewrite({"DELETE FROM 使用单位"});
    EXPECT_EQ(refusal("甲公司")->kind, Kind::NoSender);
    // The sender is checked before the shape: another company's file lacking a table names the company.
    rewrite({"DROP TABLE 发送数据_产品分类"});
    EXPECT_EQ(refusal("乙公司")->kind, Kind::OtherCompany);

    QFile::remove(packagePath());
    WritePackage(transfer("000000001", "南店"));
    {
        QFile f(packagePath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write(QByteArray(1024, 'x'));
    }
    EXPECT_EQ(refusal("甲公司")->kind, Kind::Damaged);
    {
        QFile::remove(packagePath());
        auto d = db::Database::open(packagePath(), "另一个密码", db::Database::Mode::CreateNew);
        d->exec("CREATE TABLE 使用单位 (单位名称 TEXT)");
    }
    EXPECT_EQ(refusal("甲公司")->kind, Kind::Damaged);
    QFile::remove(packagePath());
    EXPECT_EQ(refusal("甲公司")->kind, Kind::Missing);
}

} // namespace
