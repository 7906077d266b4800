/*
 * Edits the print layout of one document kind, kept in the settings table named by PrintSetTable:
 * its title, its footer and which header parts print. Form_Load reads the layout into a list of
 * column names with their switches and into the two text boxes. A white sample page above shows
 * seven boxes, and box i is visible while list row i is ticked. The text boxes feed the title and
 * footer labels through signals made before Form_Load runs. Toolbar1 saves both texts and one
 * switch per list row, in order, after the rights and disk checks.
 */
#include "reports/print_layout_settings.h"

#include "company/disk_guard.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/session.h"
#include "platform/db/db_error.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"
#include "reports/settings_tables.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>

namespace reports {
namespace {

// A plain frame painted white, used for the sample page and for each part placed on it.
QFrame* whiteBox(QWidget* parent, const QRect& r) {
    auto* f = new QFrame(parent);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, Qt::white);
    f->setPalette(p);
    f->setGeometry(r);
    return f;
}

// The label covers the whole box and is always vertically centred; align only sets the horizontal
// side.
QLabel* inside(QFrame* box, const QString& text, const QFont& font, Qt::Alignment align) {
    auto* l = new QLabel(text, box);
    l->setFont(font);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setGeometry(0, 0, box->width(), box->height());
    return l;
}

QFont songti(double points, bool bold = false) {
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Sample values of the printed document's header, by column position 2 to 5.
const char* const Samples[] = {"", "", "某某商贸有限公司", "2026120001", "2026年12月14日", "张三"};

} // namespace

PrintLayoutSettings::PrintLayoutSettings(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form34"));
    setWindowTitle(QStringLiteral("报表打印设置"));
    resize(ui::twips(11880), ui::twips(6840));

    // The printed document: title, header parts, the table, footer and software mark.
    Picture1 = whiteBox(this, ui::twipsRect(120, 120, 11640, 4200));
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::Box);
    // Box positions by index: 0 is the title at the top and 1 the footer near the bottom; 2 to 5
    // form two header rows with a left and a right part; 6 sits at the bottom right and is filled
    // by Form_Load with the application title.
    const QRect places[7] = {ui::twipsRect(2400, 120, 6840, 600), ui::twipsRect(240, 3480, 6000, 300),
                             ui::twipsRect(240, 840, 4200, 300),  ui::twipsRect(7800, 840, 3600, 300),
                             ui::twipsRect(240, 1200, 4200, 300), ui::twipsRect(7800, 1200, 3600, 300),
                             ui::twipsRect(7800, 3840, 3600, 300)};
    for (int i = 0; i < 7; ++i) {
        Picture2[i] = whiteBox(Picture1, places[i]);
        Picture2[i]->setObjectName(QStringLiteral("Picture2_%1").arg(i));
    }
    // The table of the document between header and footer.
    auto* grid = new QLabel(Picture1);
    // Fixed sample text: the table part is not switched and has no list row.
    grid->setGeometry(ui::twipsRect(240, 1620, 11160, 1740));
    grid->setFrameStyle(QFrame::Box);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    grid->setFont(songti(9));
    grid->setText(QStringLiteral(" 产品名称        规格型号      单位      数量      单价      总价\n"
                                 " 示例产品        A-100         个        10.00     12.50     125.00\n\n"
                                 " 合计：                                  10.00               125.00"));
    // Boxes 0 and 1 get Label2 and Label4, and boxes 2 to 6 get the caption labels, so
    // captions_[0] and captions_[1] stay null.
    Label2 = inside(Picture2[0], QString(), songti(24, true), Qt::AlignHCenter);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4 = inside(Picture2[1], QString(), songti(10.5), Qt::AlignLeft);
    Label4->setObjectName(QStringLiteral("Label4"));
    for (int i = 2; i < 7; ++i)
        captions_[i] = inside(Picture2[i], QString(), songti(10.5), Qt::AlignLeft);

    Label1 = new QLabel(QStringLiteral("设置下面报表相应项目："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(ui::twipsRect(120, 4440, 3600, 300));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(ui::twipsRect(120, 4800, 3600, 1900));
    connect(List1, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* it) { List1_ItemCheck(List1->row(it)); });

    const char* const labels[] = {"报表头：", "报表脚："};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(QString::fromUtf8(labels[i]), this);
        l->setGeometry(ui::twipsRect(4080, 4860 + i * 600, 900, 300));
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setGeometry(ui::twipsRect(5040, 4800 + i * 600, 6600, 360));
    }
    // Connected before Form_Load so the texts it loads also reach the sample labels.
    connect(Text1[0], &QLineEdit::textChanged, Label2, &QLabel::setText);
    connect(Text1[1], &QLineEdit::textChanged, Label4, &QLabel::setText);

