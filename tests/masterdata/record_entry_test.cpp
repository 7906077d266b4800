/*
 * Exercises the checks and writes behind master-data record entry against the fixture's database.
 * Each test builds one Entry per shown field of a table through the entries helper and runs
 * CheckEntries. It then compares the returned message, icon, field and blink flag, or, when the
 * check passes, feeds the values to AddRecord, or to MakeRecordChange and then ChangeRecord with a
 * WriteRecord callback. The field lists passed to CheckEntries, AddRecord, MakeRecordChange and
 * WriteRecord all come from ShownFields, so positions in EntryCheck::values are shown-field
 * indices. Rows the checks compare against are seeded first with fixture helpers such as
 * addProduct, addWarehouse and addPartner.
 */
#include "masterdata/record_change.h"
#include "masterdata/record_entry.h"
#include "tests/masterdata/master_data_fixture.h"

#include <map>

using namespace masterdata;
using masterdata_tests::MasterDataTest;

namespace {

// Fixture helpers that turn a sparse map of shown-field index to typed text into the full entry
// list CheckEntries needs, so each case names only the boxes it fills.
class RecordEntryTest : public MasterDataTest {
  protected:
    // Entries for the shown fields of a table: the given texts by field index, blank elsewhere; date
    // fields take a fixed day.
    std::vector<Entry> entries(const QString& table, const std::map<int, QString>& texts) {
        std::vector<Entry> out;
        // Indices in texts are positions in this shown-field list, not table columns; for Product
        // the category levels are not shown, so index 0 is the product name.
        const auto fields = ShownFields(db(), table);
        for (size_t i = 0; i < fields.size(); ++i) {
            Entry e;
            // A date field ignores the map even if its index is present, so every result carries
            // the same day, which later tests read back from values and stored rows.
            if (fields[i].type == db::FieldType::Date)
                e.date = QDate(2026, 5, 6);
            else if (auto it = texts.find(static_cast<int>(i)); it != texts.end())
                e.text = it->second;
            out.push_back(e);
        }
        return out;
    }
    // Passing rowId turns this into a check for changing that existing row, which is what lets a
    // row keep its own key in the uniqueness cases.
    EntryCheck check(const QString& table, const std::map<int, QString>& texts,
                     std::optional<qint64> rowId = std::nullopt) {
        return CheckEntries(db(), table, ShownFields(db(), table), entries(table, texts), rowId);
    }
    // Reads the first column of the first result row as an integer; used to find the rowid of a
    // seeded row so change checks can name it.
    qint64 rowIdOf(const QString& sql, const QVariantList& params) {
        return db().scalar(sql, params).toLongLong();
    }
};

// Table names passed to ShownFields, CheckEntries and the write functions.
const QString Partner = QStringLiteral("客户资料");
const QString Staff = QStringLiteral("人事库");
const QString Product = QStringLiteral("产品明细");
const QString Warehouse = QStringLiteral("仓库档案");

} // namespace

// A name padded with blanks still resolves to the partner table's 17 shown fields, and Product
// shows 8, from the product name to the memo.
TEST_F(RecordEntryTest, ShownFieldsLeaveOutTheProductCategory) {
    const auto product = ShownFields(db(), Product);
    ASSERT_EQ(product.size(), 8u);
    EXPECT_EQ(product.front().name, QStringLiteral("产品名称"));
    EXPECT_EQ(product.back().name, QStringLiteral("备注"));
    EXPECT_EQ(ShownFields(db(), QStringLiteral(" 客户资料 ")).size(), 17u);
    EXPECT_TRUE(IsRequired(db(), Partner, QStringLiteral("单位名称")));
    EXPECT_FALSE(IsRequired(db(), Partner, QStringLiteral("单位简名")));
}

