/*
 * Signs an operator in. OpeningSequence runs at construction and whenever the company list is
 * entered. It points the session at the data folder beside the program and ends the program if the
 * folder or the parameter file cannot be used. It then opens the parameter database and refills
 * the company list; with no company it shows the single first-company window and hides itself.
 * Leaving the company list loads that company's operators. The OK handler checks the operator and
 * password through checkLogin and, on success, stores the level and kind and opens the work-date
 * window. The session carries the paths, the open database and the signed-in names between these
 * steps.
 */
#include "signin/login_dialog.h"
#include "core/error_messages.h"

#include "company/data_files.h"
#include "company/disk_guard.h"
#include "company/parameter_database.h"
#include "core/edition.h"
#include "core/session.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"
#include "signin/company_window.h"
#include "signin/startup.h"
#include "signin/startup_screens.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

namespace signin {
namespace {
// The pointer turns null once the self-deleting window is destroyed. A later run with no company
// then makes a new window; while the old one lives, it is raised rather than duplicated.
QPointer<CompanyWindow> firstCompanyWindow;
}

LoginDialog::LoginDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(core::edition().loginCaption);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    for (QComboBox* c : {Combo1, Combo2})
        c->setMinimumWidth(200);
    std::tie(Toolbar1, Toolbar2) = ui::KeyedToolBar::okAndNo(
        this, QStringLiteral("进入"), QStringLiteral("退出"),
        [this](const QString& k) { Toolbar1_ButtonClick(k); },
        [this](const QString& k) { Toolbar2_ButtonClick(k); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("单位名称："), Combo1);
    form->addRow(QStringLiteral("操 作 员："), Combo2);
    form->addRow(QStringLiteral("密    码："), Text2);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(Toolbar1);
    bar->addWidget(Toolbar2);
    bar->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(bar);
    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, Text2);

    // The company the user chose in the list stands when the list gives the focus back. Made before the
    // window's own filter, which runs first: the colour of the focus, then the sequence, which whitens it.
    new ui::FocusSteps(Combo1, [this] { OpeningSequence(); });
    // The dialog's own filter colours the list on focus-in and loads operators on focus-out.
    Combo1->installEventFilter(this);
    ui::installFocusColours(Combo2);
    ui::installFocusColours(Text2);
    new ui::KeyChain(
        {Combo1, Combo2, Text2}, [this] { Toolbar1_ButtonClick(QStringLiteral("OK")); }, false, this);
    ui::setupFixedDialog(this, ui::CloseBox::Hidden);
    OpeningSequence();
}

void LoginDialog::OpeningSequence() {
    // The flag stops the sequence from re-entering itself when its messages or focus changes give
    // the company list the focus. Done clears the flag on every return path.
    if (running_) return;
    running_ = true;
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{running_};

    auto& s = core::session();
    // DataPath is the program folder, with a trailing slash, while the disk check runs. After that
    // it becomes the data folder below it.
    QString dataPath = os::programFolder();
    if (!dataPath.endsWith(u'/')) dataPath += u'/';
    s.DataPath = dataPath;
    if (!company::CheckDiskSpace()) return;
    // A folder that could not be made is told by the check below, with its cause.
    if (!os::folderExists(dataPath + core::edition().dataFolderName))
        (void)os::makeFolder(dataPath + core::edition().dataFolderName);
    s.DataPath = vb::Trim(dataPath + core::edition().dataFolderName + u'/');
    // A folder or file that cannot be used is told before anything is written to it.
    const auto refuse = [&s](const QString& text) {
        prompts::prompts().message(text, prompts::Icon::Error, s.AppTitle);
        s.Db.reset();
        os::endProgram(1);
    };
    QString problem = company::DataFolderProblem(dataPath + core::edition().dataFolderName);
    // The file is checked only when the folder is usable and the file already exists.
    if (problem.isEmpty() && QFileInfo::exists(company::parameterDbPath()))
        problem = company::DataFileProblem(company::parameterDbPath());
    if (!problem.isEmpty()) {
        refuse(problem);
        return;
    }
    try {
        s.Db = company::openParameterDatabase();
        // An operator table in another shape would be read by the wrong columns, or not at all.
        if (const auto difference = company::operatorTableDifference(*s.Db)) {
            refuse(company::DamagedLayoutText(company::parameterDbPath(), *difference));
            return;
        }
    } catch (const db::DbError& e) {
        refuse(company::OpenFailureText(company::parameterDbPath(), e));
        return;
    }
    s.ControlDbPath = vb::Trim(company::parameterDbPath());

    // Blocking signals keeps clearing and refilling the list from emitting change signals.
    Combo1->blockSignals(true);
    Combo1->clear();
    Combo1->addItems(company::companyNames(*s.Db));
    Combo1->blockSignals(false);
    if (Combo1->count() > 0) {
        Combo1->setCurrentIndex(0);
        // The first company is selected and its operators are loaded at once, as leaving the list
        // would do.
        Combo1_LostFocus();
        return;
    }
    // With no company, the login hands over to the first-company window and hides.
    s.FirstCompanyMode = true;
    s.AppTitle = core::edition().appTitle;
    if (!firstCompanyWindow) firstCompanyWindow = new CompanyWindow(true);
    firstCompanyWindow->show();
    firstCompanyWindow->raise();
    hide();
}

