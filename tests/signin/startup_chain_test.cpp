/*
 * Exercises the head-office start-up chain and the single-copy rule. In-process tests call Main()
 * and then drive each window in turn: the new-company window (Form17) or the login (Form3), the
 * work-date window (Form20), the splash (Form21) and the main window the fixture's factory makes.
 * Other tests start real child programs to check that copies of one edition in one folder exclude
 * each other. They share the fixture's session(), the scripted prompts, the modal handlers and the
 * programEnds count. Tests that call Main() more than once run resetStartup() and
 * session().reset() between the runs, so each run starts with no windows or session left over.
 */
#include "company/company_lock.h"
#include "company/parameter_database.h"
#include "company/password_hash.h"
#include "core/ui/date_box.h"
#include "platform/db/database.h"
#include "platform/desktop/single_instance.h"
#include "platform/os/file_lock.h"
#include "platform/os/program.h"
#include "platform/os/settings_file.h"
#include "platform/ui/keyed_toolbar.h"
#include "signin/company_window.h"
#include "signin/login_dialog.h"
#include "signin/operator_windows.h"
#include "signin/startup.h"
#include "signin/startup_screens.h"
#include "tests/signin/signin_fixture.h"
#include "tests/support/program_fixture.h"
#include "tests/support/program_log_lines.h"
#include "tests/support/screenshot.h"
#include "tests/support/settings_files.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace core;
using namespace company;
using namespace signin;

namespace {

using testing_support::topLevel;
using testing_support::visibleWindows;

// Built on ProgramFolderTest, which supplies programFolder(), dataPath(), prompts, modals,
// programEnds and edition. Each test therefore starts in its own empty program folder.
class StartupTest : public testing_support::ProgramFolderTest {
  protected:
    // The factory's window is a bare QWidget. Its object name is the one visibleWindows() reports,
    // and its title is copied from session().AppTitle at the moment the splash asks for it, which
    // the first-start test compares with the edition's title.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        setMainWindowFactory([] {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("MDIForm1"));
            w->setWindowTitle(session().AppTitle);
            return w;
        });
    }
    void TearDown() override {
        setMainWindowFactory({});
        // The translations test points Qt at a folder of its own choosing. An empty folder name
        // means Qt's own, so clearing it here keeps the next test from starting in English.
        setQtTranslationsFolder({});
        ProgramFolderTest::TearDown();
    }
    // A parameter database with companies, as earlier runs leave it.
    void makeCompanies() {
        // makeCompanies leaves two companies in the parameter database. 甲公司 (commercial) has two
        // operators, 张三 with password "pw " including the trailing space and 李四 with "x". 乙公司
        // (industrial) has 王五 with "y". The login test counts exactly these two companies and two
        // operators.
        signIn(QString(), QString());
        auto db = openParameterDatabase();
        createCompany(*db, QStringLiteral("甲公司"), QStringLiteral("张三"), QStringLiteral("pw "),
                      CommercialKind);
        addOperator(*db, QStringLiteral("甲公司"), QStringLiteral("李四"), QStringLiteral("x"),
                    CommercialKind);
        createCompany(*db, QStringLiteral("乙公司"), QStringLiteral("王五"), QStringLiteral("y"),
                      IndustrialKind);
        // DataPath is cleared after the companies are written, so the next Main() finds the data
        // folder itself rather than keeping the path left by this setup.
        session().DataPath.clear();
    }
    // The argument order differs from fillCompanyWindow's, with the kind second. The kind is the
    // index in the kind list, and -1 leaves the list with nothing chosen.
    static void fill(CompanyWindow* w, const QString& name, int kind, const QString& op, const QString& pw,
                     const QString& confirm) {
        testing_support::fillCompanyWindow(*w, name, op, pw, confirm, kind);
    }
};

// The files of the claim that copies of an edition in a program folder hold: a copy killed by its id
// leaves them for the next copy to take over. Removed when the test ends, after the copies it killed.
class ClaimOfKilledCopies {
  public:
    // The program folder is switched only while the SingleInstance is built, so that its server
    // name and lock file path are the ones for `folder`. The own folder is restored before the
    // constructor returns. Only the two names outlive the constructor.
    ClaimOfKilledCopies(const QString& edition, const QString& folder) {
        const QString own = os::programFolder();
        os::setProgramFolder(folder);
        const desktop::SingleInstance claim(edition, {});
        socket_ = claim.serverName();
        lock_ = claim.lockFilePath();
        os::setProgramFolder(own);
    }
    ~ClaimOfKilledCopies() {
        QLocalServer::removeServer(socket_);
        QFile::remove(lock_);
    }
    // Copying is deleted so that two objects never remove the same socket and lock file.
    ClaimOfKilledCopies(const ClaimOfKilledCopies&) = delete;
    ClaimOfKilledCopies& operator=(const ClaimOfKilledCopies&) = delete;

  private:
    QString socket_, lock_;
};

} // namespace

