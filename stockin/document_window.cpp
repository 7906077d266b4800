/*
 * Provides the shared base of document windows. It builds the common controls (title, total row,
 * search frame, five status panels and blink timer), asks for the line cells' product, quantity
 * and price, opens a document by number, and writes header boxes. It also keeps the crash-journal
 * protocol. copyJournal copies the database to the journal folder and sets the modify flag to "0".
 * closeDocument deletes blank lines and looks for a damaged line, and only a clean result lets
 * closeJournal set the flag back to "1". mayWrite gates every write. The derived window supplies
 * showDocumentLines, documentTable, Form_Activate and Form_Unload, which these methods call.
 */
#include "stockin/document_window.h"

#include "accounts/account_windows.h"
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/value_target.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "dialogs/input_source.h"
#include "dialogs/pick_list_dialog.h"
#include "dialogs/text_entry_box.h"
#include "platform/db/db_error.h"
#include "platform/os/program.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "platform/vb/vb.h"
#include "stock/stock_rules.h"
#include "stockin/stock_in_lines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace stockin {
namespace {

// Texts for the journal steps: the copy failing, the flag failing to go to "0" on activation, and
// failing to go to "1" on close. The last two end the program through EndWithMessage.
const QString JournalCopyFailedText = QStringLiteral("修改数据失败，请重登陆本系统后再试一次！");
const QString FlagZeroFailedText = QStringLiteral("数据修改失败,本系统将自动退出，请重登陆后再试一次！");
// A single space marks an empty cell or header box. Line cells are compared against it, and
// writeHeaderBox stores it in place of an empty box.
const QString Blank = QStringLiteral(" ");
const QString FlagOneFailedText = QStringLiteral("操作失败,本系统将自动退出，请重登陆后再试一次！");

using core::tell;

} // namespace

// setup_ is copied in. Its journalCopyFailure, blinkOff, closeFailedText and namesDamagedLine
// later steer mayWrite, copyJournal, Timer1_Timer and closeDocument.
DocumentWindow::DocumentWindow(QWidget* owner, const DocumentWindowSetup& setup)
    : QDialog(owner), nameColumn_(setup.nameColumn), setup_(setup) {}

