/*
 * Tests the parameter database functions on a fresh database opened in SetUp. Each company becomes
 * a table of its own, with one row per operator holding 单位名称, 操作人员, 密码, 单位属性 and 级别. The tests
 * create companies and operators through the functions, then check login results, password
 * hashing, name validation and case-insensitive lookups, partly by reading the tables back
 * directly.
 */
#include "company/parameter_database.h"
#include "company/password_hash.h"
#include "platform/os/program.h"
#include "tests/support/program_fixture.h"

#include <QDir>

using namespace core;
using namespace company;

namespace {
class ParameterDbTest : public testing_support::ProgramFolderTest {
  protected:
    // Signs in with two empty strings and opens a new parameter database handle for every test.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        signIn(QString(), QString());
        db = openParameterDatabase();
    }
    std::unique_ptr<db::Database> db;
};
} // namespace

// Creating a company makes its table and its folders. The stored password must be a hash that does
// not contain the text given, and the first operator gets 级别 "1".
TEST_F(ParameterDbTest, CompanyIsItsOperatorTableWithAHashedPassword) {
    createCompany(*db, QStringLiteral("甲公司"), QStringLiteral("张三"), QStringLiteral(" 12 "),
                  CommercialKind);
    EXPECT_EQ(companyNames(*db), QStringList{QStringLiteral("甲公司")});
    for (const QString& f : companyFolders(QStringLiteral("甲公司")))
        EXPECT_TRUE(QDir(f).exists()) << f.toStdString();
    const auto rows = db->rows(QStringLiteral("SELECT 单位名称, 操作人员, 密码, 单位属性, 级别 FROM 甲公司"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("甲公司"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("张三"));
    EXPECT_TRUE(isPasswordHash(rows[0][2].toString()));
    EXPECT_FALSE(rows[0][2].toString().contains(QStringLiteral(" 12 ")));
    EXPECT_EQ(rows[0][3].toString(), CommercialKind);
    EXPECT_EQ(rows[0][4].toString(), QStringLiteral("1"));
}

// Passwords are compared exactly, spaces and case included. An all-space password is valid and
// differs from an empty one, and an empty operator name finds no one.
TEST_F(ParameterDbTest, LoginChecksOperatorAndExactPassword) {
    createCompany(*db, QStringLiteral("甲"), QStringLiteral("张三"), QStringLiteral("pw "), IndustrialKind);
    addOperator(*db, QStringLiteral("甲"), QStringLiteral("李四"), QStringLiteral("   "), IndustrialKind);
    const struct {
        const char* op;
        const char* pw;
        LoginCheck::Result result;
    } cases[] = {
        {"张三", "pw ", LoginCheck::Ok},
        {"张三", "pw", LoginCheck::WrongPassword},
        {"张三", "PW ", LoginCheck::WrongPassword},
        {"王五", "pw ", LoginCheck::NoOperator},
        {"", "pw ", LoginCheck::NoOperator},
        {"李四", "   ", LoginCheck::Ok},
        {"李四", "", LoginCheck::WrongPassword},
    };
    for (const auto& c : cases) {
        const LoginCheck r =
            checkLogin(*db, QStringLiteral("甲"), QString::fromUtf8(c.op), QString::fromUtf8(c.pw));
        EXPECT_EQ(r.result, c.result) << c.op << "/" << c.pw;
        if (r.result == LoginCheck::Ok) {
            EXPECT_EQ(r.kind, IndustrialKind);
            EXPECT_EQ(r.level, QStringLiteral("1"));
        }
    }
}

TEST_F(ParameterDbTest, PlainTextPasswordOfAnEarlierVersionIsAcceptedThenHashed) {
    createCompany(*db, QStringLiteral("甲"), QStringLiteral("张三"), QStringLiteral("x"), CommercialKind);
    // The operator name is stored with spaces around it, yet login with the bare name finds this
    // row first, so its password and 级别 "2" decide.
    db->exec(QStringLiteral("INSERT INTO 甲 VALUES ('甲', ' 老王 ', 'old', ?, '2')"), {CommercialKind});
    db->exec(QStringLiteral("INSERT INTO 甲 VALUES ('甲', '老王', 'second', ?, '1')"), {CommercialKind});
    EXPECT_EQ(checkLogin(*db, QStringLiteral("甲"), QStringLiteral("老王"), QStringLiteral("second")).result,
              LoginCheck::WrongPassword)
        << "the first row with the trimmed name is the one tested";
    const LoginCheck ok =
        checkLogin(*db, QStringLiteral("甲"), QStringLiteral("老王"), QStringLiteral("old"));
    EXPECT_EQ(ok.result, LoginCheck::Ok);
    EXPECT_EQ(ok.level, QStringLiteral("2"));
    // The plain-text password stored in the row must have been replaced by a hash during the
    // successful login.
    const QString stored =
        db->scalar(QStringLiteral("SELECT 密码 FROM 甲 WHERE 操作人员=' 老王 '")).toString();
    EXPECT_TRUE(isPasswordHash(stored));
    // A second login shows that the hash written by the first still accepts the same password.
    EXPECT_EQ(checkLogin(*db, QStringLiteral("甲"), QStringLiteral("老王"), QStringLiteral("old")).result,
              LoginCheck::Ok);
}

TEST_F(ParameterDbTest, CompanyNamesThatCannotBeTablesOrFolders) {
    // Refused: path separators, any pair of dots, quotes, square brackets and control characters.
    const char* refused[] = {"a/b", "a\\b", "..", "x..y", "a'b", "a\"b", "[a]", "a]", "a\tb", "a\nb"};
    for (const char* n : refused)
        EXPECT_FALSE(unusableCompanyNameReason(QString::fromUtf8(n)).isEmpty()) << n;
    // A single dot, spaces and full-width brackets are accepted.
    const char* accepted[] = {"甲公司", "A.B 公司", "一（二）"};
    for (const char* n : accepted)
        EXPECT_TRUE(unusableCompanyNameReason(QString::fromUtf8(n)).isEmpty()) << n;

    createCompany(*db, QStringLiteral("Alpha"), QStringLiteral("a"), QStringLiteral("a"), CommercialKind);
    // companyExists ignores case. It also reports MSysObjects and a sqlite_ prefixed name as
    // existing, though no such company was created.
    EXPECT_TRUE(companyExists(*db, QStringLiteral("alpha")));
    EXPECT_TRUE(companyExists(*db, QStringLiteral("MSysObjects")));
    EXPECT_TRUE(companyExists(*db, QStringLiteral("sqlite_x")));
    EXPECT_FALSE(companyExists(*db, QStringLiteral("Beta")));
}

// Operators belong to one company. The same name in two companies keeps separate passwords, and
// operatorExists ignores case while operatorNames keeps the stored spelling.
TEST_F(ParameterDbTest, OperatorsAndPasswords) {
    createCompany(*db, QStringLiteral("甲"), QStringLiteral("张三"), QStringLiteral("a"), CommercialKind);
    createCompany(*db, QStringLiteral("乙"), QStringLiteral("张三"), QStringLiteral("a"), CommercialKind);
    EXPECT_TRUE(operatorExists(*db, QStringLiteral("甲"), QStringLiteral("张三")));
    addOperator(*db, QStringLiteral("甲"), QStringLiteral("Wang"), QStringLiteral("b"), CommercialKind);
    EXPECT_TRUE(operatorExists(*db, QStringLiteral("甲"), QStringLiteral("WANG"))) << "case is ignored";
    EXPECT_EQ(operatorNames(*db, QStringLiteral("甲")),
              (QStringList{QStringLiteral("张三"), QStringLiteral("Wang")}));

    // Changing 张三's password in 甲 must leave Wang in 甲 and 张三 in 乙 still able to log in with
    // theirs.
    changePassword(*db, QStringLiteral("甲"), QStringLiteral("张三"), QStringLiteral("new"));
    EXPECT_EQ(checkLogin(*db, QStringLiteral("甲"), QStringLiteral("张三"), QStringLiteral("new")).result,
              LoginCheck::Ok);
    EXPECT_EQ(checkLogin(*db, QStringLiteral("甲"), QStringLiteral("Wang"), QStringLiteral("b")).result,
              LoginCheck::Ok);
    EXPECT_EQ(checkLogin(*db, QStringLiteral("乙"), QStringLiteral("张三"), QStringLiteral("a")).result,
              LoginCheck::Ok)
        << "the other company's operator keeps his password";
}
