/*
 * Tests, without any dialog, the functions behind the designer and the picker: reading the
 * field-count answer, preparing the scratch field-design file, checking a design, checking a new
 * table name, and creating, listing and dropping user tables. Tests that need no database use
 * plain TEST, and the rest open a commercial company through the fixture.
 */
#include "core/session.h"
#include "masterdata/user_tables.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_text.h"

using namespace masterdata;

namespace {

class UserTablesTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲"), core::CommercialKind);
    }
    db::Database& db() { return *core::session().Db; }
};

// A nullptr entry becomes a null QVariant, standing for an empty cell, as distinct from an empty
// string.
QVariantList texts(std::initializer_list<const char*> values) {
    QVariantList out;
    for (const char* v : values)
        out << (v ? QVariant(QString::fromUtf8(v)) : QVariant());
    return out;
}

// A blank answer is Silent. A leading number is cut to an integer ("2.5" gives 2, "12abc" gives
// 12). "0.5", "30.5", non-numbers and values outside 1 to 30 are Refused.
TEST(FieldCountTest, AnswersToTheFieldCountQuestion) {
    using K = FieldCount::Kind;
    const struct {
        const char* answer;
        K kind;
        int count;
    } cases[] = {
        {"", K::Silent, 0},     {"   ", K::Silent, 0},   {"1", K::Count, 1},      {"30", K::Count, 30},
        {" 12 ", K::Count, 12}, {"2.5", K::Count, 2},    {"1.9", K::Count, 1},    {"12abc", K::Count, 12},
        {"0", K::Refused, 0},   {"31", K::Refused, 0},   {"-2", K::Refused, 0},   {"abc", K::Refused, 0},
        {"0.5", K::Refused, 0}, {"30.5", K::Refused, 0}, {"字段", K::Refused, 0},
    };
    for (const auto& c : cases) {
        const FieldCount f = ReadFieldCount(QString::fromUtf8(c.answer));
        EXPECT_EQ(f.kind, c.kind) << c.answer;
        // count is only meaningful for Count.
        if (c.kind == K::Count) {
            EXPECT_EQ(f.count, c.count) << c.answer;
        }
    }
}

// The scratch file does not exist before first use. Preparing it for 30 fields makes 30 text
// columns with null cells, and it will not open under a wrong password. Preparing it again for 5
// drops the earlier 12-field contents, leaving only the design table with five columns and two
// empty rows.
TEST_F(UserTablesTest, ScratchFileIsMadeOnFirstUseProtectedAndRebuiltWithTheNewCount) {
    const QString path = dataPath() + QStringLiteral("数据库字段表.mdb");
    ASSERT_FALSE(os::fileExists(path));
    {
        auto scratch = PrepareFieldDesign(dataPath(), 30);
        EXPECT_TRUE(os::fileExists(path));
        const db::ColumnList cols = scratch->columns(FieldDesignTable);
        ASSERT_EQ(cols.size(), 30u);
        EXPECT_EQ(cols.front().name, QStringLiteral("字段1"));
        EXPECT_EQ(cols.back().name, QStringLiteral("字段30"));
        for (const auto& c : cols)
            EXPECT_EQ(c.type, db::FieldType::Text);
        const FieldDesignCells cells = ReadFieldDesign(*scratch);
        EXPECT_EQ(cells.names.size(), 30);
        for (int k = 0; k < 30; ++k)
            EXPECT_TRUE(cells.names[k].isNull() && cells.types[k].isNull());
    }
    EXPECT_THROW(db::Database::open(path, QStringLiteral("not-the-password")), db::DbError);

    PrepareFieldDesign(dataPath(), 12)->exec(QStringLiteral("UPDATE 新建表字段数 SET 字段12='x'"));
    auto scratch = PrepareFieldDesign(dataPath(), 5);
    EXPECT_EQ(scratch->tables(), QStringList{FieldDesignTable});
    EXPECT_EQ(testing_support::layoutText(scratch->columns(FieldDesignTable)),
              QStringLiteral("字段1 T,字段2 T,字段3 T,字段4 T,字段5 T"));
    EXPECT_EQ(testing_support::rowsText(*scratch, FieldDesignTable),
              QStringList({QStringLiteral("||||"), QStringLiteral("||||")}));
}

