#include "tests/support/long_paths.h"

#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/journal.h"
#include "core/edition.h"
#include "core/session.h"
#include "platform/db/database.h"
#include "platform/os/program.h"
#include "platform/os/settings_file.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/keyed_toolbar.h"
#include "signin/company_window.h"
#include "signin/startup.h"
#include "signin/startup_screens.h"
#include "tests/signin/signin_fixture.h"
#include "tests/support/damaged_journal_copy.h"
#include "tests/support/deep_folder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <map>

namespace testing_support {
namespace {

// Every file under a folder with its content.
std::map<QString, QByteArray> filesUnder(const QString& folder) {
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out[QDir(folder).relativeFilePath(path)] = bytesOf(path);
    }
    return out;
}

// The path the engine opens a database by holds 504 bytes at most: the longest name the data folder
// allows, the longest path taking its name twice.
int longestNameAllowed(const LongPathRun& run, qsizetype dataFolderBytes) {
    return int((504 - run.longestPathBytes - dataFolderBytes) / 2);
}

QString booksOf(const QString& programFolder, const QString& name) {
    return programFolder + u'/' + core::edition().dataFolderName + u'/' + name +
           core::edition().companyDbSuffix;
}
QString exitFolderOf(const QString& programFolder, const QString& name) {
    return programFolder + u'/' + core::edition().dataFolderName + u'/' + name +
           core::edition().exitBackupFolderSuffix + u'/';
}

// The first start's new-company window given a name and its operator 张三: every question answered yes, the
// date window's Enter, the splash's tick; the main window's load then makes the books.
void makeTheFirstCompany(LongPathRun& run, signin::CompanyWindow& window, const QString& name) {
    for (int i = 0; i < run.questions; ++i)
        run.prompts.yes();
    fillCompanyWindow(window, name, QStringLiteral("张三"), QStringLiteral("pw"), QStringLiteral("pw"),
                      run.kind);
    window.Toolbar1->press(QStringLiteral("OK"));
    QApplication::processEvents();
    auto* date = topLevel<signin::WorkDateWindow>();
    ASSERT_TRUE(date) << run.prompts.texts().join(u'\n').toStdString();
    QTest::keyClick(date->DTPicker1, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(signin::splashWindow());
    signin::splashWindow()->Timer1_Timer();
    QApplication::processEvents();
}

// The signed-in books hold no line of the change left unfinished ("改到一半"), and their flag reads "1".
void expectTheChangeUndone() {
    EXPECT_EQ(core::session()
                  .Db->scalar(QStringLiteral("SELECT count(*) FROM 产品明细 WHERE 产品名称='改到一半'"))
                  .toInt(),
              0);
    EXPECT_EQ(company::ReadModifyFlag(core::edition().journalFlagTable), QStringLiteral("1"));
}

// Closes the main window as the user does: the exit copy, then the program's end.
void exitThroughTheCloseBox(LongPathRun& run) {
    run.programEnds = 0;
    ASSERT_TRUE(signin::mainWindow());
    signin::mainWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(run.programEnds, 1);
    EXPECT_FALSE(core::session().Db);
    signin::resetStartup();
    core::session().reset();
}

// Books of the name made at the first start in the program folder set, then a change begun and left
// unfinished: the flag "0", the journal copy taken before it.
void booksWithAChangeLeftUnfinished(LongPathRun& run, const QString& name) {
    signin::Main();
    auto* window = topLevel<signin::CompanyWindow>();
    ASSERT_TRUE(window);
    makeTheFirstCompany(run, *window, name);
    ASSERT_TRUE(core::session().Db) << run.prompts.texts().join(u'\n').toStdString();
    leaveOpenChangeUnfinished(
        QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES ('改到一半', 2.35)"));
    signin::resetStartup();
}

// The sign-in undoes the change left unfinished and the exit makes its copy, nothing told.
void signInUndoesTheChangeAndExits(LongPathRun& run) {
    run.prompts.clear();
    run.programEnds = 0;
    signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
    EXPECT_TRUE(run.prompts.texts().isEmpty()) << run.prompts.texts().join(u'\n').toStdString();
    ASSERT_TRUE(core::session().Db);
    expectTheChangeUndone();
    exitThroughTheCloseBox(run);
    EXPECT_TRUE(run.prompts.texts().isEmpty()) << run.prompts.texts().join(u'\n').toStdString();
}

// The sign-in's refusal of books whose longest path in the data folder takes `bytes` bytes.
QString folderTooLongText(const QString& name, const QString& dataFolder, qsizetype bytes) {
    return QStringLiteral("本系统所在文件夹的路径太长，单位“%1”的数据文件和备份在数据文件夹“%2”中放不下"
                          "（最长的路径要%3个字节，最多只能有504个字节）。请把本系统移到路径较短的文件夹"
                          "中再登陆，本系统将自动退出！")
        .arg(name, dataFolder)
        .arg(bytes);
}

// Presses the new-company window's 确定 with the program's own message boxes in place of the scripted
// prompts, and keeps the pictures of the window and of the message box it shows, which is then closed;
// nothing when no pictures are kept.
void keepPicturesOfTheRefusal(LongPathRun& run, signin::CompanyWindow& window, const QString& picture) {
    if (screenshotPath(picture + QStringLiteral(".png")).isEmpty()) return;
    screenshot(&window, picture);
    const QObject whileHere; // with no box shown, the closing does not outlive the press
    QTimer::singleShot(0, &whileHere, [&picture] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        screenshot(box, picture + QStringLiteral("_message"));
        box->done(QMessageBox::Ok);
    });
    prompts::setPrompts(nullptr);
    window.Toolbar1->press(QStringLiteral("OK"));
    prompts::setPrompts(&run.prompts);
}

// The first start in a program folder whose data folder takes `dataFolderBytes` bytes as it is written (a
// link to `dataTarget` when one is given): a name one byte longer than the folder allows is refused by the
// new-company window, naming the limit; the longest it allows makes the company, signs in, exits with its
// copy, puts back an unfinished change at the next sign-in and exits again leaving both exit copies, each
// a database the engine opens and finds whole.
void longestNameTheFolderAllows(LongPathRun& run, const QString& root, qsizetype dataFolderBytes,
                                const QString& dataTarget = {}) {
    const QString program = deepProgramFolder(root, dataFolderBytes);
    ASSERT_FALSE(program.isEmpty()) << "the temporary folder is too long for this depth";
    if (!dataTarget.isEmpty()) {
        ASSERT_TRUE(QFile::link(dataTarget, program + u'/' + core::edition().dataFolderName));
    }
    os::setProgramFolder(program);
    const int allowed = longestNameAllowed(run, dataFolderBytes);
    ASSERT_LE(allowed, company::companyNameByteLimit()) << "the name's own limit would speak first";

    signin::Main();
    auto* window = topLevel<signin::CompanyWindow>();
    ASSERT_TRUE(window);
    run.prompts.clear();
    fillCompanyWindow(*window, nameOfBytes(allowed + 1), QStringLiteral("张三"), QStringLiteral("pw"),
                      QStringLiteral("pw"), run.kind);
    window->Toolbar1->press(QStringLiteral("OK"));
    // Less than a Chinese character's 3 bytes: no count of characters.
    const QString about = allowed >= 3 ? QStringLiteral("（约%1个汉字）").arg(allowed / 3) : QString();
    EXPECT_EQ(
        run.prompts.texts(),
        QStringList{QStringLiteral("单位名称太长：本系统所在文件夹的路径下，单位名称最多可以有%1个字节%2。"
                                   "请重新输入单位名称。")
                        .arg(allowed)
                        .arg(about)});
    keepPicturesOfTheRefusal(run, *window,
                             QStringLiteral("Form17_name_over_%1_bytes%2").arg(allowed).arg(run.pictures));
    EXPECT_TRUE(QDir(program + u'/' + core::edition().dataFolderName)
                    .entryList({QStringLiteral("长*")}, QDir::AllEntries)
                    .isEmpty())
        << "a folder of the refused company was made";

    const QString name = nameOfBytes(allowed);
    run.prompts.clear();
    makeTheFirstCompany(run, *window, name);
    ASSERT_TRUE(core::session().Db) << run.prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(enginePathBytes(core::session().DatabasePath),
              dataFolderBytes + name.toUtf8().size() + core::edition().companyDbSuffix.toUtf8().size());
    run.prompts.clear();
    exitThroughTheCloseBox(run);
    const QString exitCopy = exitFolderOf(program, name) + name + core::edition().companyDbSuffix;
    EXPECT_TRUE(QFileInfo::exists(exitCopy));

    // An unfinished change, undone at the next sign-in from the journal copy at its deepest place.
    signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
    ASSERT_TRUE(core::session().Db) << run.prompts.texts().join(u'\n').toStdString();
    leaveOpenChangeUnfinished(
        QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES ('改到一半', 0.7)"));
    signin::resetStartup();
    signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
    ASSERT_TRUE(core::session().Db) << run.prompts.texts().join(u'\n').toStdString();
    expectTheChangeUndone();
    exitThroughTheCloseBox(run);

    QString previous = name + core::edition().companyDbSuffix;
    previous.insert(previous.lastIndexOf(u'.'), QStringLiteral("_上一次"));
    const QString previousCopy = exitFolderOf(program, name) + previous;
    ASSERT_EQ(enginePathBytes(previousCopy), 504)
        << "the previous exit copy is the longest path, at the engine's limit";
    for (const QString& copy : {exitCopy, previousCopy})
        EXPECT_EQ(db::Database::quickCheckFile(copy, os::databasePassword()), QString())
            << copy.toStdString();
    EXPECT_TRUE(run.prompts.texts().isEmpty()) << run.prompts.texts().join(u'\n').toStdString();
}

} // namespace

void noNameFitsTheFolder(LongPathRun& run, const QString& root) {
    const qsizetype bytes = 504 - run.longestPathBytes - 1;
    const QString program = deepProgramFolder(root, bytes);
    ASSERT_FALSE(program.isEmpty());
    os::setProgramFolder(program);
    signin::Main();
    auto* window = topLevel<signin::CompanyWindow>();
    ASSERT_TRUE(window);
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("甲")}) {
        run.prompts.clear();
        fillCompanyWindow(*window, name, QStringLiteral("张三"), QStringLiteral("pw"), QStringLiteral("pw"),
                          run.kind);
        window->Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(run.prompts.texts(),
                  QStringList{QStringLiteral(
                      "本系统所在文件夹的路径太长，不能在这里新建单位。请把本系统移到路径较短的"
                      "文件夹中，再新建单位。")});
    }
    EXPECT_EQ(
        QDir(program + u'/' + core::edition().dataFolderName).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList{});
}

