/*
 * Runs the stock-out document window (出库单): a header of boxes naming the party, number, category,
 * project, warehouse, date, shipping details and a note, above a grid of the document's lines
 * stored in the table the session names. The window is built on DocumentWindow with an issue stock
 * effect and monthly numbering. buildControls lays out every widget in twips once. Form_Load reads
 * the table layout, numbers a new document and shows its lines, and Form_Activate then sets the
 * document kind from core::handOver(). Header edits and line edits write straight to the table
 * under the number in Text1[1], and each write is first checked by mayWrite and
 * StoreSalesReadOnlyGuard. Values for child windows (pick lists, text entry, print, distribution)
 * travel through the shared core::handOver() record, which is filled just before each window
 * opens.
 */
#include "stockout/stock_out_document.h"

#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/disk_guard.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "core/ui/value_target.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "dialogs/input_source.h"
#include "dialogs/pick_list_dialog.h"
#include "dialogs/text_entry_box.h"
#include "documents/stock_out_report.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"
#include "stock/stock_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace stockout {
namespace {

// The party text written when the cash tick is cleared while the party is the cash-sale name.
const QString Blank = QStringLiteral(" ");
// The message the document journal is built with in the constructor.
const QString DamageText = QStringLiteral("此次操作失败，系统将自动退出，请重新登陆后再操作！");
// Passed to showNextNumber as its refusal text when stepping past the last document.
const QString FullMonthText = QStringLiteral("本月已填制了9999张出库单,已达到最大限制,不能再填制！");
// The registered window that export opens; the export button is enabled only when an opener for
// this name exists.
const QString PrintWindow = QStringLiteral("PrintFieldChooser");

using core::tell;
// Tooltip of every arrow button beside a header box.
const QString PickTip = QStringLiteral("选入");

// The field name a header label stands for: its caption trimmed, with the last character (the
// full-width colon) dropped, so "仓库名称：" gives "仓库名称". The label must not be empty, because
// chopped(1) needs at least one character.
QString labelField(const QLabel* l) {
    return vb::Trim(l->text()).chopped(1);
}

} // namespace

StockOutDocument::StockOutDocument(QWidget* owner)
    : DocumentWindow(owner, {.stockEffect = stock::StockEffectKind::Issue,
                             .blinkOff = QPalette::Base,
                             .numberPolicy = documents::NumberPolicy::Monthly,
                             .journal = documents::DocumentJournal(DamageText),
                             .namesDamagedLine = true,
                             .linesStep = "stock-out: document lines"}) {
    start(QStringLiteral("Form7"), QStringLiteral("发出存货"));
}

