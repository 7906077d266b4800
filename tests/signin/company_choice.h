#pragma once
// The login window's company list used with the mouse, in either edition: the company clicked in the list
// is the one signed in, whether the user goes on by keys or by the mouse, and after another window had the
// focus; entering the list from another box runs the opening sequence again.
#include "company/company_paths.h"
#include "company/parameter_database.h"
#include "core/edition.h"
#include "core/session.h"
#include "platform/os/program.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/scripted_prompts.h"
#include "signin/login_dialog.h"
#include "signin/startup.h"
#include "tests/signin/signin_fixture.h"
#include "tests/support/drop_down_click.h"
#include "tests/support/keyed_input.h"
#include "tests/support/message_box_click.h"
#include "tests/support/screenshot.h"
#include "tests/support/toolbar_as_shown.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace testing_support {

struct CompanyChoice {
    struct Company {
        QString name, op, password;
        QString kind; // head office's; a shop has none
    };
    ui::ScriptedPrompts& prompts;
    Company first, second; // in the order the list shows them
    Company third;         // put in the parameter database while the login is open
};

inline QString dataFolderOf() {
    return os::programFolder() + u'/' + core::edition().dataFolderName + u'/';
}

// The parameter database with the two companies, as earlier runs leave it.
inline void makeTheCompanies(const CompanyChoice& run) {
    QDir().mkpath(dataFolderOf());
    core::session().DataPath = dataFolderOf();
    {
        auto db = company::openParameterDatabase();
        for (const auto* c : {&run.first, &run.second})
            company::createCompany(*db, c->name, c->op, c->password, c->kind);
    }
    core::session().reset();
}

// The third company put in the parameter database: the list shows it once it is read again.
inline void addTheThirdCompany(const CompanyChoice& run) {
    const QString dataPath = core::session().DataPath;
    core::session().DataPath = dataFolderOf();
    company::createCompany(*company::openParameterDatabase(), run.third.name, run.third.op,
                           run.third.password, run.third.kind);
    core::session().DataPath = dataPath;
}

// The program started and its login window active, as the user finds it.
inline signin::LoginDialog* startTheLogin() {
    signin::Main();
    signin::LoginDialog* login = signin::loginWindow();
    if (login) activateBeforeTyping(login);
    return login;
}

inline QToolButton* enterButton(signin::LoginDialog& login) {
    return qobject_cast<QToolButton*>(login.Toolbar1->widgetForAction(login.Toolbar1->button("OK")));
}

