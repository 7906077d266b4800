/*
 * Shows cash and bank movements filtered by CashBankCondition, which is built from the chosen kind
 * in Combo1 and the value in Text1[0]. Every change of Text1[0], whether from the combo or a pick,
 * rebuilds the condition, reloads the rows and shows the balance. The same condition feeds the
 * sums, print and export. Adding, amount, remark and delete actions check rights, write through
 * the database helpers, and refresh through ShowCashBankBalance or the grid layout. Closing clears
 * the preset kind and drops movements still without amounts.
 */
#include "accounts/cash_bank_journal.h"

#include "accounts/account_window_parts.h"
#include "accounts/account_windows.h"
#include "accounts/header_source.h"
#include "accounts/ledger_rules.h"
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

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace accounts {
namespace {

// The client area in twips; the status bar sits 345 twips above its bottom.
constexpr int ClientWidth = 10260;
constexpr int ClientHeight = 6750;
constexpr int AmountColumn = 5; // 增加金额

// Columns are matched by caption; any caption outside this list is hidden.
const QStringList ShownColumns = {
    QStringLiteral("摘要"), QStringLiteral("发生日期"), QStringLiteral("经办人员"), IncreaseField,
    DecreaseField,          QStringLiteral("备注")};

} // namespace

CashJournalOptions storeCashJournalOptions() {
    // Aggregate-initialised, so the values follow the member order of CashJournalOptions.
    return {"Memu_TOEXCEL", true, core::windows::BaseDataBrowser};
}

CashBankJournal::CashBankJournal(QWidget* owner, const CashJournalOptions& options)
    : QDialog(owner), options_(options) {
    Toolbar1 = ui::startToolbarWindow(this, QStringLiteral("Form39"), QStringLiteral("现金银行"));
    AddJournalButtons(Toolbar1, options_.exportKey);
    // Exported through the print field chooser, the export key needs that window alone.
    if (options_.exportsThroughPrint)
        Toolbar1->button(QString::fromUtf8(options_.exportKey))
            ->setEnabled(core::hasWindowOpener(PrintWindowName));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &CashBankJournal::Toolbar1_ButtonClick);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Shape2"));
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(
        QStringLiteral("QFrame#Shape2 { border: 1px solid black; border-right: 2px solid black; "
                       "border-bottom: 2px solid black; }"));
    frame->setGeometry(ui::twipsRect(300, 705, 9645, 5565));

    // Each label is moved to its twips position and sized to its text.
    auto label = [this](int i, const char* text, int left, int top) {
        Label1[i] = new QLabel(QString::fromUtf8(text), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->move(ui::twips(left), ui::twips(top));
        Label1[i]->adjustSize();
    };
    // Label1 is filled sparsely. Labels 0 and 1 name the fields Command2_Click looks up, and label
    // 0 stays hidden while label 10 captions box 0.
    label(6, "资金性质：", 420, 1005);
    label(4, "摘要内容：", 420, 1485);
    label(3, "业务单号：", 5640, 1455);
    label(10, "现金银行：", 420, 1995);
    label(5, "发生日期：", 5610, 1935);
    label(1, "经办人员：", 420, 2505);
    label(0, "银行名称：", 8820, 2895);
    Label1[0]->hide();

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(CashKinds());
    // It starts with no kind; Form_Load presets one from CashBankKind.
    Combo1->setCurrentIndex(-1);
    Combo1->setGeometry(ui::twipsRect(1290, 945, 2115, 300));
    // activated fires only for the user's choice, so Form_Load calls Combo1_Click itself after
    // setCurrentIndex.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });

    // Each box gets focus colours, plus the filter for the double-click picks.
    auto box = [this](int i, int left, int top, int width) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setGeometry(ui::twipsRect(left, top, width, 315));
        Text1[i]->installEventFilter(this);
        ui::installFocusColours(Text1[i]);
        ui::setBackground(Text1[i], Qt::white);
    };
    box(4, 1290, 1395, 4215);
    box(3, 6510, 1365, 1935);
    box(0, 1290, 1905, 4215);
    box(1, 1290, 2415, 1695);
    // Starting from a space means the first empty or kind text written differs, so textChanged
    // fires and the rows are filtered.
    Text1[0]->setText(QStringLiteral(" "));
    Text1[0]->setReadOnly(true);
    Text1[1]->setReadOnly(true);
    // Every change of box 0, from the combo or a pick, rebuilds the condition and reloads.
    connect(Text1[0], &QLineEdit::textChanged, this, [this] { Text1_Change(); });

    const char* tips[] = {"选入单位", "选入经办人员"};
    // The left and top positions of the two arrow buttons, in twips.
    const int places[2][2] = {{5220, 1935}, {2700, 2445}};
    for (int i = 0; i < 2; ++i) {
        Command2[i] = new QPushButton(QStringLiteral("→"), this);
        Command2[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
        Command2[i]->setToolTip(QString::fromUtf8(tips[i]));
        Command2[i]->setFocusPolicy(Qt::NoFocus);
        Command2[i]->setGeometry(ui::twipsRect(places[i][0], places[i][1], 255, 255));
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }

    DTPicker1 = MakeDatePicker(this);
    DTPicker1->setGeometry(ui::twipsRect(6510, 1845, 1800, 330));

    Label3 = new QLabel(QStringLiteral("明细帐如下："), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: blue"));
    Label3->move(ui::twips(480), ui::twips(2925));
    Label3->adjustSize();

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(ui::twipsRect(480, 3165, 9345, 2925));
    // Columns cannot be resized by the user.
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(DBGrid1, &ui::DataGrid::buttonClick, this, &CashBankJournal::DBGrid1_ButtonClick);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { putCellButton(); });

    // With no stretching index, no panel takes the spare width.
    StatusBar1 = MakeStatusBar(this, Panels);
    StatusBar1->setGeometry(0, ui::twips(ClientHeight - 345), ui::twips(ClientWidth), ui::twips(345));
    Toolbar1->setGeometry(0, 0, ui::twips(ClientWidth), ui::twips(615));

    resize(ui::twips(ClientWidth), ui::twips(ClientHeight));
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    Form_Load();
}

void CashBankJournal::Form_Load() {
    if (!company::CheckDiskSpace()) return;
    DTPicker1->setDate(core::session().WorkDate);
    openRows();
    ApplyCashBankGridLayout();
    // A kind of -1, or one outside the combo's range, leaves the combo empty. A valid kind selects
    // it and fills box 0 through Combo1_Click.
    const int kind = core::handOver().CashBankKind;
    if (kind >= 0 && kind < Combo1->count()) {
        Combo1->setCurrentIndex(kind);
        Combo1_Click();
    }
}

void CashBankJournal::openRows() {
    // A failing read leaves the grid with what it showed.
    if (database())
        core::SkipIfFails("cash journal: rows",
                          [&] { DBGrid1->setRecordset(OpenCashRows(*database(), CashBankCondition)); });
}

void CashBankJournal::Combo1_Click() {
    // A bank deposit shows the bank picker and empties box 0 for a pick. Any other kind puts its
    // own name in box 0, and the condition is built from that pair.
    const bool bank = Combo1->currentText() == BankDepositKind;
    Command2[0]->setVisible(bank);
    Text1[0]->setText(bank ? QString() : Combo1->currentText());
}

void CashBankJournal::Text1_Change() {
    CashBankCondition = CashConditionFor(Combo1->currentText(), Text1[0]->text());
    openRows();
    ShowCashBankBalance();
}

void CashBankJournal::ShowCashBankBalance() {
    // Only an open recordset is reread.
    if (DBGrid1->recordset().isOpen())
        core::SkipIfFails("cash journal balance: rows", [&] { DBGrid1->reread(); });
    ApplyCashBankGridLayout();
    CashSums sums; // the panels show 0 when the sums cannot be read
    if (database())
        core::SkipIfFails("cash journal balance: sums",
                          [&] { sums = ReadCashSums(*database(), CashBankCondition); });
    // The sums are kept on the window as well as shown.
    IncreaseSum = sums.increase;
    DecreaseSum = sums.decrease;
    ShowStatusPanels(StatusBar1, Panels, CashPanels(Text1[0]->text(), sums, core::session().DecimalPattern));
}

void CashBankJournal::ApplyCashBankGridLayout() {
    // The redraw comes first; columns are then hidden by caption, and the cursor goes to the last
    // row's 增加金额 cell.
    DBGrid1->viewport()->update();
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, !ShownColumns.contains(DBGrid1->columnCaption(c)));
    if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentRow(DBGrid1->rowCount() - 1, AmountColumn);
    putCellButton();
}

