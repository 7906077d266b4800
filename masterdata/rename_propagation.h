#pragma once
// Carries a changed master record's renamed text values into every table that takes its values from
// it (as the input-source registry 属性 lists them), and logs the renames the shops must replay.
#include "core/product_key.h"
#include "platform/db/database.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

namespace masterdata {

struct RecordChange {
    QString table;           // the edited table
    db::ColumnList fields;   // its shown fields, in order
    QVariantList oldValues;  // the record as it was, field by field
    QVariantList newValues;  // the record as saved, field by field
    core::ProductKey oldKey; // 产品明细 only: the product's key before the change
};

struct PropagationResult {
    QStringList statements; // the dependent statements executed, in their logged text form
    int logRows = 0;        // change-log rows written
};

// Runs the dependent updates (values bound; table and field names from 属性 checked against the
// schema) and, when `logForShops`, the change-log rows. Throws db::DbError on any failure; the caller
// holds the transaction.
PropagationResult PropagateRenamedValues(db::Database& db, const RecordChange& change, bool logForShops,
                                         const QDate& workDate);

} // namespace masterdata
