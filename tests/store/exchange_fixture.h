#pragma once
// Both programs of one company in one temporary program folder: the shop's edition (StoreTest), head
// office's edition under a name of this test process, and the exchange folder the two hand their files
// through.
#include "company/disk_guard.h"
#include "tests/store/store_fixture.h"
#include "tests/support/folder_choice.h"

#include <QDir>

class ExchangeTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        folder = programFolder() + QStringLiteral("/交换");
        QDir().mkpath(folder);
        dialogs::setDriveLister([this] { return QStringList{programFolder()}; });
    }
    void TearDown() override {
        dialogs::setDriveLister({});
        StoreTest::TearDown();
    }
    // Head office's edition over the company's books, made on first use.
    void openHeadOffice(const QString& company, const QString& kind = core::CommercialKind) {
        hq = core::Edition::hq();
        hq.name = edition.name + QStringLiteral("-hq");
        core::setEdition(hq);
        core::session().AppTitle = hq.appTitle;
        openCompany(company, kind);
    }
    // Back in the shop's edition, with nothing open.
    void closeHeadOffice() {
        core::session().closeDatabases();
        core::setEdition(edition);
        core::session().AppTitle = edition.appTitle;
    }
    // The folder chooser "Form27" answers with the exchange folder.
    void chooseFolder() { testing_support::chooserGives(modals, folder); }

    QString folder;
    core::Edition hq; // held by address while it is current
};
