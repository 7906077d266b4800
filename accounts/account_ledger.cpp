/*
 * Shows one partner's ledger rows for one ledger kind in one of two modes, and lets the operator
 * add rows, set amounts and remarks, delete rows, print and export. The constructor builds the
 * widgets and ends in Form_Load. Form_Load reads the partner and action from the shared hand-over
 * values, derives mode_, fills the grid and the status totals, and places the current cell. Every
 * later change, and every failed write through writeFailed, runs Form_Load again. In the second
 * mode an amount change or a deletion is followed by the offer to open the cash and bank journal,
 * worded by ChangingEntry. Closing drops rows still waiting for amounts and clears the hand-over
 * partner.
 */
#include "accounts/account_ledger.h"

#include "accounts/account_window_parts.h"
#include "accounts/account_windows.h"
#include "accounts/header_source.h"
#include "company/disk_guard.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "dialogs/pick_list_dialog.h"
#include "platform/db/database.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"

#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>

namespace accounts {
namespace {

// The client area in twips. The toolbar and status bar span the full width, and the status bar's
// top sits 345 twips above ClientHeight, at 5205.
constexpr int ClientWidth = 9345;
constexpr int ClientHeight = 5550;
// The colour a blinking box takes on odd timer ticks and on the final tick.
const QColor DesktopColour(58, 110, 165);

} // namespace

// With exportsBothModes set, exportRows hands over PartyRowsStatement just as print does. The
// non-empty headerPicker sends every Command2_Click to core::openValuePicker instead of the pick
// list.
LedgerOptions storeLedgerOptions() {
    LedgerOptions o;
    o.exportKey = "ToEXCEL";
    o.exportTip = "将表格数据导出到Excel";
    o.exportsBothModes = true;
    o.headerPicker = core::windows::BaseDataBrowser;
    return o;
}

// All widgets are created before the closing Form_Load call, because the load reads the boxes,
// grid and status panels.
AccountLedger::AccountLedger(LedgerKind kind, QWidget* owner, const LedgerOptions& options)
    : QDialog(owner), kind_(kind), options_(options) {
    const auto& l = literals(kind);
    Toolbar1 = ui::startToolbarWindow(this, l.formName, l.table);
    AddJournalButtons(Toolbar1, options_.exportKey, options_.exportTip);
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &AccountLedger::Toolbar1_ButtonClick);

