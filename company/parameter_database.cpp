/*
 * Keeps the parameter database, where each company is one table of its operators, named after the
 * company. Names are refused, checked for clashes and bounded in bytes before createCompany makes
 * a company's folders, table and first operator. Sign-in matches the operator's row, tests the
 * password through password_hash and hashes a plain-text one. operatorColumns gives the layout
 * each table is compared with.
 */
#include "company/parameter_database.h"

#include "company/company_paths.h"
#include "company/password_hash.h"
#include "core/edition.h"
#include "core/session.h"
#include "platform/db/recordset.h"
#include "platform/os/files.h"
#include "platform/os/settings_file.h"
#include "platform/vb/vb.h"

#include <algorithm>

namespace company {

QString parameterDbPath() {
    return core::session().DataPath + core::edition().parameterDbName;
}

std::unique_ptr<db::Database> openParameterDatabase() {
    return db::Database::open(parameterDbPath(), os::databasePassword(), db::Database::Mode::OpenOrCreate);
}

QStringList companyNames(const db::Database& db) {
    QStringList out;
    for (const QString& t : db.tables())
        if (!t.startsWith(QLatin1String("MSys"))) out << t;
    return out;
}

QStringList operatorNames(db::Database& db, const QString& company) {
    const QString t = db.checkedTable(company);
    QStringList out;
    for (const auto& r : db.rows(QStringLiteral("SELECT 操作人员 FROM %1 ORDER BY rowid").arg(t)))
        out << r.value(0).toString();
    return out;
}

LoginCheck checkLogin(db::Database& db, const QString& company, const QString& operatorName,
                      const QString& typedPassword) {
    LoginCheck out;
    // An unknown company leaves the result at NoOperator.
    if (!db.hasTable(company)) return out;
    const bool hasKind = core::edition().hasCompanyKind;
    db::Recordset rs = db.table(company);
    // The first row whose trimmed name matches decides: a wrong password ends the search there,
    // and later rows of the same operator are not tried.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (vb::Trim(rs.value(QStringLiteral("操作人员")).toString()) != operatorName) continue;
        const QString stored = rs.value(QStringLiteral("密码")).toString();
        if (!verifyPassword(typedPassword, stored)) {
            out.result = LoginCheck::WrongPassword;
            return out;
        }
        out.result = LoginCheck::Ok;
        // 级别 is read only when the table has that column; otherwise `level` stays empty.
        if (rs.findField(QStringLiteral("级别")) >= 0)
            out.level = vb::Trim(rs.value(QStringLiteral("级别")).toString());
        if (hasKind) out.kind = vb::Trim(rs.value(QStringLiteral("单位属性")).toString());
        // A plain-text password that just matched is rewritten as its hash, so the next sign-in of
        // this operator verifies against the hash.
        if (!isPasswordHash(stored)) {
            rs.edit();
            rs.setValue(QStringLiteral("密码"), hashPassword(typedPassword));
            rs.update();
        }
        return out;
    }
    return out;
}

QString unusableCompanyNameReason(const QString& name) {
    static const QString refusal =
        QStringLiteral("单位名称中不能有“/”、“\\”、“..”、引号、方括号或控制字符！请重新输入单位名称。");
    // The same characters are refused as by core::isSafeCompanyName, plus the backquote; control
    // and format characters are refused below.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")) ||
        name.contains(u'\'') || name.contains(u'"') || name.contains(u'[') || name.contains(u']') ||
        name.contains(u'`'))
        return refusal;
    for (QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return refusal;
    const int limit = companyNameByteLimit();
    // The limit is in UTF-8 bytes, and a Chinese character takes three, so the message offers
    // limit / 3 of them: for a limit of 211 it reads 70 characters or 211 letters.
    if (name.toUtf8().size() > limit)
        return QStringLiteral("单位名称太长！最多%1个汉字或%2个字母、数字。请重新输入单位名称。")
            .arg(limit / 3)
            .arg(limit);
    return QString();
}

