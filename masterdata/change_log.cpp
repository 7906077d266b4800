/*
 * Numbers, checks and stores the entries of the master-data change log. AppendChangeLogEntry first
 * makes sure the statement reads back from its own text. It then takes the next number, inserts a
 * row with a placeholder text inside a transaction, and fills in the real text through
 * StoreChangeStatement, committing only when that succeeds.
 */
#include "masterdata/change_log.h"
#include "core/error_messages.h"

#include "core/schema_names.h"
#include "core/session.h"
#include "platform/db/recordset.h"
#include "platform/os/program.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

namespace masterdata {

QString NextChangeLogNumber(db::Database& db) {
    const QVariant last =
        db.scalar(QStringLiteral("SELECT MAX(编号) FROM ") + core::tables::MasterDataChangeLog);
    // MAX over an empty log gives NULL, so numbering starts at "00000001".
    if (last.isNull()) return QStringLiteral("00000001");
    // For example, "00000041" gives 41 + 1 = 42, padded to "00000042"; rightJustified never
    // truncates, so a number past eight digits comes out longer.
    const qint64 next = static_cast<qint64>(vb::Val(last.toString())) + 1;
    return QString::number(next).rightJustified(8, u'0');
}

namespace {

// The text of a statement the replay at the shops reads back as it is; anything else is refused here.
QString ReplayableText(const exchange::ChangeStatement& statement) {
    const QString text = statement.render();
    // The text must parse back into an equal statement; otherwise error 3021 is thrown before
    // anything is written.
    if (exchange::parseChangeStatement(text) != statement)
        throw db::DbError(3021, QStringLiteral("修改语句“%1”不能记入修改记录。").arg(text));
    return text;
}

} // namespace

bool StoreChangeStatement(db::Database& db, const exchange::ChangeStatement& statement,
                          const QString& number) {
    const QString text = ReplayableText(statement);
    db::Recordset rs =
        db.table(core::tables::MasterDataChangeLog, QStringLiteral("编号=?"), {vb::Trim(number)});
    if (rs.recordCount() == 0) throw db::DbError(3021, QStringLiteral("无当前记录。"));
    // Several rows with one number leave every row unchanged and report false.
    if (rs.recordCount() > 1) {
        prompts::prompts().message(QStringLiteral("在修改时发生错误！"), prompts::Icon::Error,
                                   core::session().AppTitle);
        return false;
    }
    rs.moveFirst();
    rs.edit();
    rs.setValue(QStringLiteral("修改语句"), text);
    rs.update();
    return true;
}

void AppendChangeLogEntry(db::Database& db, const exchange::ChangeStatement& statement,
                          const QDate& workDate) {
    // The check runs before a number is taken or the transaction opens, so a statement that will
    // not read back throws before any insert.
    ReplayableText(statement);
    const QString number = NextChangeLogNumber(db);
    // The insert and the text update commit together; a throw between them leaves the transaction
    // uncommitted.
    db::Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO %1 (编号, 修改表名, 修改语句, 执行否, 创建时间) VALUES (?,?,?,?,?)")
                .arg(core::tables::MasterDataChangeLog),
            {number, statement.table, QStringLiteral(" "), QStringLiteral("否"), workDate});
    if (!StoreChangeStatement(db, statement, number))
        throw db::DbError(3021, QStringLiteral("在修改时发生错误！"));
    t.commit();
}

} // namespace masterdata
