#pragma once
// The main window's month summaries and this month's sales profit: each sets the grouped-totals hand-over
// for the working month and opens the totals window.
#include "stock/group_totals.h"

class QWidget;

namespace stocklists {

void RunMonthlySummary(QWidget* owner, stock::MonthlySummary which, bool profit = false);

} // namespace stocklists
