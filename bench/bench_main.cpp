// The benchmarks' main. Everything a run puts in the temporary folder (the books of BenchCompany and
// bench::dataFolder, the programs' own temporary files, a fresh process's) goes into one folder of the
// run, which is gone when the run ends, however it ends: at its end this process removes it, and a watcher
// process removes it once this one has ended by a signal (SIGINT, SIGTERM, SIGHUP, even SIGKILL) or a
// crash. The watcher does nothing else: no signal handler runs in the benchmarks themselves.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// Starts the process that removes `folder` once the run has ended: it waits on a pipe whose only writing
// end this process holds, which the system closes however this process ends. Called before any thread is
// started.
bool watchFolder(const std::string& folder) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    const pid_t watcher = ::fork();
    if (watcher < 0) return false;
    if (watcher == 0) {
        // The signals a terminal sends the whole run do not stop the watcher.
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(sig, SIG_IGN);
        ::close(ends[1]);
        // Nothing that reads the run's output waits for the watcher.
        const int null = ::open("/dev/null", O_RDWR);
        for (int fd : {0, 1, 2})
            ::dup2(null, fd);
        char c;
        while (::read(ends[0], &c, 1) < 0 && errno == EINTR) {
        }
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        ::_exit(0);
    }
    ::close(ends[0]);
    return true; // the writing end stays open until this process ends
}

} // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "numora_bench-XXXXXX").string();
    if (ec || !::mkdtemp(folder.data())) {
        std::perror("no temporary folder for the run");
        return 1;
    }
    if (!watchFolder(folder)) {
        std::perror("no watcher for the run's folder");
        std::filesystem::remove_all(folder, ec);
        return 1;
    }
    // The run's temporary files, and those of the processes it starts, go into the run's folder.
    ::setenv("TMPDIR", folder.c_str(), 1);

    benchmark::Initialize(&argc, argv);
    int code = 0;
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        code = 1;
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder, ec);
    return code;
}
