/*
 * Tests the pick-list helpers against one company's database, seeded in SetUp with store names,
 * partners of several kinds and one product row. Covered are listing distinct or memo values,
 * filtering partners by kind, refusing names the database does not hold, choosing the value to
 * write from typed text or a selected entry, reading answers to the number prompt, and picking the
 * window that adds rows. Every test reads the same seed rows. Most tests run a table of cases in a
 * loop and tag each failure with the case's description.
 */
#include "dialogs/input_source.h"
#include "dialogs/pick_list.h"
#include "platform/vb/vb.h"
#include "tests/support/program_fixture.h"

using namespace core;
using namespace dialogs;

namespace {

class PickListTest : public testing_support::ProgramFolderTest {
  protected:
    // The store names include a blank, an empty string, a duplicate and a padded name, so the
    // distinct list must come out as exactly three names. Each of these six rows gets the same
    // memo text, while the NULL-name row added next gets no memo, so the memo case expects six
    // copies.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲公司"), CommercialKind);
        db = session().Db.get();
        for (const char* name : {"主仓库", " ", "分仓", "", "主仓库", " 西仓 "})
            db->exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称, 备注) VALUES (?, ?)"),
                     {QString::fromUtf8(name), QStringLiteral("同一说明")});
        db->exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称) VALUES (NULL)"));
        // Two of the four partners are suppliers, so filtering by 供货单位 expects two names and no
        // filter expects all four.
        addPartner("甲供应", "供货单位");
        addPartner("乙客户", "销货单位");
        addPartner("丙供应", "供货单位");
        addPartner("丁其他", "其他单位");
        // The single product row gives a Double field (数量) for the number cases and the unit 'ABC'
        // for the case-insensitive match of "abc".
        db->exec(QStringLiteral("INSERT INTO 产品明细 (产品名称, 单位, 数量) VALUES ('螺丝', 'ABC', 5)"));
    }
    void addPartner(const char* name, const char* kind) {
        db->exec(QStringLiteral("INSERT INTO 客户资料 (单位名称, 性质) VALUES (?, ?)"),
                 {QString::fromUtf8(name), QString::fromUtf8(kind)});
    }
    // Borrowed from session().Db, which is set in SetUp after the company is opened.
    db::Database* db = nullptr;
};

} // namespace

TEST_F(PickListTest, ListsDistinctTrimmedValuesWithoutBlanks_EveryRowOfAMemoField_PartnersByKind) {
    struct Case {
        const char* what;
        QString table, field;
        std::optional<QString> kind;
        QStringList expected;
    };
    const Case cases[] = {
        {"blank, empty and null values are left out, duplicates once, trimmed, ascending",
         QStringLiteral("仓库档案"),
         QStringLiteral("仓库名称"),
         std::nullopt,
         {QStringLiteral("主仓库"), QStringLiteral("分仓"), QStringLiteral("西仓")}},
        {"a Memo field lists every row's value, duplicates included", QStringLiteral("仓库档案"),
         QStringLiteral("备注"), std::nullopt, QStringList(6, QStringLiteral("同一说明"))},
        {"suppliers only",
         QStringLiteral("客户资料"),
         QStringLiteral("单位名称"),
         QStringLiteral("供货单位"),
         {QStringLiteral("丙供应"), QStringLiteral("甲供应")}},
        {"no partner has the kind 全部单位",
         QStringLiteral("客户资料"),
         QStringLiteral("单位名称"),
         QStringLiteral("全部单位"),
         {}},
        {"all partners",
         QStringLiteral("客户资料"),
         QStringLiteral("单位名称"),
         std::nullopt,
         {QStringLiteral("丁其他"), QStringLiteral("丙供应"), QStringLiteral("乙客户"),
          QStringLiteral("甲供应")}},
    };
    for (const Case& c : cases) {
        QStringList got = PickListValues(*db, c.table, c.field, c.kind);
        QStringList expected = c.expected;
        // Memo results are compared in the order they come back. For distinct fields, both sides
        // are sorted first, so for example {西仓, 主仓库, 分仓} against {主仓库, 分仓, 西仓} still compares
        // equal.
        if (!c.field.contains(QStringLiteral("备注"))) {
            // distinct values come in the engine's ascending order; the test does not fix that order
            got.sort();
            expected.sort();
        }
        EXPECT_EQ(got, expected) << c.what;
    }
    // PartnerKindOf is expected to drop the leading space and the "(&Z)" accelerator suffix, and
    // to leave a plain kind unchanged.
    EXPECT_EQ(PartnerKindOf(QStringLiteral(" 供货单位(&Z)")), QStringLiteral("供货单位"));
    EXPECT_EQ(PartnerKindOf(QStringLiteral("全部单位")), QStringLiteral("全部单位"));
}

