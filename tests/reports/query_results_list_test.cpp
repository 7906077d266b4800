// The results window over lists longer than the pages it reads: what a user reaches with Ctrl+End, a
// header click and the 升序/降序 buttons is the whole list in the order asked for.
#include "core/hand_over.h"
#include "core/schema_names.h"
#include "core/session.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "reports/query_building.h"
#include "reports/query_results_window.h"
#include "tests/support/held_count.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screenshot.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace reports;

namespace {

class QueryResultsListTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲"), core::CommercialKind);
    }
    db::Database& db() { return *core::session().Db; }

    // `n` stock-out lines numbered 000001 on; 产品名称 (indexed) and 购货单位 (not indexed) repeat, the
    // customers in mixed letter case.
    void addLines(int n) {
        db().exec(QStringLiteral(
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < ?) "
                      "INSERT INTO 发出存货 (一级类型,二级类型,三级类型,四级类型,五级类型,出货单号,购货单位,"
                      "产品名称,规格型号,单位,数量,单价,总价,发货日期,仓库名称,门店编号) "
                      "SELECT '五金',' ',' ',' ',' ',printf('%06d', i), "
                      "CASE i % 3 WHEN 0 THEN 'shop' WHEN 1 THEN 'Shop' ELSE '商店' END || (i % 11), "
                      "'产品' || (i % 37),'规格','个',0.7,2.35,1.65,'2026-12-01','主仓库',' ' FROM n"),
                  {n});
    }
    // Every line of the stock-out table, as the 所有数据 option of the condition dialog asks for them.
    void handOverAllLines() {
        QueryRequest r;
        r.table = core::tables::StockOutLines;
        r.option = PeriodOption::All;
        const BuiltQuery q = buildQuery(db(), r);
        ASSERT_TRUE(q.ok());
        core::handOver().QueryTable = q.parts.table;
        core::handOver().QueryParts = q.parts;
    }
    // The numbers of the lines in an order of the table's columns.
    QStringList numbersInOrder(const QString& order) {
        return db().column(QStringLiteral("SELECT 出货单号 FROM 发出存货 ORDER BY ") + order);
    }
    static QStringList numbersShown(ui::DataGrid& g) {
        QStringList out;
        const int c = g.fieldColumn(QStringLiteral("出货单号"));
        for (int r = 0; r < g.rowCount(); ++r)
            out << g.text(r, c);
        return out;
    }
    static QString currentNumber(ui::DataGrid& g) {
        return g.currentText(g.fieldColumn(QStringLiteral("出货单号")));
    }
    static void pressCtrl(ui::DataGrid& g, Qt::Key key) { QTest::keyClick(&g, key, Qt::ControlModifier); }
    // A list Ctrl+End opened at its end without counting gets its count from the background a moment later.
    static void awaitCount(ui::DataGrid& g) {
        if (!g.recordset().countRunning()) return;
        g.recordset().countDone().waitForFinished();
        QTRY_VERIFY_WITH_TIMEOUT(!g.recordset().countPending(), 5000);
    }
    static void pressCtrlEndAndAwaitCount(ui::DataGrid& g) {
        pressCtrl(g, Qt::Key_End);
        awaitCount(g);
    }
    static void clickHeader(ui::DataGrid& g, const QString& field) {
        QHeaderView* h = g.horizontalHeader();
        const int c = g.fieldColumn(field);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
    static void clickCell(ui::DataGrid& g, int row, const QString& field) {
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                          g.visualRect(g.model()->index(row, g.fieldColumn(field))).center());
    }
    static void clickButton(QueryResultsWindow& w, const QString& key) {
        QTest::mouseClick(w.Toolbar1->widgetForAction(w.Toolbar1->button(key)), Qt::LeftButton);
    }
};

