/*
 * Runs the shop's sales and return slip window: a header of note, buyer, slip number, handler and
 * date sits above a grid of the lines that share one slip number. Form_Load sets the next free
 * number, the search columns and the shop warehouse. The picker buttons, cell edits, new lines,
 * deletes and date changes first ask slipMayChange, which compares the number with the last slip
 * sent to head office, and most then ask mayWrite. Lookup and previous/next navigation go through
 * LoadSalesSlip, which reads the lines before it changes the number box and then fills the header
 * from the current grid row. readDocumentLines reads the lines of shownNumber_, which Form_Load
 * and AddSalesLine set to the number in the box.
 */
#include "store/sales_slip.h"

#include "company/disk_guard.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/messages.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "core/ui/value_target.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "dialogs/text_entry_box.h"
#include "documents/document_lines.h"
#include "platform/db/db_error.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/twips.h"
#include "platform/vb/vb.h"
#include "store/sales_slip_rules.h"
#include "store/store_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace store {
namespace {

using namespace core::columns;
using core::tell;

// A single space. Check1_Click puts it in the buyer box when the box is unticked, quantityOfLine
// compares the name cell with it, and OpenSalesSlipByNumber stops without a message when the typed
// value equals it.
const QString Blank = QStringLiteral(" ");
// Registered window names. Their buttons are enabled only when hasWindowOpener finds an opener
// under the name.
const QString PrintWindow = QStringLiteral("PrintFieldChooser");
const QString LedgerWindow = QStringLiteral("ReceivablesLedger");

// The settings DocumentWindow receives before any control exists: the shop-sale stock effect, shop
// sales numbering, the shop journal, and the stock list as the line picker.
documents::DocumentWindowSetup setup() {
    documents::DocumentWindowSetup s;
    s.stockEffect = stock::StockEffectKind::ShopSale;
    s.blinkOff = QPalette::Base;
    s.numberPolicy = documents::NumberPolicy::ShopSales;
    s.journal = ShopDocumentJournal();
    s.linePicker = QStringLiteral("WarehouseStockList");
    s.linesStep = "sales slip: lines";
    return s;
}

// Callers must run only while session().Db is set. Form_Load and readDocumentLines return early
// without it.
db::Database& shopDb() {
    return *core::session().Db;
}

} // namespace

SalesSlip::SalesSlip(QWidget* owner) : DocumentWindow(owner, setup()) {
    start(QStringLiteral("Form7"), QStringLiteral("商品销售单"));
}

// Return mode is read back from the title label, which OpenSalesSlip sets before the window shows;
// no other member stores the mode.
bool SalesSlip::returnMode() const {
    return IsReturnMode(Label7->text());
}

// The slip number is whatever the read-only number box holds. Form_Load and LoadSalesSlip write
// it.
QString SalesSlip::number() const {
    return Text1[2]->text();
}