void StockOutDocument::buildControls() {
    // Both receivables actions reach OpenStockOutReceivables, which does nothing on a requisition
    // table; WL_add is expected to exist once buildAccountsMenu returns.
    WL_SH = buildAccountsMenu(QStringLiteral("增加应收帐款"), QStringLiteral("收货款"),
                              QStringLiteral("WL_SH"), QStringLiteral("ReceivablesLedger"));
    connect(WL_add, &QAction::triggered, this, [this] { OpenStockOutReceivables(QStringLiteral("增加")); });
    connect(WL_SH, &QAction::triggered, this, [this] { OpenStockOutReceivables(QStringLiteral("收回")); });
    buildToolbar(
        {QStringLiteral("Fin_Back"),
         QStringLiteral("Fin_Next"),
         QStringLiteral("WL"),
         {QStringLiteral("增加新内容"), QStringLiteral("调入指定出库单"), QStringLiteral("调入上张出库单"),
          QStringLiteral("调入下单出库单"), QStringLiteral("打印表格内容")}});
    // 导出 goes through the print window's field choice.
    Toolbar1->button(QStringLiteral("ToExcel"))->setEnabled(core::hasWindowOpener(PrintWindow));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &StockOutDocument::Toolbar1_ButtonClick);

    buildTitle(QStringLiteral("出库单"));
    Label7->setStyleSheet(QStringLiteral("color: blue"));
    // Shown only while the title is a return title; setTitle switches it.
    Label3 = buildReturnNote(QStringLiteral("Label3"), QStringLiteral("说明：“退货单”实为负数冲减出库单"),
                             QStringLiteral("darkred"));

    // Label 9 (仓库名称) has no box of its own. The warehouse lives in Text1[4], placed beside label
    // 9, while label 4 sits beside the date picker, so Text1[9] stays null.
    const char* captions[11] = {"领料人员：", "出库单号：", "出库类别：", "所属项目：",
                                "领料日期：", "始发站：",   "到达站：",   "托运商：",
                                "收货人：",   "仓库名称：", "附加说明："};
    for (int i = 0; i < 11; ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        if (i == 9) continue;
        Text1[i] = buildHeaderBox(i);
    }
    // Boxes 0, 3, 4 and 7 are filled through their buttons, and also by a double click caught in
    // eventFilter.
    for (int i : {0, 3, 4, 7})
        Text1[i]->setToolTip(QStringLiteral("请点击右边的按钮选入"));
    // Boxes 0, 3 and 7 pick from stored values, while boxes 5, 6 and 8 take free text in an entry
    // box.
    for (int i : {0, 3, 7}) {
        Command1[i] = arrowButton(this, QStringLiteral("Command1_%1").arg(i), PickTip);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { PickHeaderValue(i); });
    }
    for (int i : {5, 6, 8}) {
        Command2[i] = arrowButton(this, QStringLiteral("Command2_%1").arg(i), PickTip);
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }
    Command10 = arrowButton(this, QStringLiteral("Command10"), PickTip);
    connect(Command10, &QPushButton::clicked, this, &StockOutDocument::Command10_Click);
    Command11 = arrowButton(this, QStringLiteral("Command11"), PickTip);
    connect(Command11, &QPushButton::clicked, this, &StockOutDocument::Command11_Click);

    // Lays out one header row: a 1000-twip label dropped 40 twips so it lines up with the 330-high
    // box, then the box, then a square button 30 twips to its right. For example, x=150, w=3000
    // puts the box at 1150–4150 and the button at 4180.
    auto place = [](QLabel* label, QWidget* box, QPushButton* button, double x, double y, double w) {
        label->setGeometry(ui::twipsRect(x, y + 40, 1000, 300));
        box->setGeometry(ui::twipsRect(x + 1000, y, w, 330));
        if (button) button->setGeometry(ui::twipsRect(x + 1000 + w + 30, y, 330, 330));
    };
    buildDatePicker();
    DTPicker1->installEventFilter(this);
    place(Label1[0], Text1[0], Command1[0], 150, 1500, 3000);
    place(Label1[1], Text1[1], nullptr, 150, 1900, 1800);
    place(Label1[2], Text1[2], nullptr, 150, 2300, 1800);
    place(Label1[3], Text1[3], Command1[3], 150, 2700, 3000);
    // The warehouse box takes the label-9 slot, and the date picker takes label 4's slot below it.
    place(Label1[9], Text1[4], Command10, 4700, 1500, 2000);
    place(Label1[4], DTPicker1, nullptr, 4700, 1900, 2000);
    place(Label1[10], Text1[10], Command11, 4700, 2700, 2000);
    // Hidden at first; shown for a commercial company or by the document kind in Form_Activate,
    // and overruled by category in LoadStockOutDocument.
    Check1 = new QCheckBox(QStringLiteral("如果无购货单位请选此项！(现金销售)"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(ui::twipsRect(4700, 2330, 3400, 330));
    Check1->hide();

    // Boxes 5–8 were not placed above; they are moved into this frame in rows 380 twips apart (y =
    // 250, 630, 1010, 1390). Box 7 keeps its pick button and the others keep text-entry buttons.
    Frame1 = new QGroupBox(QStringLiteral("托运资料："), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(ui::twipsRect(8450, 1300, 3300, 1800));
    const int order[4] = {5, 6, 7, 8};
    for (int k = 0; k < 4; ++k) {
        const int i = order[k];
        QPushButton* b = i == 7 ? Command1[7] : Command2[i];
        Label1[i]->setParent(Frame1);
        Text1[i]->setParent(Frame1);
        b->setParent(Frame1);
        const double y = 250 + k * 380;
        Label1[i]->setGeometry(ui::twipsRect(100, y + 40, 900, 300));
        Text1[i]->setGeometry(ui::twipsRect(950, y, 1850, 330));
        b->setGeometry(ui::twipsRect(2830, y, 330, 330));
    }

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(ui::twipsRect(150, 3200, 11580, 3500));
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { ShowLineProductStock(); });
    wireLineGrid([this](int column) { EditStockOutLineCell(column); }, [this] { return ShowLineMenu(); });
    // Hidden columns keep their width, and an attempt to resize one is refused here.
    connect(DBGrid1, &ui::DataGrid::hiddenColumnResize, this,
            [] { tell(QStringLiteral("不能改变这一列的宽度！")); });

    Command4 = buildLowerRows(QStringLiteral("Command4"));
    connect(Command4, &QPushButton::clicked, this, &StockOutDocument::Command4_Click);
    wireLineSearch();

    // The distribution item goes in before the menu's gap item, and ShowLineMenu fills its text
    // and visibility.
    QAction* gap = buildLineMenu();
    DispList_FB = new QAction(QStringLiteral("查看分布"), find);
    DispList_FB->setObjectName(QStringLiteral("DispList_FB"));
    find->insertAction(gap, DispList_FB);
    connect(DispList_FB, &QAction::triggered, this, &StockOutDocument::ShowLineDistribution);
    connect(Dele_rol, &QAction::triggered, this, &StockOutDocument::DeleteStockOutLine);

    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this] { DTPicker1_Change(); });
    setFixedSize(ui::twips(11880), ui::twips(7730));
}

