/*
 * Exercises RunGuardedChange on the 甲公司 fixture: each test runs a work function under the guard,
 * then reads back the product count, the 成功否 flag, the journal copy, the prompts shown and how
 * many times the program was ended. The expectations fix an order of steps: copy, flag to "0", the
 * work inside a transaction, commit, the optional ProductsToCheck callback, then the flag back to
 * "1". Database errors, failed checks and ChangeFailed roll back, show a message and end the
 * program with the flag left at "0", so the next start puts the copy back. A refusal, a failed
 * copy or an empty check leaves the flag at "1" and the program running.
 */
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/journal.h"
#include "core/session.h"
#include "tests/company/journal_fixture.h"
#include "tests/support/program_fixture.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

using namespace core;
using namespace company;
using company_tests::flag;

namespace {

// The product the fixture inserts with 数量 5, so every ProductsToCheck built here starts from a key
// that exists in 产品明细.
const ProductKey Screw{.name = QStringLiteral("螺丝")};

// Adds a second row, so a change that sticks takes products() from 1 to 2. It runs inside whatever
// transaction the guard has open on d.
void addNut(db::Database& d) {
    d.exec(QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES ('螺母', 1)"));
}

} // namespace

class GuardedChangeTest : public company_tests::JournalTest {
  protected:
    // Counts rows in the live company database. The fixture leaves exactly one row, 螺丝, before
    // each test.
    int products() { return db().scalar(QStringLiteral("SELECT count(*) FROM 产品明细")).toInt(); }
    // Opens the journal copy as a database of its own and counts its rows, which shows the state
    // captured before the change rather than after it.
    int journalProducts() {
        auto copy = db::Database::open(journalCopy(), QStringLiteral("384961"));
        return copy->scalar(QStringLiteral("SELECT count(*) FROM 产品明细")).toInt();
    }
};

// The check callback must see the work already committed and the flag still at "0". Only after the
// check does the guard raise the flag to "1".
TEST_F(GuardedChangeTest, CleanChangeIsWrittenAndCheckedWithTheFlagBackAtOne) {
    std::vector<ProductKey> checked;
    // Records the keys it is handed and returns Agrees, so the guard finishes with Done.
    ProductsToCheck check{{Screw}, [&](db::Database& d, const std::vector<ProductKey>& keys) {
                              EXPECT_FALSE(d.inTransaction()) << "the work is committed first";
                              EXPECT_EQ(flag(d), QStringLiteral("0"));
                              checked = keys;
                              return StockCheckResult::Agrees;
                          }};
    const auto outcome = RunGuardedChange(
        db(),
        [&](db::Database& d) {
            EXPECT_TRUE(d.inTransaction());
            addNut(d);
            // The work adds a key to check.keys. The expected checked.size() of 2 below shows that
            // the guard reads the keys only after the work has run, so the check gets both 螺丝 and
            // 螺母.
            check.keys.push_back(ProductKey{.name = QStringLiteral("螺母")}); // a product the work touched
        },
        check);
    EXPECT_EQ(outcome, GuardedChangeOutcome::Done);
    EXPECT_EQ(products(), 2);
    EXPECT_EQ(checked.size(), 2u);
    EXPECT_EQ(flag(db()), QStringLiteral("1"));
    EXPECT_EQ(journalProducts(), 1) << "the copy shows the database before the change";
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(programEnds, 0);
}

// The cases share one database, so each pass first restores the single 螺丝 row, the flag, the
// prompts and the end counter.
TEST_F(GuardedChangeTest, EachFailureEndsWithItsMessageAndTheFlagAtZero) {
    struct Case {
        const char* what;
        std::function<void(db::Database&)> work;
        StockCheckResult check;
        QString message;
        int productsAfter;
    };
    // Default texts, compared by value, so the cases follow whatever defaults GuardedChangeTexts
    // carries.
    const GuardedChangeTexts texts;
    const std::vector<Case> cases = {
        {"the work fails: rolled back",
         [](db::Database& d) {
             addNut(d);
             // The missing table makes this statement fail, and the addNut before it is rolled
             // back with it, leaving one product.
             d.exec(QStringLiteral("INSERT INTO 没有的表 VALUES (1)"));
         },
         StockCheckResult::Agrees, texts.workFailed, 1},
        {"an inner failure swallowed by the work: the rest of the work stays",
         [](db::Database& d) {
             try {
                 // The inner commit is never reached. The expected count of 2 means the inner
                 // rollback undoes only the DELETE and leaves the outer transaction usable for the
                 // addNut after the catch.
                 db::Transaction inner(d);
                 d.exec(QStringLiteral("DELETE FROM 产品明细"));
                 d.exec(QStringLiteral("INSERT INTO 没有的表 VALUES (1)"));
                 inner.commit();
             } catch (const db::DbError&) {
             }
             addNut(d);
         },
         StockCheckResult::Agrees, QString(), 2},
        {"the figures disagree", addNut, StockCheckResult::Differs, texts.fatal, 2},
        {"the rebuild inside the check fails", addNut, StockCheckResult::RebuildFailed,
         QStringLiteral("操作失败!本系统将自动退出,请重新登陆后再试一次！"), 2},
    };
    for (const Case& c : cases) {
        // Removes a nut left by an earlier case, so each case starts from the single 螺丝 row.
        db().exec(QStringLiteral("DELETE FROM 产品明细 WHERE 产品名称='螺母'"));
        // The ending cases leave the flag at "0", so it is raised before each run.
        ASSERT_TRUE(SetModifyFlag(QStringLiteral("1")));
        prompts.clear();
        programEnds = 0;
        const auto outcome = RunGuardedChange(
            db(), c.work, {{Screw}, [&](db::Database&, const std::vector<ProductKey>&) { return c.check; }});
        EXPECT_EQ(products(), c.productsAfter) << c.what;
        // An empty message marks the case that must finish like a clean change.
        if (c.message.isEmpty()) {
            EXPECT_EQ(outcome, GuardedChangeOutcome::Done) << c.what;
            EXPECT_TRUE(prompts.shown().empty()) << c.what;
            EXPECT_EQ(flag(db()), QStringLiteral("1")) << c.what;
            continue;
        }
        EXPECT_EQ(outcome, GuardedChangeOutcome::Ended) << c.what;
        EXPECT_EQ(programEnds, 1) << c.what;
        EXPECT_EQ(prompts.texts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error) << c.what;
        EXPECT_EQ(flag(db()), QStringLiteral("0")) << c.what << ": the next start puts the copy back";
    }
}

// ChangeRefused rolls the work back, returns the flag to "1" and shows the refusal with the error
// icon, but does not end the program.
TEST_F(GuardedChangeTest, ARefusedWorkIsRolledBackAndTheFlagGoesBackWithoutAnEnd) {
    const auto outcome = RunGuardedChange(db(), [](db::Database& d) {
        addNut(d);
        throw ChangeRefused{QStringLiteral("不能选入")};
    });
    EXPECT_EQ(outcome, GuardedChangeOutcome::Refused);
    EXPECT_EQ(products(), 1);
    EXPECT_EQ(flag(db()), QStringLiteral("1"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("不能选入")});
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
    EXPECT_EQ(programEnds, 0);

    // A work that fails with its own words ends the program with them.
    prompts.clear();
    // ChangeFailed also rolls back, but leaves the flag at "0" and ends the program after showing
    // its own text.
    EXPECT_EQ(RunGuardedChange(db(),
                               [](db::Database& d) {
                                   addNut(d);
                                   throw ChangeFailed{QStringLiteral("自己的话")};
                               }),
              GuardedChangeOutcome::Ended);
    EXPECT_EQ(products(), 1);
    EXPECT_EQ(flag(db()), QStringLiteral("0"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("自己的话")});
    EXPECT_EQ(programEnds, 1);
}

// The copy fails here, so the guard must stop before it runs the work or touches the flag.
TEST_F(GuardedChangeTest, FailedCopyWritesNothingAndLeavesTheFlag) {
    // A file where the journal folder should be: the copy cannot be made.
    QFile::remove(journalCopy());
    QDir(JournalFolder()).removeRecursively();
    QFile blocker(JournalFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    bool ran = false;
    EXPECT_EQ(RunGuardedChange(db(), [&](db::Database&) { ran = true; }), GuardedChangeOutcome::BackupFailed);
    EXPECT_FALSE(ran);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("修改数据失败，请重登陆本系统后再试一次！")});
    // Unlike every other failure in this file, the failed-copy box has no icon.
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::None);
    EXPECT_EQ(flag(db()), QStringLiteral("1"));
    EXPECT_EQ(programEnds, 0);

    // The caller's own words, or none.
    prompts.clear();
    // With backupFailed cleared, the outcome is still BackupFailed, but nothing is shown.
    GuardedChangeTexts quiet;
    quiet.backupFailed.clear();
    // The blocker file is still in place, so this run fails the same way. The {} passes no
    // products to check.
    EXPECT_EQ(RunGuardedChange(db(), addNut, {}, quiet), GuardedChangeOutcome::BackupFailed);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(products(), 1);
}