    // Index 5 labels the date picker; labels 0 to 4 name the boxes, and boxField depends on each
    // caption ending in one trailing character.
    const char* labels[] = {"单位名称：", "经办人员：", "结算方式：",
                            "业务单号：", "摘要内容：", "发生日期："};
    for (int i = 0; i < 6; ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(labels[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }
    for (int i = 0; i < 5; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // The filter gives focus colours and turns a double-click on the first three boxes into a
        // pick.
        Text1[i]->installEventFilter(this);
        ui::setBackground(Text1[i], Qt::white);
    }
    // Party, staff and settlement method are filled only through the pickers, so their boxes are
    // read-only.
    const char* tips[] = {"选入单位", "选入经办人员", "选入结算方式"};
    for (int i = 0; i < 3; ++i) {
        Text1[i]->setReadOnly(true);
        Command2[i] = new QPushButton(QStringLiteral("→"), this);
        Command2[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
        Command2[i]->setToolTip(QString::fromUtf8(tips[i]));
        Command2[i]->setFocusPolicy(Qt::NoFocus);
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }
    // The settlement method row stays hidden until Form_Load finds the second mode.
    Label1[2]->hide();
    Text1[2]->hide();
    Command2[2]->hide();

    DTPicker1 = MakeDatePicker(this);

    Label2 = new QLabel(l.badge, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont badge = font();
    badge.setPointSize(15);
    badge.setBold(true);
    Label2->setFont(badge);
    Label2->setStyleSheet(QStringLiteral("color: red"));
    Label3 = new QLabel(QStringLiteral("往来明细帐如下："), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: blue"));

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    connect(DBGrid1, &ui::DataGrid::buttonClick, this, &AccountLedger::DBGrid1_ButtonClick);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1_DblClick(); });
    connect(DBGrid1, &ui::DataGrid::rightButtonUp, this, &AccountLedger::DBGrid1_MouseUp);
    // Dragging a hidden column open (new size above 0) brings a message and hides it again.
    // loading_ keeps Form_Load's own column changes from reaching this.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        if (!loading_ && size > 0 && hiddenColumns().contains(c)) DBGrid1_ColResize(c);
    });
    // The cell button follows the current cell.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { putCellButton(); });

    // Panel index 2 takes the spare width.
    StatusBar1 = MakeStatusBar(this, Panels, 2);

    // The row menu pops up only over a grid that has rows (DBGrid1_MouseUp).
    del = new QMenu(QStringLiteral("del"), this);
    del->setObjectName(QStringLiteral("del"));
    dele = del->addAction(QStringLiteral("删除这一行"));
    dele->setObjectName(QStringLiteral("dele"));
    connect(dele, &QAction::triggered, this, &AccountLedger::dele_Click);

    // At 300 ms per tick, the ninth tick, 2.7 s after the start, ends the blink in Timer1_Timer.
    Timer1.setInterval(300);
    connect(&Timer1, &QTimer::timeout, this, &AccountLedger::Timer1_Timer);

    // Geometry is in twips converted by ui::twips. Each arrow button overlaps the right end of its
    // box; box 0 spans 1140 to 4740 and its button starts at 4470.
    Toolbar1->setGeometry(0, 0, ui::twips(ClientWidth), ui::twips(615));
    Label1[0]->setGeometry(ui::twipsRect(240, 840, 900, 255));
    Text1[0]->setGeometry(ui::twipsRect(1140, 780, 3600, 315));
    Command2[0]->setGeometry(ui::twipsRect(4470, 810, 255, 255));
    Label1[1]->setGeometry(ui::twipsRect(4950, 840, 900, 255));
    Text1[1]->setGeometry(ui::twipsRect(5850, 780, 1500, 315));
    Command2[1]->setGeometry(ui::twipsRect(7080, 810, 255, 255));
    Label2->setGeometry(ui::twipsRect(7740, 720, 1400, 450));
    Label1[3]->setGeometry(ui::twipsRect(240, 1290, 900, 255));
    Text1[3]->setGeometry(ui::twipsRect(1140, 1230, 1800, 315));
    Label1[2]->setGeometry(ui::twipsRect(3120, 1290, 900, 255));
    Text1[2]->setGeometry(ui::twipsRect(4020, 1230, 1500, 315));
    Command2[2]->setGeometry(ui::twipsRect(5250, 1260, 255, 255));
    Label1[5]->setGeometry(ui::twipsRect(5700, 1290, 900, 255));
    DTPicker1->setGeometry(ui::twipsRect(6600, 1230, 1800, 330));
    Label1[4]->setGeometry(ui::twipsRect(240, 1740, 900, 255));
    Text1[4]->setGeometry(ui::twipsRect(1140, 1680, 7260, 315));
    Label3->setGeometry(ui::twipsRect(240, 2130, 6000, 255));
    DBGrid1->setGeometry(ui::twipsRect(240, 2400, 8865, 2700));
    StatusBar1->setGeometry(0, ui::twips(ClientHeight - 345), ui::twips(ClientWidth), ui::twips(345));

    resize(ui::twips(ClientWidth), ui::twips(ClientHeight));
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    Form_Load();
}

// Takes the trimmed caption without its last character, so "单位名称：" gives "单位名称". It serves both as
// the field name for HeaderSource and in newRow's message.
QString AccountLedger::boxField(int i) const {
    const QString caption = vb::Trim(Label1[i]->text());
    return caption.left(caption.size() - 1);
}

// Party, method and attribute columns are always hidden. Each mode also hides the other mode's
// amount column, so only its own stays in view; with no mode only the three are hidden.
QList<int> AccountLedger::hiddenColumns() const {
    QList<int> c{PartyColumn, MethodColumn, AttributeColumn};
    if (mode_ == LedgerMode::First) c << SettledColumn;
    if (mode_ == LedgerMode::Second) c << OwedColumn;
    return c;
}

// When the disk check fails nothing is reloaded, and loading_ is never set.
void AccountLedger::Form_Load() {
    if (!company::CheckDiskSpace()) return;
    loading_ = true;
    auto& h = core::handOver();
    auto& s = core::session();
    const auto& l = literals(kind_);
    h.CustomerFilter = l.customerFilter;
    DTPicker1->setDate(s.WorkDate);
    Text1[0]->setText(vb::Trim(h.AccountParty));
    const QString party = Text1[0]->text();
    // With no mode the grid keeps what it had, and captions and the description are left
    // unchanged.
    mode_ = ModeOf(kind_, h.AccountAction);
    if (mode_ != LedgerMode::None) {
        // The row read is wrapped in core::SkipIfFails under its label, so a failing read does not
        // end the load.
        if (database())
            core::SkipIfFails("ledger load: rows", [&] {
                DBGrid1->setRecordset(OpenLedgerRows(*database(), kind_, party, mode_));
            });
        DBGrid1->setFocus();
        // In the second mode the badge keeps the text set in the constructor. The method box is
        // shown because newRow requires it there and OfferCashBankPosting reads it.
        if (mode_ == LedgerMode::First) {
            Label2->setText(FirstModeAction);
            setWindowTitle(l.firstCaption);
            Text1[4]->setText(l.firstDescription);
        } else {
            Label1[2]->show();
            Text1[2]->show();
            Command2[2]->show();
            setWindowTitle(l.secondCaption);
            Text1[4]->setText(l.secondDescription);
        }
    }
    // Totals are read for the party in box 0, so this must follow the box being filled.
    showTotals();
    // Runs while loading_ is still set, so the resize handler ignores these changes.
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, hiddenColumns().contains(c));
    loading_ = false;
    // The cursor goes to the last row, in the column the mode edits.
    const int amountColumn = mode_ == LedgerMode::Second ? SettledColumn : OwedColumn;
    if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentRow(DBGrid1->rowCount() - 1, amountColumn);
    putCellButton();
    Text1[0]->setText(vb::Trim(h.AccountParty));
    // Label3 changes only when a party is shown.
    if (!Text1[0]->text().isEmpty())
        Label3->setText(QStringLiteral("与：“") + Text1[0]->text() + QStringLiteral("”的往来帐明细如下："));
}

