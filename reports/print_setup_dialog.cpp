/*
 * Collects the title, footer, alignments and page-number choice for a table report that the caller
 * has already laid out. It applies them to the caller's ReportDesign and shows the preview over
 * the report recordset. The dialog holds a reference to that design, so the design must outlive
 * it. Esc is swallowed and the close box is hidden; each of the four buttons ends the dialog, and
 * every one of those paths closes the shared report recordset first.
 */
#include "reports/print_setup_dialog.h"

#include "core/skipped_steps.h"
#include "platform/report/report_preview.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"
#include "reports/report_recordset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <stdexcept>

namespace reports {

namespace {

QLabel* caption(QWidget* parent, const QString& text, double left, double top) {
    auto* l = new QLabel(text, parent);
    l->move(ui::twips(left), ui::twips(top));
    l->adjustSize();
    return l;
}

// Every drop-down has the same 1695-twip width; index selects the starting entry.
QComboBox* dropDown(QWidget* parent, const QString& name, const QStringList& items, int index, double left,
                    double top) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setCurrentIndex(index);
    c->setGeometry(ui::twipsRect(left, top, 1695, 300));
    return c;
}

// Every print check box starts ticked.
QCheckBox* check(QWidget* parent, const QString& name, double left, double top) {
    auto* c = new QCheckBox(QStringLiteral("打印"), parent);
    c->setObjectName(name);
    c->setChecked(true);
    c->move(ui::twips(left), ui::twips(top));
    c->adjustSize();
    return c;
}

} // namespace

