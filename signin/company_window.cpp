/*
 * Creates a company from a name, an optional kind, an operator and a password typed twice. The OK
 * handler checks the fields in a fixed order and stops at the first fault, showing a message and
 * moving the focus to the box at fault. It calls createCompany only after every check passes and
 * the user confirms the name, the operator and the kind. In first-company mode the window deletes
 * itself on close and signs the new operator in through the session at level "1". It then opens
 * the work-date window, and cancelling ends the program.
 */
#include "signin/company_window.h"
#include "core/error_messages.h"

#include "company/company_paths.h"
#include "company/disk_guard.h"
#include "company/parameter_database.h"
#include "core/edition.h"
#include "core/session.h"
#include "platform/os/program.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/vb/vb.h"
#include "signin/startup_screens.h"

#include <QComboBox>

namespace signin {

CompanyWindow::CompanyWindow(bool firstCompanyMode, QWidget* parent)
    : dialogs::EntryDialog(QStringLiteral("Form17"), core::edition().companyCaption, parent),
      firstCompanyMode_(firstCompanyMode) {
    // Only the first-company window deletes itself; the menu's window is held by
    // OpenParameterWindow's unique_ptr instead.
    if (firstCompanyMode) setAttribute(Qt::WA_DeleteOnClose);
    addBox(0, QStringLiteral("单位名称："), false);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({core::IndustrialKind, core::CommercialKind});
    // No kind is preselected, so the check further down makes the user choose one.
    Combo1->setCurrentIndex(-1);
    if (core::edition().hasCompanyKind)
        addRow(QStringLiteral("单位属性："), Combo1);
    else
        Combo1->hide();
    addBox(1, QStringLiteral("操作人员："), false);
    addBox(2, QStringLiteral("操作密码："), true);
    addBox(3, QStringLiteral("确认密码："), true);
    finish(false, core::edition().hasCompanyKind ? Combo1 : nullptr);
}

void CompanyWindow::Toolbar1_ButtonClick(const QString& key) {
    if (key != QLatin1String("OK")) return;
    if (!company::CheckDiskSpace()) return;
    const QString name = vb::Trim(Text1[0]->text());
    if (name.isEmpty()) {
        say(QStringLiteral("请正确输入：单位名称"));
        focusBox(0);
        return;
    }
    QString why = company::unusableCompanyNameReason(name);
    // The engine opens no path over its limit: the name has to leave room for the deepest copy of the
    // books in the data folder the program runs from.
    if (why.isEmpty()) {
        const company::CompanyPathRoom room = company::companyPathRoom(core::session().DataPath, name);
        if (!room.fits()) why = company::CompanyNameTooLongText(room);
    }
    if (!why.isEmpty()) {
        say(why);
        focusBox(0, true);
        return;
    }
    const QString operatorName = vb::Trim(Text1[1]->text());
    if (operatorName.isEmpty()) {
        say(QStringLiteral("请正确输入：操作人员"));
        focusBox(1);
        return;
    }
    if (Text1[2]->text().isEmpty()) {
        say(QStringLiteral("请正确输入密码！"));
        focusBox(2);
        return;
    }
    // The confirmation is compared with the password exactly; neither password is trimmed.
    if (Text1[3]->text() != Text1[2]->text()) {
        say(core::edition().passwordMismatchText);
        focusBox(2);
        return;
    }
    const bool withKind = core::edition().hasCompanyKind;
    if (withKind && Combo1->currentIndex() < 0) {
        say(QStringLiteral("请正确选择“单位属性”！"));
        Combo1->setFocus();
        return;
    }
    auto& s = core::session();
    // With no open database, nothing is created and no message is shown.
    if (!s.Db) return;
    if (company::companyExists(*s.Db, name)) {
        say(QStringLiteral("已有此单位名称！请重新输入单位名称。"));
        focusBox(0, true);
        return;
    }
    auto& p = prompts::prompts();
    // The questions show the texts as typed, while the trimmed name and operator are what gets
    // stored.
    if (!p.question(core::edition().companyQuestion.arg(Text1[0]->text()), s.AppTitle)) return;
    if (!p.question(core::edition().operatorQuestion.arg(Text1[1]->text()), s.AppTitle)) return;
    const QString kind = withKind ? Combo1->currentText() : QString();
    if (withKind && !p.question(QStringLiteral("单位属性是“") + kind + QStringLiteral("”吗？"), s.AppTitle))
        return;
    try {
        company::createCompany(*s.Db, name, operatorName, Text1[2]->text(), kind);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    if (firstCompanyMode_) {
        s.FirstCompanyMode = false;
        s.CompanyName = name;
        s.OperatorName = operatorName;
        // The operator table takes the company's name, the same pairing the login uses.
        s.OperatorTable = name;
        s.CompanyKind = kind;
        // The creator of the first company gets level "1", which the system menu needs for the
        // company and operator windows.
        s.OperatorLevel = QStringLiteral("1");
        (new WorkDateWindow)->show();
    }
    accept();
}

void CompanyWindow::Toolbar2_ButtonClick(const QString& key) {
    if (key != QLatin1String("NO")) return;
    // In this mode the login dialog is hidden, so leaving without a company ends the program.
    if (firstCompanyMode_) {
        os::endProgram(0);
        return;
    }
    // This calls the base reject, because the window's own reject() does nothing.
    QDialog::reject();
}

} // namespace signin
