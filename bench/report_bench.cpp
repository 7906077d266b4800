// Printing and export costs: a workbook of 100,000 rows × 20 columns written from the database beside the
// same values written from memory, and the table report of 10,000 and 20,000 rows laid out and painted.
#include "bench/bench_company.h"
#include "platform/db/database.h"
#include "platform/excel/workbook_export.h"
#include "platform/report/report_data.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_painter.h"
#include "reports/table_print.h"
#include "reports/table_report.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>
#include <unistd.h>
#include <xlsxwriter.h>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// A database with a table of 20 columns (10 text, 8 numbers, 2 dates) and `rows` rows.
struct Data {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;

    explicit Data(int rows) {
        db = db::Database::open(dir.filePath(QStringLiteral("b.mdb")), QStringLiteral("384961"),
                                db::Database::Mode::CreateNew);
        db::ColumnList cols;
        for (int i = 1; i <= 10; ++i)
            cols.push_back({QStringLiteral("文本%1").arg(i), db::FieldType::Text});
        for (int i = 1; i <= 8; ++i)
            cols.push_back({QStringLiteral("数值%1").arg(i), db::FieldType::Double});
        for (int i = 1; i <= 2; ++i)
            cols.push_back({QStringLiteral("日期%1").arg(i), db::FieldType::Date});
        db->createTable(QStringLiteral("明细"), cols);
        QStringList values;
        for (int i = 1; i <= 10; ++i)
            values << QStringLiteral("'产品名称' || (i % %1) || '号'").arg(97 + i);
        for (int i = 1; i <= 8; ++i)
            values << QStringLiteral("(i % %1) * 1.25").arg(1000 + i);
        for (int i = 1; i <= 2; ++i)
            values << QStringLiteral("date('2020-01-01', '+' || (i % 2000) || ' days')");
        db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
                                "INSERT INTO 明细 SELECT %2 FROM n")
                     .arg(rows)
                     .arg(values.join(u',')));
    }
};

// The same cells held in memory as libxlsxwriter takes them, written in constant-memory mode.
struct Cells {
    QStringList names;
    std::vector<std::vector<QByteArray>> texts;
    std::vector<std::vector<double>> numbers;
    std::vector<std::vector<lxw_datetime>> dates;
};

Cells load(db::Database& db) {
    Cells c;
    for (const auto& r : db.rows(QStringLiteral("SELECT * FROM 明细"))) {
        std::vector<QByteArray> t;
        std::vector<double> n;
        std::vector<lxw_datetime> d;
        for (int i = 0; i < 10; ++i)
            t.push_back(r.at(i).toString().toUtf8());
        for (int i = 10; i < 18; ++i)
            n.push_back(r.at(i).toDouble());
        for (int i = 18; i < 20; ++i) {
            const QDate x = r.at(i).toDate();
            d.push_back(lxw_datetime{x.year(), x.month(), x.day(), 0, 0, 0});
        }
        c.texts.push_back(std::move(t));
        c.numbers.push_back(std::move(n));
        c.dates.push_back(std::move(d));
    }
    c.names = db.columnNames(QStringLiteral("明细"));
    return c;
}

void writeFromMemory(const Cells& c, const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook_options o{};
    o.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(file.constData(), &o);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* df = workbook_add_format(wb);
    format_set_num_format(df, "yyyy-mm-dd");
    for (int i = 0; i < c.names.size(); ++i)
        worksheet_write_string(ws, 0, i, c.names[i].toUtf8().constData(), nullptr);
    for (size_t r = 0; r < c.texts.size(); ++r) {
        const lxw_row_t row = static_cast<lxw_row_t>(r + 1);
        for (int i = 0; i < 10; ++i)
            worksheet_write_string(ws, row, i, c.texts[r][i].constData(), nullptr);
        for (int i = 0; i < 8; ++i)
            worksheet_write_number(ws, row, 10 + i, c.numbers[r][i], nullptr);
        for (int i = 0; i < 2; ++i) {
            lxw_datetime d = c.dates[r][i];
            worksheet_write_datetime(ws, row, 18 + i, &d, df);
        }
    }
    workbook_close(wb);
}