void AccountLedger::showTotals() {
    // Runs after Text1[0] is filled, because the totals are read for that party.
    LedgerTotals totals; // the panels show their labels alone when the totals cannot be read
    if (database())
        core::SkipIfFails("ledger totals",
                          [&] { totals = ReadLedgerTotals(*database(), kind_, Text1[0]->text()); });
    ShowStatusPanels(StatusBar1, Panels, TotalsPanels(kind_, totals, core::session().DecimalPattern));
}

// The mode's amount column and 备注 carry the cell button, on the current row of the current column.
void AccountLedger::putCellButton() {
    // With no mode or no rows, no column carries the button (-1).
    if (mode_ == LedgerMode::None || DBGrid1->rowCount() == 0) {
        DBGrid1->setButtonColumn(-1);
        return;
    }
    const int c = DBGrid1->currentColumn();
    const int amountColumn = mode_ == LedgerMode::Second ? SettledColumn : OwedColumn;
    // In the second mode a current column of SettledColumn gives SettledColumn, while OwedColumn
    // gives -1. RemarkColumn always gives itself.
    const int wanted = c == RemarkColumn ? RemarkColumn : c == amountColumn ? amountColumn : -1;
    // The button column is set only when it changes.
    if (DBGrid1->buttonColumn() != wanted) DBGrid1->setButtonColumn(wanted);
}

