#include "platform/db/database.h"
#include "platform/ui/data_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using db::FieldType;

namespace {

struct GridFixture : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> d;
    ui::DataGrid grid;

    void SetUp() override {
        d = db::Database::open(dir.filePath(QStringLiteral("g.mdb")), QStringLiteral("384961"),
                               db::Database::Mode::OpenOrCreate);
        d->createTable(QStringLiteral("人员"), {{QStringLiteral("姓名"), FieldType::Text},
                                                {QStringLiteral("工资"), FieldType::Double},
                                                {QStringLiteral("生日"), FieldType::Date},
                                                {QStringLiteral("备注"), FieldType::Memo}});
        const char* names[] = {"甲", "乙", "丙"};
        for (int i = 0; i < 3; ++i)
            d->exec(QStringLiteral("INSERT INTO 人员 VALUES (?,?,?,?)"),
                    {QString::fromUtf8(names[i]), 1000.5 * (i + 1), QDate(1990, 1, i + 1), QVariant()});
        grid.resize(500, 300);
        grid.setRecordset(d->table(QStringLiteral("人员")));
        grid.show();
    }
    QPoint cellCentre(int row, int column) const {
        return grid.visualRect(grid.model()->index(row, column)).center();
    }
};

} // namespace

TEST_F(GridFixture, ShowsFieldsInOrderWithTheirTexts) {
    ASSERT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.columnCaption(0), QStringLiteral("姓名"));
    EXPECT_EQ(grid.columnCaption(3), QStringLiteral("备注"));
    EXPECT_EQ(grid.columnOf(QStringLiteral(" 生日 ")), 2);
    EXPECT_EQ(grid.columnOf(QStringLiteral("无")), -1);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("乙"));
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("2001"));
    EXPECT_EQ(grid.text(0, 1), QStringLiteral("1000.5"));
    EXPECT_EQ(grid.text(2, 2), QStringLiteral("1990-01-03"));
    EXPECT_EQ(grid.text(2, 3), QString());
}

TEST_F(GridFixture, CurrentRowIsKeptByRowIdWhenRowsAreReadAgain) {
    grid.setCurrentRow(2, 1);
    const qint64 id = grid.currentRowId();
    EXPECT_EQ(grid.recordset().value(0).toString(), QStringLiteral("丙"));
    // A row before it disappears: the same record stays current, one place up.
    d->exec(QStringLiteral("DELETE FROM 人员 WHERE 姓名='甲'"));
    grid.reread();
    EXPECT_EQ(grid.currentRowId(), id);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 1);
    EXPECT_EQ(grid.currentText(QStringLiteral("姓名")), QStringLiteral("丙"));
    // A refresh goes back to the first row.
    grid.refresh();
    EXPECT_EQ(grid.currentRow(), 0);
    // A click moves the current record with the row.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
    EXPECT_EQ(grid.recordset().value(0).toString(), QStringLiteral("丙"));
}

TEST_F(GridFixture, CellButtonOfTheCurrentRowIsReportedAndTheCellItselfIsNot) {
    grid.setButtonColumn(3);
    QSignalSpy clicks(&grid, &ui::DataGrid::buttonClick);
    grid.setCurrentRow(1);
    EXPECT_TRUE(grid.buttonRect(0).isEmpty()); // only the current row has the button
    const QRect b = grid.buttonRect(1);
    ASSERT_FALSE(b.isEmpty());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, b.center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 3);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(b.left() - 30, b.center().y()));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(GridFixture, HeaderClicksAndTheRightButtonAreReported) {
    QSignalSpy heads(&grid, &ui::DataGrid::headClick);
    QSignalSpy right(&grid, &ui::DataGrid::rightButtonUp);
    const QHeaderView* h = grid.horizontalHeader();
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
    ASSERT_EQ(heads.count(), 1);
    EXPECT_EQ(heads.at(0).at(0).toInt(), 2);
    grid.setCurrentRow(0);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cellCentre(2, 0));
    EXPECT_EQ(right.count(), 1);
    EXPECT_EQ(grid.currentRow(), 0); // the right button does not move the row
}

TEST_F(GridFixture, RowHeightAndAKeptHiddenColumnAreSetBack) {
    QSignalSpy rows(&grid, &ui::DataGrid::rowResize);
    QSignalSpy cols(&grid, &ui::DataGrid::hiddenColumnResize);
    const int h = grid.rowHeight(1);
    grid.verticalHeader()->resizeSection(1, h * 3);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(grid.rowHeight(1), h);

    grid.keepColumnHidden(0);
    grid.keepColumnHidden(2);
    grid.horizontalHeader()->showSection(0);
    grid.horizontalHeader()->showSection(2);
    EXPECT_EQ(cols.count(), 2);
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_TRUE(grid.isColumnHidden(2));
    grid.horizontalHeader()->resizeSection(1, 120); // other columns can be widened
    EXPECT_EQ(cols.count(), 2);
    EXPECT_EQ(grid.columnWidth(1), 120);
    grid.refresh();
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_TRUE(grid.isColumnHidden(2));
}

TEST_F(GridFixture, ReadOnlyGridReportsKeysAndEditableGridWritesTheRow) {
    QSignalSpy typed(&grid, &ui::DataGrid::keyTyped);
    grid.setFocus();
    grid.setCurrentRow(0, 0);
    QTest::keyClick(&grid, Qt::Key_A);
    EXPECT_EQ(typed.count(), 1);
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT 姓名 FROM 人员 WHERE rowid=1")).toString(),
              QStringLiteral("甲"));

    grid.setEditable(true);
    struct Case {
        int column;
        QString typed;
        QVariant stored; // null: refused, the row keeps its value
    } cases[] = {
        {0, QStringLiteral("张三"), QStringLiteral("张三")},
        {0, QString(), QStringLiteral(" ")},
        {1, QStringLiteral("12.5"), 12.5},
        {1, QStringLiteral("abc"), QVariant()},
        {2, QStringLiteral("2001-02-03"), QDate(2001, 2, 3)},
        {2, QStringLiteral("昨天"), QVariant()},
    };
    for (const auto& c : cases) {
        const QVariant before = grid.records()->value(0, c.column);
        const bool ok = grid.model()->setData(grid.model()->index(0, c.column), c.typed, Qt::EditRole);
        const QVariant stored =
            d->rows(QStringLiteral("SELECT * FROM 人员 WHERE rowid=1")).front().at(c.column);
        EXPECT_EQ(ok, !c.stored.isNull()) << c.typed.toStdString();
        EXPECT_EQ(stored, c.stored.isNull() ? before : c.stored) << c.typed.toStdString();
    }
}
