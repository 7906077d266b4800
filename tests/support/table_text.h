#pragma once
// Database tables written out as text, so that tests can compare a whole file before and after.
#include "platform/db/database.h"

#include <QMap>
#include <QStringList>

namespace testing_support {

// "名称 T,数量 D,日期 A,备注 M,级别 L"
QString layoutText(const db::ColumnList& columns);
// The rows in table order, each as its values joined by "|".
QStringList rowsText(db::Database& db, const QString& table);
// Every table: its layout, then its rows.
QMap<QString, QStringList> tablesText(db::Database& db);

} // namespace testing_support
