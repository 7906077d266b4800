#pragma once
// The contact persons of a business partner (table 联系人, tied to the partner by 单位名称).
#include "core/schema_names.h"
#include "platform/db/list_query.h"

#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace db {
class Database;
}

namespace masterdata {

inline const QString& ContactTable = core::tables::Contacts;
inline const QString NoContactsText = QStringLiteral("还没有记录，不能执行删除操作！");

// The fields of the first contact that the partner's own row takes over: 联系人, 手机号码, 电话号码,
// 传真号码, 部门, 职务.
const QStringList& ContactSummaryFields();

// The partner's contacts, in table order.
db::ListQuery ContactsOf(const QString& company);
// Adds a contact whose every field but 单位名称 is blank (" ").
void AddBlankContact(db::Database& db, const QString& company);
// The summary fields of the partner's first contact; nothing without contacts.
std::optional<QVariantMap> FirstContact(db::Database& db, const QString& company);
// The 客户资料 row `partnerRow` takes over the summary fields of `company`'s first contact; without
// contacts it stays as it is.
void TakeOverFirstContact(db::Database& db, const QString& company, qint64 partnerRow);

// "“name”的联系人如下：", a name longer than 30 characters cut to 26 and "..." before the closing quote.
QString ContactsLabel(const QString& company);

} // namespace masterdata
