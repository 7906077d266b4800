/*
 * Runs one benchmark of this same program in a child process and brings its counters back, so
 * memory is measured from a clean start. The benchmark file registers the measuring function
 * through registerInFreshProcess at static initialisation, which registers it only when the given
 * environment variable is set, that is, only in the child. The parent benchmark calls
 * countersFromFreshProcess, which sets that variable, starts this executable filtered to that one
 * benchmark with JSON output, and copies the first run's named counters into its own state.
 * peakMemoryMB is the reading the child can report.
 */
#include "bench/fresh_process.h"
#include "bench/bench_company.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

namespace bench {

double peakMemoryMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

bool registerInFreshProcess(const char* variable, const QString& name, void (*measure)(benchmark::State&)) {
    // In the parent the variable is unset, so nothing is registered and the caller's constant
    // becomes false.
    if (!qEnvironmentVariableIsSet(variable)) return false;
    benchmark::RegisterBenchmark(name.toStdString().c_str(), measure)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}

void countersFromFreshProcess(benchmark::State& state, const char* variable, const QString& value,
                              const QString& name, int timeoutMs,
                              std::initializer_list<const char*> counters) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only in the child is the variable set, so only the child registers the benchmark that the
    // filter below selects.
    env.insert(QString::fromLatin1(variable), value);
    // The run's books, which this process made and removes at its end.
    env.insert(QString::fromLatin1(DataFolderVariable), dataFolder());
    p.setProcessEnvironment(env);
    // The filter ^name(/|$) matches the name exactly or with an argument suffix: "BM_X" and
    // "BM_X/1" run, but "BM_XY" does not.
    p.start(
        QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
        {QStringLiteral("--benchmark_filter=^%1(/|$)").arg(name), QStringLiteral("--benchmark_format=json")});
    // Both a timeout and a non-zero exit skip the benchmark, after the last 2000 bytes of the
    // child's stderr are logged.
    if (!p.waitForFinished(timeoutMs) || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().right(2000).constData());
        return state.SkipWithError("the fresh process failed");
    }
    const QJsonArray runs = QJsonDocument::fromJson(p.readAllStandardOutput())
                                .object()
                                .value(QStringLiteral("benchmarks"))
                                .toArray();
    // An empty "benchmarks" array means the filter matched nothing or the output was not JSON. An
    // example is a child where the registration did not happen.
    if (runs.isEmpty()) {
        qWarning("%s",
                 (p.readAllStandardError().right(2000) + p.readAllStandardOutput().right(2000)).constData());
        return state.SkipWithError("the fresh process measured nothing");
    }
    const QJsonObject run = runs.first().toObject();
    for (const char* counter : counters)
        state.counters[counter] = run.value(QString::fromLatin1(counter)).toDouble();
}

} // namespace bench
