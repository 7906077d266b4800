#pragma once
// What every benchmark over a company needs: the offscreen application, and a company made through the
// real bootstrap in a temporary program folder.
#include "exchange/change_log_replay.h"
#include "platform/db/database.h"
#include "platform/ui/scripted_prompts.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace bench {

// The application the windows and grids need, made once (offscreen unless QT_QPA_PLATFORM says otherwise).
void needApplication();

// The folder of the books a benchmark makes once and reuses across its iterations: the folder
// NUMORA_BENCH_DATA names, where they are kept for later runs; else a temporary folder of this run,
// removed when the run ends. A fresh process of the run (bench/fresh_process.h) is given the same folder.
QString dataFolder();
inline constexpr char DataFolderVariable[] = "NUMORA_BENCH_DATA";

// A temporary program folder with one signed-in company; its database is core::session().Db.
struct BenchCompany {
    QTemporaryDir dir;
    ui::ScriptedPrompts prompts;
    QString name;
    QString kind;
    QDate workDate;
    QString decimalPattern;

    // Whether the benchmark opens windows: the application is then made before the company.
    enum class Windows { No, Yes };

    // `pattern` empty leaves the session's own decimal pattern.
    BenchCompany(const QString& company, const QString& companyKind, const QDate& date,
                 const QString& pattern = {}, Windows windows = Windows::No);
    // The company of a program folder another BenchCompany made and keeps (a benchmark's fresh process).
    BenchCompany(const QString& programFolder, const QString& company, const QString& companyKind,
                 const QDate& date, Windows windows);
    // The program folder: the temporary one, or the one given.
    QString folder() const { return folder_; }
    // Signs in again: a fresh session over the same company; false when the bootstrap refused.
    bool open();

  private:
    QString folder_;
};

// The books of the scaling benchmarks: the warehouse 主仓库, `ScalingProducts` products all in the one
// category path 五金, and `lines` lines in each of 进货数据 and 发出存货 (documents of
// `ScalingLinesPerDocument` lines, numbered from 2015 on, 5000 documents a month).
constexpr int ScalingProducts = 20000;
constexpr int ScalingLinesPerDocument = 10;
void fillScalingBooks(db::Database& db, int lines);

// Generated books: rows numbered i from 0; products 产品p (规格 "规格", 单位 "个"), warehouses 仓库w. A
// category is an SQL expression of the product number p: '五金', or '类' || (p % 10) for ten categories.
inline const QString Hardware = QStringLiteral("'五金'");
// `count` products, 数量 0, 单价 1.5, 总价 0.
void addProducts(db::Database& db, int count, const QString& category = Hardware);
// `count` warehouses.
void addWarehouses(db::Database& db, int count);
// `count` lines of 进货数据 or 发出存货, 数量 1 + i % 7, of product i % `products` in warehouse i %
// `warehouses`.
void addStockLines(db::Database& db, const QString& table, int count, int products, int warehouses,
                   const QString& category = Hardware);
// `count` transfers of 1 of product i % `products` from warehouse i % `warehouses` to the next, 发送否
// `sent`.
void addTransfers(db::Database& db, int count, int products, int warehouses, const QString& sent,
                  const QString& category = Hardware);
// `count` sales lines in 发出存货 from the main warehouse, 50 a slip numbered yyyymm + 4 digits from 202001,
// of product i % 20,000 (数量 1, 单价 2), dated 2026-12-01.
void addSalesIssueLines(db::Database& db, int count);

// Copies a file and flushes the copy to the disk, as the journal copy is before the flag may say "0"; the
// failure's words, or null.
const char* copyFlushed(const QString& source, const QString& target);

// A change log of `count` product renames in 销售出货 (产品i to 产品i', category 类(i % 10)), numbered
// from 1.
std::vector<exchange::LogEntry> productRenameLog(int count);

} // namespace bench
