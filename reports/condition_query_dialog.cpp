/*
 * Runs the 条件查询 dialog. The operator picks a period option, builds up to eleven condition rows of
 * field, operator and value, or types a WHERE condition; OK turns that state into a query and
 * hands it on. Form_Load must run before the dialog is shown, because it fills every row's field
 * list from the columns of the hand-over QueryTable and finds the date field the two month options
 * need. Command12_Click shows rows one at a time and moves the add button and toolbars through the
 * shared RowPlaces; Option1_Click and resetRows collapse them again. Toolbar1_ButtonClick gathers
 * request(), builds or reuses a checked query, and either explains a refusal or lets dispatch
 * choose the results window, the print window or the grouped totals.
 */
#include "reports/condition_query_dialog.h"

#include "core/error_messages.h"
#include "core/ui/date_box.h"
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "core/ui/value_target.h"
#include "core/window_openers.h"
#include "dialogs/form_helpers.h"
#include "dialogs/input_source.h"
#include "dialogs/pick_list_dialog.h"
#include "dialogs/text_entry_box.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"
#include "reports/query_results_window.h"
#include "stock/group_totals.h"
#include "stocklists/group_totals_window.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace reports {
namespace {

// The dialog's horizontal unit is a little wider than a twip.
constexpr double HorizontalUnit = 1.060909;
// Converts a horizontal measure in the dialog's units to pixels: hx(1000) passes 1060.909 twips to
// ui::twips, while vertical measures go to ui::twips unchanged.
int hx(double units) {
    return ui::twips(units * HorizontalUnit);
}
// The window's caption and borders, which its outer sizes include.
constexpr double CaptionTwips = 480, BorderTwips = 90;

// Registered name of the print window: Form_Load asks whether it exists before enabling OK in
// export mode, and dispatch opens it.
const QString PrintWindow = QStringLiteral("PrintFieldChooser");
const QColor LightCyan(0xC0, 0xFF, 0xFF);

struct Place {
    double left, top, width, height; // left and width in the window's units, top and height in twips
};

void place(QWidget* w, const Place& p) {
    w->setGeometry(hx(p.left), ui::twips(p.top), hx(p.width), ui::twips(p.height));
}

// Only the Base role is set, the colour of an input's editing area, so text and frame keep their
// colours.
void setBackground(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, c);
    w->setPalette(pal);
}

// Row captions: 条件一 … 条件十一 (row five written 伍).
QString rowCaption(int n) {
    if (n == 0) return QStringLiteral("条件一：");
    if (n == 10) return QStringLiteral("条件十一：");
    // Rows 1 to 9 take one character of the string at offset n - 1: n = 4 takes its fourth
    // character and gives 条件伍：.
    return QStringLiteral("条件") + QStringLiteral("二三四伍六七八九十").mid(n - 1, 1) + QStringLiteral("：");
}

// True when the second to fourth characters are 级类型, as in a name like 二级类型; Form_Load folds all
// such columns into the single category entry.
bool isLevelField(const QString& name) {
    return name.mid(1, 3) == QStringLiteral("级类型");
}

} // namespace

// Places kept in the dialog's units, as the row layout computes them.
struct RowPlaces {
    // One place per row. frame[0] is set in the constructor; the other frames, and the label2 and
    // combo5 places of rows 1 to 10, are set by Command12_Click as each row is added.
    std::array<Place, ConditionQueryDialog::RowCount> frame{};
    std::array<Place, ConditionQueryDialog::RowCount> label2{};
    std::array<Place, ConditionQueryDialog::RowCount> combo5{};
    // Starting places of the add button and the two toolbars; Command12_Click and Option1_Click
    // move them and resetRows sets them back.
    Place command12{4710, 1530, 495, 345};
    Place toolbar1{271, 2730, 840, 450};
    Place toolbar2{1410, 2730, 840, 450};
    // placeToolbars subtracts borders and caption from these to get the fixed client size, for
    // example 2580 - 90 = 2490 by 3765 - 480 = 3285.
    double width = 2580, height = 3765; // the window's outer size in twips
};