// The order matches the Panels indexes and the values list in showProductStatus: three grid texts,
// then the two stock figures.
const QStringList& DocumentWindow::panelLabels() {
    static const QStringList labels{QStringLiteral("产品名称："), QStringLiteral("规格型号："),
                                    QStringLiteral("单位："), QStringLiteral("库存量："),
                                    QStringLiteral("最低库存量：")};
    return labels;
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

// The total button is returned unconnected, so the derived window wires its own click. Its object
// name comes from the caller.
QPushButton* DocumentWindow::buildLowerRows(const QString& totalButton) {
    Label6 = new QLabel(QStringLiteral("此单总价合计："), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(ui::twipsRect(150, 6860, 1400, 300));
    Text5 = new QLineEdit(this);
    Text5->setObjectName(QStringLiteral("Text5"));
    Text5->setReadOnly(true);
    Text5->setGeometry(ui::twipsRect(1550, 6820, 1800, 330));
    // Text5, Combo1 and Combo1's line edit send their events to this window's eventFilter, which
    // the derived window overrides.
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
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setGeometry(ui::twipsRect(3000, 220, 2300, 330));
    Combo1->installEventFilter(this);
    Combo1->lineEdit()->installEventFilter(this);
    Command3 = new QPushButton(QStringLiteral("找"), Frame3);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(ui::twipsRect(5400, 220, 600, 330));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The product-name panel gets stretch 3 and the other four get 2, so the name has the widest
    // share of the bar.
    for (int i = 0; i < 5; ++i) {
        Panels[i] = new QLabel(panelLabels()[i]);
        StatusBar1->addWidget(Panels[i], i == 0 ? 3 : 2);
    }
    StatusBar1->setGeometry(ui::twipsRect(0, 7400, 11880, 330));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each 300 ms tick advances the blink in Timer1_Timer. The timer starts only when a missing
    // header value is to be shown.
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &DocumentWindow::Timer1_Timer);
    return total;
}

// The key uses grid columns 0 to 4 and 7 to 9, skipping 5 and 6. The order must match ProductKey's
// eight fields.
core::ProductKey DocumentWindow::keyOfRow(int row) const {
    const ui::DataGrid* g = DBGrid1;
    return {g->text(row, 0), g->text(row, 1), g->text(row, 2), g->text(row, 3),
            g->text(row, 4), g->text(row, 7), g->text(row, 8), g->text(row, 9)};
}

// The panels go back to bare labels first. No current row, no stored status or a DbError then
// leaves them empty rather than showing the previous product. number formats the stock and minimum
// figures.
void DocumentWindow::showProductStatus(QString (*number)(double)) {
    for (int i = 0; i < 5; ++i)
        Panels[i]->setText(panelLabels()[i]);
    const int row = DBGrid1->currentRow();
    if (row < 0) return;
    try {
        const auto status = ReadProductStatus(*core::session().Db, keyOfRow(row));
        if (!status) return;
        // Columns 7 to 9 fill the name, specification and unit panels, following panelLabels'
        // order.
        const QStringList values{DBGrid1->text(row, 7), DBGrid1->text(row, 8), DBGrid1->text(row, 9),
                                 number(status->quantity), number(status->minimum)};
        for (int i = 0; i < 5; ++i)
            Panels[i]->setText(vb::Trim(panelLabels()[i] + values[i]));
    } catch (const db::DbError&) {
    }
}

// ---- the line cells ----

void DocumentWindow::productCell() {
    // A confirmation is asked only when the name cell already holds text. openLinePicker returning
    // false means nothing was written, so nothing is reread. This window is the picker's target
    // through currentLineRowId and lineWritten.
    if (!mayWrite()) return;
    if (!vb::Trim(DBGrid1->currentText(nameColumn_)).isEmpty() &&
        !ui::prompts().question(QStringLiteral("你要修改当前的数据吗？"), core::session().AppTitle))
        return;
    if (!core::openLinePicker(QStringLiteral("ProductCatalogue"), this, *this)) return;
    afterChildWindow();
    reread(nameColumn_);
}

std::optional<QString> DocumentWindow::askLineQuantity() {
    if (!mayWrite()) return std::nullopt;
    // A blank name means no product was picked yet. A filled name with a blank column 0 means the
    // pick did not write its key, so the line has to be deleted.
    if (DBGrid1->currentText(nameColumn_) == Blank) {
        tell(QStringLiteral("请先选入“产品名称”项！"), ui::Icon::Exclamation);
        return std::nullopt;
    }
    if (DBGrid1->currentText(0) == Blank) {
        tell(QStringLiteral("没有正确选“产品名称”，请删除此行后重新选入！"), ui::Icon::Error);
        return std::nullopt;
    }
    // The typed text is returned unparsed for the caller to read. Cancel or empty input gives
    // nullopt.
    const auto typed = ui::prompts().input(QStringLiteral("请输入数量"), core::session().AppTitle);
    if (!typed || typed->isEmpty()) return std::nullopt;
    return typed;
}

std::optional<DocumentWindow::TypedPrice> DocumentWindow::askLinePrice(int quantityColumn) {
    if (!mayWrite()) return std::nullopt;
    // The quantity comes from the recordset, not from the cell text. A zero quantity refuses the
    // price.
    const double q = DBGrid1->recordset().valueAt(DBGrid1->currentRow(), quantityColumn).toDouble();
    if (q == 0) {
        tell(QStringLiteral("请先输入数量！"));
        return std::nullopt;
    }
    const auto typed = ui::prompts().input(QStringLiteral("请输入单价"), core::session().AppTitle);
    if (!typed || typed->isEmpty()) return std::nullopt;
    return TypedPrice{*typed, q};
}

bool DocumentWindow::takeReading(const stock::EntryReading& r) {
    // Only a Refused reading shows its message. Any other outcome that is not accepted stays
    // silent.
    if (r.outcome == stock::EntryReading::Outcome::Refused) tell(r.message);
    return r.accepted();
}

// ---- opening a document ----

bool DocumentWindow::openNumber(const QString& number, const QString& lengthRefusal,
                                const QString& missingText) {
    // Any old total is cleared first. A non-empty lengthRefusal means the caller has already
    // judged the number's length wrong.
    Text5->clear();
    const QString n = vb::Trim(number);
    if (n.isEmpty()) return false;
    if (!lengthRefusal.isEmpty()) {
        tell(lengthRefusal);
        return false;
    }
    // shownNumber_ is set before showDocumentLines because the derived readDocumentLines selects
    // the lines of shownNumber_.
    shownNumber_ = n;
    showDocumentLines();
    if (DBGrid1->rowCount() == 0) {
        tell(missingText);
        return false;
    }
    DBGrid1->setCurrentRow(0, nameColumn_);
    return true;
}

void DocumentWindow::placeInNumberList(const QString& number) {
    // The default is the last index, or -1 for an empty list, when the trimmed number is not in
    // the list.
    numberPos_ = static_cast<int>(numberList_.size()) - 1;
    for (int i = 0; i < numberList_.size(); ++i)
        if (vb::Trim(numberList_[i]) == vb::Trim(number)) {
            numberPos_ = i;
            break;
        }
}

// Only find1 is connected here. The derived window connects Dele_rol. The separator is returned to
// the caller.
QAction* DocumentWindow::buildLineMenu() {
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
    // The typed search text survives the refill. A negative field leaves the list empty. Values
    // are added as they are, duplicates included.
    const QString typed = Combo1->currentText();
    Combo1->clear();
    if (field < 0) return;
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        Combo1->addItem(DBGrid1->text(r, field));
    Combo1->setEditText(typed);
}

void DocumentWindow::findInColumn(int field, const QString& value) {
    const QString wanted = vb::Trim(value);
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        if (vb::Trim(DBGrid1->text(r, field)) == wanted) {
            DBGrid1->setFocus();
            DBGrid1->setCurrentRow(r, field);
            return;
        }
    // When no trimmed cell matches, the grid moves to its last row.
    DBGrid1->moveLast();
}

// ---- header boxes ----

bool DocumentWindow::confirmHeaderChange(const QString& oldValue, const QString& field) {
    // An empty old value needs no confirmation.
    return vb::Trim(oldValue).isEmpty() ||
           ui::prompts().question(QStringLiteral("你确定修改此单的“") + field + QStringLiteral("”吗？"),
                                  core::session().AppTitle);
}

bool DocumentWindow::takeHeaderValue(QLineEdit* box, const core::InputSource& source,
                                     const QString& entryText) {
    // The source table and field are handed over before any branch, so whichever dialog opens can
    // read them.
    auto& h = core::handOver();
    h.SourceTable = source.table;
    h.SourceField = source.field;
    // A cancelled or refused number returns false and leaves the box untouched. The text and table
    // branches return true after their dialog whatever the box now holds, and writeHeaderBox then
    // compares it with the old value.
    switch (source.kind()) {
    case core::InputSource::Kind::Number: {
        const core::NumberAnswer a = core::ReadNumberAnswer(
            ui::prompts().input(QStringLiteral("请输入数量"), core::session().AppTitle));
        if (a.kind == core::NumberAnswer::Kind::Cancelled) return false;
        if (a.kind == core::NumberAnswer::Kind::Refused) {
            tell(QStringLiteral("请正确输入数量"));
            return false;
        }
        box->setText(PlainNumber(a.value));
        break;
    }
    case core::InputSource::Kind::Text:
        h.EntryText = entryText;
        core::ShowTextEntryBox(this, core::ValueTarget::of(box));
        afterChildWindow();
        break;
    case core::InputSource::Kind::Table:
        core::ShowPickList(this, core::ValueTarget::of(box));
        afterChildWindow();
        break;
    }
    return true;
}

void DocumentWindow::writeHeaderBox(QLineEdit* box, const QString& oldValue,
                                    const std::function<void(const QString& value)>& write) {
    // Nothing is written when the box is unchanged or the document has no lines. The reread runs
    // even after a failed write.
    if (box->text() == oldValue || DBGrid1->rowCount() == 0) return;
    if (box->text().isEmpty()) box->setText(Blank);
    try {
        write(box->text());
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    }
    reread(DBGrid1->currentColumn());
}

// ---- the crash journal ----

bool DocumentWindow::copyJournal() {
    auto& s = core::session();
    // The copy comes before the flag. A failed copy leaves journalCopied_ false, which under the
    // ReadOnly policy blocks writes in mayWrite. Under EndProgram it ends the program with code 1.
    if (!core::CopyFileToFolder(core::JournalFolder(), s.DatabasePath, core::companyDatabaseName())) {
        journalCopied_ = false;
        tellJournalCopyFailed();
        if (setup_.journalCopyFailure == JournalCopyFailure::EndProgram) os::endProgram(1);
        return false;
    }
    if (!core::SetModifyFlag(QStringLiteral("0"))) {
        core::EndWithMessage(FlagZeroFailedText);
        return false;
    }
    journalCopied_ = true;
    return true;
}

void DocumentWindow::tellJournalCopyFailed() const {
    ui::prompts().message(JournalCopyFailedText, ui::Icon::None, QString());
}

bool DocumentWindow::mayWrite() {
    // Under ReadOnly, a missing journal copy refuses every write before rights are checked.
    if (setup_.journalCopyFailure == JournalCopyFailure::ReadOnly && !journalCopied_) {
        tellJournalCopyFailed();
        return false;
    }
    return core::requireFullRights();
}

bool DocumentWindow::closeDocument() {
    // The customer filter is reset on close. With no database or no document table, the flag is
    // not touched.
    showDocumentLines();
    core::handOver().CustomerFilter = QStringLiteral("全部单位");
    const documents::DocumentTable& t = documentTable();
    if (!core::session().Db || t.table.isEmpty()) return true;
    std::optional<documents::DamagedLine> damaged;
    try {
        // Blank lines are deleted before the damage check, so an empty line is not reported as
        // damaged.
        documents::DeleteBlankLines(*core::session().Db, t);
        damaged = documents::FindDamagedLine(*core::session().Db, t);
    } catch (const db::DbError&) {
        // Nothing is known about the lines: the flag stays "0" and the next start puts the copy back.
        core::EndWithMessage(setup_.closeFailedText);
        return false;
    }
    if (damaged) {
        // The flag stays "0": the next start puts the journal copy back.
        QString text = setup_.closeFailedText;
        if (setup_.namesDamagedLine)
            text += QStringLiteral("\n（") + t.number + QStringLiteral("：") + damaged->number +
                    QStringLiteral("，产品名称：") + damaged->product + QStringLiteral("）");
        core::EndWithMessage(text);
        return false;
    }
    return closeJournal();
}

bool DocumentWindow::closeJournal() {
    // Flag "1" is set only after the lines were checked, marking a close that needs no journal
    // restore.
    if (!core::SetModifyFlag(QStringLiteral("1"))) {
        core::EndWithMessage(FlagOneFailedText);
        return false;
    }
    return true;
}

// ---- the window's life ----

void DocumentWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // activated_ limits this path to the first show. afterChildWindow calls Form_Activate directly
    // after each child window.
    if (activated_) return;
    activated_ = true;
    Form_Activate();
}

