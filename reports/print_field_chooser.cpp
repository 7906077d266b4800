/*
 * Lists the fields of the table in PrintTable as check boxes and sends the ticked ones either to a
 * printed table report or to the Excel export. Form_Load fills the list from the constructor and
 * sets loaded_ only when reading succeeded, and ShowPrintFieldChooser shows nothing otherwise.
 * Preview checks the count and total width of the ticked fields, opens the report recordset with
 * PrintSql, lays out the table report and hands it to PrintSetupDialog. Export builds a statement
 * into ExportSql and opens the export window through the window registry that
 * registerPrintAndExport fills.
 */
#include "reports/print_field_chooser.h"
#include "core/window_openers.h"

#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/check_box_columns.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"
#include "reports/excel_export_runner.h"
#include "reports/print_setup_dialog.h"
#include "reports/report_recordset.h"
#include "reports/table_print.h"
#include "reports/table_report.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace reports {

PrintFieldChooser::PrintFieldChooser(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form32"));
    setWindowTitle(QStringLiteral("打印选项"));
    resize(ui::twips(5055), ui::twips(4020));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(ui::twips(480)));
    Image1->setGeometry(ui::twipsRect(30, 30, 480, 480));
    Label1 = new QLabel(QStringLiteral("请选择要打印(或导出)的项目："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(ui::twips(300), ui::twips(570));
    Label1->adjustSize();
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(ui::twipsRect(360, 870, 3885, 2160));
    // Three columns of check boxes, filled top to bottom.
    ui::checkBoxColumns(List1, ui::twips(3885) / 3 - 2);
    // The filter turns Enter in the list into a preview, the same action as Toolbar1.
    List1->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("全选"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("选择全部打印项目"));
    Command1->setGeometry(ui::twipsRect(4320, 1200, 525, 375));
    connect(Command1, &QPushButton::clicked, this, &PrintFieldChooser::Command1_Click);
    Command2 = new QPushButton(QStringLiteral("反选"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("反选打印项目"));
    Command2->setGeometry(ui::twipsRect(4320, 1950, 525, 375));
    connect(Command2, &QPushButton::clicked, this, &PrintFieldChooser::Command2_Click);

    auto toolbar = [this](const QString& name, const QString& key, const QString& caption, const QString& tip,
                          QStyle::StandardPixmap icon, double left) {
        ui::KeyedToolBar* t = ui::KeyedToolBar::withButton(this, name, key, caption);
        t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        t->setIconSize(QSize(16, 16));
        QAction* a = t->button(key);
        a->setToolTip(tip);
        a->setIcon(style()->standardIcon(icon));
        t->setGeometry(ui::twipsRect(left, 3270, 840, 450));
        return t;
    };
    // Toolbar1 and Toolbar3 both use the key OK; button(key) looks it up within each toolbar
    // separately.
    Toolbar1 = toolbar(QStringLiteral("Toolbar1"), QStringLiteral("OK"), QStringLiteral("预览"),
                       QStringLiteral("打印预览所选的项目"), QStyle::SP_FileDialogContentsView, 810);
    Toolbar3 = toolbar(QStringLiteral("Toolbar3"), QStringLiteral("OK"), QStringLiteral("导出"),
                       QStringLiteral("导出到EXCEL"), QStyle::SP_ArrowDown, 1950);
    Toolbar2 = toolbar(QStringLiteral("Toolbar2"), QStringLiteral("NO"), QStringLiteral("退出"), QString(),
                       QStyle::SP_DialogCloseButton, 3150);
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, [this] { Toolbar1_ButtonClick(); });
    connect(Toolbar3, &ui::KeyedToolBar::buttonClick, this, [this] { Toolbar3_ButtonClick(); });
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this, [this] { Toolbar2_ButtonClick(); });

    setFixedSize(size());
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    Form_Load();
}

void PrintFieldChooser::Form_Load() {
    const auto& h = core::handOver();
    auto& db = core::session().Db;
    // An empty table name, an empty statement or no open database returns before any read, leaving
    // loaded_ false so the window is never shown.
    if (vb::Trim(h.PrintSql.sql).isEmpty() || vb::Trim(h.PrintTable).isEmpty() || !db) return;
    try {
        for (const QString& field : PrintableFields(*db, vb::Trim(h.PrintTable))) {
            auto* item = new QListWidgetItem(field, List1);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(Qt::Unchecked);
        }
    } catch (const db::DbError& e) {
        // Items added before the error stay in the list, but loaded_ stays false, so the window is
        // not shown.
        core::ShowUnknownError(e.code());
        return;
    }
    loaded_ = true;
}

void PrintFieldChooser::tick(const QStringList& fields) {
    // Matching is exact on the item text, while CollectChosenFields later trims the ticked names.
    for (int i = 0; i < List1->count(); ++i)
        if (fields.contains(List1->item(i)->text())) List1->item(i)->setCheckState(Qt::Checked);
}