void AccountLedger::Command2_Click(int i) {
    Text1[i]->setFocus();
    // If focus did not arrive, for example in an inactive window, the focus colour is applied
    // directly.
    if (!Text1[i]->hasFocus()) Text1_GotFocus(i);
    // Kept to tell whether a pick changed the party.
    const QString remembered = Text1[i]->text();
    if (!database()) return;
    const auto& l = literals(kind_);
    // Indexed by i, so one entry exists for each of the three picker boxes.
    const dialogs::InputSource fallbacks[] = {{dialogs::PartnerTable, core::columns::PartnerName},
                                              {core::tables::Staff, core::columns::PersonName},
                                              {l.settlementTable, core::columns::SettlementMethod}};
    auto& h = core::handOver();
    if (!options_.headerPicker.isEmpty()) {
        core::openValuePicker(options_.headerPicker, this, fallbacks[i].table,
                              core::ui::ValueTarget::of(Text1[i]));
    } else {
        std::optional<dialogs::InputSource> source;
        try {
            // The source is looked up from the ledger table's field named by the box's label, with
            // the fixed table as fallback. A null result ends the click without a pick.
            source = HeaderSource(*database(), l.table, boxField(i), fallbacks[i]);
        } catch (const db::DbError& e) {
            core::ShowUnknownError(e.code()); // the box stays as it was
            return;
        }
        if (!source) return;
        h.SourceTable = source->table;
        h.SourceField = source->field;
        dialogs::PickListDialog pick(core::ui::ValueTarget::of(Text1[i]), this);
        // Adding new values is switched off in the pick list; it opens only if its own load
        // succeeds.
        pick.Toolbar1->button(QStringLiteral("append3"))->setEnabled(false);
        if (pick.Form_Load()) ui::showModal(&pick);
    }
    // Runs after either path and for every box, so the hand-over partner follows box 0.
    h.AccountParty = vb::Trim(Text1[0]->text());
    // A new partner clears staff, method, number and description, then reloads rows and totals for
    // that partner. Form_Load writes the mode's description back.
    if (i == 0 && Text1[0]->text() != remembered) {
        for (int b = 1; b < 5; ++b)
            Text1[b]->clear();
        Form_Load();
    }
}

// The action depends on the recordset field's type behind the column caption: Double opens amount
// entry, Memo opens remark entry, and any other type does nothing.
void AccountLedger::DBGrid1_ButtonClick(int column) {
    if (DBGrid1->currentRow() < 0 || column < 0) return;
    const db::Recordset& rs = DBGrid1->recordset();
    const int field = rs.findField(DBGrid1->columnCaption(column));
    if (field < 0) return;
    if (rs.fieldType(field) == db::FieldType::Double)
        amountEntry(column);
    else if (rs.fieldType(field) == db::FieldType::Memo)
        remarkEntry();
}

// A double-click on a filled grid acts like the cell button of the current column.
void AccountLedger::DBGrid1_DblClick() {
    if (DBGrid1->rowCount() > 0) DBGrid1_ButtonClick(DBGrid1->currentColumn());
}

void AccountLedger::amountEntry(int column) {
    // Only the column whose caption is the mode's amount field can be edited.
    if (mode_ == LedgerMode::None || DBGrid1->columnCaption(column) != AmountFieldOf(kind_, mode_)) return;
    if (!core::requireFullRights()) return;
    const int row = DBGrid1->currentRow();
    // The row id is captured before any prompt, and the write goes to that row.
    const qint64 id = DBGrid1->currentRowId();
    // A non-zero amount counts as a change: ChangingEntry selects the posting question's wording
    // and must be set before the confirmation.
    if (DBGrid1->records()->value(row, column).toDouble() != 0) {
        ChangingEntry = true;
        if (!core::ask(QStringLiteral("你要更改数据吗？"))) return;
    }
    auto& s = core::session();
    const AmountEntry entry =
        ReadAmount(prompts::prompts().input(AmountPrompt, s.AppTitle), s.DecimalPattern);
    // A cancelled prompt ends silently, while a refused entry is explained.
    if (entry.kind == AmountEntry::Kind::Cancelled) return;
    if (entry.kind == AmountEntry::Kind::Refused) {
        core::tell(AmountRefusal);
        return;
    }
    try {
        if (!database()) return;
        SetLedgerAmount(*database(), kind_, mode_, id, entry.value);
    } catch (const db::DbError& e) {
        writeFailed(e);
        return;
    }
    // The reload comes before the offer, so grid and totals show the new amount while the question
    // is open.
    Form_Load();
    OfferCashBankPosting();
    ChangingEntry = false;
}

void AccountLedger::remarkEntry() {
    if (!core::requireFullRights()) return;
    const qint64 id = DBGrid1->currentRowId();
    // The remark is written to the row captured here; with no database the lambda writes nothing.
    const auto failure =
        EnterRemark(this, DBGrid1, DBGrid1->currentText(RemarkColumn), [&](const QString& text) {
            if (database()) SetLedgerRemark(*database(), kind_, id, text);
        });
    if (failure) writeFailed(*failure);
}