PrintSetupDialog::PrintSetupDialog(report::ReportDesign& design, QWidget* owner)
    : QDialog(owner), design_(design) {
    setObjectName(QStringLiteral("Form33"));
    setWindowTitle(QStringLiteral("打印设置"));
    resize(ui::twips(3420), ui::twips(5190));
    // The entries run left, right, centre, and settings() passes the index itself, so a title or
    // footer alignment is 0, 1 or 2 in that order.
    const QStringList sides{QStringLiteral("报表左边"), QStringLiteral("报表右边"),
                            QStringLiteral("报表中间")};
    const QString darkBlue = QStringLiteral("QGroupBox { color: rgb(0,0,192); }");

    Frame1 = new QGroupBox(QStringLiteral("表头设置："), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setStyleSheet(darkBlue);
    Frame1->setGeometry(ui::twipsRect(120, 60, 3180, 1560));
    caption(Frame1, QStringLiteral("报表标题："), 120, 330);
    Text1[0] = new QLineEdit(Frame1);
    Text1[0]->setObjectName(QStringLiteral("Text1_0"));
    Text1[0]->setGeometry(ui::twipsRect(1170, 280, 1890, 300));
    caption(Frame1, QStringLiteral("标题位置："), 120, 750);
    // The title starts centred (index 2); the footer's Combo2 starts at the left (index 0).
    Combo1 = dropDown(Frame1, QStringLiteral("Combo1"), sides, 2, 1170, 700);
    Check1[0] = check(Frame1, QStringLiteral("Check1_0"), 1170, 1140);

    caption(this, QStringLiteral("表格内容位置："), 120, 1800);
    Combo3 = dropDown(this, QStringLiteral("Combo3"),
                      {QStringLiteral("靠左边"), QStringLiteral("靠右边"), QStringLiteral(" 中间")}, 0, 1470,
                      1750);
    Label5 = caption(this, QStringLiteral("页    码："), 120, 2280);
    Label5->setStyleSheet(QStringLiteral("color: rgb(192,0,0);"));
    Check2 = check(this, QStringLiteral("Check2"), 1470, 2250);
    Check2->setStyleSheet(QStringLiteral("color: rgb(192,0,0);"));

    Frame2 = new QGroupBox(QStringLiteral("表脚设置："), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setStyleSheet(darkBlue);
    Frame2->setGeometry(ui::twipsRect(120, 2640, 3180, 1560));
    caption(Frame2, QStringLiteral("表脚内容："), 120, 330);
    Text1[1] = new QLineEdit(Frame2);
    Text1[1]->setObjectName(QStringLiteral("Text1_1"));
    Text1[1]->setGeometry(ui::twipsRect(1170, 280, 1890, 300));
    caption(Frame2, QStringLiteral("表脚位置："), 120, 750);
    Combo2 = dropDown(Frame2, QStringLiteral("Combo2"), sides, 0, 1170, 700);
    Check1[2] = check(Frame2, QStringLiteral("Check1_2"), 1170, 1140);

    Toolbar1 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar1"), QStringLiteral("OK"),
                                            QStringLiteral("打印"));
    Toolbar1->button(QStringLiteral("OK"))->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setGeometry(ui::twipsRect(600, 4440, 840, 600));
    Toolbar2 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar2"), QStringLiteral("NO"),
                                            QStringLiteral("退出"));
    Toolbar2->button(QStringLiteral("NO"))->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar2->setIconSize(QSize(16, 16));
    Toolbar2->setGeometry(ui::twipsRect(1980, 4440, 840, 600));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, [this] { Toolbar1_ButtonClick(); });
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this, [this] { Toolbar2_ButtonClick(); });

    // Below the client area: reached only with the Tab key.
    Command1 = new QPushButton(QStringLiteral("打 印"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(ui::twipsRect(360, 5370, 1000, 375));
    connect(Command1, &QPushButton::clicked, this, &PrintSetupDialog::Command1_Click);
    Command2 = new QPushButton(QStringLiteral("取 消"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(ui::twipsRect(1800, 5370, 1000, 375));
    connect(Command2, &QPushButton::clicked, this, &PrintSetupDialog::Command2_Click);

    // The chain starts at Check2, which showEvent focuses, so one Tab reaches Command1 and a
    // second reaches Command2 before Text1[0].
    QWidget::setTabOrder(Check2, Command1);
    QWidget::setTabOrder(Command1, Command2);
    QWidget::setTabOrder(Command2, Text1[0]);
    QWidget::setTabOrder(Text1[0], Check1[0]);
    QWidget::setTabOrder(Check1[0], Combo1);
    QWidget::setTabOrder(Combo1, Combo2);
    QWidget::setTabOrder(Combo2, Check1[2]);
    QWidget::setTabOrder(Check1[2], Text1[1]);
    QWidget::setTabOrder(Text1[1], Combo3);
    // Enter in either text box or on Check2 prints like Toolbar1, with the footer left untrimmed.
    for (QWidget* w :
         {static_cast<QWidget*>(Text1[0]), static_cast<QWidget*>(Text1[1]), static_cast<QWidget*>(Check2)})
        w->installEventFilter(this);

    ui::setupFixedDialog(this, ui::CloseBox::Hidden);
}

void PrintSetupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Set after the base showEvent so the page-number box holds focus when the dialog appears, at
    // the start of the tab chain.
    Check2->setFocus();
}

bool PrintSetupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is consumed here, so the focused widget never sees it.
            Toolbar1_ButtonClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reads the widgets as they currently stand; the combo indexes are stored directly as alignments.
PrintSetup PrintSetupDialog::settings() const {
    PrintSetup s;
    s.title = Text1[0]->text();
    s.titleAlignment = Combo1->currentIndex();
    s.printTitle = Check1[0]->isChecked();
    s.footer = Text1[1]->text();
    s.footerAlignment = Combo2->currentIndex();
    s.printFooter = Check1[2]->isChecked();
    s.printPageNumbers = Check2->isChecked();
    s.contentsAlignment = Combo3->currentIndex();
    return s;
}

void PrintSetupDialog::print(bool trimFooter) {
    PrintSetup s = settings();
    // Only the Command1 path trims the footer; Toolbar1 and Enter keep its spaces.
    if (trimFooter) s.footer = vb::Trim(s.footer);
    // The design is changed in place, so the caller's ReportDesign keeps these settings after the
    // dialog ends.
    ApplyPrintSetup(design_, s);
    // A report that cannot be laid out shows no preview; the dialog still closes.
    core::SkipIfFails<std::exception>("print setup: preview",
                                      [&] { report::showPreview(design_, ReportRs().data(), this); });
    // Closed after the preview returns, whether or not it failed, because the preview reads
    // ReportRs().data().
    ReportRs().close();
    accept();
}

void PrintSetupDialog::Toolbar1_ButtonClick() {
    print(false);
}

void PrintSetupDialog::Command1_Click() {
    print(true);
}

void PrintSetupDialog::Toolbar2_ButtonClick() {
    // Cancelling also closes the recordset that the chooser opened before this dialog.
    ReportRs().close();
    reject();
}

void PrintSetupDialog::Command2_Click() {
    Toolbar2_ButtonClick();
}

// The window is left only through its own buttons: Esc does not close it.
void PrintSetupDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace reports
