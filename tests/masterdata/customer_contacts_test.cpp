/*
 * Tests CustomerContacts, the contact list of one partner, both when opened from the partner
 * browser's cell button and when constructed directly. SetUp seeds partner 甲方 with an old contact.
 * Each test adds rows to 联系人, drives the toolbar inside a scripted modal, then reads back the
 * partner row. On closing, the first listed contact's six fields are copied into the partner row
 * named by the opener. When the list is built directly, the test sets the hand-over's
 * ContactCompany before construction.
 */
#include "masterdata/base_data_browser.h"
#include "masterdata/customer_contacts.h"
#include "masterdata/partner_contacts.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/masterdata/master_data_fixture.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

using namespace masterdata;
using masterdata_tests::MasterDataTest;
namespace tables = core::tables;
namespace columns = core::columns;

namespace {

// Joins the six copied fields with '|' so that one string checks them all. A blanked partner row
// reads " | | | | | ", each blank being a space.
const QString SummarySql = QStringLiteral(
    "SELECT 联系人 || '|' || 手机号码 || '|' || 电话号码 || '|' || 传真号码 || '|' || 部门 || '|' || 职务 "
    "FROM 客户资料 WHERE 单位名称=?");

// The partner browser open on one partner, and its contact list opened from the cell button.
class ContactsTest : public MasterDataTest {
  protected:
    // Every test starts with 甲方 as a sales partner holding 旧联系人, so a test can tell whether
    // closing overwrote the row.
    void SetUp() override {
        MasterDataTest::SetUp();
        addPartner(QStringLiteral("甲方"), QStringLiteral("销货单位"), QStringLiteral("旧联系人"));
    }
    // A contact of 甲方: 联系人, 手机号码, 电话号码, 传真号码, 部门, 职务 as far as given, the rest blank.
    void addContact(const QStringList& values, const QString& partner = QStringLiteral("甲方")) {
        // values[i] goes to fields[i]: {"李二", "138"} fills 联系人 and 手机号码, and the remaining fields
        // are left to insertFilledRow.
        const QString fields[] = {columns::ContactPerson, columns::Mobile,     columns::Phone,
                                  columns::Fax,           columns::Department, columns::Position};
        testing_support::Cells cells{{columns::PartnerName, partner}};
        for (int i = 0; i < values.size(); ++i)
            cells.push_back({fields[i], values[i]});
        testing_support::insertFilledRow(db(), tables::Contacts, cells);
    }
    // Opens the partner browser on the all-partners tab, through the same hand-over fields as the
    // browser tests.
    std::unique_ptr<BaseDataBrowser> openBrowser() {
        auto& h = core::handOver();
        h.BaseTableName = QStringLiteral("客户资料");
        h.OpenedFromMenu = true;
        h.CustomerFilter = QStringLiteral("全部单位");
        auto w = std::make_unique<BaseDataBrowser>();
        w->show();
        return w;
    }
    // Opens the contacts from the browser's cell button and runs `inside` in them.
    void withContacts(BaseDataBrowser& browser, std::function<void(CustomerContacts&)> inside) {
        // The handler runs while the contacts dialog is open, so the checks and presses inside
        // happen before it closes.
        modals.on(QStringLiteral("Form26"),
                  [inside](QDialog& d) { inside(static_cast<CustomerContacts&>(d)); });
        // Row 0 is 甲方 in every test that uses this helper.
        browser.DBGrid1->setCurrentRow(0);
        QTest::mouseClick(browser.DBGrid1->viewport(), Qt::LeftButton, {},
                          browser.DBGrid1->buttonRect(0).center());
        // Exactly one contacts dialog must have opened from the button.
        ASSERT_EQ(modals.opened().size(), 1);
    }
    // Reads 甲方's copied fields through SummarySql.
    QString summary() { return text(SummarySql, {QStringLiteral("甲方")}); }
};

} // namespace

TEST_F(ContactsTest, ClosingCopiesTheFirstContactIntoThePartnerRow) {
    addContact({QStringLiteral("王一"), QStringLiteral("139"), QStringLiteral("010"), QStringLiteral("020"),
                QStringLiteral("销售部"), QStringLiteral("经理")});
    addContact({QStringLiteral("李二"), QStringLiteral("138")});
    auto browser = openBrowser();
    QStringList listed;
    bool hiddenFirstColumn = false;
    withContacts(*browser, [&](CustomerContacts& c) {
        EXPECT_EQ(c.windowTitle(), QStringLiteral("客户资料—联系人"));
        EXPECT_EQ(c.Label1->text(), QStringLiteral("“甲方”的联系人如下："));
        // Column 0 is hidden, so the names are read from column 1.
        for (int r = 0; r < c.DBGrid1->rowCount(); ++r)
            listed << c.DBGrid1->text(r, 1);
        hiddenFirstColumn = c.DBGrid1->isColumnHidden(0);
        EXPECT_EQ(c.DBGrid1->currentColumn(), 1);
        testing_support::screenshot(&c, QStringLiteral("Form26"));
        c.Toolbar1->press(QStringLiteral("Quit"));
    });
    EXPECT_EQ(listed, (QStringList{QStringLiteral("王一"), QStringLiteral("李二")}));
    EXPECT_TRUE(hiddenFirstColumn);
    // Closing copied the first contact, 王一, with all six fields, not 李二.
    EXPECT_EQ(summary(), QStringLiteral("王一|139|010|020|销售部|经理"));
    // The browser's grid shows the copied values once the contacts close.
    EXPECT_EQ(browser->DBGrid1->currentText(QStringLiteral("联系人")), QStringLiteral("王一"));
    EXPECT_EQ(browser->DBGrid1->currentText(QStringLiteral("职务")), QStringLiteral("经理"));
}

