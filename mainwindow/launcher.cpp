/*
 * Copies the launcher's hand-over values, then replaces the session's StockOutTable under Always,
 * or under WhenIndustrial on industrial companies.
 */
#include "mainwindow/launcher.h"

#include "core/session.h"

namespace mainwindow {

void applyHandOver(const Launcher& l) {
    l.handOver.applyTo(core::handOver());
    auto& s = core::session();
    if (l.stockOutRule == StockOutRule::Always ||
        (l.stockOutRule == StockOutRule::WhenIndustrial && s.isIndustrial()))
        s.StockOutTable = l.StockOutTable;
}

} // namespace mainwindow