// Byte order would give B, a, c. Ignoring case gives a, B, c, and the repeated 'c' appears once.
TEST_F(PickListTest, DistinctValuesComeInAscendingOrderIgnoringCase) {
    db->exec(QStringLiteral("INSERT INTO 人事库 (姓名) VALUES ('c'), ('B'), ('a'), ('c')"));
    EXPECT_EQ(PickListValues(*db, QStringLiteral("人事库"), QStringLiteral("姓名")),
              (QStringList{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c")}));
}

// An unknown table and a field text that carries a quote and a FROM clause must both throw DbError
// instead of returning rows.
TEST_F(PickListTest, NamesThatTheDatabaseDoesNotHoldAreRefused) {
    EXPECT_THROW(PickListValues(*db, QStringLiteral("没有的表"), QStringLiteral("仓库名称")), db::DbError);
    EXPECT_THROW(PickListValues(*db, QStringLiteral("仓库档案"), QStringLiteral("仓库名称\" FROM 属性 --")),
                 db::DbError);
    EXPECT_EQ(pickSourceState(*db, QStringLiteral("没有的表")), PickSourceState::Missing);
    // The padded name is expected to be trimmed before the lookup. 人事库 gets no rows in SetUp, so
    // it counts as Empty, while the seeded 仓库档案 counts as Filled.
    EXPECT_EQ(pickSourceState(*db, QStringLiteral(" 人事库 ")), PickSourceState::Empty);
    EXPECT_EQ(pickSourceState(*db, QStringLiteral("仓库档案")), PickSourceState::Filled);
}

TEST_F(PickListTest, RulesOfChoosing) {
    struct Case {
        const char* what;
        QString table, field, typed;
        std::optional<QString> entry;
        bool asTyped;
        // An empty optional means PickedValue writes nothing at all. That is different from an
        // empty value.
        std::optional<QVariant> expected;
    };
    const QString store = QStringLiteral("仓库档案"), storeName = QStringLiteral("仓库名称");
    const Case cases[] = {
        {"an empty search box lets the selected entry through", store, storeName, QStringLiteral("  "),
         QStringLiteral("分仓"), false, QVariant(QStringLiteral("分仓"))},
        {"an empty search box and no selected entry write nothing", store, storeName, QString(), std::nullopt,
         false, std::nullopt},
        {"typed text wins over the selected entry", store, storeName, QStringLiteral("主仓库"),
         QStringLiteral("分仓"), false, QVariant(QStringLiteral("主仓库"))},
        {"a typed value the table does not hold writes nothing", store, storeName, QStringLiteral("东仓"),
         std::nullopt, false, std::nullopt},
        {"the lookup is made with the untrimmed text", store, storeName, QStringLiteral("主仓库 "),
         std::nullopt, false, std::nullopt},
        {"a text taken as typed is written as it is", store, storeName, QStringLiteral("东仓 "), std::nullopt,
         true, QVariant(QStringLiteral("东仓 "))},
        {"a Double field takes the leading number", QStringLiteral("产品明细"), QStringLiteral("数量"),
         QStringLiteral("12abc"), std::nullopt, false, QVariant(12.0)},
        {"a Double field without a leading number gives 0", QStringLiteral("产品明细"),
         QStringLiteral("数量"), QStringLiteral("abc"), std::nullopt, false, QVariant(0.0)},
        {"a Double field takes groups of thousands", QStringLiteral("产品明细"), QStringLiteral("数量"),
         QStringLiteral("1,500.50"), std::nullopt, false, QVariant(1500.5)},
        {"a Double field takes full-width forms", QStringLiteral("产品明细"), QStringLiteral("数量"),
         QStringLiteral("１２．５"), std::nullopt, false, QVariant(12.5)},
        {"a Double field whose number cannot be read writes nothing", QStringLiteral("产品明细"),
         QStringLiteral("数量"), QStringLiteral("1,00"), std::nullopt, false, std::nullopt},
        {"text is compared ignoring case", QStringLiteral("产品明细"), QStringLiteral("单位"),
         QStringLiteral("abc"), std::nullopt, false, QVariant(QStringLiteral("abc"))},
        {"a typed type word is looked up in 数据类型", TypeListSource, QStringLiteral("数据类型"),
         QStringLiteral("数值型"), std::nullopt, false, QVariant(QStringLiteral("数值型"))},
        {"a type word that is not one writes nothing", TypeListSource, QStringLiteral("数据类型"),
         QStringLiteral("整数型"), std::nullopt, false, std::nullopt},
        {"a missing table writes nothing", QStringLiteral("没有的表"), storeName, QStringLiteral("主仓库"),
         std::nullopt, false, std::nullopt},
        {"a missing field writes nothing", store, QStringLiteral("没有的字段"), QStringLiteral("主仓库"),
         std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = PickedValue(*db, c.table, c.field, c.typed, c.entry,
                                     c.asTyped ? TypedText::AsTyped : TypedText::LookedUp);
        // ASSERT stops the case here when only one side has a value, so the dereferences below
        // never touch an empty optional.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(*got, *c.expected) << c.what;
            // Types are checked as well as values, so a string "12" could not stand in for the
            // double 12.0.
            EXPECT_EQ(got->typeId(), c.expected->typeId()) << c.what;
        }
    }
}

// The word that keeps the list open on a typed number it cannot read; other fields and texts pass.
TEST_F(PickListTest, ANumberThatCannotBeReadIsRefusedWithAWord) {
    // The refusal word is built from the trimmed text, so " 1,00 " becomes "1,00". A readable
    // "1,000", a blank text and a field that is not Double (单位) all give an empty word.
    const QString products = QStringLiteral("产品明细"), quantity = QStringLiteral("数量");
    EXPECT_EQ(PickedNumberRefusal(*db, products, quantity, QStringLiteral(" 1,00 ")),
              vb::UnreadableNumberText.arg(QStringLiteral("1,00")));
    EXPECT_EQ(PickedNumberRefusal(*db, products, quantity, QStringLiteral("1,000")), QString());
    EXPECT_EQ(PickedNumberRefusal(*db, products, quantity, QStringLiteral("  ")), QString());
    EXPECT_EQ(PickedNumberRefusal(*db, products, QStringLiteral("单位"), QStringLiteral("1,00")), QString());
}

// What the number prompt's answer gives, typed as an input method gives it.
TEST(NumberAnswerTest, TypedAnswersTable) {
    using K = NumberAnswer::Kind;
    // A missing answer stands for a cancelled prompt. For refused and cancelled answers the value
    // is expected to be 0.
    const struct {
        std::optional<QString> answer;
        K kind;
        double value;
    } cases[] = {
        {QStringLiteral("1,000"), K::Number, 1000}, {QStringLiteral("１２．５"), K::Number, 12.5},
        {QStringLiteral("－0.7"), K::Number, -0.7}, {QStringLiteral("2.35箱"), K::Number, 2.35},
        {QStringLiteral("1,00"), K::Refused, 0},    {QStringLiteral("12,5"), K::Refused, 0},
        {QStringLiteral("abc"), K::Refused, 0},     {QStringLiteral("1e309"), K::Refused, 0},
        {QStringLiteral(" "), K::Cancelled, 0},     {std::nullopt, K::Cancelled, 0},
    };
    for (const auto& c : cases) {
        const NumberAnswer a = ReadNumberAnswer(c.answer);
        // Cancelled cases are labelled "(cancel)" in failure messages, because they have no text
        // to print.
        EXPECT_EQ(a.kind, c.kind) << c.answer.value_or("(cancel)").toStdString();
        EXPECT_DOUBLE_EQ(a.value, c.value) << c.answer.value_or("(cancel)").toStdString();
    }
}

TEST_F(PickListTest, WindowThatAddsRowsDiffersBetweenTheEmptyTableOfferAndTheButton) {
    struct Case {
        QString table;
        AddRowsWindow offer, button;
    };
    const Case cases[] = {
        {QStringLiteral("人事库"), AddRowsWindow::TableBrowser, AddRowsWindow::TableBrowser},
        {QStringLiteral("客户资料"), AddRowsWindow::TableBrowser, AddRowsWindow::TableBrowser},
        {QStringLiteral("开户银行"), AddRowsWindow::TableBrowser, AddRowsWindow::TableBrowser},
        {QStringLiteral("产品明细"), AddRowsWindow::TableBrowser, AddRowsWindow::ProductCatalogue},
        {QStringLiteral("应付帐款结算方式"), AddRowsWindow::None, AddRowsWindow::TableBrowser},
        {QStringLiteral("应收帐款结算方式"), AddRowsWindow::None, AddRowsWindow::TableBrowser},
        {QStringLiteral("用户自建_样品"), AddRowsWindow::None, AddRowsWindow::None},
    };
    for (const Case& c : cases) {
        // A second argument of true asks about the offer made for an empty table, and false asks
        // about the button. 产品明细 and the two settlement-method tables are the cases where the two
        // answers differ.
        EXPECT_EQ(AddRowsWindowFor(c.table, true), c.offer) << c.table.toStdString();
        EXPECT_EQ(AddRowsWindowFor(c.table, false), c.button) << c.table.toStdString();
    }
    // The table name is expected to be trimmed before it is put into the question.
    EXPECT_EQ(EmptySourceQuestion(QStringLiteral(" 人事库 ")),
              QStringLiteral("“基础资料”里没有《人事库》数据现在设置吗？"));
}