// ---- the window's life ----

void StockOutDocument::Form_Load() {
    // When the disk check fails nothing is set, not even the date.
    if (!company::CheckDiskSpace()) return;
    auto& s = core::session();
    setDate(s.WorkDate);
    DateBeforeEdit = s.WorkDate;
    // Resets the party filter shared with pickers; PickHeaderValue sets it again before each pick.
    core::handOver().CustomerFilter = QStringLiteral("销货单位");
    // Without a database only the date is set.
    if (!s.Db) return;
    try {
        // The table named in the session wins; a blank name falls back to the issue table.
        const QString t = vb::Trim(s.StockOutTable);
        layout_ = ReadLayout(database(), t.isEmpty() ? IssueTable : t);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    // Each label becomes the layout's field name plus a colon, so labelField on it gives back the
    // exact column name that writes use.
    Label1[0]->setText(vb::Trim(layout_.field(PartyPos)) + QStringLiteral("："));
    Label1[1]->setText(vb::Trim(layout_.field(NumberPos)) + QStringLiteral("："));
    Label1[3]->setText(vb::Trim(layout_.field(PersonPos)) + QStringLiteral("："));
    Label1[4]->setText(vb::Trim(layout_.field(DatePos)) + QStringLiteral("："));
    showCashTickOfCompany();
    // The receivables have no customer on a requisition.
    Toolbar1->button(QStringLiteral("WL"))->setEnabled(!IsRequisitionTable(s.CompanyKind, layout_.table));
    // Text1[1] holds the new number afterwards, and lastNumber is the one to load when lines
    // already stand under it.
    const QString lastNumber =
        numberNewDocument(Text1[1], [&] { return NumberNewStockOut(database(), layout_, s.WorkDate); });
    // The new number's lines, or none: no other document's lines stand under it. Without a number (its
    // failure has been told) a failure is only logged.
    const QString number = Text1[1]->text();
    if (!showLines(number, number.isEmpty() ? OnFailure::Log : OnFailure::Tell)) {
        shownNumber_ = number;
        DBGrid1->setRecordset(db::Recordset());
    }
    // Column hiding and button columns come from the layout and are applied after the lines are
    // shown.
    for (const QString& f : layout_.hidden)
        DBGrid1->keepColumnHidden(columnOf(f));
    for (const QString& f : layout_.buttons)
        DBGrid1->setColumnButton(f);
    // Lines already under the shown number mean a stored document is there, so its header is
    // filled from lastNumber.
    if (DBGrid1->rowCount() > 0) LoadStockOutDocument(lastNumber);
    ApplyStockOutGridLayout();
    Combo2->clear();
    // Offers each field name from the product name onward once; with more than one, the second
    // entry is selected.
    for (int c = NamePos; c < layout_.fields.size(); ++c)
        if (Combo2->findText(layout_.fields[c]) < 0) Combo2->addItem(layout_.fields[c]);
    if (Combo2->count() > 1) Combo2->setCurrentIndex(1);
    // Tells the next Form_Activate that a load has just run, so it does not run the load again.
    loadedSinceActivation_ = true;
}

void StockOutDocument::showCashTickOfCompany() {
    // Only shows the tick and never hides it; the kind or the category decides hiding.
    if (vb::Trim(core::session().CompanyKind) == core::CommercialKind) Check1->show();
}

void StockOutDocument::Form_Activate() {
    // Reads and clears the flag in one step. A Form_Load called below sets it again, and a later
    // activation consumes it.
    const bool loaded = std::exchange(loadedSinceActivation_, false);
    // Without a copy to go back to the window takes no change until a later activation copies.
    if (!copyJournal()) return;
    // A filled category means the kind has already been set for this document, so a later
    // activation changes nothing.
    if (!vb::Trim(Text1[2]->text()).isEmpty()) return;
    auto& s = core::session();
    const auto kind = KindOf(core::handOver().DocTypeName, s.CompanyKind, layout_.table);
    if (!kind) return;
    Text1[2]->setText(kind->category);
    setTitle(kind->title);
    Check1->setVisible(kind->cashBox);
    // The load's steps run again for the new kind. Right after a load they would number, read and show
    // the same again: of them only the commercial company's tick differs from what the kind just set.
    if (loaded)
        showCashTickOfCompany();
    else
        Form_Load();
}

bool StockOutDocument::Form_Unload() {
    return closeDocument();
}

const documents::DocumentTable& StockOutDocument::documentTable() const {
    return layout_;
}

void StockOutDocument::setTitle(const QString& text) {
    Label7->setText(text);
    Label3->setVisible(IsReturnTitle(text));
}

QString StockOutDocument::category() const {
    return vb::Trim(Text1[2]->text());
}

// Box 4 is the warehouse box, so its field comes from label 9: boxField(4) gives "仓库名称", and
// boxField(0) gives the layout field at PartyPos.
QString StockOutDocument::boxField(int index) const {
    return labelField(Label1[index == 4 ? 9 : index]);
}

// ---- the lines shown ----

void StockOutDocument::readDocumentLines() {
    // Reads the lines of shownNumber_, not of the number in the box; nothing is read without a
    // database or a table name.
    if (!core::session().Db || layout_.table.isEmpty()) return;
    const documents::NumberCondition c = documents::LinesOfNumber(layout_, shownNumber_);
    DBGrid1->setRecordset(database().table(layout_.table, c.where, c.params));
}

// Shows the lines again and keeps the current row, clamped to the new row count. Row 7 with five
// rows left goes to row 4, and no current row (-1) goes to row 0, with the product-name column
// selected.
void StockOutDocument::ApplyStockOutGridLayout(OnFailure onFailure) {
    const int row = DBGrid1->currentRow();
    if (!showLines(shownNumber_, onFailure)) return;
    if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentRow(std::clamp(row, 0, DBGrid1->rowCount() - 1), NamePos);
}

// ---- opening a document ----

void StockOutDocument::LoadStockOutDocument(const QString& number) {
    // A number of the wrong length or one with no stored lines is refused, and the boxes keep
    // their old values.
    if (!openNumber(number, NumberLengthRefusal(number),
                    QStringLiteral("还没有该出库单号！或该单号的内容已被删除！")))
        return;
    // Every line carries the header fields, so the header is read from the first line.
    const db::Recordset& rs = DBGrid1->recordset();
    auto value = [&](const QString& field) { return rs.valueAt(0, rs.fieldIndex(field)).toString(); };
    // These boxes read the column their own label names; the warehouse and the note use fixed
    // column names.
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8})
        Text1[i]->setText(value(labelField(Label1[i])));
    Text1[4]->setText(value(QStringLiteral("仓库名称")));
    Text1[10]->setText(value(QStringLiteral("附加说明")));
    // Setting the date and the cash tick from the stored document writes nothing.
    setDate(vb::ToDateTime(rs.valueAt(0, DatePos)).date());
    // Later date changes compare against the stored date.
    DateBeforeEdit = DTPicker1->date();
    DBGrid1->setFocus();
    if (const auto t = TitleOfCategory(Text1[2]->text(), core::session().CompanyKind, layout_.table))
        setTitle(*t);
    // The tick follows whether the stored party is the cash-sale name.
    setCashBox(Text1[0]->text() == CashSale);
    // After a load the tick is offered only for 销售出库, whatever the company kind.
    Check1->setVisible(category() == QStringLiteral("销售出库"));
}

