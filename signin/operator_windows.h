#pragma once
// "Form24" adds an operator to the signed-in company; "Form25" changes the signed-in operator's
// password. Both work on the parameter database, which is the open database while they are shown.
#include "dialogs/entry_dialog.h"

namespace signin {

class OperatorWindow : public dialogs::EntryDialog {
    Q_OBJECT
  public:
    explicit OperatorWindow(QWidget* parent = nullptr);
    void Toolbar1_ButtonClick(const QString& key) override;
    void Toolbar2_ButtonClick(const QString& key) override;
};

class PasswordWindow : public dialogs::EntryDialog {
    Q_OBJECT
  public:
    explicit PasswordWindow(QWidget* parent = nullptr);
    void Toolbar1_ButtonClick(const QString& key) override;
    void Toolbar2_ButtonClick(const QString& key) override;
};

// The system menu's three items: the company window (level "1" only), the operator window (level "1"
// only) and the password window. The parameter database is the open database while the window is shown;
// the company database is opened again when it closes.
enum class ParameterWindow { Company, Operator, Password };
void OpenParameterWindow(ParameterWindow which, QWidget* owner);

} // namespace signin
