/*
 * Drives the folder chooser through a fixture that fakes the drive list and the current directory,
 * then checks the folder it hands back, both as ChooseFolder's return value and in
 * handOver().ChosenFolder. SetUp builds a temporary tree of drive folders, points the drive lister
 * at the mutable `listed` member and makes a folder on the first drive current. choose registers a
 * handler for the modal named Form27, so each test acts inside the open dialog before ChooseFolder
 * returns. A folder handed back ends in exactly one separator; cancelling or closing hands back an
 * empty string.
 */
#include "core/hand_over.h"
#include "dialogs/folder_chooser.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/support/drop_down_click.h"
#include "tests/support/keyed_input.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/toolbar_as_shown.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace core;
using namespace dialogs;

namespace {

class FolderChooserTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Only the first drive holds nested folders: 交换 is the starting folder and 门店一 the one the
        // tests move to.
        ASSERT_TRUE(QDir(drives.path()).mkpath("盘甲/交换/门店一"));
        ASSERT_TRUE(QDir(drives.path()).mkpath("盘乙"));
        driveA = drives.path() + "/盘甲";
        // Index 1 names a folder that is never created, which gives the chooser a drive it cannot
        // read. The order fixes the combo indexes the tests use: 0 is the first drive, 1 the
        // unreadable one, 2 the second drive.
        listed = {driveA, drives.path() + "/无盘", drives.path() + "/盘乙"};
        // The lambda returns `listed` at each call, so a test that appends to `listed` while the
        // dialog is open changes what the next read of the drives sees.
        setDriveLister([this] { return listed; });
        QDir::setCurrent(driveA + "/交换");
    }
    void TearDown() override {
        // Puts back the default lister so the fake does not reach tests outside this fixture.
        setDriveLister({});
        // `drives` is removed only after TearDown, when members are destroyed; leaving its tree
        // first keeps later tests from starting in a deleted folder.
        QDir::setCurrent(QDir::tempPath());
        ProgramFolderTest::TearDown();
    }
    // Opens the chooser, runs `inside` in it, and returns what it handed back.
    QString choose(std::function<void(FolderChooser&)> inside, const QString& prompt = QString()) {
        // Dropping the earlier handler lets one test call choose several times, each with its own
        // `inside`.
        modals.off("Form27");
        modals.on("Form27", [inside](QDialog& d) { inside(static_cast<FolderChooser&>(d)); });
        // Seeds a stale value so the tests can tell whether the chooser overwrites or clears
        // ChosenFolder.
        handOver().ChosenFolder = "/旧的/";
        // With the default empty prompt, the first test expects the chooser's own default text in
        // Label1.
        return ChooseFolder(nullptr, prompt);
    }
    QTemporaryDir drives;
    QString driveA;
    QStringList listed; // the drives the machine has now
};

TEST_F(FolderChooserTest, AcceptHandsBackTheFolderWithOneFinalSeparator) {
    QString prompt;
    EXPECT_EQ(choose([&](FolderChooser& f) {
                  prompt = f.Label1->text();
                  // Drive entries carry a trailing separator, while folder() reports the path
                  // without one.
                  EXPECT_EQ(f.Drive1->currentText(), driveA + "/") << "it starts at the current drive";
                  EXPECT_EQ(f.folder(), driveA + "/交换") << "and folder";
                  f.setFolder(driveA + "/交换/门店一");
                  testing_support::screenshot(&f, "Form27");
                  f.Toolbar1->press("OK");
              }),
              driveA + "/交换/门店一/");
    EXPECT_EQ(prompt, "请选择要接收数据的文件夹：");
    EXPECT_EQ(handOver().ChosenFolder, driveA + "/交换/门店一/");
    // At a drive's root: the root with a single separator.
    EXPECT_EQ(choose(
                  [&](FolderChooser& f) {
                      EXPECT_EQ(f.Label1->text(), "请选择要读入数据的文件夹:");
                      // The test calls Drive1_Change itself after changing the index, as a pick by
                      // the user would.
                      f.Drive1->setCurrentIndex(2);
                      f.Drive1_Change();
                      f.Toolbar1->press("OK");
                  },
                  "请选择要读入数据的文件夹:"),
              drives.path() + "/盘乙/");
}

TEST_F(FolderChooserTest, CancelAndTheCloseBoxHandBackNothing) {
    EXPECT_EQ(choose([](FolderChooser& f) { f.Toolbar2->press("NO"); }), "");
    EXPECT_EQ(choose([](FolderChooser& f) { f.close(); }), "");
    EXPECT_EQ(handOver().ChosenFolder, "") << "no folder of an earlier choice survives";
}