TEST_F(GuardedChangeTest, FlagThatCannotBeSetEndsBeforeTheWork) {
    // Without the flag table the flag cannot be lowered, so the guard must end with the fatal text
    // before the work runs.
    db().dropTable(QStringLiteral("修改数据成功否"));
    bool ran = false;
    EXPECT_EQ(RunGuardedChange(db(), [&](db::Database&) { ran = true; }), GuardedChangeOutcome::Ended);
    EXPECT_FALSE(ran);
    EXPECT_EQ(prompts.texts(), QStringList{GuardedChangeTexts().fatal});
    EXPECT_EQ(programEnds, 1);
}

// An exception that is neither a database error nor a change exception is rethrown to the caller.
// The work is rolled back first, and the flag stays at "0".
TEST_F(GuardedChangeTest, OtherExceptionsRollBackAndReachTheCaller) {
    const auto failing = [](db::Database& d) {
        addNut(d);
        throw std::runtime_error("no database error");
    };
    EXPECT_THROW((void)RunGuardedChange(db(), failing), std::runtime_error);
    EXPECT_EQ(products(), 1);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(flag(db()), QStringLiteral("0"));
    // Products to check without a check is a fault of the caller, found before the flag goes back.
    const ProductsToCheck unchecked{{Screw}, {}};
    EXPECT_THROW((void)RunGuardedChange(db(), addNut, unchecked), std::logic_error);
}