void longestNamesTheFoldersAllow(LongPathRun& run, const QString& root,
                                 std::initializer_list<qsizetype> dataFolderBytes) {
    for (const qsizetype bytes : dataFolderBytes) {
        SCOPED_TRACE(bytes);
        const QString folder = root + QStringLiteral("/深%1").arg(bytes);
        ASSERT_TRUE(QDir().mkpath(folder));
        longestNameTheFolderAllows(run, folder, bytes);
        signin::resetStartup();
        core::session().reset();
    }
}

void longestNameBehindALinkToADeepFolder(LongPathRun& run, const QString& root, qsizetype dataFolderBytes,
                                         qsizetype targetBytes) {
    const QString disk = root + QStringLiteral("/另一个磁盘");
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString target = deepProgramFolder(disk, targetBytes);
    ASSERT_FALSE(target.isEmpty());
    const QString data = target + u'/' + core::edition().dataFolderName;
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_GT(targetBytes + 2 * longestNameAllowed(run, dataFolderBytes) + run.longestPathBytes, 504)
        << "the paths would fit the link's target too";
    const QString folder = root + QStringLiteral("/程序");
    ASSERT_TRUE(QDir().mkpath(folder));
    longestNameTheFolderAllows(run, folder, dataFolderBytes, data);
}

