// The export window: the workbook written from a list's statement, opened by the desktop, and its
// failure messages.
#include "platform/db/list_query.h"
#include "platform/desktop/desktop.h"
#include "platform/excel/workbook_export.h"
#include "platform/os/files.h"
#include "platform/os/settings_file.h"
#include "reports/excel_export_runner.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/small_disk.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <unistd.h>

namespace reports_tests {
namespace {

using reports::ExcelExportRunner;

// Adds to the reports fixture a desktop opener that only records each path it is given and answers
// with desktopHasApplication, plus the flags that runExport fills in from inside the window.
class ExportTest : public ReportsTest {
  protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // The lambda captures this, so TearDown clears it before the fixture goes away.
        desktop::setDesktopOpener([this](const QString& path) {
            opened << path;
            return desktopHasApplication;
        });
    }
    void TearDown() override {
        // A statement the engine refuses never gets the window as far as its tickers.
        modals.off(QStringLiteral("Form41"));
        desktop::setDesktopOpener({});
        // Removes every workbook handed to the opener, so tests leave no files in the user's
        // export folder.
        for (const QString& f : opened)
            QFile::remove(f);
        ReportsTest::TearDown();
    }
    // Runs the window as its tickers would: the bar steps to 5, the export runs, the window closes at 20.
    void runExport(const db::BoundSql& statement) {
        // The window reads its statement from the hand-over area, so the statement is set before
        // the window is shown.
        core::handOver().ExportSql = statement;
        // The handler runs once Form41 is shown and drives both timers by hand instead of waiting
        // for them.
        modals.on(QStringLiteral("Form41"), [this](QDialog& d) {
            auto& w = static_cast<ExcelExportRunner&>(d);
            EXPECT_TRUE(w.Timer1->isActive());
            testing_support::screenshot(&w, QStringLiteral("Form41"));
            // Five Timer1 ticks bring the bar to 5. Timer2, called before each tick, must do
            // nothing while the bar is below 5, which the empty opened list then confirms.
            for (int i = 0; i < 5 && w.isVisible(); ++i) {
                w.Timer2_Timer(); // nothing below 5
                w.Timer1_Timer();
            }
            EXPECT_TRUE(opened.isEmpty());
            // Reset to -1 so that a value read afterwards can only come from this Timer2 call.
            barAfterExport = -1;
            // At 5, Timer2 runs the export. A failure closes the window at once; a success keeps
            // it open with the bar at 20.
            w.Timer2_Timer();
            barAfterExport = w.ProgressBar1->value();
            closedAtOnce = !w.isVisible();
            // One more Timer1 tick must close a window that succeeded.
            w.Timer1_Timer();
            closedAtTwenty = !w.isVisible();
        });
        reports::ShowExcelExport();
    }

