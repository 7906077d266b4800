/*
 * Runs the 选择框 dialog. ShowPickList constructs it, calls Form_Load to fill the list, and shows it
 * modally only when that succeeds. Source table and field are read from the hand-over each time
 * they are needed, never stored. Building the list, the 增加 and 刷新 buttons and the 显示所有单位 box all
 * go through buildList; a failed rebuild closes the dialog. A choice, whether from Enter in the
 * search box, a double-click or 选入, goes through choose: it refuses an unreadable number, hides
 * the dialog, asks pick_list for the value, writes it to the target and accepts.
 */
#include "dialogs/pick_list_dialog.h"

#include "core/error_messages.h"
#include "core/skipped_steps.h"
#include "core/window_openers.h"

#include "core/hand_over.h"
#include "core/session.h"
#include "dialogs/pick_list.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/type_ahead.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace dialogs {
namespace {

// Shown both when the source table or field is not in the books and when there is no open
// database.
const QString SourceGoneText = QStringLiteral("你要打开的资料已被删除，请重新建立！或退出本系统重新登陆！");

// Read fresh at each call, so building, adding and choosing all see the hand-over's current
// values, trimmed.
QString sourceTable() {
    return vb::Trim(core::handOver().SourceTable);
}
QString sourceField() {
    return vb::Trim(core::handOver().SourceField);
}

} // namespace

PickListDialog::PickListDialog(core::ui::ValueTarget target, QWidget* owner, TypedText typed,
                               core::PickListOptions options)
    : QDialog(owner), target_(std::move(target)),
      typed_(options.typedTextAsTyped ? TypedText::AsTyped : typed), options_(std::move(options)) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("选择框"));

    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    // Either way the first slot keeps the key "append0"; Toolbar1_ButtonClick ignores that key.
    if (options_.captionedFirstButton)
        Toolbar1->addButton(QStringLiteral("append0"), QStringLiteral("选择"));
    else
        Toolbar1->addGap(QStringLiteral("append0"));
    Toolbar1->addButton(QStringLiteral("append1"), QStringLiteral("选入"), QStringLiteral("选入所选项目"));
    // Rows are added in the table browser or the catalogue: shown disabled while that window is not part
    // of the program.
    const AddRowsWindow adder = AddRowsWindowFor(sourceTable(), false, options_);
    // The button stays enabled when there is nothing to open (openAddWindow then does nothing), or
    // when the add window's opener is registered.
    Toolbar1->addButton(QStringLiteral("append3"), QStringLiteral("增加"), QStringLiteral("增加项目"))
        ->setEnabled(adder == AddRowsWindow::None || core::hasWindowOpener(addRowsWindowName(adder)));
    Toolbar1->addButton(QStringLiteral("append4"), QStringLiteral("刷新"), QStringLiteral("刷新内容"));
    Toolbar1->addButton(QStringLiteral("append2"), QStringLiteral("退出"), QStringLiteral("退出"));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar1_ButtonClick(k); });

    Label4 = new QLabel(QStringLiteral("请选择以下单位："), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: blue"));
    Check2 = new QCheckBox(QStringLiteral("显示所有单位"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });

    Label1 = new QLabel(QStringLiteral("搜 索"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);
    Combo1->setMaxVisibleItems(12);
    ui::installFocusColours(Combo1);
    // Enter chooses, with or without an entry found: an untouched box's Enter takes the first entry.
    typeAhead_ = new ui::DropDownTypeAhead(
        Combo1,
        [this](bool) {
            List1->setFocus();
            choose();
        },
        ui::CompletionCaret::AfterTyped);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    ui::setBackground(List1, QColor(192, 255, 192));
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });

    auto* top = new QHBoxLayout;
    top->addWidget(Label4);
    top->addStretch();
    top->addWidget(Check2);
    auto* search = new QHBoxLayout;
    search->addWidget(Label1);
    search->addWidget(Combo1, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Toolbar1);
    v->addLayout(top);
    v->addLayout(search);
    v->addWidget(List1, 1);
    // The search box takes the keyboard when the dialog opens, also where 显示所有单位 is shown above it.
    setTabOrder(Combo1, List1);
    setTabOrder(List1, Check2);
    // Focus is set after the whole layout is built, so Combo1 holds it when the dialog first
    // shows.
    Combo1->setFocus();
    // 5025 x 4900 twips
    setFixedSize(335, 327);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::centreOnScreen(this);
}

bool PickListDialog::Form_Load() {
    typeAhead_->restart(0);
    return buildList();
}

void PickListDialog::addEntry(const QString& v) {
    // The counter is raised before inserting. Starting from -1, the first entry goes to index 0 in
    // both widgets, which keeps List1 and Combo1 in the same order. After a build the counter
    // holds the last index.
    ++PickListCount;
    List1->insertItem(PickListCount, v);
    Combo1->insertItem(PickListCount, v);
}

