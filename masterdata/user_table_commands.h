#pragma once
// The main window's commands for tables the operator designs himself: "新 建" and "编 辑".
class QWidget;

namespace masterdata {

// "新 建": asks the number of fields, makes the designer's scratch table afresh and shows the table
// designer over `owner`; returns when the designer closes.
void NewUserTableCommand(QWidget* owner);

// "编 辑": shows the chooser of user-built tables over `owner` in mode "编辑".
void EditUserTableCommand(QWidget* owner);

} // namespace masterdata
