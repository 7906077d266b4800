#pragma once
// The print field chooser "Form32" ("打印选项"): the fields of `PrintTable` with check boxes; its preview
// lays the ticked fields out on the table report and opens the print setup dialog, its export hands a
// statement over the ticked fields to the export window.
#include <QDialog>
#include <QStringList>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace ui {
class KeyedToolBar;
}

namespace reports {

class PrintFieldChooser : public QDialog {
    Q_OBJECT
  public:
    explicit PrintFieldChooser(QWidget* owner = nullptr);
    // False when `PrintTable` or `PrintSql` is empty or the table cannot be read: the window is not shown.
    bool loaded() const { return loaded_; }

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    ui::KeyedToolBar* Toolbar1 = nullptr;
    ui::KeyedToolBar* Toolbar3 = nullptr;
    ui::KeyedToolBar* Toolbar2 = nullptr;

    void Command1_Click();
    void Command2_Click();
    void Toolbar1_ButtonClick();
    void Toolbar3_ButtonClick();
    void Toolbar2_ButtonClick();

    // Ticks the fields by name (tests and callers that preset a choice).
    void tick(const QStringList& fields);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Form_Load();
    [[nodiscard]] bool CollectChosenFields();
    void preview();
    void exportChosen();

    bool loaded_ = false;
    QStringList ChosenFields;
    std::vector<double> ColumnWidths;
};

// Opens the chooser modally over `owner` for `PrintTable` and `PrintSql`; nothing when either is empty.
void ShowPrintFieldChooser(QWidget* owner);

// Makes the print field chooser and the Excel export known to the shared windows by their registry names.
void registerPrintAndExport();

} // namespace reports