// With an empty program folder, Main() makes the parameter database under the password read from
// Numora.ini and shows only Form17, in first-company mode.
TEST_F(StartupTest, FirstStartCreatesTheFirstCompanyAndRunsTheChainToTheMainWindow) {
    Main();
    const QString paramDb = dataPath() + QStringLiteral("总店_控制系统参数数据库.mdb");
    ASSERT_TRUE(QFile::exists(paramDb));
    EXPECT_THROW(db::Database::open(paramDb, QStringLiteral("wrong")), db::DbError);
    EXPECT_NO_THROW(db::Database::open(paramDb, os::databasePassword()));
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Form17")});
    EXPECT_TRUE(session().FirstCompanyMode);

    auto* f17 = topLevel<CompanyWindow>();
    ASSERT_TRUE(f17);
    EXPECT_EQ(f17->windowTitle(), QStringLiteral("增加使用单位"));
    testing_support::screenshot(f17, QStringLiteral("Form17"));
    // The name and operator are typed with spaces around them. The questions quote them exactly as
    // typed, but the session keeps the trimmed "甲公司". Kind index 1 is told as 商业企业存货管理 and stored
    // as CommercialKind.
    fill(f17, QStringLiteral("  甲公司 "), 1, QStringLiteral(" 张三"), QStringLiteral("pw"),
         QStringLiteral("pw"));
    // The three answers are queued in the order the questions come: name, operator, kind.
    prompts.yes().yes().yes();
    f17->Toolbar1->press(QStringLiteral("OK"));
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("单位名称是“  甲公司 ”吗？"),
                                            QStringLiteral("操作人员是“ 张三”吗？"),
                                            QStringLiteral("单位属性是“商业企业存货管理”吗？")}));
    EXPECT_EQ(prompts.shown().front().title, QStringLiteral("【Numora】进销存V2.0版"));
    EXPECT_EQ(session().CompanyName, QStringLiteral("甲公司"));
    EXPECT_EQ(session().OperatorName, QStringLiteral("张三"));
    EXPECT_EQ(session().OperatorLevel, QStringLiteral("1"));
    EXPECT_EQ(session().CompanyKind, CommercialKind);
    EXPECT_FALSE(session().FirstCompanyMode);
    // The before-change backup folder is named from the trimmed name plus 总店_修改数据前备份.
    EXPECT_TRUE(QDir(dataPath() + QStringLiteral("甲公司总店_修改数据前备份")).exists());
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Form20")});

    auto* f20 = topLevel<WorkDateWindow>();
    ASSERT_TRUE(f20);
    EXPECT_EQ(f20->windowTitle(), QStringLiteral("【Numora】确认日期"));
    EXPECT_EQ(f20->DTPicker1->date(), QDate::currentDate());
    testing_support::screenshot(f20, QStringLiteral("Form20"));
    f20->DTPicker1->setDate(QDate(2026, 3, 5));
    // Space in the date box confirms the date just as Return does in onFromTheLogin.
    QTest::keyClick(f20->DTPicker1, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(session().WorkDate, QDate(2026, 3, 5));
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Form21")});
    EXPECT_TRUE(splashWindow()->windowFlags() & Qt::WindowStaysOnTopHint);
    testing_support::screenshot(splashWindow(), QStringLiteral("Form21"));
    EXPECT_EQ(session().Db->path(), paramDb)
        << "the parameter database stays open until the main window loads";

    // The splash's timer handler is called directly instead of waiting for the timer. That call is
    // what makes and shows the main window.
    splashWindow()->Timer1_Timer();
    ASSERT_TRUE(mainWindow());
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("【Numora】进销存V2.0版"));
    // processEvents lets the splash's unloading take effect before the visible windows are listed.
    UnloadSplash();
    QApplication::processEvents();
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("MDIForm1")});
}

