#pragma once
// The document layout settings "Form34" ("报表打印设置"): the title and footer texts of one document kind and
// which parts of its header print, over the print-settings table named by `PrintSetTable`, with a picture
// of the printed document whose parts come and go as they are ticked.
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;

namespace ui {
class KeyedToolBar;
}

namespace reports {

class PrintLayoutSettings : public QDialog {
    Q_OBJECT
  public:
    explicit PrintLayoutSettings(QWidget* owner = nullptr);

    QFrame* Picture1 = nullptr;
    QFrame* Picture2[7] = {};
    QLabel* Label2 = nullptr; // the title in Picture2(0)
    QLabel* Label4 = nullptr; // the footer in Picture2(1)
    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QLineEdit* Text1[2] = {};
    ui::KeyedToolBar* Toolbar1 = nullptr;
    ui::KeyedToolBar* Toolbar2 = nullptr;

    void Toolbar1_ButtonClick();
    void Toolbar2_ButtonClick();

  private:
    void Form_Load();
    void List1_ItemCheck(int index);

    QString table_;
    QLabel* captions_[7] = {};
};

} // namespace reports
