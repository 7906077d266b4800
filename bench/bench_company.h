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
    // Signs in again: a fresh session over the same company; false when the bootstrap refused.
    bool open();
};

// The books of the scaling benchmarks: the warehouse 主仓库, `ScalingProducts` products all in the one
// category path 五金, and `lines` lines in each of 进货数据 and 发出存货 (documents of
// `ScalingLinesPerDocument` lines, numbered from 2015 on, 5000 documents a month).
constexpr int ScalingProducts = 20000;
constexpr int ScalingLinesPerDocument = 10;
void fillScalingBooks(db::Database& db, int lines);

// A change log of `count` product renames in 销售出货 (产品i to 产品i', category 类(i % 10)), numbered
// from 1.
std::vector<exchange::LogEntry> productRenameLog(int count);

} // namespace bench