void LoginDialog::Combo1_LostFocus() {
    ui::setBackground(Combo1, Qt::white);
    auto& s = core::session();
    s.OperatorTable = vb::Trim(Combo1->currentText());
    // An empty name, or no database, leaves the operator list as it was.
    if (s.OperatorTable.isEmpty() || !s.Db) return;
    Combo2->clear();
    try {
        Combo2->addItems(company::operatorNames(*s.Db, s.OperatorTable));
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    // No operator is preselected, so the user has to pick one.
    Combo2->setCurrentIndex(-1);
}

bool LoginDialog::eventFilter(QObject* o, QEvent* e) {
    if (o == Combo1) {
        if (e->type() == QEvent::FocusIn) {
            ui::setBackground(Combo1, ui::FocusColour);
        } else if (e->type() == QEvent::FocusOut) {
            Combo1_LostFocus();
        }
    }
    // Calls the base filter, so the events still reach the list.
    return QDialog::eventFilter(o, e);
}

void LoginDialog::Form_Activate() {
    core::session().AppTitle = core::edition().appTitle;
}

void LoginDialog::showEvent(QShowEvent* e) {
    Form_Activate();
    QDialog::showEvent(e);
}

void LoginDialog::changeEvent(QEvent* e) {
    // The title is set again each time the window becomes active, as well as when it is shown.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
    QDialog::changeEvent(e);
}

void LoginDialog::Toolbar1_ButtonClick(const QString& key) {
    if (key != QLatin1String("OK")) return;
    auto& s = core::session();
    // The company name and the operator table are both taken from the list, because the operator
    // table is named after the company.
    s.CompanyName = vb::Trim(Combo1->currentText());
    s.OperatorName = vb::Trim(Combo2->currentText());
    s.OperatorTable = vb::Trim(Combo1->currentText());
    company::LoginCheck check;
    try {
        // With no database, checkLogin is not called and the default LoginCheck is used.
        if (s.Db) check = company::checkLogin(*s.Db, s.OperatorTable, s.OperatorName, Text2->text());
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    if (check.result == company::LoginCheck::NoOperator) {
        prompts::prompts().message(QStringLiteral("没找到该操作员!"), prompts::Icon::Question, s.AppTitle);
        // Entering the company list reruns the opening sequence; a list that has the focus already (given
        // back as the message closed), or a window that is not active, gets no entering, so it is run here.
        const bool had = Combo1->hasFocus();
        Combo1->setFocus();
        if (had || !isActiveWindow()) OpeningSequence();
        return;
    }
    if (check.result == company::LoginCheck::WrongPassword) {
        prompts::prompts().message(QStringLiteral("密码错误!"), prompts::Icon::Question, s.AppTitle);
        Text2->setFocus();
        Text2->selectAll();
        return;
    }
    s.OperatorLevel = check.level;
    s.CompanyKind = check.kind;
    // The dialog is hidden, the work-date window is opened, and then the dialog is closed;
    // WA_DeleteOnClose frees it.
    hide();
    (new WorkDateWindow)->show();
    close();
}

void LoginDialog::Toolbar2_ButtonClick(const QString& key) {
    // Leaving the login ends the program with code 0.
    if (key == QLatin1String("NO")) os::endProgram(0);
}

} // namespace signin