// The resident memory of the process now, in kB.
long rssKb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// The highest resident memory above the start while `work` runs, sampled every millisecond.
template <class Work> long peakGrowthKb(Work work) {
    const long start = rssKb();
    std::atomic<bool> done{false};
    std::atomic<long> peak{start};
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak.load(), rssKb());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    done = true;
    sampler.join();
    return std::max(0L, std::max(peak.load(), rssKb()) - start);
}

// The export beside libxlsxwriter writing the same values from memory, in the same run.
void BM_ExportWorkbook(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Data data(rows);
    const QString out = data.dir.filePath(QStringLiteral("out.xlsx"));
    // Memory first, before the cells of the comparison are held.
    const long rssGrowth = peakGrowthKb([&] {
        excel::writeQuery(*data.db, {QStringLiteral("SELECT * FROM 明细"), {}}, out);
    });
    const Cells cells = load(*data.db);
    double exportTime = 0, memoryTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        excel::writeQuery(*data.db, {QStringLiteral("SELECT * FROM 明细"), {}}, out);
        exportTime += seconds(t0);
        t0 = Clock::now();
        writeFromMemory(cells, out);
        memoryTime += seconds(t0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["export_ms"] = exportTime / n * 1000;
    state.counters["from_memory_ms"] = memoryTime / n * 1000;
    state.counters["ratio"] = exportTime / memoryTime;
    state.counters["peak_rss_growth_kb"] = static_cast<double>(rssGrowth);
}
BENCHMARK(BM_ExportWorkbook)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The table report: rows read, laid out on pages and painted into a PDF.
struct ReportTimes {
    double layout = 0, pdf = 0;
    size_t pages = 0;
    bool written = false;
};

ReportTimes tableReport(db::Database& db, const QString& pdfPath) {
    bench::needApplication(); // fonts and painting need an application object
    const QStringList fields{QStringLiteral("文本1"), QStringLiteral("文本2"), QStringLiteral("数值1"),
                             QStringLiteral("数值2"), QStringLiteral("日期1")};
    report::ReportDesign design = reports::TableReportDesign();
    const report::ReportData data = report::ReportData::read(db, {QStringLiteral("明细"), {}});
    reports::LayOutTableReport(design, fields, reports::ColumnWidths(db, QStringLiteral("明细"), fields),
                               data);
    ReportTimes t;
    auto t0 = Clock::now();
    const report::Layout layout = report::paginate(design, data);
    t.layout = seconds(t0);
    t0 = Clock::now();
    t.written = report::writePdf(layout, pdfPath);
    t.pdf = seconds(t0);
    t.pages = layout.pages.size();
    return t;
}

void BM_TableReport(benchmark::State& state) {
    Data small(10000), large(20000);
    const QString pdf = small.dir.filePath(QStringLiteral("r.pdf"));
    ReportTimes a, b;
    for (auto _ : state) {
        const ReportTimes x = tableReport(*small.db, pdf);
        const ReportTimes y = tableReport(*large.db, pdf);
        if (!x.written || !y.written) {
            state.SkipWithError("the PDF could not be written");
            return;
        }
        a.layout += x.layout;
        a.pdf += x.pdf;
        b.layout += y.layout;
        b.pdf += y.pdf;
        a.pages = x.pages;
        b.pages = y.pages;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["layout_10k_ms"] = a.layout / n * 1000;
    state.counters["pdf_10k_ms"] = a.pdf / n * 1000;
    state.counters["layout_20k_ms"] = b.layout / n * 1000;
    state.counters["pdf_20k_ms"] = b.pdf / n * 1000;
    state.counters["pages_10k"] = static_cast<double>(a.pages);
    state.counters["ratio_20k_10k"] = (b.layout + b.pdf) / (a.layout + a.pdf);
}
BENCHMARK(BM_TableReport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