void booksMovedToADeeperFolder(LongPathRun& run, const QString& root) {
    const QString name = nameOfBytes(120);
    const QString dataName = core::edition().dataFolderName;
    booksWithAChangeLeftUnfinished(run, name);

    const qsizetype deepBytes = 504 - run.longestPathBytes - 2 * 120 + 1;
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/移到这里")));
    const QString deep = deepProgramFolder(root + QStringLiteral("/移到这里"), deepBytes);
    ASSERT_FALSE(deep.isEmpty());
    ASSERT_TRUE(QDir().rename(root + u'/' + dataName, deep + u'/' + dataName));
    os::setProgramFolder(deep);
    const auto before = filesUnder(deep + u'/' + dataName);
    run.prompts.clear();
    run.programEnds = 0;
    signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
    EXPECT_EQ(run.prompts.texts(), QStringList{folderTooLongText(name, deep + u'/' + dataName, 505)});
    EXPECT_EQ(run.programEnds, 1);
    EXPECT_FALSE(core::session().Db);
    EXPECT_TRUE(filesUnder(deep + u'/' + dataName) == before) << "a data file was changed";
    EXPECT_EQ(db::Database::open(booksOf(deep, name), os::databasePassword(), db::Database::Mode::ReadOnly)
                  ->scalar(QStringLiteral("SELECT 成功否 FROM %1").arg(core::edition().journalFlagTable))
                  .toString(),
              QStringLiteral("0"));
    signin::resetStartup();
    core::session().reset();

    ASSERT_TRUE(QDir().rename(deep + u'/' + dataName, root + u'/' + dataName));
    os::setProgramFolder(root);
    signInUndoesTheChangeAndExits(run);
}

