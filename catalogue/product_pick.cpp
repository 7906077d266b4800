#include "catalogue/product_pick.h"

#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/document_line_target.h"
#include "core/error_messages.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/session.h"
#include "platform/db/database.h"
#include "platform/ui/prompts.h"
#include "platform/vb/vb.h"

namespace catalogue {
namespace {

const QString BackupFailedText = QStringLiteral("修改数据失败，请重登陆本系统后再试一次！");
const QString FatalText = QStringLiteral("修改数据失败,本系统将自动退出，请重登陆后再试一次！");

using core::tell;

// Writes the product into the line by rowid and clears the line's figures.
void writeLine(db::Database& db, const QString& table, qint64 rowId, const core::ProductKey& product) {
    QStringList sets;
    for (const QString& c : core::ProductKey::columns())
        sets << db.checkedColumn(table, c) + QStringLiteral("=?");
    for (const char* figure : {"数量", "单价", "总价"})
        sets << db.checkedColumn(table, QString::fromUtf8(figure)) + QStringLiteral("=0");
    QVariantList params = product.values();
    params << rowId;
    const int n = db.exec(QStringLiteral("UPDATE ") + db.checkedTable(table) + QStringLiteral(" SET ") +
                              sets.join(u',') + QStringLiteral(" WHERE rowid=?"),
                          params);
    if (n != 1) throw db::DbError(3021, QStringLiteral("no current record"));
}

} // namespace

core::ProductKey ProductKeyOfRow(const QVariantList& v) {
    auto at = [&](int i) { return i < v.size() ? v.at(i).toString() : QString(); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
}

bool CheckPickable(const core::ProductKey& product) {
    if (product.level1 == QStringLiteral(" ")) {
        tell(DamagedProductText, ui::Icon::Error);
        return false;
    }
    if (vb::Trim(product.name).isEmpty()) {
        tell(NoProductText, ui::Icon::Question);
        return false;
    }
    return true;
}

PickOutcome PickProductIntoDocument(db::Database& db, const core::ProductKey& product,
                                    core::DocumentLineTarget& line) {
    if (!core::requireFullRights()) return PickOutcome::Refused;
    const std::optional<qint64> rowId = line.currentLineRowId();
    if (!rowId) return PickOutcome::NoLine;
    auto& s = core::session();
    if (!core::CopyFileToFolder(core::JournalFolder(), s.DatabasePath, core::companyDatabaseName())) {
        ui::prompts().message(BackupFailedText, ui::Icon::None, QString());
        return PickOutcome::BackupFailed;
    }
    if (!core::SetModifyFlag(QStringLiteral("0"))) {
        core::EndWithMessage(FatalText);
        return PickOutcome::Ended;
    }
    bool failed = false;
    try {
        db::Transaction t(db);
        line.takeBackLine(db, *rowId);
        writeLine(db, line.lineTable(), *rowId, product);
        t.commit();
    } catch (const db::DbError&) {
        failed = true; // rolled back: the line and the product rows are as they were
    }
    if (!core::SetModifyFlag(QStringLiteral("1"))) {
        core::EndWithMessage(FatalText);
        return PickOutcome::Ended;
    }
    if (failed) {
        tell(DamagedProductText, ui::Icon::Error);
        return PickOutcome::Failed;
    }
    line.lineWritten(*rowId);
    return PickOutcome::Written;
}

OneProductQuery BuildOneProductQuery(const db::Database& db, const QString& table,
                                     const core::ProductKey& product, const db::BoundSql& reportCondition) {
    const QString t = vb::Trim(table);
    QStringList tests;
    for (const QString& c : core::ProductKey::columns())
        tests << db.checkedColumn(t, c) + QStringLiteral("=?");
    OneProductQuery q;
    q.condition.sql = tests.join(QStringLiteral(" and ")) + reportCondition.sql;
    q.condition.params = product.values() + reportCondition.params;
    q.statement.sql =
        QStringLiteral("select * from ") + db.checkedTable(t) + QStringLiteral(" where ") + q.condition.sql;
    q.statement.params = q.condition.params;
    return q;
}

} // namespace catalogue
