/*
 * A dialog base for windows over one document table. It builds the shared toolbar, header boxes,
 * total row, search frame, status panels and blink timer, and it edits line cells through pickers,
 * prompts and the stock effect. It also steps between stored document numbers and runs the close
 * clean-up inside the crash journal. Changes end in reread or showLines, which read the lines of
 * shownNumber_ again and restore the current line and column. Child windows are followed by
 * afterChildWindow, and start must run once after construction, before the window is used.
 */
#include "documents/document_window.h"

#include "core/ui/date_box.h"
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
#include "dialogs/pick_list_dialog.h"
#include "dialogs/text_entry_box.h"
#include "documents/printed_columns.h"
#include "documents/slip_lines.h"
#include "platform/db/db_error.h"
#include "platform/report/report_preview.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/type_ahead.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"
#include "reports/report_recordset.h"
#include "reports/settings_tables.h"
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
#include <QTimer>

namespace documents {
namespace {

// The single blank that the line rules write into unset text fields; the cell checks compare
// against it exactly.
const QString Blank = QStringLiteral(" ");

using core::tell;

} // namespace

DocumentWindow::DocumentWindow(QWidget* owner, const DocumentWindowSetup& setup)
    : QDialog(owner), setup_(setup), journal_(setup.journal) {}

// The controls must exist before the dialog setup and Form_Load, which work on them.
void DocumentWindow::start(const QString& objectName, const QString& caption) {
    setObjectName(objectName);
    setWindowTitle(caption);
    buildControls();
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    Form_Load();
}

db::Database& DocumentWindow::database() {
    // Requires the session to hold a database.
    return *core::session().Db;
}

void DocumentWindow::textCell(int column) {
    if (!mayWrite()) return;
    // The current cell moves to the edited column first, so the text read and the target both
    // refer to that cell.
    DBGrid1->setCurrentRow(DBGrid1->currentRow(), column);
    core::handOver().EntryText = vb::Trim(DBGrid1->currentText(column));
    // The limit is the field's width, read from the cell's FieldWidthRole. The box only writes a
    // text no longer than this.
    const qsizetype width =
        DBGrid1->model()->index(DBGrid1->currentRow(), column).data(ui::FieldWidthRole).toLongLong();
    dialogs::ShowTextEntryBox(this, lineTextTarget(column).withMaxLength(width));
    afterChildWindow();
    // The reread runs whether or not the box accepted anything, and it keeps the current line and
    // this column.
    reread(column, OnFailure::Tell);
}

core::ui::ValueTarget DocumentWindow::lineTextTarget(int column) {
    // The rowid and field are captured now, so the write goes to the line that was current when
    // the box opened, even if the grid moves meanwhile.
    const qint64 rowId = DBGrid1->currentRowId();
    // The column caption serves as the field name. WriteLineText refuses a caption outside the
    // free-text list with a DbError, which is caught and shown here.
    const QString field = DBGrid1->columnCaption(column);
    return core::ui::ValueTarget([this, rowId, field](const QVariant& v) {
        try {
            WriteLineText(database(), documentTable(), rowId, field, v.toString());
        } catch (const db::DbError& e) {
            core::ShowUnknownError(e.code());
        }
    });
}

const QStringList& DocumentWindow::panelLabels() {
    // Five labels, one per status panel, in the same order as the values that showProductStatus
    // builds.
    static const QStringList labels{QStringLiteral("产品名称："), QStringLiteral("规格型号："),
                                    QStringLiteral("单位："), QStringLiteral("库存量："),
                                    QStringLiteral("最低库存量：")};
    return labels;
}

void DocumentWindow::buildToolbarOf(const std::vector<ToolbarButton>& buttons) {
    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A button with a caption becomes an action with an optional drop-down menu. No caption and no
    // key gives a separator, and no caption with a key gives a named gap.
    for (const ToolbarButton& b : buttons) {
        if (!b.caption.isEmpty()) {
            QAction* a = Toolbar1->addButton(b.key, b.caption, b.tip, b.icon);
            if (b.menu) Toolbar1->setDropDownMenu(a, b.menu);
        } else if (b.key.isEmpty()) {
            Toolbar1->addSeparator();
        } else {
            Toolbar1->addGap(b.key);
        }
    }
    Toolbar1->setGeometry(0, 0, ui::twips(11880), ui::twips(780));
}

void DocumentWindow::buildToolbar(const ToolbarKeys& keys) {
    // QStringList::value gives an empty tip when keys.tips has fewer entries than the index.
    auto tipOf = [&](int i) { return keys.tips.value(i); };
    std::vector<ToolbarButton> buttons = {
        {QStringLiteral("line1"), {}, {}},
        {QStringLiteral("append1"), QStringLiteral("保存"), QStringLiteral("保存新输入内容"),
         QStyle::SP_DialogSaveButton},
        {QStringLiteral("append2"), QStringLiteral("增加"), tipOf(0), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("line2"), {}, {}},
        {QStringLiteral("append4"), QStringLiteral("指定"), tipOf(1), QStyle::SP_FileDialogContentsView},
        {keys.previous, QStringLiteral("上张"), tipOf(2), QStyle::SP_ArrowUp},
        {keys.next, QStringLiteral("下张"), tipOf(3), QStyle::SP_ArrowDown},
        {QStringLiteral("line3"), {}, {}},
    };
    // The accounts button carries WL as its menu, so buildAccountsMenu must run before this for WL
    // to be set.
    if (keys.accounts)
        buttons.push_back({*keys.accounts, QStringLiteral("往来"), QStringLiteral("设置往来帐"),
                           QStyle::SP_FileDialogDetailedView, WL});
    const ToolbarButton rest[] = {
        {QStringLiteral("add"), QStringLiteral("计算"), QStringLiteral("计算器"), QStyle::SP_ComputerIcon},
        {QStringLiteral("append5"), QStringLiteral("打印"), tipOf(4), QStyle::SP_FileIcon},
        {QStringLiteral("ToExcel"), QStringLiteral("导出"), QStringLiteral("将表格中的数据导出到EXCEL"),
         QStyle::SP_DriveFDIcon},
        {QStringLiteral("Help"), QStringLiteral("帮助"), QStringLiteral("帮助"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("append3"), QStringLiteral("退出"), QStringLiteral("退出"),
         QStyle::SP_DialogCloseButton},
    };
    // The remaining buttons follow the accounts button when it is present, and directly follow
    // line3 when it is not.
    buttons.insert(buttons.end(), std::begin(rest), std::end(rest));
    buildToolbarOf(buttons);
}

QAction* DocumentWindow::buildAccountsMenu(const QString& addCaption, const QString& settleCaption,
                                           const QString& settleName, const QString& ledger) {
    // ledger_ is kept for openLedger.
    ledger_ = ledger;
    WL = new QMenu(QStringLiteral("往来帐"), this);
    WL->setObjectName(QStringLiteral("WL"));
    WL_add = WL->addAction(addCaption);
    WL_add->setObjectName(QStringLiteral("WL_add"));
    WL->addSeparator();
    QAction* settle = WL->addAction(settleCaption);
    settle->setObjectName(settleName);
    // Both entries are enabled only when the ledger has a registered opener. The settle action is
    // returned so that the caller can connect it.
    const bool built = core::hasWindowOpener(ledger);
    WL_add->setEnabled(built);
    settle->setEnabled(built);
    return settle;
}

void DocumentWindow::openLedger(const QString& party, const QString& action) {
    auto& h = core::handOver();
    // The party is handed over trimmed, together with the action. afterChildWindow runs only when
    // the ledger window actually opened.
    h.AccountParty = vb::Trim(party);
    h.AccountAction = action;
    if (core::openRegisteredWindow(ledger_, this)) afterChildWindow();
}

QLabel* DocumentWindow::buildReturnNote(const QString& name, const QString& text, const QString& colour) {
    auto* note = new QLabel(text, this);
    note->setObjectName(name);
    note->setStyleSheet(QStringLiteral("color: ") + colour);
    note->setGeometry(ui::twipsRect(8200, 1000, 3600, 300));
    // The note stays hidden until the subclass shows it.
    note->hide();
    return note;
}

QLineEdit* DocumentWindow::buildHeaderBox(int index) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Text1_%1").arg(index));
    // The box is read-only, so its text changes only from code such as takeHeaderValue. The event
    // filter sends its events to this window's eventFilter.
    box->setReadOnly(true);
    box->setMaxLength(int(db::TextFieldWidth)); // the header fields are Text fields
    ui::installFocusColours(box);
    box->installEventFilter(this);
    return box;
}

void DocumentWindow::buildDatePicker() {
    DTPicker1 = new core::ui::DateBox(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
}

QString DocumentWindow::numberNewDocument(QLineEdit* box,
                                          const std::function<company::NewDocNumber()>& next) {
    company::NewDocNumber n;
    // If next() throws, the error is shown, an empty string is returned and the box is left as it
    // was.
    try {
        n = next();
    } catch (const db::DbError& e) {
        // Told, and the box keeps what it showed.
        core::ShowUnknownError(e.code());
        return QString();
    }
    // On a refusal the box shows the last number and the refusal is told. Otherwise the box shows
    // the new number. Both paths return the last number.
    if (!n.refusal.isEmpty()) {
        tell(n.refusal, prompts::Icon::Error);
        box->setText(n.lastNumber);
    } else {
        box->setText(n.number);
    }
    return n.lastNumber;
}

QPushButton* DocumentWindow::arrowButton(QWidget* parent, const QString& name, const QString& tip) {
    auto* b = new QPushButton(QStringLiteral("→"), parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

void DocumentWindow::buildTitle(const QString& text) {
    Label7 = new QLabel(text, this);
    Label7->setObjectName(QStringLiteral("Label7"));
    QFont big = Label7->font();
    big.setPointSizeF(20);
    big.setBold(true);
    Label7->setFont(big);
    Label7->setAlignment(Qt::AlignCenter);
    Label7->setGeometry(ui::twipsRect(2400, 800, 7000, 600));
}

// The returned total button is left for the caller to connect. Toolbar2's button opens the cash
// and bank journal.
QPushButton* DocumentWindow::buildLowerRows(const QString& totalButton) {
    Label6 = new QLabel(QStringLiteral("此单总价合计："), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(ui::twipsRect(150, 6860, 1400, 300));
    Text5 = new QLineEdit(this);
    Text5->setObjectName(QStringLiteral("Text5"));
    Text5->setReadOnly(true);
    Text5->setGeometry(ui::twipsRect(1550, 6820, 1800, 330));
    Text5->installEventFilter(this);
    auto* total = new QPushButton(QStringLiteral("显示"), this);
    total->setObjectName(totalButton);
    total->setGeometry(ui::twipsRect(3400, 6820, 700, 330));
    Toolbar2 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar2"), QStringLiteral("OK"),
                                            QStringLiteral("现金银行"));
    Toolbar2->setGeometry(ui::twipsRect(4300, 6790, 1200, 400));
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this, [this] { Toolbar2_ButtonClick(); });

    Frame3 = new QGroupBox(QStringLiteral("查找："), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(ui::twipsRect(5600, 6700, 6130, 620));
    Label8 = new QLabel(QStringLiteral("根 据："), Frame3);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setGeometry(ui::twipsRect(100, 250, 650, 300));
    Combo2 = new QComboBox(Frame3);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setGeometry(ui::twipsRect(750, 220, 1500, 330));
    Label9 = new QLabel(QStringLiteral("搜 索："), Frame3);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setGeometry(ui::twipsRect(2350, 250, 650, 300));
    Combo1 = new QComboBox(Frame3);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The combo is editable, with no insertion and no completer, so typed text is not added to the
    // list. Matching is left to the type-ahead set up in wireLineSearch.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);
    Combo1->setGeometry(ui::twipsRect(3000, 220, 2300, 330));
    // The filter is installed on both the combo and its line edit, so eventFilter sees keys typed
    // into the edit part as well.
    Combo1->installEventFilter(this);
    Combo1->lineEdit()->installEventFilter(this);
    Command3 = new QPushButton(QStringLiteral("找"), Frame3);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(ui::twipsRect(5400, 220, 600, 330));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        Panels[i] = new QLabel(panelLabels()[i]);
        // The first panel stretches by 3 and the other four by 2 each.
        StatusBar1->addWidget(Panels[i], i == 0 ? 3 : 2);
    }
    StatusBar1->setGeometry(ui::twipsRect(0, 7400, 11880, 330));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The interval is 300 ms per blink tick. The timer is only configured here, not started.
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &DocumentWindow::Timer1_Timer);
    return total;
}

int DocumentWindow::columnOf(const QString& field) const {
    return DBGrid1->fieldColumn(field);
}

int DocumentWindow::nameColumn() const {
    return columnOf(DocumentTable::productName());
}

// The eight key columns are read in productKey order, and ProductKey is built by position, so that
// order must match the constructor's.
core::ProductKey DocumentWindow::keyOfRow(int row) const {
    QStringList v;
    for (const QString& f : DocumentTable::productKey())
        v << DBGrid1->text(row, columnOf(f));
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

void DocumentWindow::showProductStatus(QString (*number)(double)) {
    // The panels are reset to their bare labels first, so a missing row, a product not in the
    // catalogue or a failed read leaves only the labels.
    for (int i = 0; i < 5; ++i)
        Panels[i]->setText(panelLabels()[i]);
    const int row = DBGrid1->currentRow();
    if (row < 0) return;
    // A status that cannot be read leaves the panels with their labels.
    core::SkipIfFails("document line status", [&] {
        const auto status = ReadProductStatus(*core::session().Db, keyOfRow(row));
        if (!status) return;
        const QStringList values{DBGrid1->text(row, nameColumn()),
                                 DBGrid1->text(row, columnOf(DocumentTable::specification())),
                                 DBGrid1->text(row, columnOf(DocumentTable::unit())),
                                 number(status->quantity), number(status->minimum)};
        for (int i = 0; i < 5; ++i)
            Panels[i]->setText(vb::Trim(panelLabels()[i] + values[i]));
    });
}

// ---- the line cells ----

void DocumentWindow::productCell() {
    if (!mayWrite()) return;
    // The user is asked only when the line already has a product name. A blank name goes straight
    // to the picker.
    if (!vb::Trim(DBGrid1->currentText(nameColumn())).isEmpty() &&
        !prompts::prompts().question(QStringLiteral("你要修改当前的数据吗？"), core::session().AppTitle))
        return;
    // The picker gets this window as its side. Nothing is reread when the picker does not open.
    if (!core::openLinePicker(setup_.linePicker, this, *this)) return;
    afterChildWindow();
    reread(nameColumn(), OnFailure::Tell);
}

std::optional<QString> DocumentWindow::askLineQuantity() {
    if (!mayWrite()) return std::nullopt;
    // Checked in order: write rights, a name of exactly one blank (no product yet), then a first
    // level of one blank (a product picked but damaged). Only then is the user prompted.
    if (DBGrid1->currentText(nameColumn()) == Blank) {
        tell(QStringLiteral("请先选入“产品名称”项！"), prompts::Icon::Exclamation);
        return std::nullopt;
    }
    if (DBGrid1->currentText(columnOf(DocumentTable::level1())) == Blank) {
        tell(QStringLiteral("没有正确选“产品名称”，请删除此行后重新选入！"), prompts::Icon::Error);
        return std::nullopt;
    }
    const auto typed = prompts::prompts().input(QStringLiteral("请输入数量"), core::session().AppTitle);
    // A cancelled or empty answer gives none.
    if (!typed || typed->isEmpty()) return std::nullopt;
    return typed;
}

std::optional<DocumentWindow::TypedPrice> DocumentWindow::askLinePrice() {
    if (!mayWrite()) return std::nullopt;
    const db::Recordset& rs = DBGrid1->recordset();
    // The quantity comes from the recordset value, not the grid text, and a zero quantity refuses
    // the price prompt.
    const double q = rs.valueAt(DBGrid1->currentRow(), rs.fieldIndex(documentTable().quantity)).toDouble();
    if (q == 0) {
        tell(QStringLiteral("请先输入数量！"));
        return std::nullopt;
    }
    const auto typed = prompts::prompts().input(QStringLiteral("请输入单价"), core::session().AppTitle);
    if (!typed || typed->isEmpty()) return std::nullopt;
    return TypedPrice{*typed, q};
}

bool DocumentWindow::takeReading(const stock::EntryReading& r) {
    // Only a Refused reading tells its message. Any other reading that is not accepted is dropped
    // silently.
    if (r.outcome == stock::EntryReading::Outcome::Refused) tell(r.message);
    return r.accepted();
}

void DocumentWindow::quantityCell(bool returned) {
    if (const auto typed = askLineQuantity()) enterLineQuantity(*typed, returned);
}

void DocumentWindow::enterLineQuantity(const QString& typed, bool returned) {
    const DocumentTable& t = documentTable();
    const db::Recordset& rs = DBGrid1->recordset();
    // The line's current price goes to the quantity reading, together with the returned flag.
    const double p = rs.valueAt(DBGrid1->currentRow(), rs.fieldIndex(t.price)).toDouble();
    const auto effect =
        stock::MakeStockEffect(setup_.stockEffect, *core::session().Db, core::session().DecimalPattern);
    const stock::EntryReading n = effect->readQuantity(typed, p, returned);
    if (!takeReading(n)) return;
    try {
        const stock::LineEntry e = effect->enterQuantity(t.table, DBGrid1->currentRowId(), n.value);
        // A message is told only when the entry was not accepted and has text. A damaged line
        // shows the error icon, and any other refusal shows the question icon.
        if (!e.accepted() && !e.message.isEmpty())
            tell(e.message, e.damaged() ? prompts::Icon::Error : prompts::Icon::Question);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    // The reread runs after success, refusal or error alike, so the grid shows what the database
    // holds.
    reread(columnOf(t.quantity), OnFailure::Tell);
}

void DocumentWindow::priceCell() {
    if (const auto typed = askLinePrice()) enterLinePrice(typed->typed, typed->quantity);
}

void DocumentWindow::enterLinePrice(const QString& typed, double lineQuantity) {
    const DocumentTable& t = documentTable();
    const auto effect =
        stock::MakeStockEffect(setup_.stockEffect, *core::session().Db, core::session().DecimalPattern);
    const stock::EntryReading r = effect->readPrice(typed, lineQuantity);
    if (!takeReading(r)) return;
    try {
        const stock::LineEntry e = effect->enterPrice(t.table, DBGrid1->currentRowId(), r.value);
        // Only a damaged result is told for a price.
        if (e.damaged()) tell(e.message, prompts::Icon::Error);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    reread(columnOf(t.price), OnFailure::Tell);
}

bool DocumentWindow::deleteCurrentLine() {
    // Returns false only when the user declines. It returns true once the user agreed, including
    // after a failure was shown.
    if (!core::ask(QStringLiteral("你要删除这一行吗？删除后数据将不能恢复！"))) return false;
    try {
        const stock::LineEntry e =
            stock::MakeStockEffect(setup_.stockEffect, *core::session().Db, core::session().DecimalPattern)
                ->deleteLine(documentTable().table, DBGrid1->currentRowId());
        if (e.damaged()) tell(e.message, prompts::Icon::Error);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    return true;
}

// ---- opening a document ----

bool DocumentWindow::openNumber(const QString& number, const QString& lengthRefusal,
                                const QString& missingText) {
    // The total box is cleared first, including on every refusal below.
    Text5->clear();
    const QString n = vb::Trim(number);
    // An empty number is refused silently. A non-empty lengthRefusal from the caller is told
    // before any read.
    if (n.isEmpty()) return false;
    if (!lengthRefusal.isEmpty()) {
        tell(lengthRefusal);
        return false;
    }
    if (!showLines(n, OnFailure::Tell)) return false;
    if (DBGrid1->rowCount() == 0) {
        tell(missingText);
        return false;
    }
    // On success the first line is selected, at the name column.
    DBGrid1->setCurrentRow(0, nameColumn());
    return true;
}

bool DocumentWindow::showLines(const QString& number, OnFailure onFailure) {
    const QString before = shownNumber_;
    // shownNumber_ is set before the read and put back when the read throws, so it always names
    // the last document read without error.
    shownNumber_ = number;
    try {
        readDocumentLines();
        return true;
    } catch (const db::DbError& e) {
        shownNumber_ = before;
        if (onFailure == OnFailure::Tell)
            core::ShowUnknownError(e.code());
        else
            core::SkipFailedStep(setup_.linesStep, e);
        return false;
    }
}

std::optional<QString> DocumentWindow::storedNumber(const QString& from, company::NumberStep step) const {
    const DocumentTable& t = documentTable();
    try {
        // An empty result is the callers' sign that no such number exists; none means the read
        // failed.
        return company::StepDocNumber(database(), t.table, t.number, from, core::session().WorkDate, step);
    } catch (const db::DbError& e) {
        // Told: a number that cannot be read is no end of the list.
        core::ShowUnknownError(e.code());
        return std::nullopt;
    }
}

void DocumentWindow::showPreviousNumber(const QString& shown, const std::function<void(const QString&)>& load,
                                        const QString& firstText) {
    const std::optional<QString> previous = storedNumber(shown, company::NumberStep::Previous);
    if (!previous) return;
    // A previous number is loaded only if the number policy accepts it. An empty previous means
    // the shown number is already the first one.
    if (!previous->isEmpty()) {
        if (IsPolicyNumber(setup_.numberPolicy, *previous)) load(*previous);
        return;
    }
    // At the start of the list the first stored number is loaded, when the policy accepts it, and
    // firstText is told even when it was not loaded.
    const std::optional<QString> first = storedNumber(QString(), company::NumberStep::First);
    if (!first || first->isEmpty()) return;
    if (IsPolicyNumber(setup_.numberPolicy, *first)) load(*first);
    tell(firstText);
}

bool DocumentWindow::showNextNumber(const QString& shown, const std::function<void(const QString&)>& load,
                                    const QString& fullText, const std::function<void()>& startNew) {
    // A number ending in "9999", such as "X0509999", refuses with fullText before anything is
    // read.
    if (vb::Right(vb::Trim(shown), 4) == QLatin1String("9999")) {
        tell(fullText, prompts::Icon::Error);
        return false;
    }
    const std::optional<QString> next = storedNumber(shown, company::NumberStep::Next);
    if (!next) return false;
    // With no next number a new document is started and false is returned. True means a next
    // number existed, whether or not the policy let it load.
    if (next->isEmpty()) {
        startNew();
        return false;
    }
    if (IsPolicyNumber(setup_.numberPolicy, *next)) load(*next);
    return true;
}

QAction* DocumentWindow::buildLineMenu() {
    // The context menu's find entry opens the search dialog. The separator is returned so that the
    // caller can place its own entries around it; Dele_rol is left for the caller to connect.
    find = new QMenu(this);
    find->setObjectName(QStringLiteral("find"));
    find1 = find->addAction(QStringLiteral("查找"));
    find1->setObjectName(QStringLiteral("find1"));
    QAction* gap = find->addSeparator();
    Dele_rol = find->addAction(QStringLiteral("删除这一行"));
    Dele_rol->setObjectName(QStringLiteral("Dele_rol"));
    connect(find1, &QAction::triggered, this, &DocumentWindow::find1_Click);
    return gap;
}

void DocumentWindow::offerColumnValues(int field) {
    // The typed text is kept across the clear and put back afterwards. A field below zero leaves
    // the list empty.
    const QString typed = Combo1->currentText();
    Combo1->clear();
    if (field < 0) return;
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        Combo1->addItem(DBGrid1->text(r, field));
    Combo1->setEditText(typed);
    // An entry found in the list before holds another value now.
    if (lineSearch_)
        lineSearch_->restart(typed.isEmpty() ? 0 : Combo1->findText(typed, Qt::MatchFixedString));
}

void DocumentWindow::findInColumn(int field, const QString& value) {
    // Both sides are trimmed. The first matching row takes focus and the cursor, and with no match
    // the grid moves to its last row.
    const QString wanted = vb::Trim(value);
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        if (vb::Trim(DBGrid1->text(r, field)) == wanted) {
            DBGrid1->setFocus();
            DBGrid1->setCurrentRow(r, field);
            return;
        }
    DBGrid1->moveLast();
}

// ---- header boxes ----

bool DocumentWindow::confirmHeaderChange(const QString& oldValue, const QString& field) {
    // An empty old value needs no confirmation. A filled one is changed only after the user
    // agrees.
    return vb::Trim(oldValue).isEmpty() ||
           prompts::prompts().question(QStringLiteral("你确定修改此单的“") + field + QStringLiteral("”吗？"),
                                       core::session().AppTitle);
}

bool DocumentWindow::takeHeaderValue(QLineEdit* box, const dialogs::InputSource& source,
                                     const QString& entryText) {
    auto& h = core::handOver();
    // The source table and field go to the hand-over before any dialog opens.
    h.SourceTable = source.table;
    h.SourceField = source.field;
    switch (source.kind()) {
    case dialogs::InputSource::Kind::Number: {
        const dialogs::NumberAnswer a = dialogs::ReadNumberAnswer(
            prompts::prompts().input(QStringLiteral("请输入数量"), core::session().AppTitle));
        // A cancelled number prompt returns false. A refused one is told and also returns false;
        // an accepted one is written in plain form.
        if (a.kind == dialogs::NumberAnswer::Kind::Cancelled) return false;
        if (a.kind == dialogs::NumberAnswer::Kind::Refused) {
            tell(QStringLiteral("请正确输入数量"));
            return false;
        }
        box->setText(PlainNumber(a.value));
        break;
    }
    case dialogs::InputSource::Kind::Text:
        h.EntryText = entryText;
        dialogs::ShowTextEntryBox(this, core::ui::ValueTarget::of(box));
        afterChildWindow();
        break;
    case dialogs::InputSource::Kind::Table:
        dialogs::ShowPickList(this, core::ui::ValueTarget::of(box));
        afterChildWindow();
        break;
    }
    // True means a dialog ran or a number was set, not that the box changed. writeHeaderBox
    // compares the text to find out.
    return true;
}

void DocumentWindow::writeHeaderBox(QLineEdit* box, const QString& oldValue,
                                    const std::function<void(const QString& value)>& write) {
    // Nothing is written when the text is unchanged or the document has no lines.
    if (box->text() == oldValue || DBGrid1->rowCount() == 0) return;
    // An emptied box is stored as a single blank, matching the line defaults.
    if (box->text().isEmpty()) box->setText(Blank);
    try {
        write(box->text());
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    reread(DBGrid1->currentColumn(), OnFailure::Tell);
}

// ---- the crash journal ----

company::JournalPolicy DocumentJournal(const QString& closeFailed,
                                       company::AfterCopyFailure afterCopyFailure) {
    // Only the work-failure text differs between windows. The other three texts are fixed here.
    company::JournalPolicy p;
    p.afterCopyFailure = afterCopyFailure;
    p.texts.copyFailed = QStringLiteral("修改数据失败，请重登陆本系统后再试一次！");
    p.texts.flagDownFailed = QStringLiteral("数据修改失败,本系统将自动退出，请重登陆后再试一次！");
    p.texts.flagUpFailed = QStringLiteral("操作失败,本系统将自动退出，请重登陆后再试一次！");
    p.texts.workFailed = closeFailed;
    return p;
}

bool DocumentWindow::copyJournal() {
    return journal_.open();
}

bool DocumentWindow::mayWrite() {
    // The journal is checked first, and requireFullRights is called only when the journal allows a
    // change.
    return journal_.mayChange() && core::requireFullRights();
}

bool DocumentWindow::closeDocument() {
    (void)showLines(shownNumber_, setup_.refreshFailure);
    core::handOver().CustomerFilter = QStringLiteral("全部单位");
    const DocumentTable& t = documentTable();
    // With no database or no table there is nothing to clean, so the close goes ahead without the
    // journal.
    if (!core::session().Db || t.table.isEmpty()) return true;
    // A damaged line or a database error ends the program with the flag at "0": the next start puts the
    // journal copy back.
    return journal_.close([&](db::Database& db) -> std::optional<QString> {
        // The clean-up is chosen per window: lines with a zero quantity, or lines left without a
        // product.
        if (setup_.closePurge == ClosePurge::ZeroQuantityLines)
            DeleteZeroQuantityLines(db, t);
        else
            DeleteBlankLines(db, t);
        const std::optional<DamagedLine> damaged = FindDamagedLine(db, t);
        // No damaged line means the work succeeded. A returned text is the failure text that
        // journal_.close acts on.
        if (!damaged) return std::nullopt;
        QString text = setup_.journal.texts.workFailed;
        // With namesDamagedLine the text also names the number column's caption, the damaged
        // line's number and its product.
        if (setup_.namesDamagedLine)
            text += QStringLiteral("\n（") + t.number + QStringLiteral("：") + damaged->number +
                    QStringLiteral("，产品名称：") + damaged->product + QStringLiteral("）");
        return text;
    });
}

// ---- the window's life ----

void DocumentWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Form_Activate runs on the first show only. Later activations come through afterChildWindow.
    if (activated_) return;
    activated_ = true;
    Form_Activate();
}

void DocumentWindow::reject() {
    // Form_Unload runs once, even when reject is called again.
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    QDialog::reject();
}

void DocumentWindow::afterChildWindow() {
    // Each return from a child window reruns Form_Activate.
    Form_Activate();
}

void DocumentWindow::setCashBox(bool ticked) {
    // Signals are blocked so that setting the box from code does not run its toggle handler. The
    // earlier blocking state is restored afterwards.
    const bool was = Check1->blockSignals(true);
    Check1->setChecked(ticked);
    Check1->blockSignals(was);
}

void DocumentWindow::reread(int column, OnFailure onFailure) {
    // The rowid is taken before the read, so the same line is selected again by rowid afterwards.
    // A negative id means there was no line to restore.
    const qint64 id = DBGrid1->currentRowId();
    if (!showLines(shownNumber_, onFailure)) return;
    if (id >= 0) DBGrid1->setCurrentRowId(id);
    // The column is set on whatever row ends up current.
    if (DBGrid1->currentRow() >= 0) DBGrid1->setCurrentRow(DBGrid1->currentRow(), column);
}

void DocumentWindow::find1_Click() {
    dialogs::FindRecordByInput(DBGrid1, DBGrid1->currentColumn(), DBGrid1->recordset());
}

void DocumentWindow::Toolbar2_ButtonClick() {
    core::openRegisteredWindow(core::windows::CashBankJournal, this);
    afterChildWindow();
}

void DocumentWindow::Toolbar1_ButtonClick(const QString& key) {
    // The command is dropped when beforeToolbarCommand refuses it. Exit closes the window without
    // running afterToolbarCommand.
    if (!beforeToolbarCommand()) return;
    AfterCommand after = AfterCommand::Usual;
    if (key == QLatin1String("add")) {
        dialogs::RunCalculator();
    } else if (key == QLatin1String("Help")) {
        dialogs::ShowHelp();
    } else if (key == QLatin1String("append3")) {
        close();
        return;
    } else {
        // Keys not handled here go to the overridable toolbarCommand, which chooses whether the
        // usual follow-up runs.
        after = toolbarCommand(key);
    }
    if (after == AfterCommand::Usual) afterToolbarCommand();
}

DocumentWindow::AfterCommand DocumentWindow::toolbarCommand(const QString&) {
    // The base handles no further keys and asks for the usual follow-up.
    return AfterCommand::Usual;
}

void DocumentWindow::wireLineGrid(const std::function<void(int column)>& editCell,
                                  const std::function<bool()>& showMenu) {
    // A cell button passes its own column. A double-click or the shifted input-method key edits
    // the current column, and only when the grid has lines.
    connect(DBGrid1, &ui::DataGrid::buttonClick, this, editCell);
    auto dblClick = [this, editCell] {
        if (DBGrid1->rowCount() > 0) editCell(DBGrid1->currentColumn());
    };
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, dblClick);
    connect(DBGrid1, &ui::DataGrid::shiftedInputMethodKey, this, dblClick);
    connect(DBGrid1, &ui::DataGrid::rightButtonUp, this, [this, showMenu](const QPoint& at) {
        // The line menu opens only when showMenu allows it.
        if (showMenu()) find->popup(at);
    });
}

bool DocumentWindow::previewStockOutReport(const std::function<db::BoundSql()>& lines,
                                           const StockOutReportHeader& header, const QString& settingsTable) {
    try {
        // When the lines cannot be opened the error is shown, no preview runs and false is
        // returned.
        reports::ReportRs().open(database(), lines());
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return false;
    }
    report::ReportDesign design = StockOutReportDesign();
    FillStockOutReportHeader(design, header);
    // Settings that cannot be read leave the design's own title and everything shown.
    core::SkipIfFails("document print: print settings", [&] {
        ApplyStockOutReportSettings(design, reports::ReadPrintLayout(database(), settingsTable));
    });
    previewReportRows(design);
    return true;
}

void DocumentWindow::previewReportRows(report::ReportDesign design) {
    // The rows are taken before the shared report recordset is closed, so the preview works from
    // this copy.
    const report::ReportData rows = reports::ReportRs().data();
    reports::ReportRs().close();
    FitColumnsToFigures(design, rows);
    report::showPreview(design, rows, this);
    afterChildWindow();
}

void DocumentWindow::wireLineSearch() {
    wireLineSearch([this] { FindDocumentLine(Combo1->currentText(), Combo2->currentText()); });
}

void DocumentWindow::wireLineSearch(const std::function<void()>& find) {
    // Until a key is typed, Enter searches for the list's first entry.
    lineSearch_ = new ui::DropDownTypeAhead(Combo1, [find](bool taken) {
        // The search runs only when the type-ahead reports the entry was taken.
        if (taken) find();
    });
    // Restarting at 0 makes the first entry the default before any key is typed.
    lineSearch_->restart(0);
    // Focus on the combo runs Combo1_GotFocus, and Command3 runs the same search as the
    // type-ahead.
    new ui::FocusSteps(Combo1, [this] { Combo1_GotFocus(); });
    connect(Command3, &QPushButton::clicked, this, find);
}

void DocumentWindow::Combo1_GotFocus() {
    // Log mode means a failed reread on focus is logged rather than told. The list is then filled
    // from the column named in Combo2.
    reread(DBGrid1->currentColumn(), OnFailure::Log);
    offerColumnValues(DBGrid1->columnOf(vb::Trim(Combo2->currentText())));
}

void DocumentWindow::FindDocumentLine(const QString& value, const QString& column) {
    const int field = DBGrid1->columnOf(vb::Trim(column));
    // An unknown column name or an empty grid leaves the cursor where it is.
    if (field < 0 || DBGrid1->rowCount() == 0) return;
    findInColumn(field, value);
}

void DocumentWindow::lowerRowsEvent(QObject* o, QEvent* e) {
    // Leaving the total box clears it. Entering the date box records its date as the value before
    // the edit.
    if (o == Text5 && e->type() == QEvent::FocusOut) Text5->clear();
    if (o == DTPicker1 && e->type() == QEvent::FocusIn) DateBeforeEdit = DTPicker1->date();
}

void DocumentWindow::setDate(const QDate& d) {
    // loading_ makes changeDocumentDate ignore the change that setDate causes. An invalid date
    // leaves the box as it was.
    loading_ = true;
    if (d.isValid()) DTPicker1->setDate(d);
    loading_ = false;
}

void DocumentWindow::changeDocumentDate(const std::function<bool()>& mayChange, const QString& number) {
    // A change made by setDate, or a date equal to the one before the edit, writes nothing.
    if (loading_) return;
    const QDate d = DTPicker1->date();
    if (d == DateBeforeEdit) return;
    // A refused change puts the old date back in the box.
    if (!mayChange()) {
        setDate(DateBeforeEdit);
        return;
    }
    try {
        documents::WriteDocumentDate(database(), documentTable(), d, number);
        // The recorded date moves on only after a successful write. On an error the old date is
        // put back.
        DateBeforeEdit = d;
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        setDate(DateBeforeEdit);
    }
    reread(DBGrid1->currentColumn(), OnFailure::Tell);
}

void DocumentWindow::Timer1_Timer() {
    if (!BlinkBox) return;
    ++BlinkCount;
    // Even ticks up to 8 use the off colour and every other tick the teal colour, so ticks 1 to 8
    // alternate teal and off. From tick 9 on the box stays teal and takes focus on each tick.
    if (BlinkCount % 2 == 0 && BlinkCount <= 8)
        ui::setBackground(BlinkBox, palette().color(setup_.blinkOff));
    else
        ui::setBackground(BlinkBox, QColor(0, 128, 128)); // the desktop colour
    if (BlinkCount > 8) BlinkBox->setFocus();
}

// ---- the picker's side ----

QString DocumentWindow::lineTable() const {
    return documentTable().table;
}

void DocumentWindow::takeBackLine(db::Database& db, qint64 rowId) {
    // The line is taken back through the stock effect on the database the picker passes in.
    stock::MakeStockEffect(setup_.stockEffect, db, core::session().DecimalPattern)
        ->takeBack(lineTable(), rowId);
}

std::optional<qint64> DocumentWindow::currentLineRowId() const {
    const qint64 id = DBGrid1->currentRowId();
    // A negative rowid from the grid means no current line.
    if (id < 0) return std::nullopt;
    return id;
}

void DocumentWindow::lineWritten(qint64 rowId) {
    // Logged: the reread when the picker has closed tells a failure.
    (void)showLines(shownNumber_, OnFailure::Log);
    DBGrid1->setCurrentRowId(rowId);
    if (DBGrid1->currentRow() >= 0) DBGrid1->setCurrentRow(DBGrid1->currentRow(), nameColumn());
}

} // namespace documents
