/*
 * Tests how free disk space maps to a DiskState, and how CheckDiskSpace responds to each state.
 * Free-space readings are injected through os::setFreeBytesReader, and the fixture records each
 * prompt shown and how many times the program was ended.
 */
#include "company/disk_guard.h"
#include "platform/os/files.h"
#include "tests/support/program_fixture.h"

using namespace core;
using namespace company;

TEST(DiskGuard, LimitsInWholeMegabytes) {
    // Byte counts come from truncating mb * MB, so 1.4 gives 1468006 bytes. The cases put one
    // boundary between 1.4 and 1.6 MB and another between 4.5 and 4.6 MB.
    constexpr qint64 MB = 1024 * 1024;
    const struct {
        double mb;
        DiskState state;
    } cases[] = {{1.4, DiskState::TooLow}, {1.6, DiskState::Low},    {2.5, DiskState::Low},
                 {4.4, DiskState::Low},    {4.6, DiskState::Enough}, {4.5, DiskState::Low},
                 {500, DiskState::Enough}, {0, DiskState::TooLow}};
    for (const auto& c : cases)
        EXPECT_EQ(diskStateFor(static_cast<qint64>(c.mb * MB)), c.state) << c.mb;
    // A reader that cannot tell the free space counts as Enough.
    EXPECT_EQ(diskStateFor(std::nullopt), DiskState::Enough);
}

class DiskGuardTest : public testing_support::ProgramFolderTest {};

TEST_F(DiskGuardTest, MessagesAndEndOfProgram) {
    signIn(QStringLiteral("甲"), CommercialKind);
    const QString drive = os::driveOf(dataPath());
    os::setFreeBytesReader([](const QString&) { return std::optional<qint64>(1 * 1024 * 1024); });
    EXPECT_FALSE(CheckDiskSpace());
    EXPECT_EQ(prompts.last(), QStringLiteral("磁盘“%1”的空间太低，不能运行程序！").arg(drive));
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
    EXPECT_TRUE(prompts.shown().back().title.isNull()) << "no title of its own";
    EXPECT_EQ(programEnds, 1);

    // A Low reading also returns false and ends the program, but it warns with an exclamation icon
    // instead of an error.
    os::setFreeBytesReader([](const QString&) { return std::optional<qint64>(3 * 1024 * 1024); });
    EXPECT_FALSE(CheckDiskSpace());
    EXPECT_EQ(prompts.last(), QStringLiteral("磁盘“%1”的空间较低，可能造成数据不能正常保存！").arg(drive));
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Exclamation);
    EXPECT_EQ(programEnds, 2);

    // An empty optional passes the check. Clearing the reader falls back to the real drive, which
    // the test expects to have room.
    os::setFreeBytesReader([](const QString&) { return std::optional<qint64>(); });
    EXPECT_TRUE(CheckDiskSpace());
    os::setFreeBytesReader({});
    EXPECT_TRUE(CheckDiskSpace()) << "this machine has room";
    EXPECT_EQ(programEnds, 2);
}
