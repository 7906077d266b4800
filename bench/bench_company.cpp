/*
 * Support code for benchmarks: the application they need, a company in a temporary program folder
 * signed in through the real bootstrap, and SQL generators that fill its tables. Each BenchCompany
 * constructor sets the program folder and calls open, which resets the shared session and loads
 * the company database. The generators then write through db::Database::exec. Each generator
 * builds its rows inside SQLite with WITH RECURSIVE n(i), so one statement inserts every row.
 */
#include "bench/bench_company.h"
#include "core/ui/application.h"

#include "company/company_bootstrap.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/os/files.h"
#include "platform/os/program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <unistd.h>

namespace bench {

namespace tables = core::tables;

void needApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps using argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "numora_bench";
    static char* argv[] = {name, nullptr};
    // Made on the heap and kept until the process ends.
    new core::ui::Application(argc, argv);
}

QString dataFolder() {
    // Read once; every later call returns the same folder.
    static const QString kept = qEnvironmentVariable(DataFolderVariable);
    if (!kept.isEmpty()) {
        if (!QDir().mkpath(kept))
            qFatal("%s names a folder that cannot be made: %s", DataFolderVariable, qPrintable(kept));
        return kept;
    }
    // Static, so the folder lasts the whole run and is removed only by its destructor at normal
    // exit.
    static const QTemporaryDir run(QDir::tempPath() + QStringLiteral("/numora_bench-XXXXXX"));
    if (!run.isValid())
        qFatal("no temporary folder for the benchmark's books: %s", qPrintable(run.errorString()));
    return run.path();
}

BenchCompany::BenchCompany(const QString& company, const QString& companyKind, const QDate& date,
                           const QString& pattern, Windows windows)
    : name(company), kind(companyKind), workDate(date), decimalPattern(pattern), folder_(dir.path()) {
    if (windows == Windows::Yes) needApplication();
    os::setProgramFolder(folder_);
    // The DATA subfolder matches the DataPath that open() sets.
    QDir().mkpath(folder_ + QStringLiteral("/DATA"));
    open();
}

BenchCompany::BenchCompany(const QString& programFolder, const QString& company, const QString& companyKind,
                           const QDate& date, Windows windows)
    : name(company), kind(companyKind), workDate(date), folder_(programFolder) {
    if (windows == Windows::Yes) needApplication();
    os::setProgramFolder(folder_);
    open();
}

bool BenchCompany::open() {
    auto& s = core::session();
    // reset() runs before any field is set, so no value from an earlier session survives.
    s.reset();
    s.DataPath = folder_ + QStringLiteral("/DATA/");
    s.CompanyName = name;
    s.CompanyKind = kind;
    s.WorkDate = workDate;
    if (!decimalPattern.isEmpty()) s.DecimalPattern = decimalPattern;
    return company::LoadCompanyDatabase();
}

void fillScalingBooks(db::Database& db, int lines) {
    using namespace core::tables;
    db.exec(QStringLiteral("INSERT INTO %1 (仓库名称) VALUES (?)").arg(Warehouses), {MainWarehouse});
    // ?1 is ScalingProducts - 1, so i runs from 0 to 19999, giving 20,000 products, each with 数量
    // 1000000, 单价 5, 总价 5000000.
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < ?1) "
                           "INSERT INTO %1 (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,"
                           "规格型号,单位,数量,单价,总价,最低库存量) "
                           "SELECT '五金',' ',' ',' ',' ','产品' || i,'规格','个',1000000,5,5000000,0 FROM n")
                .arg(Products),
            {ScalingProducts - 1});
    // With no lines only the warehouse and the products exist.
    if (lines == 0) return;
    // ?1 the last line, ?2 lines a document, ?3 products, ?4 the warehouse.
    const QString number = QStringLiteral("printf('%04d%02d%04d', 2015 + (i / ?2 / 5000) / 12, (i / ?2 / "
                                          "5000) % 12 + 1, (i / ?2) % 5000 + 1)");
    // One parameter list serves both inserts. ?3 keeps product i % 20000 inside the range just
    // made.
    const QVariantList values{lines - 1, ScalingLinesPerDocument, ScalingProducts, MainWarehouse};
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < ?1) "
                           "INSERT INTO %2 (一级类型,二级类型,三级类型,四级类型,五级类型,进货单号,"
                           "供货单位,产品名称,规格型号,单位,数量,单价,总价,进货日期,仓库名称,经办人员,"
                           "入库类别,存放地点,发票号码,特殊说明,备注) "
                           "SELECT '五金',' ',' ',' ',' ', %1, '甲厂', '产品' || (i % ?3), '规格', '个', 2, "
                           "5, 10, '2016-01-02', ?4, '李四', '采购入库', ' ', ' ', ' ', ' ' FROM n")
                .arg(number, StockInLines),
            values);
    // The same number expression and product index, so every 发出存货 line has a matching 进货数据 line.
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < ?1) "
                           "INSERT INTO %2 (一级类型,二级类型,三级类型,四级类型,五级类型,出货单号,"
                           "购货单位,产品名称,规格型号,单位,数量,单价,总价,发货日期,仓库名称,经办人员,"
                           "出库类别,门店编号) "
                           "SELECT '五金',' ',' ',' ',' ', %1, '乙商店', '产品' || (i % ?3), '规格', '个', "
                           "1, 5, 5, '2016-01-02', ?4, '张三', '销售出库', ' ' FROM n")
                .arg(number, StockOutLines),
            values);
}