void AccountLedger::DBGrid1_MouseUp(const QPoint& globalPos) {
    if (DBGrid1->rowCount() == 0) return;
    // The menu appears at the mouse position, and only when rows exist.
    del->popup(globalPos);
}

void AccountLedger::dele_Click() {
    deleteCurrentRow(QStringLiteral("你确定要删除这一行吗？删除后将不能恢复！"));
}

// Rights are checked before the confirmation question, and the question comes before the row id is
// read. A missing row (id below 0) or no database ends without a write.
void AccountLedger::deleteCurrentRow(const QString& question) {
    if (!core::requireFullRights()) return;
    if (!core::ask(question)) return;
    const qint64 id = DBGrid1->currentRowId();
    if (id < 0 || !database()) return;
    try {
        DeleteLedgerRow(*database(), kind_, id);
    } catch (const db::DbError& e) {
        writeFailed(e);
        return;
    }
    DBGrid1->setFocus();
    // Set so the posting question uses its changing wording, and cleared once the offer is done.
    ChangingEntry = true;
    Form_Load();
    OfferCashBankPosting();
    ChangingEntry = false;
}

// The reload makes the grid and totals show what is stored after the failed write.
void AccountLedger::writeFailed(const db::DbError& e) {
    core::ShowUnknownError(e.code());
    Form_Load();
}

// Reached only for columns hiddenColumns lists, from the resize handler.
void AccountLedger::DBGrid1_ColResize(int column) {
    core::tell(QStringLiteral("不能改变这一列的宽度！"));
    DBGrid1->setColumnHidden(column, true);
}

