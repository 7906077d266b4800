/*
 * The record entry dialog. It builds one label and one input per shown field of the table handed
 * over by core::handOver(), lays them out in twips, and on OK checks the entries and adds or
 * changes the row. The constructor makes hidden template widgets at index 0 and the two toolbars,
 * then build() reads the hand-over for the table, the mode and the presets and creates the
 * numbered widgets. save() gathers the entries in boxes_ order, which matches fields_, then runs
 * the head-office or the store checks. A refusal is shown, and a required or numeric box blinks
 * through Timer1. A passing entry is added with AddRecord or changed through change(). done()
 * clears the hand-over presets and the modify mode once.
 */
#include "masterdata/record_entry_dialog.h"
#include "core/ui/date_box.h"
#include "core/error_messages.h"

#include "company/disk_guard.h"
#include "company/journal.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "dialogs/pick_list.h"
#include "exchange/transfer_state.h"
#include "masterdata/record_change.h"
#include "masterdata/record_entry.h"
#include "platform/os/program.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace masterdata {
namespace {

// Layout in twips: the hidden template's place and size; every row and column follows from them.
constexpr int TemplateLeft = 240;
// The first label lands at -150 + 255 + 200 = 305 twips.
constexpr int TemplateTop = -150;
constexpr int LabelHeight = 255;
constexpr int RowGap = 200;
constexpr int BoxWidth = 2700;
constexpr int BoxHeight = 330;
constexpr int CharWidth = 180;
constexpr int ToolbarWidth = 900;
constexpr int ToolbarHeight = 615;
constexpr int TitleBarHeight = 400; // the layout's window height counts the title bar

// Passed to FlagUpOrEnd when the journal flag cannot be set after an add.
const QString FailedAndEndText = QStringLiteral("修改数据失败,本系统将自动退出，请重登陆后再试一次！");

// A toolbar with one button, reached by its key, showing a 16-pixel standard icon.
ui::KeyedToolBar* singleButton(QWidget* parent, const QString& name, const QString& key,
                               const QString& caption, QStyle::StandardPixmap icon) {
    auto* t = ui::KeyedToolBar::withButton(parent, name, key, caption);
    t->setIconSize(QSize(16, 16));
    t->button(key)->setIcon(parent->style()->standardIcon(icon));
    return t;
}

} // namespace

// The fixed colour of the blink's dark phase.
QColor RecordEntryDialog::desktopColour() {
    return QColor(58, 110, 165);
}

RecordEntryDialog::RecordEntryDialog(QWidget* opener, std::optional<qint64> rowToChange,
                                     RecordEntryOptions options)
    : QDialog(opener), options_(std::move(options)), rowId_(rowToChange.value_or(-1)) {
    setObjectName(QStringLiteral("Form29"));
    setWindowTitle(QStringLiteral("添加资料库"));
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);

    // Index 0 of Label1, Text1 and DTPicker1 holds hidden templates, so the real widgets are
    // numbered from 1.
    Label1[0] = new QLabel(this);
    Label1[0]->setObjectName(QStringLiteral("Label1_0"));
    Label1[0]->hide();
    Text1[0] = new QLineEdit(this);
    Text1[0]->setObjectName(QStringLiteral("Text1_0"));
    Text1[0]->hide();
    DTPicker1[0] = new core::ui::DateBox(this);
    DTPicker1[0]->setObjectName(QStringLiteral("DTPicker1_0"));
    DTPicker1[0]->hide();
    Toolbar1 = singleButton(this, QStringLiteral("Toolbar1"), QStringLiteral("OK"), QStringLiteral("确定"),
                            QStyle::SP_DialogOkButton);
    Toolbar2 = singleButton(this, QStringLiteral("Toolbar2"), QStringLiteral("NO"), QStringLiteral("退出"),
                            QStyle::SP_DialogCancelButton);
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &RecordEntryDialog::Toolbar1_ButtonClick);
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this, &RecordEntryDialog::Toolbar2_ButtonClick);
    // One blink phase every 300 ms.
    Timer1.setInterval(300);
    connect(&Timer1, &QTimer::timeout, this, &RecordEntryDialog::Timer1_Timer);

    build();
}

