/*
 * Opens the Form38 chooser of opening balances, with the same four entries for every company. Each
 * entry text, joined as Form38:text, names its launcher.
 */
#include "hqshell/opening_balance_chooser.h"

#include "core/session.h"

namespace hqshell {
namespace {

QStringList entries() {
    return {QStringLiteral("商品库存量"), QStringLiteral("应收帐款"), QStringLiteral("应付帐款"),
            QStringLiteral("现金银行")};
}

} // namespace

OpeningBalanceChooser::OpeningBalanceChooser(QWidget* parent)
    : FunctionChooser(parent, QStringLiteral("Form38"), QStringLiteral("建帐期初数"),
                      QStringLiteral("请选译要输入期初数的项目："),
                      QStringLiteral("请正确选择要输入期初数的项目！"), entries()) {}

} // namespace hqshell
#include "moc_opening_balance_chooser.cpp"
