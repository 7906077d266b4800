#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;

namespace {
struct DbFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("测试.mdb")); }
    std::unique_ptr<Database> make() {
        auto d = Database::open(path(), QStringLiteral("384961"), Database::Mode::OpenOrCreate);
        d->createTable(QStringLiteral("产品"), {{QStringLiteral("名称"), FieldType::Text},
                                                {QStringLiteral("数量"), FieldType::Double},
                                                {QStringLiteral("日期"), FieldType::Date},
                                                {QStringLiteral("备注"), FieldType::Memo},
                                                {QStringLiteral("级别"), FieldType::Long}});
        return d;
    }
};
} // namespace

TEST_F(DbFixture, FileOpensOnlyWithItsPassword) {
    make().reset();
    EXPECT_NO_THROW(Database::open(path(), QStringLiteral("384961")));
    try {
        Database::open(path(), QStringLiteral("wrong"));
        FAIL() << "opened with a wrong password";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), NotValidPassword);
    }
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("SQLite format")); // encrypted on disk
}

TEST_F(DbFixture, MissingFileOrFolderIsReported) {
    EXPECT_THROW(Database::open(path(), QStringLiteral("x")), DbError);
    EXPECT_THROW(Database::open(dir.filePath(QStringLiteral("no/such.mdb")), QStringLiteral("x"),
                                Database::Mode::OpenOrCreate),
                 DbError);
}

TEST_F(DbFixture, TablesKeepColumnOrderAndTypes) {
    auto d = make();
    d->createTable(QStringLiteral("第二"), {{QStringLiteral("a"), FieldType::Text}});
    EXPECT_EQ(d->tables(), (QStringList{QStringLiteral("产品"), QStringLiteral("第二")}));
    const ColumnList cols = d->columns(QStringLiteral("产品"));
    ASSERT_EQ(cols.size(), 5u);
    const FieldType expected[] = {FieldType::Text, FieldType::Double, FieldType::Date, FieldType::Memo,
                                  FieldType::Long};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cols[i].type, expected[i]) << i;
    EXPECT_TRUE(d->hasTable(QStringLiteral("第二")));
    EXPECT_FALSE(d->hasTable(QStringLiteral("第三")));
}

TEST_F(DbFixture, ValuesAreBoundAndReadBackTyped) {
    auto d = make();
    const QString hostile = QStringLiteral("x'); DROP TABLE 产品; --");
    d->exec(QStringLiteral("INSERT INTO 产品 VALUES (?,?,?,?,?)"),
            {hostile, 2.5, QDate(2026, 3, 5), QStringLiteral("0012"), 7});
    const auto rows = d->rows(QStringLiteral("SELECT * FROM 产品"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), hostile);
    EXPECT_EQ(rows[0][2].toDate(), QDate(2026, 3, 5));
    EXPECT_EQ(rows[0][3].toString(), QStringLiteral("0012")); // text stays text
    EXPECT_EQ(
        d->scalar(QStringLiteral("SELECT count(*) FROM 产品 WHERE 名称=?"), {hostile.toUpper()}).toInt(), 1)
        << "text compares ignore case";
}

TEST_F(DbFixture, JetFunctionsInsideStatements) {
    auto d = make();
    d->exec(QStringLiteral("INSERT INTO 产品 (名称, 数量, 日期) VALUES (?,?,?)"),
            {QStringLiteral("  螺丝  "), 2.675, QDate(2026, 3, 5)});
    const auto r =
        d->rows(QStringLiteral("SELECT Trim(名称), Len(名称), Left(Trim(名称),1), Year(日期), Month(日期), "
                               "Format(数量,'0.00'), CDbl('12'), Val('12abc'), Format(日期,'yyyymmdd') "
                               "FROM 产品"))[0];
    EXPECT_EQ(r[0].toString(), QStringLiteral("螺丝"));
    EXPECT_EQ(r[1].toInt(), 6);
    EXPECT_EQ(r[2].toString(), QStringLiteral("螺"));
    EXPECT_EQ(r[3].toInt(), 2026);
    EXPECT_EQ(r[4].toInt(), 3);
    EXPECT_EQ(r[5].toString(), QStringLiteral("2.68"));
    EXPECT_DOUBLE_EQ(r[6].toDouble(), 12);
    EXPECT_DOUBLE_EQ(r[7].toDouble(), 12);
    EXPECT_EQ(r[8].toString(), QStringLiteral("20260305"));
}