    Toolbar1 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar1"), QStringLiteral("OK"),
                                            QStringLiteral("确定"));
    Toolbar1->button(QStringLiteral("OK"))->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setGeometry(ui::twipsRect(6600, 5880, 900, 840));
    Toolbar2 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar2"), QStringLiteral("NO"),
                                            QStringLiteral("退出"));
    Toolbar2->button(QStringLiteral("NO"))->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar2->setIconSize(QSize(16, 16));
    Toolbar2->setGeometry(ui::twipsRect(8400, 5880, 900, 840));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, [this] { Toolbar1_ButtonClick(); });
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this, [this] { Toolbar2_ButtonClick(); });

    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    Form_Load();
}

void PrintLayoutSettings::Form_Load() {
    // Set even with no database open; in that case the dialog stays empty and saving returns
    // early.
    table_ = vb::Trim(core::handOver().PrintSetTable);
    auto& db = core::session().Db;
    if (!db) return;
    PrintLayout layout;
    try {
        layout = ReadPrintLayout(*db, table_);
    } catch (const db::DbError& e) {
        // A read error leaves the list and both text boxes empty.
        prompts::prompts().message(QStringLiteral("出现未知错误码，错误编号 ") + QString::number(e.code()),
                                   prompts::Icon::Error, core::session().AppTitle);
        return;
    }
    // The document kind's header captions are the table's own column names.
    for (int i = 2; i < 7 && i < layout.columns.size(); ++i) {
        // Box 6 shows only the application title. Boxes 2 to 5 show the column's name, a
        // full-width colon and Samples[i]. A layout with fewer columns leaves the later captions
        // blank.
        const QString sample = i == 6 ? core::session().AppTitle : QString::fromUtf8(Samples[i]);
        captions_[i]->setText(i == 6 ? sample : layout.columns.at(i) + QStringLiteral("：") + sample);
    }
    // Blocked because setCheckState would emit itemChanged for each row; the loop sets visibility
    // itself instead.
    QSignalBlocker block(List1);
    for (int i = 0; i < layout.columns.size(); ++i) {
        auto* item = new QListWidgetItem(layout.columns.at(i), List1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Rows past the end of switches start unticked, so a layout with fewer switches than
        // columns still loads.
        const bool on = i < static_cast<int>(layout.switches.size()) && layout.switches[i];
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        // Only the first seven rows have a box; later rows are listed and saved but change nothing
        // on the page.
        if (i < 7) Picture2[i]->setVisible(on);
    }
    Text1[0]->setText(layout.title);
    Text1[1]->setText(layout.footer);
}

void PrintLayoutSettings::List1_ItemCheck(int index) {
    // Rows 7 and above have no box and are ignored.
    if (index < 0 || index >= 7) return;
    Picture2[index]->setVisible(List1->item(index)->checkState() == Qt::Checked);
}

void PrintLayoutSettings::Toolbar1_ButtonClick() {
    // Saving needs full rights and enough disk space; if either check fails, the dialog stays
    // open.
    if (!core::requireFullRights()) return;
    if (!company::CheckDiskSpace()) return;
    auto& s = core::session();
    if (!s.Db) return;
    std::vector<bool> switches;
    // One switch per list row in row order, matching how Form_Load reads them back by index.
    for (int i = 0; i < List1->count(); ++i)
        switches.push_back(List1->item(i)->checkState() == Qt::Checked);
    try {
        SavePrintLayout(*s.Db, table_, Text1[0]->text(), Text1[1]->text(), switches);
    } catch (const db::DbError& e) {
        // On a save error the dialog stays open and keeps the user's edits.
        prompts::prompts().message(QStringLiteral("出现未知错误码，错误编号 ") + QString::number(e.code()),
                                   prompts::Icon::Error, s.AppTitle);
        return;
    }
    prompts::prompts().message(QStringLiteral("已成功保存设置！"), prompts::Icon::Exclamation, s.AppTitle);
    accept();
}

void PrintLayoutSettings::Toolbar2_ButtonClick() {
    reject();
}

} // namespace reports
