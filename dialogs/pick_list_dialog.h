#pragma once
// "Form8" 选择框: offers the values of field `SourceField` of table `SourceTable` (or the designer's type
// words) and writes the chosen one to the opener's target, a typed text as the opener's `TypedText`
// says. Partners are listed by `CustomerFilter` unless "显示所有单位" is ticked; the search box completes
// a typed beginning from the list. What the editions do differently comes in `PickListOptions`.
#include "core/edition.h"
#include "core/ui/value_target.h"
#include "dialogs/pick_list.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

namespace ui {
class DropDownTypeAhead;
class KeyedToolBar;
} // namespace ui

namespace dialogs {

class PickListDialog : public QDialog {
    Q_OBJECT
  public:
    PickListDialog(core::ui::ValueTarget target, QWidget* owner, TypedText typed = TypedText::LookedUp,
                   core::PickListOptions options = core::edition().pickList);

    QListWidget* List1;
    QComboBox* Combo1;
    QLabel* Label1;
    QLabel* Label4;
    QCheckBox* Check2;
    ui::KeyedToolBar* Toolbar1;

    int PickListCount = -1;

    // Builds the list; false when the dialog must not stay open (source missing, or an empty source
    // the user does not want to fill now).
    [[nodiscard]] bool Form_Load();
    void Toolbar1_ButtonClick(const QString& key);
    void List1_DblClick();
    void Check2_Click();
    // The search box's type-ahead.
    const ui::DropDownTypeAhead& typeAhead() const { return *typeAhead_; }

  private:
    [[nodiscard]] bool buildList();
    void rebuild();
    void choose();
    void openAddWindow(AddRowsWindow window);
    void addEntry(const QString& v);

    core::ui::ValueTarget target_;
    TypedText typed_;
    core::PickListOptions options_;
    ui::DropDownTypeAhead* typeAhead_;
};

// Shows the pick list over `owner` for the hand-over `SourceTable` and `SourceField`; the chosen value
// goes to `target`; `typed` says what a typed text the list does not hold writes (the edition's options
// may write every typed text as typed).
void ShowPickList(QWidget* owner, const core::ui::ValueTarget& target, TypedText typed = TypedText::LookedUp,
                  const core::PickListOptions& options = core::edition().pickList);

} // namespace dialogs