void booksWhoseDataFolderIsALink(LongPathRun& run, const QString& root) {
    const QString name = nameOfBytes(120);
    const QString dataName = core::edition().dataFolderName;
    const QString data = root + u'/' + dataName;
    booksWithAChangeLeftUnfinished(run, name);
    const auto before = filesUnder(data);
    // A program folder below `root` whose data folder, a link to the books' folder, takes `bytes` bytes as it
    // is written; the program runs from it.
    const auto programLinkedBack = [&](const QString& under, qsizetype bytes) {
        const QString folder = root + u'/' + under;
        const QString program = QDir().mkpath(folder) ? deepProgramFolder(folder, bytes) : QString();
        if (!program.isEmpty() && QFile::link(data, program + u'/' + dataName)) os::setProgramFolder(program);
        return program;
    };

    // The program moved to a deep folder, its data folder a link back to the books' short one: the paths the
    // engine is handed are over its limit (by one byte; the journal copy's too), refused at the sign-in.
    for (const qsizetype bytes : {504 - run.longestPathBytes - 2 * 120 + 1, 300}) {
        SCOPED_TRACE(bytes);
        const QString program = programLinkedBack(QStringLiteral("移到%1").arg(bytes), bytes);
        ASSERT_FALSE(program.isEmpty());
        run.prompts.clear();
        run.programEnds = 0;
        signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
        EXPECT_EQ(run.prompts.texts(),
                  QStringList{folderTooLongText(name, program + u'/' + dataName,
                                                bytes + 2 * 120 + run.longestPathBytes)});
        EXPECT_EQ(run.programEnds, 1);
        EXPECT_FALSE(core::session().Db);
        EXPECT_TRUE(filesUnder(data) == before) << "a data file was changed";
        signin::resetStartup();
        core::session().reset();
    }

    // Deeper still: the parameter database's path is one byte over, told at the start as a path too long.
    const QString parameters = core::edition().parameterDbName;
    const qsizetype bytes = 504 - parameters.toUtf8().size() + 1;
    const QString program = programLinkedBack(QStringLiteral("参数"), bytes);
    ASSERT_FALSE(program.isEmpty());
    run.prompts.clear();
    run.programEnds = 0;
    signin::Main();
    EXPECT_EQ(run.prompts.texts(),
              QStringList{QStringLiteral("不能打开“%1”（文件的路径太长，数据库不能打开），本系统将自动退出！"
                                         "错误编号：3044")
                              .arg(program + u'/' + dataName + u'/' + parameters)});
    EXPECT_EQ(run.programEnds, 1);
    EXPECT_TRUE(filesUnder(data) == before) << "a data file was changed";
    signin::resetStartup();
    core::session().reset();

    // The books moved to a deep folder of another disk and the program's data folder made a link to it:
    // through the link the paths fit (through its target they would not), and the program goes on there as
    // ever: the change undone at the sign-in, the exit's copy written and whole.
    const QString disk = root + QStringLiteral("/另一个磁盘");
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString target = deepProgramFolder(disk, 330);
    ASSERT_FALSE(target.isEmpty());
    ASSERT_TRUE(QDir().rename(data, target + u'/' + dataName));
    ASSERT_TRUE(QFile::link(target + u'/' + dataName, data));
    os::setProgramFolder(root);
    signInUndoesTheChangeAndExits(run);
    const QString exitCopy = exitFolderOf(root, name) + name + core::edition().companyDbSuffix;
    EXPECT_EQ(db::Database::quickCheckFile(exitCopy, os::databasePassword()), QString());
}

} // namespace testing_support
