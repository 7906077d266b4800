/*
 * Opens the Form37 chooser of other stock issues. For every company kind except the commercial
 * one, 领料出库 comes first, and the other three entries always follow. Each text, joined as
 * Form37:text, names a launcher.
 */
#include "hqshell/other_stock_out_chooser.h"

#include "core/session.h"

namespace hqshell {
namespace {

QStringList entries() {
    QStringList e;
    if (core::session().CompanyKind != core::CommercialKind) e << QStringLiteral("领料出库");
    e << QStringLiteral("采购退货") << QStringLiteral("盘点损失") << QStringLiteral("其他方式出库......");
    return e;
}

} // namespace

OtherStockOutChooser::OtherStockOutChooser(QWidget* parent)
    : FunctionChooser(parent, QStringLiteral("Form37"), QStringLiteral("其他方式出库"),
                      QStringLiteral("请选译以下存货出库的方式："),
                      QStringLiteral("请正确选择存货出库的方式！"), entries()) {}

} // namespace hqshell
#include "moc_other_stock_out_chooser.cpp"
