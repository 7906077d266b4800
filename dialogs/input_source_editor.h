#pragma once
// The input-source editor: where field `AttrField` of table `AttrTable` takes its values from (the
// registry 属性): the number prompt, the text-entry box, or a field of a table. Only the maintenance
// gesture of a document header opens it.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace dialogs {

class InputSourceEditor : public QDialog {
    Q_OBJECT
  public:
    explicit InputSourceEditor(QWidget* owner);

    QLabel* Label1;        // the table and field being set
    QComboBox* Combo1;     // 调入表
    QComboBox* Combo2;     // 调入字段 of a table source
    QPushButton* Command1; // 确定
    QPushButton* Command2; // 取消

    void Combo1_Click();
    void Command1_Click();

  private:
    QString table_;
    QString field_;
};

// Shows the editor over `owner` for the hand-over `AttrTable` and `AttrField`.
void ShowInputSourceEditor(QWidget* owner);

} // namespace dialogs