    // Every path the desktop was asked to open, in order.
    QStringList opened;
    // What the recording opener answers: false plays a desktop with no program for workbooks.
    bool desktopHasApplication = true;
    // The bar's value just after the export call, or -1 when Timer2 was never reached.
    int barAfterExport = -1;
    bool closedAtOnce = false;
    bool closedAtTwenty = false;
};

TEST_F(ExportTest, TheWorkbookHoldsTheListsCellsNumbersAsNumbersAndDatesAsDates) {
    // Quotes and angle brackets in the name check that the workbook escapes them and reads them
    // back unchanged.
    addPartner(QStringLiteral("乙'方\"商贸\"<有限>"), QStringLiteral("010-12345678"), QDate(2026, 3, 1),
               QStringLiteral("供货单位"));
    addPartner(QStringLiteral("甲方"), QStringLiteral("13912345678"), QDate(2026, 1, 2),
               QStringLiteral("供货单位"));
    // Of the three partners only two are 供货单位, so the filtered list has exactly 2 rows.
    addPartner(QStringLiteral("丙方"), QStringLiteral(" "), QDate(2026, 2, 3), QStringLiteral("销货单位"));
    db().exec(QStringLiteral("INSERT INTO 应收帐款 (单位名称, 发生日期, 应收金额) VALUES (?, ?, ?)"),
              {QStringLiteral("甲方"), QDate(2026, 5, 6), 1234.5});
    // The list's own statement, the same one the window would be handed.
    const db::BoundSql list = db::ListQuery{QStringLiteral("客户资料"), QStringLiteral("性质"),
                                            QStringLiteral("供货单位"), QStringLiteral("单位名称"), false}
                                  .statement(db());
    runExport(list);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    // A success leaves the bar at 20, and the window closes only on the next Timer1 tick.
    EXPECT_EQ(barAfterExport, 20);
    EXPECT_FALSE(closedAtOnce);
    EXPECT_TRUE(closedAtTwenty);
    ASSERT_EQ(opened.size(), 1);
    const QString file = opened.first();
    EXPECT_TRUE(file.startsWith(excel::userExportFolder()));
    // The export folder must not be readable by group or others.
    EXPECT_EQ(QFileInfo(excel::userExportFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    testing_support::keepScreenshotFile(file, QStringLiteral("export_客户资料.xlsx"));

    // Every cell as the list shows it: headings in row 1, the rows in the list's order.
    const Sheet sheet = readSheet(file);
    // The same list opened as a recordset, so every cell can be compared with what the list shows.
    db::Recordset rs = db::ListQuery{QStringLiteral("客户资料"), QStringLiteral("性质"),
                                     QStringLiteral("供货单位"), QStringLiteral("单位名称"), false}
                           .open(db());
    ASSERT_EQ(rs.recordCount(), 2);
    // One letter per column, enough for up to 17 fields.
    const QString columns = QStringLiteral("ABCDEFGHIJKLMNOPQ");
    for (int c = 0; c < rs.fieldCount(); ++c) {
        const QString ref = columns.mid(c, 1);
        EXPECT_EQ(sheet.at(ref + u'1').text, rs.fieldName(c));
        for (int r = 0; r < rs.recordCount(); ++r) {
            const Cell& cell = sheet.at(ref + QString::number(r + 2));
            if (rs.fieldType(c) == db::FieldType::Date) {
                EXPECT_EQ(cell.type, QString()) << "a date is a number with a date format";
                EXPECT_FALSE(cell.style.isEmpty());
                // A date cell holds its day number counted from 1899-12-30, so 1 would be
                // 1899-12-31.
                const QDate d = QDate(1899, 12, 30).addDays(cell.text.toInt());
                EXPECT_EQ(d, rs.valueAt(r, c).toDate());
            } else {
                EXPECT_EQ(cell.type, QStringLiteral("inlineStr"));
                EXPECT_EQ(cell.text, rs.valueAt(r, c).toString()) << ref.toStdString() << r;
            }
        }
    }
    EXPECT_EQ(sheet.at(QStringLiteral("B2")).text, QStringLiteral("甲方"));
    EXPECT_EQ(sheet.at(QStringLiteral("B3")).text, QStringLiteral("乙'方\"商贸\"<有限>"));
    // Row 1 holds the headings and rows 2 and 3 the two records, so row 4 must not exist.
    EXPECT_EQ(sheet.count(QStringLiteral("A4")), 0u);

    // A number stays a number.
    opened.clear();
    // A plain statement over 应收帐款, whose amount must be written as a number cell: no type and the
    // text 1234.5.
    runExport({QStringLiteral("Select 单位名称, 应收金额 FROM 应收帐款"), {}});
    ASSERT_EQ(opened.size(), 1);
    const Sheet ledger = readSheet(opened.first());
    EXPECT_EQ(ledger.at(QStringLiteral("B2")).type, QString());
    EXPECT_EQ(ledger.at(QStringLiteral("B2")).text, QStringLiteral("1234.5"));
    // opened was cleared before the second export, so TearDown would not remove this first
    // workbook.
    QFile::remove(file);
}

TEST_F(ExportTest, TheDatabasePasswordNeverGoesIntoTheWorkbook) {
    addPartner(QStringLiteral("甲方"), QStringLiteral(" "), QDate(2026, 1, 2), QStringLiteral("供货单位"));
    runExport({QStringLiteral("SELECT * FROM 客户资料"), {}});
    ASSERT_EQ(opened.size(), 1);
    QProcess list;
    // unzip -Z1 lists one entry name per line; the test needs unzip on PATH.
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), opened.first()});
    list.waitForFinished();
    const QStringList entries =
        QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(entries.isEmpty());
    // The raw bytes of every entry are searched for the UTF-8 password.
    for (const QString& e : entries)
        EXPECT_FALSE(unzipEntry(opened.first(), e).contains(os::databasePassword().toUtf8()))
            << e.toStdString();
}

