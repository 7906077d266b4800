#pragma once
// The main window's summary, report-list and free-query commands: what each sets before it opens the
// condition dialog, the results window or the grouped totals.
#include "core/query_parts.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

namespace reports {

// 销售出货 for an industrial company, 发出存货 otherwise.
QString salesTable(bool industrial);

// The commands run here, by menu item.
const QStringList& reportCommandNames();
bool isReportCommand(const QString& command);
// Runs one of them over `owner`; false for a command that is none of them.
bool RunReportCommand(const QString& command, QWidget* owner);

// The table a free query opens the condition dialog on; empty for a command that is none.
// 出库查询 of an industrial company asks first and is not answered here.
QString freeQueryTable(const QString& command, bool industrial);

// The working month's list of a month-list command: its table and the rows of the month and the kind.
// Empty parts for a command that is none.
core::QueryParts monthListQuery(db::Database& db, const QString& command, bool industrial, const QDate& workDate);

// A category list's table and, for a picked category (its level tests with their values), its lines of the
// list's two kinds: (category) and (kind=? or kind=?). Only the table when no category is given; empty
// parts for a command that is none.
core::QueryParts categoryListQuery(db::Database& db, const QString& command, bool industrial,
                                   const db::BoundSql& category);

} // namespace reports