ConditionQueryDialog::ConditionQueryDialog(QWidget* owner)
    : QDialog(owner), places_(std::make_unique<RowPlaces>()) {
    setObjectName(QStringLiteral("Form16"));
    setWindowTitle(QStringLiteral("条件查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    RowPlaces& p = *places_;

    Frame9 = new QGroupBox(QStringLiteral("选择条件："), this);
    Frame9->setObjectName(QStringLiteral("Frame9"));
    Frame9->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    place(Frame9, {210, 450, 2115, 2175});
    // The tops are not in index order: 用户自定义 (index 4) stands above 高级用户 (index 3), and
    // Option1_Click and eventFilter go by index.
    const std::array<std::pair<const char*, double>, 5> options = {
        {{"本月数据", 330}, {"上月数据", 660}, {"所有数据", 990}, {"高级用户", 1725}, {"用户自定义", 1380}}};
    for (int k = 0; k < 5; ++k) {
        Option1[k] = new QRadioButton(QString::fromUtf8(options[k].first), Frame9);
        Option1[k]->setObjectName(QStringLiteral("Option1_%1").arg(k));
        Option1[k]->setGeometry(ui::twips(240), ui::twips(options[k].second), ui::twips(1700),
                                ui::twips(300));
        Option1[k]->installEventFilter(this);
        // The handler listens to clicked rather than toggled, so the constructor's setChecked
        // below does not run Option1_Click.
        connect(Option1[k], &QRadioButton::clicked, this, [this, k] { Option1_Click(k); });
    }

    // All eleven rows are built now and stay hidden; Command12_Click places and shows them one by
    // one.
    for (int i = 0; i < RowCount; ++i) {
        Frame2[i] = new QGroupBox(rowCaption(i), this);
        Frame2[i]->setObjectName(QStringLiteral("Frame2_%1").arg(i));
        Frame2[i]->setStyleSheet(QStringLiteral("QGroupBox { color: green; }"));
        Frame2[i]->hide();
        Label5[i] = new QLabel(QStringLiteral("请选择字段："), Frame2[i]);
        Label5[i]->setGeometry(ui::twipsRect(120, 330, 1485, 240));
        Combo1[i] = new QComboBox(Frame2[i]);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Combo1[i]->setGeometry(ui::twipsRect(120, 600, 1485, 300));
        Combo2[i] = new QComboBox(Frame2[i]);
        Combo2[i]->setObjectName(QStringLiteral("Combo2_%1").arg(i));
        Combo2[i]->setGeometry(ui::twipsRect(120, 1020, 1480, 300));
        Text4[i] = new QLineEdit(Frame2[i]);
        Text4[i]->setObjectName(QStringLiteral("Text4_%1").arg(i));
        Text4[i]->setGeometry(ui::twipsRect(120, 1410, 1485, 285));
        // The date box lies exactly over Text4, and Combo1_Click shows one of the two according to
        // the field's type.
        DTPicker1[i] = new core::ui::DateBox(Frame2[i]);
        DTPicker1[i]->setObjectName(QStringLiteral("DTPicker1_%1").arg(i));
        DTPicker1[i]->setGeometry(ui::twipsRect(120, 1410, 1485, 285));
        DTPicker1[i]->hide();
        Command3[i] = new QToolButton(Frame2[i]);
        Command3[i]->setObjectName(QStringLiteral("Command3_%1").arg(i));
        Command3[i]->setText(QStringLiteral("→"));
        Command3[i]->setToolTip(QStringLiteral("选择值"));
        // The value button sits at the right end, inside Text4's rectangle.
        Command3[i]->setGeometry(ui::twipsRect(1320, 1440, 255, 225));
        Combo1[i]->installEventFilter(this);
        Combo2[i]->installEventFilter(this);
        Text4[i]->installEventFilter(this);
        Command3[i]->installEventFilter(this);
        connect(Combo1[i], qOverload<int>(&QComboBox::activated), this, [this, i] { Combo1_Click(i); });
        // Leaving the field box prepares the row again; its own list, or a window over the dialog, taking
        // the focus for a while does not leave it.
        new ui::FocusSteps(Combo1[i], {}, [this, i] { Combo1_Click(i); });
        connect(Command3[i], &QToolButton::clicked, this, [this, i] { Command3_Click(i); });
        // Text4 holds the value for every field type, so request reads dates from it as well.
        connect(DTPicker1[i], &QDateEdit::dateChanged, this,
                [this, i](const QDate& d) { Text4[i]->setText(d.toString(QStringLiteral("yyyy-MM-dd"))); });
        // Row 0 has no relation to a previous row, so Label2[0] and Combo5[0] stay null.
        if (i == 0) continue;
        Label2[i] = new QLabel(QStringLiteral("条件关系"), this);
        Label2[i]->hide();
        Combo5[i] = new QComboBox(this);
        Combo5[i]->setObjectName(QStringLiteral("Combo5_%1").arg(i));
        Combo5[i]->hide();
        connect(Combo5[i], qOverload<int>(&QComboBox::activated), this, [this, i] { Combo5_Click(i); });
    }
    // Only the first row has a fixed place; Command12_Click places each later row relative to the
    // one before it.
    p.frame[0] = {2850, 720, 1785, 1875};
    place(Frame2[0], p.frame[0]);

    Command12 = new QToolButton(this);
    Command12->setObjectName(QStringLiteral("Command12"));
    Command12->setText(QStringLiteral("+"));
    Command12->setToolTip(QStringLiteral("增加条件"));
    // Shown only when 用户自定义 opens the first row.
    Command12->hide();
    connect(Command12, &QToolButton::clicked, this, [this] { Command12_Click(); });

    std::tie(Toolbar1, Toolbar2) = ui::KeyedToolBar::okAndNo(
        this, QStringLiteral("确定"), QStringLiteral("退出"),
        [this](const QString& k) { Toolbar1_ButtonClick(k); },
        [this](const QString& k) { Toolbar2_ButtonClick(k); });

    // Drives the blinking that a refused category starts; see Timer1_Timer.
    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // 所有数据 is the default period.
    Option1[2]->setChecked(true);
    placeToolbars();
    // Equals the size placeToolbars has just set from the outer 2580 by 3765 twips less borders
    // and caption.
    setFixedSize(ui::twips(2490), ui::twips(3285));
}

ConditionQueryDialog::~ConditionQueryDialog() = default;

void ConditionQueryDialog::placeToolbars() {
    const RowPlaces& p = *places_;
    place(Command12, p.command12);
    place(Toolbar1, p.toolbar1);
    place(Toolbar2, p.toolbar2);
    // Outer size minus borders and caption gives the client size; hx(1) keeps the width from
    // falling below one unit.
    setFixedSize(std::max(hx(1), ui::twips(p.width - BorderTwips)), ui::twips(p.height - CaptionTwips));
}

// Empties the rows' state and fills every field list from the columns of the trimmed QueryTable;
// it must run before the dialog is shown.
void ConditionQueryDialog::Form_Load() {
    auto& s = core::session();
    const QString table = vb::Trim(core::handOver().QueryTable);
    PeriodDateField.clear();
    ConditionRowCount = 0;
    columns_ = s.Db->columns(table);
    for (int i = 0; i < RowCount; ++i) {
        Combo1[i]->clear();
        bool levelsMet = false;
        // Level columns are skipped. Only row 0 gets CategoryEntry, once, at the position of the
        // first level column met.
        for (const auto& c : columns_) {
            if (isLevelField(c.name)) {
                if (!levelsMet && i == 0) Combo1[i]->addItem(CategoryEntry);
                levelsMet = true;
                continue;
            }
            Combo1[i]->addItem(c.name);
            // With several date columns, the last one met becomes the period field.
            if (c.type == db::FieldType::Date) PeriodDateField = vb::Trim(c.name);
        }
        // No field is preselected, so a row stays empty until the operator picks one.
        Combo1[i]->setCurrentIndex(-1);
    }
    // 本月数据 and 上月数据 need a date field to filter on, so they are disabled when the table has none.
    Option1[0]->setEnabled(!PeriodDateField.isEmpty());
    Option1[1]->setEnabled(!PeriodDateField.isEmpty());
    // The OK button in export mode hands the query to the print window, which must be part of the program.
    Toolbar1->button(QStringLiteral("OK"))
        ->setEnabled(!core::handOver().QueryExportMode || core::hasWindowOpener(PrintWindow));
    ui::centreOnScreen(this);
}

// Matches names exactly against the columns Form_Load read; an unknown name, such as
// CategoryEntry, gives Other.
db::FieldType ConditionQueryDialog::fieldType(const QString& field) const {
    for (const auto& c : columns_)
        if (c.name == field) return c.type;
    return db::FieldType::Other;
}

// Runs on each activation of the field box and again when the focus leaves it. It always rebuilds
// the operator list, so a chosen operator is lost each time.
void ConditionQueryDialog::Combo1_Click(int i) {
    const QString field = vb::Trim(Combo1[i]->currentText());
    Combo2[i]->clear();
    // The value cannot be typed by hand; it comes from Command3 or the date box.
    Text4[i]->setReadOnly(true);
    if (field == CategoryEntry) {
        // The category entry takes only the first operator word; its value is a category picked
        // through Command3.
        Combo2[i]->addItem(operatorWords().first());
        Combo2[i]->setCurrentIndex(-1);
        Text4[i]->show();
        Command3[i]->show();
        DTPicker1[i]->hide();
        Text4[i]->clear();
        return;
    }
    Combo2[i]->addItems(operatorWords());
    Combo2[i]->setCurrentIndex(-1);
    // An empty field stops here, with the full operator list and the value widgets left as they
    // were.
    if (field.isEmpty()) return;
    switch (fieldType(Combo1[i]->currentText())) {
    case db::FieldType::Double:
    case db::FieldType::Long: // integer columns take numbers too
        Text4[i]->show();
        Command3[i]->show();
        DTPicker1[i]->hide();
        Text4[i]->setText(QStringLiteral("0"));
        break;
    // Dates start at the session's work date, copied into the hidden Text4 that request reads.
    case db::FieldType::Date: {
        Text4[i]->hide();
        Command3[i]->hide();
        DTPicker1[i]->show();
        const QDate d = core::session().WorkDate;
        DTPicker1[i]->setDate(d);
        Text4[i]->setText(d.toString(QStringLiteral("yyyy-MM-dd")));
        break;
    }
    case db::FieldType::Text:
    case db::FieldType::Memo:
        Text4[i]->show();
        Command3[i]->show();
        DTPicker1[i]->hide();
        Text4[i]->clear();
        break;
    // Other types leave the value widgets as they were.
    default:
        break;
    }
}

// Adds the next row only when the current last row has both a field and an operator.
void ConditionQueryDialog::Command12_Click() {
    RowPlaces& p = *places_;
    int n = ConditionRowCount;
    if (!dialogs::CheckFieldAndOperator(Combo1[n], Combo2[n])) return;
    n = ConditionRowCount + 1;
    // Index 10 is the eleventh and last row; a further press only recentres the window.
    if (n > 10) {
        ui::centreOnScreen(this);
        return;
    }
    ConditionRowCount = n;
    Combo5[n]->clear();
    // Only row 1 offers both words. Later rows copy row 1's choice, so all rows share one relation
    // (see Combo5_Click).
    if (n == 1)
        Combo5[n]->addItems({AndWord, OrWord});
    else
        Combo5[n]->addItem(Combo5[1]->currentText());
    Combo5[n]->setCurrentIndex(0);
    const Place& prev = p.frame[n - 1];
    // For n = 1, with frame[0] at left 2850, width 1785 and top 720, the label goes to left 4735,
    // top 1420. The relation box goes to top 1700, and frame[1] to left 4735 + 810 + 100 = 5645 at
    // top 720.
    p.label2[n] = {prev.left + prev.width + 100, prev.top + 700, 810, 240};
    p.combo5[n] = {p.label2[n].left, p.label2[n].top + 280, 810, 300};
    place(Label2[n], p.label2[n]);
    place(Combo5[n], p.combo5[n]);
    // Rows 3 and 7 start a new line at the left edge, so the rows stand in three lines: 0–2, 3–6
    // and 7–10.
    if (n == 3)
        p.frame[n] = {100, 2800, 1785, 1875};
    else if (n == 7)
        p.frame[n] = {100, 5000, 1785, 1875};
    else
        p.frame[n] = {p.combo5[n].left + p.combo5[n].width + 100, prev.top, 1785, 1875};
    place(Frame2[n], p.frame[n]);
    Label2[n]->show();
    Combo5[n]->show();
    Frame2[n]->setTitle(rowCaption(n));
    Frame2[n]->show();
    const Place& f = p.frame[n];
    // The add button follows the newest row, centred on it vertically: for frame[1] it goes to
    // left 5645 + 1785 + 50 = 7480 and top 720 + (1875 - 345) / 2 = 1485.
    p.command12.left = f.left + f.width + 50;
    p.command12.top = f.top + (f.height - p.command12.height) / 2;
    // Only the first line widens the window: with the button at 7480 the outer width becomes (7480
    // + 495 + 1200) × 1.060909 ≈ 9734 twips, and wrapped rows keep that width.
    if (n < 3) p.width = (p.command12.left + p.command12.width + 1200) * HorizontalUnit;
    // The height always follows the newest frame, for example 720 + 1875 + 1500 = 4095 for row 1.
    p.height = f.top + f.height + 1500;
    p.toolbar1.top = p.height - p.toolbar1.width - 300;
    // Centres the pair: the width in units is halved, less one toolbar and 250, e.g. 9175 / 2 -
    // 840 - 250 = 3497.5, and the second toolbar stands 500 beyond the first.
    p.toolbar1.left = p.width / HorizontalUnit / 2 - p.toolbar1.width - 250;
    p.toolbar2.top = p.toolbar1.top;
    p.toolbar2.left = p.toolbar1.left + p.toolbar1.width + 500;
    placeToolbars();
    ui::centreOnScreen(this);
}

// Only row 1's box carries a choice; changing it rewrites the box of every later shown row with
// the same word.
void ConditionQueryDialog::Combo5_Click(int n) {
    if (n != 1) return;
    for (int k = 2; k <= ConditionRowCount; ++k) {
        Combo5[k]->clear();
        Combo5[k]->addItem(Combo5[1]->currentText());
        Combo5[k]->setCurrentIndex(0);
    }
}

// Fills row i's value from the input source registered for the table and field in
// QueryInputSources. The source is a category picker, a number prompt, a text entry box or a pick
// list.
void ConditionQueryDialog::Command3_Click(int i) {
    auto& s = core::session();
    auto& h = core::handOver();
    // Focusing the value box also stops any running blink through eventFilter's focus-in step.
    Text4[i]->setFocus();
    h.AttrTable = vb::Trim(h.QueryTable);
    if (vb::Trim(Combo1[i]->currentText()).isEmpty()) {
        prompts::prompts().message(QStringLiteral("请先正确选择字段名称！"), prompts::Icon::Question,
                                   s.AppTitle);
        Combo1[i]->setFocus();
        return;
    }
    h.AttrField = vb::Trim(Combo1[i]->currentText());
    QString sourceTable, sourceField;
    try {
        const auto found =
            s.Db->rows(QStringLiteral("SELECT 调入表, 调入字段 FROM %1 WHERE 表名=? AND 字段名=?")
                           .arg(core::tables::QueryInputSources),
                       {h.AttrTable, h.AttrField});
        // A field with no registered source gets a row that points at itself, so later presses
        // find a row and the source is the field itself.
        if (found.empty()) {
            s.Db->exec(QStringLiteral("INSERT INTO %1 (表名, 字段名, 调入表, 调入字段) VALUES (?,?,?,?)")
                           .arg(core::tables::QueryInputSources),
                       {h.AttrTable, h.AttrField, h.AttrTable, h.AttrField});
            sourceTable = h.AttrTable;
            sourceField = h.AttrField;
        } else {
            sourceTable = vb::Trim(found.front().at(0).toString());
            sourceField = vb::Trim(found.front().at(1).toString());
        }
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code()); // the row stays as it was
        return;
    }
    h.SourceTable = sourceTable;
    h.SourceField = sourceField;
    // A source field equal to CategoryEntry means the value is a category.
    if (sourceField == CategoryEntry) {
        // Left without a choice, the row keeps its category and the condition that goes with it.
        const std::optional<core::PickedCategory> picked = core::pickCategory(this);
        if (!picked) return;
        if (vb::Trim(Combo1[i]->currentText()) == CategoryEntry) {
            // Kept for request as the bound category condition, while Text4 shows only the
            // category's path.
            PickedCategoryCondition = picked->condition;
            Text4[i]->setText(picked->path);
        } else {
            Text4[i]->setText(picked->text); // another field that takes a category's name as its value
        }
        return;
    }
    try {
        // The table name goes through checkedTable before it is spliced into the SQL; an empty
        // table stops every source below.
        if (s.Db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + s.Db->checkedTable(h.AttrTable)).toInt() ==
            0) {
            prompts::prompts().message(QStringLiteral("数据库里还没有该资料！"), prompts::Icon::Question,
                                       s.AppTitle);
            return;
        }
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code()); // the row stays as it was
        return;
    }
    if (sourceTable == dialogs::NumberSource) {
        const dialogs::NumberAnswer a =
            dialogs::ReadNumberAnswer(prompts::prompts().input(QStringLiteral("请输入数量"), s.AppTitle));
        // A number is written with up to 15 significant digits. A refused answer gets a message,
        // and any other answer kind leaves the row unchanged.
        if (a.kind == dialogs::NumberAnswer::Kind::Number)
            Text4[i]->setText(QString::number(a.value, 'g', 15));
        else if (a.kind == dialogs::NumberAnswer::Kind::Refused)
            prompts::prompts().message(QStringLiteral("请正确输入数量"), prompts::Icon::Question, s.AppTitle);
        return;
    }
    if (sourceTable == dialogs::TextSource) {
        // Hands the current value over in EntryText before the entry box opens.
        h.EntryText = vb::Trim(Text4[i]->text());
        dialogs::ShowTextEntryBox(this, core::ui::ValueTarget::of(Text4[i]));
        return;
    }
    // Any other source opens the pick list, which writes into Text4 through its value target.
    dialogs::ShowPickList(this, core::ui::ValueTarget::of(Text4[i]), dialogs::TypedText::AsTyped);
}

