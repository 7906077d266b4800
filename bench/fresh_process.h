#pragma once
// Memory measured from a clean start: a benchmark of this program run again in a process of its own.
#include <QString>
#include <benchmark/benchmark.h>
#include <initializer_list>

namespace bench {

// This process's peak memory (VmHWM) in MB; 0 where it cannot be read.
double peakMemoryMB();

// Registers `measure` as the benchmark `name` (one iteration, in milliseconds) in the fresh process alone,
// the one where `variable` is set; false elsewhere. For a namespace-scope constant of the benchmark's file.
bool registerInFreshProcess(const char* variable, const QString& name, void (*measure)(benchmark::State&));

// Runs the benchmark `name` of this program in a fresh process (`variable` set to `value` there) and
// copies the named counters of its run into `state`, so that memory is measured from a clean start;
// skips `state` with the reason when the process fails or measures nothing.
void countersFromFreshProcess(benchmark::State& state, const char* variable, const QString& value,
                              const QString& name, int timeoutMs,
                              std::initializer_list<const char*> counters);

} // namespace bench