inline QStringList entriesOf(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The second company clicked in the list, then on to the main window by keys or by the mouse: the books
// opened and the operator signed in are the second company's, whose name the list keeps; the first
// company's books are never made.
inline void theClickedCompanyIsSignedIn(CompanyChoice& run) {
    makeTheCompanies(run);
    using Login = signin::LoginDialog;
    // Operator and password from the company box, keys as the desktop delivers them to the focused box.
    const auto byKeys = [&run](Login& login) {
        QWindow* window = login.windowHandle();
        QTest::keyClick(window, Qt::Key_Return); // to the operator list
        QTest::keyClick(window, Qt::Key_Down);   // its first operator
        QTest::keyClick(window, Qt::Key_Return); // to the password
        typeOnKeyboard(window, run.second.password);
        QTest::keyClick(window, Qt::Key_Return);
    };
    const struct {
        const char* what;
        std::function<void(Login&)> between; // after the click in the list
        std::function<void(Login&)> onward;
    } cases[] = {
        {"on by keys", {}, byKeys},
        {"on by the mouse", {},
         [&run](Login& login) {
             ASSERT_TRUE(clickInDropDown(login.Combo2, run.second.op));
             QTest::mouseClick(login.Text2, Qt::LeftButton);
             typeOnKeyboard(login.windowHandle(), run.second.password);
             clickFace(enterButton(login));
         }},
        {"another window had the focus (a message box), then on by keys",
         [&run](Login& login) {
             EXPECT_TRUE(anotherWindowHadTheFocus(run.prompts, &login));
             EXPECT_TRUE(login.Combo1->hasFocus());
         },
         byKeys},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run.prompts.clear();
        signin::LoginDialog* login = startTheLogin();
        ASSERT_TRUE(login);
        ASSERT_TRUE(login->Combo1->hasFocus());
        ASSERT_EQ(entriesOf(login->Combo1), (QStringList{run.first.name, run.second.name}));
        ASSERT_TRUE(clickInDropDown(login->Combo1, run.second.name));
        EXPECT_EQ(login->Combo1->currentText(), run.second.name) << "the company clicked";
        EXPECT_TRUE(login->Combo1->hasFocus());
        if (c.between) c.between(*login);
        EXPECT_EQ(login->Combo1->currentText(), run.second.name);
        testing_support::screenshot(login, core::edition().name.startsWith(QLatin1String("store"))
                                                ? QStringLiteral("store_Form3_company_clicked")
                                                : QStringLiteral("Form3_company_clicked"));
        c.onward(*login);
        ASSERT_NO_FATAL_FAILURE(onFromTheLogin()) << run.prompts.texts().join(u'\n').toStdString();
        auto& s = core::session();
        EXPECT_EQ(s.CompanyName, run.second.name);
        EXPECT_EQ(s.OperatorName, run.second.op);
        EXPECT_EQ(s.CompanyKind, run.second.kind);
        EXPECT_TRUE(s.Db);
        EXPECT_EQ(s.DatabasePath, dataFolderOf() + company::companyDatabaseName(run.second.name));
        EXPECT_FALSE(QFileInfo::exists(dataFolderOf() + company::companyDatabaseName(run.first.name)))
            << "the first company's books were opened";
        EXPECT_TRUE(run.prompts.texts().isEmpty()) << run.prompts.texts().join(u'\n').toStdString();
        signin::resetStartup();
        core::session().reset();
    }
}

// The opening sequence runs again when the user enters the company list from another box, by a key or a
// click, and when "没找到该操作员!" sends the focus there: the list is read again (a company added
// meanwhile shows) and shows the first company, with its operators and none chosen.
inline void enteringTheCompanyListRunsTheOpeningSequence(CompanyChoice& run) {
    makeTheCompanies(run);
    signin::LoginDialog* login = startTheLogin();
    ASSERT_TRUE(login);
    const QStringList all = {run.first.name, run.second.name, run.third.name};
    const auto expectFreshList = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(entriesOf(login->Combo1), all);
        EXPECT_EQ(login->Combo1->currentText(), run.first.name);
        EXPECT_EQ(login->Combo2->findText(run.first.op), 0);
        EXPECT_EQ(login->Combo2->currentIndex(), -1);
    };
    // The second company clicked, then the focus to the operator list, which lists its operators.
    const auto chooseTheSecond = [&] {
        ASSERT_TRUE(clickInDropDown(login->Combo1, run.second.name));
        ASSERT_EQ(login->Combo1->currentText(), run.second.name);
        QTest::keyClick(login->windowHandle(), Qt::Key_Return);
        ASSERT_TRUE(login->Combo2->hasFocus());
        ASSERT_EQ(entriesOf(login->Combo2), QStringList{run.second.op});
    };

    ASSERT_NO_FATAL_FAILURE(chooseTheSecond());
    addTheThirdCompany(run);
    QTest::keyClick(login->windowHandle(), Qt::Key_Backtab);
    ASSERT_TRUE(login->Combo1->hasFocus());
    expectFreshList("Shift+Tab from the operator list");

    ASSERT_NO_FATAL_FAILURE(chooseTheSecond());
    QTest::mouseClick(login->Combo1, Qt::LeftButton); // enters the list and opens it
    ASSERT_TRUE(login->Combo1->view()->isVisible());
    QTest::keyClick(login->windowHandle(), Qt::Key_Escape); // to the open list, which has the keyboard
    ASSERT_FALSE(login->Combo1->view()->isVisible());
    expectFreshList("a click from the operator list, the list then closed by Esc");

    // "进入" clicked with the company list holding the focus and no operator chosen.
    ASSERT_TRUE(clickInDropDown(login->Combo1, run.second.name));
    EXPECT_TRUE(okClickClosesTheMessageBox(run.prompts, [&] { clickFace(enterButton(*login)); }));
    expectFreshList("\"没找到该操作员!\"");
    EXPECT_EQ(core::session().CompanyName, run.second.name) << "the sign-in tried the company shown";
    EXPECT_TRUE(core::session().OperatorLevel.isEmpty()) << "no one signed in";
    EXPECT_TRUE(login->isVisible());
}

} // namespace testing_support