// Qt's own texts (its dialogs, the menu of every text box) are Chinese from the start; without Qt's
// translations the program starts all the same, in English there, and says so in its log.
TEST_F(StartupTest, QtsOwnTextsAreChineseFromTheStartAndTheirAbsenceIsLogged) {
    makeCompanies();
    const QTemporaryDir empty;
    const QString notFound = QStringLiteral("numora.start: Qt's Chinese texts not found in ");
    // There are two cases. With no folder, Qt's own translations are found and nothing is logged.
    // With an empty temporary folder, exactly one log line is written, and it ends with that
    // folder's path.
    const struct Case {
        QString folder; // none: Qt's own
        bool found;
    } cases[] = {{QString(), true}, {empty.path(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        setQtTranslationsFolder(c.folder);
        // makeCompanies ran first, so each start goes to the login window, not Form17, whether or
        // not the translations were found.
        Main();
        EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Form3")});
        const QStringList logged = testing_support::LoggedLines().filter(notFound);
        if (c.found) {
            EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
            QLineEdit box;
            box.setText(QStringLiteral("甲公司"));
            // createStandardContextMenu hands the menu to the caller, hence the unique_ptr. Each
            // entry's text is cut at the tab so the shortcut part is dropped before the Chinese
            // labels are compared.
            const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
            QStringList entries;
            for (const QAction* a : menu->actions())
                if (!a->isSeparator()) entries << a->text().section(u'\t', 0, 0);
            EXPECT_EQ(entries, (QStringList{"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)",
                                            "删除", "全选"}));
        } else {
            ASSERT_EQ(logged.size(), 1);
            EXPECT_TRUE(logged[0].endsWith(notFound + c.folder)) << logged[0].toStdString();
        }
        // The next case's Main() must start without the first case's windows and session.
        resetStartup();
        session().reset();
    }
}

TEST_F(StartupTest, CancellingTheFirstCompanyEndsTheProgram) {
    Main();
    auto* f17 = topLevel<CompanyWindow>();
    ASSERT_TRUE(f17);
    // Toolbar2's NO on the first company's window ends the program, counted once in programEnds.
    f17->Toolbar2->press(QStringLiteral("NO"));
    EXPECT_EQ(programEnds, 1);
}

TEST_F(StartupTest, CompanyWindowChecksInOrder) {
    makeCompanies();
    Main();
    auto* login = loginWindow();
    ASSERT_TRUE(login);
    // The window is built directly while the login shows. At that point session().Db is the
    // parameter database, and its tables are the companies, which is why tables().size() below is
    // 2.
    CompanyWindow w(false);
    const struct {
        const char* name;
        int kind;
        const char* op;
        const char* pw;
        const char* confirm;
        const char* message;
    } cases[] = {
        {"  ", 1, "a", "p", "p", "请正确输入：单位名称"},
        {"a/b", 1, "a", "p", "p",
         "单位名称中不能有“/”、“\\”、“..”、引号、方括号或控制字符！请重新输入单位名称。"},
        {"丙", 1, " ", "p", "p", "请正确输入：操作人员"},
        {"丙", 1, "a", "", "", "请正确输入密码！"},
        {"丙", 1, "a", "p", "p ", "两次输入的密码不一样！“操作密码”和“确认密码”要一样！"},
        {"丙", -1, "a", "p", "p", "请正确选择“单位属性”！"},
        {" 甲公司", 1, "a", "p", "p", "已有此单位名称！请重新输入单位名称。"},
        {"MSysAccess", 1, "a", "p", "p", "已有此单位名称！请重新输入单位名称。"},
    };
    for (const auto& c : cases) {
        prompts.clear();
        fill(&w, QString::fromUtf8(c.name), c.kind, QString::fromUtf8(c.op), QString::fromUtf8(c.pw),
             QString::fromUtf8(c.confirm));
        w.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
    }
    // A name too long for the files named after it: the name check's refusal, before any question.
    prompts.clear();
    // 300 characters of 丙 exceed the 67 Chinese characters the message allows. The refusal comes
    // before any question, and no table is added, so the count stays at the two companies.
    fill(&w, QString(300, u'丙'), 1, QStringLiteral("a"), QStringLiteral("p"), QStringLiteral("p"));
    w.Toolbar1->press(QStringLiteral("OK"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(
                                   "单位名称太长！最多67个汉字或203个字母、数字。请重新输入单位名称。")});
    EXPECT_EQ(session().Db->tables().size(), 2);
    // A No to any question writes nothing.
    for (int noAt = 0; noAt < 3; ++noAt) {
        prompts.clear();
        for (int i = 0; i < noAt; ++i)
            prompts.yes();
        prompts.no();
        fill(&w, QStringLiteral("丙"), 0, QStringLiteral("a"), QStringLiteral("p"), QStringLiteral("p"));
        w.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(prompts.shown().size(), static_cast<size_t>(noAt + 1));
    }
    EXPECT_FALSE(session().Db->hasTable(QStringLiteral("丙")));
    EXPECT_FALSE(QDir(dataPath() + QStringLiteral("丙总店_修改数据前备份")).exists());
    // From the menu the company is created but does not become the signed-in one.
    session().CompanyName = QStringLiteral("甲公司");
    prompts.clear();
    prompts.yes().yes().yes();
    w.Toolbar1->press(QStringLiteral("OK"));
    EXPECT_TRUE(session().Db->hasTable(QStringLiteral("丙")));
    EXPECT_EQ(session().CompanyName, QStringLiteral("甲公司"));
    EXPECT_EQ(programEnds, 0);
}

TEST_F(StartupTest, LoginListsCompaniesAndOperatorsAndSignsIn) {
    makeCompanies();
    Main();
    auto* login = loginWindow();
    ASSERT_TRUE(login);
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Form3")});
    EXPECT_EQ(login->windowTitle(), QStringLiteral("【Numora】登陆界面"));
    // Two companies are listed with 甲公司 first, and 甲公司's two operators are listed with none
    // chosen, so OK at once gives 没找到该操作员.
    EXPECT_EQ(login->Combo1->count(), 2);
    EXPECT_EQ(login->Combo1->currentText(), QStringLiteral("甲公司"));
    EXPECT_EQ(login->Combo2->count(), 2);
    EXPECT_EQ(login->Combo2->currentIndex(), -1) << "no operator is chosen";
    testing_support::screenshot(login, QStringLiteral("Form3"));

    login->Toolbar1_ButtonClick(QStringLiteral("OK"));
    EXPECT_EQ(prompts.last(), QStringLiteral("没找到该操作员!"));

    login->Combo1->setCurrentIndex(1);
    // The lost-focus handler is called directly. It refills the operator list for the company now
    // chosen, so 王五 of 乙公司 becomes item 0.
    login->Combo1_LostFocus();
    EXPECT_EQ(login->Combo2->itemText(0), QStringLiteral("王五"));
    login->Combo2->setCurrentIndex(0);
    // "y " with its trailing space is refused. Passwords are compared as typed, not trimmed. The
    // refusal selects the password box's text and leaves 乙公司 as the session's company.
    login->Text2->setText(QStringLiteral("y "));
    login->Toolbar1_ButtonClick(QStringLiteral("OK"));
    EXPECT_EQ(prompts.last(), QStringLiteral("密码错误!"));
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Question);
    EXPECT_EQ(prompts.shown().back().title, QStringLiteral("【Numora】进销存V2.0版"));
    EXPECT_EQ(login->Text2->selectedText(), QStringLiteral("y "));
    EXPECT_EQ(session().CompanyName, QStringLiteral("乙公司")) << "a refused attempt keeps its values";

    login->Text2->setText(QStringLiteral("y"));
    // Return in the password box signs in with "y". It sets the operator, kind and level from
    // 乙公司's record, then moves on to the date window and unloads the login.
    QTest::keyClick(login->Text2, Qt::Key_Return); // Enter in the password box signs in
    QApplication::processEvents();
    EXPECT_EQ(session().OperatorName, QStringLiteral("王五"));
    EXPECT_EQ(session().CompanyKind, IndustrialKind);
    EXPECT_EQ(session().OperatorLevel, QStringLiteral("1"));
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Form20")});
    EXPECT_EQ(loginWindow(), nullptr) << "the login window is unloaded";
}

TEST_F(StartupTest, MenuWindowsWorkOnTheParameterDatabaseAndGiveTheCompanyDatabaseBack) {
    makeCompanies();
    // The operator is signed in at level "2", and the session's Db is the company's own file,
    // opened or created under the settings password.
    signIn(QStringLiteral("甲公司"), CommercialKind, QStringLiteral("2"));
    session().DatabasePath = dataPath() + QStringLiteral("甲公司进销存数据.mdb");
    session().Db =
        db::Database::open(session().DatabasePath, os::databasePassword(), db::Database::Mode::OpenOrCreate);

    // At level 2 the company and operator windows are refused with the same message and open no
    // modal window. The password window is still allowed.
    OpenParameterWindow(ParameterWindow::Company, nullptr);
    OpenParameterWindow(ParameterWindow::Operator, nullptr);
    EXPECT_EQ(prompts.texts(), QStringList(2, QStringLiteral("你的权限不能操作此项功能!")));
    EXPECT_TRUE(modals.opened().isEmpty());

    // The handler runs while Form25 is open. During that time session().Db is the parameter
    // database. Mismatched entries are refused first, and then matching ones change 张三's password.
    modals.on(QStringLiteral("Form25"), [&](QDialog& d) {
        auto& w = static_cast<PasswordWindow&>(d);
        EXPECT_EQ(session().Db->path(), dataPath() + QStringLiteral("总店_控制系统参数数据库.mdb"));
        w.Text1[1]->setText(QStringLiteral("n1"));
        w.Text1[2]->setText(QStringLiteral("n2"));
        w.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(prompts.last(),
                  QStringLiteral("两次输入的密码不一样！注:“输入新密码”和“确认新码密”要相等！"));
        w.Text1[2]->setText(QStringLiteral("n1"));
        w.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(prompts.last(), QStringLiteral("密码修改成功！"));
    });
    OpenParameterWindow(ParameterWindow::Password, nullptr);
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form25")});
    // Once Form25 closes, Db is the company file again. Only 张三's password changed: 李四 still signs
    // in with "x".
    EXPECT_EQ(session().Db->path(), session().DatabasePath);
    auto p = openParameterDatabase();
    EXPECT_EQ(checkLogin(*p, QStringLiteral("甲公司"), QStringLiteral("张三"), QStringLiteral("n1")).result,
              LoginCheck::Ok);
    EXPECT_EQ(checkLogin(*p, QStringLiteral("甲公司"), QStringLiteral("李四"), QStringLiteral("x")).result,
              LoginCheck::Ok);
}

// The company file stays locked while the parameter database stands in for it, and after.
TEST_F(StartupTest, MenuWindowsKeepTheCompanyFileLocked) {
    makeCompanies();
    openCompany(QStringLiteral("甲公司"), CommercialKind);
    const QString lockPath = CompanyLockPath(session().DatabasePath);
    // A fresh FileLock tries the company file's lock. The result Held means the session's own lock
    // is still in place.
    auto lockedElsewhere = [&] {
        std::unique_ptr<os::FileLock> other;
        return os::FileLock::take(lockPath, other) == os::FileLock::Result::Held;
    };
    modals.on(QStringLiteral("Form25"), [&](QDialog& d) {
        EXPECT_EQ(session().Db->path(), dataPath() + QStringLiteral("总店_控制系统参数数据库.mdb"));
        EXPECT_TRUE(lockedElsewhere()) << "while the parameter database is open";
        // Rejecting the window changes nothing, so no prompt is expected.
        d.reject();
    });
    OpenParameterWindow(ParameterWindow::Password, nullptr);
    EXPECT_EQ(session().Db->path(), session().DatabasePath);
    EXPECT_TRUE(lockedElsewhere()) << "after the company file came back";
    EXPECT_TRUE(prompts.shown().empty());
    // closeDatabases lets the lock go, so another taker now gets it.
    session().closeDatabases();
    EXPECT_FALSE(lockedElsewhere());
}

TEST_F(StartupTest, OperatorWindowChecksAndAdds) {
    makeCompanies();
    signIn(QStringLiteral("甲公司"), CommercialKind);
    // The operator window writes into whatever session().Db is, here the parameter database opened
    // directly.
    session().Db = openParameterDatabase();
    OperatorWindow w;
    // " 李四 " is refused as a duplicate once trimmed. A password of two spaces is accepted and
    // stored as typed, which the checkLogin call below confirms.
    testing_support::expectOperatorMessages(
        w, prompts,
        {
            {" ", "a", "a", "请正确输入“操作人员”！"},
            {"赵六", "", "", "请正确输入“操作密码”！"},
            {"赵六", "a", "b", "两次输入的密码不一样！注:“操作密码”和“确认码密”要相等！"},
            {" 李四 ", "a", "a", "系统里已有该“操作人员”！请重新输入操作员！"},
            {"赵六", "  ", "  ", "已成功增加了操作人员！"},
        });
    EXPECT_EQ(
        checkLogin(*session().Db, QStringLiteral("甲公司"), QStringLiteral("赵六"), QStringLiteral("  "))
            .result,
        LoginCheck::Ok);
}

TEST_F(StartupTest, AboutShowsTheCompany) {
    session().CompanyName = QStringLiteral(" 甲公司 ");
    AboutWindow w;
    testing_support::screenshot(&w, QStringLiteral("Form15"));
    // The about window shows the company name trimmed.
    EXPECT_EQ(w.Label6->text(), QStringLiteral("甲公司"));
}

TEST_F(StartupTest, RaisesTheFirstWindowFoundByCaptionInOrder) {
    QWidget login, date;
    login.setWindowTitle(QStringLiteral("【Numora】登陆界面"));
    date.setWindowTitle(QStringLiteral("【Numora】确认日期"));
    // With neither window shown, nothing is raised. Once either caption from the edition's list is
    // visible, raiseWindowByCaption reports success.
    EXPECT_FALSE(desktop::SingleInstance::raiseWindowByCaption(edition.instanceCaptions()));
    login.show();
    date.show();
    EXPECT_TRUE(desktop::SingleInstance::raiseWindowByCaption(edition.instanceCaptions()));
}

// Every file and folder under a folder, by relative path.
static QStringList treeOf(const QString& folder) {
    // Hidden entries are included and the list is sorted, so two snapshots of the same tree
    // compare equal whatever order the iteration takes.
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// The first copy is the real program in the test's program folder; a copy running from another folder is
// no running copy of this one.
TEST_F(StartupTest, SecondCopyIsToldAndEndsWithoutCreatingAnything) {
    // NUMORAHQ_PATH is the built head-office program. A copy of it is put into the test's program
    // folder so that its claim and data folder are this folder's.
    const QString exe = QStringLiteral(NUMORAHQ_PATH);
    const QString copy = programFolder() + QStringLiteral("/Numorahq");
    ASSERT_TRUE(QFile::copy(exe, copy));
    QTemporaryDir otherFolder;
    ASSERT_TRUE(QFile::copy(exe, otherFolder.filePath(QStringLiteral("Numorahq"))));
    // These claims are declared before the QProcess objects, so they are destroyed after them,
    // once the children have been killed.
    const ClaimOfKilledCopies claim(Edition::hq().name, programFolder()),
        otherClaim(Edition::hq().name, otherFolder.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child programs run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first, elsewhere;
    for (QProcess* p : {&first, &elsewhere})
        p->setProcessEnvironment(env);
    first.start(copy, {});
    elsewhere.start(otherFolder.filePath(QStringLiteral("Numorahq")), {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(elsewhere.waitForStarted());
    const QString paramDb = dataPath() + QStringLiteral("总店_控制系统参数数据库.mdb");
    const QString otherParamDb = otherFolder.filePath(QStringLiteral("DATA/总店_控制系统参数数据库.mdb"));
    // The test polls up to 300 times at 100 ms, 30 seconds in all, until both copies have made
    // their parameter databases.
    for (int i = 0; i < 300 && !(QFile::exists(paramDb) && QFile::exists(otherParamDb)); ++i)
        QTest::qWait(100);
    ASSERT_TRUE(QFile::exists(paramDb));
    ASSERT_TRUE(QFile::exists(otherParamDb)) << "a copy in another program folder runs";
    // Until the first copy has finished writing its start; the engine's passing journal of a write under
    // way in the first copy is no file of ours.
    const auto files = [this] {
        QStringList t = treeOf(programFolder());
        t.removeIf([](const QString& f) { return f.endsWith(QStringLiteral("-journal")); });
        return t;
    };
    QStringList before = files();
    // The tree counts as settled after three 200 ms polls in a row with no change, or after 50
    // polls at most.
    for (int i = 0, same = 0; i < 50 && same < 3; ++i) {
        QTest::qWait(200);
        const QStringList now = files();
        same = now == before ? same + 1 : 0;
        before = now;
    }

    // This process takes the head-office edition's name, so its Main() looks for the same claim as
    // the running copy. It is then told the program is already running and ends, creating no file
    // and showing no login.
    edition.name = Edition::hq().name;
    setEdition(edition);
    Main();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("【Numora】进销存V2.0版已经启动！")});
    EXPECT_EQ(prompts.shown().front().title, QStringLiteral("【Numora】进销存V2.0版！"));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(files(), before) << "the second copy creates nothing";
    EXPECT_EQ(loginWindow(), nullptr);
    // Both children must still be running, which shows the refused start did not disturb either of
    // them.
    for (QProcess* p : {&first, &elsewhere}) {
        EXPECT_EQ(p->state(), QProcess::Running);
        p->kill();
        p->waitForFinished();
    }
}

// Copies started at the same moment: exactly one runs, every other one is told and ends. The winner is
// killed by its id and the next round starts on the same folder.
TEST_F(StartupTest, OfCopiesStartedTogetherExactlyOneRuns) {
    const QString signal = programFolder() + QStringLiteral("/go");
    // Each round's winner leaves its claim to the next round's copies.
    const ClaimOfKilledCopies claim(Edition::hq().name, programFolder());
    // The rounds alternate between 2 and 3 copies (round % 2 odd gives 3), so eight rounds give
    // four of each. Every copy must print "waiting" before the signal file is made, so that all of
    // them leave at once.
    for (int round = 0; round < 8; ++round) {
        const int copies = round % 2 ? 3 : 2;
        std::vector<std::unique_ptr<QProcess>> children;
        for (int i = 0; i < copies; ++i) {
            children.push_back(std::make_unique<QProcess>());
            children.back()->start(QStringLiteral(STARTUP_CHILD), {programFolder(), signal});
        }
        for (auto& c : children) {
            ASSERT_TRUE(c->waitForStarted());
            while (!c->canReadLine())
                ASSERT_TRUE(c->waitForReadyRead(10000));
            ASSERT_EQ(c->readLine().trimmed(), "waiting");
        }
        // The temporary QFile makes an empty signal file and is closed at the end of the
        // statement.
        QFile(signal).open(QIODevice::WriteOnly);
        int running = 0, refused = 0;
        for (auto& c : children) {
            while (!c->canReadLine())
                ASSERT_TRUE(c->waitForReadyRead(10000)) << c->readAllStandardError().toStdString();
            const QByteArray line = c->readLine().trimmed();
            if (line == "running") ++running;
            if (line == "refused") ++refused;
        }
        EXPECT_EQ(running, 1) << "round " << round;
        EXPECT_EQ(refused, copies - 1) << "round " << round;
        // The signal is removed before the next round, so that round's copies wait again.
        QFile::remove(signal);
        for (auto& c : children) {
            // Refused copies may already have ended, so only the ones still running are killed.
            if (c->state() == QProcess::Running) c->kill();
            c->waitForFinished();
        }
    }
}

// A copy closed as a user closes it leaves no file of its claim behind: neither its socket in the temporary
// folder nor its lock file. While it runs a second start finds it; once it has closed the next start runs.
TEST_F(StartupTest, ACopyClosedNormallyLeavesNoFileOfItsClaimAndTheNextStartRuns) {
    const QString signal = programFolder() + QStringLiteral("/go");
    // The signal file exists before any child starts, so each child goes straight past "waiting".
    // The started lambda skips that line and returns the next one.
    QFile(signal).open(QIODevice::WriteOnly);
    // The probe is built in this process only to learn the socket's name and the lock file's path
    // to look for.
    const desktop::SingleInstance probe(Edition::hq().name, {});
    const QString socketFile = QDir::tempPath() + u'/' + probe.serverName();
    const QString lockFile = probe.lockFilePath();
    // What a copy says once it has started: "running" or "refused".
    const auto started = [&](QProcess& p) {
        p.start(QStringLiteral(STARTUP_CHILD), {programFolder(), signal});
        // The failure strings become the value ASSERT_EQ prints when a child does not start or
        // says nothing.
        if (!p.waitForStarted()) return QByteArray("not started");
        for (;;) {
            while (!p.canReadLine())
                if (!p.waitForReadyRead(10000)) return QByteArray("silent");
            const QByteArray line = p.readLine().trimmed();
            if (line != "waiting") return line;
        }
    };
    // A second round on the same folder shows that a start after a clean close runs, with no files
    // of the old claim in its way.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QProcess first;
        ASSERT_EQ(started(first), "running");
        EXPECT_TRUE(QFileInfo::exists(socketFile)) << socketFile.toStdString();
        EXPECT_TRUE(QFileInfo::exists(lockFile)) << lockFile.toStdString();
        QProcess second;
        EXPECT_EQ(started(second), "refused") << "the running copy is found";
        second.waitForFinished();

        // Writing "close" to the child's input makes it close as a user would. It must exit with
        // code 0, print nothing more and remove both files of its claim.
        first.write("close\n");
        ASSERT_TRUE(first.waitForFinished(10000));
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);
        EXPECT_EQ(first.readAllStandardOutput().trimmed(), QByteArray()) << "closed by its 退出";
        EXPECT_FALSE(QFileInfo::exists(socketFile)) << "the socket file stays behind";
        EXPECT_FALSE(QFileInfo::exists(lockFile)) << "the lock file stays behind";
    }
}

// A running head-office program and a running store program do not block each other; two copies of the
// store from one folder do.
TEST_F(StartupTest, HeadOfficeAndStoreRunSideBySide) {
    const QString signal = programFolder() + QStringLiteral("/go");
    // The third argument selects the child's edition: one head-office copy and two store copies
    // from the same folder.
    const QStringList editions = {QStringLiteral("hq"), QStringLiteral("store"), QStringLiteral("store")};
    const ClaimOfKilledCopies hqClaim(Edition::hq().name, programFolder()),
        storeClaim(Edition::store().name, programFolder());
    std::vector<std::unique_ptr<QProcess>> children;
    for (const QString& e : editions) {
        children.push_back(std::make_unique<QProcess>());
        children.back()->start(QStringLiteral(STARTUP_CHILD), {programFolder(), signal, e});
        ASSERT_TRUE(children.back()->waitForStarted());
        while (!children.back()->canReadLine())
            ASSERT_TRUE(children.back()->waitForReadyRead(10000));
        ASSERT_EQ(children.back()->readLine().trimmed(), "waiting");
    }
    QFile(signal).open(QIODevice::WriteOnly);
    QList<QByteArray> outcomes;
    for (auto& c : children) {
        while (!c->canReadLine())
            ASSERT_TRUE(c->waitForReadyRead(10000)) << c->readAllStandardError().toStdString();
        outcomes << c->readLine().trimmed();
    }
    EXPECT_EQ(outcomes[0], "running") << "the head office beside a store";
    EXPECT_EQ(outcomes.mid(1).count("running"), 1) << "one store copy of the two";
    EXPECT_EQ(outcomes.mid(1).count("refused"), 1);
    // Each edition that ran made its own data folder, DATA for head office and ZaveDozo_DATA for
    // the store.
    EXPECT_TRUE(QDir(programFolder() + QStringLiteral("/DATA")).exists());
    EXPECT_TRUE(QDir(programFolder() + QStringLiteral("/ZaveDozo_DATA")).exists());
    for (auto& c : children) {
        if (c->state() == QProcess::Running) c->kill();
        c->waitForFinished();
    }
}

// Escape and a close request leave each window of the start-up chain in place: none of them may leave
// the program running without a window.
TEST_F(StartupTest, StartUpWindowsStayThroughEscapeAndCloseRequests) {
    // Each window gets Escape and then a close request. The QPointer tells whether the window was
    // deleted, and the window must still be there, visible, with the program not ended.
    const auto tryToLeave = [this](QWidget* w) {
        QPointer<QWidget> p(w);
        QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
        if (p) p->close();
        QApplication::processEvents();
        EXPECT_TRUE(p && p->isVisible()) << (p ? p->objectName().toStdString() : "gone");
        EXPECT_EQ(programEnds, 0);
    };
    Main();
    auto* f17 = topLevel<CompanyWindow>();
    ASSERT_TRUE(f17);
    tryToLeave(f17);
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Form17")});
    fill(f17, QStringLiteral("甲公司"), 1, QStringLiteral("张三"), QStringLiteral("pw"),
         QStringLiteral("pw"));
    prompts.yes().yes().yes();
    f17->Toolbar1->press(QStringLiteral("OK"));
    QApplication::processEvents();

    auto* f20 = topLevel<WorkDateWindow>();
    ASSERT_TRUE(f20);
    tryToLeave(f20);
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Form20")});
    // Neither Escape nor closing the date window may set the work date.
    EXPECT_FALSE(session().WorkDate.isValid()) << "only 确定 sets the date";
    f20->Toolbar1->press(QStringLiteral("OK"));
    QApplication::processEvents();

    ASSERT_TRUE(splashWindow());
    tryToLeave(splashWindow());
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Form21")});
    // Closing the splash does not stop its timer, so the chain still goes on to the main window.
    EXPECT_TRUE(splashWindow()->Timer1.isActive());

    // The next start, with the company there: the login window.
    resetStartup();
    session().reset();
    Main();
    ASSERT_TRUE(loginWindow());
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Form3")});
    tryToLeave(loginWindow());
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Form3")});
    loginWindow()->Toolbar2->press(QStringLiteral("NO"));
    EXPECT_EQ(programEnds, 1);
}

namespace {

// The file is truncated so that a shorter case leaves no tail of the one before it.
void writeSettings(const QString& folder, const QByteArray& text) {
    QFile ini(QDir(folder).filePath(QStringLiteral("Numora.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text);
}

} // namespace

// Numora.ini's values are read exactly as written: commas, semicolons and inner spaces are part of them,
// quoted ones are what the quotes hold; a line that cannot be read so names the file and the key, and a
// file refused for one key gives none of its settings.
TEST_F(StartupTest, SettingsAreReadAsWrittenOrRefusedNamingFileAndKey) {
    const struct {
        const char* what;
        QByteArray ini;
        const char* password; // nullptr: refused
        const char* code;
        const char* key; // as the refusal names it
    } cases[] = {
        {"a comma", "[Database]\r\nPassword=38,4961\r\n", "38,4961", "38,4961", nullptr},
        {"a semicolon", "[Database]\nPassword=38;4961\nMaintenanceCode=维护;2024\n", "38;4961", "维护;2024",
         nullptr},
        {"inner spaces", "[Database]\nPassword =  38 49 61  \n", "38 49 61", "38 49 61", nullptr},
        {"quotes", "[Database]\nPassword=\" 38,4961 \"\nMaintenanceCode=\"a\\\"b\\\\c\"\n", " 38,4961 ",
         "a\"b\\c", nullptr},
        {"a code with a comma at the top", "MaintenanceCode=维护,2025\n[Database]\nPassword=1,2\n", "1,2",
         "维护,2025", nullptr},
        {"comments and [General]", "; Password=no\n# x\n[General]\nMaintenanceCode=a,b\n", "384961", "a,b",
         nullptr},
        {"a byte order mark", "\xEF\xBB\xBF[Database]\nPassword=3,8\n", "3,8", "3,8", nullptr},
        {"another section's key", "[Other]\nPassword=9\n", nullptr, nullptr, "[Other] Password"},
        {"a section's key at the top", "Database/Password=9\n", nullptr, nullptr, "Database/Password"},
        {"an empty password", "[Database]\nPassword=\n", nullptr, nullptr, "[Database] Password"},
        {"empty quotes", "[Database]\nPassword=\"\"\n", nullptr, nullptr, "[Database] Password"},
        {"an open quote", "[Database]\nPassword=\"38,4961\n", nullptr, nullptr, "[Database] Password"},
        {"text after the quote", "[Database]\nPassword=\"38\",4961\n", nullptr, nullptr,
         "[Database] Password"},
        {"twice", "[Database]\nPassword=1\nPassword=2\n", nullptr, nullptr, "[Database] Password"},
        {"not UTF-8", "[Database]\nPassword=\xCE\xAC\xBB\xA4\n", nullptr, nullptr, "[Database] Password"},
        {"an empty code", "[Database]\nPassword=1\nMaintenanceCode=\n", nullptr, nullptr,
         "[Database] MaintenanceCode"},
    };
    // The refusal must name the file with the platform's own separators.
    const QString file =
        QDir::toNativeSeparators(QDir(programFolder()).filePath(QStringLiteral("Numora.ini")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(programFolder(), c.ini);
        // readSettingsAtStart returns an empty string when it accepts the file and the message
        // otherwise. Its result decides what the two getters return or throw.
        const QString problem = os::readSettingsAtStart();
        if (c.key) {
            EXPECT_TRUE(problem.contains(file)) << problem.toStdString();
            EXPECT_TRUE(problem.contains(QStringLiteral("“%1”").arg(QString::fromUtf8(c.key))))
                << problem.toStdString();
        } else {
            EXPECT_EQ(problem, QString());
        }
        if (c.password) {
            EXPECT_EQ(os::databasePassword(), QString::fromUtf8(c.password));
        } else {
            EXPECT_THROW(os::databasePassword(), os::SettingsError);
        }
        if (c.code) {
            EXPECT_EQ(os::maintenanceCode(), QString::fromUtf8(c.code));
        } else {
            EXPECT_THROW(os::maintenanceCode(), os::SettingsError);
        }
    }
}

// The programs' start uses the password as written, and makes nothing with one it cannot read.
TEST_F(StartupTest, TheStartMakesTheBooksWithThePasswordAsWrittenOrRefusesTheSettings) {
    // The value keeps its comma. The parameter database opens only with all of "38,4961" and
    // refuses "38", the part before the comma.
    writeSettings(programFolder(), "[Database]\nPassword=38,4961\n");
    Main();
    ASSERT_TRUE(topLevel<CompanyWindow>());
    const QString paramDb = parameterDbPath();
    EXPECT_EQ(programEnds, 0);
    EXPECT_NO_THROW(db::Database::open(paramDb, QStringLiteral("38,4961")));
    EXPECT_THROW(db::Database::open(paramDb, QStringLiteral("38")), db::DbError);
    resetStartup();
    // Db is released before the loop removes the data folder.
    session().Db.reset();

    for (const QByteArray& ini :
         {QByteArray("[Database]\nPassword=\n"), QByteArray("[Database]\nPassword=\"38\n")}) {
        SCOPED_TRACE(ini.toStdString());
        // The data folder is emptied first, so any parameter database found afterwards would have
        // been made by this Main().
        QDir(dataPath()).removeRecursively();
        writeSettings(programFolder(), ini);
        prompts.clear();
        const int ends = programEnds;
        // Each refused file ends the program once and shows exactly one prompt naming Numora.ini
        // and the key.
        Main();
        EXPECT_EQ(programEnds, ends + 1);
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.texts()[0].contains(QStringLiteral("Numora.ini")));
        EXPECT_TRUE(prompts.texts()[0].contains(QStringLiteral("“[Database] Password”")));
        EXPECT_FALSE(QFileInfo::exists(paramDb)) << "no file made with a key nobody wrote";
        resetStartup();
    }
    // Even asked to create, the engine refuses an empty password and makes no file.
    EXPECT_THROW(db::Database::open(paramDb, QString(), db::Database::Mode::OpenOrCreate), db::DbError);
    EXPECT_FALSE(QFileInfo::exists(paramDb));
}

// Numora.ini is read whole, in the encodings and cases users save it in, or refused naming the file and
// the line before the start makes anything; a pipe or a device never holds the start up.
TEST_F(StartupTest, NumoraIniIsReadWholeOrRefusedBeforeAnythingIsMade) {
    // The start runs Main(), and the reset closes the startup and session between the cases of the
    // shared check.
    testing_support::expectSettingsFilesReadOrRefused(
        programFolder(), dataPath() + QStringLiteral("总店_控制系统参数数据库.mdb"), prompts, programEnds,
        [] { Main(); },
        [] {
            resetStartup();
            session().reset();
        });
}

// A date typed whole over the working date's box (Ctrl+A) is the working date, or refused with the box's
// message while the window stays; never the old year with the new month and day.
TEST_F(StartupTest, AWorkingDateTypedWholeIsTakenWholeOrRefused) {
    const struct {
        const char* keys;
        Qt::Key end;
        bool byMouse;   // 确定 clicked instead of a key
        // workDate invalid means the date is refused. byMouse clicks the toolbar's OK widget in
        // place of the end key.
        QDate workDate; // invalid: refused
    } cases[] = {
        {"2027-01-01", Qt::Key_Return, false, QDate(2027, 1, 1)},
        {"2027-1-1", Qt::Key_Space, false, QDate(2027, 1, 1)},
        {"20271231", Qt::Key_Return, true, QDate(2027, 12, 31)},
        {"2027-02-30", Qt::Key_Return, false, {}},
        {"2027-02-30", Qt::Key_Return, true, {}},
        {"2027-01", Qt::Key_Return, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.byMouse ? " clicked" : " key"));
        session().WorkDate = QDate();
        prompts.clear();
        auto* f20 = new WorkDateWindow;
        f20->show();
        f20->activateWindow();
        // The box starts at 2026-05-10. A refused case must leave that date in place, not mix in
        // the new month and day.
        f20->DTPicker1->setDate(QDate(2026, 5, 10));
        f20->DTPicker1->setFocus();
        // Ctrl+A selects the whole date, so the typed keys replace every part of it.
        QTest::keyClick(f20->DTPicker1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f20->DTPicker1, QString::fromLatin1(c.keys));
        // A screenshot is taken only for the first case.
        if (&c == &cases[0]) testing_support::screenshot(f20, QStringLiteral("Form20-typed-whole"));
        if (c.byMouse) {
            // The OK action's widget is found through the toolbar, so the click goes where a
            // user's mouse would.
            QWidget* ok = f20->Toolbar1->widgetForAction(f20->Toolbar1->button(QStringLiteral("OK")));
            ASSERT_TRUE(ok);
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            QTest::keyClick(f20->DTPicker1, c.end);
        }
        QApplication::processEvents();
        EXPECT_EQ(session().WorkDate, c.workDate);
        if (c.workDate.isValid()) {
            EXPECT_EQ(prompts.texts(), QStringList{});
            EXPECT_FALSE(f20->isVisible());
        } else {
            // A refusal shows one message containing 不存在 and leaves the window visible. For
            // example, 2027-02-30 and the incomplete 2027-01 are both refused.
            EXPECT_EQ(prompts.texts().size(), 1);
            EXPECT_TRUE(prompts.texts().value(0).contains(QStringLiteral("不存在")))
                << prompts.texts().join(u'|').toStdString();
            EXPECT_TRUE(f20->isVisible());
            EXPECT_EQ(f20->DTPicker1->date(), QDate(2026, 5, 10));
            f20->hide();
            delete f20;
        }
        // resetStartup runs after each case so that the next window starts afresh.
        resetStartup();
    }
}