// Returns true when writes may go on. The answer depends only on the current row: on a
// non-requisition table with a store-number column, a row whose store number is filled is refused
// with an error. An empty grid or no current row allows writes.
bool StockOutDocument::StoreSalesReadOnlyGuard() {
    if (IsRequisitionTable(core::session().CompanyKind, layout_.table) || !layout_.hasStoreNumber())
        return true;
    const int row = DBGrid1->currentRow();
    if (DBGrid1->rowCount() == 0 || row < 0) return true;
    const int col = layout_.fields.indexOf(StoreNumberField);
    if (vb::Trim(DBGrid1->text(row, col)).isEmpty()) return true;
    tell(StoreLineText, prompts::Icon::Error);
    return false;
}

void StockOutDocument::DTPicker1_Change() {
    // A date change is written under the number in the box only when both write checks pass.
    changeDocumentDate([this] { return mayWrite() && StoreSalesReadOnlyGuard(); }, Text1[1]->text());
}

// ---- toolbar ----

// Every command starts from the document's lines shown again, and all but 增加 end so.
bool StockOutDocument::beforeToolbarCommand() {
    // A failed disk check stops the command before it runs.
    if (!company::CheckDiskSpace()) return false;
    ApplyStockOutGridLayout();
    return true;
}

void StockOutDocument::afterToolbarCommand() {
    ApplyStockOutGridLayout();
}

