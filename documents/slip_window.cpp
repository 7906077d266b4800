/*
 * Shows one slip at a time: header boxes and a send frame laid out from a SlipLayout, a date
 * picker, and a read-only grid of the slip's lines. shownNumber_ selects the lines that are read,
 * and the number box is what stepping reads; showNumber and OpenSlipByNumber update the box only
 * once lines were read. ApplySlipGridLayout rereads the lines and puts the cursor on the last one;
 * most toolbar actions run it first, so they act on current rows. Header and line edits pass
 * CheckSlipLock and mayWrite before anything is written, and end with a reread. Numbers step under
 * the nine-digit policy and are checked against the table's highest number.
 */
#include "documents/slip_window.h"

#include "company/disk_guard.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/ui/value_target.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "dialogs/pick_list_dialog.h"
#include "dialogs/text_entry_box.h"
#include "documents/slip_lines.h"
#include "platform/db/db_error.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/twips.h"
#include "platform/vb/vb.h"
#include "stock/stock_effects.h"

#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace documents {
namespace {

// A single space is written instead of empty text into header boxes and fields. slipQuantityCell
// takes a name cell holding exactly this space to mean that no product has been chosen.
const QString Blank = QStringLiteral(" ");
// Told when NumberBefore finds no earlier number.
const QString FirstSlipText = QStringLiteral("这已经是第一张调拔单了！");
const QString LastSlipText = QStringLiteral("这已经是最后一张调拔单了！");
// Told by ShowNextSlip when the table has no rows at all.
const QString NoSlipsText = QStringLiteral("还没有商品调拔记录！");
const QString NoLinesText = QStringLiteral("表格中还没有记录！");
const QString ChangeQuestion = QStringLiteral("你确定要修改数据吗？");
const QString DeleteQuestion = QStringLiteral("你确定删除表格中的当前行吗？删除后将不能恢复！");
const QString PickTip = QStringLiteral("选入");
const QString BoxTip = QStringLiteral("请点击右边的按钮选入");

using core::tell;

// Every question is shown under the session's application title.
bool ask(const QString& question) {
    return prompts::prompts().question(question, core::session().AppTitle);
}

// Every slip window numbers with nine digits and purges zero-quantity lines on close. The stock
// effect, journal and refresh failure come from the layout.
DocumentWindowSetup setupOf(const SlipLayout& l) {
    return {.stockEffect = l.stockEffect,
            .blinkOff = QPalette::Window,
            .numberPolicy = NumberPolicy::NineDigits, // every slip's
            .journal = l.journal,
            .namesDamagedLine = false,
            .closePurge = ClosePurge::ZeroQuantityLines,
            .refreshFailure = l.refreshFailure,
            .linesStep = "slip: lines"};
}

} // namespace

// The base class is built from setupOf(layout) before layout_ takes the layout over by move, so
// setupOf still sees it whole. start runs only once layout_ holds it.
SlipWindow::SlipWindow(QWidget* owner, SlipLayout layout)
    : DocumentWindow(owner, setupOf(layout)), layout_(std::move(layout)) {
    start(layout_.objectName, layout_.caption);
}

