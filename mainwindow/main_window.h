#pragma once
// The main window of either edition, made from its shell: menus, toolbars, the navigation area of picture
// buttons and the status bar. It holds no child windows; every command opens its working window modally
// over it.
#include "mainwindow/image_list.h"
#include "mainwindow/shell.h"

#include <QHash>
#include <QMainWindow>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;

namespace ui {
class KeyedToolBar;
}

namespace mainwindow {

class PictureButton;

// The hint shown on a screen that is not 800 pixels wide; nothing on one that is.
std::optional<QString> resolutionHint(const QSize& screen);

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Made from the current shell (`shell()`), the one `launch` and the look-ups work on.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load: the disk-space check, the window's set-up for the company kind (it shows the window)
    // and the company database.
    void MDIForm_Load();
    void InitMainWindow();
    void MDIForm_Activate();
    void MDIForm_Resize();
    // The close: the exit with backup, then the end of the program.
    void MDIForm_Unload();
    void Timer1_Timer();

    void Toolbar1_ButtonClick(const QString& key);
    // The pop-up menu a drop-down button's arrow opens; none for any other key.
    QMenu* Toolbar1_ButtonDropDown(const QString& key) const;
    void Toolbar3_ButtonClick(const QString& key);
    QMenu* Toolbar3_ButtonDropDown(const QString& key) const;

    void Picture3_Click(int index);
    void Picture3_MouseMove(int index, double x, double y);
    // MouseMove and MouseUp of the panels' button arrays, by array name ("Picture2", "Picture5", ...).
    void PictureArray_MouseMove(const QString& array, int index, double x, double y);
    void PictureArray_MouseUp(const QString& array, int index, Qt::MouseButton button);
    void HideAllPanels();
    void CenterPanels();

    // Runs the command of a menu item (or another launcher) exactly as the menu does.
    void runCommand(const QString& launcherName);

    QAction* item(const QString& name) const;  // a menu item, separator or submenu by name
    QMenu* menu(const QString& name) const;    // a top menu, submenu or pop-up menu by name
    QWidget* panel(const QString& name) const; // "Picture12"
    PictureButton* button(const QString& array, int index) const;
    QLabel* statusPanel(const QString& key) const; // "sta1" to "sta5"

    ui::KeyedToolBar* Toolbar1 = nullptr;
    ui::KeyedToolBar* Toolbar3 = nullptr; // none in a shell of one toolbar
    ui::KeyedToolBar* toolBar(const QString& name) const;
    QWidget* Picture1;
    QFrame* Shape1;
    QLabel* Image1;
    QLabel* Image14;
    std::vector<PictureButton*> Picture3;
    QStatusBar* StatusBar1;
    QTimer* Timer1;

    short PanelCenterY = 0; // twips
    short PanelCenterX = 0; // twips
    bool ResolutionHintShown = false;

  protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void buildMenus();
    void buildToolbars();
    void buildNavigationArea();
    void buildStatusBar();
    void styleMenus();
    void layOutNavigationArea(bool centrePanels);
    void setPanelVisible(int index);
    const ToolButtonDef* toolButton(const QString& key) const;

    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QWidget*> panels_;
    QHash<QString, std::vector<PictureButton*>> arrays_;
    QHash<QString, ImageList> imageLists_;
    QHash<QString, QLabel*> statusPanels_;
    QHash<QString, ui::KeyedToolBar*> toolBars_;
    ImageList ImageList4_;
    bool exiting_ = false; // the exit has begun (the close, or the quit command from a menu or button)
};

} // namespace mainwindow
