// The one change under the crash journal (company/journal.h): each step and each ending, on a real company
// file with its journal copy and flag.
#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/journal.h"
#include "core/session.h"
#include "platform/db/db_error.h"
#include "tests/company/journal_fixture.h"

#include <QDir>
#include <QFile>

using namespace company;
using company_tests::flag;

namespace {

// Seven distinct short texts for the message slots, so prompts.texts() shows which slot each case
// reached.
const JournalTexts Texts{QStringLiteral("复制失败"), QStringLiteral("置零失败"),
                         QStringLiteral("置一失败"), QStringLiteral("出错退出"),
                         QStringLiteral("恢复失败"), QStringLiteral("磁盘满"),
                         QStringLiteral("出错"),     false};

// Builds a policy from the two failure choices and from whether an error before the flag ends the
// program. With the defaults it is EndFlagDown.
JournalPolicy policy(AfterCopyFailure copy = AfterCopyFailure::GoOn,
                     AfterDatabaseError error = AfterDatabaseError::EndFlagDown, bool endBeforeFlag = false) {
    JournalPolicy p{copy, error, Texts};
    p.texts.endWhenFailedBeforeFlag = endBeforeFlag;
    return p;
}
const JournalPolicy EndFlagDown = policy();
const JournalPolicy RestoreAtOnce = policy(AfterCopyFailure::GoOn, AfterDatabaseError::RestoreAtOnce);
// RestoreAtOnce, plus ending the program for an error met before the flag goes down, as
// ErrorBeforeTheFlagEndsWhereThePolicySays checks.
const JournalPolicy RestoreOrEnd = policy(AfterCopyFailure::GoOn, AfterDatabaseError::RestoreAtOnce, true);

void addNut(db::Database& d) {
    // Inserts 螺母, the second name expected in productsAfter whenever the work sticks.
    d.exec(QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES ('螺母', 0.7)"));
}
void failingStatement(db::Database& d) {
    // Fails on a missing table, which raises the database error that each policy reacts to.
    d.exec(QStringLiteral("UPDATE 没有的表 SET 数量=2.35"));
}
// The engine's own full disk: the file may not grow past its pages.
void fillTheDisk(db::Database& d) {
    // SQLite's max_page_count is capped at the current page_count. Then 2000 rows of 300
    // characters each are inserted, so an insert runs out of pages and the database reports itself
    // full well before the loop ends.
    d.exec(QStringLiteral("PRAGMA max_page_count=%1")
               .arg(d.scalar(QStringLiteral("PRAGMA page_count")).toInt()));
    for (int i = 0; i < 2000; ++i)
        d.exec(QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES (?, 0.1)"),
               {QString(300, u'满')});
}
// A file where the journal folder belongs: the copy cannot be made.
void blockTheJournal() {
    QDir(JournalFolder()).removeRecursively();
    QFile blocker(JournalFolder());
    // The file stays in place after the function returns. A test that needs the folder again
    // removes it itself, as the ReadOnly bracket test does.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}
void dropTheFlag(db::Database& d) {
    d.dropTable(QStringLiteral("修改数据成功否"));
}
// Wraps a step so it runs on the database and then gives a fixed answer, go by default. Cases use
// it to put a side effect at one chosen point of the journal.
JournalQuestion after(const std::function<void(db::Database&)>& step,
                      JournalStep answer = JournalStep::go()) {
    return [step, answer](db::Database& d) {
        step(d);
        return answer;
    };
}
// A question that has no side effect and only gives its answer.
JournalQuestion answer(JournalStep a) {
    return after([](db::Database&) {}, a);
}
const QString Refusal = QStringLiteral("不能接收");

// One row of the parameterised test. arrange edits the default change; the other fields say what
// RunJournalled must return, show, leave in the flag and leave in 产品明细.
struct Case {
    const char* name;
    JournalPolicy policy;
    std::function<void(JournalledChange&)> arrange; // the work adds 螺母 unless arranged otherwise
    JournalOutcome outcome;
    QStringList told; // in order
    QString flagAfter;
    QStringList productsAfter;
    // False for the cases that stop or fail before the work is called.
    bool workRan = true;
};

const Case Cases[] = {
    {"Done", EndFlagDown, [](JournalledChange&) {}, JournalOutcome::Done, {}, "1", {"螺丝", "螺母"}},

    // A failed copy: nothing written, the flag untouched; what follows is the policy's.
    {"CopyFailsAndTheCallerDecides",
     EndFlagDown,
     [](JournalledChange&) { blockTheJournal(); },
     JournalOutcome::CopyFailed,
     {"复制失败"},
     "1",
     {"螺丝"},
     false},
    {"CopyFailsAndOneChangeIsRefused",
     policy(AfterCopyFailure::ReadOnly),
     [](JournalledChange&) { blockTheJournal(); },
     JournalOutcome::CopyFailed,
     {"复制失败"},
     "1",
     {"螺丝"},
     false},
    {"CopyFailsAndTheProgramEnds",
     policy(AfterCopyFailure::EndProgram),
     [](JournalledChange&) { blockTheJournal(); },
     JournalOutcome::Ended,
     {"复制失败"},
     "1",
     {"螺丝"},
     false},
    {"CopyFailsSilently",
     [] {
         // With copyFailed cleared, the outcome is still CopyFailed, but no message is shown.
         JournalPolicy p = EndFlagDown;
         p.texts.copyFailed.clear();
         return p;
     }(),
     [](JournalledChange&) { blockTheJournal(); },
     JournalOutcome::CopyFailed,
     {},
     "1",
     {"螺丝"},
     false},

    {"FlagDownFails",
     EndFlagDown,
     [](JournalledChange& c) { c.afterCopy = after(dropTheFlag); },
     JournalOutcome::Ended,
     {"置零失败"},
     "",
     {"螺丝"},
     false},

    // Stops: before the copy, before the flag, while the flag is down.
    {"StoppedBeforeTheCopy",
     EndFlagDown,
     [](JournalledChange& c) {
         // afterCopy is made to throw, so a stop at beforeCopy must end the run before the copy
         // step is ever asked.
         c.beforeCopy = answer(JournalStep::stop(Refusal));
         c.afterCopy = [](db::Database&) -> JournalStep {
             throw std::logic_error("no copy step after a stop");
         };
     },
     JournalOutcome::Stopped,
     {Refusal},
     "1",
     {"螺丝"},
     false},
    {"StoppedBeforeTheFlag",
     EndFlagDown,
     [](JournalledChange& c) { c.afterCopy = answer(JournalStep::stop()); },
     JournalOutcome::Stopped,
     {},
     "1",
     {"螺丝"},
     false},
    {"StoppedWhileTheFlagIsDownSetsItBack",
     EndFlagDown,
     [](JournalledChange& c) { c.whileFlagDown = after(addNut, JournalStep::stop(Refusal)); },
     JournalOutcome::Stopped,
     {Refusal},
     "1",
     {"螺丝", "螺母"},
     false},
    {"StoppedWhileTheFlagIsDownKeepsItForTheOuterBracket",
     EndFlagDown,
     [](JournalledChange& c) {
         // keepFlagWhenStopped leaves the flag at "0" for a bracket opened outside this change, as
         // flagAfter "0" shows.
         c.whileFlagDown = answer(JournalStep::stop());
         c.keepFlagWhenStopped = true;
     },
     JournalOutcome::Stopped,
     {},
     "0",
     {"螺丝"},
     false},
    {"AFlagThatCannotGoBackEndsBeforeTheRefusalIsTold",
     EndFlagDown,
     [](JournalledChange& c) { c.whileFlagDown = after(dropTheFlag, JournalStep::stop(Refusal)); },
     JournalOutcome::Ended,
     {"置一失败"},
     "",
     {"螺丝"},
     false},
    {"AStepThatEndedTheProgram",
     EndFlagDown,
     [](JournalledChange& c) { c.whileFlagDown = answer(JournalStep::ended()); },
     JournalOutcome::Ended,
     {},
     "0",
     {"螺丝"},
     false},

    // The work's own endings.
    {"Refused",
     EndFlagDown,
     [](JournalledChange& c) {
         // The nut is written before the refusal. productsAfter shows it rolled back.
         c.work = [](db::Database& d) {
             addNut(d);
             throw ChangeRefused{Refusal};
         };
     },
     JournalOutcome::Refused,
     {Refusal},
     "1",
     {"螺丝"}},
    {"Failed",
     EndFlagDown,
     [](JournalledChange& c) {
         // The work's own failure ends the program with its text and leaves the flag at "0".
         c.work = [](db::Database& d) {
             addNut(d);
             throw ChangeFailed{QStringLiteral("自己的话")};
         };
     },
     JournalOutcome::Ended,
     {"自己的话"},
     "0",
     {"螺丝"}},

    // A database error under each policy.
    {"ErrorEndsWithTheFlagDown",
     EndFlagDown,
     [](JournalledChange& c) {
         // Under EndFlagDown a database error rolls the work back and ends with the flag at "0",
         // leaving the restore to the next start.
         c.work = [](db::Database& d) {
             addNut(d);
             failingStatement(d);
         };
     },
     JournalOutcome::Ended,
     {"出错退出"},
     "0",
     {"螺丝"}},
    {"AFullDiskIsToldFirst",
     EndFlagDown,
     [](JournalledChange& c) { c.work = fillTheDisk; },
     JournalOutcome::Ended,
     {"磁盘满", "出错退出"},
     "0",
     {"螺丝"}},
    {"ErrorPutsTheCopyBackAtOnce",
     RestoreAtOnce,
     [](JournalledChange& c) {
         // Only putting the copy back can remove a row committed here, and productsAfter with 螺丝
         // alone shows that it was put back.
         c.whileFlagDown = after(addNut); // committed with the flag at "0"
         c.work = failingStatement;
     },
     JournalOutcome::Ended,
     {"出错退出"},
     "1",
     {"螺丝"}},
    {"AFullDiskIsToldBeforeTheCopyGoesBack",
     RestoreAtOnce,
     [](JournalledChange& c) {
         // The disk-full message still comes before the ending's message and before the copy goes
         // back, and the flag ends at "1".
         c.whileFlagDown = after(addNut);
         c.work = fillTheDisk;
     },
     JournalOutcome::Ended,
     {"磁盘满", "出错退出"},
     "1",
     {"螺丝"}},
    {"ACopyThatCannotGoBackLeavesTheFlagDown",
     RestoreAtOnce,
     [](JournalledChange& c) {
         // Removing the journal folder after the nut is committed leaves nothing to put back. So
         // RestoreFailedText and the restore-failed slot are both shown, and the nut and the
         // lowered flag remain.
         c.whileFlagDown = after([](db::Database& d) {
             addNut(d);
             QDir(JournalFolder()).removeRecursively();
         });
         c.work = failingStatement;
     },
     JournalOutcome::Ended,
     {RestoreFailedText, "恢复失败"},
     "0",
     {"螺丝", "螺母"}},
    {"ErrorBeforeTheFlagIsToldAndTheProgramGoesOn",
     RestoreAtOnce,
     [](JournalledChange& c) { c.afterCopy = after(failingStatement); },
     JournalOutcome::Failed,
     {"出错"},
     "1",
     {"螺丝"},
     false},
    {"ErrorBeforeTheFlagEndsWhereThePolicySays",
     RestoreOrEnd,
     [](JournalledChange& c) { c.beforeCopy = after(failingStatement); },
     JournalOutcome::Ended,
     {"出错"},
     "1",
     {"螺丝"},
     false},
    {"ErrorWithTheFlagDownUnderRestoreOrEnd",
     RestoreOrEnd,
     [](JournalledChange& c) { c.work = failingStatement; },
     JournalOutcome::Ended,
     {"出错退出"},
     "1",
     {"螺丝"}},

    // The checks before and after the commit.
    {"CheckBeforeTheCommitRollsBack",
     EndFlagDown,
     [](JournalledChange& c) {
         // Runs inside the transaction. Returning a text rolls the work back and ends with that
         // text, and the throwing afterCommit shows that the later check is then skipped.
         c.beforeCommit = [](db::Database& d) -> std::optional<QString> {
             EXPECT_TRUE(d.inTransaction());
             return QStringLiteral("空的分类");
         };
         c.afterCommit = [](db::Database&) -> std::optional<QString> { throw std::logic_error("not after"); };
     },
     JournalOutcome::Ended,
     {"空的分类"},
     "0",
     {"螺丝"}},
    {"CheckAfterTheCommitKeepsTheWorkForTheNextStart",
     EndFlagDown,
     [](JournalledChange& c) {
         // Runs after the commit, so a failing check keeps the nut and leaves the flag at "0" for
         // the next start.
         c.afterCommit = [](db::Database& d) -> std::optional<QString> {
             EXPECT_FALSE(d.inTransaction());
             return QStringLiteral("对不上");
         };
     },
     JournalOutcome::Ended,
     {"对不上"},
     "0",
     {"螺丝", "螺母"}},
    {"ChecksThatPass",
     EndFlagDown,
     [](JournalledChange& c) {
         // Empty optionals mean both checks pass.
         c.beforeCommit = [](db::Database&) { return std::optional<QString>(); };
         c.afterCommit = [](db::Database&) { return std::optional<QString>(); };
     },
     JournalOutcome::Done,
     {},
     "1",
     {"螺丝", "螺母"}},
};

// Runs each row of Cases on the fixture company. products() lists names ordered by rowid, and
// productsAfter is compared in that order.
class RunJournalledTest : public company_tests::JournalTest, public testing::WithParamInterface<Case> {
  protected:
    QStringList products() {
        return db().column(QStringLiteral("SELECT 产品名称 FROM 产品明细 ORDER BY rowid"));
    }
};

TEST_P(RunJournalledTest, EachStepAndEnding) {
    const Case& c = GetParam();
    bool ran = false;
    int releasedAfterPrompts = -1; // how many messages were shown when the caller's holds were let go
    JournalledChange change;
    change.policy = c.policy;
    change.work = addNut;
    // Records how many prompts had been shown when release ran, so the order of release against
    // the messages can be checked.
    change.release = [&] { releasedAfterPrompts = static_cast<int>(prompts.shown().size()); };
    c.arrange(change);
    // The arranged work is copied out before being wrapped, so the wrapper calls the case's work
    // and not itself.
    const auto work = change.work;
    change.work = [&](db::Database& d) {
        ran = true;
        work(d);
    };

    EXPECT_EQ(RunJournalled(db(), change), c.outcome);
    EXPECT_EQ(ran, c.workRan);
    EXPECT_EQ(prompts.texts(), c.told);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(ReadModifyFlag(QStringLiteral("修改数据成功否")), c.flagAfter);
    EXPECT_EQ(products(), c.productsAfter);
    const bool ended = c.outcome == JournalOutcome::Ended;
    // Only an ending that showed something counts as a program end. AStepThatEndedTheProgram ends
    // with no text and no call.
    EXPECT_EQ(programEnds, ended && !c.told.isEmpty() ? 1 : 0);
    if (!prompts.shown().empty()) {
        // A plain box for the failed copy; every other message with the error icon.
        const bool copyBox =
            c.outcome == JournalOutcome::CopyFailed || (ended && !ran && c.told == QStringList{"复制失败"});
        EXPECT_EQ(prompts.shown().front().icon, copyBox ? prompts::Icon::None : prompts::Icon::Error);
        EXPECT_EQ(prompts.shown().back().icon, copyBox ? prompts::Icon::None : prompts::Icon::Error);
    }
    // The caller's holds go before the ending's own message and before the copy is put back; a full disk
    // is told before them, and an end after a failed copy has no message of its own.
    if (ended && !c.told.isEmpty()) {
        const bool copyEnd = c.told == QStringList{"复制失败"};
        // Prompts expected when release runs: every told text except the ending's own, less the
        // restore failure shown afterwards, plus the copy message for an end after a failed copy.
        // AFullDiskIsToldFirst gives 2 - 1 = 1, and ACopyThatCannotGoBackLeavesTheFlagDown gives 2
        // - 1 - 1 = 0.
        const int expected = static_cast<int>(c.told.size()) - 1 -
                             (c.told.contains(RestoreFailedText) ? 1 : 0) + (copyEnd ? 1 : 0);
        EXPECT_EQ(releasedAfterPrompts, expected);
    } else if (c.outcome != JournalOutcome::Failed) {
        EXPECT_EQ(releasedAfterPrompts, -1) << "nothing is let go while the program goes on";
    }
}

// Names each instance after its case, so a failing row is reported by name.
INSTANTIATE_TEST_SUITE_P(Journal, RunJournalledTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

class JournalHoldTest : public company_tests::JournalTest {};

// What the work reads through is made before the transaction and let go once the transaction has ended,
// whichever way it ends.
TEST_F(JournalHoldTest, TheHolderMadeBeforeTheTransactionIsLetGoAfterIt) {
    // Its destructor records when the hold is dropped and expects the transaction to have ended by
    // then.
    struct Holder {
        db::Database& d;
        std::vector<QString>& events;
        ~Holder() {
            EXPECT_FALSE(d.inTransaction()) << "let go after the transaction";
            events.push_back(QStringLiteral("let go"));
        }
    };
    // Runs once succeeding and once failing. The flag is set to "1" before each run so that both
    // start alike.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        ASSERT_TRUE(SetModifyFlag(QStringLiteral("1")));
        std::vector<QString> events;
        JournalledChange change;
        change.policy = EndFlagDown;
        change.beforeTransaction = [&](db::Database& d) {
            EXPECT_FALSE(d.inTransaction());
            events.push_back(QStringLiteral("made"));
            // The Holder's destructor records the moment RunJournalled lets go of the returned
            // pointer.
            return std::shared_ptr<Holder>(new Holder{d, events});
        };
        change.work = [&](db::Database& d) {
            EXPECT_TRUE(d.inTransaction());
            events.push_back(QStringLiteral("work"));
            if (fails) failingStatement(d);
        };
        change.afterCommit = [&](db::Database&) {
            events.push_back(QStringLiteral("checked"));
            return std::optional<QString>();
        };
        change.release = [&] { events.push_back(QStringLiteral("released")); };
        EXPECT_EQ(RunJournalled(db(), change), fails ? JournalOutcome::Ended : JournalOutcome::Done);
        // Either way the holder goes first: it is followed by the afterCommit check on success and
        // by release on failure.
        EXPECT_EQ(events, fails ? (std::vector<QString>{"made", "work", "let go", "released"})
                                : (std::vector<QString>{"made", "work", "let go", "checked"}));
    }
}

// A bracket held open across calls: a window's activation and close.
TEST_F(JournalHoldTest, ABracketHeldOpenClosesAfterItsLastStepsOrEndsWithTheirWords) {
    // One way to close: the last steps run at close, then whether close succeeds, what is shown
    // and the flag left behind.
    struct Close {
        const char* what;
        JournalCheck lastSteps;
        bool closed;
        QStringList told;
        QString flagAfter;
    };
    const Close closes[] = {
        {"clean",
         [](db::Database& d) {
             // The fixture has no row with 数量 0, so this deletes nothing. It only shows that last
             // steps that succeed let the bracket close.
             d.exec(QStringLiteral("DELETE FROM 产品明细 WHERE 数量=0"));
             return std::optional<QString>();
         },
         true,
         {},
         "1"},
        {"no last steps", {}, true, {}, "1"},
        {"damage found",
         [](db::Database&) { return std::optional<QString>(QStringLiteral("坏行")); },
         false,
         {"坏行"},
         "0"},
        {"a database error",
         [](db::Database& d) -> std::optional<QString> {
             // A database error in the last steps ends the program with the error-and-end text and
             // leaves the flag at "0".
             failingStatement(d);
             return std::nullopt;
         },
         false,
         {"出错退出"},
         "0"},
    };
    for (const Close& c : closes) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        programEnds = 0;
        // open() makes the copy and lowers the flag, and the flag stays at "0" until close().
        JournalBracket bracket(EndFlagDown);
        ASSERT_TRUE(bracket.open());
        EXPECT_TRUE(bracket.copied());
        EXPECT_EQ(flag(db()), QStringLiteral("0"));
        EXPECT_EQ(bracket.close(c.lastSteps), c.closed);
        EXPECT_EQ(prompts.texts(), c.told);
        EXPECT_EQ(programEnds, c.closed ? 0 : 1);
        EXPECT_EQ(flag(db()), c.flagAfter);
    }

    // A flag that cannot go back at the close ends with its own words.
    prompts.clear();
    JournalBracket bracket(EndFlagDown);
    ASSERT_TRUE(bracket.open());
    // With the flag table gone, close() cannot raise the flag and ends with the flag-up text.
    dropTheFlag(db());
    EXPECT_FALSE(bracket.close());
    EXPECT_EQ(prompts.texts(), QStringList{"置一失败"});

    // A ReadOnly bracket whose copy failed refuses each change with the copy's message, until a copy
    // succeeds.
    prompts.clear();
    // Opening with the journal blocked fails, and mayChange() then refuses, which accounts for the
    // two copy messages. Once the blocker is removed, copy() succeeds without a message and allows
    // changes.
    blockTheJournal();
    JournalBracket readOnly(policy(AfterCopyFailure::ReadOnly));
    EXPECT_FALSE(readOnly.open());
    EXPECT_FALSE(readOnly.mayChange());
    QFile::remove(JournalFolder());
    EXPECT_FALSE(readOnly.copied());
    EXPECT_TRUE(readOnly.copy());
    EXPECT_TRUE(readOnly.mayChange());
    EXPECT_EQ(prompts.texts(), (QStringList{"复制失败", "复制失败"}));
}

TEST_F(JournalHoldTest, TheFlagSetBackAfterAChangeMadeWithoutACopy) {
    // FlagUpOrEnd raises a lowered flag and returns true. Without the flag table it shows the
    // given text, ends the program and returns false.
    ASSERT_TRUE(SetModifyFlag(QStringLiteral("0")));
    EXPECT_TRUE(FlagUpOrEnd(QStringLiteral("添加失败")));
    EXPECT_EQ(flag(db()), QStringLiteral("1"));
    dropTheFlag(db());
    EXPECT_FALSE(FlagUpOrEnd(QStringLiteral("添加失败")));
    EXPECT_EQ(prompts.texts(), QStringList{"添加失败"});
    EXPECT_EQ(programEnds, 1);
}

} // namespace
