/*
 * Holds the partner tabs and their queries, the input-source registry check that blocks deletes,
 * and the row ranges for the short-list hint.
 */
#include "masterdata/master_tables.h"

#include "core/schema_names.h"
#include "dialogs/pick_list.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

namespace masterdata {

const std::array<PartnerTab, 4>& PartnerTabs() {
    static const std::array<PartnerTab, 4> tabs{{{QStringLiteral("销货单位(&X)"), QStringLiteral("SHAO_SOU")},
                                                 {QStringLiteral("供货单位(&Z)"), QStringLiteral("GONG_HUO")},
                                                 {QStringLiteral("其他单位(&S)"), QStringLiteral("Other")},
                                                 {QStringLiteral("全部单位(&A)"), QStringLiteral("ALL")}}};
    return tabs;
}

int PartnerTabOf(const QString& customerFilter) {
    const QString kind = vb::Trim(customerFilter);
    for (int i = 0; i < 4; ++i)
        if (dialogs::PartnerKindOf(PartnerTabs()[i].caption) == kind) return i;
    return -1;
}

db::ListQuery PartnerTabQuery(const QString& table, int tab) {
    db::ListQuery q;
    q.table = vb::Trim(table);
    // Tabs 0 to 2 filter on 性质. Tab 3, or any index out of range, sets no filter and lists every
    // row.
    if (tab >= 0 && tab < 3) {
        q.filterColumn = PartnerKindField;
        q.filterValue = dialogs::PartnerKindOf(PartnerTabs()[tab].caption);
    }
    return q;
}

bool FeedsOtherTables(db::Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Trim(调入表)=?")
                         .arg(core::tables::InputSources),
                     {vb::Trim(table)})
               .toInt() > 0;
}

// For example, 8 rows show the hint at load but not after a change, and 1 row the reverse.
bool HintAtLoad(int rows) {
    return rows >= 2 && rows <= 8;
}

bool HintAfterChange(int rows) {
    return rows >= 1 && rows <= 7;
}

} // namespace masterdata