void SlipWindow::buildControls() {
    // The keys given here are the ones Toolbar1_ButtonClick dispatches on. The delete key and the
    // tips come from the layout, so that branch compares against layout_.deleteKey.
    buildToolbarOf({
        {QStringLiteral("line1"), {}, {}},
        {QStringLiteral("append1"), QStringLiteral("保存"), QStringLiteral("保存新输入内容"),
         QStyle::SP_DialogSaveButton},
        {QStringLiteral("append2"), QStringLiteral("增加"), QStringLiteral("增加新内容"),
         QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("line2"), {}, {}},
        {layout_.deleteKey, QStringLiteral("删除"), layout_.deleteTip, QStyle::SP_TrashIcon},
        {QStringLiteral("append4"), QStringLiteral("指定"), layout_.openTip,
         QStyle::SP_FileDialogContentsView},
        {QStringLiteral("Fin_Back"), QStringLiteral("上张"), layout_.previousTip, QStyle::SP_ArrowUp},
        {QStringLiteral("Fin_Next"), QStringLiteral("下张"), layout_.nextTip, QStyle::SP_ArrowDown},
        {QStringLiteral("line3"), {}, {}},
        {QStringLiteral("add"), QStringLiteral("计算"), QStringLiteral("计算器"), QStyle::SP_ComputerIcon},
        {QStringLiteral("append5"), QStringLiteral("打印"), QStringLiteral("打印表格内容"),
         QStyle::SP_FileIcon},
        {QStringLiteral("ToExcel"), QStringLiteral("导出"), QStringLiteral("将表格中的数据导出到EXCEL"),
         QStyle::SP_DriveFDIcon},
        {QStringLiteral("Help"), QStringLiteral("帮助"), QStringLiteral("帮助"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("append3"), QStringLiteral("退出"), QStringLiteral("退出"),
         QStyle::SP_DialogCloseButton},
    });
    // Print and export are enabled only when their windows have registered openers; PrintSlip and
    // ExportSlip open those windows.
    Toolbar1->button(QStringLiteral("append5"))
        ->setEnabled(core::hasWindowOpener(core::windows::PrintFieldChooser));
    Toolbar1->button(QStringLiteral("ToExcel"))
        ->setEnabled(core::hasWindowOpener(core::windows::ExcelExportRunner));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &SlipWindow::Toolbar1_ButtonClick);

    // The header: two boxes to a row, the date after the last box.
    const int n = static_cast<int>(layout_.boxes.size());
    // Even slots go in the left column at x 150 and odd slots in the right at x 4250, with rows
    // 450 twips apart from y 1000. Slot 3 is at (4250, 1450); the label sits 40 twips lower and
    // the button at x + 3630.
    auto place = [](QLabel* label, QWidget* box, QPushButton* button, int slot) {
        const double x = slot % 2 == 0 ? 150 : 4250, y = 1000 + (slot / 2) * 450;
        label->setGeometry(ui::twipsRect(x, y + 40, 1000, 300));
        box->setGeometry(ui::twipsRect(x + 1000, y, 2600, 330));
        if (button) button->setGeometry(ui::twipsRect(x + 3630, y, 330, 330));
    };
    for (int i = 0; i < n; ++i) {
        const SlipHeaderBox& b = layout_.boxes[i];
        auto* label = new QLabel(b.field + QStringLiteral("："), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        QLineEdit* text = buildHeaderBox(i);
        QPushButton* button = nullptr;
        // Only boxes with a picker get a button. Otherwise Command1 holds nullptr at this index,
        // which eventFilter checks before treating a double-click as a click.
        if (b.picker != SlipHeaderBox::Picker::None) {
            text->setToolTip(BoxTip);
            button = arrowButton(this, QStringLiteral("Command1_%1").arg(i), PickTip);
            // i is captured by value, so each button opens its own box.
            connect(button, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        }
        place(label, text, button, i);
        // Label1, Text1 and Command1 are kept index-parallel to layout_.boxes; box(), eventFilter
        // and Command1_Click all index them by box number.
        Label1.push_back(label);
        Text1.push_back(text);
        Command1.push_back(button);
    }
    Label2 = new QLabel(layout_.table.date + QStringLiteral("："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    buildDatePicker();
    DTPicker1->installEventFilter(this);
    // The date takes slot n, the one after the last box, in the same two-column pattern.
    place(Label2, DTPicker1, nullptr, n);
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this] { DTPicker1_Change(); });
    // The send frame beside the header needs room for its two buttons.
    const double headerBottom = std::max(1000.0 + ((n + 2) / 2) * 450, 2150.0);

    Frame1 = new QGroupBox(QStringLiteral("发送数据："), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: red; }"));
    // The frame starts at y 850 with a height of headerBottom - 900, so it ends 50 twips above the
    // grid. With five boxes, headerBottom is 2350 and the frame is 1450 twips high.
    Frame1->setGeometry(ui::twipsRect(8500, 850, 3230, headerBottom - 900));
    Toolbar2 = ui::KeyedToolBar::withButton(Frame1, QStringLiteral("Toolbar2"), QStringLiteral("OK"),
                                            QStringLiteral("发送"));
    Toolbar2->setGeometry(ui::twipsRect(100, 250, 900, 400));
    // The send button is enabled only when the layout supplies a send action, and
    // Toolbar2_ButtonClick checks the same thing again.
    Toolbar2->button(QStringLiteral("OK"))->setEnabled(static_cast<bool>(layout_.send));
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this, [this] { Toolbar2_ButtonClick(); });
    Toolbar3 = ui::KeyedToolBar::withButton(Frame1, QStringLiteral("Toolbar3"), QStringLiteral("OK"),
                                            QStringLiteral("说明"));
    Toolbar3->setGeometry(ui::twipsRect(100, 700, 900, 400));
    connect(Toolbar3, &ui::KeyedToolBar::buttonClick, this, [this] { Toolbar3_ButtonClick(); });
    for (int i = 0; i < layout_.sendNotes.size(); ++i) {
        auto* note = new QLabel(layout_.sendNotes[i], Frame1);
        note->setObjectName(QStringLiteral("Label3_%1").arg(i));
        // Notes are stacked 260 twips apart beside the two buttons.
        note->setGeometry(ui::twipsRect(1050, 250 + i * 260, 2150, 260));
        SendNotes.push_back(note);
    }

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditable(false);
    // The grid runs from the header's bottom down to y 6300, whatever the number of header rows.
    DBGrid1->setGeometry(ui::twipsRect(150, headerBottom, 11580, 6300 - headerBottom));
    // Kept by name across every recordset the grid is given.
    for (const QString& f : layout_.table.hidden)
        DBGrid1->setColumnHidden(f);
    // Cells in these columns get a button, and its click goes to EditSlipCell.
    for (const QString& f : layout_.table.buttons)
        DBGrid1->setColumnButton(f);
    DBGrid1->setColumnFormat(layout_.table.quantity, core::session().DecimalPattern);
    connect(DBGrid1, &ui::DataGrid::buttonClick, this, &SlipWindow::EditSlipCell);
    // With no rows, double-clicking does nothing. Otherwise it acts like the cell button for the
    // current column.
    auto dblClick = [this] {
        if (DBGrid1->rowCount() > 0) EditSlipCell(DBGrid1->currentColumn());
    };
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, dblClick);
    connect(DBGrid1, &ui::DataGrid::shiftedInputMethodKey, this, dblClick);

    for (int i = 0; i < layout_.lowerNotes.size(); ++i) {
        auto* note = new QLabel(layout_.lowerNotes[i], this);
        note->setObjectName(QStringLiteral("Label4_%1").arg(i));
        note->setGeometry(ui::twipsRect(150, 6380 + i * 280, 11580, 280));
        LowerNotes.push_back(note);
    }
    // The height leaves 280 twips per lower note, and the room for at least one even without
    // notes: two notes give 7010 twips.
    setFixedSize(ui::twips(11880), ui::twips(6450 + 280 * std::max<qsizetype>(1, layout_.lowerNotes.size())));
}