// 增加 (append2) and a refused print return Skip, so the lines are not shown again afterwards; every
// other key, including unknown ones, ends with the usual reshow.
documents::DocumentWindow::AfterCommand StockOutDocument::toolbarCommand(const QString& key) {
    if (key == QLatin1String("append1")) {
        reread(DBGrid1->currentColumn(), OnFailure::Tell);
    } else if (key == QLatin1String("append2")) {
        AddStockOutLine();
        return AfterCommand::Skip;
    } else if (key == QLatin1String("append4")) {
        OpenStockOutDocumentByNumber();
    } else if (key == QLatin1String("Fin_Back")) {
        ShowPreviousStockOutDocument();
    } else if (key == QLatin1String("Fin_Next")) {
        ShowNextStockOutDocument();
    } else if (key == QLatin1String("ToExcel")) {
        ExportStockOutLines();
    } else if (key == QLatin1String("append5")) {
        if (!PrintStockOutDocument()) return AfterCommand::Skip;
    }
    return AfterCommand::Usual;
}

// Focus goes to the grid first, because a FocusIn on a header box stops Timer1 in eventFilter; the
// blink restarts from count 0 on the given box.
void StockOutDocument::startBlink(QLineEdit* box) {
    DBGrid1->setFocus();
    BlinkCount = 0;
    BlinkBox = box;
    Timer1->start();
}

// Checks run in order: write permission, warehouse, then the boxes the category and company kind
// require. The first failure is told and its box blinks.
void StockOutDocument::AddStockOutLine() {
    if (!mayWrite() || !StoreSalesReadOnlyGuard()) return;
    const auto& s = core::session();
    if (Text1[4]->text().isEmpty()) {
        tell(QStringLiteral("请正确输入“仓库名称”！"), prompts::Icon::Exclamation);
        startBlink(Text1[4]);
        return;
    }
    for (int i : RequiredBoxes(category(), s.CompanyKind))
        if (vb::Trim(Text1[i]->text()).isEmpty()) {
            tell(QStringLiteral("请正确输入：“") + boxField(i) + QStringLiteral("”！"));
            startBlink(Text1[i]);
            return;
        }
    try {
        // An existing line still waiting for a product blocks a new one, and the cursor is sent to
        // that last line's product cell instead.
        if (documents::HasWaitingLine(database(), layout_, Text1[1]->text())) {
            ApplyStockOutGridLayout();
            tell(QStringLiteral("请正确选入“产品名称”"));
            DBGrid1->moveLast();
            DBGrid1->setFocus();
            DBGrid1->setCurrentRow(DBGrid1->currentRow(), NamePos);
            return;
        }
        // Header columns are keyed by the labels' field names, so every new line repeats the
        // current header.
        QVariantMap header;
        for (int i : {0, 1, 2, 3, 5, 6, 7, 8})
            header.insert(boxField(i), vb::BlankIfEmpty(vb::Trim(Text1[i]->text())));
        header.insert(layout_.dateField(), DTPicker1->date());
        header.insert(QStringLiteral("仓库名称"), Text1[4]->text());
        header.insert(QStringLiteral("附加说明"), vb::BlankIfEmpty(Text1[10]->text()));
        documents::AddLine(database(), layout_, header, DTPicker1->date());
    } catch (const db::DbError& e) {
        // After a failed write the lines are still shown again below.
        core::ShowUnknownError(e.code());
    }
    // The new line is taken to be last, and the cursor lands on its product-name cell.
    if (!showLines(vb::Trim(Text1[1]->text()), OnFailure::Tell)) return;
    DBGrid1->moveLast();
    DBGrid1->setFocus();
    if (DBGrid1->currentRow() >= 0) DBGrid1->setCurrentRow(DBGrid1->currentRow(), NamePos);
}

