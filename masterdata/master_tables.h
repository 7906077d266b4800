#pragma once
// Rules of the table browser over the master tables: the partner tabs, the delete guard of the
// input-source registry, and when the hint under a short list shows.
#include "platform/db/list_query.h"

#include <QString>
#include <array>

namespace db {
class Database;
}

namespace masterdata {

inline const QString PartnerKindField = QStringLiteral("性质");
inline const QString AllPartnersKind = QStringLiteral("全部单位");
inline const QString CannotDeleteText = QStringLiteral("该项内容不能删除，只能修改！");
inline const QString DeleteQuestion = QStringLiteral("你确定删除该项内容吗？删除后将不能再恢复！");

struct PartnerTab {
    QString caption;
    QString key;
};
// "销货单位(&X)", "供货单位(&Z)", "其他单位(&S)", "全部单位(&A)", in this order.
const std::array<PartnerTab, 4>& PartnerTabs();
// The tab (0 to 3) of a partner kind ("销货单位" ... "全部单位", trimmed); -1 for any other value.
int PartnerTabOf(const QString& customerFilter);
// What a partner tab lists: the partners of its kind, or every partner on the last tab.
db::ListQuery PartnerTabQuery(const QString& table, int tab);

// True when a field of another table takes its values from this table (属性.调入表): its rows may then
// only be changed, never deleted.
bool FeedsOtherTables(db::Database& db, const QString& table);

// The hint under the grid shows for a short list: at load when the table holds 2 to 8 rows, after a tab
// change or an added row when the list holds 1 to 7.
bool HintAtLoad(int rows);
bool HintAfterChange(int rows);

} // namespace masterdata
