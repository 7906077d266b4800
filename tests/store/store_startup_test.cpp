/*
 * Drives the store program's start from an empty program folder through its windows and checks the
 * parameter database, backup folders and shop file each step leaves behind. The fixture points the
 * sign-in at the store shell and the store's main-window factory. The recorded prompts hold every
 * message box shown, and programEnds counts each time the program asks to end. Most later tests
 * first create a company straight in the parameter database and then call Main() or walk the
 * sign-in windows. Looping tests reset startup and session state after each case, so every case
 * signs in afresh.
 */
#include "company/crash_journal.h"
#include "company/journal.h"
#include "company/parameter_database.h"
#include "company/password_hash.h"
#include "core/ui/date_box.h"
#include "mainwindow/main_window.h"
#include "mainwindow/picture_button.h"
#include "platform/os/settings_file.h"
#include "platform/ui/keyed_toolbar.h"
#include "signin/company_window.h"
#include "signin/login_dialog.h"
#include "signin/operator_windows.h"
#include "signin/startup.h"
#include "signin/startup_screens.h"
#include "store/store_shell.h"
#include "tests/signin/signin_fixture.h"
#include "tests/store/store_sign_in_fixture.h"
#include "tests/support/damaged_journal_copy.h"
#include "tests/support/file_bytes.h"
#include "tests/support/screenshot.h"
#include "tests/support/settings_files.h"
#include "tests/support/table_reshape.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>

using namespace core;
using namespace company;
using namespace signin;

namespace {

using testing_support::topLevel;
using testing_support::visibleWindows;

// Adds only a path and a helper to the sign-in fixture and holds no state of its own.
class StoreStartupTest : public StoreSignInTest {
  protected:
    // The parameter database sits in the shop's data folder, so each test folder gets its own, and
    // the first start is expected to create it.
    QString parameterFile() const { return storeDataPath() + QStringLiteral("门店_控制系统参数数据库.mdb"); }
    // Takes a pointer so the tests can pass either a found top-level window or a local one.
    // confirm goes in the second password field, which the window compares against pw.
    static void fill(CompanyWindow* w, const QString& name, const QString& op, const QString& pw,
                     const QString& confirm) {
        testing_support::fillCompanyWindow(*w, name, op, pw, confirm);
    }
};

} // namespace

