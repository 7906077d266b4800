#include "exchange/package_send.h"

#include "company/first_field_value.h"
#include "core/schema_names.h"
#include "core/store_schema.h"

namespace exchange {

namespace tables = core::tables;
namespace columns = core::columns;

QString SendPackage(db::Database& db, const PackageRequest& request,
                    const std::function<void(db::Database&)>& markSent) {
    WrittenPackage package(request);
    // The order keeps in the folder the file of every send the books hold as done. The mark is written
    // first, so that a mark the books refuse touches no file; place() moves the older file to a side name
    // and gives the new one the name; the commit follows, and only then does the older file go. A crash
    // before the commit leaves the books as they were and the older file in the folder, at its name or at
    // its side name (the new one, unmarked, perhaps at the name); a crash after it leaves the new file at
    // the name, as the books now say. The older file removed before the commit, a crash could leave books
    // that hold a send whose file is gone. A commit that fails rolls back and the package, made first and
    // so gone last, puts the older file back over the new one.
    db::Transaction t(db);
    markSent(db);
    package.place();
    t.commit();
    package.settle();
    return package.path();
}

void MarkSlipSent(db::Database& db, const QString& numberColumn, const QString& number) {
    db.exec(QStringLiteral("UPDATE %1 SET %2 = '1' WHERE %3 = ?")
                .arg(db.checkedTable(tables::TransferSlips),
                     db.checkedColumn(tables::TransferSlips, columns::Sent),
                     db.checkedColumn(tables::TransferSlips, numberColumn)),
            {number});
}

QVariantList ShopSender(db::Database& db, const QString& company) {
    return {company, company::FirstFieldValue(db, core::store_tables::LastChangeRun, columns::LogNumber)};
}

} // namespace exchange
