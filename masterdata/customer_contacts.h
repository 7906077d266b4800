#pragma once
// "Form26", "客户资料—联系人": the contacts of one business partner; on closing, the partner row its
// opener names takes over the first contact's name and numbers.
#include <QDialog>
#include <optional>

class QLabel;

namespace ui {
class DataGrid;
class KeyedToolBar;
} // namespace ui

namespace masterdata {

class CustomerContacts : public QDialog {
    Q_OBJECT
  public:
    // Lists the contacts of `ContactCompany`. `partnerRow`: the rowid of the 客户资料 row that takes over
    // the first contact on closing (none: no row takes it over).
    explicit CustomerContacts(QWidget* owner = nullptr, std::optional<qint64> partnerRow = std::nullopt);

    ui::KeyedToolBar* Toolbar1;
    QLabel* Label1;
    ui::DataGrid* DBGrid1;

    void Toolbar1_ButtonClick(const QString& key);
    void DBGrid1_ColResize(int column);

    // Closing runs the close command: the window has no close box, and Esc closes as "退出" does.
    void reject() override;

  private:
    void addContact();
    void deleteContact();
    void print();
    void quit();
    void showList(bool last);

    QString company_;
    std::optional<qint64> partnerRow_;
    bool fullRights_ = false;
    bool closing_ = false;
};

} // namespace masterdata