void SalesSlip::buildControls() {
    buildToolbar(
        {QStringLiteral("Fin_Back"),
         QStringLiteral("Fin_Next"),
         std::nullopt, // the ledger has buttons of its own
         {QStringLiteral("增加新内容"), QStringLiteral("调入指定出库单"), QStringLiteral("调入上张出库单"),
          QStringLiteral("调入下单出库单"), QStringLiteral("打印表格内容")}});
    // Export opens the print field chooser, so the button works only when that window is
    // registered.
    Toolbar1->button(QStringLiteral("ToExcel"))->setEnabled(core::hasWindowOpener(PrintWindow));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &SalesSlip::Toolbar1_ButtonClick);

    buildTitle(SalesTitle);
    Label7->setStyleSheet(QStringLiteral("color: blue"));

    // The order of the captions fixes the indexes used throughout: 0 note, 1 buyer, 2 number, 3
    // handler.
    const char* captions[4] = {"附加说明：", "购货单位：", "销售单号：", "经办人员："};
    for (int i = 0; i < 4; ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setReadOnly(true);
        // Every header box is read-only, so text reaches it only through the picker, the text
        // entry box, Check1 or code.
        Text1[i]->setMaxLength(int(db::TextFieldWidth));
        ui::installFocusColours(Text1[i]);
        // The filter turns a double-click on boxes 0, 1 and 3 into the picker button's click.
        Text1[i]->installEventFilter(this);
        // The number box gets no picker button, so Command1[2] stays null and place receives
        // nullptr for it.
        if (i == 2) continue;
        Command1[i] = arrowButton(this, QStringLiteral("Command1_%1").arg(i), QStringLiteral("选入"));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    Text1[1]->setToolTip(QStringLiteral("请点击右边的按钮选入"));
    Label5 = new QLabel(QStringLiteral("销售日期："), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    buildDatePicker();
    DTPicker1->installEventFilter(this);

    // Lays out one row in twips: a 1000-wide label lowered 40 to line up with the 330-high box,
    // the box of width w, and the button 30 further right. Text1[1] at x=150 gives label 150–1150,
    // box 1150–4150 and button from 4180.
    auto place = [](QLabel* label, QWidget* box, QPushButton* button, double x, double y, double w) {
        label->setGeometry(ui::twipsRect(x, y + 40, 1000, 300));
        box->setGeometry(ui::twipsRect(x + 1000, y, w, 330));
        if (button) button->setGeometry(ui::twipsRect(x + 1000 + w + 30, y, 330, 330));
    };
    place(Label1[1], Text1[1], Command1[1], 150, 1500, 3000);
    place(Label1[2], Text1[2], nullptr, 150, 1900, 1800);
    place(Label1[3], Text1[3], Command1[3], 150, 2300, 3000);
    place(Label5, DTPicker1, nullptr, 4800, 1500, 2000);
    place(Label1[0], Text1[0], Command1[0], 4800, 1900, 2000);
    Check1 = new QCheckBox(QStringLiteral("如果无购货单位请选此项！(现金销售)"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(ui::twipsRect(4800, 2330, 3500, 330));

    Frame1 = new QGroupBox(QStringLiteral("应收帐款："), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(ui::twipsRect(8700, 1400, 3000, 1500));
    Toolbar4 = ui::KeyedToolBar::withButton(Frame1, QStringLiteral("Toolbar4"), QStringLiteral("OK"),
                                            QStringLiteral("增加应收帐款"));
    Toolbar4->setGeometry(ui::twipsRect(200, 300, 2600, 450));
    Toolbar3 = ui::KeyedToolBar::withButton(Frame1, QStringLiteral("Toolbar3"), QStringLiteral("OK"),
                                            QStringLiteral("收回应收帐款"));
    Toolbar3->setGeometry(ui::twipsRect(200, 850, 2600, 450));
    // Both receivables buttons depend on the ledger window being registered.
    const bool ledger = core::hasWindowOpener(LedgerWindow);
    Toolbar4->setEnabled(ledger);
    Toolbar3->setEnabled(ledger);
    // The action word is handed to the ledger by OpenReceivables together with the buyer.
    connect(Toolbar4, &ui::KeyedToolBar::buttonClick, this,
            [this] { OpenReceivables(QStringLiteral("增加")); });
    connect(Toolbar3, &ui::KeyedToolBar::buttonClick, this,
            [this] { OpenReceivables(QStringLiteral("收回")); });

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(ui::twipsRect(150, 3200, 11580, 3500));
    // Hidden columns and cell buttons come from SalesSlipTable. The category levels, number, buyer
    // and warehouse are hidden; name, quantity, price and remark get the buttons that
    // EditSalesLineCell handles.
    for (const QString& f : SalesSlipTable().hidden)
        DBGrid1->setColumnHidden(f);
    for (const QString& f : SalesSlipTable().buttons)
        DBGrid1->setColumnButton(f);
    // Moving the cursor shows the product status of the new current line.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { ShowSalesLineStatus(); });
    // A cell button runs EditSalesLineCell for its column; ShowLineMenu decides whether the pop-up
    // appears.
    wireLineGrid([this](int column) { EditSalesLineCell(column); }, [this] { return ShowLineMenu(); });

    // Command2 runs the same append1 command as the toolbar: it rereads the grid and shows the
    // slip total.
    Command2 = buildLowerRows(QStringLiteral("Command2"));
    connect(Command2, &QPushButton::clicked, this,
            [this] { Toolbar1_ButtonClick(QStringLiteral("append1")); });
    Toolbar2->setEnabled(core::hasWindowOpener(core::windows::CashBankJournal));
    Panels[4]->hide();
    wireLineSearch();

    // The pop-up menu holds the delete only.
    buildLineMenu();
    // Hides every action of the shared line menu except Dele_rol.
    for (QAction* a : find->actions())
        if (a != Dele_rol) a->setVisible(false);
    connect(Dele_rol, &QAction::triggered, this, &SalesSlip::DeleteSalesLine);

    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this] { DTPicker1_Change(); });
    // 11880 × 7730 twips, the size the geometry above assumes.
    setFixedSize(ui::twips(11880), ui::twips(7730));
}

// ---- the window's life ----

void SalesSlip::Form_Load() {
    // Without enough disk space nothing is set up, not even the date.
    if (!company::CheckDiskSpace()) return;
    auto& s = core::session();
    // Shared stock-out code reads the table name from the session, so the window points it at the
    // sales lines.
    s.StockOutTable = core::tables::SalesLines;
    // The picker and DateBeforeEdit both start at the work date; ShowSalesHeader later resets both
    // from a line.
    setDate(s.WorkDate);
    DateBeforeEdit = s.WorkDate;
    // Without a database there is no number, no grid, no search list and no warehouse.
    if (!s.Db) return;
    // A step that fails is skipped and the next one runs.
    core::SkipIfFails("sales slip load: new number", [&] {
        // At LastSlip the number is still set, to LastSlip itself, and the refusal is shown.
        const company::NewDocNumber n = NewSalesSlipNumber(shopDb());
        Text1[2]->setText(n.number);
        if (!n.refusal.isEmpty()) tell(n.refusal, prompts::Icon::Error);
    });
    // The grid then shows the lines of the new number, which are normally none.
    shownNumber_ = number();
    ApplySalesGridLayout();
    Combo2->clear();
    core::SkipIfFails("sales slip load: search columns", [&] {
        // Only columns from the eighth onward are offered for search; a table of 20 columns gives
        // 13 choices.
        const QStringList fields = shopDb().columnNames(core::tables::SalesLines);
        for (int c = 7; c < fields.size(); ++c)
            Combo2->addItem(fields[c]);
    });
    // Cleared first, so a failed read leaves the name empty.
    ShopWarehouseName.clear();
    // No warehouse known: 增加 refuses until one is.
    core::SkipIfFails("sales slip load: shop warehouse",
                      [&] { ShopWarehouseName = store::ShopWarehouseName(shopDb()); });
}

void SalesSlip::Form_Activate() {
    // A failed copy has been told and dealt with by the journal policy; nothing else runs here.
    (void)copyJournal();
}

// The result of closeDocument decides whether the window may close.
bool SalesSlip::Form_Unload() {
    return closeDocument();
}

const documents::DocumentTable& SalesSlip::documentTable() const {
    return SalesSlipTable();
}

// Reads only the rows whose slip number equals shownNumber_, passing the number as a bound
// parameter.
void SalesSlip::readDocumentLines() {
    if (!core::session().Db) return;
    const documents::NumberCondition c = documents::LinesOfNumber(SalesSlipTable(), shownNumber_);
    DBGrid1->setRecordset(shopDb().table(core::tables::SalesLines, c.where, c.params));
}

// A failed read is only logged here; the cursor is then placed whatever the outcome.
void SalesSlip::ApplySalesGridLayout() {
    (void)showLines(shownNumber_, OnFailure::Log);
    layOutSalesGrid();
}

// Moves to the last line when there is one, then puts the cursor in that row's name column.
void SalesSlip::layOutSalesGrid() {
    if (DBGrid1->rowCount() > 0) DBGrid1->moveLast();
    DBGrid1->setFocus();
    if (DBGrid1->currentRow() >= 0) DBGrid1->setCurrentRow(DBGrid1->currentRow(), nameColumn());
}

// Boxes 0, 1 and 3 are cleared first, so an empty grid leaves them empty, while the number and
// date stay. All lines of a slip carry the same header, so the current row, the last one after
// layOutSalesGrid, supplies it.
void SalesSlip::ShowSalesHeader() {
    for (int i : {0, 1, 3})
        Text1[i]->clear();
    if (DBGrid1->rowCount() == 0 || DBGrid1->currentRow() < 0) return;
    Text1[0]->setText(DBGrid1->currentValue(ExtraNote).toString());
    Text1[1]->setText(DBGrid1->currentValue(Buyer).toString());
    Text1[3]->setText(DBGrid1->currentValue(HandledBy).toString());
    setDate(DBGrid1->currentValue(SalesDate).toDate());
    // The reference date is taken from the picker after setDate, so it matches what the picker
    // shows.
    DateBeforeEdit = DTPicker1->date();
}

// The lines are read before the number box changes. A failed read therefore leaves the number and
// the grid still matching each other.
void SalesSlip::LoadSalesSlip(const QString& n) {
    // Lines that cannot be read are told, and the slip shown stays.
    if (!showLines(n, OnFailure::Tell)) return;
    Text1[2]->setText(n);
    layOutSalesGrid();
    ShowSalesHeader();
}

// A database error refuses the edit as well, so a slip is never changed while its sent state is
// unknown. With XS00000010 as the last sent slip, XS00000010 returns false with SentSlipText and
// XS00000011 returns true.
bool SalesSlip::slipMayChange() {
    bool open = true;
    try {
        open = SalesSlipSentGuard(shopDb(), number());
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return false;
    }
    if (!open) tell(SentSlipText, prompts::Icon::Error);
    return open;
}

// The box is emptied first, so a failed sum leaves it empty and does not show the previous slip's
// total.
void SalesSlip::ShowSalesSlipTotal() {
    Text5->clear();
    std::optional<double> total;
    core::SkipIfFails("sales slip total",
                      [&] { total = documents::DocumentTotal(shopDb(), SalesSlipTable(), number()); });
    Text5->setFocus();
    if (total) Text5->setText(documents::PlainNumber(*total));
}

// ---- toolbar ----

documents::DocumentWindow::AfterCommand SalesSlip::toolbarCommand(const QString& key) {
    if (key == QLatin1String("append1")) {
        ApplySalesGridLayout();
        ShowSalesSlipTotal();
    } else if (key == QLatin1String("append2")) {
        AddSalesLine();
    } else if (key == QLatin1String("append4")) {
        OpenSalesSlipByNumber();
    } else if (key == QLatin1String("Fin_Back")) {
        ShowPreviousSalesSlip();
    } else if (key == QLatin1String("Fin_Next")) {
        ShowNextSalesSlip();
    } else if (key == QLatin1String("append5")) {
        PrintSalesSlip();
    } else if (key == QLatin1String("ToExcel")) {
        ExportSalesLines();
    }
    return AfterCommand::Usual;
}

// The checks run in order: the sent lock, then a non-blank buyer and handler, then a known shop
// warehouse, then write permission. The message drops the caption's last character: "购货单位："
// becomes “购货单位”.
void SalesSlip::AddSalesLine() {
    if (!slipMayChange()) return;
    for (int i : {1, 3})
        if (vb::Trim(Text1[i]->text()).isEmpty()) {
            tell(QStringLiteral("请正确输入“") + Label1[i]->text().chopped(1) + QStringLiteral("”！"),
                 prompts::Icon::Error);
            Text1[i]->setFocus();
            return;
        }
    if (vb::Trim(ShopWarehouseName).isEmpty()) {
        tell(QStringLiteral("还未接收到总店的商品数据，不能填制销售单！"), prompts::Icon::Error);
        return;
    }
    if (!mayWrite()) return;
    try {
        // The kind follows the title, so return mode stores ReturnKind. An empty note is stored
        // through BlankIfEmpty.
        const QVariantMap header{{ExtraNote, vb::BlankIfEmpty(Text1[0]->text())},
                                 {Buyer, Text1[1]->text()},
                                 {SalesNumber, number()},
                                 {HandledBy, Text1[3]->text()},
                                 {SalesDate, DTPicker1->date()},
                                 {StockOutKind, KindOfTitle(Label7->text())},
                                 {WarehouseName, ShopWarehouseName}};
        documents::AddLine(shopDb(), SalesSlipTable(), header, DTPicker1->date());
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    // The grid is reread even after a database error, so it always shows what the table holds for
    // this number.
    shownNumber_ = number();
    ApplySalesGridLayout();
}

void SalesSlip::OpenSalesSlipByNumber() {
    Text5->clear();
    const QString typed = prompts::prompts()
                              .input(QStringLiteral("请正确输入销售单号："), core::session().AppTitle)
                              .value_or(QString());
    if (typed == Blank) return;
    bool found = false;
    try {
        // A blank entry counts as not found without querying the database.
        found = !vb::Trim(typed).isEmpty() && documents::NumberExists(shopDb(), SalesSlipTable(), typed);
    } catch (const db::DbError& e) {
        // No answer either way: told, the window stays as it was.
        core::ShowUnknownError(e.code());
        return;
    }
    if (!found) {
        tell(QStringLiteral("没找到指定的销售单！"), prompts::Icon::Exclamation);
        return;
    }
    LoadSalesSlip(typed);
}

// At FirstSlip the grid is refreshed and the step is refused. Otherwise the step goes one number
// lower: XS00000005 loads XS00000004. The highest number is passed only because StepSlipNumber
// requires both numbers to parse.
void SalesSlip::ShowPreviousSalesSlip() {
    Text5->clear();
    if (number() == FirstSlip) {
        ApplySalesGridLayout();
        tell(QStringLiteral("这已经是第一张销售单了！"), prompts::Icon::Exclamation);
        return;
    }
    std::optional<QString> step;
    try {
        step = StepSlipNumber(number(), MaxSalesSlipNumber(shopDb()), false);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code()); // the window stays as it was
        return;
    }
    if (!step) return;
    LoadSalesSlip(QStringLiteral("XS") + *step);
    // Ticks the cash box when the loaded buyer is the cash-sale text.
    setCashBox(Text1[1]->text() == CashSale);
}

// At LastSlip the step is refused. With no slips at all the grid is refreshed and a message is
// shown. When the shown number equals the highest one, for example both XS00000020, the step still
// loads XS00000021, a number without lines yet. A shown number above the highest gets the message,
// and StepSlipNumber returns the same digits, so that number is loaded again.
void SalesSlip::ShowNextSalesSlip() {
    Text5->clear();
    if (number() == LastSlip) {
        tell(SlipLimitText, prompts::Icon::Error);
        return;
    }
    bool any = false;
    QString max;
    try {
        any = HasSalesSlips(shopDb());
        if (any) max = MaxSalesSlipNumber(shopDb());
    } catch (const db::DbError& e) {
        // Told: a number that cannot be read is no end of the list; the window stays as it was.
        core::ShowUnknownError(e.code());
        return;
    }
    if (!any) {
        ApplySalesGridLayout();
        tell(QStringLiteral("还没有销售记录！"), prompts::Icon::Exclamation);
        return;
    }
    if (number() > max) {
        ApplySalesGridLayout();
        tell(QStringLiteral("这已经是最后一张销售单了！"), prompts::Icon::Exclamation);
    }
    const std::optional<QString> step = StepSlipNumber(number(), max, true);
    if (!step) return;
    LoadSalesSlip(QStringLiteral("XS") + *step);
    setCashBox(Text1[1]->text() == CashSale);
}

// The number is trimmed before it goes into the statement and the report header. The header values
// are read from the boxes and the picker, not from the grid.
void SalesSlip::PrintSalesSlip() {
    auto& s = core::session();
    s.StockOutTable = core::tables::SalesLines;
    ApplySalesGridLayout();
    const QString n = vb::Trim(number());
    previewStockOutReport(
        [&] { return documents::LinesStatement(SalesSlipTable(), n); },
        {SalesNumber, Buyer, SalesDate, n, Text1[1]->text(), Text1[3]->text(), DTPicker1->date()},
        core::tables::StockOutPrintLayout);
}

// Hands the chooser the table and the statement of shownNumber_'s lines, then opens it.
// afterChildWindow runs whether or not the window opened.
void SalesSlip::ExportSalesLines() {
    auto& h = core::handOver();
    h.PrintTable = core::tables::SalesLines;
    h.PrintSql = documents::LinesStatement(SalesSlipTable(), shownNumber_);
    core::openRegisteredWindow(PrintWindow, this);
    afterChildWindow();
}

// The ledger receives the buyer box's text as the party. afterChildWindow runs only when the
// ledger window opened.
void SalesSlip::OpenReceivables(const QString& action) {
    auto& h = core::handOver();
    h.AccountParty = Text1[1]->text();
    h.AccountAction = action;
    if (core::openRegisteredWindow(LedgerWindow, this)) afterChildWindow();
}

// ---- header ----

void SalesSlip::Command1_Click(int index) {
    if (!slipMayChange()) return;
    QLineEdit* box = Text1[index];
    box->setFocus();
    const QString old = box->text();
    if (index == 0) {
        core::handOver().EntryText = old;
        dialogs::ShowTextEntryBox(this, core::ui::ValueTarget::of(box));
    } else {
        // The table browser as a picker: its "选入" writes the row's 单位名称 or 姓名 into the box.
        core::openValuePicker(core::windows::BaseDataBrowser, this,
                              index == 1 ? core::tables::Partners : core::tables::Staff,
                              core::ui::ValueTarget::of(box));
    }
    afterChildWindow();
    if (DBGrid1->rowCount() == 0 || box->text() == old || !mayWrite()) return;
    writeHeaderBox(box, old, [this, index](const QString& value) {
        documents::WriteHeaderField(shopDb(), SalesSlipTable(), Label1[index]->text().chopped(1), value,
                                    number());
    });
}

// Only the box changes, and unticking leaves the single space, so a buyer has to be picked again
// before AddSalesLine accepts a line.
void SalesSlip::Check1_Click() {
    Text1[1]->setText(Check1->isChecked() ? CashSale : Blank);
}

// The permission lambda checks the sent lock before write permission.
void SalesSlip::DTPicker1_Change() {
    changeDocumentDate([this] { return slipMayChange() && mayWrite(); }, number());
}

// ---- lines ----

void SalesSlip::EditSalesLineCell(int column) {
    if (DBGrid1->currentRow() < 0) return;
    if (!slipMayChange()) return;
    DBGrid1->setFocus();
    const QString field = DBGrid1->fieldName(column);
    if (field == ProductName)
        productCell();
    else if (field == Quantity)
        quantityOfLine();
    else if (field == UnitPrice)
        priceOfLine();
    else if (field == Remark)
        textCell(column);
}

void SalesSlip::quantityOfLine() {
    if (!mayWrite()) return;
    // A name cell holding the single space counts as empty. An empty first category level means
    // the name was not picked from the list, and the only remedy offered is deleting the line.
    if (DBGrid1->currentText(nameColumn()) == Blank) {
        tell(QStringLiteral("请先输入“产品名称”！"), prompts::Icon::Error);
        DBGrid1->setCurrentRow(DBGrid1->currentRow(), nameColumn());
        return;
    }
    if (DBGrid1->currentText(columnOf(CategoryLevel1)) == Blank) {
        tell(QStringLiteral("没有正确选“产品名称”，请删除此行后再添加！"), prompts::Icon::Error);
        return;
    }
    const auto typed = prompts::prompts().input(QStringLiteral("请输入数量"), core::session().AppTitle);
    if (!typed || typed->isEmpty()) return;
    // The return mode goes along to enterLineQuantity. A cancelled or empty entry changes nothing.
    enterLineQuantity(*typed, returnMode());
}

void SalesSlip::priceOfLine() {
    if (!mayWrite()) return;
    // The price needs a nonzero quantity; the quantity read here is passed along to
    // enterLinePrice.
    const double q = DBGrid1->currentValue(Quantity).toDouble();
    if (q == 0) {
        tell(QStringLiteral("请先输入数量！"));
        DBGrid1->setCurrentRow(DBGrid1->currentRow(), columnOf(Quantity));
        return;
    }
    const auto typed = prompts::prompts().input(QStringLiteral("请输入单价"), core::session().AppTitle);
    if (!typed || typed->isEmpty()) return;
    enterLinePrice(*typed, q);
}

void SalesSlip::DeleteSalesLine() {
    if (DBGrid1->currentRow() < 0) return;
    if (!slipMayChange() || !mayWrite()) return;
    // The grid is reread only after a delete succeeds.
    if (!deleteCurrentLine()) return;
    ApplySalesGridLayout();
}

bool SalesSlip::ShowLineMenu() {
    if (DBGrid1->rowCount() == 0 || DBGrid1->currentRow() < 0) return false;
    // The emptiness test uses the trimmed name, while the caption shows the untrimmed cells: name
    // 毛巾 and spec 大号 give 删除：“毛巾—大号”这一行.
    const QString name = vb::Trim(DBGrid1->currentText(nameColumn()));
    if (name.isEmpty())
        Dele_rol->setText(QStringLiteral("删除这空白行"));
    else
        Dele_rol->setText(QStringLiteral("删除：“") + DBGrid1->currentText(nameColumn()) +
                          QStringLiteral("—") + DBGrid1->currentText(columnOf(Specification)) +
                          QStringLiteral("”这一行"));
    return true;
}

void SalesSlip::ShowSalesLineStatus() {
    showProductStatus(vb::Str);
}

// Every event first goes to lowerRowsEvent. A double-click on boxes 0, 1 or 3 then runs that box's
// picker and is consumed; the number box and all other events pass on.
bool SalesSlip::eventFilter(QObject* o, QEvent* e) {
    lowerRowsEvent(o, e);
    for (int i : {0, 1, 3})
        if (o == Text1[i] && e->type() == QEvent::MouseButtonDblClick) {
            Command1_Click(i);
            return true;
        }
    return QDialog::eventFilter(o, e);
}

// The window lives on the stack for the whole modal run. The title is set before it shows, so
// returnMode holds from the first use.
void OpenSalesSlip(QWidget* owner, bool returns) {
    SalesSlip w(owner);
    if (returns) w.Label7->setText(ReturnTitle);
    ui::showModal(&w);
}

} // namespace store