// Box 1 is the partner's required name, so every case that fills it isolates one other rule.
TEST_F(RecordEntryTest, PartnerEntriesAreCheckedInBoxOrder) {
    const QString name = QStringLiteral("甲方");
    // 120 and 121 characters sit on either side of the length limit; 121 is refused both in box 0
    // and in the memo box 16.
    const QString l120(120, u'字'), l121(121, u'字');
    // Bad characters and lengths are refused with the Error icon and no blink, a missing required
    // value with the Question icon and a blink. Boxes are checked in order and the first bad one
    // decides, so a quote in box 4 is reported before the empty name in box 1.
    struct Case {
        const char* what;
        std::map<int, QString> texts;
        QString message; // empty: accepted
        prompts::Icon icon;
        int field;
        bool blink;
    } cases[] = {
        {"all filled", {{1, name}}, {}, prompts::Icon::None, -1, false},
        {"quote", {{1, name}, {2, QStringLiteral("北京'路")}}, QuoteRefusal, prompts::Icon::Error, 2, false},
        {"120 accepted", {{1, name}, {0, l120}}, {}, prompts::Icon::None, -1, false},
        {"121 refused", {{1, name}, {0, l121}}, LengthRefusal, prompts::Icon::Error, 0, false},
        {"memo 121 refused", {{1, name}, {16, l121}}, LengthRefusal, prompts::Icon::Error, 16, false},
        {"first bad box wins",
         {{1, name}, {0, l121}, {2, QStringLiteral("'")}},
         LengthRefusal,
         prompts::Icon::Error,
         0,
         false},
        {"quote before a missing name",
         {{4, QStringLiteral("'")}},
         QuoteRefusal,
         prompts::Icon::Error,
         4,
         false},
        {"required name empty",
         {},
         QStringLiteral("请正确输入：单位名称的值！"),
         prompts::Icon::Question,
         1,
         true},
        {"required name blanks",
         {{1, QStringLiteral("   ")}},
         QStringLiteral("请正确输入：单位名称的值！"),
         prompts::Icon::Question,
         1,
         true},
    };
    // For an accepted case only the empty message is compared; icon, field and blink are checked
    // only for refusals.
    for (const auto& c : cases) {
        const EntryCheck r = check(Partner, c.texts);
        EXPECT_EQ(r.message, c.message) << c.what;
        if (c.message.isEmpty()) continue;
        EXPECT_EQ(r.icon, c.icon) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(r.blink, c.blink) << c.what;
    }
}

TEST_F(RecordEntryTest, ValuesAreStoredTrimmedWithBlanksAndLeadingNumbers) {
    // Text is trimmed before storing, so "  甲方 " is stored as "甲方"; box 13 is the date box and
    // holds the fixed day.
    const EntryCheck partner =
        check(Partner, {{1, QStringLiteral("  甲方 ")}, {15, QStringLiteral("供货单位")}});
    ASSERT_TRUE(partner.passed());
    EXPECT_EQ(partner.values[0], QStringLiteral(" ")); // an empty optional box stores the blank
    EXPECT_EQ(partner.values[1], QStringLiteral("甲方"));
    EXPECT_EQ(partner.values[13], QDate(2026, 5, 6));
    EXPECT_EQ(partner.values[15], QStringLiteral("供货单位"));

    // Staff box 7 keeps the leading number of the text: "12abc" gives 12, "abc" and empty give 0,
    // " 3.5 " gives 3.5, "-2" keeps its sign, and the inner blank of "1 500" is dropped to give
    // 1500.
    struct Case {
        QString typed;
        double stored;
    } numbers[] = {{QStringLiteral("12abc"), 12},  {QStringLiteral("abc"), 0},
                   {QStringLiteral(" 3.5 "), 3.5}, {QString(), 0},
                   {QStringLiteral("-2"), -2},     {QStringLiteral("1 500"), 1500}};
    for (const auto& n : numbers) {
        const EntryCheck staff = check(Staff, {{0, QStringLiteral("张三")}, {7, n.typed}});
        ASSERT_TRUE(staff.passed()) << n.typed.toStdString();
        EXPECT_EQ(staff.values[7].toDouble(), n.stored) << n.typed.toStdString();
    }
    // A number the books cannot hold is refused even where 0 would do.
    for (const QString& typed : {QStringLiteral("1e309"), QStringLiteral("-1e309"), QStringLiteral("1e16")}) {
        // 1e309 overflows a double in either sign, yet 1e16 is refused as well, so the limit lies
        // below the double range; each refusal names box 7.
        const EntryCheck staff = check(Staff, {{0, QStringLiteral("张三")}, {7, typed}});
        EXPECT_EQ(staff.message, QStringLiteral("请正确输入：基本工资的数值！")) << typed.toStdString();
        EXPECT_EQ(staff.field, 7);
    }
}