// 增加金额, 减少金额 and 备注 carry the cell button, on the current row of the current column.
void CashBankJournal::putCellButton() {
    if (DBGrid1->rowCount() == 0) {
        DBGrid1->setButtonColumn(-1);
        return;
    }
    const int c = DBGrid1->currentColumn();
    const QString caption = DBGrid1->columnCaption(c);
    // Unlike the ledger, the button columns here are chosen by caption.
    const bool button =
        caption == IncreaseField || caption == DecreaseField || caption == QStringLiteral("备注");
    const int wanted = button ? c : -1;
    if (DBGrid1->buttonColumn() != wanted) DBGrid1->setButtonColumn(wanted);
}

void CashBankJournal::Command2_Click(int i) {
    QLineEdit* box = Text1[i];
    box->setFocus();
    if (!database()) return;
    // Label1[i] names the field. For i 0 the hidden "银行名称：" gives "银行名称", not the visible "现金银行".
    const QString caption = vb::Trim(Label1[i]->text());
    const dialogs::InputSource fallbacks[] = {{core::tables::BankAccounts, core::columns::BankName},
                                              {core::tables::Staff, core::columns::PersonName}};
    // A configured value picker replaces the pick list, on the fixed fallback table.
    if (!options_.headerPicker.isEmpty()) {
        core::openValuePicker(options_.headerPicker, this, fallbacks[i].table,
                              core::ui::ValueTarget::of(box));
        return;
    }
    std::optional<dialogs::InputSource> source;
    try {
        source = HeaderSource(*database(), CashBankTable, caption.left(caption.size() - 1), fallbacks[i]);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code()); // the box stays as it was
        return;
    }
    if (!source) return;
    auto& h = core::handOver();
    h.SourceTable = source->table;
    h.SourceField = source->field;
    dialogs::ShowPickList(this, core::ui::ValueTarget::of(box));
}

