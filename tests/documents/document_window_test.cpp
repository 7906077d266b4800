/*
 * Checks that what follows a failed journal copy in a document window is set by the
 * AfterCopyFailure policy in its DocumentJournal. PolicyWindow is a minimal DocumentWindow whose
 * activation only copies the journal. blockJournal makes every copy fail. Each case shows a
 * window, then counts program ends and prompts and checks the modify flag. It then checks
 * mayWrite, removes the blocker and activates again to see the refusal lifted.
 */
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "core/session.h"
#include "documents/document_window.h"
#include "tests/support/program_fixture.h"

#include <QDir>
#include <QFile>

using namespace documents;

namespace {

// The least document window: it copies the journal when it activates and says whether it takes a change.
class PolicyWindow : public DocumentWindow {
  public:
    explicit PolicyWindow(company::AfterCopyFailure policy)
        : DocumentWindow(nullptr, {stock::StockEffectKind::Transfer, QPalette::Window, NumberPolicy::Monthly,
                                   DocumentJournal(QStringLiteral("关闭失败"), policy), false}) {}
    void Form_Load() override {}
    void Form_Activate() override { (void)copyJournal(); } // a failure acts by the policy
    bool Form_Unload() override { return true; }
    const documents::DocumentTable& documentTable() const override { return table_; }
    using DocumentWindow::mayWrite;

  protected:
    void buildControls() override {}
    void readDocumentLines() override {}

  private:
    documents::DocumentTable table_;
};

class DocumentWindowTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("单据公司"), core::CommercialKind);
    }
    // Puts an empty file where the journal folder belongs, so a copy cannot create it.
    void blockJournal() {
        QDir(company::JournalFolder()).removeRecursively();
        QFile blocker(company::JournalFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
};

TEST_F(DocumentWindowTest, WhatFollowsAFailedJournalCopyIsTheWindowsPolicy) {
    const QString copyFailed = QStringLiteral("修改数据失败，请重登陆本系统后再试一次！");
    struct Case {
        company::AfterCopyFailure policy;
        bool takesChanges;
        int ends;
    };
    // GoOn takes changes silently. ReadOnly refuses them and repeats the prompt on each mayWrite.
    // EndProgram ends the program once during show.
    const Case cases[] = {
        {company::AfterCopyFailure::GoOn, true, 0},
        {company::AfterCopyFailure::ReadOnly, false, 0},
        {company::AfterCopyFailure::EndProgram, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        // The flag starts at "1". A failed copy leaves it at "1", as the check after show expects.
        ASSERT_TRUE(company::SetModifyFlag(QStringLiteral("1")));
        blockJournal();
        programEnds = 0;
        prompts.clear();
        PolicyWindow w(c.policy);
        w.show();
        EXPECT_EQ(programEnds, c.ends);
        EXPECT_EQ(prompts.texts(), QStringList{copyFailed});
        EXPECT_EQ(company::ReadModifyFlag(QStringLiteral("修改数据成功否")), "1");
        // After EndProgram the window is not exercised further.
        if (c.ends) continue;
        prompts.clear();
        EXPECT_EQ(w.mayWrite(), c.takesChanges);
        EXPECT_EQ(prompts.texts(), c.takesChanges ? QStringList{} : QStringList{copyFailed});
        // A later activation that copies lifts the refusal.
        QFile::remove(company::JournalFolder());
        w.Form_Activate();
        EXPECT_TRUE(w.mayWrite());
        EXPECT_EQ(company::ReadModifyFlag(QStringLiteral("修改数据成功否")), "0");
    }
}

} // namespace