// The workbook is written before the desktop is asked to open it: with no program for workbooks the user
// is told, in the edition's words, and where the workbook is, which stays there whole.
TEST_F(ExportTest, NoApplicationForWorkbooksIsTheMissingSpreadsheetMessageNamingTheWorkbook) {
    addPartner(QStringLiteral("甲方"), QStringLiteral(" "), QDate(2026, 1, 2), QStringLiteral("供货单位"));
    // The recording opener now answers that no program could open the workbook.
    desktopHasApplication = false;
    // The head office wording first, then the store's. The edition stays switched once set, so the
    // order matters.
    for (const auto& [shop, missing] : {std::pair{false, "请检查是否正确安装了Microsoft Office Excel！"},
                                        {true, "请检查是否正确安装了Excel！"}}) {
        SCOPED_TRACE(shop ? "store" : "head office");
        if (shop) {
            edition = core::Edition::store();
            core::setEdition(edition);
        }
        prompts.clear();
        opened.clear();
        runExport({QStringLiteral("SELECT 单位名称 FROM 客户资料"), {}});
        ASSERT_EQ(opened.size(), 1);
        const QString workbook = opened.first();
        EXPECT_EQ(prompts.texts(),
                  QStringList{QString::fromUtf8(missing) + QStringLiteral("\n数据已导出到文件：") +
                              QDir::toNativeSeparators(workbook)});
        EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Error);
        EXPECT_EQ(prompts.shown()[0].title, core::session().AppTitle);
        // A workbook that could not be opened closes the window at once, without waiting for the
        // bar.
        EXPECT_TRUE(closedAtOnce);
        ASSERT_TRUE(QFileInfo::exists(workbook));
        EXPECT_EQ(readSheet(workbook).at(QStringLiteral("A2")).text, QStringLiteral("甲方"));
    }
}

