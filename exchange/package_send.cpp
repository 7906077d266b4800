#include "exchange/package_send.h"

#include "company/first_field_value.h"
#include "core/schema_names.h"
#include "core/store_schema.h"

#include <QFile>

namespace exchange {

namespace tables = core::tables;
namespace columns = core::columns;

QString SendPackage(db::Database& db, const PackageRequest& request,
                    const std::function<void(db::Database&)>& markSent) {
    WrittenPackage package(request);
    // The mark is written before the file takes its name, so that a mark the books refuse leaves an older
    // file in place; the commit comes once the file has its name.
    db::Transaction t(db);
    markSent(db);
    const QString path = package.place();
    try {
        t.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return path;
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