void StockOutDocument::OpenStockOutDocumentByNumber() {
    const auto typed = prompts::prompts().input(QStringLiteral("请输入出库单号"), core::session().AppTitle);
    // Cancelling or entering blanks does nothing; any other entry must be exactly 10 characters,
    // so 9 or 11 are refused.
    const QString n = vb::Trim(typed.value_or(QString()));
    if (n.isEmpty()) return;
    if (n.size() != 10) {
        tell(QStringLiteral("请正确输入出库单号!十位长度"));
        return;
    }
    LoadStockOutDocument(n);
}

void StockOutDocument::ShowPreviousStockOutDocument() {
    // The greatest stored number below the shown one, so that a new document steps back to the last
    // stored one.
    showPreviousNumber(
        Text1[1]->text(), [this](const QString& n) { LoadStockOutDocument(n); },
        QStringLiteral("这已是第一张出库单了！"));
}

void StockOutDocument::ShowNextStockOutDocument() {
    // Clears every header box and the total, then loads a fresh number. Form_Load sets the flag,
    // so the Form_Activate after it takes the kind again but does not load twice.
    const auto startNew = [this] {
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10})
            Text1[i]->clear();
        Text5->clear();
        Form_Load();
        Form_Activate();
    };
    (void)showNextNumber(
        Text1[1]->text(), [this](const QString& n) { LoadStockOutDocument(n); }, FullMonthText, startNew);
}

void StockOutDocument::ExportStockOutLines() {
    (void)showLines(shownNumber_, OnFailure::Log);
    auto& h = core::handOver();
    h.PrintTable = layout_.table;
    const documents::NumberCondition c = documents::LinesOfNumber(layout_, shownNumber_);
    // The print window gets the table and a parameterised query for the shown number's lines, with
    // the table name quoted.
    h.PrintSql = {
        QStringLiteral("SELECT * FROM %1 WHERE %2").arg(db::Database::quote(layout_.table), c.where),
        c.params};
    core::openRegisteredWindow(PrintWindow, this);
    afterChildWindow();
}

bool StockOutDocument::PrintStockOutDocument() {
    auto& s = core::session();
    const QString number = vb::Trim(Text1[1]->text());
    // An empty number cannot be printed, and returning false skips the reshow after the command.
    if (number.isEmpty()) {
        prompts::prompts().message(QStringLiteral("搜索时输入all，不能打印！"), prompts::Icon::Question,
                                   s.AppTitle);
        return false;
    }
    // The query is built as a function, so the table name is checked only when the report asks for
    // the lines.
    const auto lines = [&]() -> db::BoundSql {
        const documents::NumberCondition c = documents::LinesOfNumber(layout_, number);
        return {QStringLiteral("SELECT * FROM ") + database().checkedTable(layout_.table) +
                    QStringLiteral(" WHERE ") + c.where,
                c.params};
    };
    const QString partyField = layout_.field(PartyPos);
    // The person in charge of a requisition is the operator who prints it.
    const documents::StockOutReportHeader header{
        layout_.field(NumberPos),
        partyField,
        layout_.field(DatePos),
        number,
        Text1[0]->text(),
        vb::Trim(partyField) == QStringLiteral("购货单位") ? Text1[3]->text() : s.OperatorName,
        DTPicker1->date()};
    const QString settings = IsRequisitionTable(s.CompanyKind, layout_.table)
                                 ? core::tables::RequisitionPrintLayout
                                 : core::tables::StockOutPrintLayout;
    // Returns true whether or not every row could be read.
    previewStockOutReport(lines, header, settings); // rows that cannot be read were told
    return true;
}

// ---- header editing ----

void StockOutDocument::commitHeader(int index, int label, const QString& oldValue) {
    // Writes the box value to the column that label `label` names, under the number in the box.
    // The label differs from the box only for the warehouse (box 4, label 9).
    writeHeaderBox(Text1[index], oldValue, [this, label](const QString& value) {
        documents::WriteHeaderField(database(), layout_, labelField(Label1[label]), value, Text1[1]->text());
    });
}

