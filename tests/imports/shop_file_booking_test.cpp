// The booking of head office's imports under the crash journal: the import's journal policy and its stock
// check after the commit (imports/shop_file_import.h) run by company::RunJournalled, on a real company file
// and a shop's sales file written by the package writer.
#include "company/crash_journal.h"
#include "company/journal.h"
#include "imports/shop_file_import.h"
#include "platform/db/db_error.h"
#include "tests/exchange/shop_file_fixture.h"
#include "tests/support/file_bytes.h"

#include <QFile>
#include <functional>

namespace {

using namespace shop_file_tests;
using testing_support::bytesOf;

class ShopFileBookingTest : public ShopImportTest {
  protected:
    // The import's booking: `work` in its transaction, then the stock check of the staged sales;
    // `whileFlagDown` what is written with the flag at "0" before it.
    company::JournalOutcome book(const std::function<void(db::Database&)>& work, const SafetyCopy& safety,
                                 const std::function<void(db::Database&)>& whileFlagDown = {}) {
        company::JournalledChange change;
        change.policy = imports::ImportJournal(texts);
        if (whileFlagDown)
            change.whileFlagDown = [&](db::Database& d) {
                whileFlagDown(d);
                return company::JournalStep::go();
            };
        change.work = work;
        change.afterCommit = [&](db::Database& d) {
            return imports::CheckBookedProducts(d, tables::StoreSalesToReceive, safety, texts);
        };
        return company::RunJournalled(db(), change);
    }
    QString flag() { return company::ReadModifyFlag(tables::JournalFlag); }

    const imports::ImportTexts texts{"失败", "失败退出", "恢复失败退出"};
};

TEST_F(ShopFileBookingTest, ABookingThatFailsItsStockCheckEndsWithTheFileAsReceivedAndTheFlagDown) {
    product("螺丝", 0);
    writeSalesFile({{"XS00000001", "不认识", 1}});
    const QByteArray sent = bytesOf(file.path);
    SafetyCopy copy;
    ASSERT_TRUE(copy.take(file, *ReadFileAt(file.path)));
    stage();
    QFile::remove(file.path); // as an older reader would have left it
    const auto outcome = book([](db::Database& d) { d.exec("UPDATE 产品明细 SET 数量=数量-1"); }, copy);
    EXPECT_EQ(outcome, company::JournalOutcome::Ended);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(prompts.last(), "失败退出");
    EXPECT_EQ(flag(), "0");
    EXPECT_EQ(bytesOf(file.path), sent);
}

TEST_F(ShopFileBookingTest, AReceivedFileThatCannotBePutBackIsToldWithWhereItsSafetyCopyIs) {
    product("螺丝", 0);
    writeSalesFile({{"XS00000001", "不认识", 1}});
    const QByteArray sent = bytesOf(file.path);
    const QString elsewhere = programFolder() + QStringLiteral("/elsewhere.mdb");
    struct Case {
        const char* name;
        std::function<void()> meanwhile; // after the copy was taken
        QString told;                    // %1 the received file, %2 its safety copy
        QByteArray received;             // the received file's bytes afterwards; empty: none there
    };
    const std::vector<Case> cases{
        // Another file took the received file's name after the copy: it stays.
        {"another file in its place",
         [&] {
             writeBytes(elsewhere, "another");
             ASSERT_TRUE(QFile::remove(file.path));
             ASSERT_TRUE(QFile::rename(elsewhere, file.path));
         },
         QStringLiteral(
             "数据文件“%1”在读取后已被改动或替换，没有用安全副本覆盖它，接收的数据在安全副本“%2”中。"),
         "another"},
        // The file gone and its copy no longer what was read: nothing to put back from.
        {"the file gone, the copy changed",
         [&] {
             ASSERT_TRUE(QFile::remove(file.path));
             writeBytes(file.safetyPath, "changed");
         },
         QStringLiteral("接收的数据文件“%1”没能从安全副本恢复，它的安全副本在“%2”。"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file.path);
        writeBytes(file.path, sent);
        SafetyCopy copy;
        ASSERT_TRUE(copy.take(file, *ReadFileAt(file.path)));
        stage();
        c.meanwhile();
        const QByteArray safetyBytes = bytesOf(file.safetyPath);
        prompts.clear();
        programEnds = 0;
        const auto outcome = book([](db::Database& d) { d.exec("UPDATE 产品明细 SET 数量=数量-1"); }, copy);
        EXPECT_EQ(outcome, company::JournalOutcome::Ended);
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(prompts.texts(), (QStringList{c.told.arg(file.path, file.safetyPath), "失败退出"}));
        if (c.received.isEmpty())
            EXPECT_FALSE(QFile::exists(file.path));
        else
            EXPECT_EQ(bytesOf(file.path), c.received);
        EXPECT_EQ(bytesOf(file.safetyPath), safetyBytes);
        EXPECT_EQ(flag(), "0");
    }
}

TEST_F(ShopFileBookingTest, ABookingThatAgreesSetsTheFlagBackAndAWorkErrorRollsBack) {
    product("螺丝", 1);
    received("螺丝", 1);
    writeSalesFile({{"XS00000001", "螺丝", 1}});
    stage();
    SafetyCopy copy;
    EXPECT_EQ(book(
                  [](db::Database& d) {
                      d.exec("UPDATE 产品明细 SET 数量=5");
                      d.exec("UPDATE 没有 SET x=1");
                  },
                  copy),
              company::JournalOutcome::Ended);
    EXPECT_EQ(db().scalar("SELECT 数量 FROM 产品明细").toDouble(), 1);
    EXPECT_EQ(prompts.last(), "失败退出"); // the journal copy put back at once
    programEnds = 0;
    const auto outcome = book(
        [](db::Database& d) {
            d.exec("UPDATE 进货数据 SET 数量=2.35");
            d.exec("UPDATE 产品明细 SET 数量=2.35");
        },
        copy);
    EXPECT_EQ(outcome, company::JournalOutcome::Done);
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(programEnds, 0);
}

TEST_F(ShopFileBookingTest, TheFailurePathGoesOnBeforeAnyChangeAndPutsTheBooksBackAfter) {
    SafetyCopy copy;
    company::JournalledChange early;
    early.policy = imports::ImportJournal(texts);
    early.beforeCopy = [](db::Database& d) -> company::JournalStep {
        d.exec("UPDATE 没有 SET x=1");
        return company::JournalStep::go();
    };
    early.work = [](db::Database&) {};
    EXPECT_EQ(company::RunJournalled(db(), early), company::JournalOutcome::Failed);
    EXPECT_EQ(prompts.last(), "失败");
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(flag(), "1");

    product("螺丝", 1);
    const auto outcome = book([](db::Database& d) { d.exec("UPDATE 没有 SET x=1"); }, copy,
                              [](db::Database& d) { d.exec("UPDATE 产品明细 SET 数量=9"); });
    EXPECT_EQ(outcome, company::JournalOutcome::Ended);
    EXPECT_EQ(prompts.last(), "失败退出");
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(core::session().Db->scalar("SELECT 数量 FROM 产品明细").toDouble(), 1);
    EXPECT_EQ(flag(), "1");
}

} // namespace
