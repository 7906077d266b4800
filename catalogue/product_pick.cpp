/*
 * Handles picking a catalogue row. ProductKeyOfRow reads the eight key fields from a list row, and
 * CheckPickable rejects a damaged or nameless row with a message before either mode runs. In
 * document mode, PickProductIntoDocument writes the key into the document's current line inside
 * one guarded change, then lets the line re-read itself. In query mode, BuildOneProductQuery makes
 * a select over a table that matches the key and appends the report's own condition.
 */
#include "catalogue/product_pick.h"

#include "company/company_paths.h"
#include "company/journal.h"
#include "core/document_line_target.h"
#include "core/error_messages.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/session.h"
#include "platform/db/database.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"
#include "stock/warehouse_stock.h"

namespace catalogue {
namespace {

using core::tell;

} // namespace

core::ProductKey ProductKeyOfRow(const QVariantList& v) {
    // Positions past the row's end read as empty text, so a short row gives a key with blank
    // trailing fields.
    auto at = [&](int i) { return i < v.size() ? v.at(i).toString() : QString(); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
}

bool CheckPickable(const core::ProductKey& product) {
    // Only a first level that is exactly one blank, compared untrimmed, marks the row as damaged.
    if (product.level1 == QStringLiteral(" ")) {
        tell(DamagedProductText, prompts::Icon::Error);
        return false;
    }
    if (vb::Trim(product.name).isEmpty()) {
        tell(NoProductText, prompts::Icon::Question);
        return false;
    }
    return true;
}

PickOutcome PickProductIntoDocument(db::Database& db, const core::ProductKey& product,
                                    core::DocumentLineTarget& line) {
    // Rights are checked before the line or the database is touched.
    if (!core::requireFullRights()) return PickOutcome::Refused;
    const std::optional<qint64> rowId = line.currentLineRowId();
    if (!rowId) return PickOutcome::NoLine;
    // A statement that fails rolls the pick back; nothing is damaged, so the program goes on.
    const auto outcome = company::RunGuardedChange(db, [&](db::Database& d) {
        try {
            stock::WriteProductIntoLine(d, line, *rowId, product);
        } catch (const db::DbError&) {
            // A database error becomes a refusal carrying DamagedProductText, which the guarded
            // change reports as Refused and which returns Failed here.
            throw company::ChangeRefused{DamagedProductText};
        }
    });
    switch (outcome) {
    case company::GuardedChangeOutcome::Done:
        break;
    case company::GuardedChangeOutcome::BackupFailed:
        return PickOutcome::BackupFailed;
    case company::GuardedChangeOutcome::Refused:
        return PickOutcome::Failed;
    case company::GuardedChangeOutcome::Ended:
        return PickOutcome::Ended;
    }
    // Only a change that reached Done lets the line re-read itself.
    line.lineWritten(*rowId);
    return PickOutcome::Written;
}

OneProductQuery BuildOneProductQuery(const db::Database& db, const QString& table,
                                     const core::ProductKey& product, const db::BoundSql& reportCondition) {
    const QString t = vb::Trim(table);
    // The levels with "+", as in every look-up by the key: the rows are found through the name's index.
    QStringList tests;
    const QStringList columns = db.checkedColumns(t, core::ProductKey::columns());
    // The first five columns get the "+" prefix. For example, with levels L1 to L5 and the name N,
    // the tests read "+L1=? and … and +L5=? and N=? …".
    for (int i = 0; i < columns.size(); ++i)
        tests << (i < 5 ? QStringLiteral("+") : QString()) + columns.at(i) + QStringLiteral("=?");
    OneProductQuery q;
    q.condition.sql = tests.join(QStringLiteral(" and ")) + reportCondition.sql;
    // The key's values come first and the report's values after them, matching the order of the
    // placeholders.
    q.condition.params = product.values() + reportCondition.params;
    q.statement.sql =
        QStringLiteral("select * from ") + db.checkedTable(t) + QStringLiteral(" where ") + q.condition.sql;
    q.statement.params = q.condition.params;
    return q;
}

} // namespace catalogue