void StockOutDocument::Check1_Click() {
    if (!mayWrite() || !StoreSalesReadOnlyGuard()) {
        // The click has already flipped the tick, so a refused write puts it back.
        setCashBox(!Check1->isChecked());
        return;
    }
    const QString old = Text1[0]->text();
    // Unticking clears the party only when it is the cash-sale name, so a real customer is kept.
    if (Check1->isChecked())
        Text1[0]->setText(CashSale);
    else if (Text1[0]->text() == CashSale)
        Text1[0]->setText(Blank);
    // Nothing is written without lines, or when the party text did not change.
    if (DBGrid1->rowCount() == 0 || Text1[0]->text() == old) return;
    try {
        documents::WriteHeaderField(database(), layout_, boxField(0), Text1[0]->text(), Text1[1]->text());
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    reread(DBGrid1->currentColumn(), OnFailure::Tell);
}

void StockOutDocument::PickHeaderValue(int index) {
    auto& h = core::handOver();
    // The party filter is set on every pick because Form_Load also resets it.
    h.CustomerFilter = QStringLiteral("销货单位");
    Text1[index]->setFocus();
    const QString old = Text1[index]->text();
    const QString field = boxField(index);
    if (!confirmHeaderChange(old, field)) return;
    if (!mayWrite() || !StoreSalesReadOnlyGuard()) return;
    // Tells the value picker which table and column it is choosing for.
    h.AttrTable = layout_.table;
    h.AttrField = field;
    std::optional<dialogs::InputSource> source;
    try {
        // The default row is added once; a row that still cannot be read ends the click.
        EnsureHeaderSource(database(), layout_.table, index, field);
        source = dialogs::LookupInputSource(database(), layout_.table, field);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    // A failed lookup or a cancelled pick leaves the stored value alone.
    if (!source || !takeHeaderValue(Text1[index], *source, vb::Trim(Text1[index]->text()))) return;
    commitHeader(index, index, old);
}

void StockOutDocument::Command10_Click() {
    Text1[4]->setFocus();
    const QString old = Text1[4]->text();
    if (!confirmHeaderChange(old, QStringLiteral("仓库名称"))) return;
    if (!mayWrite() || !StoreSalesReadOnlyGuard()) return;
    auto& h = core::handOver();
    // The pick list reads warehouse names from the warehouse table into box 4.
    h.SourceTable = core::tables::Warehouses;
    h.SourceField = core::columns::WarehouseName;
    dialogs::ShowPickList(this, core::ui::ValueTarget::of(Text1[4]));
    afterChildWindow();
    commitHeader(4, 9, old);
}

void StockOutDocument::Command11_Click() {
    Text1[10]->setFocus();
    // Unlike the other header buttons, the write check comes before the change is confirmed.
    if (!mayWrite() || !StoreSalesReadOnlyGuard()) return;
    const QString old = Text1[10]->text();
    if (!confirmHeaderChange(old, QStringLiteral("附加说明"))) return;
    // The entry box opens with the current note already filled in.
    core::handOver().EntryText = old;
    dialogs::ShowTextEntryBox(this, core::ui::ValueTarget::of(Text1[10]));
    afterChildWindow();
    commitHeader(10, 10, old);
}

void StockOutDocument::Command2_Click(int index) {
    Text1[index]->setFocus();
    const QString old = Text1[index]->text();
    core::handOver().EntryText = old;
    // The shipping text boxes skip confirmHeaderChange and need only the write checks.
    if (!mayWrite() || !StoreSalesReadOnlyGuard()) return;
    dialogs::ShowTextEntryBox(this, core::ui::ValueTarget::of(Text1[index]));
    afterChildWindow();
    commitHeader(index, index, old);
}

// ---- total ----

void StockOutDocument::Command4_Click() {
    ApplyStockOutGridLayout();
    Text5->setFocus();
    // A failure here is skipped under this step name, and the total box changes only when a total
    // comes back.
    core::SkipIfFails("stock-out total", [&] {
        if (const auto total = documents::DocumentTotal(database(), layout_, Text1[1]->text()))
            Text5->setText(documents::PlainNumber(*total));
    });
}

// ---- lines ----

void StockOutDocument::EditStockOutLineCell(int column) {
    // Needs a current row; store-sale lines are refused before any cell is edited.
    if (DBGrid1->currentRow() < 0) return;
    if (!StoreSalesReadOnlyGuard()) return;
    core::handOver().OpenedFromMenu = false;
    DBGrid1->setFocus();
    const QString caption = vb::Trim(DBGrid1->columnCaption(column));
    // The edit is chosen by column caption; only the last branch goes by column position.
    if (caption == QStringLiteral("产品名称"))
        productCell();
    else if (caption == QStringLiteral("数量"))
        quantityCell(
            IsReturnCategory(DBGrid1->recordset().valueAt(DBGrid1->currentRow(), KindPos).toString()));
    else if (caption == QStringLiteral("单价"))
        priceCell();
    else if (caption == QStringLiteral("所属项目") || caption == QStringLiteral("经办人员") ||
             caption == QStringLiteral("仓库名称") || caption == QStringLiteral("出库类别"))
        tell(QStringLiteral("此项内容禁止更改！"));
    else if (caption == QStringLiteral("托运商"))
        shipperCell(column);
    else if (column >= 17 && column <= 21) // 特殊说明, 备注, 始发站, 到达站, 收货人
        textCell(column);
}

void StockOutDocument::shipperCell(int column) {
    if (!mayWrite()) return;
    // Selects the cell first, because the pick list writes into it through lineTextTarget.
    DBGrid1->setCurrentRow(DBGrid1->currentRow(), column);
    auto& h = core::handOver();
    h.SourceTable = core::tables::Shippers;
    h.SourceField = core::columns::PartnerName;
    dialogs::ShowPickList(this, lineTextTarget(column));
    afterChildWindow();
    reread(column, OnFailure::Tell);
}

void StockOutDocument::ShowLineProductStock() {
    showProductStatus(vb::Str);
}

bool StockOutDocument::ShowLineMenu() {
    // Returning false means there is no line for the menu to act on.
    if (DBGrid1->rowCount() == 0 || DBGrid1->currentRow() < 0) return false;
    find1->setText(QStringLiteral("根据：") + DBGrid1->columnCaption(DBGrid1->currentColumn()) +
                   QStringLiteral("查找"));
    const QString name = vb::Trim(DBGrid1->currentText(NamePos));
    const QString spec = DBGrid1->currentText(SpecPos);
    // With a product name, for example 螺丝 with spec M6, the item reads 查看“螺丝—M6”在各仓库间的分布！. Without
    // one, only the delete item is offered, as a blank-row delete.
    if (!name.isEmpty()) {
        DispList_FB->setVisible(true);
        // Shown even when no distribution window is registered, but then disabled.
        DispList_FB->setEnabled(core::hasWindowOpener(QStringLiteral("ProductDistribution")));
        DispList_FB->setText(QStringLiteral("查看“") + name + QStringLiteral("—") + spec +
                             QStringLiteral("”在各仓库间的分布！"));
        Dele_rol->setText(QStringLiteral("删除“") + name + QStringLiteral("—") + spec +
                          QStringLiteral("”这一行"));
    } else {
        DispList_FB->setVisible(false);
        Dele_rol->setText(QStringLiteral("删除这空白行"));
    }
    return true;
}

void StockOutDocument::DeleteStockOutLine() {
    DBGrid1->setFocus();
    if (DBGrid1->currentRow() < 0) return;
    if (!mayWrite() || !StoreSalesReadOnlyGuard()) return;
    if (!deleteCurrentLine()) return;
    DBGrid1->setFocus();
    // Shows the lines again, telling any read failure, with the row clamped as in
    // ApplyStockOutGridLayout.
    ApplyStockOutGridLayout(OnFailure::Tell);
}

void StockOutDocument::ShowLineDistribution() {
    const int row = DBGrid1->currentRow();
    if (row < 0) return;
    // The distribution window finds the product through the shared record.
    core::handOver().DistributionKey = keyOfRow(row);
    // The child-window follow-up runs only when the window actually opened.
    if (core::openRegisteredWindow(QStringLiteral("ProductDistribution"), this)) afterChildWindow();
}

void StockOutDocument::OpenStockOutReceivables(const QString& mode) {
    if (IsRequisitionTable(core::session().CompanyKind, layout_.table)) return;
    // The ledger opens for the party in box 0.
    openLedger(Text1[0]->text(), mode);
}

// ---- focus, blink and the header boxes' double click ----

bool StockOutDocument::eventFilter(QObject* o, QEvent* e) {
    // The lower-rows part sees every event before the header boxes are checked.
    lowerRowsEvent(o, e);
    for (int i = 0; i < 11; ++i) {
        // Text1[9] is never built, so null boxes are skipped.
        if (!Text1[i] || o != Text1[i]) continue;
        if (e->type() == QEvent::FocusIn) {
            // Entering a box stops any blink and gives it the focus colour.
            Timer1->stop();
            ui::setBackground(Text1[i], ui::FocusColour);
        }
        if (e->type() == QEvent::MouseButtonDblClick) {
            if (i == 0 || i == 3 || i == 7)
                PickHeaderValue(i);
            else if (i == 4)
                Command10_Click();
            else if (i == 10)
                Command11_Click();
            // A double click on any header box is consumed, including boxes 1, 2, 5, 6 and 8,
            // which have no action for it.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace stockout
