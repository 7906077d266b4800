/*
 * Names product-key columns by their position in the shared key list: index 0 is the first level,
 * and indexes 5, 6 and 7 are the name, specification and unit.
 */
#include "documents/document_table.h"

#include "core/product_key.h"

namespace documents {

const QStringList& DocumentTable::productKey() {
    return core::ProductKey::columns();
}

const QString& DocumentTable::level1() {
    return productKey().at(0);
}

const QString& DocumentTable::productName() {
    return productKey().at(5);
}

const QString& DocumentTable::specification() {
    return productKey().at(6);
}

const QString& DocumentTable::unit() {
    return productKey().at(7);
}

} // namespace documents
