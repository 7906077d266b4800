#pragma once
// "Form17": creates a company with its operator table, first operator and folders. Shown by the login
// when no company exists yet (it then signs that operator in), or from the main window's menu.
#include "dialogs/entry_dialog.h"

class QComboBox;

namespace signin {

class CompanyWindow : public dialogs::EntryDialog {
    Q_OBJECT
  public:
    explicit CompanyWindow(bool firstCompanyMode, QWidget* parent = nullptr);
    QComboBox* Combo1; // company kind
    void Toolbar1_ButtonClick(const QString& key) override;
    void Toolbar2_ButtonClick(const QString& key) override;
    // The window has no close box: Escape and close requests do nothing ("放弃" leaves it).
    void reject() override {}

  private:
    bool firstCompanyMode_;
};

} // namespace signin
