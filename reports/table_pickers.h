#pragma once
// "Form42" 其他查询 and "Form40" 资料导出到Excel！: the tables an operator may query or export, and the
// hand-over of the chosen one to the condition dialog or to the export window.
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QMenu;

namespace db {
class Database;
}
namespace ui {
class KeyedToolBar;
}

namespace reports {

// The tables in database order, without the registry and type tables, the settlement-method tables,
// the summaries, the engine's own tables and the change logs; 销售出货 only for an industrial company.
QStringList queryableTables(db::Database& db, bool industrial);

class QueryTablePicker : public QDialog {
    Q_OBJECT
  public:
    explicit QueryTablePicker(QWidget* owner = nullptr);

    QLabel* Label1;
    QListWidget* List1;
    ui::KeyedToolBar* Toolbar1;
    ui::KeyedToolBar* Toolbar2;

    void Form_Load();
    void Toolbar1_ButtonClick(const QString& key);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

class ExportTablePicker : public QDialog {
    Q_OBJECT
  public:
    explicit ExportTablePicker(QWidget* owner = nullptr);

    QLabel* Label1;
    QListWidget* List1;
    ui::KeyedToolBar* Toolbar1;
    ui::KeyedToolBar* Toolbar2;
    QMenu* Menu_TO;
    QAction* Menu_1;
    QAction* Menu_TO2;

    void Form_Load();
    void Menu_1_Click();
    void Menu_TO2_Click();
};

void ShowQueryTablePicker(QWidget* owner);
void ShowExportTablePicker(QWidget* owner);

} // namespace reports
