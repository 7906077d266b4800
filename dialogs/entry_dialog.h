#pragma once
// The frame shared by the company, operator and password windows: labelled boxes Text1(i), a "确定"
// toolbar (key "OK") and a "放弃" toolbar (key "NO"), the focus colours and Enter/arrow movement.
#include <QDialog>
#include <QLineEdit>
#include <map>

class QFormLayout;

namespace ui {
class KeyedToolBar;
class KeyChain;
} // namespace ui

namespace dialogs {

class EntryDialog : public QDialog {
    Q_OBJECT
  public:
    std::map<int, QLineEdit*> Text1;
    ui::KeyedToolBar* Toolbar1;
    ui::KeyedToolBar* Toolbar2;

    virtual void Toolbar1_ButtonClick(const QString& key) = 0;
    virtual void Toolbar2_ButtonClick(const QString& key) = 0;

  protected:
    EntryDialog(const QString& objectName, const QString& caption, QWidget* parent);
    QLineEdit* addBox(int index, const QString& label, bool password);
    void addRow(const QString& label, QWidget* w);
    // Lays out the toolbars and wires the boxes in index order; `extraAccept` also presses "确定" on Enter.
    void finish(bool closeBox, QWidget* extraAccept = nullptr);
    void say(const QString& text);
    void focusBox(int index, bool selectAll = false);

  private:
    QFormLayout* form_;
};

} // namespace dialogs
