/*
 * A dialog that edits the registry entry for the field named by the hand-over's AttrTable and
 * AttrField. The first list offers the sources and the second offers the fields of the chosen
 * table. The dialog opens on the source the field has now, and its confirm button saves the choice
 * through SaveInputSource. Database errors are shown as messages and leave the dialog open.
 */
#include "dialogs/input_source_editor.h"

#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/session.h"
#include "dialogs/input_source.h"
#include "platform/ui/modal.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace dialogs {

InputSourceEditor::InputSourceEditor(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("InputSourceEditor"));
    setWindowTitle(QStringLiteral("数据来源"));
    const auto& h = core::handOver();
    // The names are read once, during construction, so the hand-over has to be set before the
    // dialog is built.
    table_ = vb::Trim(h.AttrTable);
    field_ = vb::Trim(h.AttrField);

    Label1 = new QLabel(QStringLiteral("“%1”的“%2”从以下来源选入：").arg(table_, field_), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("取消"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("调入表："), this), 0, 0);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("调入字段："), this), 1, 0);
    grid->addWidget(Combo2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addLayout(grid);
    v->addLayout(buttons);

    std::optional<InputSource> now;
    // When listing the choices fails, the error is shown but the lookup still runs.
    if (auto& db = core::session().Db) {
        try {
            Combo1->addItems(InputSourceChoices(*db));
        } catch (const db::DbError& e) {
            core::ShowUnknownError(e.code(), false);
        }
        now = LookupInputSource(*db, table_, field_);
    }
    // Opens on the source the field has now.
    Combo1->setCurrentIndex(now ? Combo1->findText(now->table, Qt::MatchFixedString) : -1);
    // Setting the index from code does not emit activated, so the field list is filled by this
    // call; the field can only be selected after that.
    Combo1_Click();
    if (now) Combo2->setCurrentIndex(Combo2->findText(now->field, Qt::MatchFixedString));
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &InputSourceEditor::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
    ui::centreOnScreen(this);
    Combo1->setFocus();
}

void InputSourceEditor::Combo1_Click() {
    Combo2->clear();
    const InputSource source{Combo1->currentText(), QString()};
    auto& db = core::session().Db;
    // The index check matters because an empty current text would otherwise count as a table.
    const bool table = Combo1->currentIndex() >= 0 && source.kind() == InputSource::Kind::Table;
    Combo2->setEnabled(table);
    // Prompt sources and a missing database leave the field list empty and disabled.
    if (!table || !db) return;
    try {
        Combo2->addItems(db->columnNames(source.table));
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code(), false);
    }
}

void InputSourceEditor::Command1_Click() {
    // Rights are checked before anything is read or saved.
    if (!core::requireFullRights()) return;
    auto& db = core::session().Db;
    if (!db || Combo1->currentIndex() < 0) return;
    const InputSource source{Combo1->currentText(), Combo2->currentText()};
    // A table source with no field chosen is ignored without a message, and the dialog stays open.
    if (source.kind() == InputSource::Kind::Table && source.field.isEmpty()) return;
    try {
        SaveInputSource(*db, table_, field_, source);
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code(), false);
        // On a failed save the dialog stays open so the user can choose again.
        return;
    }
    accept();
}

void ShowInputSourceEditor(QWidget* owner) {
    // The editor lives on the stack and is shown modally; the saved choice is read back later from
    // the registry.
    InputSourceEditor editor(owner);
    ui::showModal(&editor);
}

} // namespace dialogs
#include "moc_input_source_editor.cpp"
