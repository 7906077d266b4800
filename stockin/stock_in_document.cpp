/*
 * Implements the purchase stock-in window: a DocumentWindow set up for receipts with monthly
 * numbers. Form_Load gives a new document its number and shows its lines. Form_Activate, run by
 * the base on first show and after every child window, copies the journal and takes the title and
 * category from the handed-over document type. The eight header boxes Text1 line up by index with
 * HeaderFields. Their edits go through mayWrite and writeHeader against the number in Text1[3],
 * and are written only once the document has lines. Toolbar keys add lines, open or step between
 * documents, print, export and close. Every change rereads the lines.
 */
#include "stockin/stock_in_document.h"

#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/disk_guard.h"
#include "core/edition.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "core/ui/value_target.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "dialogs/input_source.h"
#include "dialogs/input_source_editor.h"
#include "dialogs/pick_list_dialog.h"
#include "dialogs/text_entry_box.h"
#include "documents/stock_in_report.h"
#include "platform/os/settings_file.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"
#include "reports/print_field_chooser.h"
#include "reports/report_recordset.h"
#include "reports/settings_tables.h"
#include "stock/stock_rules.h"
#include "stockin/stock_in_lines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace stockin {
namespace {

const QString Blank = QStringLiteral(" ");
// This text is given to the document's journal.
const QString DamageText = QStringLiteral("此次对“入库单”的操作失败！系统将自动，请重新登陆后再操作！");

using core::tell;

} // namespace

// The designated initializers fill DocumentWindowSetup. start then builds the window under the
// object name Form18.
StockInDocument::StockInDocument(QWidget* owner)
    : DocumentWindow(owner, {.stockEffect = stock::StockEffectKind::Receipt,
                             .blinkOff = QPalette::Window,
                             .numberPolicy = documents::NumberPolicy::Monthly,
                             .journal = documents::DocumentJournal(DamageText),
                             .namesDamagedLine = false,
                             .linesStep = "stock-in: document lines"}) {
    start(QStringLiteral("Form18"), QStringLiteral("入库单"));
}