// With no parameter file yet, Main() opens the new-company window, not the login.
TEST_F(StoreStartupTest, FirstStartMakesTheShopAndSignsItsFirstOperatorInWithoutAPasswordPrompt) {
    Main();
    ASSERT_TRUE(QFile::exists(parameterFile()));
    // Opening with the platform's database password shows the file was made under that key.
    EXPECT_NO_THROW(db::Database::open(parameterFile(), os::databasePassword()));
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Form17")});
    auto* f17 = topLevel<CompanyWindow>();
    ASSERT_TRUE(f17);
    EXPECT_EQ(f17->windowTitle(), QStringLiteral("【Numora】进销存门店版_新建单位"));
    EXPECT_FALSE(f17->Combo1->isVisible()) << "a shop has no company kind";
    testing_support::screenshot(f17, QStringLiteral("store_Form17"));

    // The name is padded with spaces on both sides: the confirmation prompt quotes it as typed,
    // while the session and the operator table get it trimmed.
    fill(f17, QStringLiteral(" 甲店 "), QStringLiteral("张三"), QStringLiteral("pw"), QStringLiteral("pw"));
    // Both confirmation questions are modal and come during the press, so their Yes answers are
    // queued beforehand.
    prompts.yes().yes();
    f17->Toolbar1->press(QStringLiteral("OK"));
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("单位名称是：“ 甲店 ”吗？"),
                                            QStringLiteral("操作人员是：“张三”吗？")}));
    // The prompts use the store's application title, not the new-company window's title.
    EXPECT_EQ(prompts.shown().front().title, QStringLiteral("【Numora】进销存V2.0门店版"));
    EXPECT_EQ(session().CompanyName, QStringLiteral("甲店"));
    EXPECT_EQ(session().OperatorName, QStringLiteral("张三"));
    // The operator table is named after the shop itself, which is why the query below selects from
    // a table with the shop's name.
    EXPECT_EQ(session().OperatorTable, QStringLiteral("甲店"));
    // Both backup folders are made together with the shop, one for copies before a data exchange
    // and one for copies before exit.
    EXPECT_TRUE(QDir(storeDataPath() + QStringLiteral("甲店数据交换前备份")).exists());
    EXPECT_TRUE(QDir(storeDataPath() + QStringLiteral("甲店退出前数据备份")).exists());
    {
        auto param = db::Database::open(parameterFile(), os::databasePassword());
        // The first operator's row must hold the shop, the operator, a hash rather than the typed
        // 'pw', and level 1.
        EXPECT_EQ(param->columnNames(QStringLiteral("甲店")),
                  (QStringList{"单位名称", "操作人员", "密码", "级别"}));
        const auto rows = param->rows(QStringLiteral("SELECT * FROM 甲店"));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].value(0).toString(), QStringLiteral("甲店"));
        EXPECT_EQ(rows[0].value(1).toString(), QStringLiteral("张三"));
        EXPECT_TRUE(isPasswordHash(rows[0].value(2).toString()));
        EXPECT_EQ(rows[0].value(3).toString(), QStringLiteral("1"));
    }

    // No password prompt follows the creation: the next and only visible window asks for the work
    // date.
    auto* f20 = topLevel<WorkDateWindow>();
    ASSERT_TRUE(f20);
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Form20")});
    EXPECT_EQ(f20->windowTitle(), QStringLiteral("【Numora】门店版_确认日期"));
    testing_support::screenshot(f20, QStringLiteral("store_Form20"));
    f20->DTPicker1->setDate(QDate(2026, 3, 5));
    // Return in the date box accepts the date, which the session then holds as WorkDate.
    QTest::keyClick(f20->DTPicker1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(session().WorkDate, QDate(2026, 3, 5));

    // The splash's tick makes the shop's main window, whose load makes the shop's file.
    ASSERT_TRUE(splashWindow());
    // Queued answers left unused are dropped, so none can answer a prompt raised while the main
    // window loads.
    prompts.dropUnused();
    // The tick is called directly rather than waited for, which keeps the test synchronous.
    splashWindow()->Timer1_Timer();
    auto* main = qobject_cast<mainwindow::MainWindow*>(mainWindow());
    ASSERT_TRUE(main);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("【Numora】进销存V2.0门店版"));
    EXPECT_EQ(session().AppTitle, QStringLiteral("【Numora】进销存门店版！"));
    // DatabasePath names the shop's own file, which is separate from the parameter database.
    EXPECT_EQ(session().DatabasePath, storeFile());
    EXPECT_TRUE(QFile::exists(storeFile()));
    EXPECT_EQ(main->statusPanel(QStringLiteral("sta1"))->text(), QStringLiteral("操作员：张三"));
    EXPECT_EQ(main->statusPanel(QStringLiteral("sta2"))->text(), QStringLiteral("单位名称：甲店"));
    EXPECT_FALSE(main->statusPanel(QStringLiteral("sta3"))->isVisible()) << "no warehouse bound yet";
    EXPECT_EQ(main->statusPanel(QStringLiteral("sta4"))->text(),
              QStringLiteral("当前操作日期：2026年03月05日"));
    // Events are processed once more so the main window is laid out before its screenshot.
    QApplication::processEvents();
    testing_support::screenshot(main, QStringLiteral("store_MDIForm1"));
}

TEST_F(StoreStartupTest, TheNewCompanyWindowRefusesInOrderWithTheShopsTexts) {
    // The shop is created directly rather than through the window, so the duplicate-name case has
    // a name to clash with.
    signInShop();
    session().Db = openParameterDatabase();
    createCompany(*session().Db, QStringLiteral("甲店"), QStringLiteral("张三"), QStringLiteral("pw"),
                  QString());
    CompanyWindow w(false);
    // The cases follow the window's order of checks. Each one gives valid values for every earlier
    // check, so only its own check can fail.
    const struct {
        const char* name;
        const char* op;
        const char* pw;
        const char* confirm;
        const char* message;
    } cases[] = {
        {"  ", "张三", "a", "a", "请正确输入：单位名称"},
        {"甲/店", "张三", "a", "a",
         "单位名称中不能有“/”、“\\”、“..”、引号、方括号或控制字符！请重新输入单位名称。"},
        {"乙店", " ", "a", "a", "请正确输入：操作人员"},
        {"乙店", "李四", "", "", "请正确输入密码！"},
        {"乙店", "李四", "a", "b", "两次输入的密码不一样！注:“操作密码”和“确认密码”要一样！"},
        {" 甲店  ", "李四", "a", "a", "已有此单位名称！请重新输入单位名称。"},
    };
    // The prompts are cleared before each press, so every case sees only its own message.
    for (const auto& c : cases) {
        fill(&w, QString::fromUtf8(c.name), QString::fromUtf8(c.op), QString::fromUtf8(c.pw),
             QString::fromUtf8(c.confirm));
        prompts.clear();
        w.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
    }
    // The database still holds only the first shop after all six cases, so no refused case made a
    // company.
    EXPECT_EQ(companyNames(*session().Db), QStringList{QStringLiteral("甲店")});
}