bool CashBankJournal::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
        // The bank list belongs to bank deposits only.
        if (o == Text1[0] && Combo1->currentText() == BankDepositKind) {
            Command2_Click(0);
            return true;
        }
        if (o == Text1[1]) {
            Command2_Click(1);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void CashBankJournal::DBGrid1_ButtonClick(int column) {
    if (DBGrid1->currentRow() < 0) return;
    const QString caption = DBGrid1->columnCaption(column);
    // Both amount columns go to the same edit, which writes the field named by the column caption.
    if (caption == IncreaseField || caption == DecreaseField)
        EditCashBankAmount(column);
    else if (caption == QStringLiteral("备注"))
        editRemark();
}

void CashBankJournal::EditCashBankAmount(int column) {
    if (!core::requireFullRights()) return;
    const qint64 id = DBGrid1->currentRowId();
    // A non-zero amount must be confirmed before it is changed.
    if (DBGrid1->records()->value(DBGrid1->currentRow(), column).toDouble() != 0 &&
        !core::ask(QStringLiteral("要更改表格里该数据吗？")))
        return;
    auto& s = core::session();
    const AmountEntry entry =
        ReadAmount(prompts::prompts().input(AmountPrompt, s.AppTitle), s.DecimalPattern);
    // A cancelled or refused entry, or a missing database, ends without a message.
    if (entry.kind != AmountEntry::Kind::Amount || !database()) return;
    try {
        SetCashAmount(*database(), id, DBGrid1->columnCaption(column), entry.value);
    } catch (const db::DbError& e) {
        writeFailed(e);
        return;
    }
    ShowCashBankBalance();
}

void CashBankJournal::editRemark() {
    if (!core::requireFullRights()) return;
    const qint64 id = DBGrid1->currentRowId();
    const auto failure =
        EnterRemark(this, DBGrid1, DBGrid1->currentText(QStringLiteral("备注")), [&](const QString& text) {
            if (database()) SetCashRemark(*database(), id, text);
        });
    if (failure) writeFailed(*failure);
}

void CashBankJournal::writeFailed(const db::DbError& e) {
    core::ShowUnknownError(e.code());
    // Refreshing the balance rereads the grid, so it shows what is stored.
    ShowCashBankBalance();
}

void CashBankJournal::addMovement() {
    if (!core::requireFullRights()) return;
    // A refusal names the gap, and focus goes to the combo, box 0 or the staff box to match.
    if (const auto refusal = CheckNewCashRow(Combo1->currentText(), Text1[0]->text(), Text1[1]->text())) {
        core::tell(refusal->message);
        QWidget* focus = refusal->gap == CashGap::Kind  ? static_cast<QWidget*>(Combo1)
                         : refusal->gap == CashGap::Box ? Text1[0]
                                                        : Text1[1];
        focus->setFocus();
        return;
    }
    try {
        if (!database()) return;
        // The order is kind, box 0, description, number, staff, then date.
        AddCashRow(*database(), {Combo1->currentText(), Text1[0]->text(), Text1[4]->text(), Text1[3]->text(),
                                 Text1[1]->text(), DTPicker1->date()});
    } catch (const db::DbError& e) {
        writeFailed(e);
        return;
    }
    ShowCashBankBalance();
}

void CashBankJournal::deleteRow() {
    if (DBGrid1->rowCount() == 0) {
        core::tell(QStringLiteral("表格里还没有内容！"));
    } else if (core::requireFullRights() &&
               core::ask(QStringLiteral("你确定要删除“表格当前行”吗？删除后将不能恢复！"))) {
        const qint64 id = DBGrid1->currentRowId();
        try {
            if (id >= 0 && database()) DeleteCashRow(*database(), id);
        } catch (const db::DbError& e) {
            // A failed delete is shown, yet the grid is still reread.
            core::ShowUnknownError(e.code());
        }
        DBGrid1->reread();
        DBGrid1->setFocus();
    }
    // Runs in every branch, so the cursor and cell button are set again.
    ApplyCashBankGridLayout();
}

void CashBankJournal::Toolbar1_ButtonClick(const QString& key) {
    if (!company::CheckDiskSpace()) return;
    auto& h = core::handOver();
    if (key == QLatin1String("Save")) {
        DBGrid1->commitEdit();
        DBGrid1->reread();
        ApplyCashBankGridLayout();
    } else if (key == QLatin1String("App")) {
        addMovement();
        // The balance is refreshed inside addMovement.
        return; // a movement added shows the balance; a refused one changes nothing
    } else if (key == QLatin1String("Table_Delete")) {
        deleteRow();
    } else if (key == QLatin1String("Add")) {
        dialogs::RunCalculator();
    } else if (key == QLatin1String("Print") ||
               (options_.exportsThroughPrint && key == QLatin1String(options_.exportKey))) {
        h.PrintTable = CashBankTable;
        h.PrintSql = CashRowsStatement(CashBankCondition);
        core::openRegisteredWindow(PrintWindowName, this);
    } else if (key == QLatin1String(options_.exportKey)) {
        h.ExportSql = CashRowsStatement(CashBankCondition);
        core::openRegisteredWindow(ExportWindowName, this);
    } else if (key == QLatin1String("Help")) {
        dialogs::ShowHelp();
    } else if (key == QLatin1String("Quit")) {
        reject();
        // Closing returns before the balance refresh, and so does an unknown key.
        return;
    } else {
        return;
    }
    // Save, delete, calculator, print, export and help all end with the balance refreshed.
    ShowCashBankBalance();
}

void CashBankJournal::done(int r) {
    // closed_ makes the clean-up run once.
    if (!closed_) {
        closed_ = true;
        DBGrid1->commitEdit();
        // Clearing the kind means the next opening starts without a preset.
        core::handOver().CashBankKind = -1;
        // Movements still without an amount go, of every kind and bank.
        DropWaitingRows([](db::Database& db) { DeleteZeroCashRows(db); });
    }
    QDialog::done(r);
}

} // namespace accounts
