#include "core/hand_over.h"
#include "core/session.h"
#include "dialogs/input_source.h"
#include "dialogs/input_source_editor.h"
#include "platform/db/database.h"
#include "platform/os/settings_file.h"
#include "stockin/stock_in_document.h"
#include "tests/support/program_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <variant>

using namespace stockin;

namespace {

const QString Warning =
    QStringLiteral("非程序设计人员请勿使用本功能，这样将会破坏数据的完整性！你确定使用吗？");
const QString CodePrompt = QStringLiteral("请输入修改密码：");
const QString WrongCode = QStringLiteral("密码不正确！请与程序设计人员联系！");

class MaintenanceGestureTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("维护公司"), core::CommercialKind);
        core::session().WorkDate = QDate(2024, 5, 9);
        core::handOver().DocTypeName = QStringLiteral("采购入库单");
        db().exec("INSERT INTO 仓库档案 (仓库名称, 负责人, 备注) VALUES ('主仓库',' ',' ')");
    }
    db::Database& db() { return *core::session().Db; }
    QString source(const QString& field) {
        const auto s = dialogs::LookupInputSource(db(), QStringLiteral("进货数据"), field);
        return s ? s->table + u'.' + s->field : QString();
    }
};

} // namespace

// The gesture as a user makes it: a click with a modifier key on a pick button, the warning, the code;
// only the right button goes on to the editor, the left one to the ordinary pick.
TEST_F(MaintenanceGestureTest, ModifierClickOnAPickButtonAsksWarningAndCode) {
    StockInDocument w;
    w.show();
    const QString code = os::maintenanceCode();
    EXPECT_EQ(code, os::databasePassword()) << "the default";
    struct Case {
        const char* what;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::variant<bool, QString>> answers; // Yes/No, then the typed code
        QStringList shown;
        QStringList windows;
    };
    const std::vector<Case> cases = {
        {"plain right click", Qt::RightButton, Qt::NoModifier, {}, {}, {}},
        {"declined", Qt::RightButton, Qt::ShiftModifier, {false}, {Warning}, {}},
        {"wrong code",
         Qt::RightButton,
         Qt::ControlModifier,
         {true, QStringLiteral("1")},
         {Warning, CodePrompt, WrongCode},
         {}},
        {"code with blanks",
         Qt::RightButton,
         Qt::AltModifier,
         {true, u' ' + code},
         {Warning, CodePrompt, WrongCode},
         {}},
        {"left click picks after the gesture",
         Qt::LeftButton,
         Qt::ShiftModifier,
         {true, code},
         {Warning, CodePrompt},
         {"Form8"}},
        {"right click opens the editor",
         Qt::RightButton,
         Qt::ShiftModifier,
         {true, code},
         {Warning, CodePrompt},
         {"InputSourceEditor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        const int before = static_cast<int>(modals.opened().size());
        for (const auto& a : c.answers) {
            if (std::holds_alternative<bool>(a))
                std::get<bool>(a) ? prompts.yes() : prompts.no();
            else
                prompts.type(std::get<QString>(a));
        }
        QTest::mouseClick(w.Command2[7], c.button, c.modifiers);
        EXPECT_EQ(prompts.texts(), c.shown);
        EXPECT_EQ(modals.opened().mid(before), c.windows);
        EXPECT_EQ(prompts.unused(), 0u);
    }
    EXPECT_EQ(core::handOver().AttrTable, QStringLiteral("进货数据"));
    EXPECT_EQ(core::handOver().AttrField, QStringLiteral("仓库名称"));
}

// The editor opens on the field's source and saves another: a field of a table or one of the prompts.
TEST_F(MaintenanceGestureTest, EditorChangesTheSourceThePickButtonReads) {
    StockInDocument w;
    w.show();
    ASSERT_EQ(source(QStringLiteral("仓库名称")), QStringLiteral("仓库档案.仓库名称"));
    QStringList shownSource;
    modals.on(QStringLiteral("InputSourceEditor"), [&](QDialog& d) {
        auto& e = static_cast<dialogs::InputSourceEditor&>(d);
        shownSource << e.Combo1->currentText() + u'.' + e.Combo2->currentText();
        e.Combo1->setCurrentText(QStringLiteral("人事库"));
        e.Combo1_Click();
        EXPECT_TRUE(e.Combo2->isEnabled());
        e.Combo2->setCurrentText(QStringLiteral("姓名"));
        e.Command1->click();
    });
    prompts.yes().type(os::maintenanceCode());
    QTest::mouseClick(w.Command2[7], Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(shownSource, QStringList{QStringLiteral("仓库档案.仓库名称")});
    EXPECT_EQ(source(QStringLiteral("仓库名称")), QStringLiteral("人事库.姓名"));

    // A prompt as the source; a field without a registry row gets one.
    dialogs::SaveInputSource(db(), QStringLiteral("进货数据"), QStringLiteral("仓库名称"),
                             {QStringLiteral("文本输入框"), QStringLiteral("姓名")});
    EXPECT_EQ(source(QStringLiteral("仓库名称")), QStringLiteral("文本输入框."));
    dialogs::SaveInputSource(db(), QStringLiteral("进货数据"), QStringLiteral("发票号码"),
                             {QStringLiteral("数字输入框"), QString()});
    EXPECT_EQ(source(QStringLiteral("发票号码")), QStringLiteral("数字输入框."));
    // A table or field the database does not hold is never registered.
    for (const dialogs::InputSource& bad :
         {dialogs::InputSource{QStringLiteral("无此表"), QStringLiteral("姓名")},
          dialogs::InputSource{QStringLiteral("人事库"), QStringLiteral("无此字段")}})
        EXPECT_THROW(
            dialogs::SaveInputSource(db(), QStringLiteral("进货数据"), QStringLiteral("仓库名称"), bad),
            db::DbError);
    EXPECT_EQ(source(QStringLiteral("仓库名称")), QStringLiteral("文本输入框."));
}

// The code is a setting of Numora.ini, read at the start as the password is: one written while the program
// runs opens nothing before the next start, and the default then no longer opens the gesture.
TEST_F(MaintenanceGestureTest, CodeComesFromTheSettingsFileAsTheStartReadIt) {
    const QString atStart = os::maintenanceCode();
    {
        QSettings ini(QDir(programFolder()).filePath(QStringLiteral("Numora.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("MaintenanceCode"), QStringLiteral("维护2024"));
    }
    StockInDocument w;
    w.show();
    const auto expectOpens = [&](const QString& code, bool opens) {
        prompts.clear();
        const qsizetype before = modals.opened().size();
        prompts.yes().type(code);
        QTest::mouseClick(w.Command2[0], Qt::RightButton, Qt::ShiftModifier);
        const QStringList told =
            opens ? QStringList{Warning, CodePrompt} : QStringList{Warning, CodePrompt, WrongCode};
        const QStringList windows = opens ? QStringList{QStringLiteral("InputSourceEditor")} : QStringList();
        EXPECT_EQ(prompts.texts(), told);
        EXPECT_EQ(modals.opened().mid(before), windows);
    };
    {
        SCOPED_TRACE("while the program runs");
        expectOpens(QStringLiteral("维护2024"), false);
        expectOpens(atStart, true);
    }
    ASSERT_EQ(os::readSettingsAtStart(), QString());
    {
        SCOPED_TRACE("after the next start");
        expectOpens(atStart, false);
        expectOpens(QStringLiteral("维护2024"), true);
    }
}

// The code is read where a user writes it in Numora.ini: in the [Database] section beside the password, or
// as a key of its own at the top of the file; the section wins when both are there.
TEST_F(MaintenanceGestureTest, CodeIsReadInTheDatabaseSectionAndAtTheTop) {
    struct Case {
        const char* what;
        QByteArray ini;
        QString code;
    };
    const std::vector<Case> cases = {
        {"in [Database]", "[Database]\r\nMaintenanceCode=维护2024\r\n", QStringLiteral("维护2024")},
        {"at the top", "MaintenanceCode=维护2025\n\n[Database]\n; 帐套\n", QStringLiteral("维护2025")},
        {"both", "MaintenanceCode=维护2025\n\n[Database]\nMaintenanceCode=维护2024\n",
         QStringLiteral("维护2024")},
        {"neither", "[Database]\n; 没有维护码\n", os::databasePassword()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile ini(QDir(programFolder()).filePath(QStringLiteral("Numora.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.ini);
        ini.close();
        ASSERT_EQ(os::readSettingsAtStart(), QString()) << "as the next start reads it";
        StockInDocument w;
        w.show();
        const qsizetype openedBefore = modals.opened().size();
        if (c.code != os::databasePassword()) {
            prompts.yes().type(os::databasePassword());
            QTest::mouseClick(w.Command2[0], Qt::RightButton, Qt::ShiftModifier);
            EXPECT_EQ(prompts.last(), WrongCode);
            EXPECT_EQ(modals.opened().size(), openedBefore);
            prompts.clear();
        }
        prompts.yes().type(c.code);
        QTest::mouseClick(w.Command2[0], Qt::RightButton, Qt::ShiftModifier);
        EXPECT_EQ(prompts.texts(), (QStringList{Warning, CodePrompt}));
        EXPECT_EQ(modals.opened().mid(openedBefore), QStringList{QStringLiteral("InputSourceEditor")});
        prompts.clear();
    }
}