// Type words map to column kinds: 字符型 to T, 数值型 to D, 日期型 to A and 备注型 to M. Names are trimmed,
// and parentheses, dots and full-width punctuation are accepted.
TEST(FieldDesignTest, DesignsAcceptedWithTheirColumns) {
    const struct {
        QVariantList names, types;
        const char* layout;
    } cases[] = {
        {texts({"编号", "名称", "数量"}), texts({"字符型", "字符型", "数值型"}), "编号 T,名称 T,数量 D"},
        {texts({" 编号 ", "日期", "说明"}), texts({"字符型", "日期型", "备注型"}), "编号 T,日期 A,说明 M"},
        {texts({"a(1)", "b.c", "金额！"}), texts({"数值型", "数值型", "数值型"}), "a(1) D,b.c D,金额！ D"},
    };
    for (const auto& c : cases) {
        const DesignCheck check = CheckFieldDesign({c.names, c.types});
        EXPECT_TRUE(check.ok()) << check.refusal.toStdString();
        EXPECT_EQ(testing_support::layoutText(check.columns), QString::fromUtf8(c.layout));
    }
    // A name of exactly MaxNameLength characters is accepted.
    const QString longest(MaxNameLength, QChar(u'长'));
    EXPECT_TRUE(CheckFieldDesign({{longest}, texts({"字符型"})}).ok());
}

// An empty design or a null name refuses with field -1, while a blank name points at its own
// field. Type words are not trimmed. Repeated names are compared ignoring case and surrounding
// spaces. Only type refusals point at the types row, and every refusal leaves columns empty.
TEST(FieldDesignTest, DesignsRefusedWithTheFieldToGoTo) {
    const QString noName = QStringLiteral("请正确输入字段的名称！");
    const QString repeated = QStringLiteral("请检查您所输入的“字段名称”是否重复！");
    const QString badCharacter =
        QStringLiteral("字段名称中不能有方括号、引号或控制字符，请重新输入字段的名称！");
    const QString tooLong = QStringLiteral("字段名称不能超过64个字，请重新输入字段的名称！");
    const QString typeWords =
        QStringLiteral("请正确选择“字段类型”如：\r   字符型\r   数值型\r   日期型\r   备注型");
    const QVariantList threeTypes = texts({"字符型", "字符型", "字符型"});
    const struct {
        QVariantList names, types;
        QString refusal;
        int field;
    } cases[] = {
        {{}, {}, noName, -1},
        {texts({"编号", nullptr, "数量"}), threeTypes, noName, -1},
        {texts({"编号", " ", "数量"}), threeTypes, noName, 1},
        {texts({"编号", "名称", "数量"}), texts({"字符型", "字符型", nullptr}), typeWords, 2},
        {texts({"编号", "名称", "数量"}), texts({"字符型", " 字符型", "数值型"}), typeWords, 1},
        {texts({"编号", "名称", "数量"}), texts({"字符型", "整数型", "数值型"}), typeWords, 1},
        {texts({"编号", "名称", "编号"}), threeTypes, repeated, 2},
        {texts({"编号", "Name", " name "}), threeTypes, repeated, 2},
        {texts({"编号", "a]b", "c"}), threeTypes, badCharacter, 1},
        {texts({"a[b", "x", "c"}), threeTypes, badCharacter, 0},
        {texts({"编号", "a\"b", "c"}), threeTypes, badCharacter, 1},
        {texts({"编号", "a'b", "c"}), threeTypes, badCharacter, 1},
        {texts({"编号", "a`b", "c"}), threeTypes, badCharacter, 1},
        {texts({"编号", "a\nb", "c"}), threeTypes, badCharacter, 1},
        {texts({"编号", "a\tb", "c"}), threeTypes, badCharacter, 1},
        {{QStringLiteral("编号"), QString(MaxNameLength + 1, QChar(u'长')), QStringLiteral("c")},
         threeTypes,
         tooLong,
         1},
        {texts({"编号", "rowid", "c"}), threeTypes,
         QStringLiteral("“rowid”是系统保留的名称，请重新输入字段的名称！"), 1},
        {texts({"编号", "x", "OID"}), threeTypes,
         QStringLiteral("“OID”是系统保留的名称，请重新输入字段的名称！"), 2},
    };
    for (const auto& c : cases) {
        const DesignCheck check = CheckFieldDesign({c.names, c.types});
        // The second name labels failures, because most cases differ there.
        const std::string at = c.names.value(1).toString().toStdString();
        EXPECT_EQ(check.refusal, c.refusal) << at;
        EXPECT_EQ(check.field, c.field) << at;
        EXPECT_EQ(check.row == DesignCheck::Row::Types, c.refusal == typeWords) << at;
        EXPECT_TRUE(check.columns.empty());
    }
}

