/*
 * Opens the Form35 chooser of master-data lists: six entries always, plus 项目设置 only when the
 * session's company is industrial. Each entry text, joined as Form35:text, names a launcher.
 */
#include "hqshell/master_data_chooser.h"

#include "core/session.h"

namespace hqshell {
namespace {

QStringList entries() {
    QStringList e = {QStringLiteral("客户资料"),   QStringLiteral("人事资料"), QStringLiteral("库存商品"),
                     QStringLiteral("托运商资料"), QStringLiteral("仓库档案"), QStringLiteral("开户银行")};
    if (core::session().isIndustrial()) e << QStringLiteral("项目设置");
    return e;
}

} // namespace

MasterDataChooser::MasterDataChooser(QWidget* parent)
    : FunctionChooser(parent, QStringLiteral("Form35"), QStringLiteral("基础资料设置"),
                      QStringLiteral("请选译要设置的基础资料："),
                      QStringLiteral("请正确选译要设置的基础资料！"), entries()) {}

} // namespace hqshell
#include "moc_master_data_chooser.cpp"