void PrintFieldChooser::Command1_Click() {
    for (int i = 0; i < List1->count(); ++i)
        List1->item(i)->setCheckState(Qt::Checked);
}

void PrintFieldChooser::Command2_Click() {
    for (int i = 0; i < List1->count(); ++i) {
        QListWidgetItem* it = List1->item(i);
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

bool PrintFieldChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Toolbar1_ButtonClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool PrintFieldChooser::CollectChosenFields() {
    // Both lists are rebuilt from the current ticks on every call; ColumnWidths is filled later,
    // by preview only.
    ChosenFields.clear();
    ColumnWidths.clear();
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked) ChosenFields << vb::Trim(List1->item(i)->text());
    if (ChosenFields.isEmpty()) {
        prompts::prompts().message(QStringLiteral("请正确选择要“打印”或“导出”的字段！"),
                                   prompts::Icon::Exclamation, core::session().AppTitle);
        return false;
    }
    return true;
}

void PrintFieldChooser::Toolbar1_ButtonClick() {
    preview();
}

void PrintFieldChooser::Toolbar3_ButtonClick() {
    exportChosen();
}

void PrintFieldChooser::Toolbar2_ButtonClick() {
    reject();
}

void PrintFieldChooser::preview() {
    auto& s = core::session();
    const auto& h = core::handOver();
    bool any = false;
    // Stops at the first ticked item. Because this check runs first, CollectChosenFields cannot
    // fail in preview, and its own message appears only on export.
    for (int i = 0; i < List1->count() && !any; ++i)
        any = List1->item(i)->checkState() == Qt::Checked;
    if (!any) {
        prompts::prompts().message(QStringLiteral("请选择要打印的字段！"), prompts::Icon::Question,
                                   s.AppTitle);
        return;
    }
    if (!CollectChosenFields()) return;
    // Past MaxPrintFields the report is not printed, and the user may switch to exporting the same
    // choice instead.
    if (ChosenFields.size() > MaxPrintFields) {
        if (prompts::prompts().question(QStringLiteral("所选择项目大于14条不能打印！是否导出到Excel？"),
                                        s.AppTitle))
            exportChosen();
        return;
    }
    report::ReportDesign design = TableReportDesign();
    try {
        const QString table = vb::Trim(h.PrintTable);
        // Qualified with the namespace because inside a member the bare name ColumnWidths means
        // the member being assigned.
        ColumnWidths = reports::ColumnWidths(*s.Db, table, ChosenFields);
        // When the summed widths of the chosen columns exceed PaperWidthTwips, the same offer to
        // export is made instead of a preview.
        if (TotalTwips(ColumnWidths) > PaperWidthTwips) {
            if (prompts::prompts().question(
                    QStringLiteral("所选项目长度大于纸的宽度不能打印！是否要导出到Excel？"), s.AppTitle))
                exportChosen();
            return;
        }
        // The list's own connection: it also sees the scratch tables (summaries, profit) a list shows.
        db::Database& connection = *s.Db;
        // The statement is trimmed and run with its own parameters; the recordset stays open for
        // the setup dialog's preview.
        ReportRs().open(connection, {vb::Trim(h.PrintSql.sql), h.PrintSql.params});
        LayOutTableReport(design, ChosenFields, ColumnWidths, ReportRs().data());
    } catch (const db::DbError& e) {
        // Closed here too because the error may come after open(), from the layout step.
        ReportRs().close();
        core::ShowUnknownError(e.code());
        return;
    }
    PrintSetupDialog setup(design, this);
    // The untrimmed table name becomes the default report title.
    setup.Text1[0]->setText(h.PrintTable);
    ui::showModal(&setup);
    // However the setup or its preview ended, the recordset is closed when control comes back.
    ReportRs().close();
}

void PrintFieldChooser::exportChosen() {
    if (!CollectChosenFields()) return;
    auto& h = core::handOver();
    try {
        // Built from the table, the chooser's PrintSql and the trimmed ticked names, and stored in
        // the shared hand-over, where the export window reads ExportSql.
        h.ExportSql = ExportStatement(*core::session().Db, vb::Trim(h.PrintTable), h.PrintSql, ChosenFields);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    // The owner is passed, but the registered opener drops it and shows the export window without
    // one.
    core::openRegisteredWindow(core::windows::ExcelExportRunner, this);
}

void registerPrintAndExport() {
    core::registerWindowOpener(core::windows::PrintFieldChooser, ShowPrintFieldChooser);
    // ShowExcelExport takes no owner, so the lambda ignores the widget to fit the opener's
    // signature.
    core::registerWindowOpener(core::windows::ExcelExportRunner, [](QWidget*) { ShowExcelExport(); });
}

void ShowPrintFieldChooser(QWidget* owner) {
    PrintFieldChooser w(owner);
    // A chooser that could not load is destroyed here without ever being shown.
    if (!w.loaded()) return;
    ui::showModal(&w);
}

} // namespace reports