TEST_F(FolderChooserTest, ADriveThatCannotBeReadIsToldAndTheListsStay) {
    EXPECT_EQ(choose([&](FolderChooser& f) {
                  f.setFolder(driveA + "/交换/门店一");
                  // Index 1 is the drive folder that SetUp never created.
                  f.Drive1->setCurrentIndex(1);
                  f.Drive1_Change();
                  EXPECT_EQ(prompts.texts(), QStringList{"此磁盘不可用！"});
                  EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
                  // The combo goes back to the drive in use and the folder chosen before survives,
                  // so OK still hands back 门店一.
                  EXPECT_EQ(f.Drive1->currentText(), driveA + "/");
                  f.Toolbar1->press("OK");
              }),
              driveA + "/交换/门店一/");
}

// A drive clicked in the drive list is the one shown, its folders listed and handed back. The list holds
// the drives there are when it is opened, or entered: a medium put in since shows, and the drive shown
// stays.
TEST_F(FolderChooserTest, ADriveClickedInTheListIsTheOneShownAndHandedBack) {
    const QString driveB = drives.path() + "/盘乙";
    EXPECT_EQ(choose([&](FolderChooser& f) {
                  testing_support::activateBeforeTyping(&f);
                  // This drive is created and listed only after the dialog opened, so it can
                  // appear only if the drop-down reads the drives again.
                  ASSERT_TRUE(QDir(drives.path()).mkpath("盘丙"));
                  listed << drives.path() + "/盘丙";
                  ASSERT_TRUE(testing_support::clickInDropDown(f.Drive1, driveB + "/"));
                  EXPECT_EQ(f.Drive1->findText(drives.path() + "/盘丙/"), 3) << "the drive put in shows";
                  EXPECT_EQ(f.Drive1->currentText(), driveB + "/");
                  EXPECT_EQ(f.folder(), driveB + "/");
                  EXPECT_TRUE(f.Drive1->hasFocus());

                  // Moving focus into the folder list first makes the Tab below a real entry into
                  // the drive combo.
                  QTest::mouseClick(f.Dir1->viewport(), Qt::LeftButton);
                  ASSERT_TRUE(f.Dir1->hasFocus());
                  // Listed but never created on disk; the test only asks that it appears once the
                  // combo is entered.
                  listed << drives.path() + "/盘丁";
                  QTest::keyClick(f.windowHandle(), Qt::Key_Tab);
                  ASSERT_TRUE(f.Drive1->hasFocus());
                  EXPECT_EQ(f.Drive1->findText(drives.path() + "/盘丁/"), 4) << "entered, the list is read";
                  EXPECT_EQ(f.Drive1->currentText(), driveB + "/");
                  testing_support::clickFace(
                      qobject_cast<QToolButton*>(f.Toolbar1->widgetForAction(f.Toolbar1->button("OK"))));
              }),
              driveB + "/");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

// On the machine's own drives the list opens at the program's current folder, chosen and in view, however
// deep it lies and however many folders come before it; 确定 at once hands that folder back.
TEST_F(FolderChooserTest, TheListOpensAtTheCurrentFolderChosenAndInView) {
    // An empty lister brings back the default one, so the machine's own drives are listed.
    setDriveLister({});
    QTemporaryDir deep;
    // Sixty siblings a00 to a59 come ahead of z程序 in name order, so the current folder is in view
    // only if the list scrolls to it.
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(QDir(deep.path()).mkpath(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'))));
    const QString here = deep.path() + "/z程序/当前";
    ASSERT_TRUE(QDir().mkpath(here + "/下一层"));
    // A second round checks that opening again in the same run lands on the current folder too.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(QDir::setCurrent(here));
        EXPECT_EQ(choose([&](FolderChooser& f) {
                      // As the user sees it once the list has read the folders beside the current one.
                      auto* model = qobject_cast<QFileSystemModel*>(f.Dir1->model());
                      ASSERT_TRUE(model);
                      EXPECT_TRUE(QTest::qWaitFor(
                          [&] { return model->rowCount(model->index(deep.path())) == 61; }, 5000));
                      const auto chosenAndInView = [&] {
                          const QModelIndex current = f.Dir1->currentIndex();
                          const QRect line = f.Dir1->visualRect(current);
                          // A line counts as in view only when its centre lies inside the
                          // viewport.
                          return f.Dir1->selectionModel()->isSelected(current) && !line.isEmpty() &&
                                 f.Dir1->viewport()->rect().contains(line.center());
                      };
                      EXPECT_TRUE(QTest::qWaitFor(chosenAndInView, 2000));
                      EXPECT_EQ(model->filePath(f.Dir1->currentIndex()), here);
                      EXPECT_EQ(f.folder(), here);
                      if (round == 0) testing_support::screenshot(&f, "Form27_current_folder");
                      QWidget* ok = f.Toolbar1->widgetForAction(f.Toolbar1->button("OK"));
                      QTest::mouseClick(ok, Qt::LeftButton);
                  }),
                  here + "/")
            << "确定 takes the folder shown";
    }
}

} // namespace