void DocumentWindow::reject() {
    // unloaded_ ensures Form_Unload runs at most once, however often reject is reached.
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    QDialog::reject();
}

void DocumentWindow::afterChildWindow() {
    Form_Activate();
}

void DocumentWindow::setCashBox(bool ticked) {
    // The earlier blocking state is restored, so a caller that already blocked signals keeps that
    // state.
    const bool was = Check1->blockSignals(true);
    Check1->setChecked(ticked);
    Check1->blockSignals(was);
}

void DocumentWindow::reread(int column) {
    // The row id is kept across the reload because row indexes can shift when lines are added or
    // deleted. The column is then restored on whatever row is current.
    const qint64 id = DBGrid1->currentRowId();
    showDocumentLines();
    if (id >= 0) DBGrid1->setCurrentRowId(id);
    if (DBGrid1->currentRow() >= 0) DBGrid1->setCurrentRow(DBGrid1->currentRow(), column);
}

void DocumentWindow::find1_Click() {
    core::FindRecordByInput(DBGrid1, DBGrid1->currentColumn(), DBGrid1->recordset());
}

void DocumentWindow::Toolbar2_ButtonClick() {
    core::openRegisteredWindow(core::windows::CashBankJournal, this, {});
    afterChildWindow();
}

void DocumentWindow::Timer1_Timer() {
    if (!BlinkBox) return;
    ++BlinkCount;
    // Odd ticks paint the box in the fixed colour and even ticks up to 8 paint it in setup's
    // blinkOff. Tick 9 paints it and gives it focus, and the derived eventFilter then stops the
    // timer on that box's FocusIn.
    if (BlinkCount % 2 == 0 && BlinkCount <= 8)
        ui::setBackground(BlinkBox, palette().color(setup_.blinkOff));
    else
        ui::setBackground(BlinkBox, QColor(0, 128, 128)); // the desktop colour
    if (BlinkCount > 8) BlinkBox->setFocus();
}

// ---- the picker's side ----

std::optional<qint64> DocumentWindow::currentLineRowId() const {
    const qint64 id = DBGrid1->currentRowId();
    // A negative id means there is no current line for a picker to write into.
    if (id < 0) return std::nullopt;
    return id;
}

void DocumentWindow::lineWritten(qint64 rowId) {
    // The picker calls this after writing. The lines are reloaded and the cursor is put on the
    // written row at the name column.
    showDocumentLines();
    DBGrid1->setCurrentRowId(rowId);
    if (DBGrid1->currentRow() >= 0) DBGrid1->setCurrentRow(DBGrid1->currentRow(), nameColumn_);
}

} // namespace stockin