// ---- the window's life ----

void SlipWindow::Form_Load() {
    // Without enough disk space the window loads nothing, not even the date.
    if (!company::CheckDiskSpace()) return;
    auto& s = core::session();
    // DateBeforeEdit is the baseline DTPicker1_Change compares against, so it starts equal to the
    // date shown.
    setDate(s.WorkDate);
    DateBeforeEdit = s.WorkDate;
    // Without a database the window shows only the work date, with no number or lines.
    if (!s.Db) return;
    NewSlipNumber n;
    try {
        // A database error is told by its code and leaves the number box empty.
        n = NextSlipNumber(database(), layout_.table);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    // The box is what stepping and printing read through slipNumber, and shownNumber_ is what
    // lines are queried by. Both start on the new number.
    box(layout_.table.number)->setText(n.number);
    shownNumber_ = n.number;
    ApplySlipGridLayout();
    // When the table is full, the window opens on "999999998". The message is told, and stepping
    // on shows "999999999", the last slip.
    if (n.full) {
        tell(layout_.limitText, prompts::Icon::Error);
        Toolbar1_ButtonClick(QStringLiteral("Fin_Next"));
    }
}

void SlipWindow::Form_Activate() {
    // A failed copy has been told and dealt with by the journal policy; nothing else runs here.
    (void)copyJournal();
}

bool SlipWindow::Form_Unload() {
    // The base decides whether the window may close, which includes the close purge set up in
    // setupOf.
    return closeDocument();
}

// A field without a box gives nullptr. slipNumber, AddSlipLine and others dereference the result,
// so the layout must give those fields a box.
QLineEdit* SlipWindow::box(const QString& field) const {
    const int i = boxIndex(field);
    return i < 0 ? nullptr : Text1[i];
}

// The search is linear and returns the first box whose field matches, or -1.
int SlipWindow::boxIndex(const QString& field) const {
    for (int i = 0; i < static_cast<int>(layout_.boxes.size()); ++i)
        if (layout_.boxes[i].field == field) return i;
    return -1;
}

QString SlipWindow::slipNumber() const {
    return box(layout_.table.number)->text();
}

bool SlipWindow::hasLines() const {
    // Whether there is a first line: the first page, never a count of all the slip's lines.
    return DBGrid1->knownRowCount() > 0;
}

// ---- the lines shown ----

void SlipWindow::readDocumentLines() {
    // Without a database the grid keeps whatever recordset it had.
    if (!core::session().Db) return;
    // The number is passed as a bound parameter in c.params, not spliced into the condition text.
    const NumberCondition c = LinesOfNumber(layout_.table, shownNumber_);
    DBGrid1->setRecordset(database().table(layout_.table.table, c.where, c.params));
}

// The result is ignored: failures are handled by the layout's refresh-failure setting, and the
// grid is laid out either way.
void SlipWindow::ApplySlipGridLayout() {
    (void)showLines(shownNumber_, layout_.refreshFailure);
    layOutGrid();
}

// With lines, focus moves to the grid and the cursor goes to the last row in the name column;
// without lines nothing moves.
void SlipWindow::layOutGrid() {
    if (!hasLines()) return;
    DBGrid1->setFocus();
    DBGrid1->moveLast();
    DBGrid1->setCurrentRow(DBGrid1->currentRow(), nameColumn());
}

void SlipWindow::ShowSlipHeader() {
    // From the last line the grid holds (the current one after the layout).
    const db::Recordset& rs = DBGrid1->recordset();
    // With no rows, last is -1: every box but the number is cleared and the date falls back to the
    // work date.
    const int last = DBGrid1->rowCount() - 1;
    const auto value = [&](const QString& f) {
        return last < 0 ? QVariant() : rs.valueAt(last, rs.fieldIndex(f));
    };
    for (int i = 0; i < static_cast<int>(layout_.boxes.size()); ++i) {
        const QString& f = layout_.boxes[i].field;
        // The number box is skipped because its caller has already set the number being shown.
        if (f == layout_.table.number) continue;
        Text1[i]->setText(value(f).toString());
    }
    setDate(last < 0 ? core::session().WorkDate : vb::ToDateTime(value(layout_.table.date)).date());
    // The new date becomes the baseline, so showing a slip is not taken as a date edit.
    DateBeforeEdit = DTPicker1->date();
}

void SlipWindow::showNumber(const QString& number) {
    // Lines that cannot be read are told, and the slip shown stays.
    if (!showLines(number, OnFailure::Tell)) return;
    // The box changes only after the lines were read, so a failure leaves both on the previous
    // slip.
    box(layout_.table.number)->setText(number);
    layOutGrid();
    ShowSlipHeader();
}

// ---- the lock ----

bool SlipWindow::remarkIsMarked() const {
    // The remark box is found by its field name; a layout without one never locks on the marker.
    const QLineEdit* remark = box(QStringLiteral("附加说明"));
    // An empty marker never locks, since every text starts with the empty string.
    return !layout_.returnMarker.isEmpty() && remark && remark->text().startsWith(layout_.returnMarker);
}

// Returns true when the slip may not be changed, after telling why. A remark starting with the
// layout's marker locks the whole slip. So does a current line whose 发送否 column reads "1", and
// that message depends on the action attempted.
bool SlipWindow::CheckSlipLock(SlipAction action) {
    if (remarkIsMarked()) {
        tell(layout_.markerLockText, prompts::Icon::Error);
        return true;
    }
    const int row = DBGrid1->currentRow();
    // The row and the lines are checked first so that text() is never asked for a row that does
    // not exist.
    if (hasLines() && row >= 0 &&
        vb::Trim(DBGrid1->text(row, columnOf(QStringLiteral("发送否")))) == QStringLiteral("1")) {
        tell(layout_.sentTexts.at(action), prompts::Icon::Error);
        return true;
    }
    return false;
}

// ---- toolbars ----

void SlipWindow::Toolbar1_ButtonClick(const QString& key) {
    // Every toolbar action, exit included, first needs enough disk space.
    if (!company::CheckDiskSpace()) return;
    if (key == QLatin1String("append1")) {
        // 保存 only rereads and lays out the grid; the handlers below write each edit as it is made.
        ApplySlipGridLayout();
    } else if (key == QLatin1String("append2")) {
        AddSlipLine();
    } else if (key == layout_.deleteKey) {
        DeleteSlipLine();
    } else if (key == QLatin1String("append4")) {
        OpenSlipByNumber();
    } else if (key == QLatin1String("Fin_Back")) {
        ShowPreviousSlip();
    } else if (key == QLatin1String("Fin_Next")) {
        ShowNextSlip();
    } else if (key == QLatin1String("add")) {
        dialogs::RunCalculator();
    } else if (key == QLatin1String("append5")) {
        PrintSlip();
    } else if (key == QLatin1String("ToExcel")) {
        ExportSlip();
    } else if (key == QLatin1String("Help")) {
        dialogs::ShowHelp();
    } else if (key == QLatin1String("append3")) {
        // The lines are reread and laid out before close() runs the close handling.
        ApplySlipGridLayout();
        close();
    }
}

void SlipWindow::Toolbar2_ButtonClick() {
    // The button is disabled without a send action, and this check covers any other caller.
    if (layout_.send) layout_.send(*this);
}

void SlipWindow::Toolbar3_ButtonClick() {
    tell(layout_.explainText, prompts::Icon::Exclamation);
}

void SlipWindow::ShowPreviousSlip() {
    ApplySlipGridLayout();
    // The number comes from the box, not from shownNumber_: "000000012" gives "000000011". Whether
    // that slip has lines is not checked, so a gap shows an empty slip.
    const auto previous = NumberBefore(numberPolicy(), slipNumber());
    if (!previous) {
        tell(FirstSlipText, prompts::Icon::Exclamation);
        return;
    }
    showNumber(*previous);
}

// The checks run in order: the nine-digit limit, a database error, an empty table, then the
// highest number. Number and highest are compared as nine-digit text, which gives the same result
// as comparing values.
void SlipWindow::ShowNextSlip() {
    ApplySlipGridLayout();
    const QString number = slipNumber();
    const auto next = NumberAfter(numberPolicy(), number);
    if (!next) {
        tell(layout_.nextLimitText, prompts::Icon::Error);
        // At "999999999" the slip shown is shown again after the message.
        showNumber(number);
        return;
    }
    std::optional<QString> highest;
    try {
        highest = HighestSlipNumber(database(), layout_.table);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    if (!highest) {
        tell(NoSlipsText, prompts::Icon::Exclamation);
        return;
    }
    // A number above the highest belongs to a new slip that has no lines yet, so there is nothing
    // to step on to.
    if (number > *highest) {
        tell(LastSlipText, prompts::Icon::Exclamation);
        return;
    }
    showNumber(*next);
    // Stepping from the highest number still shows the next, empty number, ready for a new slip.
    // With highest "000000020", going on from "000000020" shows "000000021" and tells that this is
    // the last slip.
    if (*next > *highest) tell(LastSlipText, prompts::Icon::Exclamation);
}

void SlipWindow::OpenSlipByNumber() {
    ApplySlipGridLayout();
    const auto typed = prompts::prompts().input(layout_.numberPrompt, core::session().AppTitle);
    // Cancelling and typing only spaces both end here without a message.
    const QString n = typed ? vb::Trim(*typed) : QString();
    if (n.isEmpty()) return;
    // The nine-digit policy checks only that the length is nine.
    if (!IsPolicyNumber(numberPolicy(), n)) {
        tell(layout_.numberLengthText, prompts::Icon::Question);
        return;
    }
    // The typed number's lines are shown; without lines the slip shown before comes back.
    const QString before = shownNumber_;
    // showLines has been given the typed number, so when it finds no lines, shownNumber_ is set
    // back and the earlier slip is read again.
    if (!showLines(n, OnFailure::Tell)) return;
    if (!hasLines()) {
        shownNumber_ = before;
        ApplySlipGridLayout();
        tell(layout_.missingNumberText, prompts::Icon::Exclamation);
        return;
    }
    box(layout_.table.number)->setText(n);
    layOutGrid();
    ShowSlipHeader();
}

void SlipWindow::PrintSlip() {
    ApplySlipGridLayout();
    auto& h = core::handOver();
    h.PrintTable = layout_.table.table;
    // The statement selects the lines of the slip in shownNumber_, which the reread just before
    // has refreshed.
    h.PrintSql = LinesStatement(layout_.table, shownNumber_);
    // afterChildWindow runs only when the window was actually opened.
    if (core::openRegisteredWindow(core::windows::PrintFieldChooser, this)) afterChildWindow();
}

void SlipWindow::ExportSlip() {
    ApplySlipGridLayout();
    // Export is given the same statement as printing, through the hand-over.
    core::handOver().ExportSql = LinesStatement(layout_.table, shownNumber_);
    if (core::openRegisteredWindow(core::windows::ExcelExportRunner, this)) afterChildWindow();
}

// ---- header ----

void SlipWindow::Command1_Click(int index) {
    QLineEdit* b = Text1[index];
    const SlipHeaderBox& spec = layout_.boxes[index];
    b->setFocus();
    // old is what writeHeader compares against, so a picker that leaves the text unchanged writes
    // nothing.
    const QString old = b->text();
    // The lock is checked only when there are lines, since a slip without lines has nothing
    // written to lock.
    if (hasLines() && CheckSlipLock(SlipAction::Header)) return;
    if (!mayWrite()) return;
    auto& h = core::handOver();
    if (spec.picker == SlipHeaderBox::Picker::TextEntry) {
        // The text-entry dialog starts from the box's current text.
        h.EntryText = b->text();
        dialogs::ShowTextEntryBox(this, core::ui::ValueTarget::of(b));
        afterChildWindow();
        // A remark starting with the marker would lock the slip through remarkIsMarked. The entry
        // is therefore blanked, told and not written.
        if (!layout_.returnMarker.isEmpty() && b->text().startsWith(layout_.returnMarker)) {
            b->setText(Blank);
            tell(layout_.markerEntryText, prompts::Icon::Error);
            return;
        }
    } else if (spec.picker == SlipHeaderBox::Picker::PickList) {
        h.SourceTable = spec.sourceTable;
        h.SourceField = spec.sourceField;
        dialogs::ShowPickList(this, core::ui::ValueTarget::of(b));
        afterChildWindow();
    } else {
        return;
    }
    // With blankAfterPick, a picker that leaves the box empty sets a space, so the field stores a
    // space and not empty text.
    if (layout_.blankAfterPick && b->text().isEmpty()) b->setText(Blank);
    writeHeader(index, old);
}

void SlipWindow::writeHeader(int index, const QString& oldValue) {
    QLineEdit* b = Text1[index];
    // Header values are stored on the line rows, so a slip without lines has nothing to update.
    // newLineValues takes the box text when the first line is added.
    if (b->text() == oldValue || !hasLines()) return;
    if (b->text().isEmpty()) b->setText(Blank);
    try {
        // The field is written on every line of the shown slip. An error is told, and the grid is
        // reread all the same.
        WriteHeaderField(database(), layout_.table, layout_.boxes[index].field, b->text(), shownNumber_);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    // For the remark, the written text becomes the baseline, so Text1_LostFocus does not write it
    // a second time.
    if (layout_.boxes[index].picker == SlipHeaderBox::Picker::TextEntry) RemarkBeforeEdit = b->text();
    reread(DBGrid1->currentColumn(), OnFailure::Tell);
}

void SlipWindow::Text1_GotFocus(int index) {
    // Only text-entry boxes can be typed into directly, so only they record a value on focus in
    // for Text1_LostFocus to compare.
    if (layout_.boxes[index].picker == SlipHeaderBox::Picker::TextEntry)
        RemarkBeforeEdit = Text1[index]->text();
}

void SlipWindow::Text1_LostFocus(int index) {
    if (layout_.boxes[index].picker != SlipHeaderBox::Picker::TextEntry) return;
    if (Text1[index]->text() == RemarkBeforeEdit) return;
    // A typed remark is written when focus leaves the box, if it differs from the text it had on
    // focus in.
    writeHeader(index, RemarkBeforeEdit);
}

void SlipWindow::DTPicker1_GotFocus() {
    DateBeforeEdit = DTPicker1->date();
}

void SlipWindow::DTPicker1_Change() {
    // Changes the code makes while loading_ is set are not taken as edits.
    if (loading_) return;
    const QDate d = DTPicker1->date();
    // A locked slip puts the old date back in the picker.
    if (hasLines() && CheckSlipLock(SlipAction::Header)) {
        setDate(DateBeforeEdit);
        return;
    }
    // Without lines the date stays only in the picker; AddSlipLine passes it on when the first
    // line is added.
    if (d == DateBeforeEdit || !hasLines()) return;
    if (!mayWrite()) {
        setDate(DateBeforeEdit);
        return;
    }
    try {
        WriteDocumentDate(database(), layout_.table, d, shownNumber_);
        // The baseline moves only after a successful write; a failed write puts the old date back.
        DateBeforeEdit = d;
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        setDate(DateBeforeEdit);
    }
    reread(DBGrid1->currentColumn(), OnFailure::Tell);
}

bool SlipWindow::eventFilter(QObject* o, QEvent* e) {
    for (int i = 0; i < static_cast<int>(Text1.size()); ++i) {
        if (o != Text1[i]) continue;
        // Only boxes with a button treat a double-click as a click, and the event is consumed
        // there. Focus events go on to the base class.
        if (e->type() == QEvent::MouseButtonDblClick && Command1[i]) {
            Command1_Click(i);
            return true;
        }
        if (e->type() == QEvent::FocusIn) Text1_GotFocus(i);
        if (e->type() == QEvent::FocusOut) Text1_LostFocus(i);
    }
    if (o == DTPicker1 && e->type() == QEvent::FocusIn) DTPicker1_GotFocus();
    return DocumentWindow::eventFilter(o, e);
}

// ---- lines ----

QVariantMap SlipWindow::newLineValues() const {
    // The layout's defaults come first and are overwritten by every header box, empty boxes as
    // blank. Then come the slip number and quantity 0. A line left at 0 is what
    // DeleteZeroQuantityLines removes on close.
    QVariantMap v = layout_.newLineValues;
    for (int i = 0; i < static_cast<int>(layout_.boxes.size()); ++i)
        v.insert(layout_.boxes[i].field, vb::BlankIfEmpty(Text1[i]->text()));
    v.insert(layout_.table.number, shownNumber_);
    v.insert(layout_.table.quantity, 0.0);
    return v;
}

void SlipWindow::AddSlipLine() {
    ApplySlipGridLayout();
    try {
        // When HasWaitingLine is true the method returns without a message, and no other line is
        // added.
        if (HasWaitingLine(database(), layout_.table, shownNumber_)) return;
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
        return;
    }
    // With two boxes named as distinct, equal non-empty values are refused; two empty boxes pass.
    if (layout_.distinctBoxes.size() == 2) {
        const QString a = box(layout_.distinctBoxes[0])->text(), b = box(layout_.distinctBoxes[1])->text();
        if (a == b && !a.isEmpty()) {
            tell(layout_.sameValueText, prompts::Icon::Exclamation);
            return;
        }
    }
    if (CheckSlipLock(SlipAction::Add) || !mayWrite()) return;
    ApplySlipGridLayout();
    // box(f) is dereferenced, so every required field needs a box in the layout.
    for (const QString& f : layout_.requiredBoxes) {
        QLineEdit* b = box(f);
        if (b->text().isEmpty()) {
            tell(QStringLiteral("请输入“") + f + QStringLiteral("”！"), prompts::Icon::Exclamation);
            b->setFocus();
            return;
        }
    }
    try {
        QVariantMap values = newLineValues();
        if (layout_.lineValuesFromBooks) {
            ApplySlipGridLayout();
            const SlipLayout::BookValues books = layout_.lineValuesFromBooks(database());
            // A refusal from the books is told as an error and no line is added. Otherwise the
            // books' values go in last and override the header's.
            if (!books.refusal.isEmpty()) {
                tell(books.refusal, prompts::Icon::Error);
                return;
            }
            values.insert(books.values);
        }
        // The new line takes the picker's date, whether or not the date was ever written to lines.
        AddLine(database(), layout_.table, values, DTPicker1->date());
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    ApplySlipGridLayout();
}

// The cell is chosen by field name. Columns other than the product name, the quantity and the
// free-text fields do nothing.
void SlipWindow::EditSlipCell(int column) {
    DBGrid1->setFocus();
    if (!hasLines() || CheckSlipLock(SlipAction::Cell)) return;
    const QString field = DBGrid1->fieldName(column);
    if (field == DocumentTable::productName())
        productCell();
    else if (field == layout_.table.quantity)
        slipQuantityCell();
    else if (layout_.table.freeText.contains(field))
        textCell(column);
}

void SlipWindow::productCell() {
    if (!mayWrite()) return;
    // Replacing a product that is already there needs confirmation; an empty name cell is filled
    // without asking.
    if (!vb::Trim(DBGrid1->currentText(nameColumn())).isEmpty() && !ask(ChangeQuestion)) return;
    core::handOver().StockListWarehouse =
        layout_.pickWarehouse.isEmpty() ? QString() : box(layout_.pickWarehouse)->text();
    // When the picker is not opened, nothing is reread.
    if (!core::openLinePicker(layout_.linePicker, this, *this)) return;
    afterChildWindow();
    reread(nameColumn(), OnFailure::Tell);
}

void SlipWindow::slipQuantityCell() {
    if (!mayWrite()) return;
    // A name holding the single space means no product. With productAfterNoProduct, the cursor
    // moves to the name cell.
    if (DBGrid1->currentText(nameColumn()) == Blank) {
        tell(layout_.noProductText, prompts::Icon::Error);
        if (layout_.productAfterNoProduct) DBGrid1->setCurrentRow(DBGrid1->currentRow(), nameColumn());
        return;
    }
    if (DBGrid1->currentText(columnOf(DocumentTable::level1())) == Blank) {
        tell(layout_.badProductText, prompts::Icon::Error);
        return;
    }
    const db::Recordset& rs = DBGrid1->recordset();
    // A quantity already entered needs confirmation to change; 0 marks a line not yet filled.
    const double q = rs.valueAt(DBGrid1->currentRow(), rs.fieldIndex(layout_.table.quantity)).toDouble();
    if (q != 0 && !ask(ChangeQuestion)) return;
    const auto typed = prompts::prompts().input(QStringLiteral("请输入数量"), core::session().AppTitle);
    if (!typed) return;
    const auto effect =
        stock::MakeStockEffect(layout_.stockEffect, database(), core::session().DecimalPattern);
    const stock::EntryReading n = effect->readQuantity(*typed, 0, false);
    // A reading that takeReading refuses ends the edit with nothing written.
    if (!takeReading(n)) return;
    try {
        const stock::LineEntry e =
            effect->enterQuantity(layout_.table.table, DBGrid1->currentRowId(), n.value);
        // A refused entry is told only when it has a message: a damaged line as an error,
        // otherwise as a question icon.
        if (!e.accepted() && !e.message.isEmpty())
            tell(e.message, e.damaged() ? prompts::Icon::Error : prompts::Icon::Question);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    reread(columnOf(layout_.table.quantity), OnFailure::Tell);
}

void SlipWindow::DeleteSlipLine() {
    if (!hasLines()) {
        tell(NoLinesText, prompts::Icon::Error);
        return;
    }
    if (CheckSlipLock(SlipAction::Delete) || !mayWrite()) return;
    if (!ask(DeleteQuestion)) return;
    try {
        const stock::LineEntry e =
            stock::MakeStockEffect(layout_.stockEffect, database(), core::session().DecimalPattern)
                ->deleteLine(layout_.table.table, DBGrid1->currentRowId());
        if (e.damaged()) tell(e.message, prompts::Icon::Error);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    ApplySlipGridLayout();
    DBGrid1->setFocus();
    // After the reread the cursor moves to the layout's delete column on the current row, when
    // lines remain.
    if (hasLines()) DBGrid1->setCurrentRow(DBGrid1->currentRow(), columnOf(layout_.deleteColumn));
}

} // namespace documents
