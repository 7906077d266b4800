/*
 * Holds the queries and writes behind the contacts window: listing a company's contacts, adding a
 * blank contact, and copying the first contact onto a partner row. The six summary fields fix both
 * the columns FirstContact reads and those TakeOverFirstContact sets.
 */
#include "masterdata/partner_contacts.h"

#include "core/schema_names.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

namespace masterdata {

using namespace core::columns;

const QStringList& ContactSummaryFields() {
    static const QStringList fields{ContactPerson, Mobile, Phone, Fax, Department, Position};
    return fields;
}

db::ListQuery ContactsOf(const QString& company) {
    db::ListQuery q;
    q.table = ContactTable;
    q.filterColumn = PartnerName;
    q.filterValue = company;
    return q;
}

void AddBlankContact(db::Database& db, const QString& company) {
    // Every field except the company starts as a single space.
    const QString blank = QStringLiteral(" ");
    db.exec(
        QStringLiteral("INSERT INTO %1 (单位名称, 联系人, 手机号码, 电话号码, 传真号码, 部门, 职务, 备注) "
                       "VALUES (?,?,?,?,?,?,?,?)")
            .arg(core::tables::Contacts),
        {company, blank, blank, blank, blank, blank, blank, blank});
}

std::optional<QVariantMap> FirstContact(db::Database& db, const QString& company) {
    // The contact with the lowest rowid for the company counts as its first.
    const auto rows = db.rows(QStringLiteral("SELECT 联系人, 手机号码, 电话号码, 传真号码, 部门, 职务 FROM "
                                             "%1 WHERE 单位名称=? ORDER BY rowid LIMIT 1")
                                  .arg(core::tables::Contacts),
                              {company});
    if (rows.empty()) return std::nullopt;
    QVariantMap out;
    // Values are taken by position, so the SELECT list must follow the order of
    // ContactSummaryFields.
    for (int i = 0; i < ContactSummaryFields().size(); ++i)
        out.insert(ContactSummaryFields()[i], rows.front().value(i));
    return out;
}

void TakeOverFirstContact(db::Database& db, const QString& company, qint64 partnerRow) {
    const auto first = FirstContact(db, company);
    if (!first) return;
    QStringList sets;
    QVariantList values;
    for (const QString& field : ContactSummaryFields()) {
        // Column names are checked before they enter the SQL text; the values are bound.
        sets << db.checkedColumn(core::tables::Partners, field) + QStringLiteral("=?");
        values << first->value(field);
    }
    // The partner rowid is bound last, matching the WHERE placeholder.
    values << partnerRow;
    db.exec(QStringLiteral("UPDATE ") + db.checkedTable(core::tables::Partners) + QStringLiteral(" SET ") +
                sets.join(u',') + QStringLiteral(" WHERE rowid=?"),
            values);
}

QString ContactsLabel(const QString& company) {
    // Names up to 30 characters stay whole; a 40-character name becomes its first 26 plus "...",
    // giving 29.
    const QString name = company.size() <= 30 ? company : vb::Left(company, 26) + QStringLiteral("...");
    return QStringLiteral("“") + name + QStringLiteral("”的联系人如下：");
}

} // namespace masterdata