bool PickListDialog::buildList() {
    List1->clear();
    Combo1->clear();
    PickListCount = -1;
    const QString table = sourceTable();
    // The type list needs no database. Check2 is hidden, so the partner filter never applies here.
    if (table == TypeListSource) {
        Label4->setText(QStringLiteral("请选择以下的数据类型："));
        Label4->setVisible(true);
        Check2->setVisible(false);
        for (const QString& w : DataTypeWords())
            addEntry(w);
        // Nothing is left selected or typed, so the search box starts empty.
        Combo1->setCurrentIndex(-1);
        Combo1->setEditText(QString());
        return true;
    }
    const bool partners = table == PartnerTable;
    Label4->setVisible(partners);
    Check2->setVisible(partners);

    auto& s = core::session();
    auto say = [&](const QString& text) {
        prompts::prompts().message(text, prompts::Icon::Question, s.AppTitle);
    };
    // A table or field the books do not hold is told as gone; any other failure (the file locked by
    // another connection) by its number, never as a source that is not there.
    auto failed = [&](const char* step, const db::DbError& e) {
        // Every path returns false. Only NoSuchObject is logged as a skipped step and told as
        // gone; other codes show just the error number.
        if (e.code() != db::NoSuchObject) {
            core::ShowUnknownError(e.code());
            return false;
        }
        core::SkipFailedStep(step, e);
        say(SourceGoneText);
        return false;
    };
    PickSourceState state = PickSourceState::Missing;
    try {
        // Without an open database the state stays Missing and the gone text is shown.
        if (s.Db) state = pickSourceState(*s.Db, table);
    } catch (const db::DbError& e) {
        return failed("pick list: source", e);
    }
    if (state == PickSourceState::Missing) {
        say(SourceGoneText);
        return false;
    }
    if (state == PickSourceState::Empty) {
        // Declining closes the dialog before it is shown. Accepting opens the add window if there
        // is one, then reads the values, so rows added there are listed. With no add window the
        // list is built empty.
        if (!prompts::prompts().question(EmptySourceQuestion(table), s.AppTitle)) return false;
        openAddWindow(AddRowsWindowFor(table, true, options_));
    }
    QStringList values;
    try {
        std::optional<QString> kind;
        // The partner filter needs all three: the partner table, Check2 unticked, and partnerKinds
        // in the options.
        if (partners && !Check2->isChecked() && options_.partnerKinds)
            kind = PartnerKindOf(core::handOver().CustomerFilter);
        // Reaching this line means pickSourceState ran, which happens only with a non-null s.Db.
        values = PickListValues(*s.Db, table, sourceField(), kind);
    } catch (const db::DbError& e) {
        return failed("pick list: values", e);
    }
    for (const QString& v : values)
        addEntry(v);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    return true;
}

void PickListDialog::rebuild() {
    // Any build failure, including an empty source the user declines to fill, closes the dialog as
    // rejected.
    if (!buildList()) reject();
}

void PickListDialog::openAddWindow(AddRowsWindow window) {
    if (window == AddRowsWindow::None) return;
    // Only the table browser is told which table to show; the catalogue opens without a table.
    if (window == AddRowsWindow::TableBrowser) core::handOver().BaseTableName = sourceTable();
    core::openRegisteredWindow(addRowsWindowName(window), this);
}

void PickListDialog::Check2_Click() {
    rebuild();
}

void PickListDialog::List1_DblClick() {
    choose();
}

void PickListDialog::choose() {
    // A refusal returns before hide(), so the dialog stays open with the typed text to correct.
    Combo1->hidePopup();
    const QString typed = Combo1->currentText();
    if (auto& db = core::session().Db) {
        // A number that does not read leaves the list open with the text to mend.
        const QString refusal = PickedNumberRefusal(*db, sourceTable(), sourceField(), typed);
        if (!refusal.isEmpty()) {
            prompts::prompts().message(refusal, prompts::Icon::Question, core::session().AppTitle);
            return;
        }
    }
    hide();
    // This is set on every choice, even one started from the toolbar, which first cleared it.
    core::handOver().OpenedFromMenu = true;
    std::optional<QString> entry;
    const auto selected = List1->selectedItems();
    if (!selected.isEmpty()) entry = selected.first()->text();
    std::optional<QVariant> value;
    // Without a database, only a list entry chosen with a blank search box is written.
    if (auto& db = core::session().Db)
        value = PickedValue(*db, sourceTable(), sourceField(), typed, entry, typed_);
    else if (vb::Trim(typed).isEmpty() && entry)
        value = *entry;
    // When there is no value, nothing is written, but the dialog is still accepted.
    if (value) target_.write(*value);
    accept();
}

void PickListDialog::Toolbar1_ButtonClick(const QString& key) {
    // Cleared for every key, including the unused "append0". For 选入, choose sets it back to true.
    core::handOver().OpenedFromMenu = false;
    if (key == QLatin1String("append1")) {
        List1->setFocus();
        choose();
    } else if (key == QLatin1String("append3")) {
        openAddWindow(AddRowsWindowFor(sourceTable(), false, options_));
        // The rebuild runs after openRegisteredWindow returns, so the list is read again after the
        // add window.
        rebuild();
    } else if (key == QLatin1String("append4")) {
        rebuild();
    } else if (key == QLatin1String("append2")) {
        reject();
    }
}

void ShowPickList(QWidget* owner, const core::ui::ValueTarget& target, TypedText typed,
                  const core::PickListOptions& options) {
    PickListDialog dialog(target, owner, typed, options);
    // A false result means the dialog is never shown and the target is never written.
    if (!dialog.Form_Load()) return;
    ui::showModal(&dialog);
}

} // namespace dialogs
