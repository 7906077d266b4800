#include "platform/os/files.h"

#include "tests/support/file_watch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using os::FileKind;
using os::RegularFile;

// What a `RegularFile` made of what stood at its path: opened (a regular file), refused by what stands
// there, or not opened for a cause the system numbers.
struct Outcome {
    enum { Opened, Refused, Failed } what;
    FileKind kind = FileKind::Regular;
    int error = 0;
};
constexpr Outcome Opened{Outcome::Opened};
constexpr Outcome refused(FileKind kind) {
    return {Outcome::Refused, kind};
}
constexpr Outcome failed(int error) {
    return {Outcome::Failed, FileKind::Missing, error};
}

const QByteArray Bytes = "0.7";

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}
bool writeFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size();
}
bool link(const QString& target, const QString& path) {
    return ::symlink(encoded(target).constData(), encoded(path).constData()) == 0;
}
bool pipeAt(const QString& path) {
    return ::mkfifo(encoded(path).constData(), 0600) == 0;
}

} // namespace

// Each kind of thing at a path, in each of `RegularFile`'s modes: only a regular file is opened, for
// reading, the file its name leads to; anything else is refused by its kind, and a pipe, wherever a link
// leads, is never opened at all (the system's watch sees no open of it, however short). A missing name is
// made an empty file only where it is asked, never through a link, and nothing else at the path changes.
TEST(RegularFileTest, OnlyARegularFileIsOpenedAndAPipeNeverIs) {
    struct Mode {
        const char* what;
        RegularFile::Links links;
        RegularFile::Missing missing;
    };
    const Mode modes[3] = {
        {"links followed", RegularFile::Links::Follow, RegularFile::Missing::Fail},
        {"links refused", RegularFile::Links::Refuse, RegularFile::Missing::Fail},
        {"made when missing", RegularFile::Links::Refuse, RegularFile::Missing::Make},
    };
    // `make` sets up the path in the folder and names the pipe to watch, if any.
    struct Kind {
        const char* what;
        std::function<QString(const QDir& dir, QString& pipe)> make;
        Outcome outcomes[3]; // one for each mode
    };
    const Kind kinds[] = {
        {"a regular file",
         [](const QDir& dir, QString&) {
             const QString path = dir.filePath(QStringLiteral("账.mdb"));
             EXPECT_TRUE(writeFile(path));
             return path;
         },
         {Opened, Opened, Opened}},
        {"a link to a regular file",
         [](const QDir& dir, QString&) {
             const QString path = dir.filePath(QStringLiteral("链接.mdb"));
             EXPECT_TRUE(writeFile(dir.filePath(QStringLiteral("账.mdb"))));
             EXPECT_TRUE(link(QStringLiteral("账.mdb"), path));
             return path;
         },
         {Opened, refused(FileKind::Link), refused(FileKind::Link)}},
        {"a link to a pipe",
         [](const QDir& dir, QString& pipe) {
             const QString path = dir.filePath(QStringLiteral("链接.mdb"));
             pipe = dir.filePath(QStringLiteral("管道"));
             EXPECT_TRUE(pipeAt(pipe));
             EXPECT_TRUE(link(pipe, path));
             return path;
         },
         {refused(FileKind::Pipe), refused(FileKind::Link), refused(FileKind::Link)}},
        {"a link to nothing",
         [](const QDir& dir, QString&) {
             const QString path = dir.filePath(QStringLiteral("链接.mdb"));
             EXPECT_TRUE(link(QStringLiteral("不存在.mdb"), path));
             return path;
         },
         {failed(ENOENT), refused(FileKind::Link), refused(FileKind::Link)}},
        {"a pipe",
         [](const QDir& dir, QString& pipe) {
             pipe = dir.filePath(QStringLiteral("账.mdb"));
             EXPECT_TRUE(pipeAt(pipe));
             return pipe;
         },
         {refused(FileKind::Pipe), refused(FileKind::Pipe), refused(FileKind::Pipe)}},
        {"a folder",
         [](const QDir& dir, QString&) {
             EXPECT_TRUE(dir.mkdir(QStringLiteral("账.mdb")));
             return dir.filePath(QStringLiteral("账.mdb"));
         },
         {refused(FileKind::Folder), refused(FileKind::Folder), refused(FileKind::Folder)}},
        {"a device",
         [](const QDir&, QString&) { return QStringLiteral("/dev/null"); },
         {refused(FileKind::Device), refused(FileKind::Device), refused(FileKind::Device)}},
        {"nothing",
         [](const QDir& dir, QString&) { return dir.filePath(QStringLiteral("账.mdb")); },
         {failed(ENOENT), failed(ENOENT), Opened}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        for (size_t m = 0; m < std::size(modes); ++m) {
            const Mode& mode = modes[m];
            const Outcome& expected = kind.outcomes[m];
            SCOPED_TRACE(mode.what);
            QTemporaryDir temp;
            ASSERT_TRUE(temp.isValid());
            const QDir dir(temp.path());
            QString pipe;
            const QString path = kind.make(dir, pipe);
            const FileKind before = os::fileKindAt(path);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
            std::unique_ptr<testing_support::FileWatch> watch;
            if (!pipe.isEmpty()) {
                watch = std::make_unique<testing_support::FileWatch>(pipe, IN_OPEN | IN_ACCESS);
                ASSERT_TRUE(watch->isValid());
            }
            const bool made = expected.what == Outcome::Opened && before == FileKind::Missing;
            {
                const RegularFile file(path, mode.links, mode.missing);
                switch (expected.what) {
                case Outcome::Opened: {
                    ASSERT_TRUE(file.isOpen()) << "error " << file.error();
                    EXPECT_EQ(file.kind(), FileKind::Regular);
                    EXPECT_EQ(file.error(), 0);
                    EXPECT_EQ(file.identity(), os::fileIdentityAt(path));
                    const QByteArray content = made ? QByteArray() : Bytes;
                    EXPECT_EQ(file.size(), content.size());
                    QByteArray read(16, '\0');
                    const ssize_t n = ::pread(file.fd(), read.data(), size_t(read.size()), 0);
                    EXPECT_EQ(read.left(qsizetype(std::max<ssize_t>(n, 0))), content) << "not read";
                    break;
                }
                case Outcome::Refused:
                    EXPECT_FALSE(file.isOpen());
                    EXPECT_EQ(file.fd(), -1);
                    EXPECT_EQ(file.error(), 0) << os::systemErrorText(file.error()).toStdString();
                    EXPECT_EQ(file.kind(), expected.kind);
                    break;
                case Outcome::Failed:
                    EXPECT_FALSE(file.isOpen());
                    EXPECT_EQ(file.error(), expected.error);
                    break;
                }
            }
            if (watch) {
                EXPECT_TRUE(watch->events().empty()) << "the pipe was opened";
            }
            EXPECT_EQ(os::fileKindAt(path), made ? FileKind::Regular : before);
            EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                      made ? QStringList{QStringLiteral("账.mdb")} : entries);
        }
    }
}

