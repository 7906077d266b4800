/*
 * Shows the 小数点位数设置 window, whose combo box lists DecimalPatterns. The constructor runs Form_Load,
 * which selects the stored pattern's index. OK is allowed only with full rights; it stores the
 * chosen pattern and makes it the session's DecimalPattern. When storing fails, the session falls
 * back to 0.00 and the window still closes.
 */
#include "reports/decimal_places_setting.h"

#include "core/level_guard.h"
#include "core/session.h"
#include "platform/db/db_error.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "reports/settings_tables.h"

#include <QComboBox>
#include <QLabel>
#include <QStyle>

namespace reports {

DecimalPlacesSetting::DecimalPlacesSetting(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form43"));
    setWindowTitle(QStringLiteral("小数点位数设置"));
    resize(ui::twips(3780), ui::twips(1755));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(ui::twips(480)));
    Image1->setGeometry(ui::twipsRect(120, 120, 480, 480));
    Label1 = new QLabel(QStringLiteral("小数点位数："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(ui::twipsRect(720, 300, 1200, 300));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(DecimalPatterns());
    Combo1->setEditable(false);
    Combo1->setGeometry(ui::twipsRect(1920, 240, 1620, 360));
    Toolbar1 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar1"), QStringLiteral("OK"),
                                            QStringLiteral("确定"));
    Toolbar1->button(QStringLiteral("OK"))->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setGeometry(ui::twipsRect(1320, 960, 1200, 480));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, [this] { Toolbar1_ButtonClick(); });
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    Form_Load();
}

void DecimalPlacesSetting::Form_Load() {
    // Cleared first, so if reading fails nothing is selected and OK refuses to store anything.
    Combo1->setCurrentIndex(-1);
    auto& s = core::session();
    try {
        // A missing database is raised as a DbError, so it takes the same message path as a failed
        // read.
        if (!s.Db) throw db::DbError(db::DriveNotReady, QStringLiteral("没有打开的数据库"));
        Combo1->setCurrentIndex(StoredDecimalIndex(*s.Db));
    } catch (const db::DbError& e) {
        prompts::prompts().message(QStringLiteral("发生未知错误！错误编码") + QString::number(e.code()),
                                   prompts::Icon::Error, s.AppTitle);
    }
}

void DecimalPlacesSetting::Toolbar1_ButtonClick() {
    if (!core::requireFullRights()) return;
    auto& s = core::session();
    // An empty pattern would make every number unreadable: nothing is stored without a choice.
    if (Combo1->currentIndex() < 0) {
        prompts::prompts().message(QStringLiteral("请选择小数点位数！"), prompts::Icon::Exclamation,
                                   s.AppTitle);
        return;
    }
    // The pattern is trimmed before it is stored and before it becomes the session pattern.
    const QString pattern = Combo1->currentText().trimmed();
    try {
        if (!s.Db) throw db::DbError(db::DriveNotReady, QStringLiteral("没有打开的数据库"));
        SaveDecimalPattern(*s.Db, pattern);
    } catch (const db::DbError& e) {
        prompts::prompts().message(QStringLiteral("发生未知错误！错误编码") + QString::number(e.code()) +
                                       QStringLiteral("！系统启用默认值“0.00”"),
                                   prompts::Icon::Error, s.AppTitle);
        // After a failed save, the session uses 0.00 for the rest of the run and the dialog closes
        // as accepted.
        s.DecimalPattern = QStringLiteral("0.00");
        accept();
        return;
    }
    prompts::prompts().message(DecimalSavedMessage(pattern), prompts::Icon::Exclamation, s.AppTitle);
    s.DecimalPattern = pattern;
    accept();
}

} // namespace reports

// The window's meta-object in its own object file: an edition that does not open the window does not link it.
#include "moc_decimal_places_setting.cpp"