void StockInDocument::buildControls() {
    // buildAccountsMenu returns the second action. WL_add, which it also sets up, is connected
    // beside it.
    WL_ZH = buildAccountsMenu(QStringLiteral("增加应付帐款"), QStringLiteral("支付货款"),
                              QStringLiteral("WL_ZH"), QStringLiteral("PayablesLedger"));
    connect(WL_add, &QAction::triggered, this, &StockInDocument::WL_add_Click);
    connect(WL_ZH, &QAction::triggered, this, &StockInDocument::WL_ZH_Click);
    // 往来 has no key: its face only runs the common closing.
    buildToolbar({QStringLiteral("Dang_UP"),
                  QStringLiteral("Dang_NEXT"),
                  QString(),
                  {QStringLiteral("增加产品"), QStringLiteral("调入指定进货单"), QStringLiteral("上张进货单"),
                   QStringLiteral("下张进货单"), QStringLiteral("打印当前入库单")}});
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &StockInDocument::Toolbar1_ButtonClick);

    buildTitle(QStringLiteral("采购入库单"));
    Label2 = buildReturnNote(QStringLiteral("Label2"), QStringLiteral("说明：“采购退货单”实为负数冲减入库单"),
                             QStringLiteral("red"));

    // The index is shared by Label1, Text1 and HeaderFields: 0 supplier, 1 kind, 2 person, 3
    // number, 4 invoice, 5 place, 6 remark, 7 warehouse.
    const char* captions[8] = {"供货单位：", "入库类别：", "经办人员：", "进货单号：",
                               "发票号码：", "存放地点：", "特殊说明：", "仓库名称："};
    for (int i = 0; i < 8; ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(captions[i]));
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Text1[i] = buildHeaderBox(i);
    }
    for (int i : {0, 1, 2})
        Text1[i]->setToolTip(QStringLiteral("请点击右边的按钮选入"));
    Command2[0] = arrowButton(this, QStringLiteral("Command2_0"), QStringLiteral("选择单位"));
    Command2[2] = arrowButton(this, QStringLiteral("Command2_2"), QStringLiteral("选择经办人员"));
    Command2[7] = arrowButton(this, QStringLiteral("Command2_7"), QStringLiteral("选择仓库"));

    // Left block: supplier, kind, person, number; the warehouse and date beside them.
    auto place = [this](int i, double x, double y, double boxWidth, QPushButton* button) {
        Label1[i]->setParent(this);
        Text1[i]->setParent(this);
        Label1[i]->setGeometry(ui::twipsRect(x, y + 40, 1000, 300));
        Text1[i]->setGeometry(ui::twipsRect(x + 1000, y, boxWidth, 330));
        if (button) button->setGeometry(ui::twipsRect(x + 1000 + boxWidth + 30, y, 330, 330));
    };
    place(0, 150, 1500, 3300, Command2[0]);
    place(1, 150, 1900, 1800, nullptr);
    place(2, 150, 2300, 1800, Command2[2]);
    place(3, 150, 2700, 1800, nullptr);
    place(7, 4900, 1500, 1900, Command2[7]);
    Label3 = new QLabel(QStringLiteral("进货日期："), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(ui::twipsRect(4900, 1940, 1000, 300));
    buildDatePicker();
    DTPicker1->setGeometry(ui::twipsRect(5900, 1900, 1900, 330));
    Check1 = new QCheckBox(QStringLiteral("如果无供货单位请选此项！(现金购入)"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(ui::twipsRect(4900, 2330, 3300, 330));
    Check1->hide();

    Frame1 = new QGroupBox(QStringLiteral("附加信息："), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(ui::twipsRect(8300, 1300, 3450, 1800));
    const char* tips[3] = {"输入发票号码", "输入存放地点", "输入特殊说明"};
    for (int i : {4, 5, 6}) {
        Label1[i]->setParent(Frame1);
        Text1[i]->setParent(Frame1);
        // The rows sit 470 twips apart: at 300, 770 and 1240.
        const double y = 300 + (i - 4) * 470;
        Label1[i]->setGeometry(ui::twipsRect(100, y + 40, 1000, 300));
        Text1[i]->setGeometry(ui::twipsRect(1100, y, 1850, 330));
        Command1[i] =
            arrowButton(Frame1, QStringLiteral("Command1_%1").arg(i), QString::fromUtf8(tips[i - 4]));
        Command1[i]->setGeometry(ui::twipsRect(2980, y, 330, 330));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    for (int i : {0, 2, 7}) {
        // Only boxes 0, 2 and 7 have a pick button. The event filter sees the mouse release before
        // the click's handler runs.
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { PickHeaderValue(i); });
        Command2[i]->installEventFilter(this); // the maintenance gesture, before the click
    }

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(ui::twipsRect(150, 3200, 11580, 3500));
    connect(DBGrid1, &ui::DataGrid::buttonClick, this, &StockInDocument::EditStockInLineCell);
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { DBGrid1_Click(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1_DblClick(); });
    connect(DBGrid1, &ui::DataGrid::rightButtonUp, this, [this](const QPoint& at) {
        // The menu opens only when PrepareLineMenu finds a current row and has relabelled its
        // entries.
        if (PrepareLineMenu()) find->popup(at);
    });
    // The hidden columns and the button columns both come from StockInTable's description.
    for (const QString& f : StockInTable().hidden)
        DBGrid1->setColumnHidden(f);
    for (const QString& f : StockInTable().buttons)
        DBGrid1->setColumnButton(f);

    Command5 = buildLowerRows(QStringLiteral("Command5"));
    connect(Command5, &QPushButton::clicked, this, &StockInDocument::Command5_Click);
    wireLineSearch([this] { Command3_Click(); });

    buildLineMenu();
    connect(Dele_rol, &QAction::triggered, this, &StockInDocument::DeleteStockInLine);

    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this] { DTPicker1_Change(); });
    setFixedSize(ui::twips(11880), ui::twips(7730));
}

// ---- the window's life ----

void StockInDocument::Form_Load() {
    // Without enough disk space, nothing is set up.
    if (!company::CheckDiskSpace()) return;
    auto& s = core::session();
    core::handOver().CustomerFilter = QStringLiteral("供货单位");
    // loading_ keeps DTPicker1_Change from treating the work date as a date the user changed.
    loading_ = true;
    DTPicker1->setDate(s.WorkDate);
    RememberedDate = s.WorkDate;
    loading_ = false;
    if (!s.Db) return;
    // numberNewDocument puts the new number into Text1[3] and returns the last stored number,
    // which is loaded below when lines already stand under the new one.
    const QString lastNumber =
        numberNewDocument(Text1[3], [&] { return NumberNewStockIn(database(), s.WorkDate); });
    // The new number's lines, or none: no other document's lines stand under it. Without a number (its
    // failure has been told) a failure is only logged.
    const QString number = Text1[3]->text();
    // When the lines cannot be read, the grid gets an empty recordset while shownNumber_ still
    // names the new number.
    if (!showLines(number, number.isEmpty() ? OnFailure::Log : OnFailure::Tell)) {
        shownNumber_ = number;
        DBGrid1->setRecordset(db::Recordset());
    }
    if (DBGrid1->rowCount() > 0) LoadStockInDocument(lastNumber);
    // Operator level "1", or an edition without levels, makes sure the product sources exist. A
    // failure there is skipped.
    if (vb::Trim(s.OperatorLevel) == QLatin1String("1") || !core::edition().hasOperatorLevel)
        core::SkipIfFails("stock-in load: product sources", [&] { EnsureProductSources(database()); });
    ApplyStockInGridLayout();
    Combo2->clear();
    // Combo2 lists the captions from the name column on. Index 1, the column after the name, is
    // the default search field.
    for (int c = nameColumn(); c < DBGrid1->columnCount(); ++c)
        Combo2->addItem(DBGrid1->columnCaption(c));
    if (Combo2->count() > 1) Combo2->setCurrentIndex(1);
}

void StockInDocument::Form_Activate() {
    // The journal is copied on every activation. When that fails, the title and category are left
    // alone.
    if (!copyJournal()) return;
    // A category already in the box means the kind was set before, so later activations keep it.
    if (!vb::Trim(Text1[1]->text()).isEmpty()) return;
    const auto kind = KindOf(core::handOver().DocTypeName);
    if (!kind) return;
    setTitle(kind->title);
    if (kind->category.isEmpty()) return;
    // An empty category leaves the box empty and the cash box as it was.
    Text1[1]->setText(kind->category);
    Check1->setVisible(kind->cashBox);
}

bool StockInDocument::Form_Unload() {
    // Failing the disk check returns false before the close checks, so the journal flag is not
    // touched.
    if (!company::CheckDiskSpace()) return false;
    return closeDocument();
}

const documents::DocumentTable& StockInDocument::documentTable() const {
    return StockInTable();
}

void StockInDocument::setTitle(const QString& text) {
    Label7->setText(text);
    // The red return note shows only when the trimmed title equals ReturnTitle.
    Label2->setVisible(vb::Trim(text) == ReturnTitle);
}

QString StockInDocument::category() const {
    return vb::Trim(Text1[1]->text());
}

// ---- the lines shown ----

void StockInDocument::readDocumentLines() {
    if (!core::session().Db) return;
    // The condition and its bound values select the lines of shownNumber_ from LineTable.
    const documents::NumberCondition c = documents::LinesOfNumber(StockInTable(), shownNumber_);
    DBGrid1->setRecordset(database().table(LineTable, c.where, c.params));
}

void StockInDocument::ApplyStockInGridLayout(OnFailure onFailure) {
    // A failed read leaves the grid as it was. Otherwise the cursor goes to the name column of the
    // current row.
    if (!showLines(shownNumber_, onFailure)) return;
    if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentRow(DBGrid1->currentRow(), nameColumn());
}

// ---- opening a document and the line status ----

void StockInDocument::LoadStockInDocument(const QString& number) {
    // openNumber fails on an empty number, a wrong length or a number without lines, and the
    // header then stays as it was.
    if (!openNumber(number, NumberLengthRefusal(number),
                    QStringLiteral("还没有该进货单号！或该单号的内容已被删除！")))
        return;
    const db::Recordset& rs = DBGrid1->recordset();
    for (int i = 0; i < 8; ++i)
        Text1[i]->setText(rs.valueAt(0, rs.fieldIndex(HeaderFields().at(i))).toString());
    loading_ = true;
    // An unreadable date leaves the picker unchanged. RememberedDate follows the picker either
    // way, so a later change is compared with the date shown.
    const QDate date = vb::ToDateTime(rs.valueAt(0, rs.fieldIndex(DateColumn))).date();
    if (date.isValid()) DTPicker1->setDate(date);
    RememberedDate = DTPicker1->date();
    loading_ = false;
    DBGrid1->setFocus();
    if (const auto t = TitleOfCategory(Text1[1]->text())) setTitle(*t);
    // The loaded supplier is already on every line: ticking the box writes nothing.
    setCashBox(Text1[0]->text() == CashPurchase);
    Check1->setVisible(CashBoxShown(Text1[1]->text()));
}

void StockInDocument::Command5_Click() {
    // The lines are reread first, so the total refers to the number being shown.
    ApplyStockInGridLayout();
    Text5->setFocus();
    core::SkipIfFails("stock-in total", [&] {
        const auto total = documents::DocumentTotal(database(), StockInTable(), Text1[3]->text());
        // A document without a total shows an empty box. A failure is skipped and leaves the box
        // as it was.
        Text5->setText(total ? documents::PlainNumber(*total) : QString());
    });
}

void StockInDocument::DBGrid1_Click() {
    showProductStatus(documents::PlainNumber);
}

void StockInDocument::DBGrid1_DblClick() {
    if (DBGrid1->rowCount() > 0) EditStockInLineCell(DBGrid1->currentColumn());
}

bool StockInDocument::PrepareLineMenu() {
    // Returning false keeps the menu closed when there is no current line.
    if (DBGrid1->rowCount() == 0 || DBGrid1->currentRow() < 0) return false;
    find1->setText(QStringLiteral("根据：") + DBGrid1->columnCaption(DBGrid1->currentColumn()) +
                   QStringLiteral("查找"));
    const QString name = vb::Trim(DBGrid1->currentText(nameColumn()));
    // A line without a product offers to delete the blank row. Otherwise the entry names the
    // product and its specification.
    Dele_rol->setText(name.isEmpty()
                          ? QStringLiteral("删除这空白行")
                          : QStringLiteral("删除：“") + name + QStringLiteral("—") +
                                DBGrid1->currentText(columnOf(documents::DocumentTable::specification())) +
                                QStringLiteral("”这一行"));
    return true;
}

// ---- header editing ----

void StockInDocument::writeHeader(int index, const QString& oldValue) {
    writeHeaderBox(Text1[index], oldValue, [this, index](const QString& value) {
        documents::WriteHeaderField(database(), StockInTable(), HeaderFields().at(index), value,
                                    Text1[3]->text());
    });
}

void StockInDocument::Check1_Click() {
    // Without write rights, the click is undone silently, because setCashBox blocks signals.
    if (!mayWrite()) {
        setCashBox(!Check1->isChecked());
        return;
    }
    // Ticking puts CashPurchase into the supplier box. Unticking clears the box only while it
    // still holds CashPurchase, so a supplier typed elsewhere is kept.
    if (Check1->isChecked()) {
        Text1[0]->setText(CashPurchase);
        if (DBGrid1->rowCount() == 0) return;
    } else if (Text1[0]->text() == CashPurchase) {
        Text1[0]->setText(Blank);
    }
    // With no lines, only the box changes and nothing is stored.
    if (DBGrid1->rowCount() == 0) return;
    try {
        documents::WriteHeaderField(database(), StockInTable(), HeaderFields().at(0), Text1[0]->text(),
                                    Text1[3]->text());
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    // The reread follows even a failed write, so the grid shows what is stored.
    reread(DBGrid1->currentColumn(), OnFailure::Tell);
}

void StockInDocument::setBoxFocusColour(int index) {
    ui::setBackground(Text1[index], ui::FocusColour);
    // Stopping the timer keeps a blink still running from repainting the box.
    Timer1->stop();
}

void StockInDocument::Command1_Click(int index) {
    if (!mayWrite()) return;
    Text1[index]->setFocus();
    const QString old = Text1[index]->text();
    // The old value is handed to the entry box as its starting text, then compared in writeHeader.
    core::handOver().EntryText = old;
    dialogs::ShowTextEntryBox(this, core::ui::ValueTarget::of(Text1[index]));
    afterChildWindow();
    writeHeader(index, old);
}

void StockInDocument::PickHeaderValue(int index) {
    if (!mayWrite()) return;
    auto& h = core::handOver();
    // The filter is set to 供货单位 so the pick list opens on suppliers.
    h.CustomerFilter = QStringLiteral("供货单位");
    Text1[index]->setFocus();
    const QString old = Text1[index]->text();
    const QString field = HeaderFields().at(index);
    // Only a box that already holds a value asks for confirmation.
    if (!confirmHeaderChange(old, field)) return;
    setBoxFocusColour(index);
    h.AttrTable = LineTable;
    h.AttrField = field;
    std::optional<dialogs::InputSource> source;
    try {
        // The header source is made sure to exist before it is looked up. Any DbError stops the
        // pick before a dialog opens.
        EnsureHeaderSource(database(), index);
        source = dialogs::LookupInputSource(database(), LineTable, field);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    // With no input source, or a cancelled or refused entry, nothing is written.
    if (!source || !takeHeaderValue(Text1[index], *source, Text1[index]->text())) return;
    writeHeader(index, old);
}

void StockInDocument::Command2_MouseUp(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift) {
    // The gesture needs Shift, Ctrl or Alt held. A plain release returns at once.
    if (!(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) return;
    if (!core::ask(QStringLiteral("非程序设计人员请勿使用本功能，这样将会破坏数据的完整性！你确定使用吗？")))
        return;
    const auto code =
        prompts::prompts().secretInput(QStringLiteral("请输入修改密码："), core::session().AppTitle);
    if (code.value_or(QString()) != os::maintenanceCode()) {
        core::tell(QStringLiteral("密码不正确！请与程序设计人员联系！"));
        return;
    }
    // Only the right button opens the source editor. After a correct code, the left button does
    // nothing more here.
    if (button != Qt::RightButton) return;
    auto& h = core::handOver();
    h.AttrTable = LineTable;
    h.AttrField = HeaderFields().at(index);
    Text1[index]->setFocus();
    setBoxFocusColour(index);
    dialogs::ShowInputSourceEditor(this);
    afterChildWindow();
}

void StockInDocument::DTPicker1_Change() {
    // Changes made while loading_ is set are the window's own and are not written.
    if (loading_) return;
    const QDate d = DTPicker1->date();
    if (d == RememberedDate) return;
    // Without rights, the picker goes back to the remembered date under loading_, so putting it
    // back does not come through here again.
    if (!mayWrite()) {
        loading_ = true;
        DTPicker1->setDate(RememberedDate);
        loading_ = false;
        return;
    }
    try {
        documents::WriteDocumentDate(database(), StockInTable(), d, Text1[3]->text());
        // RememberedDate moves only after a successful write.
        RememberedDate = d;
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    reread(DBGrid1->currentColumn(), OnFailure::Tell);
}

void StockInDocument::Combo1_GotFocus() {
    const int column = DBGrid1->currentColumn();
    // The lines are reread before the values are offered, so the list reflects stored data. A
    // failed read is only logged.
    reread(column, OnFailure::Log);
    offerColumnValues(DBGrid1->columnOf(Combo2->currentText()));
}

void StockInDocument::Command3_Click() {
    if (DBGrid1->rowCount() == 0) return;
    // Combo2's caption picks the column, and an unknown caption searches nothing.
    const int field = DBGrid1->columnOf(Combo2->currentText());
    if (field < 0) return;
    findInColumn(field, Combo1->currentText());
}

// ---- line editing ----

void StockInDocument::EditStockInLineCell(int column) {
    // Cell editing is marked as not coming from the menu before any branch runs.
    core::handOver().OpenedFromMenu = false;
    DBGrid1->setFocus();
    if (DBGrid1->currentRow() < 0) return;
    const QString caption = vb::Trim(DBGrid1->columnCaption(column));
    // The branch is chosen by the trimmed caption. The quantity cell is told whether the document
    // is a return, by category. Captions not listed do nothing.
    if (caption == QStringLiteral("产品名称"))
        productCell();
    else if (caption == QStringLiteral("数量"))
        quantityCell(category() == ReturnCategory);
    else if (caption == QStringLiteral("单价"))
        priceCell();
    else if (caption == QStringLiteral("经办人员") || caption == QStringLiteral("入库类别") ||
             caption == QStringLiteral("仓库名称"))
        tell(QStringLiteral("此项内容禁止更改！"));
    else if (caption == QStringLiteral("备注") || caption == QStringLiteral("特殊说明") ||
             caption == QStringLiteral("存放地点") || caption == QStringLiteral("发票号码"))
        textCell(column);
}

void StockInDocument::DeleteStockInLine() {
    DBGrid1->setFocus();
    if (DBGrid1->currentRow() < 0) return;
    // The cursor is put on the name column before the rights check, so even a refused delete
    // leaves it there.
    DBGrid1->setCurrentRow(DBGrid1->currentRow(), nameColumn());
    if (!mayWrite()) return;
    if (!deleteCurrentLine()) return;
    DBGrid1->setFocus();
    ApplyStockInGridLayout(OnFailure::Tell);
}

// ---- the toolbar ----

void StockInDocument::Toolbar1_ButtonClick(const QString& key) {
    // Common preparation; the common closing is the focus on the grid.
    if (!company::CheckDiskSpace()) return;
    (void)showLines(shownNumber_, OnFailure::Log);
    // append2 adds a line, append4 opens by number, Dang_UP and Dang_NEXT step between documents,
    // add runs the calculator, append5 prints, ToExcel exports, Help shows help and append3
    // closes. Branches that return skip the final grid focus.
    if (key == QLatin1String("append1")) {
        if (!mayWrite()) return;
        (void)showLines(shownNumber_, OnFailure::Log);
    } else if (key == QLatin1String("append2")) {
        AddStockInLine();
        return;
    } else if (key == QLatin1String("append4")) {
        OpenStockInByNumber();
        return;
    } else if (key == QLatin1String("Dang_UP")) {
        ShowPreviousStockIn();
        return;
    } else if (key == QLatin1String("Dang_NEXT")) {
        ShowNextStockIn();
        return;
    } else if (key == QLatin1String("add")) {
        dialogs::RunCalculator();
        return;
    } else if (key == QLatin1String("append5")) {
        PrintStockInDocument();
    } else if (key == QLatin1String("ToExcel")) {
        auto& h = core::handOver();
        h.PrintTable = LineTable;
        // The print field chooser reads the table and the statement for the shown number from the
        // hand-over.
        h.PrintSql = documents::LinesStatement(StockInTable(), shownNumber_);
        core::openRegisteredWindow(core::windows::PrintFieldChooser, this);
        afterChildWindow();
        (void)showLines(shownNumber_, OnFailure::Log);
    } else if (key == QLatin1String("Help")) {
        dialogs::ShowHelp();
    } else if (key == QLatin1String("append3")) {
        CloseStockInWindow();
        return;
    }
    DBGrid1->setFocus();
}

void StockInDocument::AddStockInLine() {
    if (!mayWrite()) return;
    QStringList boxes;
    for (QLineEdit* t : Text1)
        boxes << t->text();
    // A missing header value is named, and its box blinks through Timer1 starting from count 0.
    if (const auto gap = MissingHeaderValue(boxes)) {
        tell(gap->message);
        DBGrid1->setFocus();
        BlinkCount = 0;
        BlinkBox = Text1[gap->box];
        Timer1->start();
        return;
    }
    const QString number = vb::Trim(Text1[3]->text());
    try {
        // A waiting line without a product blocks a new line. The cursor moves to that last line
        // instead.
        if (documents::HasWaitingLine(database(), StockInTable(), number)) {
            tell(QStringLiteral("请正确选入“产品名称”"));
            DBGrid1->moveLast();
            DBGrid1->setFocus();
            if (DBGrid1->currentRow() >= 0) DBGrid1->setCurrentRow(DBGrid1->currentRow(), nameColumn());
            return;
        }
        // The new line takes the header boxes and the picker's date. A DbError is shown, and the
        // lines are still reread below.
        documents::AddLine(database(), StockInTable(), NewLineHeader(boxes), DTPicker1->date());
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    // The reread uses the trimmed number from the box, so a new document's first line is shown.
    if (!showLines(number, OnFailure::Tell)) return;
    DBGrid1->moveLast();
    if (DBGrid1->currentRow() >= 0) DBGrid1->setCurrentRow(DBGrid1->currentRow(), nameColumn());
    DBGrid1->setFocus();
}

void StockInDocument::OpenStockInByNumber() {
    const QString n = vb::Trim(prompts::prompts()
                                   .input(QStringLiteral("请输入进货单号"), core::session().AppTitle)
                                   .value_or(QString()));
    if (n.isEmpty()) return;
    // Only a trimmed number of exactly 10 characters is looked up. Cancel gives an empty number
    // and nothing happens.
    if (n.size() != 10) {
        tell(QStringLiteral("请正确输入进货单号!十位长度"));
        return;
    }
    LoadStockInDocument(n);
    DBGrid1->setFocus();
}

void StockInDocument::ShowPreviousStockIn() {
    // The greatest stored number below the shown one, so that a new document steps back to the last
    // stored one.
    showPreviousNumber(
        Text1[3]->text(), [this](const QString& n) { LoadStockInDocument(n); },
        QStringLiteral("这已是第一张进货单了！"));
    DBGrid1->setFocus();
}

void StockInDocument::ShowNextStockIn() {
    // startNew clears every box and the total, then runs Form_Load and Form_Activate again to
    // number a fresh document.
    const auto startNew = [this] {
        for (QLineEdit* t : Text1)
            t->clear();
        Text5->clear();
        Form_Load();
        Form_Activate();
    };
    // The grid gets focus only when showNextNumber returns true.
    if (showNextNumber(
            Text1[3]->text(), [this](const QString& n) { LoadStockInDocument(n); },
            QStringLiteral("本月已填制了9999张入库单,已达到最大限制,不能再填制！"), startNew))
        DBGrid1->setFocus();
}

void StockInDocument::CloseStockInWindow() {
    close();
}

void StockInDocument::PrintStockInDocument() {
    auto& s = core::session();
    // The report uses AdoConn when the session has one, otherwise the window's database.
    db::Database& connection = s.AdoConn ? *s.AdoConn : database();
    try {
        // If the report rows cannot be opened, nothing is printed.
        reports::ReportRs().open(connection, documents::LinesStatement(StockInTable(), Text1[3]->text()));
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    report::ReportDesign design = documents::StockInReportDesign();
    // The header takes the supplier, number, person and the picker's date.
    documents::FillStockInReportHeader(
        design, {Text1[0]->text(), Text1[3]->text(), Text1[2]->text(), DTPicker1->date()});
    // Settings that cannot be read leave the design's own title and everything shown.
    core::SkipIfFails("stock-in print: print settings", [&] {
        documents::ApplyStockInReportSettings(
            design, reports::ReadPrintLayout(database(), documents::PrintSettingsTable));
    });
    // After the preview, the lines are reread, and a failure there is only logged.
    previewReportRows(design);
    (void)showLines(shownNumber_, OnFailure::Log);
}

// ---- the account links ----

void StockInDocument::WL_add_Click() {
    // Both ledger actions open for the supplier in box 0, with a different action word.
    openLedger(Text1[0]->text(), QStringLiteral("增加"));
}

void StockInDocument::WL_ZH_Click() {
    openLedger(Text1[0]->text(), QStringLiteral("支付"));
}

// ---- focus, blink and the header boxes' double click ----

bool StockInDocument::eventFilter(QObject* o, QEvent* e) {
    // lowerRowsEvent sees every event first. Its result does not stop the checks below.
    lowerRowsEvent(o, e);
    for (int i : {0, 2, 7})
        if (o == Command2[i] && e->type() == QEvent::MouseButtonRelease) {
            const auto* m = static_cast<QMouseEvent*>(e);
            Command2_MouseUp(i, m->button(), m->modifiers());
        }
    for (int i = 0; i < 8; ++i) {
        if (o != Text1[i]) continue;
        // Focus reaching a header box stops any blink, including the one started by Timer1_Timer's
        // final setFocus.
        if (e->type() == QEvent::FocusIn) Timer1->stop();
        // A double click picks for 0, 2 and 7 and opens text entry for 4 to 6. Boxes 1 and 3 do
        // nothing. The event is consumed for every box.
        if (e->type() == QEvent::MouseButtonDblClick) {
            if (i == 0 || i == 2 || i == 7)
                PickHeaderValue(i);
            else if (i >= 4 && i <= 6)
                Command1_Click(i);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace stockin
