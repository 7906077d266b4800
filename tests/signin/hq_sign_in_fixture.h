#pragma once
// A head-office program folder whose sign-in runs as head office's main sets it up: head office's shell and
// its real main window made after the sign-in, whose load opens the company file and whose close makes the
// exit copy.
#include "hqshell/hq_shell.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shell.h"
#include "signin/startup.h"
#include "tests/support/program_fixture.h"

class HqSignInTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        mainwindow::setShell(hqshell::hqShell());
        signin::setMainWindowFactory([] { return static_cast<QWidget*>(hqshell::MakeMainWindow()); });
    }
    void TearDown() override {
        signin::setMainWindowFactory({});
        ProgramFolderTest::TearDown();
    }
};
