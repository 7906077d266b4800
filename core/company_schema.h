#pragma once
// The fixed tables of a head-office company database, in the order they are created, with their seed
// rows. The company kind decides two tables and the layout of 发出存货.
#include "platform/db/table_def.h"

namespace core {

// The sales layout of 销售出货 (and of 发出存货 in a commercial company): 25 columns, 门店编号 last.
const db::ColumnList& salesLayout();
// The requisition layout of 发出存货 in an industrial company: 24 columns.
const db::ColumnList& requisitionLayout();

// `industrial`: the company kind is "工业企业存货管理". The company name heads the print layouts' footers.
db::Schema companySchema(bool industrial, const QString& companyName);

} // namespace core