TEST_F(StoreStartupTest, TheAddOperatorWindowRefusesAndAddsWithTheShopsTexts) {
    signInShop();
    session().Db = openParameterDatabase();
    createCompany(*session().Db, QStringLiteral("甲店"), QStringLiteral("张三"), QStringLiteral("pw"),
                  QString());
    OperatorWindow w;
    // The last case passes and its password 'a ' keeps a trailing space. The duplicate case pads
    // the name, so names are trimmed before they are compared.
    testing_support::expectOperatorMessages(
        w, prompts,
        {
            {" ", "a", "a", "请正确输入“操作人员”！"},
            {"李四", "", "", "请正确输入“操作密码”！"},
            {"李四", "a", "b", "两次输入的密码不一样！注:“操作密码”和“确认码密”要相等！"},
            {" 张三 ", "a", "a", "系统里已有该“操作人员”！请重新输入操作员！"},
            {"李四", "a ", "a ", "已成功增加了操作人员！"},
        });
    // Names come back in insertion order, with the added operator after the first.
    EXPECT_EQ(operatorNames(*session().Db, QStringLiteral("甲店")), (QStringList{"张三", "李四"}));
    // An operator added through this window also gets level 1.
    EXPECT_EQ(session().Db->scalar(QStringLiteral("SELECT 级别 FROM 甲店 WHERE 操作人员='李四'")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(
        checkLogin(*session().Db, QStringLiteral("甲店"), QStringLiteral("李四"), QStringLiteral("a")).result,
        LoginCheck::WrongPassword)
        << "the password is taken exactly as typed";
}

TEST_F(StoreStartupTest, TheLoginSignsInAnOperatorWhosePasswordIsStillPlainAndHashesIt) {
    signInShop();
    {
        auto param = openParameterDatabase();
        createCompany(*param, QStringLiteral("甲店"), QStringLiteral("张三"), QStringLiteral("pw"),
                      QString());
        // Plain SQL stores the password 'old' as plain text and bypasses the hashing that
        // createCompany applies.
        param->exec(QStringLiteral("INSERT INTO 甲店 VALUES ('甲店', '老王', 'old', '1')"));
    }
    // Resetting the session makes Main() start like a later launch: it finds the parameter file
    // and opens the login window.
    session().reset();
    Main();
    auto* login = loginWindow();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->windowTitle(), QStringLiteral("【Numora】门店版_登陆界面"));
    EXPECT_EQ(session().AppTitle, QStringLiteral("【Numora】进销存V2.0门店版"));
    EXPECT_EQ(session().DataPath, storeDataPath());
    // The login must accept a typed password that matches a stored value which is not a hash.
    login->Combo2->setCurrentText(QStringLiteral("老王"));
    login->Text2->setText(QStringLiteral("old"));
    testing_support::screenshot(login, QStringLiteral("store_Form3"));
    login->Toolbar1->press(QStringLiteral("OK"));
    QApplication::processEvents();
    // No message at all appears, neither a refusal nor any notice about the rehashing.
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(session().OperatorName, QStringLiteral("老王"));
    ASSERT_TRUE(topLevel<WorkDateWindow>());
    // Reopening the file shows the hash was written to disk, not only held in the session.
    auto param = openParameterDatabase();
    EXPECT_TRUE(isPasswordHash(
        param->scalar(QStringLiteral("SELECT 密码 FROM 甲店 WHERE 操作人员='老王'")).toString()));
}

// A receipt that did not finish leaves the flag "0" and the copy taken before it. A copy that is not whole
// books is never put in their place at the sign-in: the user is told which copy, why, and where the books
// are; the program ends with the books and the copy byte for byte as they were.
TEST_F(StoreStartupTest, ADamagedJournalCopyIsNotPutInTheBooksPlaceAtTheSignIn) {
    // The shop is created and loaded once, so its file and its exchange-backup folder exist for
    // every case.
    signInShop();
    createCompany(*openParameterDatabase(), QStringLiteral("甲店"), QStringLiteral("张三"),
                  QStringLiteral("pw"), QString());
    ASSERT_TRUE(loadShop());
    session().reset();
    // This is where a receipt's pre-exchange copy of the shop file is kept, and so where the
    // sign-in would restore from.
    const QString copy = storeDataPath() + QStringLiteral("甲店数据交换前备份/甲店门店数据.mdb");
    // Builds a damage step that reopens the copy and rebuilds 销售出货 with the column list the given
    // function computes. The first two cases share it.
    const auto salesReshaped = [](const std::function<QStringList(db::Database&)>& columns) {
        return [=](const QString& file) {
            auto d = db::Database::open(file, os::databasePassword());
            testing_support::reshapeTable(*d, QStringLiteral("销售出货"), columns(*d));
        };
    };
    // Each case pairs a way of damaging the copy with the reason its message must give.
    std::vector<testing_support::DamagedJournalCopy> cases = {
        {"a column lacking", salesReshaped([](db::Database& d) {
             return testing_support::without(d, QStringLiteral("销售出货"), QStringLiteral("数量"));
         }),
         QStringLiteral("表“销售出货”缺少字段“数量”")},
        {"columns moved", salesReshaped([](db::Database& d) {
             QStringList names = d.columnNames(QStringLiteral("销售出货"));
             names.swapItemsAt(names.indexOf(QStringLiteral("数量")), names.indexOf(QStringLiteral("单价")));
             return names;
         }),
         QStringLiteral("表“销售出货”的字段“数量”不在原来的位置")},
        {"not a database",
         [](const QString& file) {
             // Truncating and writing repeated text leaves a file of text bytes that cannot be
             // opened as a database.
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray("这不是数据库文件").repeated(512));
         },
         QStringLiteral("不能打开（数据库密码不对或文件已损坏，错误编号：3031）")},
    };
    // Shared cases built from the shop's file are appended, so the store meets the same unusable
    // copies as the shared support code.
    for (auto& c : testing_support::unusableJournalCopies(storeFile()))
        cases.push_back(std::move(c));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A receipt is left unfinished on the shop file with a half-applied customer insert. Per
        // the test's comment, this leaves the flag at "0" and a copy at the copy's place.
        testing_support::leaveChangeUnfinished(storeFile(), QStringLiteral("接收数据成功否"), copy,
                                               QStringLiteral("INSERT INTO 客户资料 (单位名称) VALUES ('接收到一半')"));
        // The damage comes after the copy is taken, so the books keep the half-received row while
        // the copy is spoilt.
        c.damage(copy);
        // These snapshots are taken after the damage, and the sign-in must leave both files
        // exactly as captured here.
        const QByteArray books = testing_support::bytesOf(storeFile()),
                         copied = testing_support::bytesOf(copy);
        prompts.clear();
        programEnds = 0;
        {
            // When a case sets during, its result is held through the sign-in and destroyed at the
            // block's end, before the checks run.
            const auto during = c.during ? c.during(copy) : nullptr;
            testing_support::signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
        }
        EXPECT_EQ(prompts.texts(),
                  QStringList{testing_support::refusedJournalCopyMessage(c, copy, storeFile())});
        if (!prompts.shown().empty())
            testing_support::screenshotMessage(
                prompts.last(), prompts.shown().back().icon, prompts.shown().back().title,
                QStringLiteral("store_journal_copy_%1").arg(QString::fromUtf8(c.what)));
        // The refusal ends the program exactly once and leaves no session database open.
        EXPECT_EQ(programEnds, 1);
        EXPECT_FALSE(session().Db);
        EXPECT_TRUE(testing_support::bytesOf(storeFile()) == books) << "the books were changed";
        EXPECT_TRUE(testing_support::bytesOf(copy) == copied) << "the copy was changed";
        // Resetting startup and the session lets the next case sign in afresh on the same shop
        // file.
        resetStartup();
        session().reset();
    }
}

