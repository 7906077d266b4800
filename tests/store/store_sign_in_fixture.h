#pragma once
// A store program folder whose sign-in runs as the store program's main sets it up: the store's shell and
// its main window made after the sign-in.
#include "mainwindow/main_window.h"
#include "mainwindow/shell.h"
#include "signin/startup.h"
#include "store/store_shell.h"
#include "tests/store/store_fixture.h"

class StoreSignInTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        mainwindow::setShell(store::storeShell());
        signin::setMainWindowFactory(store::MakeStoreMainWindow);
    }
    void TearDown() override {
        signin::setMainWindowFactory({});
        StoreTest::TearDown();
    }
};