// Where /proc is not mounted a regular file is not opened, rather than opened by its name a second time,
// and the cause says so. Seen in a child of the test with a mount table of its own, where an empty folder
// covers /proc (where the system lets a test have one).
TEST(RegularFileTest, WithoutProcNothingIsOpenedAndTheCauseSaysSo) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString path = QDir(temp.path()).filePath(QStringLiteral("账.mdb"));
    ASSERT_TRUE(writeFile(path));
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto tell = [&](const QByteArray& what) {
            (void)!::write(out[1], what.constData(), size_t(what.size()));
            ::_exit(0);
        };
        if (!RegularFile(path, RegularFile::Links::Follow).isOpen()) tell("not opened with /proc");
        // The child's own mounts, none of them shared with the test's.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
            tell("no mounts");
        const RegularFile file(path, RegularFile::Links::Follow);
        tell(file.isOpen() ? QByteArray("opened") : os::systemErrorText(file.error()).toUtf8());
    }
    ::close(out[1]);
    QByteArray told;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            told.append(buffer, n);
        else if (errno != EINTR)
            break;
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (told == "no mounts") GTEST_SKIP() << "the system lets this test mount nothing of its own";
    EXPECT_EQ(told.toStdString(), "系统没有挂载进程文件系统 /proc，不能安全地打开文件");
    EXPECT_EQ(os::fileKindAt(path), FileKind::Regular);
}
