#pragma once
// The decimal places window "Form43": chooses the program-wide number pattern `DecimalPattern`, stores it
// in 小数位数 and puts it into effect at once.
#include <QDialog>

class QComboBox;
class QLabel;

namespace ui {
class KeyedToolBar;
}

namespace reports {

class DecimalPlacesSetting : public QDialog {
    Q_OBJECT
  public:
    explicit DecimalPlacesSetting(QWidget* owner = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    ui::KeyedToolBar* Toolbar1 = nullptr;

    void Toolbar1_ButtonClick();

  private:
    void Form_Load();
};

} // namespace reports