TEST_F(QueryResultsListTest, CtrlEndAndCtrlHomeReachTheEndsOfListsOfAnyLength) {
    // Around the page of 200 rows the list reads at a time.
    for (const int n : {1, 3, 200, 201, 450}) {
        SCOPED_TRACE(n);
        db().exec(QStringLiteral("DELETE FROM 发出存货"));
        addLines(n);
        handOverAllLines();
        const QStringList expected = numbersInOrder(QStringLiteral("rowid"));
        bool shown = false;
        modals.on(QStringLiteral("Form31"), [&](QDialog& dlg) {
            shown = true;
            auto& g = *static_cast<QueryResultsWindow&>(dlg).DBGrid1;
            EXPECT_EQ(g.currentRow(), 0);
            EXPECT_EQ(currentNumber(g), expected.first());
            pressCtrlEndAndAwaitCount(g);
            EXPECT_EQ(g.currentRow(), n - 1);
            EXPECT_EQ(currentNumber(g), expected.last());
            pressCtrl(g, Qt::Key_Home);
            EXPECT_EQ(g.currentRow(), 0);
            EXPECT_EQ(numbersShown(g), expected);
        });
        ShowQueryResults(nullptr);
        modals.off(QStringLiteral("Form31"));
        EXPECT_TRUE(shown);
    }
    EXPECT_TRUE(prompts.shown().empty());
    // No line: the message, and no window stays.
    db().exec(QStringLiteral("DELETE FROM 发出存货"));
    handOverAllLines();
    ShowQueryResults(nullptr);
    EXPECT_EQ(prompts.last(), QStringLiteral("没有数据！"));
    EXPECT_EQ(modals.opened().count(QStringLiteral("Form31")), 5);
}

TEST_F(QueryResultsListTest, OneCtrlEndAfterAHeaderClickReachesTheLastLineOfTheSortedList) {
    addLines(450);
    handOverAllLines();
    modals.on(QStringLiteral("Form31"), [&](QDialog& dlg) {
        auto& g = *static_cast<QueryResultsWindow&>(dlg).DBGrid1;
        struct Step {
            const char* order; // what the click sorts by
            int lines;         // Ctrl+End then Ctrl+Home, or lines stepped down from the first
        };
        for (const Step& s : {Step{"产品名称 ASC, rowid", 0}, Step{"产品名称 DESC, rowid", 0},
                              Step{"产品名称 ASC, rowid", 250}}) {
            SCOPED_TRACE(s.order);
            clickHeader(g, QStringLiteral("产品名称"));
            const QStringList expected = numbersInOrder(QString::fromUtf8(s.order));
            EXPECT_EQ(g.currentRow(), 0);
            EXPECT_EQ(currentNumber(g), expected.first());
            if (s.lines > 0) {
                for (int i = 0; i < s.lines; ++i)
                    QTest::keyClick(&g, Qt::Key_Down);
                EXPECT_EQ(currentNumber(g), expected.at(s.lines));
            }
            pressCtrlEndAndAwaitCount(g);
            EXPECT_EQ(g.currentRow(), 449);
            EXPECT_EQ(currentNumber(g), expected.last());
            EXPECT_EQ(numbersShown(g), expected);
            pressCtrl(g, Qt::Key_Home);
        }
    });
    ShowQueryResults(nullptr);
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form31")});
}