// The desktop's opener as the program on PATH that the desktop runs: a stand-in that notes the file it was
// given, then ends with the given exit code (after the given seconds). Without an exit code there is no
// opener at all on PATH.
class StandInOpener {
  public:
    // The PATH is saved first. With an exit code the script's folder goes in front of it, so this
    // opener is found first; without one PATH holds only the empty folder, so no opener can be
    // found.
    StandInOpener(std::optional<int> exitCode, int seconds = 0) : path_(qgetenv("PATH")) {
        if (exitCode) {
            QFile script(dir_.filePath(QStringLiteral("xdg-open")));
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            // The script stores its first argument with no trailing newline in "given", sleeps,
            // marks its end in "ended", then exits with the code.
            script.write(
                QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nsleep %2\ntouch '%3'\nexit %4\n")
                    .arg(dir_.filePath(QStringLiteral("given")), QString::number(seconds),
                         dir_.filePath(QStringLiteral("ended")), QString::number(*exitCode))
                    .toUtf8());
            script.close();
            // Only the owner's execute bit is needed for the shell to run the script.
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + path_);
        } else {
            qputenv("PATH", QFile::encodeName(dir_.path()));
        }
    }
    // Restores PATH before dir_ and its script are removed.
    ~StandInOpener() { qputenv("PATH", path_); }
    // The file the opener was given, or an empty text when it was not run.
    QString given() const {
        QFile f(dir_.filePath(QStringLiteral("given")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    bool ended() const { return QFileInfo::exists(dir_.filePath(QStringLiteral("ended"))); }

  private:
    QTemporaryDir dir_;
    QByteArray path_;
};

// The workbook is handed to the desktop's opener, whose exit code tells whether it was opened: an opener that
// found no application for workbooks, or no opener at all, is the missing spreadsheet program, told in the
// edition's words with the workbook's place; an opener that opened it, or one still running with the
// application it started, shows nothing and is left running.
TEST_F(ExportTest, AnOpenerThatCouldNotOpenTheWorkbookIsTheMissingSpreadsheetMessage) {
    // With no recording opener, the export goes through the real desktop path and so to the opener
    // found on PATH.
    desktop::setDesktopOpener({});
    addPartner(QStringLiteral("甲方"), QStringLiteral(" "), QDate(2026, 1, 2), QStringLiteral("供货单位"));
    const char* hq = "请检查是否正确安装了Microsoft Office Excel！";
    const char* shop = "请检查是否正确安装了Excel！";
    const struct {
        bool store;
        std::optional<int> exitCode;
        int seconds;
        const char* missing; // the message's first line, or nothing shown
    } cases[] = {{false, 0, 0, nullptr},        {false, 4, 0, hq},     {false, 3, 0, hq},
                 {false, std::nullopt, 0, hq},  {true, 0, 0, nullptr}, {true, 4, 0, shop},
                 {true, std::nullopt, 0, shop}, {false, 0, 8, nullptr}};
    QStringList written;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 exit %2 after %3 s")
                         .arg(c.store ? QStringLiteral("store") : QStringLiteral("head office"))
                         .arg(c.exitCode ? QString::number(*c.exitCode) : QStringLiteral("none"))
                         .arg(c.seconds)
                         .toStdString());
        edition = c.store ? core::Edition::store() : core::Edition::hq();
        core::setEdition(edition);
        // The title is set per edition so the message's title can be checked against the edition.
        core::session().AppTitle = edition.appTitle;
        prompts.clear();
        // Held by pointer so PATH can be restored before the workbook is read.
        auto opener = std::make_unique<StandInOpener>(c.exitCode, c.seconds);
        runExport({QStringLiteral("SELECT 单位名称 FROM 客户资料"), {}});
        QString workbook = opener->given();
        // With no opener the workbook's path is taken from the message, after its marker text.
        if (!c.exitCode) {
            EXPECT_TRUE(workbook.isEmpty());
            ASSERT_EQ(prompts.texts().size(), 1);
            workbook =
                QDir::fromNativeSeparators(prompts.last().section(QStringLiteral("数据已导出到文件："), 1));
        }
        ASSERT_FALSE(workbook.isEmpty());
        written << workbook;
        EXPECT_TRUE(workbook.startsWith(excel::userExportFolder())) << workbook.toStdString();
        if (c.missing) {
            EXPECT_EQ(prompts.texts(),
                      QStringList{QString::fromUtf8(c.missing) + QStringLiteral("\n数据已导出到文件：") +
                                  QDir::toNativeSeparators(workbook)});
            EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Error);
            EXPECT_EQ(prompts.shown()[0].title, edition.appTitle);
            EXPECT_TRUE(closedAtOnce);
        } else {
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
            EXPECT_FALSE(closedAtOnce);
            EXPECT_TRUE(closedAtTwenty);
        }
        // The opener must still be running when the export returns; then the test polls for up to
        // its sleep plus 10 s so the script finishes before its folder is removed.
        if (c.seconds > 0) {
            EXPECT_FALSE(opener->ended()) << "the wait ends before the opener";
            QDeadlineTimer deadline(c.seconds * 1000 + 10000);
            while (!opener->ended() && !deadline.hasExpired())
                QTest::qWait(100);
            EXPECT_TRUE(opener->ended()) << "the opener still running is left to run";
        }
        opener.reset(); // the PATH back, for the workbook's reading
        ASSERT_TRUE(QFileInfo::exists(workbook));
        EXPECT_EQ(readSheet(workbook).at(QStringLiteral("A2")).text, QStringLiteral("甲方"));
    }
    // The recording opener is off here, so TearDown knows none of these workbooks and they are
    // removed here.
    for (const QString& f : written)
        QFile::remove(f);
}

