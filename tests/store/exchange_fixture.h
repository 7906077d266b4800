#pragma once
// Both programs of one company in one temporary program folder: the shop's edition (StoreTest), head
// office's edition under a name of this test process, and the exchange folder the two hand their files
// through.
#include "company/disk_guard.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "masterdata/rename_propagation.h"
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
    // Head office renames one value of a record of 产品明细 or 仓库档案 as its record entry saves it: the
    // books follow and the change log holds the entries the shops and their files replay.
    void renameAtHeadOffice(const QString& table, const QString& field, const QString& from,
                            const QString& to) {
        db::Database& db = *core::session().Db;
        masterdata::RecordChange c;
        c.table = table;
        c.fields = db.columns(table);
        const QString t = db.checkedTable(table), f = db.checkedColumn(table, field);
        const auto row = db.rows(QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(t, f), {from}).at(0);
        c.oldValues = row;
        c.newValues = row;
        for (size_t i = 0; i < c.fields.size(); ++i)
            if (c.fields[i].name == field) c.newValues[static_cast<int>(i)] = to;
        if (table == core::tables::Products)
            c.oldKey = {row.at(0).toString(), row.at(1).toString(), row.at(2).toString(),
                        row.at(3).toString(), row.at(4).toString(), row.at(5).toString(),
                        row.at(6).toString(), row.at(7).toString()};
        db::Transaction tr(db);
        masterdata::PropagateRenamedValues(db, c, true, core::session().WorkDate);
        db.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE %2=?").arg(t, f), {to, from});
        tr.commit();
    }
    // The folder chooser "Form27" answers with the exchange folder.
    void chooseFolder() { testing_support::chooserGives(modals, folder); }

    QString folder;
    core::Edition hq; // held by address while it is current
};