int companyNameByteLimit() {
    // A file name holds at most 255 bytes. The longest name made from a company name is one of its
    // folders or files; the engine and the copies add a few bytes more ("-journal", ".new.part").
    const core::Edition& e = core::edition();
    qsizetype longest = 0;
    // Empty suffixes count as zero bytes. For example, if the longest suffix took 20 bytes, the
    // limit would be 255 - 20 - 24 = 211.
    for (const QString& suffix : {e.journalFolderSuffix, e.exitBackupFolderSuffix, e.manualBackupFolderSuffix,
                                  e.otherBackupFolderSuffix, e.companyDbSuffix})
        longest = std::max(longest, suffix.toUtf8().size());
    constexpr int nameMax = 255, extra = 24;
    return nameMax - int(longest) - extra;
}

bool companyExists(db::Database& db, const QString& name) {
    // Names the engine reserves count as taken, so they are refused like a name already in use.
    if (name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive) ||
        name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return true;
    for (const QString& t : db.tables())
        if (vb::Trim(t).compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList companyFolders(const QString& name) {
    const core::Edition& e = core::edition();
    QStringList out;
    // Only the folders of non-empty suffixes are listed; the manual backup folder is not among
    // them.
    for (const QString& suffix : {e.journalFolderSuffix, e.exitBackupFolderSuffix, e.otherBackupFolderSuffix})
        if (!suffix.isEmpty()) out << companyFolder(name, suffix);
    return out;
}

namespace {
db::ColumnList operatorColumns() {
    // The order of these columns is the layout operatorTableDifference compares each table with,
    // so 单位属性 goes before 级别 in both.
    db::ColumnList cols{{QStringLiteral("单位名称"), db::FieldType::Text},
                        {QStringLiteral("操作人员"), db::FieldType::Text},
                        {QStringLiteral("密码"), db::FieldType::Text}};
    if (core::edition().hasCompanyKind) cols.push_back({QStringLiteral("单位属性"), db::FieldType::Text});
    cols.push_back({QStringLiteral("级别"), db::FieldType::Text});
    return cols;
}

void insertOperator(db::Database& db, const QString& company, const QString& operatorName,
                    const QString& password, const QString& kind) {
    const QString t = db.checkedTable(company);
    if (core::edition().hasCompanyKind)
        db.exec(QStringLiteral("INSERT INTO %1 (单位名称, 操作人员, 密码, 单位属性, 级别) VALUES (?,?,?,?,?)")
                    .arg(t),
                {company, operatorName, hashPassword(password), kind, QStringLiteral("1")});
    else
        db.exec(QStringLiteral("INSERT INTO %1 (单位名称, 操作人员, 密码, 级别) VALUES (?,?,?,?)").arg(t),
                {company, operatorName, hashPassword(password), QStringLiteral("1")});
}
} // namespace

std::optional<db::LayoutDifference> operatorTableDifference(const db::Database& db) {
    db::Schema operatorTables;
    for (const QString& company : companyNames(db))
        operatorTables.push_back({company, operatorColumns(), {}, {}, {}, {}});
    return db::firstLayoutDifference(db, operatorTables);
}

void createCompany(db::Database& db, const QString& name, const QString& operatorName,
                   const QString& password, const QString& kind) {
    // The folders come first: a folder that cannot be made throws before any table exists, though
    // folders already made remain.
    for (const QString& f : companyFolders(name))
        if (!os::makeFolder(f)) throw db::DbError(db::DriveNotReady, QStringLiteral("不能建立文件夹：") + f);
    db::Transaction t(db);
    db.createTable(name, operatorColumns());
    insertOperator(db, name, operatorName, password, kind);
    t.commit();
}

bool operatorExists(db::Database& db, const QString& company, const QString& operatorName) {
    const QString t = db.checkedTable(company);
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE 操作人员=?").arg(t), {operatorName})
               .toInt() > 0;
}

void addOperator(db::Database& db, const QString& company, const QString& operatorName,
                 const QString& password, const QString& kind) {
    insertOperator(db, company, operatorName, password, kind);
}

void changePassword(db::Database& db, const QString& company, const QString& operatorName,
                    const QString& newPassword) {
    const QString t = db.checkedTable(company);
    // Names are compared trimmed, so a row stored with padding spaces is updated too.
    db.exec(QStringLiteral("UPDATE %1 SET 密码=? WHERE Trim(操作人员)=?").arg(t),
            {hashPassword(newPassword), vb::Trim(operatorName)});
}

} // namespace company