TEST_F(ExportTest, AStatementTheEngineRefusesShowsItsNumber) {
    // One statement names a table that does not exist, the other is empty; both must be refused
    // with one message each.
    for (const db::BoundSql& bad :
         {db::BoundSql{QStringLiteral("SELECT * FROM 没有的表"), {}}, db::BoundSql{}}) {
        const int before = static_cast<int>(prompts.texts().size());
        runExport(bad);
        ASSERT_EQ(prompts.texts().size(), before + 1);
        EXPECT_TRUE(prompts.last().startsWith(
            QStringLiteral("出现错误，数据没有成功导出，请检查是否正确安装了Excel。错误码")));
        EXPECT_TRUE(closedAtOnce);
        // Even a refused statement leaves the bar at 20 and closes the window at once.
        EXPECT_EQ(barAfterExport, 20);
    }
    bool number = false;
    for (const QString& t : prompts.texts()) {
        // The text after the marker must read as an integer.
        t.section(QStringLiteral("错误码"), 1).toInt(&number);
        EXPECT_TRUE(number) << t.toStdString();
    }
    EXPECT_TRUE(opened.isEmpty());
}

// The store says it in its own words: "！" and a blank before the number.
TEST_F(ExportTest, TheStoresMessageOfARefusedStatementIsItsOwn) {
    edition = core::Edition::store();
    core::setEdition(edition);
    runExport({QStringLiteral("SELECT * FROM 没有的表"), {}});
    ASSERT_EQ(prompts.texts().size(), 1);
    // The store's prefix ends in ！ and a blank, where the head office's ends in 。 with no blank.
    const QString prefix = QStringLiteral("出现错误，数据没有成功导出，请检查是否正确安装了Excel！错误码 ");
    EXPECT_TRUE(prompts.last().startsWith(prefix)) << prompts.last().toStdString();
    bool number = false;
    prompts.last().mid(prefix.size()).toInt(&number);
    EXPECT_TRUE(number) << prompts.last().toStdString();
    EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Error);
    EXPECT_TRUE(closedAtOnce);
}

TEST_F(ExportTest, ExportsInOneSecondTakeTheirOwnNamesAndAFailedOneLeavesNoFile) {
    const QString root = programFolder() + QStringLiteral("/exports");
    ASSERT_TRUE(QDir().mkpath(root));
    // Exports now go under this root until it is cleared below.
    excel::setExportRoot(root);
    // Names are taken when given, before anything is written into them.
    const QString first = excel::newWorkbookPath(QStringLiteral("导出数据"));
    const QString second = excel::newWorkbookPath(QStringLiteral("导出数据"));
    EXPECT_NE(first, second);
    // Both names exist as files as soon as they are given, so a second export in the same second
    // cannot take the first one's name.
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
    // The folder's files before the failing export, to show it adds none.
    const QStringList before = QDir(excel::userExportFolder()).entryList(QDir::Files);

    runExport({QStringLiteral("SELECT 没有的列 FROM 客户资料"), {}});
    excel::setExportRoot(QString());
    EXPECT_EQ(prompts.texts().size(), 1);
    // The per-user folder under root, named with the uid, must hold exactly the files listed
    // before.
    EXPECT_EQ(QDir(root + QStringLiteral("/Numora-%1").arg(getuid())).entryList(QDir::Files), before);
}

TEST_F(ExportTest, AFullDiskNamesTheExportFoldersDrive) {
    // The folder does not exist, yet the message must still name its drive.
    const QString root = programFolder() + QStringLiteral("/no/such/folder");
    excel::setExportRoot(root);
    // Every free-space reading reports 1000 bytes, which is too little for any workbook.
    os::setFreeBytesReader([](const QString&) { return std::optional<qint64>(1000); });
    runExport({QStringLiteral("SELECT * FROM 客户资料"), {}});
    excel::setExportRoot(QString());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("磁盘“") + os::driveOf(root) +
                                           QStringLiteral("”的空间不足！不能正确导出数据。")});
    EXPECT_EQ(barAfterExport, 5) << "the bar keeps its value";
    EXPECT_TRUE(closedAtOnce);
}

// Files this process holds open although they were removed, under a folder.
int removedFilesHeldOpen(const QString& folder) {
    // Each entry under /proc/self/fd links to the file behind a descriptor; Linux appends "
    // (deleted)" to the target of a removed file.
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& e : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(e));
        if (target.startsWith(folder) && target.endsWith(QLatin1String(" (deleted)"))) ++n;
    }
    return n;
}