// At the shop too only the copy taken when the unfinished change began is put in the books' place:
// anything else at the copy's place is told and the books stay byte for byte as they were; this change's
// copy is put back.
TEST_F(StoreStartupTest, OnlyTheCopyTakenWhenTheUnfinishedChangeBeganIsPutInTheBooksPlace) {
    using testing_support::bytesOf;
    // One shop file serves every case, and each wrong copy is tried against it in turn.
    signInShop();
    createCompany(*openParameterDatabase(), QStringLiteral("甲店"), QStringLiteral("张三"),
                  QStringLiteral("pw"), QString());
    ASSERT_TRUE(loadShop());
    const QString copy = storeDataPath() + QStringLiteral("甲店数据交换前备份/甲店门店数据.mdb");
    {
        // This bracket is opened and flagged up around a product insert, so it is a finished
        // change whose copy now sits at the copy's place.
        JournalBracket earlier;
        ASSERT_TRUE(earlier.open());
        session().Db->exec(QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES ('螺丝', 2.35)"));
        ASSERT_TRUE(earlier.flagUp());
    }
    // That finished change's copy is kept aside. Later it is put back as a copy that is whole
    // books but was not taken for this change.
    const QString earlierCopy = programFolder() + QStringLiteral("/以前的备份.mdb");
    ASSERT_TRUE(QFile::copy(copy, earlierCopy));
    // The 0.7 sale is written outside any bracket. The unfinished change then deletes all sales,
    // so only this change's copy still has the sale.
    session().Db->exec(QStringLiteral("INSERT INTO 销售出货 (产品名称, 数量) VALUES ('螺丝', 0.7)"));
    testing_support::leaveOpenChangeUnfinished(QStringLiteral("DELETE FROM 销售出货"));
    // An empty copy here would make the final restore prove nothing, hence the assertion below.
    const QByteArray books = bytesOf(storeFile()), thisChangesCopy = bytesOf(copy);
    ASSERT_FALSE(thisChangesCopy.isEmpty());

    // Another shop's books, made and changed by the program.
    ASSERT_TRUE(loadShop(QStringLiteral("乙店")));
    {
        // The second shop gets a finished change of its own, so its file is books that changed
        // after they were made.
        JournalBracket other;
        ASSERT_TRUE(other.open());
        session().Db->exec(QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES ('垫片', 0.1)"));
        ASSERT_TRUE(other.flagUp());
    }
    session().reset();

    // Each case puts books at the copy's place that are whole but not this change's copy: the
    // other shop's file, or the earlier copy.
    for (const auto& c :
         testing_support::foreignJournalCopies(storeFile(QStringLiteral("乙店")), earlierCopy)) {
        SCOPED_TRACE(c.what);
        // Whatever is at the copy's place is removed first, so no bytes from the previous case
        // remain.
        testing_support::removeAt(copy);
        c.put(copy);
        prompts.clear();
        programEnds = 0;
        testing_support::signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
        EXPECT_EQ(prompts.texts(),
                  QStringList{testing_support::damagedJournalCopyMessage(copy, c.cause, storeFile())});
        EXPECT_EQ(programEnds, 1);
        EXPECT_FALSE(session().Db);
        EXPECT_TRUE(bytesOf(storeFile()) == books) << "the books were changed";
        resetStartup();
        session().reset();
    }

    // Finally the exact bytes of this change's own copy are written back at its place.
    testing_support::removeAt(copy);
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(thisChangesCopy);
    }
    prompts.clear();
    programEnds = 0;
    testing_support::signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(programEnds, 0);
    ASSERT_TRUE(session().Db);
    // The sale of 0.7 is back, so the unfinished delete was undone. The 2.35 from the earlier
    // finished change is kept, since the copy already had it.
    EXPECT_EQ(session().Db->scalar(QStringLiteral("SELECT sum(数量) FROM 销售出货")).toDouble(), 0.7);
    EXPECT_EQ(session().Db->scalar(QStringLiteral("SELECT 数量 FROM 产品明细")).toDouble(), 2.35);
    // The flag reads "1" once this change's copy has been put back.
    EXPECT_EQ(ReadModifyFlag(QStringLiteral("接收数据成功否")), QStringLiteral("1"));
}

// The store starts through the same reading of Numora.ini as head office.
TEST_F(StoreStartupTest, NumoraIniIsReadWholeOrRefusedBeforeAnythingIsMade) {
    // The shared helper runs Main() for each settings-file case and calls the second lambda
    // between cases. It is given the parameter file's path so it can check that a refusal made
    // nothing.
    testing_support::expectSettingsFilesReadOrRefused(
        programFolder(), parameterFile(), prompts, programEnds, [] { Main(); },
        [] {
            resetStartup();
            session().reset();
        });
}

// The store's operator tables are checked at its login as head office's are.
TEST_F(StoreStartupTest, AnOperatorTableInAnotherShapeIsToldAtTheLogin) {
    signInShop();
    {
        auto param = openParameterDatabase();
        createCompany(*param, QStringLiteral("甲店"), QStringLiteral("张三"), QStringLiteral("pw"),
                      QString());
        // Rebuilding the operator table without its password column gives the table another shape.
        testing_support::reshapeTable(
            *param, QStringLiteral("甲店"),
            testing_support::without(*param, QStringLiteral("甲店"), QStringLiteral("密码")));
    }
    session().reset();
    // This snapshot checks that the refusal writes nothing to the parameter database.
    const QByteArray before = testing_support::bytesOf(parameterFile());
    Main();
    // The message names the full path of the parameter file and the missing column. The program
    // then ends once.
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("数据文件“%1”已损坏：表“甲店”缺少字段“密码”，本系统将自动退出！")
                              .arg(parameterFile())});
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(testing_support::bytesOf(parameterFile()) == before) << "the parameter database was changed";
}