TEST_F(ContactsTest, BlankFirstContactBlanksThePartnerRow) {
    addContact({});
    addContact({QStringLiteral("李二"), QStringLiteral("138")});
    auto browser = openBrowser();
    withContacts(*browser, [](CustomerContacts& c) { c.reject(); }); // Esc closes as 退出 does
    // A blank first contact blanks the partner row, although 李二 follows it.
    EXPECT_EQ(summary(), QStringLiteral(" | | | | | "));
}

TEST_F(ContactsTest, PartnerWithoutContacts) {
    auto browser = openBrowser();
    withContacts(*browser, [](CustomerContacts& c) {
        EXPECT_EQ(c.DBGrid1->rowCount(), 0);
        c.Toolbar1->press(QStringLiteral("Dele"));
        c.Toolbar1->press(QStringLiteral("Quit"));
    });
    // Delete on an empty list is refused, and closing with no contacts leaves 旧联系人 in place.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("还没有记录，不能执行删除操作！")});
    EXPECT_EQ(text(QStringLiteral("SELECT 联系人 FROM 客户资料")), QStringLiteral("旧联系人"));
}

TEST_F(ContactsTest, AddedBlankContactStaysAndBlanksThePartnerRow) {
    auto browser = openBrowser();
    withContacts(*browser, [](CustomerContacts& c) {
        c.Toolbar1->press(QStringLiteral("Add"));
        EXPECT_EQ(c.DBGrid1->rowCount(), 1);
        EXPECT_EQ(c.DBGrid1->currentColumn(), 1);
        testing_support::screenshot(&c, QStringLiteral("Form26"));
        c.Toolbar1->press(QStringLiteral("Quit"));
    });
    // Add stores a row whose fields are single spaces. It is kept on closing, and the partner row
    // is blanked from it.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT count(*) FROM 联系人 WHERE 单位名称='甲方' AND 联系人=' ' AND 备注=' '")),
              1);
    EXPECT_EQ(summary(), QStringLiteral(" | | | | | "));
}

TEST_F(ContactsTest, TypedContactIsSavedAndTakenOverEvenWhileItsCellIsOpen) {
    auto browser = openBrowser();
    withContacts(*browser, [](CustomerContacts& c) {
        c.Toolbar1->press(QStringLiteral("Add"));
        // Two blank rows are added, so the typed first row differs from the second, which stays
        // blank.
        c.Toolbar1->press(QStringLiteral("Add"));
        c.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
        c.DBGrid1->setCurrentRow(0, 1);
        c.DBGrid1->setFocus();
        QTest::keyClick(c.DBGrid1, 'W'); // the first key opens the cell
        // After the first key the focus is on the cell editor, which takes the rest of the name.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ang"));
        EXPECT_TRUE(c.DBGrid1->isEditing());
        c.Toolbar1->press(QStringLiteral("Quit"));
    });
    // Quit with the editor still open still commits "Wang", and that first row reaches the
    // partner.
    EXPECT_EQ(db().column(QStringLiteral("SELECT 联系人 FROM 联系人 ORDER BY rowid")),
              (QStringList{QStringLiteral("Wang"), QStringLiteral(" ")}));
    EXPECT_EQ(text(QStringLiteral("SELECT 联系人 FROM 客户资料")), QStringLiteral("Wang"));
}

TEST_F(ContactsTest, DeleteAsksByTheContactsName) {
    addContact({QStringLiteral(" 王一 ")});
    addContact({QStringLiteral("李二")});
    auto browser = openBrowser();
    withContacts(*browser, [this](CustomerContacts& c) {
        // The first delete is answered no and keeps 2 rows. The second is answered yes.
        prompts.no().yes();
        c.Toolbar1->press(QStringLiteral("Dele"));
        EXPECT_EQ(c.DBGrid1->rowCount(), 2);
        c.Toolbar1->press(QStringLiteral("Dele"));
        EXPECT_EQ(c.DBGrid1->rowCount(), 1);
        // Column 0 stays hidden after the list reloads.
        EXPECT_TRUE(c.DBGrid1->isColumnHidden(0));
        c.Toolbar1->press(QStringLiteral("Quit"));
    });
    // The question names the contact trimmed, " 王一 " becoming 王一.
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("你确定删除：“王一”吗？"),
                                            QStringLiteral("你确定删除：“王一”吗？")}));
    EXPECT_EQ(db().column(QStringLiteral("SELECT 联系人 FROM 联系人")), QStringList{QStringLiteral("李二")});
    // With 王一 gone, 李二 is the first contact and is copied over.
    EXPECT_EQ(text(QStringLiteral("SELECT 联系人 FROM 客户资料")), QStringLiteral("李二"));
}