void RecordEntryDialog::build() {
    // On low disk space the dialog stays empty: no fields, and the toolbars keep their default
    // places.
    if (!company::CheckDiskSpace()) return;
    const auto& h = core::handOver();
    table_ = vb::Trim(h.RecordTable);
    modify_ = h.RecordModifyMode;
    // The member shadows the free function, hence the qualified call. Levels are hidden only when
    // productLevelsHidden is set.
    HiddenFieldCount = options_.productLevelsHidden ? masterdata::HiddenFieldCount(table_) : 0;
    auto& db = core::session().Db;
    db::ColumnList all;
    QStringList cells; // the texts of the row to change, field by field
    // A read error is shown and the dialog carries on with what it has; with no columns it shows
    // no field.
    try {
        if (db) all = db->columns(table_);
        if (db && modify_ && rowId_ >= 0) {
            const db::Recordset row = db->table(table_, QStringLiteral("rowid = ?"), {rowId_});
            // Only exactly one matching row fills the boxes. Otherwise rowId_ becomes -1, and save
            // refuses a change with 3021.
            if (row.recordCount() == 1)
                for (int c = 0; c < row.fieldCount(); ++c)
                    cells << ui::RecordsetModel::textOf(row.valueAt(0, c));
            else
                rowId_ = -1;
        }
    } catch (const db::DbError& e) {
        prompts::prompts().message(e.message(), prompts::Icon::Error, core::session().AppTitle);
    }
    for (const auto& c : all)
        LongestNameLength = qMax(LongestNameLength, static_cast<int>(c.name.size()));
    fields_.assign(all.begin() + qMin<size_t>(HiddenFieldCount, all.size()), all.end());

    const bool shown = !cells.isEmpty();
    labelTop_[0] = TemplateTop;
    labelLeft_[0] = TemplateLeft;
    std::vector<QWidget*> textBoxes;
    for (int i = 1; i <= static_cast<int>(fields_.size()); ++i) {
        const db::ColumnDef& f = fields_[i - 1];
        auto* label = new QLabel(f.name + QStringLiteral("："), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i] = label;
        // Fields 1 to 15 form the left column. Field 16 takes field 1's top (305), and its left is
        // 2 × 240 + L × 180 + 2700 + 180; with L = 4 that gives 4080.
        if (i <= 15) {
            labelTop_[i] = labelTop_[i - 1] + LabelHeight + RowGap;
            labelLeft_[i] = TemplateLeft;
        } else {
            labelTop_[i] = labelTop_[i - 16] + LabelHeight + RowGap;
            labelLeft_[i] = 2 * labelLeft_[i - 15] + LongestNameLength * CharWidth + BoxWidth + CharWidth;
        }
        label->setGeometry(
            ui::twipsRect(labelLeft_[i], labelTop_[i], (LongestNameLength + 1) * CharWidth, LabelHeight));
        // The box begins one character past the widest label and sits 70 twips above the label's
        // top.
        const QRect boxRect = ui::twipsRect(labelLeft_[i] + LongestNameLength * CharWidth + CharWidth,
                                            labelTop_[i] - 70, BoxWidth, BoxHeight);
        // Skips the hidden columns so the cell matches field i.
        const int column = i - 1 + HiddenFieldCount;
        const QString cell = shown ? cells.value(column) : QString();
        if (f.type == db::FieldType::Date) {
            auto* picker = new core::ui::DateBox(this);
            // Pickers and text boxes are numbered separately from 1. boxes_ keeps every input in
            // field order, which save and boxOf rely on.
            DTPicker1[++DatePickerCount] = picker;
            picker->setObjectName(QStringLiteral("DTPicker1_%1").arg(DatePickerCount));
            // Reads the first ten characters as yyyy-MM-dd. A new row, or a date that does not
            // parse, gets newRowDate or today.
            const QDate d = QDate::fromString(cell.left(10), QStringLiteral("yyyy-MM-dd"));
            picker->setDate(shown && d.isValid() ? d : options_.newRowDate.value_or(QDate::currentDate()));
            picker->setGeometry(boxRect);
            boxes_.push_back(picker);
        } else {
            auto* box = new QLineEdit(this);
            Text1[++TextBoxCount] = box;
            box->setObjectName(QStringLiteral("Text1_%1").arg(TextBoxCount));
            // A zero width sets no limit.
            if (const qsizetype width = db::fieldWidth(f.type)) box->setMaxLength(int(width));
            // A new row starts Double fields at "0" and every other text box empty.
            box->setText(shown ? cell : (f.type == db::FieldType::Double ? QStringLiteral("0") : QString()));
            box->setGeometry(boxRect);
            ui::installFocusColours(box);
            box->installEventFilter(this);
            boxes_.push_back(box);
            textBoxes.push_back(box);
        }
    }

    // The last label sizes the window; the template stands in for it when no field is shown.
    const int last = static_cast<int>(fields_.size());
    // With no field, last is 0 and the template's left sizes the window. One column with L = 4
    // gives 240 + 720 + 180 + 2700 + 500 = 4340.
    const int width = labelLeft_[last] + LongestNameLength * CharWidth + CharWidth + BoxWidth + 500;
    // From 15 fields on, the toolbars sit under field 15: -150 + 15 × 455 + 500 = 7175.
    const int toolbarTop = (last > 14 ? labelTop_[15] : labelTop_[last]) + 500;
    // The two buttons sit 300 twips apart around the middle of the window.
    const int toolbar1Left = width / 2 - ToolbarWidth - 150;
    Toolbar1->setGeometry(ui::twipsRect(toolbar1Left, toolbarTop, ToolbarWidth, ToolbarHeight));
    Toolbar2->setGeometry(
        ui::twipsRect(toolbar1Left + ToolbarWidth + 300, toolbarTop, ToolbarWidth, ToolbarHeight));
    // 800 twips of margin below the toolbars, less the title bar the layout counts.
    const QSize size(ui::twips(width), ui::twips(toolbarTop + ToolbarHeight + 800 - TitleBarHeight));
    setFixedSize(size);
    ui::setupFixedDialog(this, ui::CloseBox::Shown);

    // Indexes count text boxes only, so the presets go to the 1st, 3rd, 7th and 8th text box. Date
    // pickers are skipped, and a missing number or the template 0 is ignored.
    auto setText = [this](int box, const QString& text) {
        if (Text1.count(box) && box > 0) Text1[box]->setText(text);
    };
    if (!vb::Trim(h.PresetProductName).isEmpty()) setText(1, h.PresetProductName);
    if (!vb::Trim(h.PresetUnit).isEmpty()) setText(3, h.PresetUnit);
    if (!vb::Trim(h.PresetMinStock).isEmpty()) setText(7, h.PresetMinStock);
    if (!vb::Trim(h.PresetRemark).isEmpty()) setText(8, h.PresetRemark);
    // The figures show a note instead of a value and are disabled; the note's wording depends on
    // productLevelsHidden.
    if (table_ == ProductTable) {
        showProductFigures(options_.productLevelsHidden ? ProductFiguresText : ProductFiguresRefusedText);
    } else if (table_ == PartnerTable && !modify_ && options_.partnerKindPreset) {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].name == core::columns::PartnerKind)
                if (auto* box = qobject_cast<QLineEdit*>(boxes_[i]))
                    box->setText(dialogs::PartnerKindOf(h.CustomerFilter));
    }
    // Chains the text boxes only, date pickers excluded, and gives the chain the OK click as its
    // action.
    new ui::KeyChain(
        textBoxes, [this] { Toolbar1_ButtonClick(QStringLiteral("OK")); }, true, this);
    if (!boxes_.empty()) boxes_.front()->setFocus();
}