// An export that fills the disk fails with the disk's message, names the export folder's drive, and lets
// go of every file it wrote: the space is free again and the next export succeeds.
TEST_F(ExportTest, AnExportThatFillsTheDiskLeavesNothingHeldOpen) {
    {
        db::Transaction tx(db());
        // 4000 partners with long names, written in one transaction, make a workbook large enough
        // to fill the small disk.
        for (int i = 0; i < 4000; ++i)
            addPartner(QStringLiteral("单位%1-").arg(i).repeated(6), QStringLiteral("010-%1").arg(i),
                       QDate(2026, 1, 2), QStringLiteral("供货单位"));
        tx.commit();
    }
    const QString root = programFolder() + QStringLiteral("/小盘");
    testing_support::SmallDisk disk(root);
    excel::setExportRoot(root);
    const QString folder = excel::userExportFolder();
    const qint64 freeBefore = disk.freeBytes();
    disk.whileFull([&] { runExport({QStringLiteral("SELECT * FROM 客户资料"), {}}); });
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.last(), QStringLiteral("磁盘“") + os::driveOf(folder) +
                                  QStringLiteral("”的空间不足！不能正确导出数据。"));
    // The drive and free-space checks only hold when the small disk was really mounted.
    if (disk.mounted()) {
        EXPECT_EQ(os::driveOf(folder), root + u'/') << "the export folder's own disk";
    }
    EXPECT_TRUE(opened.isEmpty());
    // No descriptor still points at a removed file under the small disk, so its space was given
    // back.
    EXPECT_EQ(removedFilesHeldOpen(root), 0);
    // The failed export leaves nothing in its folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    if (disk.mounted()) {
        EXPECT_EQ(disk.freeBytes(), freeBefore);
    }

    prompts.clear();
    // rowid < 3 gives two rows, which fit, so the export after a full disk must succeed with a
    // heading and two rows.
    runExport({QStringLiteral("SELECT * FROM 客户资料 WHERE rowid < 3"), {}});
    excel::setExportRoot(QString());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(readSheet(opened.first()).count(QStringLiteral("A3")), 1u);
}

// A value longer than a cell holds does not cost the export: it is written cut, and the user is told where.
TEST_F(ExportTest, AValueLongerThanACellHoldsIsWrittenCutAndNamed) {
    addPartner(QStringLiteral("甲方"), QStringLiteral(" "), QDate(2026, 1, 2), QStringLiteral("供货单位"));
    addPartner(QStringLiteral("乙方"), QStringLiteral(" "), QDate(2026, 1, 2), QStringLiteral("供货单位"));
    // 40000 characters are more than the 32767 a cell holds.
    const QString longText = QStringLiteral("长").repeated(40000);
    db().exec(QStringLiteral("UPDATE 客户资料 SET 单位名称=? WHERE 单位名称='乙方'"), {longText});
    // Ordered by rowid, 乙方 comes second and lands in row 3 under the headings.
    runExport({QStringLiteral("SELECT 单位名称 FROM 客户资料 ORDER BY rowid"), {}});
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral(
                  "第3行“单位名称”列的内容超过32767个字符，表格的单元格容纳不下，已截断后导出。")});
    EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Exclamation);
    ASSERT_EQ(opened.size(), 1);
    const Sheet sheet = readSheet(opened.first());
    EXPECT_EQ(sheet.at(QStringLiteral("A2")).text, QStringLiteral("甲方"));
    // The cell keeps the first 32767 characters.
    EXPECT_EQ(sheet.at(QStringLiteral("A3")).text, longText.left(32767));
}

TEST_F(ExportTest, TheWindowsLook) {
    ExcelExportRunner w;
    EXPECT_EQ(w.windowTitle(), QString());
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("正在导出数据，请稍后......"));
    EXPECT_EQ(w.ProgressBar1->maximum(), 20);
    EXPECT_EQ(w.Timer1->interval(), 500);
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(192, 255, 255));
    // Both timers are stopped so the window does not run an export while its look is checked.
    w.Timer1->stop();
    w.Timer2->stop();
    w.show();
    // Escape must not close the frameless window.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible()) << "the user has no way to close it";
}

} // namespace
} // namespace reports_tests