// Focus events update the box colour and still pass on. A double-click on boxes 0 to 2 opens their
// pick and is consumed; boxes 3 and 4 fall through.
bool AccountLedger::eventFilter(QObject* o, QEvent* e) {
    for (int i = 0; i < 5; ++i) {
        if (o != Text1[i]) continue;
        if (e->type() == QEvent::FocusIn) Text1_GotFocus(i);
        if (e->type() == QEvent::FocusOut) ui::setBackground(Text1[i], Qt::white);
        if (e->type() == QEvent::MouseButtonDblClick && i <= 2) {
            Command2_Click(i);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Stopping here ends any blink once a box gains focus, including the blinking box at its final
// tick.
void AccountLedger::Text1_GotFocus(int i) {
    Timer1.stop();
    ui::setBackground(Text1[i], ui::FocusColour);
}

// The box turns the desktop colour on ticks 1, 3, 5 and 7 and white on ticks 2, 4, 6 and 8. Tick 9
// colours it and gives it focus, and Text1_GotFocus then stops the timer and applies the focus
// colour.
void AccountLedger::Timer1_Timer() {
    ++BlinkTicks;
    if (!BlinkBox) {
        Timer1.stop();
        return;
    }
    ui::setBackground(BlinkBox, BlinkTicks % 2 == 1 || BlinkTicks > 8 ? DesktopColour : QColor(Qt::white));
    if (BlinkTicks > 8) {
        BlinkBox->setFocus();
        // Takes the box's index in Text1, or 5 when it is not one of them.
        const int i = static_cast<int>(std::find(Text1.begin(), Text1.end(), BlinkBox) - Text1.begin());
        if (!BlinkBox->hasFocus() && i < 5) Text1_GotFocus(i);
    }
}

void AccountLedger::Toolbar1_ButtonClick(const QString& key) {
    // The disk check runs before every button.
    if (!company::CheckDiskSpace()) return;
    if (key == QLatin1String("Save")) {
        DBGrid1->commitEdit();
        Form_Load();
    } else if (key == QLatin1String("App")) {
        newRow();
    } else if (key == QLatin1String("Table_Delete")) {
        if (DBGrid1->rowCount() == 0) {
            core::tell(QStringLiteral("表格里还没有内容！"));
            return;
        }
        deleteCurrentRow(QStringLiteral("你确定要删除“表格当前行”吗？删除后将不能恢复！"));
    } else if (key == QLatin1String("Add")) {
        dialogs::RunCalculator();
    } else if (key == QLatin1String("Print")) {
        print();
    } else if (key == QLatin1String(options_.exportKey)) {
        exportRows();
    } else if (key == QLatin1String("Help")) {
        dialogs::ShowHelp();
    } else if (key == QLatin1String("Quit")) {
        // A closing receivables ledger clears the preset journal kind.
        if (kind_ == LedgerKind::Receivables) core::handOver().CashBankKind = -1;
        reject();
    }
}

void AccountLedger::newRow() {
    if (!core::requireFullRights()) return;
    if (mode_ == LedgerMode::None) return;
    // The first mode needs party and staff, and the second also needs the method. For example, in
    // the second mode with staff empty, the message names "经办人员" and Text1[1] blinks.
    const int required = mode_ == LedgerMode::Second ? 3 : 2;
    for (int i = 0; i < required; ++i) {
        if (!vb::Trim(Text1[i]->text()).isEmpty()) continue;
        core::tell(QStringLiteral("请正确输入：“") + boxField(i) + QStringLiteral("”！"));
        // Focus moves to the date picker, because focusing the blinking box would stop the timer
        // through Text1_GotFocus.
        DTPicker1->setFocus();
        BlinkTicks = 0;
        BlinkBox = Text1[i];
        Timer1.start();
        return;
    }
    try {
        if (!database()) return;
        // The five boxes and the date make up the new row, in box order.
        AddLedgerRow(*database(), kind_, mode_,
                     {Text1[0]->text(), Text1[1]->text(), Text1[2]->text(), Text1[3]->text(),
                      Text1[4]->text(), DTPicker1->date()});
    } catch (const db::DbError& e) {
        writeFailed(e);
        return;
    }
    Form_Load();
}

void AccountLedger::print() {
    if (vb::Trim(Text1[0]->text()).isEmpty()) {
        core::tell(QStringLiteral("请正确选择往来单位！否则不能正常打印！"));
        return;
    }
    // The reload refreshes the rows before the table and statement are handed over to the
    // registered print window.
    Form_Load();
    auto& h = core::handOver();
    h.PrintTable = literals(kind_).table;
    h.PrintSql = PartyRowsStatement(kind_, Text1[0]->text());
    core::openRegisteredWindow(PrintWindowName, this);
}

void AccountLedger::exportRows() {
    Form_Load();
    // There are three cases: the partner's rows of both modes, an empty statement when there is no
    // mode, or the rows of the current mode.
    core::handOver().ExportSql = options_.exportsBothModes ? PartyRowsStatement(kind_, Text1[0]->text())
                                 : mode_ == LedgerMode::None
                                     ? db::BoundSql{}
                                     : LedgerRowsStatement(kind_, Text1[0]->text(), mode_);
    core::openRegisteredWindow(ExportWindowName, this);
}

void AccountLedger::OfferCashBankPosting() {
    // Only the second mode (payment or collection) offers posting.
    if (mode_ != LedgerMode::Second) return;
    if (!core::ask(PostingQuestion(kind_, ChangingEntry))) return;
    // The header's method decides, not the row just entered or deleted.
    const int cashKind = CashKindForMethod(kind_, Text1[2]->text());
    // The journal opens through the registry; registerAccountWindows routes this to
    // OpenCashBankJournal with the kind and description.
    core::openRegisteredWindow(core::windows::CashBankJournal, this,
                               CashJournalOpening{cashKind, PostingDescription(kind_, Text1[0]->text())});
}

void AccountLedger::done(int r) {
    // closed_ makes the clean-up run once, even if done is called again.
    if (!closed_) {
        closed_ = true;
        Timer1.stop();
        DBGrid1->commitEdit();
        // Rows still waiting for their amount go, those of every partner.
        DropWaitingRows([this](db::Database& db) { DeleteWaitingLedgerRows(db, kind_); });
        auto& h = core::handOver();
        // Clearing the partner stops the next opening from inheriting it.
        h.AccountParty.clear();
        if (kind_ == LedgerKind::Receivables) h.CashBankKind = -1;
    }
    QDialog::done(r);
}

} // namespace accounts