bool RecordEntryDialog::eventFilter(QObject* o, QEvent* e) {
    // Focus entering any text box stops a running blink, the blinking box's own focus at the end
    // included.
    if (e->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(o)) Timer1.stop();
    return QDialog::eventFilter(o, e);
}

// Their text is still read on save: CheckEntries replaces a product's figures with "0", and
// CheckStoreEntries reads letters alone as 0.
void RecordEntryDialog::showProductFigures(const QString& text) {
    namespace columns = core::columns;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const QString& name = fields_[i].name;
        if (name != columns::Quantity && name != columns::UnitPrice && name != columns::TotalPrice) continue;
        if (auto* box = qobject_cast<QLineEdit*>(boxes_[i])) {
            box->setText(text);
            box->setEnabled(false);
        }
    }
}

// -1 or any index past the inputs gives null.
QWidget* RecordEntryDialog::boxOf(int field) const {
    return field >= 0 && field < static_cast<int>(boxes_.size()) ? boxes_[field] : nullptr;
}

void RecordEntryDialog::Timer1_Timer() {
    if (!BlinkBox) return;
    ++BlinkCount;
    // Ticks 2, 4, 6 and 8 restore the base colour and odd ticks show the dark colour. From tick 9,
    // about 2.7 s in, each tick tries to give the box focus and stops once it has it.
    if (BlinkCount % 2 == 0 && BlinkCount <= 8)
        ui::setBackground(BlinkBox, palette().color(QPalette::Base));
    else
        ui::setBackground(BlinkBox, desktopColour());
    if (BlinkCount > 8) {
        BlinkBox->setFocus();
        if (BlinkBox->hasFocus()) {
            ui::setBackground(BlinkBox, ui::FocusColour);
            Timer1.stop();
        }
    }
}

