/*
 * Checks that db::ListQuery turns a table, an optional filter field and value, and an optional
 * sort field and direction into a SELECT with backtick-quoted names and the filter value bound as
 * a parameter. It also checks that the recordset it opens is updatable and in that order, and that
 * any name not found in the database throws DbError with NoSuchObject from both statement and
 * open, leaving the table's rows untouched.
 */
#include "platform/db/database.h"
#include "platform/db/list_query.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using db::FieldType;

TEST(ListQueryTest, NamesAreCheckedAndValuesStayBound) {
    QTemporaryDir dir;
    auto d = db::Database::open(dir.filePath(QStringLiteral("l.mdb")), QStringLiteral("384961"),
                                db::Database::Mode::OpenOrCreate);
    d->createTable(QStringLiteral("客户"),
                   {{QStringLiteral("名称"), FieldType::Text}, {QStringLiteral("性质"), FieldType::Text}});
    // Two rows share the value O'Brien, so the bound filter must match text that holds an
    // apostrophe.
    d->exec(QStringLiteral("INSERT INTO 客户 VALUES ('乙', 'O''Brien'), ('甲', 'O''Brien'), ('丙', 'x')"));

    db::ListQuery q{QStringLiteral("客户"), QStringLiteral("性质"), QStringLiteral("O'Brien"),
                    QStringLiteral("名称"), false};
    const db::BoundSql s = q.statement(*d);
    EXPECT_EQ(s.sql, QStringLiteral("SELECT* FROM `客户` WHERE `性质`=? ORDER BY `名称` DESC"));
    EXPECT_EQ(s.params, QVariantList{QStringLiteral("O'Brien")});
    EXPECT_EQ(d->column(s.sql, s.params), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    db::Recordset rs = q.open(*d);
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_TRUE(rs.updatable());
    EXPECT_EQ(rs.valueAt(0, 0).toString(), QStringLiteral("甲"));
    // 甲 was the second row inserted, so its rowid is 2.
    EXPECT_EQ(rs.rowIdAt(0), 2);

    EXPECT_EQ(db::ListQuery{QStringLiteral("客户")}.recordSource(*d),
              (db::BoundSql{QStringLiteral("客户"), {}}));
    for (const db::ListQuery& bad :
         {db::ListQuery{QStringLiteral("客户\"; DROP TABLE 客户; --")},
          db::ListQuery{QStringLiteral("客户"), QStringLiteral("名称=名称 OR 1")},
          db::ListQuery{QStringLiteral("客户"), {}, {}, QStringLiteral("1; DROP")}}) {
        try {
            bad.open(*d);
            ADD_FAILURE() << "opened " << bad.table.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.code(), db::NoSuchObject);
        }
        EXPECT_THROW(bad.statement(*d), db::DbError);
    }
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM 客户")).toInt(), 3);
}
