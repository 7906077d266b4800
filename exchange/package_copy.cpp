/*
 * Copies a table of a received package's working copy into the local books. AttachedPackage
 * attaches the copy's file under one alias for its own lifetime and names the copy's tables
 * through that alias. CopyByPosition inserts rows by column position. StagePackageTable empties
 * the receiving table and refills it from the package inside one transaction, returning that
 * table's name.
 */
#include "exchange/package_copy.h"

#include "core/skipped_steps.h"
#include "platform/os/settings_file.h"

#include <QStringList>

namespace exchange {
namespace {

const QString PackageAlias = QStringLiteral("received_package");

QString quotedList(const QStringList& names) {
    QStringList q;
    for (const QString& n : names)
        q << db::Database::quote(n);
    return q.join(QStringLiteral(", "));
}

} // namespace

AttachedPackage::AttachedPackage(db::Database& db, ReceivedPackage& package) : db_(db), package_(package) {
    // The copy is attached with the database password from the settings file.
    db_.attach(package_.copyPath(), PackageAlias, os::databasePassword());
}

AttachedPackage::~AttachedPackage() {
    // A destructor must not throw; the copy is let go with the connection at the latest, and nothing of
    // the books depends on it.
    core::SkipIfFails("detach the received package", [&] { db_.detach(PackageAlias); });
}

QString AttachedPackage::table(const QString& packageTable) const {
    // The table name is checked against the package's own database and prefixed with the quoted
    // alias.
    return db::Database::quote(PackageAlias) + u'.' + package_.database().checkedTable(packageTable);
}

void CopyByPosition(db::Database& db, const QString& into, const db::ColumnList& columns,
                    const QString& from) {
    QStringList names;
    for (const db::ColumnDef& c : columns)
        names << c.name;
    const QStringList target = db.columnNames(into);
    // When the target has fewer columns than the package lists, an empty source is simply skipped.
    // A source with rows throws NoSuchObject, naming the target table and the column count.
    if (target.size() < names.size()) {
        if (db.rows(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(from)).empty()) return;
        throw db::DbError(db::NoSuchObject, QStringLiteral("%1: %2 columns").arg(into).arg(names.size()));
    }
    // Columns pair by position: the first n target columns take the package's n columns in the
    // listed order. Rows are copied in rowid order. Target columns beyond n are left out of the
    // insert.
    db.exec(
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 ORDER BY rowid")
            .arg(db.checkedTable(into), quotedList(target.mid(0, names.size())), quotedList(names), from));
}

const QString& StagePackageTable(db::Database& db, ReceivedPackage& package, const QString& packageTable) {
    const company::PackageTable& t = package.layout().table(packageTable);
    // Declared before the transaction, the attachment is destroyed after it. The transaction
    // therefore ends before the copy is detached.
    const AttachedPackage attached(db, package);
    db::Transaction tr(db);
    // The delete and the copy share one transaction. If the copy throws before commit, the delete
    // is not committed either.
    db.exec(QStringLiteral("DELETE FROM %1").arg(db.checkedTable(t.receivedInto)));
    CopyByPosition(db, t.receivedInto, t.columns, attached.table(t.name));
    tr.commit();
    return t.receivedInto;
}

} // namespace exchange
