// Printing and export costs: a workbook of 100,000 rows × 20 columns written from the database beside the
// same values written from memory; the table print of 10,000 and 100,000 rows laid out as the print options
// lay it out beside the bare layout of the same rows, and its whole path through the print options (preview
// and PDF) beside the bare path, with the memory that print holds after its preview; a band of stacked
// wrapping boxes beside the same boxes side by side.
#include "bench/bench_company.h"
#include "bench/fresh_process.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "platform/db/database.h"
#include "platform/excel/workbook_export.h"
#include "platform/report/report_data.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_painter.h"
#include "platform/report/report_preview.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "reports/print_field_chooser.h"
#include "reports/print_setup_dialog.h"
#include "reports/table_print.h"
#include "reports/table_report.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>
#include <xlsxwriter.h>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The processor time of this process, seconds: on a loaded machine the steadier measure.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The wall and processor time of steps.
struct Spent {
    double wall = 0, cpu = 0;
};

template <class Step> void timed(Spent& spent, Step step) {
    const Clock::time_point wall = Clock::now();
    const double cpu = cpuSeconds();
    step();
    spent.wall += seconds(wall);
    spent.cpu += cpuSeconds() - cpu;
}

// The table 明细 of 20 columns (10 text, 8 numbers, 2 dates) with `rows` rows.
void addDetailTable(db::Database& db, int rows) {
    db::ColumnList cols;
    for (int i = 1; i <= 10; ++i)
        cols.push_back({QStringLiteral("文本%1").arg(i), db::FieldType::Text});
    for (int i = 1; i <= 8; ++i)
        cols.push_back({QStringLiteral("数值%1").arg(i), db::FieldType::Double});
    for (int i = 1; i <= 2; ++i)
        cols.push_back({QStringLiteral("日期%1").arg(i), db::FieldType::Date});
    db.createTable(QStringLiteral("明细"), cols);
    QStringList values;
    for (int i = 1; i <= 10; ++i)
        values << QStringLiteral("'产品名称' || (i % %1) || '号'").arg(97 + i);
    for (int i = 1; i <= 8; ++i)
        values << QStringLiteral("(i % %1) * 1.25").arg(1000 + i);
    for (int i = 1; i <= 2; ++i)
        values << QStringLiteral("date('2020-01-01', '+' || (i % 2000) || ' days')");
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
                           "INSERT INTO 明细 SELECT %2 FROM n")
                .arg(rows)
                .arg(values.join(u',')));
}

// A database holding the table 明细 of `rows` rows.
struct Data {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;

