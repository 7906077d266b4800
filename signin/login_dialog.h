#pragma once
// "Form3": makes sure the data folder and the parameter database exist, lists the companies and their
// operators and signs an operator in; with no company yet it hands over to the company window.
#include <QDialog>

class QComboBox;
class QLineEdit;

namespace ui {
class KeyedToolBar;
}

namespace signin {

class LoginDialog : public QDialog {
    Q_OBJECT
  public:
    explicit LoginDialog(QWidget* parent = nullptr);
    QComboBox* Combo1; // companies
    QComboBox* Combo2; // operators
    QLineEdit* Text2;  // password
    ui::KeyedToolBar* Toolbar1;
    ui::KeyedToolBar* Toolbar2;

    // Runs when the window loads and every time the company list is entered (ui::FocusSteps).
    void OpeningSequence();
    void Combo1_LostFocus();
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar2_ButtonClick(const QString& key);

    // The window has no close box: Escape and close requests do nothing ("退出" ends the program).
    void reject() override {}

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void Form_Activate();
    bool running_ = false;
};

} // namespace signin
