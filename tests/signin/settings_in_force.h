#pragma once
// Numora.ini changed on disk while either program runs: the books keep the key they were opened with to the
// program's end, and the exit copy is made and checked with it.
#include "company/parameter_database.h"
#include "core/edition.h"
#include "core/session.h"
#include "platform/db/database.h"
#include "platform/ui/scripted_prompts.h"
#include "signin/startup.h"
#include "tests/signin/signin_fixture.h"
#include "tests/support/settings_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <vector>

namespace testing_support {

// The company "甲" of the kind given (none for a shop) with its operator 张三 ("pw") is made under the
// password Numora.ini holds; then, for each change of the file, the operator signs in through the windows,
// books a line, the file is changed on disk and the main window is closed as the user closes it: nothing
// is told, the program ends, and its exit copy is whole under the key the books were opened with and
// holds the line.
inline void exitCopyKeepsTheKeyTheBooksWereOpenedWith(const QString& programFolder, const QString& kind,
                                                      ui::ScriptedPrompts& prompts, const int& programEnds) {
    const QString ini = QDir(programFolder).filePath(QStringLiteral("Numora.ini"));
    const QString key = QStringLiteral("38,4961");
    const QByteArray opened = "[Database]\nPassword=38,4961\n";
    const QString dataPath = programFolder + u'/' + core::edition().dataFolderName + u'/';
    const QString name = QStringLiteral("甲");
    settingsText(opened)(ini);
    ASSERT_TRUE(QDir().mkpath(dataPath));
    core::session().DataPath = dataPath;
    company::createCompany(*company::openParameterDatabase(), name, QStringLiteral("张三"),
                           QStringLiteral("pw"), kind);
    core::session().reset();
    const QString exitCopy = dataPath + name + core::edition().exitBackupFolderSuffix + u'/' + name +
                             core::edition().companyDbSuffix;

    struct Change {
        const char* what;
        SettingsFileMaker make;
    };
    const std::vector<Change> changes = {
        {"another password", settingsText("[Database]\nPassword=1234\n")},
        {"the password taken out: the default key", settingsText("[Database]\n; 没有密码\n")},
        {"the file removed", [](const QString&) {}},
        {"a file the start refuses", settingsText("[Database]\nPassword=\n")},
    };
    int booked = 0;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        QFile::remove(ini);
        settingsText(opened)(ini);
        prompts.clear();
        signInThroughTheWindows(QStringLiteral("张三"), QStringLiteral("pw"));
        ASSERT_TRUE(core::session().Db) << prompts.texts().join(u'\n').toStdString();
        core::session().Db->exec(
            QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES ('垫片', 0.7)"));
        ++booked;
        ASSERT_TRUE(QFile::remove(ini));
        c.make(ini);

        const int ends = programEnds;
        ASSERT_TRUE(signin::mainWindow());
        signin::mainWindow()->close();
        QApplication::processEvents();
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
        EXPECT_EQ(programEnds, ends + 1);
        EXPECT_FALSE(core::session().Db);
        EXPECT_EQ(db::Database::quickCheckFile(exitCopy, key), QString());
        if (QFileInfo::exists(exitCopy)) {
            EXPECT_EQ(db::Database::open(exitCopy, key, db::Database::Mode::ReadOnly)
                          ->scalar(QStringLiteral("SELECT count(*) FROM 产品明细 WHERE 产品名称='垫片'"))
                          .toInt(),
                      booked);
        }
        signin::resetStartup();
        core::session().reset();
    }
}

} // namespace testing_support
