#pragma once
// A signed-in company with its main window loaded, offscreen.
#include "hqshell/hq_shell.h"
#include "hqshell/hq_tables.h"
#include "mainwindow/main_window.h"
#include "platform/ui/screen.h"
#include "tests/support/program_fixture.h"

#include <QApplication>
#include <memory>

class MainWindowTest : public testing_support::ProgramFolderTest {
  protected:
    // Head office's shell, as the program's main sets it.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        mainwindow::setShell(hqshell::hqShell());
    }
    void TearDown() override {
        ui::setScreenSizeReader({});
        ProgramFolderTest::TearDown();
    }
    std::unique_ptr<mainwindow::MainWindow> openMainWindow(const QString& kind,
                                                           const QString& level = QStringLiteral("1")) {
        signIn(QStringLiteral("甲"), kind, level);
        // As the program's MakeMainWindow does: the windows of the shell are known before it is made.
        hqshell::registerWindows();
        auto w = std::make_unique<mainwindow::MainWindow>();
        w->MDIForm_Load();
        QApplication::processEvents();
        return w;
    }
};
