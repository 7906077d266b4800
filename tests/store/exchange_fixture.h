#pragma once
// Both programs of one company in one temporary program folder: the shop's edition (StoreTest), head
// office's edition under a name of this test process, and the exchange folder the two hand their files
// through.
#include "company/disk_guard.h"
#include "dialogs/folder_chooser.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/store/store_fixture.h"

#include <QDir>

class ExchangeTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        folder = programFolder() + QStringLiteral("/交换");
        QDir().mkpath(folder);
        core::setDriveLister([this] { return QStringList{programFolder()}; });
    }
    void TearDown() override {
        core::setDriveLister({});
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
    void chooseFolder() {
        modals.off("Form27");
        modals.on("Form27", [this](QDialog& d) {
            auto& f = static_cast<core::FolderChooser&>(d);
            f.setFolder(folder);
            f.Toolbar1->press("OK");
        });
    }

    QString folder;
    core::Edition hq; // held by address while it is current
};