TEST_F(ContactsTest, BrowsingOperatorOnlySeesTheContacts) {
    addContact({QStringLiteral("王一")});
    core::session().OperatorLevel = QStringLiteral("2");
    auto browser = openBrowser();
    withContacts(*browser, [](CustomerContacts& c) {
        c.Toolbar1->press(QStringLiteral("Add"));
        c.Toolbar1->press(QStringLiteral("Dele"));
        // The cell is not editable for level "2".
        EXPECT_FALSE(c.DBGrid1->model()->flags(c.DBGrid1->model()->index(0, 1)) & Qt::ItemIsEditable);
        c.Toolbar1->press(QStringLiteral("Quit"));
    });
    const QString refusal = QStringLiteral("你的权限不能操作此项功能!");
    EXPECT_EQ(prompts.texts(), (QStringList{refusal, refusal}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 联系人")), 1);
    // For level "2" closing copies nothing: the partner keeps 旧联系人 although 王一 exists.
    EXPECT_EQ(text(QStringLiteral("SELECT 联系人 FROM 客户资料")), QStringLiteral("旧联系人"));
}

TEST_F(ContactsTest, LongNameIsCutInTheLabelAndTheHiddenColumnStaysHidden) {
    struct Case {
        QString name, label;
    } cases[] = {
        {QString(30, u'名'), QStringLiteral("“") + QString(30, u'名') + QStringLiteral("”的联系人如下：")},
        {QString(31, u'名'), QStringLiteral("“") + QString(26, u'名') + QStringLiteral("...”的联系人如下：")},
    };
    for (const auto& c : cases) {
        core::handOver().ContactCompany = c.name;
        CustomerContacts w;
        EXPECT_EQ(w.Label1->text(), c.label);
    }
    core::handOver().ContactCompany = QStringLiteral("甲方");
    CustomerContacts w;
    w.show();
    // Trying to show column 0 is refused with a prompt, and the column stays hidden.
    w.DBGrid1->horizontalHeader()->showSection(0);
    EXPECT_TRUE(w.DBGrid1->isColumnHidden(0));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("不能改变这一列的宽度！")});
    // Print hands over this partner's contacts.
    w.Toolbar1_ButtonClick(QStringLiteral(" Print "));
    EXPECT_EQ(core::handOver().PrintTable, QStringLiteral("联系人"));
    EXPECT_EQ(core::handOver().PrintSql.params, QVariantList{QStringLiteral("甲方")});
    EXPECT_EQ(core::handOver().PrintSql.sql, QStringLiteral("SELECT* FROM `联系人` WHERE `单位名称`=?"));
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form32")});
}

// The contacts write the partner row their opener names, and none when it names none.
TEST_F(ContactsTest, OnlyThePartnerRowTheOpenerNamesTakesOverTheFirstContact) {
    addPartner(QStringLiteral("乙方"), QStringLiteral("供货单位"), QStringLiteral("乙旧"));
    addContact({QStringLiteral("甲新")});
    addContact({QStringLiteral("乙新")}, QStringLiteral("乙方"));
    // 乙方's rowid is what the second construction passes to name the row to write.
    const qint64 second =
        db().scalar(QStringLiteral("SELECT rowid FROM 客户资料 WHERE 单位名称='乙方'")).toLongLong();
    const auto contactsOf = [this] {
        return db().column(QStringLiteral("SELECT 联系人 FROM 客户资料 ORDER BY rowid"));
    };
    core::handOver().ContactCompany = QStringLiteral("甲方");
    {
        // Built without an opener, the list writes no partner row on closing, so both rows keep
        // their old contacts.
        CustomerContacts w;
        w.Toolbar1->press(QStringLiteral("Quit"));
    }
    EXPECT_EQ(contactsOf(), (QStringList{QStringLiteral("旧联系人"), QStringLiteral("乙旧")}));
    core::handOver().ContactCompany = QStringLiteral("乙方");
    {
        QWidget partners;
        partners.setWindowTitle(QStringLiteral("客户资料"));
        // With a parent titled 客户资料 and 乙方's rowid, only that row takes 乙新.
        CustomerContacts w(&partners, second);
        w.Toolbar1->press(QStringLiteral("Quit"));
    }
    EXPECT_EQ(contactsOf(), (QStringList{QStringLiteral("旧联系人"), QStringLiteral("乙新")}));
}
