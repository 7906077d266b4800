/*
 * Runs each test in its own temporary program folder. SetUp points the program folder and export
 * root at it, counts program ends instead of ending, clears the session and hand-over, and
 * installs a head-office edition; TearDown undoes each of these and deletes leftover windows.
 * signIn fills the session as a sign-in would, with DATA/ under the folder, and openCompany then
 * loads the company's database.
 */
#include "tests/support/program_fixture.h"

#include "company/company_bootstrap.h"
#include "core/edition.h"
#include "core/hand_over.h"
#include "signin/startup.h"
#include "platform/excel/workbook_export.h"
#include "platform/os/files.h"
#include "platform/os/program.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace testing_support {

void ProgramFolderTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    os::setProgramFolder(dir_.path());
    // The program leaves the user's exported workbooks in the temporary folder; a test's go with its folder.
    excel::setExportRoot(dir_.path());
    // A program end only raises programEnds, so the test process runs on and can check how many
    // ends happened.
    os::setProgramEndHandler([this](int) { ++programEnds; });
    os::setFreeBytesReader({});
    core::session().reset();
    core::handOver() = core::HandOver();
    edition = core::Edition::hq();
    // The process id in the name keeps two test processes running at once apart.
    edition.name = QStringLiteral("hq-test-%1").arg(QCoreApplication::applicationPid());
    core::setEdition(edition);
    core::session().AppTitle = core::edition().appTitle;
}

void ProgramFolderTest::TearDown() {
    signin::resetStartup();
    // Windows left open by a test (a program end closes none) do not reach the next test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && !w->parentWidget()) {
            w->hide();
            w->deleteLater();
        }
    // deleteLater only queues the deletion; sending the deferred deletes here destroys the windows
    // before the next test's SetUp.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    core::setEdition(core::Edition::hq());
    core::session().reset();
    os::setProgramEndHandler({});
    os::setFreeBytesReader({});
    excel::setExportRoot(QString());
    os::setProgramFolder(QString());
}

QString ProgramFolderTest::dataPath() const {
    return dir_.path() + QStringLiteral("/DATA/");
}

void ProgramFolderTest::signIn(const QString& company, const QString& kind, const QString& level,
                               const QString& operatorName) {
    QDir().mkpath(dataPath());
    auto& s = core::session();
    s.DataPath = dataPath();
    s.CompanyName = company;
    s.OperatorTable = company;
    s.OperatorName = operatorName;
    s.OperatorLevel = level;
    s.CompanyKind = kind;
    s.WorkDate = QDate(2026, 12, 14);
}

void ProgramFolderTest::openCompany(const QString& company, const QString& kind) {
    signIn(company, kind);
    // On failure the texts the scripted prompts showed explain why loading failed.
    ASSERT_TRUE(company::LoadCompanyDatabase()) << prompts.texts().join(u'\n').toStdString();
}

} // namespace testing_support
