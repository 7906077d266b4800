/*
 * Two small entry dialogs, plus the function that opens them from the system menu.
 * OpenParameterWindow checks rights, except for the password window, and makes the parameter
 * database the session's database. It shows the chosen window modally, then drops that database
 * and reopens the company file from DatabasePath, locking it first if needed. OperatorWindow and
 * PasswordWindow check their boxes in order and write through the session's database for the
 * signed-in company and operator. A damaged file at either switch ends the program.
 */
#include "signin/operator_windows.h"
#include "core/error_messages.h"

#include "company/company_bootstrap.h"
#include "company/company_lock.h"
#include "company/data_files.h"
#include "company/parameter_database.h"
#include "core/level_guard.h"
#include "core/session.h"
#include "platform/os/program.h"
#include "platform/os/settings_file.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/vb/vb.h"
#include "signin/company_window.h"

namespace signin {

OperatorWindow::OperatorWindow(QWidget* parent)
    : dialogs::EntryDialog(QStringLiteral("Form24"), QStringLiteral("增加操作员"), parent) {
    addBox(1, QStringLiteral("操作人员："), false);
    addBox(2, QStringLiteral("操作密码："), true);
    addBox(3, QStringLiteral("确认密码："), true);
    finish(true);
}

void OperatorWindow::Toolbar1_ButtonClick(const QString& key) {
    if (key != QLatin1String("OK")) return;
    const QString name = vb::Trim(Text1[1]->text());
    // Returning say's result ends the handler after the message without moving the focus.
    if (name.isEmpty()) return say(QStringLiteral("请正确输入“操作人员”！"));
    if (Text1[2]->text().isEmpty()) return say(QStringLiteral("请正确输入“操作密码”！"));
    if (Text1[3]->text() != Text1[2]->text())
        return say(QStringLiteral("两次输入的密码不一样！注:“操作密码”和“确认码密”要相等！"));
    auto& s = core::session();
    try {
        // Operator names are unique within the signed-in company; a match stops the handler before
        // anything is added.
        if (company::operatorExists(*s.Db, vb::Trim(s.CompanyName), name)) {
            say(QStringLiteral("系统里已有该“操作人员”！请重新输入操作员！"));
            focusBox(1);
            return;
        }
        // The new operator takes the signed-in company's kind.
        company::addOperator(*s.Db, vb::Trim(s.CompanyName), name, Text1[2]->text(), vb::Trim(s.CompanyKind));
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    say(QStringLiteral("已成功增加了操作人员！"));
    accept();
}

void OperatorWindow::Toolbar2_ButtonClick(const QString& key) {
    if (key == QLatin1String("NO")) reject();
}

PasswordWindow::PasswordWindow(QWidget* parent)
    : dialogs::EntryDialog(QStringLiteral("Form25"), QStringLiteral("修改密码"), parent) {
    addBox(1, QStringLiteral("输入新密码："), true);
    addBox(2, QStringLiteral("确认新密码："), true);
    finish(true);
}

void PasswordWindow::Toolbar1_ButtonClick(const QString& key) {
    if (key != QLatin1String("OK")) return;
    // Only emptiness is checked; the new password is stored untrimmed.
    if (Text1[1]->text().isEmpty()) return say(QStringLiteral("请输入新的密码！"));
    if (Text1[2]->text() != Text1[1]->text())
        return say(QStringLiteral("两次输入的密码不一样！注:“输入新密码”和“确认新码密”要相等！"));
    auto& s = core::session();
    try {
        company::changePassword(*s.Db, vb::Trim(s.CompanyName), vb::Trim(s.OperatorName), Text1[1]->text());
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    say(QStringLiteral("密码修改成功！"));
    accept();
}

void PasswordWindow::Toolbar2_ButtonClick(const QString& key) {
    if (key == QLatin1String("NO")) reject();
}

void OpenParameterWindow(ParameterWindow which, QWidget* owner) {
    // Every level may open the password window; the other two need requireFullRights.
    if (which != ParameterWindow::Password && !core::requireFullRights()) return;
    auto& s = core::session();
    try {
        // This replaces the company database as the session's database.
        s.Db = company::openParameterDatabase();
        // Changed by another tool since the sign-in, the file is refused as at the login.
        if (const auto difference = company::operatorTableDifference(*s.Db)) {
            prompts::prompts().message(company::DamagedLayoutText(company::parameterDbPath(), *difference),
                                       prompts::Icon::Error, s.AppTitle);
            s.closeDatabases();
            os::endProgram(1);
            return;
        }
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        // When opening fails, no window is shown, but the company database is still reopened
        // below.
        s.Db.reset();
    }
    if (s.Db) {
        // The unique_ptr owns the window, so the window is destroyed at the end of this block,
        // whichever button closed it.
        std::unique_ptr<QDialog> w;
        switch (which) {
        case ParameterWindow::Company:
            w = std::make_unique<CompanyWindow>(false, owner);
            break;
        case ParameterWindow::Operator:
            w = std::make_unique<OperatorWindow>(owner);
            break;
        case ParameterWindow::Password:
            w = std::make_unique<PasswordWindow>(owner);
            break;
        }
        ui::showModal(w.get());
    }
    // However the window was closed, the company database is the open database again.
    s.Db.reset();
    // With no company loaded (empty DatabasePath), no database is left open.
    if (s.DatabasePath.isEmpty()) return;
    // The company file's lock was kept through the switch; a company not yet locked is locked first.
    if (!company::CompanyFileLocked() && !company::LockCompanyFile()) return;
    try {
        s.Db = db::Database::open(s.DatabasePath, os::databasePassword());
        // Changed meanwhile by another tool, the file is refused as at the load.
        if (const QString damage = company::DamagedCompanyFileText(*s.Db); !damage.isEmpty()) {
            prompts::prompts().message(damage, prompts::Icon::Error, s.AppTitle);
            s.closeDatabases();
            os::endProgram(1);
        }
    } catch (const db::DbError& e) {
        // A failed reopen is reported, and the session is left without a database.
        core::ShowUnknownError(e.code());
    }
}

} // namespace signin
