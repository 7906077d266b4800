#pragma once
// "Form27", "选择文件夹": the folder an exchange file is written to or read from, picked from the
// machine's drives (its mount points) and their folders. The folder comes back in `ChosenFolder` with a
// final separator; 退出 and the close box give "".
#include <QDialog>
#include <functional>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace ui {
class KeyedToolBar;
}

namespace dialogs {

class FolderChooser : public QDialog {
    Q_OBJECT
  public:
    explicit FolderChooser(QWidget* owner = nullptr);

    QLabel* Label1;
    QTreeView* Dir1;
    QLabel* Label2;
    QComboBox* Drive1;
    ui::KeyedToolBar* Toolbar1;
    ui::KeyedToolBar* Toolbar2;

    // The folder the list shows as chosen: its current folder, or the drive's root.
    QString folder() const;
    // Makes a folder of the current drive the list's current one, chosen and kept in view while the list
    // reads the folders around it (until the user works in the list).
    void setFolder(const QString& path);
    void Drive1_Change();
    void Toolbar1_ButtonClick(); // 确定
    void Toolbar2_ButtonClick(); // 退出

  protected:
    void reject() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void showDrive(const QString& root);
    void fillDrives();
    // The drives read again, the one shown kept when it is still there.
    void refreshDrives();
    void keepCurrentInView();

    QFileSystemModel* model_;
    QString root_;
    bool followCurrent_ = false;
};

// The drives offered: the machine's mount points, the root first. Tests give their own list.
using DriveLister = std::function<QStringList()>;
void setDriveLister(DriveLister lister);
QStringList Drives();

// Clears `ChosenFolder`, shows the chooser with the prompt (the designed one when empty) and returns
// the folder chosen, "" when cancelled.
QString ChooseFolder(QWidget* owner, const QString& prompt = QString());

// How an exchange command asks for its folder: `ChooseFolder` as the shells pass it, or a test's picker.
// "" when none was chosen; `prompt` may be empty.
using PickFolder = std::function<QString(QWidget* owner, const QString& prompt)>;

} // namespace dialogs
