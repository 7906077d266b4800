#pragma once
// "Form4" 分组求和: the user ticks the text columns of `SumTable` to group by; every Double column is summed.
#include <QDialog>

class QLabel;
class QListWidget;

namespace ui {
class KeyedToolBar;
}

namespace stocklists {

class GroupFieldChooser : public QDialog {
    Q_OBJECT
  public:
    explicit GroupFieldChooser(QWidget* owner = nullptr);

    QLabel* Label1;
    QListWidget* List1;
    ui::KeyedToolBar* Toolbar1;
    ui::KeyedToolBar* Toolbar2;

    // Lists the columns; false (after the refusal) when the table cannot be grouped.
    [[nodiscard]] bool Form_Load();
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar2_ButtonClick(const QString& key);
};

// Loads the chooser over `owner` and shows it unless it refused the table.
void ShowGroupFieldChooser(QWidget* owner);

} // namespace stocklists