void ConditionQueryDialog::Command3_MouseUp(int i, Qt::MouseButton button, Qt::KeyboardModifiers shift) {
    // Goes on only for a right-button release with Shift, Ctrl or Alt held; eventFilter sends
    // every right release here.
    if (button != Qt::RightButton || !(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return;
    auto& h = core::handOver();
    if (vb::Trim(Combo1[i]->currentText()).isEmpty()) {
        prompts::prompts().message(QStringLiteral("请先正确选择字段名称！"), prompts::Icon::Question,
                                   core::session().AppTitle);
        Combo1[i]->setFocus();
        return;
    }
    // Sets the same hand-over key that Command3_Click uses.
    h.AttrTable = vb::Trim(h.QueryTable);
    h.AttrField = vb::Trim(Combo1[i]->currentText());
    // No editor of the field's value source exists; the gesture ends in the value box.
    Text4[i]->setFocus();
}

// Hides every shown row with its relation widgets and the add button, and puts the window back to
// the starting outer size of 2580 by 3765 twips.
void ConditionQueryDialog::resetRows() {
    RowPlaces& p = *places_;
    // Only rows up to ConditionRowCount can be shown, so the loop stops there.
    for (int i = 0; i <= ConditionRowCount; ++i) {
        Frame2[i]->hide();
        if (i > 0) {
            Label2[i]->hide();
            Combo5[i]->hide();
        }
    }
    ConditionRowCount = 0;
    p.width = 2580;
    p.height = 3765;
    p.toolbar1 = {255.441, 2730, 840, 450};
    p.toolbar2 = {1329.049, 2730, 840, 450};
    p.command12 = {4411, 1530, 495, 345};
    Command12->hide();
    placeToolbars();
}

// Any option but 用户自定义 (index 4) drops the condition rows. 高级用户 (index 3) then asks for a WHERE
// condition and, once it passes the check, presses OK at once.
void ConditionQueryDialog::Option1_Click(int k) {
    auto& s = core::session();
    if (k != 4) {
        resetRows();
        ui::centreOnScreen(this);
        if (k != 3) return;
        // The previous typed condition is offered as the default answer.
        const std::optional<QString> answer = prompts::prompts().input(
            QStringLiteral("请输入SQL查询语句的条件部分(WHERE后面的部分)"), s.AppTitle, AdvancedCondition);
        // A cancelled prompt becomes an empty condition.
        AdvancedCondition = answer.value_or(QString());
        if (vb::Trim(AdvancedCondition).isEmpty()) return; // cancelled: the test fails without a word
        const BuiltQuery test = checkAdvancedCondition(*s.Db, core::handOver().QueryTable, AdvancedCondition);
        if (!test.ok()) {
            const QString text = test.refusal == QueryRefusal::StatementError
                                     ? StatementErrorText + QString::number(test.errorCode)
                                 : test.refusal == QueryRefusal::TooSlow ? TooSlowText
                                                                         : BadCombinationText;
            prompts::prompts().message(text, prompts::Icon::Error, s.AppTitle);
            AdvancedCondition.clear();
            return;
        }
        // Kept so Toolbar1_ButtonClick can reuse the checked query without checking it again.
        checkedAdvanced_ = test;
        Toolbar1->press(QStringLiteral("OK"));
        return;
    }
    // Opens only the first row; rows already shown stay as they are.
    if (ConditionRowCount == 0) {
        RowPlaces& p = *places_;
        Frame2[0]->show();
        Command12->show();
        // With the button at its starting left of 4710, the outer width is (4710 + 495 + 500) ×
        // 1.060909 ≈ 6052 twips and the height is 720 + 1875 + 1500 = 4095.
        p.width = (p.command12.left + p.command12.width + 500) * HorizontalUnit;
        p.height = p.frame[0].top + p.frame[0].height + 1500;
        placeToolbars();
    }
    ui::centreOnScreen(this);
}

// Blinks BlinkBox. Odd ticks use the highlight colour and even ticks the base colour, so ticks 1
// to 8 flash four times. From tick 9 the box stays highlighted and takes the focus, and
// eventFilter's focus-in step then stops Timer1 and recolours it.
void ConditionQueryDialog::Timer1_Timer() {
    if (!BlinkBox) return;
    ++BlinkTicks;
    const bool desk = BlinkTicks % 2 == 1 || BlinkTicks > 8;
    setBackground(BlinkBox, desk ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base));
    if (BlinkTicks > 8) BlinkBox->setFocus();
}

// The first checked option by index decides; with none checked the result is PeriodOption::All.
PeriodOption ConditionQueryDialog::chosenOption() const {
    for (int k = 0; k < 5; ++k)
        if (Option1[k]->isChecked()) return PeriodOption(k);
    return PeriodOption::All;
}

// Copies ConditionRowCount + 1 rows as raw, untrimmed text. The relation comes from row 1 alone
// and is OR only when at least two rows exist and row 1's word is not AndWord.
QueryRequest ConditionQueryDialog::request() const {
    const auto& h = core::handOver();
    QueryRequest r;
    r.table = h.QueryTable;
    r.option = chosenOption();
    for (int i = 0; i <= ConditionRowCount; ++i)
        r.rows.push_back({Combo1[i]->currentText(), Combo2[i]->currentText(), Text4[i]->text()});
    r.orRelation = ConditionRowCount > 0 && vb::Trim(Combo5[1]->currentText()) != AndWord;
    r.categoryCondition = PickedCategoryCondition;
    r.advancedCondition = AdvancedCondition;
    r.suffix = h.QueryConditionSuffix;
    r.workDate = core::session().WorkDate;
    r.periodDateField = PeriodDateField;
    return r;
}

void ConditionQueryDialog::Toolbar1_ButtonClick(const QString&) {
    auto& s = core::session();
    const QueryRequest r = request();
    // The condition checked in Option1_Click is reused only if the option, the table and the
    // stored SQL still match. The SQL must equal the trimmed text in parentheses, so a typed " x>1
    // " must match (x>1).
    const bool checked = r.option == PeriodOption::Advanced && checkedAdvanced_.ok() &&
                         checkedAdvanced_.parts.table == r.table &&
                         checkedAdvanced_.parts.condition.sql ==
                             QStringLiteral("(") + vb::Trim(r.advancedCondition) + QStringLiteral(")");
    BuiltQuery b = checked ? checkedAdvanced_ : buildQuery(*s.Db, r);
    b.parts.table = vb::Trim(b.parts.table);
    switch (b.refusal) {
    case QueryRefusal::None:
        dispatch(b.parts);
        return;
    case QueryRefusal::NoField:
    case QueryRefusal::NoOperator:
        // The row is known to be refused: only the check's message and focus are wanted.
        (void)dialogs::CheckFieldAndOperator(Combo1[b.row], Combo2[b.row]);
        return;
    case QueryRefusal::NoCategory:
        prompts::prompts().message(NoCategoryText, prompts::Icon::Question, s.AppTitle);
        // Blinks row 0's value box, the only row whose field list holds the category entry,
        // through Timer1_Timer.
        BlinkTicks = 0;
        BlinkBox = Text4[0];
        Timer1->start();
        return;
    case QueryRefusal::BadCombination:
        prompts::prompts().message(BadCombinationText, prompts::Icon::Error, s.AppTitle);
        return;
    case QueryRefusal::StatementError:
        prompts::prompts().message(StatementErrorText + QString::number(b.errorCode), prompts::Icon::Error,
                                   s.AppTitle);
        return;
    case QueryRefusal::TooSlow:
        prompts::prompts().message(TooSlowText, prompts::Icon::Error, s.AppTitle);
        return;
    case QueryRefusal::NoSuchDate:
        prompts::prompts().message(vb::NoSuchDateText.arg(b.value), prompts::Icon::Exclamation, s.AppTitle);
        return;
    }
}

// Chooses the target from the hand-over switches in this order: profit or custom summary first,
// then export, otherwise the results window.
void ConditionQueryDialog::dispatch(const core::QueryParts& parts) {
    auto& h = core::handOver();
    if (h.ProfitMode || h.CustomSumFlag) {
        stock::SumSpec spec;
        spec.table = parts.table;
        // The query's condition is joined with the custom summary condition before the product
        // preset fills in the grouping; the group totals window then opens without an owner.
        spec.condition = stock::joinConditions(parts.condition, h.CustomSumCondition);
        stock::applyProductSumPreset(spec);
        h.SumTable = spec.table;
        h.SumCondition = spec.condition;
        h.SumGroupFields = spec.groupFields;
        h.SumValueFields = spec.valueFields;
        core::openRegisteredWindow(core::windows::GroupTotalsWindow, nullptr);
    } else if (h.QueryExportMode) {
        h.PrintTable = vb::Trim(parts.table);
        h.PrintSql = parts.statement;
        core::openRegisteredWindow(PrintWindow, this);
    } else {
        h.QueryParts = parts;
        OpenQueryResults(this);
    }
}

// Only these two switches are cleared here; ShowConditionQuery clears the rest after the modal
// loop ends.
void ConditionQueryDialog::Toolbar2_ButtonClick(const QString&) {
    auto& h = core::handOver();
    h.QueryExportMode = false;
    h.ProfitMode = false;
    ConditionRowCount = 0;
    reject();
}

// Row widgets and options are told apart by comparing the object with each row's widgets in turn.
bool ConditionQueryDialog::eventFilter(QObject* o, QEvent* e) {
    for (int i = 0; i < RowCount; ++i) {
        if (o == Combo1[i]) {
            if (e->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(e)->key();
                // Enter in the field box moves on to the operator box and is not passed to the
                // combo box.
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    Combo2[i]->setFocus();
                    return true;
                }
            }
        } else if (o == Command3[i] && e->type() == QEvent::MouseButtonRelease) {
            const auto* m = static_cast<QMouseEvent*>(e);
            // Every right release is consumed, even without a modifier, in which case
            // Command3_MouseUp does nothing.
            if (m->button() == Qt::RightButton) {
                Command3_MouseUp(i, m->button(), m->modifiers());
                return true;
            }
        } else if (o == Combo2[i] && e->type() == QEvent::FocusOut) {
            setBackground(Combo2[i], Qt::white);
        } else if (o == Text4[i]) {
            if (e->type() == QEvent::FocusIn) {
                // Entering the value box shows its button again and stops a running blink.
                Command3[i]->show();
                setBackground(Text4[i], LightCyan);
                Timer1->stop();
            } else if (e->type() == QEvent::FocusOut) {
                setBackground(Text4[i], Qt::white);
            } else if (e->type() == QEvent::MouseButtonDblClick) {
                Command3_Click(i);
                return true;
            }
        }
    }
    // Enter on any of the first four options presses OK; 用户自定义 is left out.
    for (int k = 0; k < 4; ++k) {
        if (o == Option1[k] && e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Toolbar1->press(QStringLiteral("OK"));
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// The dialog lives on the stack for the modal loop, and Form_Load runs before it is shown.
void ShowConditionQuery(QWidget* owner) {
    ConditionQueryDialog w(owner);
    w.Form_Load();
    ui::showModal(&w);
    // The window's unload, and what every opener clears after the dialog returns.
    auto& h = core::handOver();
    // The opener's switches are cleared whichever way the dialog closed.
    h.QueryExportMode = false;
    h.ProfitMode = false;
    h.CustomSumFlag = false;
    h.CustomSumCondition = {};
    h.QueryConditionSuffix = {};
}

} // namespace reports