// An empty result means the name is accepted. The existing-table check trims the reply, and 59
// characters are accepted where 60 are refused.
TEST_F(UserTablesTest, NewTableNamesRefused) {
    CreateUserTable(db(), UserTableName(QStringLiteral("商品")),
                    {{QStringLiteral("编号"), db::FieldType::Text}});
    const QString badCharacter =
        QStringLiteral("新建表的名称中不能有方括号、引号或控制字符，请重新输入新建表名称！");
    const struct {
        QString reply;
        QString refusal;
    } cases[] = {
        {QString(), QStringLiteral("请正确输入“新建表的名称”！")},
        {QStringLiteral("   "), QStringLiteral("请正确输入“新建表的名称”！")},
        {QStringLiteral("商品"), QStringLiteral("已有此表，请重新输入新建表名称！")},
        {QStringLiteral(" 商品 "), QStringLiteral("已有此表，请重新输入新建表名称！")},
        {QStringLiteral("x] ; DROP TABLE 产品明细; --"), badCharacter},
        {QStringLiteral("a\"b"), badCharacter},
        {QStringLiteral("a'b"), badCharacter},
        {QStringLiteral("a\rb"), badCharacter},
        {QString(60, QChar(u'长')), QStringLiteral("新建表的名称不能超过59个字，请重新输入新建表名称！")},
        {QStringLiteral("车辆"), QString()},
        {QString(59, QChar(u'长')), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewTableNameRefusal(db(), c.reply), c.refusal) << c.reply.toStdString();
}

// Each type word creates its column kind, and a row written to the table reads back. Only tables
// starting with the prefix are listed, so "旧用户自建_表" is not. Dropping the same table a second time
// throws DbError.
TEST_F(UserTablesTest, TableOfEachTypeCreatedListedAndDeleted) {
    const DesignCheck check = CheckFieldDesign(
        {texts({"名称", "数量", "日期", "说明"}), texts({"字符型", "数值型", "日期型", "备注型"})});
    ASSERT_TRUE(check.ok());
    CreateUserTable(db(), UserTableName(QStringLiteral(" 商品 ")), check.columns);
    CreateUserTable(db(), UserTableName(QStringLiteral("车辆")),
                    {{QStringLiteral("车号"), db::FieldType::Text}});
    // Names that only look alike are not user-built tables.
    db().createTable(QStringLiteral("旧用户自建_表"), {{QStringLiteral("a"), db::FieldType::Text}});

    EXPECT_EQ(testing_support::layoutText(db().columns(QStringLiteral("用户自建_商品"))),
              QStringLiteral("名称 T,数量 D,日期 A,说明 M"));
    db().exec(QStringLiteral("INSERT INTO 用户自建_商品 VALUES (?,?,?,?)"),
              {QStringLiteral("螺丝"), 2.5, QDate(2026, 12, 14), QStringLiteral("长文本")});
    EXPECT_EQ(testing_support::rowsText(db(), QStringLiteral("用户自建_商品")),
              QStringList{QStringLiteral("螺丝|2.5|2026-12-14|长文本")});

    EXPECT_EQ(UserTableNames(db()), QStringList({QStringLiteral("商品"), QStringLiteral("车辆")}));
    DropUserTable(db(), QStringLiteral("商品"));
    EXPECT_FALSE(db().hasTable(QStringLiteral("用户自建_商品")));
    EXPECT_EQ(UserTableNames(db()), QStringList{QStringLiteral("车辆")});
    EXPECT_THROW(DropUserTable(db(), QStringLiteral("商品")), db::DbError);
}

} // namespace