    explicit Data(int rows) {
        db = db::Database::open(dir.filePath(QStringLiteral("b.mdb")), QStringLiteral("384961"),
                                db::Database::Mode::CreateNew);
        addDetailTable(*db, rows);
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

// The bare layout of the rows, as the layout was before texts were measured: every shown element at its
// designed place, one detail band of the designed height per row, the report footer after the last row
// (on a new page when what it prints does not fit), the texts as displayText gives them, the page numbers
// filled in; nothing measured, nothing wrapped.
report::Layout bareLayout(const report::ReportDesign& design, const report::ReportData& data) {
    using report::ReportDesign;
    const report::PageSetup setup;
    const int left = std::max(0, (setup.pageWidth - design.width) / 2);
    report::Layout out;
    out.pageSize = QSize(setup.pageWidth, setup.pageHeight);
    std::vector<int> columns;
    for (const report::Element& e : design.section(ReportDesign::Detail).elements)
        columns.push_back(e.visible && e.kind == report::ElementKind::TextBox ? data.fieldIndex(e.dataField)
                                                                              : -1);
    auto place = [&](int position, int y, int row, report::Page& page) {
        const report::Section& s = design.section(position);
        for (size_t k = 0; k < s.elements.size(); ++k) {
            const report::Element& e = s.elements[k];
            if (!e.visible) continue;
            report::Item it;
            it.kind = e.kind;
            it.name = e.name;
            it.section = position;
            it.rect = QRect(left + e.left, y + e.top, e.width, e.height);
            it.alignment = e.alignment;
            it.font = e.font;
            if (e.kind == report::ElementKind::Label) it.text = e.caption;
            if (row >= 0 && columns[k] >= 0)
                it.text = report::displayText(data.rows[row].at(columns[k]), e.format);
            page.items.push_back(std::move(it));
        }
    };
    const int headerH = design.section(ReportDesign::PageHeader).height;
    const int detailH = design.section(ReportDesign::Detail).height;
    const int bottom =
        setup.pageHeight - setup.bottomMargin - design.section(ReportDesign::PageFooter).height;
    std::vector<int> headerTop;
    int y = 0;
    auto newPage = [&] {
        out.pages.emplace_back();
        y = setup.topMargin;
        headerTop.push_back(y);
        y += headerH;
    };
    newPage();
    for (int r = 0; r < static_cast<int>(data.rows.size()); ++r) {
        if (y + detailH > bottom) newPage();
        place(ReportDesign::Detail, y, r, out.pages.back());
        y += detailH;
    }
    // The report footer needs the room of what it prints: none for a footer without text.
    int footerH = 0;
    for (const report::Element& e : design.section(ReportDesign::ReportFooter).elements)
        if (e.visible && (e.kind != report::ElementKind::Label || !e.caption.trimmed().isEmpty()))
            footerH = std::max(footerH, e.top + e.height);
    if (footerH > 0 && y + footerH > bottom) newPage();
    place(ReportDesign::ReportFooter, y, -1, out.pages.back());
    const QString count = QString::number(out.pages.size());
    for (size_t i = 0; i < out.pages.size(); ++i) {
        report::Page& page = out.pages[i];
        const size_t first = page.items.size();
        place(ReportDesign::PageHeader, headerTop[i], -1, page);
        for (size_t k = first; k < page.items.size(); ++k) {
            page.items[k].text.replace(QLatin1String("%p"), QString::number(i + 1));
            page.items[k].text.replace(QLatin1String("%P"), count);
        }
    }
    return out;
}

// The bytes the heap has handed out and not had back.
double heapMB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1048576.0;
}

const QStringList TableFields{QStringLiteral("文本1"), QStringLiteral("文本2"), QStringLiteral("数值1"),
                              QStringLiteral("数值2"), QStringLiteral("日期1")};

// The table print of 明细's rows laid out as the print options lay it out (the columns fitted to every
// value, then the pages), beside the bare layout of the same rows in the same run; the heap each layout
// holds; the pages painted into a PDF (10,000 rows only).
void BM_TableReport(benchmark::State& state) {
    bench::needApplication(); // fonts and painting need an application object
    const int rows = static_cast<int>(state.range(0));
    Data source(rows);
    const report::ReportData data = report::ReportData::read(*source.db, {QStringLiteral("明细"), {}});
    const std::vector<double> widths = reports::ColumnWidths(*source.db, QStringLiteral("明细"), TableFields);
    const QString pdf = source.dir.filePath(QStringLiteral("r.pdf"));
    Spent columns, layout, bare, painted;
    double layoutMB = 0, bareMB = 0;
    size_t pages = 0;
    int round = 0;
    for (auto _ : state) {
        report::ReportDesign design = reports::TableReportDesign();
        timed(columns, [&] { reports::LayOutTableReport(design, TableFields, widths, data); });
        // Both layouts are held to the end of the round, taken in turn first: neither reuses the heap
        // the other left.
        std::optional<report::Layout> laid, floor;
        auto lay = [&] {
            const double heap = heapMB();
            timed(layout, [&] { laid = report::paginate(design, data); });
            layoutMB += heapMB() - heap;
        };
        auto layBare = [&] {
            const double heap = heapMB();
            timed(bare, [&] { floor = bareLayout(design, data); });
            bareMB += heapMB() - heap;
        };
        if (round++ % 2 == 0) {
            lay();
            layBare();
        } else {
            layBare();
            lay();
        }
        pages = laid->pages.size();
        if (floor->pages.size() != pages) return state.SkipWithError("the bare layout has other pages");
        bool written = true;
        if (rows <= 10000) timed(painted, [&] { written = report::writePdf(*laid, pdf); });
        if (!written) return state.SkipWithError("the PDF could not be written");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["columns_ms"] = columns.wall / n * 1000;
    state.counters["layout_ms"] = layout.wall / n * 1000;
    state.counters["bare_layout_ms"] = bare.wall / n * 1000;
    state.counters["ratio"] = (columns.wall + layout.wall) / bare.wall;
    state.counters["columns_cpu_ms"] = columns.cpu / n * 1000;
    state.counters["layout_cpu_ms"] = layout.cpu / n * 1000;
    state.counters["bare_layout_cpu_ms"] = bare.cpu / n * 1000;
    state.counters["cpu_ratio"] = (columns.cpu + layout.cpu) / bare.cpu;
    state.counters["layout_MB"] = layoutMB / n;
    state.counters["bare_layout_MB"] = bareMB / n;
    state.counters["memory_ratio"] = layoutMB / bareMB;
    state.counters["pages"] = static_cast<double>(pages);
    if (rows <= 10000) {
        state.counters["pdf_ms"] = painted.wall / n * 1000;
        state.counters["pdf_cpu_ms"] = painted.cpu / n * 1000;
    }
}
BENCHMARK(BM_TableReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(4);

// The resident memory of this process now, MB.
double residentMB() {
    return static_cast<double>(rssKb()) / 1024;
}

const char* const PrintVariable = "NUMORA_TABLE_PRINT_FOLDER";
const QString PrintInThisProcess = QStringLiteral("BM_TablePrintInThisProcess");
const QString PrintCompany = QStringLiteral("打印公司");

// The print options' whole path over the first process's company, in the fresh process: 打印选项 with
// five fields and 预览, the setup's 确定, the preview shown and printed to a PDF file, then closed; the
// memory the program holds afterwards, above what it held before; then the bare path over the same rows,
// and the whole path's ratio to it.
void measureTablePrint(benchmark::State& state) {
    const QString folder = qEnvironmentVariable(PrintVariable);
    bench::BenchCompany company(folder, PrintCompany, core::CommercialKind, QDate(2026, 12, 16),
                                bench::BenchCompany::Windows::Yes);
    core::handOver().PrintTable = QStringLiteral("明细");
    core::handOver().PrintSql = {QStringLiteral("明细"), {}};
    const QString pdf = folder + QStringLiteral("/列表.pdf");
    for (auto _ : state) {
        const double before = residentMB(), heapBefore = heapMB();
        struct Mark {
            Clock::time_point wall = Clock::now();
            double cpu = cpuSeconds();
        };
        const Mark start;
        Mark setupOpen, shown, printed;
        double shownMB = 0, shownHeapMB = 0;
        size_t pages = 0;
        double unitsPerTwip = 1; // the preview's printer's
        {
            ui::ModalScript script;
            script.on(QStringLiteral("Form33"), [&](QDialog& d) {
                setupOpen = Mark();
                static_cast<reports::PrintSetupDialog&>(d).Toolbar1->press(QStringLiteral("OK"));
            });
            script.on(QStringLiteral("DataReport3"), [&](QDialog& d) {
                auto& preview = static_cast<report::ReportPreview&>(d);
                QCoreApplication::processEvents();
                shown = Mark();
                shownMB = residentMB() - before;
                shownHeapMB = heapMB() - heapBefore;
                pages = preview.pages().pages.size();
                unitsPerTwip = preview.printer()->resolution() / 1440.0;
                // Printed to a file through the preview's own printer, as its print button prints.
                QPrinter* printer = preview.printer();
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(pdf);
                emit preview.paintRequested(printer);
                printed = Mark();
            });
            reports::PrintFieldChooser chooser;
            chooser.tick(TableFields);
            chooser.Toolbar1->press(QStringLiteral("OK"));
        }
        QCoreApplication::processEvents();
        const double held = residentMB() - before, heldHeap = heapMB() - heapBefore;
        if (pages == 0 || !QFile::exists(pdf)) return state.SkipWithError("the list was not printed");
        QFile::remove(pdf);
        // The same rows along the bare path: read, placed by the bare layout in the columns of the print
        // options' widths, painted as the preview paints them (a picture a page) and into a PDF.
        const Mark bareStart;
        size_t barePages = 0;
        {
            const report::ReportData data =
                report::ReportData::read(*core::session().Db, {QStringLiteral("明细"), {}});
            report::ReportDesign design = reports::TableReportDesign();
            reports::LayOutTableReport(
                design, TableFields,
                reports::ColumnWidths(*core::session().Db, QStringLiteral("明细"), TableFields),
                report::ReportData{});
            const report::Layout bare = bareLayout(design, data);
            barePages = bare.pages.size();
            std::vector<QPicture> pictures(bare.pages.size());
            for (size_t i = 0; i < bare.pages.size(); ++i) {
                QPainter painter(&pictures[i]);
                report::paintPage(painter, bare.pages[i], unitsPerTwip);
            }
            if (!report::writePdf(bare, pdf)) return state.SkipWithError("the bare PDF could not be written");
        }
        const Mark bareEnd;
        QFile::remove(pdf);
        if (barePages != pages) return state.SkipWithError("the bare layout has other pages");
        auto ms = [](const Mark& from, const Mark& to) {
            return std::chrono::duration<double, std::milli>(to.wall - from.wall).count();
        };
        auto cpuMs = [](const Mark& from, const Mark& to) { return (to.cpu - from.cpu) * 1000; };
        state.counters["options_ms"] = ms(start, setupOpen);
        state.counters["preview_ms"] = ms(setupOpen, shown);
        state.counters["pdf_ms"] = ms(shown, printed);
        state.counters["whole_ms"] = ms(start, printed);
        state.counters["options_cpu_ms"] = cpuMs(start, setupOpen);
        state.counters["preview_cpu_ms"] = cpuMs(setupOpen, shown);
        state.counters["pdf_cpu_ms"] = cpuMs(shown, printed);
        state.counters["whole_cpu_ms"] = cpuMs(start, printed);
        state.counters["bare_ms"] = ms(bareStart, bareEnd);
        state.counters["bare_cpu_ms"] = cpuMs(bareStart, bareEnd);
        state.counters["ratio"] = ms(start, printed) / ms(bareStart, bareEnd);
        state.counters["cpu_ratio"] = cpuMs(start, printed) / cpuMs(bareStart, bareEnd);
        state.counters["preview_MB"] = shownMB;
        state.counters["held_MB"] = held;
        state.counters["held_heap_MB"] = heldHeap;
        state.counters["preview_heap_MB"] = shownHeapMB;
        state.counters["peak_MB"] = bench::peakMemoryMB() - before;
        state.counters["before_MB"] = before;
        state.counters["pages"] = static_cast<double>(pages);
    }
}
const bool printMeasure = bench::registerInFreshProcess(PrintVariable, PrintInThisProcess, measureTablePrint);

// The whole print of 明细's rows through the print options, in a fresh process: each step's time, the
// memory the program holds after the preview, and the ratio to the bare path (the rows read, laid out
// without measuring or wrapping, painted into the preview's pictures and a PDF).
void BM_TablePrint(benchmark::State& state) {
    bench::BenchCompany company(PrintCompany, core::CommercialKind, QDate(2026, 12, 16), {},
                                bench::BenchCompany::Windows::Yes);
    addDetailTable(*core::session().Db, static_cast<int>(state.range(0)));
    core::session().closeDatabases(); // the company file is held while it is open
    for (auto _ : state)
        bench::countersFromFreshProcess(state, PrintVariable, company.folder(), PrintInThisProcess, 1800000,
                                        {"options_ms", "preview_ms", "pdf_ms", "whole_ms", "bare_ms", "ratio",
                                         "bare_cpu_ms", "cpu_ratio", "options_cpu_ms", "preview_cpu_ms",
                                         "pdf_cpu_ms", "whole_cpu_ms", "preview_MB", "held_MB",
                                         "held_heap_MB", "preview_heap_MB", "peak_MB", "before_MB", "pages"});
}
BENCHMARK(BM_TablePrint)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A band of `boxes` wrapping text boxes stacked one under another, each moved by all those above,
// beside the same boxes side by side; one row each, laid out 200 times after an untimed warm-up. At one
// box both designs are the same, and the ratio reads about 1.
void BM_StackedBoxes(benchmark::State& state) {
    bench::needApplication();
    const int boxes = static_cast<int>(state.range(0));
    report::ReportData data;
    data.fields = QStringList{QStringLiteral("名称")};
    data.rows.push_back({QString(8, QChar(0x4E2D))});
    auto designOf = [&](bool stacked) {
        report::ReportDesign d;
        d.width = 9000;
        report::Section& detail = d.section(report::ReportDesign::Detail);
        detail.height = stacked ? boxes * 150 : 150;
        for (int k = 0; k < boxes; ++k)
            detail.elements.push_back(report::textBox(QStringLiteral("Box%1").arg(k), stacked ? 0 : k * 300,
                                                      stacked ? k * 150 : 0, 900, 150,
                                                      QStringLiteral("名称")));
        return d;
    };
    const report::ReportDesign stacked = designOf(true), beside = designOf(false);
    // The first layouts load the font and fill its caches: both designs are laid out untimed first, so
    // that neither pays for them.
    for (int i = 0; i < 50; ++i) {
        benchmark::DoNotOptimize(report::paginate(stacked, data));
        benchmark::DoNotOptimize(report::paginate(beside, data));
    }
    Spent stackedTime, besideTime;
    for (auto _ : state) {
        timed(stackedTime, [&] {
            for (int i = 0; i < 200; ++i)
                benchmark::DoNotOptimize(report::paginate(stacked, data));
        });
        timed(besideTime, [&] {
            for (int i = 0; i < 200; ++i)
                benchmark::DoNotOptimize(report::paginate(beside, data));
        });
    }
    const double n = static_cast<double>(state.iterations()) * 200;
    state.counters["stacked_us"] = stackedTime.wall / n * 1e6;
    state.counters["side_by_side_us"] = besideTime.wall / n * 1e6;
    state.counters["ratio"] = stackedTime.wall / besideTime.wall;
    state.counters["cpu_ratio"] = stackedTime.cpu / besideTime.cpu;
}
BENCHMARK(BM_StackedBoxes)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
