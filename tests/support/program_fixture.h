#pragma once
// A temporary program folder with its data folder (and the exported workbooks' folder), scripted prompts
// and modal windows, and a recorded program end; the sign-in state starts fresh and is cleared afterwards.
#include "core/edition.h"
#include "core/session.h"
#include "platform/ui/modal.h"
#include "platform/ui/scripted_prompts.h"
#include "tests/support/qt_printers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testing_support {

class ProgramFolderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    QString programFolder() const { return dir_.path(); }
    QString dataPath() const; // "<program folder>/DATA/"
    // Signs an operator in without windows, as the login leaves the state.
    void signIn(const QString& company, const QString& kind, const QString& level = QStringLiteral("1"),
                const QString& operatorName = QStringLiteral("张三"));
    // Signs in and opens (or creates) the company's database through the real bootstrap, as the main
    // window's load does; fails the test when the bootstrap ends the program.
    void openCompany(const QString& company, const QString& kind);

    ui::ScriptedPrompts prompts;
    ui::ModalScript modals;
    int programEnds = 0; // how many times the program would have ended
    // The head-office edition under a name of this test process, so parallel tests do not meet as
    // running copies.
    core::Edition edition;

  private:
    QTemporaryDir dir_;
};

} // namespace testing_support