TEST_F(DbFixture, RecordsetMovesAddsChangesAndDeletes) {
    auto d = make();
    for (int i = 1; i <= 3; ++i)
        d->exec(QStringLiteral("INSERT INTO 产品 (名称, 数量) VALUES (?,?)"),
                {QStringLiteral("p%1").arg(i), i});
    Recordset rs = d->table(QStringLiteral("产品"));
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.fieldCount(), 5);
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("名称")).toString(), QStringLiteral("p3"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());

    rs.moveFirst();
    rs.moveNext();
    const qint64 id = rs.rowId();
    rs.edit();
    rs.setValue(QStringLiteral("数量"), 20.0);
    rs.update();
    EXPECT_DOUBLE_EQ(d->scalar(QStringLiteral("SELECT 数量 FROM 产品 WHERE rowid=?"), {id}).toDouble(), 20.0);

    rs.addNew();
    rs.setValue(0, QStringLiteral("p4"));
    rs.update();
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("p4"));

    rs.moveToRowId(id);
    rs.deleteCurrent();
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM 产品")).toInt(), 3);

    d->exec(QStringLiteral("INSERT INTO 产品 (名称) VALUES ('p5')"));
    rs.moveFirst();
    const qint64 keep = rs.rowId();
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.rowId(), keep);
}

TEST_F(DbFixture, IdentifiersAreCheckedAndQuoted) {
    auto d = make();
    EXPECT_EQ(d->checkedTable(QStringLiteral("产品")), QStringLiteral("\"产品\""));
    EXPECT_THROW(d->checkedTable(QStringLiteral("产品; DROP TABLE 产品")), DbError);
    EXPECT_THROW(d->checkedColumn(QStringLiteral("产品"), QStringLiteral("价格")), DbError);
    EXPECT_EQ(Database::quote(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

TEST_F(DbFixture, TransactionIsAllOrNothing) {
    auto d = make();
    try {
        Transaction t(*d);
        d->exec(QStringLiteral("INSERT INTO 产品 (名称) VALUES ('a')"));
        d->exec(QStringLiteral("INSERT INTO 没有的表 VALUES (1)"));
        t.commit();
    } catch (const DbError&) {
    }
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM 产品")).toInt(), 0);
}

TEST_F(DbFixture, ConsistentCopyOpensWithTheSamePassword) {
    auto d = make();
    d->exec(QStringLiteral("INSERT INTO 产品 (名称) VALUES ('a')"));
    const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
    d->backupTo(copy);
    d->exec(QStringLiteral("INSERT INTO 产品 (名称) VALUES ('b')"));
    d->backupTo(copy); // replaces the earlier copy
    auto c = Database::open(copy, QStringLiteral("384961"));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM 产品")).toInt(), 2);
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral(".part")));
}

TEST_F(DbFixture, StatementsOverASecondFile) {
    auto d = make();
    const QString other = dir.filePath(QStringLiteral("other.mdb"));
    {
        auto o = Database::open(other, QStringLiteral("384961"), Database::Mode::CreateNew);
        o->createTable(QStringLiteral("t"), {{QStringLiteral("名称"), FieldType::Text}});
        o->exec(QStringLiteral("INSERT INTO t VALUES ('x')"));
    }
    d->attach(other, QStringLiteral("x"), QStringLiteral("384961"));
    d->exec(QStringLiteral("INSERT INTO 产品 (名称) SELECT 名称 FROM x.t"));
    d->detach(QStringLiteral("x"));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT 名称 FROM 产品")).toString(), QStringLiteral("x"));
}
