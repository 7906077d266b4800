#include "masterdata/record_change.h"
#include "core/error_messages.h"

#include "core/company_paths.h"
#include "core/crash_journal.h"
#include "core/session.h"
#include "masterdata/change_log.h"
#include "platform/os/program.h"
#include "platform/ui/prompts.h"
#include "platform/vb/vb.h"
#include "stock/stock_distribution.h"

namespace masterdata {
namespace {

const QString FatalText = QStringLiteral("修改数据失败,本系统将自动退出，请重登陆后再试一次！");

RecordChangeOutcome endWith(const QString& text) {
    core::EndWithMessage(text);
    return RecordChangeOutcome::Ended;
}

} // namespace

core::ProductKey newProductKey(const RecordChange& change) {
    core::ProductKey k = change.oldKey;
    for (size_t i = 0; i < change.fields.size(); ++i) {
        const QString& n = change.fields[i].name;
        const QString v = change.newValues.value(static_cast<int>(i)).toString();
        if (n == QStringLiteral("产品名称"))
            k.name = v;
        else if (n == QStringLiteral("规格型号"))
            k.spec = v;
        else if (n == QStringLiteral("单位"))
            k.unit = v;
    }
    return k;
}

RecordChangeOutcome ChangeRecord(db::Database& db, const RecordChange& change,
                                 const std::function<void()>& writeRecord, bool logForShops) {
    auto& s = core::session();
    if (!core::CopyFileToFolder(core::JournalFolder(), s.DatabasePath, core::companyDatabaseName())) {
        ui::prompts().message(QStringLiteral("修改数据失败，请重登陆本系统后再试一次！"), ui::Icon::None,
                              QString());
        return RecordChangeOutcome::BackupFailed;
    }
    if (!core::SetModifyFlag(QStringLiteral("0"))) return endWith(FatalText);
    try {
        db::Transaction t(db);
        PropagateRenamedValues(db, change, logForShops, s.WorkDate);
        writeRecord();
        t.commit();
    } catch (const db::DbError&) {
        // Rolled back: the database is as it was; the flag stays "0" and the next start puts the copy back.
        FatalModifyError();
        return RecordChangeOutcome::Ended;
    }
    if (vb::Trim(change.table) == QStringLiteral("产品明细")) {
        const core::ProductKey key = newProductKey(change);
        if (!stock::RebuildStockDistribution(db, key)) {
            core::AbortOperation();
            return RecordChangeOutcome::Ended;
        }
        // Warehouse figures and the stock total must still agree.
        if (stock::CheckStockDistribution(db, {key}) != stock::DistributionCheck::Agrees)
            return endWith(FatalText);
    }
    if (!core::SetModifyFlag(QStringLiteral("1"))) return endWith(FatalText);
    return RecordChangeOutcome::Done;
}

} // namespace masterdata