TEST_F(RecordEntryTest, RequiredNumberMustNotReadAsZero) {
    // After this attribute row for 基本工资 is added, text that reads as 0 is refused with a blink
    // instead of being stored as 0, while 1500 still passes.
    db().exec(QStringLiteral("INSERT INTO 表字段值属性 VALUES ('人事库', '基本工资', '否')"));
    const EntryCheck r = check(Staff, {{0, QStringLiteral("张三")}, {7, QStringLiteral("abc")}});
    EXPECT_EQ(r.message, QStringLiteral("请正确输入：基本工资的数值！"));
    EXPECT_EQ(r.field, 7);
    EXPECT_TRUE(r.blink);
    EXPECT_TRUE(check(Staff, {{0, QStringLiteral("张三")}, {7, QStringLiteral("1500")}}).passed());
}

// A new product is refused with the Question icon when its trimmed name, specification and unit
// equal a stored product's; a different specification or unit is enough to pass.
TEST_F(RecordEntryTest, ProductAlreadyInStockIsNotAddedTwice) {
    addProduct({QStringLiteral("五金"), QStringLiteral("螺丝")}, QStringLiteral("螺栓"), QStringLiteral("M8"),
               QStringLiteral("个"));
    addProduct({QStringLiteral("五金")}, QStringLiteral("垫片"), QStringLiteral(" "), QStringLiteral("片"));
    struct Case {
        QString name, spec, unit;
        bool refused;
    } cases[] = {
        {QStringLiteral("螺栓"), QStringLiteral("M8"), QStringLiteral("个"), true},
        {QStringLiteral(" 螺栓 "), QStringLiteral("M8"), QStringLiteral("个"), true},
        {QStringLiteral("螺栓"), QStringLiteral("M10"), QStringLiteral("个"), false},
        {QStringLiteral("螺栓"), QStringLiteral("M8"), QStringLiteral("只"), false},
        {QStringLiteral("垫片"), QString(), QStringLiteral("片"),
         true}, // a blank specification is stored as " "
    };
    for (const auto& c : cases) {
        const EntryCheck r = check(Product, {{0, c.name}, {1, c.spec}, {2, c.unit}});
        EXPECT_EQ(r.message, c.refused ? DuplicateProductRefusal : QString()) << c.name.toStdString();
        if (c.refused) {
            EXPECT_EQ(r.icon, prompts::Icon::Question);
        }
    }
}

