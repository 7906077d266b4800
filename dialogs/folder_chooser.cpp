#include "dialogs/folder_chooser.h"

#include "core/hand_over.h"
#include "core/messages.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QStorageInfo>
#include <QTreeView>

namespace dialogs {
namespace {

DriveLister& lister() {
    static DriveLister l;
    return l;
}

QString withSeparator(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

// A drive that cannot be read: gone, not a folder, or not listable.
bool readable(const QString& root) {
    const QFileInfo f(root);
    return f.exists() && f.isDir() && f.isReadable() && f.isExecutable();
}

} // namespace

void setDriveLister(DriveLister l) {
    lister() = std::move(l);
}

QStringList Drives() {
    if (lister()) return lister()();
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && !roots.contains(v.rootPath())) roots << v.rootPath();
    roots.sort();
    return roots;
}

FolderChooser::FolderChooser(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form27"));
    setWindowTitle(QStringLiteral("选择文件夹"));
    Label1 = new QLabel(QStringLiteral("请选择要接收数据的文件夹："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(ui::twipsRect(120, 100, 3200, 300));
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(model_);
    Dir1->setHeaderHidden(true);
    for (int c = 1; c < model_->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->setGeometry(ui::twipsRect(120, 420, 3200, 2300));
    Label2 = new QLabel(QStringLiteral("请选择磁盘："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(ui::twipsRect(120, 2800, 3200, 300));
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(ui::twipsRect(120, 3120, 3200, 330));
    std::tie(Toolbar1, Toolbar2) = ui::KeyedToolBar::okAndNo(
        this, QStringLiteral("确定"), QStringLiteral("退出"),
        [this](const QString&) { Toolbar1_ButtonClick(); },
        [this](const QString&) { Toolbar2_ButtonClick(); });
    Toolbar1->setGeometry(ui::twipsRect(600, 3600, 1000, 450));
    Toolbar2->setGeometry(ui::twipsRect(1800, 3600, 1000, 450));

    // The lists start at the program's current drive and folder.
    fillDrives();
    const QString here = QDir::currentPath();
    int at = Drive1->count() > 0 ? 0 : -1;
    for (int i = 0, longest = -1; i < Drive1->count(); ++i) {
        const QString d = Drive1->itemText(i);
        if (withSeparator(here).startsWith(d) && d.size() > longest) {
            at = i;
            longest = static_cast<int>(d.size());
        }
    }
    if (at >= 0) {
        Drive1->setCurrentIndex(at);
        showDrive(Drive1->itemText(at));
        if (withSeparator(here).startsWith(root_) && withSeparator(here) != root_) setFolder(here);
    }
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    // The drives present when the list is opened or entered: a medium put in since shows. The focus the
    // list gives back as it closes keeps the drive just clicked.
    new ui::FocusSteps(Drive1, [this] { refreshDrives(); });
    Drive1->installEventFilter(this);
    // The list reads the folders in the background: each batch read may push the current folder out of
    // view, so it is brought back until the user works in the list.
    const auto follow = [this] { keepCurrentInView(); };
    connect(model_, &QAbstractItemModel::rowsInserted, this, follow, Qt::QueuedConnection);
    connect(model_, &QAbstractItemModel::layoutChanged, this, follow, Qt::QueuedConnection);
    connect(model_, &QFileSystemModel::directoryLoaded, this, follow, Qt::QueuedConnection);
    Dir1->installEventFilter(this);
    Dir1->viewport()->installEventFilter(this);
    setFixedSize(ui::twips(3480), ui::twips(4245));
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
}

void FolderChooser::fillDrives() {
    Drive1->clear();
    for (const QString& d : Drives())
        Drive1->addItem(withSeparator(d));
}

void FolderChooser::refreshDrives() {
    const QString shown = Drive1->currentText();
    fillDrives();
    Drive1->setCurrentIndex(std::max(0, Drive1->findText(shown)));
}

void FolderChooser::showDrive(const QString& root) {
    root_ = withSeparator(root);
    const QModelIndex top = model_->setRootPath(root_);
    Dir1->setRootIndex(top);
    Dir1->setCurrentIndex(QModelIndex());
    followCurrent_ = false;
}

void FolderChooser::setFolder(const QString& path) {
    const QModelIndex i = model_->index(path);
    if (!i.isValid()) return;
    Dir1->setCurrentIndex(i);
    Dir1->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    followCurrent_ = true;
    keepCurrentInView();
}

void FolderChooser::keepCurrentInView() {
    const QModelIndex i = Dir1->currentIndex();
    if (followCurrent_ && i.isValid()) Dir1->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void FolderChooser::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    keepCurrentInView();
}

QString FolderChooser::folder() const {
    const QModelIndex i = Dir1->currentIndex();
    if (!i.isValid()) return root_;
    const QString path = model_->filePath(i);
    return path.startsWith(root_) || withSeparator(path) == root_ ? path : root_;
}

void FolderChooser::Drive1_Change() {
    const QString root = Drive1->currentText();
    if (!readable(root)) {
        core::tell(QStringLiteral("此磁盘不可用！"), prompts::Icon::Error);
        // The folder list keeps its folder, the drive list its drive.
        const int back = Drive1->findText(root_);
        if (back >= 0) Drive1->setCurrentIndex(back);
        return;
    }
    showDrive(root);
}

void FolderChooser::Toolbar1_ButtonClick() {
    core::handOver().ChosenFolder = withSeparator(folder());
    accept();
}

void FolderChooser::Toolbar2_ButtonClick() {
    reject();
}

void FolderChooser::reject() {
    // The close box and Escape are a cancel: no folder of an earlier choice is handed back.
    core::handOver().ChosenFolder.clear();
    QDialog::reject();
}

bool FolderChooser::eventFilter(QObject* o, QEvent* e) {
    // Once the user works in the list, it stays where the user puts it.
    if ((o == Dir1 && e->type() == QEvent::KeyPress) ||
        (o == Dir1->viewport() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::Wheel)))
        followCurrent_ = false;
    if (o == Drive1 && e->type() == QEvent::MouseButtonPress) refreshDrives();
    return QDialog::eventFilter(o, e);
}

QString ChooseFolder(QWidget* owner, const QString& prompt) {
    core::handOver().ChosenFolder.clear();
    FolderChooser w(owner);
    if (!prompt.isEmpty()) w.Label1->setText(prompt);
    ui::showModal(&w);
    return core::handOver().ChosenFolder;
}

} // namespace dialogs