TEST_F(QueryResultsListTest, ASortDoesNotCountTheLinesAgainUnlessTheyChanged) {
    addLines(450);
    handOverAllLines();
    int counts = 0;
    db().setStatementObserver([&](const QString& sql) {
        if (sql.contains(QStringLiteral("count("), Qt::CaseInsensitive)) ++counts;
    });
    modals.on(QStringLiteral("Form31"), [&](QDialog& dlg) {
        auto& w = static_cast<QueryResultsWindow&>(dlg);
        auto& g = *w.DBGrid1;
        pressCtrlEndAndAwaitCount(g);
        EXPECT_EQ(g.currentRow(), 449);
        struct Step {
            const char* name;
            std::function<void()> sort;
            const char* order; // the order the lines are then shown in
            bool added;        // a line was added by another statement before the sort
        };
        const Step steps[] = {
            {"header click", [&] { clickHeader(g, QStringLiteral("产品名称")); }, "产品名称 ASC, rowid",
             false},
            {"header click again", [&] { clickHeader(g, QStringLiteral("产品名称")); },
             "产品名称 DESC, rowid", false},
            {"升序 on another column",
             [&] {
                 clickCell(g, 0, QStringLiteral("购货单位"));
                 clickButton(w, QStringLiteral("Menu_Bof"));
             },
             "购货单位 ASC, rowid", false},
            {"a header click after a line came", [&] { clickHeader(g, QStringLiteral("产品名称")); },
             "产品名称 ASC, rowid", true},
        };
        int lines = 450;
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            if (s.added) {
                db().exec(QStringLiteral("INSERT INTO 发出存货 (一级类型,二级类型,三级类型,四级类型,五级类型,"
                                         "出货单号,购货单位,产品名称,规格型号,单位,数量,单价,总价,发货日期,"
                                         "仓库名称,门店编号) VALUES ('五金',' ',' ',' ',' ','999999','Shop1',"
                                         "'产品0','规格','个',0.1,2.35,0.24,'2026-12-01','主仓库',' ')"));
                ++lines;
            }
            counts = 0;
            s.sort();
            // The count is carried across the sort unless the lines changed; then it is made again, in the
            // background, while Ctrl+End reads the last page alone.
            EXPECT_EQ(g.recordset().countKnown(), !s.added);
            pressCtrl(g, Qt::Key_End);
            const QStringList expected = numbersInOrder(QString::fromUtf8(s.order));
            EXPECT_EQ(currentNumber(g), expected.last());
            awaitCount(g);
            EXPECT_EQ(g.currentRow(), lines - 1);
            EXPECT_EQ(g.knownRowCount(), lines);
            EXPECT_EQ(counts, 0);
            pressCtrl(g, Qt::Key_Home);
            EXPECT_EQ(currentNumber(g), expected.first());
        }
    });
    ShowQueryResults(nullptr);
    db().setStatementObserver({});
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form31")});
}

TEST_F(QueryResultsListTest, ASortBeforeTheLinesWereCountedHasThemCountedInTheBackground) {
    addLines(450);
    handOverAllLines();
    int counts = 0;
    db().setStatementObserver([&](const QString& sql) {
        if (sql.contains(QStringLiteral("count("), Qt::CaseInsensitive)) ++counts;
    });
    // Ctrl+End a moment after the click takes the count made; after a line came meanwhile that count no
    // longer holds, and the list opens at its end while it is made again in the background.
    for (const bool added : {false, true}) {
        SCOPED_TRACE(added);
        modals.on(QStringLiteral("Form31"), [&](QDialog& dlg) {
            auto& g = *static_cast<QueryResultsWindow&>(dlg).DBGrid1;
            clickHeader(g, QStringLiteral("产品名称"));
            if (added) addLines(1);
            g.recordset().countDone().waitForFinished(); // the user looks at the sorted list a moment
            counts = 0;
            pressCtrl(g, Qt::Key_End);
            const QStringList expected = numbersInOrder(QStringLiteral("产品名称 ASC, rowid"));
            EXPECT_EQ(currentNumber(g), expected.last());
            EXPECT_EQ(g.recordset().countPending(), added);
            awaitCount(g);
            EXPECT_EQ(g.currentRow(), expected.size() - 1);
            EXPECT_EQ(g.knownRowCount(), expected.size());
            EXPECT_EQ(counts, 0);
        });
        ShowQueryResults(nullptr);
        modals.off(QStringLiteral("Form31"));
    }
    db().setStatementObserver({});
}