namespace {

// The numbers 0 to count - 1 as n(i).
QString numbers(int count) {
    // The seed row 0 is always produced. count 3 stops at i < 2, giving 0, 1, 2, and a count below
    // 1 still yields the single row 0.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i < ") +
           QString::number(count - 1) + QStringLiteral(") ");
}

// Listed in the same order as the values keyValues produces.
const QString KeyColumns =
    QStringLiteral("一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位");

QString keyValues(const QString& category) {
    // category is spliced in as SQL text and may refer to p, which must be in scope at the SELECT.
    return category + QStringLiteral(",' ',' ',' ',' ','产品' || p,'规格','个'");
}

// The line numbers i with their product numbers p.
QString linesOf(int products) {
    // p repeats every `products` lines: with 3 products, i = 0..5 gives p = 0, 1, 2, 0, 1, 2.
    return QStringLiteral(" FROM (SELECT i, i % ") + QString::number(products) +
           QStringLiteral(" AS p FROM n)");
}

} // namespace

void addProducts(db::Database& db, int count, const QString& category) {
    db.exec(numbers(count) + QStringLiteral("INSERT INTO ") + tables::Products + QStringLiteral(" (") +
            KeyColumns + QStringLiteral(",数量,单价,总价) SELECT ") + keyValues(category) +
            QStringLiteral(",0,1.5,0 FROM (SELECT i AS p FROM n)"));
}

void addWarehouses(db::Database& db, int count) {
    db.exec(numbers(count) + QStringLiteral("INSERT INTO ") + tables::Warehouses +
            QStringLiteral(" (仓库名称) SELECT '仓库' || i FROM n"));
}

void addStockLines(db::Database& db, const QString& table, int count, int products, int warehouses,
                   const QString& category) {
    db.exec(numbers(count) + QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + KeyColumns +
            QStringLiteral(",仓库名称,数量) SELECT ") + keyValues(category) +
            QStringLiteral(",'仓库' || (i % ") + QString::number(warehouses) +
            QStringLiteral("), 1 + i % 7") + linesOf(products));
}

void addTransfers(db::Database& db, int count, int products, int warehouses, const QString& sent,
                  const QString& category) {
    const QString w = QString::number(warehouses);
    db.exec(numbers(count) + QStringLiteral("INSERT INTO ") + tables::TransferSlips + QStringLiteral(" (") +
                KeyColumns + QStringLiteral(",发货仓库,收货仓库,数量,发送否) SELECT ") + keyValues(category) +
                QStringLiteral(",'仓库' || (i % ") + w + QStringLiteral("),'仓库' || ((i+1) % ") + w +
                QStringLiteral("), 1, ?") + linesOf(products),
            {sent});
}

void addSalesIssueLines(db::Database& db, int count) {
    db.exec(
        numbers(count) + QStringLiteral("INSERT INTO ") + tables::StockOutLines +
            QStringLiteral(
                " (一级类型,二级类型,三级类型,四级类型,五级类型,出货单号,购货单位,产品名称,规格型号,单位,"
                "数量,单价,总价,发货日期,仓库名称,经办人员,出库类别,门店编号) SELECT '五金',' ',' ',' ',' ', "
                "printf('%04d%02d%04d', 2020 + (i / 50) / 9999 / 12, 1 + ((i / 50) / 9999) % 12, "
                "1 + (i / 50) % 9999), '乙商店','产品' || (i % 20000),'规格','个', 1, 2, 2, '2026-12-01', ?,"
                "'张三','销售出库',' ' FROM n"),
        {tables::MainWarehouse});
}

const char* copyFlushed(const QString& source, const QString& target) {
    if (!os::copyFile(source, target)) return "copy failed";
    QFile f(target);
    // The copy is reopened so that fdatasync can flush its data through the open handle. The
    // returned texts are string literals, and null means success.
    if (!f.open(QIODevice::ReadWrite) || ::fdatasync(f.handle()) != 0) return "flush failed";
    return nullptr;
}

std::vector<exchange::LogEntry> productRenameLog(int count) {
    std::vector<exchange::LogEntry> log;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        // The entry number is i + 1 padded to eight digits, so i = 0 gives "00000001". The doubled
        // quote puts one ' at the end of the new name.
        log.push_back({QString::number(i + 1).rightJustified(8, u'0'), tables::SalesLines,
                       (QStringLiteral("UPDATE ") + tables::SalesLines +
                        QStringLiteral(" SET 产品名称='产品%1''' WHERE 一级类型='类%2' AND "
                                       "二级类型=' ' AND 三级类型=' ' AND 四级类型=' ' AND 五级类型=' ' AND "
                                       "产品名称='产品%1' AND 规格型号='规格' AND 单位='个'"))
                           .arg(n, QString::number(i % 10))});
    }
    return log;
}

} // namespace bench
