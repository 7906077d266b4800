/*
 * Opens the Form36 chooser of other stock receipts. For every company kind except the commercial
 * one, 领料退库 is added just before the last entry. Each text, joined as Form36:text, names a
 * launcher.
 */
#include "hqshell/other_stock_in_chooser.h"

#include "core/session.h"

namespace hqshell {
namespace {

QStringList entries() {
    QStringList e = {QStringLiteral("销售退回"), QStringLiteral("盘点盈余")};
    if (core::session().CompanyKind != core::CommercialKind) e << QStringLiteral("领料退库");
    e << QStringLiteral("其他方式入库......");
    return e;
}

} // namespace

OtherStockInChooser::OtherStockInChooser(QWidget* parent)
    : FunctionChooser(parent, QStringLiteral("Form36"), QStringLiteral("其他方式入库"),
                      QStringLiteral("请选译以下存货入库的方式："),
                      QStringLiteral("请正确选译存货入库的方式！"), entries()) {}

} // namespace hqshell
#include "moc_other_stock_in_chooser.cpp"
