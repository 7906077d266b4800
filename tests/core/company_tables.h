/*
 * Builds the company tables on a database the caller supplies and seeds the one lookup table in
 * it. openTestCompany creates a new database file, installs it as the session's database and only
 * then builds the tables, so it must run before anything reads core::session().Db or DatabasePath.
 * addRegistryRow adds rows to 属性 by position, so it depends on the column order
 * createCompanyTables gives that table.
 */
#pragma once
// The company tables the shared dialogs read, made on a real database file with the columns of the
// company schema, and the registry rows the tests need.
#include "core/session.h"
#include "platform/db/database.h"
#include "platform/os/program.h"

namespace testing_support {

// Each createTable call takes name and type pairs, and their order becomes the column order. That
// order matters where rows are inserted without naming columns, as in 数据类型 below and in
// addRegistryRow.
inline void createCompanyTables(db::Database& db) {
    using db::FieldType;
    // Short aliases keep the column lists readable: T for short text, D for numbers, M for the 备注
    // note columns and Dt for dates.
    const auto T = FieldType::Text, D = FieldType::Double, M = FieldType::Memo, Dt = FieldType::Date;
    // addRegistryRow fills these four columns in this order: table, field, source table, source
    // field.
    db.createTable(QStringLiteral("属性"), {{QStringLiteral("表名"), T},
                                            {QStringLiteral("字段名"), T},
                                            {QStringLiteral("调入表"), T},
                                            {QStringLiteral("调入字段"), T}});
    // The five 类型 columns come first with the same names as in 产品分类; the quantity and price
    // columns are typed as numbers.
    db.createTable(QStringLiteral("产品明细"), {{QStringLiteral("一级类型"), T},
                                                {QStringLiteral("二级类型"), T},
                                                {QStringLiteral("三级类型"), T},
                                                {QStringLiteral("四级类型"), T},
                                                {QStringLiteral("五级类型"), T},
                                                {QStringLiteral("产品名称"), T},
                                                {QStringLiteral("规格型号"), T},
                                                {QStringLiteral("单位"), T},
                                                {QStringLiteral("数量"), D},
                                                {QStringLiteral("单价"), D},
                                                {QStringLiteral("总价"), D},
                                                {QStringLiteral("最低库存量"), D},
                                                {QStringLiteral("备注"), M}});
    // The same five type-level column names as 产品明细, so a category row lines up with a product's
    // type columns.
    db.createTable(QStringLiteral("产品分类"), {{QStringLiteral("一级类型"), T},
                                                {QStringLiteral("二级类型"), T},
                                                {QStringLiteral("三级类型"), T},
                                                {QStringLiteral("四级类型"), T},
                                                {QStringLiteral("五级类型"), T}});
    db.createTable(QStringLiteral("客户资料"), {{QStringLiteral("单位简名"), T},
                                                {QStringLiteral("单位名称"), T},
                                                {QStringLiteral("单位地址"), T},
                                                {QStringLiteral("联系人"), T},
                                                {QStringLiteral("电话号码"), T},
                                                {QStringLiteral("手机号码"), T},
                                                {QStringLiteral("传真号码"), T},
                                                {QStringLiteral("部门"), T},
                                                {QStringLiteral("职务"), T},
                                                {QStringLiteral("开户银行"), T},
                                                {QStringLiteral("帐号"), T},
                                                {QStringLiteral("税号"), T},
                                                {QStringLiteral("邮编"), T},
                                                {QStringLiteral("登记日期"), Dt},
                                                {QStringLiteral("省份"), T},
                                                {QStringLiteral("性质"), T},
                                                {QStringLiteral("备注"), M}});
    db.createTable(QStringLiteral("人事库"), {{QStringLiteral("姓名"), T},
                                              {QStringLiteral("性别"), T},
                                              {QStringLiteral("进厂时间"), Dt},
                                              {QStringLiteral("职务"), T},
                                              {QStringLiteral("电话号码"), T},
                                              {QStringLiteral("手机号码"), T},
                                              {QStringLiteral("部门"), T},
                                              {QStringLiteral("基本工资"), D},
                                              {QStringLiteral("津贴"), D},
                                              {QStringLiteral("学历"), T},
                                              {QStringLiteral("出生日期"), Dt},
                                              {QStringLiteral("备注"), M}});
    // Holds the warehouse names that a registry row can name as a source table and field.
    db.createTable(
        QStringLiteral("仓库档案"),
        {{QStringLiteral("仓库名称"), T}, {QStringLiteral("负责人"), T}, {QStringLiteral("备注"), M}});
    // Only two columns, in this order, because the seeding INSERT below gives values without a
    // column list.
    db.createTable(QStringLiteral("数据类型"),
                   {{QStringLiteral("数据类型"), T}, {QStringLiteral("备注"), M}});
    // Seeds four rows, one per kind name, each with a single-space 备注.
    for (const char* w : {"字符型", "数值型", "日期型", "备注型"})
        db.exec(QStringLiteral("INSERT INTO 数据类型 VALUES (?, ' ')"), {QString::fromUtf8(w)});
}

// Opens a fresh company database in the data folder as `core::session().Db`, with the tables above.
inline db::Database& openTestCompany(const QString& dataPath,
                                     const QString& company = QStringLiteral("甲公司")) {
    // The file name is dataPath, then the company, then a fixed suffix, with no separator added.
    // For example "/tmp/DATA/" with "甲公司" gives "/tmp/DATA/甲公司进销存数据.mdb", so dataPath must end
    // with "/".
    auto& s = core::session();
    s.Db = db::Database::open(dataPath + company + QStringLiteral("进销存数据.mdb"), os::databasePassword(),
                              db::Database::Mode::CreateNew);
    // The path is read back from the opened database rather than taken from the string built
    // above.
    s.DatabasePath = s.Db->path();
    createCompanyTables(*s.Db);
    // The reference stays valid only while the session keeps this database in s.Db.
    return *s.Db;
}

inline void addRegistryRow(db::Database& db, const QString& table, const QString& field,
                           const QString& source, const QString& sourceField) {
    // The INSERT names no columns, so the arguments land in 表名, 字段名, 调入表, 调入字段 in that order.
    db.exec(QStringLiteral("INSERT INTO 属性 VALUES (?, ?, ?, ?)"), {table, field, source, sourceField});
}

} // namespace testing_support