// In each case the five level columns equal the first five non-empty path entries: three empty
// entries then 五金, 螺丝 and five blanks give 五金, 螺丝 and three blanks. Boxes 3 and 4 are typed 5 and
// 9, yet quantity, unit price and total start at 0, while box 6's 7 lands in the minimum-stock
// column.
TEST_F(RecordEntryTest, NewProductTakesItsCategoryFromThePathAndStartsWithoutStock) {
    const QString blank = QStringLiteral(" ");
    struct Case {
        QStringList path;
        QStringList levels;
    } cases[] = {
        {{"", "", "", QStringLiteral("五金"), QStringLiteral("螺丝"), blank, blank, blank, blank, blank},
         {QStringLiteral("五金"), QStringLiteral("螺丝"), blank, blank, blank}},
        {{"", "", "", "", QStringLiteral("未分类的产品"), blank, blank, blank, blank, blank},
         {QStringLiteral("未分类的产品"), blank, blank, blank, blank}},
        {{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁"),
          QStringLiteral("戊"), blank, blank, blank, blank, blank},
         {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁"),
          QStringLiteral("戊")}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A distinct name per case lets the SELECT by name find exactly the row just added.
        const QString name = QStringLiteral("产品%1").arg(++n);
        const auto fields = ShownFields(db(), Product);
        const EntryCheck r = check(Product, {{0, name},
                                             {1, QStringLiteral("A")},
                                             {2, QStringLiteral("个")},
                                             {3, QStringLiteral("5")},
                                             {4, QStringLiteral("9")},
                                             {6, QStringLiteral("7")}});
        ASSERT_TRUE(r.passed());
        AddRecord(db(), Product, fields, r.values, c.path);
        const auto row = db().rows(QStringLiteral("SELECT * FROM 产品明细 WHERE 产品名称=?"), {name});
        ASSERT_EQ(row.size(), 1u);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(row[0][k].toString(), c.levels[k]) << name.toStdString() << " level " << k + 1;
        EXPECT_EQ(row[0][8].toDouble(), 0);  // 数量
        EXPECT_EQ(row[0][9].toDouble(), 0);  // 单价
        EXPECT_EQ(row[0][10].toDouble(), 0); // 总价
        EXPECT_EQ(row[0][11].toDouble(), 7); // 最低库存量
        EXPECT_EQ(row[0][12].toString(), blank);
    }
}

// AddRecord returns the new rowid; every column of the stored row, shown or not, must be non-NULL,
// and column 13 holds the entry's date.
TEST_F(RecordEntryTest, AddedRowHoldsNoNull) {
    const auto fields = ShownFields(db(), Partner);
    const EntryCheck r = check(Partner, {{1, QStringLiteral("甲方")}});
    ASSERT_TRUE(r.passed());
    const qint64 id = AddRecord(db(), Partner, fields, r.values);
    const auto row = db().rows(QStringLiteral("SELECT * FROM 客户资料 WHERE rowid=?"), {id});
    ASSERT_EQ(row.size(), 1u);
    for (int i = 0; i < row[0].size(); ++i)
        EXPECT_FALSE(row[0][i].isNull()) << i;
    EXPECT_EQ(row[0][13].toDate(), QDate(2026, 5, 6));
}

// Change checks pass the edited row's rowid. A new key equal to another row's is refused with a
// message quoting table, field and trimmed value, so " 北库" is reported as "北库". Keeping the row's
// own key or moving to an unused one passes. The product key ignores categories: the 五金 M8 product
// may not become M10 because a 建材 M10 product exists.
TEST_F(RecordEntryTest, ChangeMayNotGiveARowTheKeyOfAnother) {
    addWarehouse(QStringLiteral("南库"));
    addWarehouse(QStringLiteral("北库"));
    const qint64 south =
        rowIdOf(QStringLiteral("SELECT rowid FROM 仓库档案 WHERE 仓库名称=?"), {QStringLiteral("南库")});
    addPartner(QStringLiteral("甲方"), QStringLiteral("销货单位"));
    addPartner(QStringLiteral("乙方"), QStringLiteral("供货单位"));
    const qint64 first =
        rowIdOf(QStringLiteral("SELECT rowid FROM 客户资料 WHERE 单位名称=?"), {QStringLiteral("甲方")});
    addProduct({QStringLiteral("五金")}, QStringLiteral("螺栓"), QStringLiteral("M8"), QStringLiteral("个"));
    addProduct({QStringLiteral("建材")}, QStringLiteral("螺栓"), QStringLiteral("M10"), QStringLiteral("个"));
    const qint64 m8 =
        rowIdOf(QStringLiteral("SELECT rowid FROM 产品明细 WHERE 规格型号=?"), {QStringLiteral("M8")});

    struct Case {
        const char* what;
        QString table;
        qint64 row;
        std::map<int, QString> texts;
        QString refusal;
        int field;
    } cases[] = {
        {"warehouse onto another",
         Warehouse,
         south,
         {{0, QStringLiteral("北库")}},
         QStringLiteral("仓库档案中已有仓库名称为“北库”的资料，不能修改成相同的内容！"),
         0},
        {"warehouse onto another, other case",
         Warehouse,
         south,
         {{0, QStringLiteral(" 北库")}},
         QStringLiteral("仓库档案中已有仓库名称为“北库”的资料，不能修改成相同的内容！"),
         0},
        {"warehouse renamed freely", Warehouse, south, {{0, QStringLiteral("西库")}}, {}, -1},
        {"warehouse keeps its name",
         Warehouse,
         south,
         {{0, QStringLiteral("南库")}, {1, QStringLiteral("王")}},
         {},
         -1},
        {"partner onto another",
         Partner,
         first,
         {{1, QStringLiteral("乙方")}},
         QStringLiteral("客户资料中已有单位名称为“乙方”的资料，不能修改成相同的内容！"),
         1},
        {"product onto another in another category",
         Product,
         m8,
         {{0, QStringLiteral("螺栓")}, {1, QStringLiteral("M10")}, {2, QStringLiteral("个")}},
         ProductKeyTakenRefusal,
         0},
        {"product to a free key",
         Product,
         m8,
         {{0, QStringLiteral("螺栓")}, {1, QStringLiteral("M12")}, {2, QStringLiteral("个")}},
         {},
         -1},
        {"product unchanged key",
         Product,
         m8,
         {{0, QStringLiteral("螺栓")},
          {1, QStringLiteral("M8")},
          {2, QStringLiteral("个")},
          {7, QStringLiteral("x")}},
         {},
         -1},
    };
    // Accepted cases expect an empty message and field -1.
    for (const auto& c : cases) {
        const EntryCheck r = check(c.table, c.texts, c.row);
        EXPECT_EQ(r.message, c.refusal) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
    }
}

TEST_F(RecordEntryTest, ChangedWarehouseCarriesItsNewName) {
    addWarehouse(QStringLiteral("南库"));
    addWarehouse(QStringLiteral("东库"));
    db().exec(
        QStringLiteral("INSERT INTO 进货数据 (产品名称, 仓库名称) VALUES ('a', '南库'), ('b', '东库')"));
    const qint64 south =
        rowIdOf(QStringLiteral("SELECT rowid FROM 仓库档案 WHERE 仓库名称=?"), {QStringLiteral("南库")});
    const auto fields = ShownFields(db(), Warehouse);
    const EntryCheck r = check(Warehouse, {{0, QStringLiteral("北库")}, {1, QStringLiteral("王五")}}, south);
    ASSERT_TRUE(r.passed());
    // oldValues come from the stored row, not from r.values (南库 and two blanks against 北库), so the
    // change is built before the callback overwrites the row.
    const RecordChange change = MakeRecordChange(db(), Warehouse, south, fields, r.values);
    EXPECT_EQ(change.oldValues,
              (QVariantList{QStringLiteral("南库"), QStringLiteral(" "), QStringLiteral(" ")}));
    // With false as the last argument the new name reaches the 进货数据 row that held 南库, the 东库 row
    // is untouched, and no change-log row is written.
    EXPECT_EQ(ChangeRecord(
                  db(), change, [&] { WriteRecord(db(), Warehouse, south, fields, r.values); }, false),
              RecordChangeOutcome::Done);
    EXPECT_EQ(text(QStringLiteral("SELECT 仓库名称 || '/' || 负责人 FROM 仓库档案 WHERE rowid=?"), {south}),
              QStringLiteral("北库/王五"));
    EXPECT_EQ(db().column(QStringLiteral("SELECT 仓库名称 FROM 进货数据 ORDER BY rowid")),
              (QStringList{QStringLiteral("北库"), QStringLiteral("东库")}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 基础资料修改记录")), 0);
}

TEST_F(RecordEntryTest, ChangedProductKeepsItsFigures) {
    addWarehouse(QStringLiteral("南库"));
    // The seeded figures 10 and 2, with their product 20, must survive the change even though box
    // 3 was typed 99; only the minimum stock takes the typed 3.
    addProduct({QStringLiteral("五金")}, QStringLiteral("螺栓"), QStringLiteral("M8"), QStringLiteral("个"),
               10, 2);
    db().exec(QStringLiteral(
        "INSERT INTO 进货数据 (一级类型, 二级类型, 三级类型, 四级类型, 五级类型, 产品名称, 规格型号, "
        "单位, 数量, 仓库名称) VALUES ('五金',' ',' ',' ',' ','螺栓','M8','个', 10, '南库')"));
    const qint64 id =
        rowIdOf(QStringLiteral("SELECT rowid FROM 产品明细 WHERE 产品名称=?"), {QStringLiteral("螺栓")});
    const auto fields = ShownFields(db(), Product);
    const EntryCheck r = check(Product,
                               {{0, QStringLiteral("螺栓")},
                                {1, QStringLiteral("M8X20")},
                                {2, QStringLiteral("个")},
                                {3, QStringLiteral("99")},
                                {6, QStringLiteral("3")}},
                               id);
    ASSERT_TRUE(r.passed());
    const RecordChange change = MakeRecordChange(db(), Product, id, fields, r.values);
    const QString blank = QStringLiteral(" ");
    // oldKey is the full eight-part key with blank lower levels, and 进货数据 rows holding it receive
    // the new specification M8X20.
    EXPECT_EQ(change.oldKey,
              (core::ProductKey{QStringLiteral("五金"), blank, blank, blank, blank, QStringLiteral("螺栓"),
                                QStringLiteral("M8"), QStringLiteral("个")}));
    EXPECT_EQ(ChangeRecord(
                  db(), change, [&] { WriteRecord(db(), Product, id, fields, r.values); }, false),
              RecordChangeOutcome::Done);
    const auto row = db().rows(
        QStringLiteral("SELECT 规格型号, 数量, 单价, 总价, 最低库存量 FROM 产品明细 WHERE rowid=?"), {id});
    EXPECT_EQ(row[0][0].toString(), QStringLiteral("M8X20"));
    EXPECT_EQ(row[0][1].toDouble(), 10);
    EXPECT_EQ(row[0][2].toDouble(), 2);
    EXPECT_EQ(row[0][3].toDouble(), 20);
    EXPECT_EQ(row[0][4].toDouble(), 3);
    EXPECT_EQ(text(QStringLiteral("SELECT 规格型号 FROM 进货数据")), QStringLiteral("M8X20"));
    EXPECT_EQ(programEnds, 0);
}

TEST_F(RecordEntryTest, WarehouseRenameAfterSentTransfersIsLoggedForTheShops) {
    addWarehouse(QStringLiteral("南库"));
    const qint64 south =
        rowIdOf(QStringLiteral("SELECT rowid FROM 仓库档案 WHERE 仓库名称=?"), {QStringLiteral("南库")});
    const auto fields = ShownFields(db(), Warehouse);
    const EntryCheck r = check(Warehouse, {{0, QStringLiteral("北库")}}, south);
    ASSERT_TRUE(r.passed());
    const RecordChange change = MakeRecordChange(db(), Warehouse, south, fields, r.values);
    // Passing true as the last argument logs the rename: one row for the warehouse table and one
    // per dependent table, with 商品调拔 twice for its two warehouse columns.
    ASSERT_EQ(ChangeRecord(
                  db(), change, [&] { WriteRecord(db(), Warehouse, south, fields, r.values); }, true),
              RecordChangeOutcome::Done);
    QStringList logged = db().column(QStringLiteral("SELECT 修改表名 FROM 基础资料修改记录 ORDER BY 编号"));
    // Sorted so the comparison does not depend on the numbering order of the log rows.
    logged.sort();
    EXPECT_EQ(logged,
              (QStringList{QStringLiteral("仓库档案"), QStringLiteral("发出存货"), QStringLiteral("商品调拔"),
                           QStringLiteral("商品调拔"), QStringLiteral("总店已接收记录"),
                           QStringLiteral("总店已接收记录_分店退库"), QStringLiteral("销售出货")}));
    EXPECT_EQ(text(QStringLiteral("SELECT 修改语句 FROM 基础资料修改记录 WHERE 修改表名='仓库档案'")),
              QStringLiteral("UPDATE 仓库档案 SET 仓库名称='北库' WHERE 仓库名称='南库'"));
}