void RecordEntryDialog::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("OK")) save();
}

void RecordEntryDialog::Toolbar2_ButtonClick(const QString& key) {
    if (key == QLatin1String("NO")) reject();
}

void RecordEntryDialog::save() {
    if (!company::CheckDiskSpace()) return;
    auto& s = core::session();
    if (!s.Db) return;
    db::Database& db = *s.Db;

    std::vector<Entry> entries;
    // One entry per input in boxes_ order; any input that is not a QLineEdit is read as a date
    // editor.
    for (QWidget* w : boxes_) {
        if (auto* box = qobject_cast<QLineEdit*>(w))
            entries.push_back({box->text(), {}});
        else
            entries.push_back({{}, static_cast<QDateEdit*>(w)->date()});
    }
    EntryCheck check;
    try {
        // A change whose row was not found is reported as error 3021.
        if (modify_ && rowId_ < 0) throw db::DbError(3021, QStringLiteral("无当前记录。"));
        // headOfficeChecks chooses the full checks against the database; without it only the store
        // checks run.
        check = options_.headOfficeChecks
                    ? CheckEntries(db, table_, fields_, entries,
                                   modify_ ? std::optional<qint64>(rowId_) : std::nullopt)
                    : CheckStoreEntries(fields_, entries);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code(), false);
        return;
    }
    if (!check.passed()) {
        prompts::prompts().message(check.message, check.icon, s.AppTitle);
        // Only a required box left empty or a bad number blinks. Other refusals focus their box at
        // once, and a refusal with field -1 focuses none.
        if (check.blink) {
            // Only a refused number field shows the product's figures as refused; a refused text field
            // leaves them as they were.
            if (table_ == ProductTable && check.number) showProductFigures(ProductFiguresRefusedText);
            BlinkCount = 0;
            BlinkBox = qobject_cast<QLineEdit*>(boxOf(check.field));
            Timer1.start();
        } else if (QWidget* box = boxOf(check.field)) {
            box->setFocus();
        }
        return;
    }

    if (modify_) {
        // The guarded change sets the journal flag back to "1" itself.
        if (!change(fields_, check.values)) return;
    } else {
        try {
            // A new product takes its category levels from the catalogue path in the hand-over.
            AddRecord(db, table_, fields_, check.values, core::handOver().CataloguePath);
        } catch (const db::DbError& e) {
            core::ShowUnknownError(e.code(), false);
            return;
        }
        // With the journal, the flag must go back to "1" after the add; failing that, the dialog
        // does not accept.
        if (options_.journal && !company::FlagUpOrEnd(FailedAndEndText)) return;
    }
    accept();
}

// The change under the crash journal, the renamed values carried into the tables that use them and
// the row itself written in one transaction. False when the dialog stays open or the program has ended.
bool RecordEntryDialog::change(const db::ColumnList& fields, const QVariantList& values) {
    db::Database& db = *core::session().Db;
    // Without the journal: a local change, with a missing row reported through the same catch.
    if (!options_.journal) {
        try {
            ChangeRecordLocally(db, MakeRecordChange(db, table_, rowId_, fields, values),
                                [&] { WriteRecord(db, table_, rowId_, fields, values); });
        } catch (const db::DbError& e) {
            core::ShowUnknownError(e.code(), false); // nothing written; the dialog stays open
            return false;
        }
        return true;
    }
    // Asked once, before the change, and passed on as logForShops.
    const bool sentTransfers = exchange::HasSentTransfers(db);
    RecordChange change;
    try {
        change = MakeRecordChange(db, table_, rowId_, fields, values);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code(), false);
        return false;
    }
    const auto write = [&] { WriteRecord(db, table_, rowId_, fields, values); };
    // The dialog closes only when the guarded change reports Done.
    return ChangeRecord(db, change, write, sentTransfers) == RecordChangeOutcome::Done;
}

void RecordEntryDialog::done(int r) {
    // unloaded_ lets the cleanup run once, however often done is called.
    if (!unloaded_) {
        unloaded_ = true;
        Timer1.stop();
        auto& h = core::handOver();
        h.PresetProductName.clear();
        h.PresetUnit.clear();
        h.PresetMinStock.clear();
        h.PresetRemark.clear();
        // The next opening starts in add mode with no presets.
        h.RecordModifyMode = false;
    }
    QDialog::done(r);
}

} // namespace masterdata