TEST_F(QueryResultsListTest, CtrlEndStraightAfterASortBeforeAnyCountShowsTheLastLineWithoutCountingHere) {
    addLines(450);
    handOverAllLines();
    int counts = 0;
    db().setStatementObserver([&](const QString& sql) {
        if (sql.contains(QStringLiteral("count("), Qt::CaseInsensitive)) ++counts;
    });
    struct Case {
        const char* name;
        int clicks;        // on the 产品名称 header, in a window just opened
        const char* order; // the order the lines are then shown in
        int added;         // lines added by another statement between the click and Ctrl+End
    };
    for (const Case& c : {Case{"as opened", 0, "rowid", 0}, Case{"header click", 1, "产品名称 ASC, rowid", 0},
                          Case{"header clicked twice", 2, "产品名称 DESC, rowid", 0},
                          Case{"a line came after the click", 1, "产品名称 ASC, rowid", 1}}) {
        SCOPED_TRACE(c.name);
        modals.on(QStringLiteral("Form31"), [&](QDialog& dlg) {
            auto& g = *static_cast<QueryResultsWindow&>(dlg).DBGrid1;
            for (int i = 0; i < c.clicks; ++i)
                clickHeader(g, QStringLiteral("产品名称"));
            if (c.added) addLines(c.added);
            const QStringList expected = numbersInOrder(QString::fromUtf8(c.order));
            counts = 0;
            pressCtrl(g, Qt::Key_End);
            // The last line is shown before any count here.
            EXPECT_EQ(counts, 0);
            EXPECT_EQ(currentNumber(g), expected.last());
            EXPECT_EQ(g.currentRow(), g.knownRowCount() - 1);
            EXPECT_TRUE(g.recordset().countPending());
            // The worker's count brings the lines before the last page; the last line stays current.
            awaitCount(g);
            EXPECT_EQ(counts, 0);
            EXPECT_EQ(g.knownRowCount(), expected.size());
            EXPECT_EQ(g.currentRow(), expected.size() - 1);
            EXPECT_EQ(currentNumber(g), expected.last());
            if (c.clicks == 1 && !c.added) testing_support::screenshot(&dlg, QStringLiteral("Form31_end"));
            pressCtrl(g, Qt::Key_Home);
            EXPECT_EQ(g.currentRow(), 0);
            EXPECT_EQ(currentNumber(g), expected.first());
            EXPECT_EQ(numbersShown(g), expected);
        });
        ShowQueryResults(nullptr);
        modals.off(QStringLiteral("Form31"));
    }
    db().setStatementObserver({});
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(QueryResultsListTest, MovesUpWhileTheCountOfAListOpenedAtItsEndIsToComeGoIntoTheLinesBeforeIt) {
    // 450 lines: Ctrl+End shows the last 200 (from 000251) and the lines before them come with the count,
    // held back here until each case has made its move.
    constexpr int Lines = 450, FirstShown = 250;
    addLines(Lines);
    handOverAllLines();
    struct Case {
        const char* name;
        // After Ctrl+End, the count held back.
        std::function<void(QueryResultsWindow&, ui::DataGrid&)> move;
        const char* order; // the order the lines are then shown in
        int line;          // the index of the current line in that order; -1: a page above the first shown
        int added;         // lines added by another statement before the move
    };
    const auto firstShown = [&](ui::DataGrid& g) {
        g.scrollToTop();
        clickCell(g, 0, QStringLiteral("出货单号"));
    };
    const std::vector<Case> cases{
        {"Ctrl+Home", [](QueryResultsWindow&, ui::DataGrid& g) { pressCtrl(g, Qt::Key_Home); }, "rowid", 0,
         0},
        {"Ctrl+Home twice",
         [](QueryResultsWindow&, ui::DataGrid& g) {
             pressCtrl(g, Qt::Key_Home);
             pressCtrl(g, Qt::Key_Home);
         },
         "rowid", 0, 0},
        {"Up on the first line shown",
         [&](QueryResultsWindow&, ui::DataGrid& g) {
             firstShown(g);
             QTest::keyClick(&g, Qt::Key_Up);
         },
         "rowid", FirstShown - 1, 0},
        {"PageUp on the first line shown",
         [&](QueryResultsWindow&, ui::DataGrid& g) {
             firstShown(g);
             QTest::keyClick(&g, Qt::Key_PageUp);
         },
         "rowid", -1, 0},
        {"Ctrl+Home after a line was added",
         [](QueryResultsWindow&, ui::DataGrid& g) { pressCtrl(g, Qt::Key_Home); }, "rowid", 0, 1},
        {"a header click",
         [](QueryResultsWindow&, ui::DataGrid& g) { clickHeader(g, QStringLiteral("产品名称")); },
         "产品名称 ASC, rowid", 0, 0},
        {"a header click, Ctrl+End and Ctrl+Home",
         [](QueryResultsWindow&, ui::DataGrid& g) {
             clickHeader(g, QStringLiteral("产品名称"));
             pressCtrl(g, Qt::Key_End);
             EXPECT_TRUE(g.recordset().countPending());
             pressCtrl(g, Qt::Key_Home);
         },
         "产品名称 ASC, rowid", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM 发出存货"));
        addLines(Lines);
        modals.on(QStringLiteral("Form31"), [&](QDialog& dlg) {
            auto& w = static_cast<QueryResultsWindow&>(dlg);
            auto& g = *w.DBGrid1;
            const int number = g.fieldColumn(QStringLiteral("出货单号"));
            const auto inView = [&] {
                return g.viewport()->rect().intersects(
                    g.visualRect(g.model()->index(g.currentRow(), number)));
            };
            testing_support::HeldCount held;
            clickCell(g, 0, QStringLiteral("出货单号"));
            pressCtrl(g, Qt::Key_End);
            ASSERT_TRUE(g.recordset().countPending());
            ASSERT_EQ(currentNumber(g), QStringLiteral("%1").arg(Lines, 6, 10, QChar(u'0')));
            if (c.added) addLines(c.added);
            c.move(w, g);
            const QStringList expected = numbersInOrder(QString::fromUtf8(c.order));
            const auto check = [&] {
                if (c.line >= 0) {
                    EXPECT_EQ(g.currentRow(), c.line);
                } else {
                    // A viewport's height of lines above the first shown.
                    EXPECT_LT(g.currentRow(), FirstShown);
                    EXPECT_GE(g.currentRow(), FirstShown - g.viewport()->height() / g.fixedRowHeight() - 1);
                }
                EXPECT_EQ(currentNumber(g), expected.value(g.currentRow()));
                EXPECT_TRUE(inView());
                if (c.line == 0) {
                    EXPECT_EQ(g.verticalScrollBar()->value(), g.verticalScrollBar()->minimum());
                }
            };
            check();
            // The count held back comes, or was made here already: the line stays current and in view.
            held.release();
            ASSERT_TRUE(testing_support::awaitNoBackgroundCount());
            QTRY_VERIFY_WITH_TIMEOUT(!g.recordset().countPending(), 5000);
            QCoreApplication::processEvents();
            check();
            EXPECT_EQ(g.rowCount(), expected.size());
            pressCtrl(g, Qt::Key_End);
            EXPECT_EQ(currentNumber(g), expected.last());
        });
        ShowQueryResults(nullptr);
        modals.off(QStringLiteral("Form31"));
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(QueryResultsListTest, TheButtonsSortAColumnWithoutAnIndexWholeAndInOrder) {
    // More lines than the pages read from both ends, so that the middle is read by row id.
    addLines(5000);
    handOverAllLines();
    modals.on(QStringLiteral("Form31"), [&](QDialog& dlg) {
        auto& w = static_cast<QueryResultsWindow&>(dlg);
        auto& g = *w.DBGrid1;
        clickCell(g, 2, QStringLiteral("购货单位"));
        for (const auto& [key, order] :
             {std::pair{"Menu_Eof", "购货单位 DESC, rowid"}, std::pair{"Menu_Bof", "购货单位 ASC, rowid"}}) {
            SCOPED_TRACE(key);
            clickButton(w, QString::fromUtf8(key));
            EXPECT_EQ(g.currentColumn(), g.fieldColumn(QStringLiteral("购货单位")));
            EXPECT_EQ(g.currentRow(), 0);
            const QStringList expected = numbersInOrder(QString::fromUtf8(order));
            pressCtrl(g, Qt::Key_End);
            EXPECT_EQ(currentNumber(g), expected.last());
            EXPECT_EQ(numbersShown(g), expected);
            // Print and export are handed the statement sorted the same way.
            EXPECT_TRUE(w.recordSource().sql.contains(QStringLiteral("ORDER BY")));
            EXPECT_TRUE(
                w.recordSource().sql.endsWith(QString::fromUtf8(order).section(u',', 0, 0).section(u' ', 1)));
            // Back to a cell of the column, as the next press needs it current.
            pressCtrl(g, Qt::Key_Home);
            clickCell(g, 0, QStringLiteral("购货单位"));
        }
    });
    ShowQueryResults(nullptr);
}

} // namespace
