/*
 * Exercises the grid widget over a recordset of a password-protected database file. The fixture
 * makes a four-field table with three rows, binds it with setRecordset and shows the widget. Each
 * test then drives the grid through its model, its header views, mouse clicks on the viewport, or
 * keys. The tests check what the grid shows (captions, formatted texts, hidden columns, buttons),
 * which signals it emits, how the current row follows row ids when rows are read again, and how
 * typed values are converted, limited, and then either written by the model or passed to an edit
 * handler. Settings made by field name are expected to survive a refresh and a recordset whose
 * fields come in another order.
 */
#include "platform/db/database.h"
#include "platform/ui/data_grid.h"
#include "tests/support/screenshot.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using db::FieldType;

namespace {

// Members are built in declaration order, so the temporary folder exists before the database is
// opened inside it. They are destroyed in reverse order, so the grid goes first and the folder
// last.
struct GridFixture : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> d;
    ui::DataGrid grid;

    void SetUp() override {
        // Opens or creates g.mdb in the temporary folder with the password string every test uses.
        // Table 人员 then gets a Text, a Double, a Date and a Memo field, in that order.
        d = db::Database::open(dir.filePath(QStringLiteral("g.mdb")), QStringLiteral("384961"),
                               db::Database::Mode::OpenOrCreate);
        d->createTable(QStringLiteral("人员"), {{QStringLiteral("姓名"), FieldType::Text},
                                                {QStringLiteral("工资"), FieldType::Double},
                                                {QStringLiteral("生日"), FieldType::Date},
                                                {QStringLiteral("备注"), FieldType::Memo}});
        // Row i (0 to 2) gets the name names[i] and a pay of 1000.5 × (i+1), which is 1000.5, 2001
        // and 3001.5. Its birthday is 1990-01-(i+1), and its memo is null.
        const char* names[] = {"甲", "乙", "丙"};
        for (int i = 0; i < 3; ++i)
            d->exec(QStringLiteral("INSERT INTO 人员 VALUES (?,?,?,?)"),
                    {QString::fromUtf8(names[i]), 1000.5 * (i + 1), QDate(1990, 1, i + 1), QVariant()});
        // Sized and shown before any test runs, so that visualRect, header sections and simulated
        // clicks have real geometry to work with.
        grid.resize(500, 300);
        grid.setRecordset(d->table(QStringLiteral("人员")));
        grid.show();
    }
    // Gives a cell's centre in viewport coordinates, which is what QTest::mouseClick on
    // grid.viewport() expects.
    QPoint cellCentre(int row, int column) const {
        return grid.visualRect(grid.model()->index(row, column)).center();
    }
};

} // namespace

// Captions are the field names in table order. columnOf finds a column by its caption, still finds
// column 2 for the padded " 生日 ", and gives -1 for an unknown caption. Doubles show without
// trailing zeros (2001 for row 1, 1000.5 for row 0), dates show as yyyy-MM-dd, and a null memo
// shows as an empty string. Row 0 is current right after setRecordset.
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

// setCurrentRow(2, 1) picks row 2 and column 1, and moves the recordset to that record, so its
// field 0 reads 丙. reread keeps the current record by row id and keeps the current column, whereas
// refresh resets to row 0. After the refresh, with 甲 deleted, visual row 1 holds 丙, which the
// click makes current.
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

// Column 3 is the button column, and buttonRect gives a rect only for the current row, here row 1.
// A click inside that rect emits buttonClick carrying the column number, 3. A click in the centre
// of cell (1, 0) and another 30 pixels left of the button, in the same row, must emit nothing, so
// the count stays at 1.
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

// headClick carries the section index. The click lands 5 pixels inside section 2, in the header
// viewport's coordinates taken from sectionViewportPosition. A right click on row 2 then emits
// rightButtonUp once and leaves row 0 current.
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

// Resizing row 1 to three times its height emits rowResize once, and the grid then restores the
// old height. Columns marked by keepColumnHidden stay hidden when the header shows them; each
// showSection emits hiddenColumnResize, two in all. Widening column 1, which is not kept hidden,
// emits nothing and keeps its new width of 120. Both marks survive refresh.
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

// Until setEditable is called the grid is read-only: a key press only emits keyTyped, and rowid 1,
// the first row, still holds 甲. Each case afterwards sets column c of row 0 through the model with
// EditRole, then reads row 0 back from the table.
TEST_F(GridFixture, ReadOnlyGridReportsKeysAndEditableGridWritesTheRow) {
    QSignalSpy typed(&grid, &ui::DataGrid::keyTyped);
    grid.setFocus();
    grid.setCurrentRow(0, 0);
    QTest::keyClick(&grid, Qt::Key_A);
    EXPECT_EQ(typed.count(), 1);
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT 姓名 FROM 人员 WHERE rowid=1")).toString(),
              QStringLiteral("甲"));

    grid.setEditable(true);
    // Text takes up to 255 characters, and an empty entry is stored as a single space. Double
    // refuses letters, ±1e309, inf, nan and ",,5". Date takes year-month-day with or without
    // leading zeros but refuses a day or month that cannot exist. Memo takes 40000 characters.
    struct Case {
        int column;
        QString typed;
        QVariant stored; // null: refused, the row keeps its value
    } cases[] = {
        {0, QStringLiteral("张三"), QStringLiteral("张三")},
        {0, QString(), QStringLiteral(" ")},
        {1, QStringLiteral("12.5"), 12.5},
        {1, QStringLiteral("abc"), QVariant()},
        {1, QStringLiteral("1e309"), QVariant()}, // past the range of a number
        {1, QStringLiteral("-1e309"), QVariant()},
        {1, QStringLiteral("inf"), QVariant()}, // words the number reader of the runtime takes
        {1, QStringLiteral("nan"), QVariant()},
        {1, QStringLiteral(",,5"), QVariant()}, // no number before its commas
        {2, QStringLiteral("2001-02-03"), QDate(2001, 2, 3)},
        {2, QStringLiteral("昨天"), QVariant()},
        {2, QStringLiteral("2026-02-30"), QVariant()},
        {2, QStringLiteral("2026-13-01"), QVariant()},
        {2, QStringLiteral("2026-00-10"), QVariant()},
        {2, QStringLiteral("2026-3-5"), QDate(2026, 3, 5)},
        {0, QStringLiteral("长").repeated(255), QStringLiteral("长").repeated(255)},
        {0, QStringLiteral("长").repeated(256), QVariant()},
        {3, QStringLiteral("长").repeated(40000), QStringLiteral("长").repeated(40000)},
    };
    for (const auto& c : cases) {
        // The value is read before each attempt so a refused case can be compared with what the
        // row held. The cases run in order on the same row, so each one starts from the last
        // accepted value.
        const QVariant before = grid.records()->value(0, c.column);
        const bool ok = grid.model()->setData(grid.model()->index(0, c.column), c.typed, Qt::EditRole);
        const QVariant stored =
            d->rows(QStringLiteral("SELECT * FROM 人员 WHERE rowid=1")).front().at(c.column);
        // setData must succeed exactly when the case names a stored value. The typed text is
        // printed with any failure to name the case.
        EXPECT_EQ(ok, !c.stored.isNull()) << c.typed.toStdString();
        EXPECT_EQ(stored, c.stored.isNull() ? before : c.stored) << c.typed.toStdString();
    }
}

// These settings are keyed by field name, not by column index: caption 金额 for 工资, a number format
// and a date format, hidden 姓名 and 备注, and buttons on 工资 and 生日. check repeats the same assertions
// after the settings, after refresh, and after a recordset with the fields in reverse order, where
// 工资 sits at index 2.
TEST_F(GridFixture, ColumnsByFieldNameKeepCaptionsFormatsHiddenAndButtonsAcrossRecordsets) {
    grid.setColumnCaption(QStringLiteral("工资"), QStringLiteral("金额"));
    grid.setColumnFormat(QStringLiteral("工资"), QStringLiteral("#,##0.00"));
    grid.setColumnFormat(QStringLiteral("生日"), QStringLiteral("yyyy年mm月dd日"));
    grid.setColumnHidden(QStringLiteral("姓名"));
    grid.setColumnHidden(QStringLiteral("备注"));
    grid.setColumnButton(QStringLiteral("工资"));
    grid.setColumnButton(QStringLiteral("生日"));

    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const int pay = grid.fieldColumn(QStringLiteral("工资"));
        ASSERT_GE(pay, 0);
        EXPECT_EQ(grid.columnCaption(pay), QStringLiteral("金额"));
        EXPECT_EQ(grid.columnOf(QStringLiteral("金额")), pay);
        // With "#,##0.00", the 2001 in row 1 shows as 2,001.00. In the date format mm stands for
        // the month, so 1990-01-01 shows as 1990年01月01日.
        EXPECT_EQ(grid.text(1, pay), QStringLiteral("2,001.00"));
        // An editor starts from the whole value, not the shown text.
        EXPECT_EQ(grid.model()->data(grid.model()->index(1, pay), Qt::EditRole).toString(),
                  QStringLiteral("2001"));
        EXPECT_EQ(grid.text(0, grid.fieldColumn(QStringLiteral("生日"))), QStringLiteral("1990年01月01日"));
        EXPECT_TRUE(grid.isColumnHidden(grid.fieldColumn(QStringLiteral("姓名"))));
        EXPECT_TRUE(grid.isColumnHidden(grid.fieldColumn(QStringLiteral("备注"))));
        EXPECT_FALSE(grid.isColumnHidden(pay));
        EXPECT_TRUE(grid.hasButton(pay));
        EXPECT_TRUE(grid.hasButton(grid.fieldColumn(QStringLiteral("生日"))));
        EXPECT_FALSE(grid.hasButton(grid.fieldColumn(QStringLiteral("备注"))));
        // currentValue looked up by field name must agree with the shown text of the current row
        // in that field's column. 姓名 has no format, so both give the plain name.
        EXPECT_EQ(grid.currentValue(QStringLiteral("姓名")).toString(), grid.text(grid.currentRow(), grid.fieldColumn(QStringLiteral("姓名"))));
    };
    check("set");
    grid.refresh();
    check("refresh");
    // The same fields in another order: the settings follow the names.
    grid.setRecordset(d->query(QStringLiteral("SELECT 备注, 生日, 工资, 姓名 FROM 人员")));
    check("another recordset");
    EXPECT_EQ(grid.fieldColumn(QStringLiteral("工资")), 2);
    // Saves an image of the grid with the reordered recordset, under the name DataGridColumns.
    testing_support::screenshot(&grid, QStringLiteral("DataGridColumns"));

    // Each button column reports its own clicks on the current row.
    QSignalSpy clicks(&grid, &ui::DataGrid::buttonClick);
    // Row 1 is made current so both button columns draw a button in it; buttonRect(row, column)
    // picks the column. takeLast removes each signal, so every loop step checks only its own
    // click.
    grid.setCurrentRow(1, 1);
    for (const char* field : {"生日", "工资"}) {
        const int c = grid.fieldColumn(QString::fromUtf8(field));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.buttonRect(1, c).center());
        ASSERT_FALSE(clicks.isEmpty());
        EXPECT_EQ(clicks.takeLast().at(0).toInt(), c);
    }
    // In the new order 备注 is column 0 and 生日 is column 1, so passing false undoes the hiding and
    // the button at those indexes.
    grid.setColumnHidden(QStringLiteral("备注"), false);
    grid.setColumnButton(QStringLiteral("生日"), false);
    EXPECT_FALSE(grid.isColumnHidden(0));
    EXPECT_FALSE(grid.hasButton(1));
}

// With an edit handler set, a valid edit is passed to it as a row id, a field name and a converted
// value, and the grid then reads the row again. A read-only column, or a value that fails
// conversion, never reaches the handler. When the handler returns false, setData returns false
// too, but the call is still recorded.
TEST_F(GridFixture, EditsGoToTheHandlerWhichWritesAndTheRowIsReadAgain) {
    grid.setEditable(true);
    grid.setColumnReadOnly(QStringLiteral("姓名"));
    struct Edit {
        qint64 rowId;
        QString field;
        QVariant value;
    };
    std::vector<Edit> edits;
    bool accept = true;
    grid.setEditHandler([&](qint64 rowId, const QString& field, const QVariant& value) {
        edits.push_back({rowId, field, value});
        if (!accept) return false;
        // The window's own rule: the amount is written doubled, in one transaction.
        db::Transaction t(*d);
        d->exec(QStringLiteral("UPDATE 人员 SET 工资=? WHERE rowid=?"), {value.toDouble() * 2, rowId});
        t.commit();
        return true;
    });
    auto* m = grid.model();
    const int pay = grid.fieldColumn(QStringLiteral("工资"));
    const int name = grid.fieldColumn(QStringLiteral("姓名"));
    // The row id of visual row 1, which the handler's first argument must match.
    const qint64 second = grid.recordset().rowIdAt(1);

    EXPECT_FALSE(m->flags(m->index(1, name)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->setData(m->index(1, name), QStringLiteral("丁"), Qt::EditRole));
    EXPECT_FALSE(m->setData(m->index(1, pay), QStringLiteral("abc"), Qt::EditRole)); // not a number
    EXPECT_TRUE(edits.empty());

    // The padded " 7.5 " is expected to be accepted and to arrive as a Double of 7.5.
    ASSERT_TRUE(m->setData(m->index(1, pay), QStringLiteral(" 7.5 "), Qt::EditRole));
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].rowId, second);
    EXPECT_EQ(edits[0].field, QStringLiteral("工资"));
    EXPECT_EQ(edits[0].value.typeId(), QMetaType::Double);
    EXPECT_EQ(edits[0].value.toDouble(), 7.5);
    EXPECT_EQ(grid.text(1, pay), QStringLiteral("15")); // what the handler wrote, read again

    accept = false; // refused: nothing written, the cell keeps its value
    EXPECT_FALSE(m->setData(m->index(1, pay), QStringLiteral("9"), Qt::EditRole));
    // edits grows to 2, because the handler was still called; its false return is what setData
    // reports.
    EXPECT_EQ(edits.size(), 2u);
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT 工资 FROM 人员 WHERE rowid=?"), {second}).toDouble(), 15.0);
    EXPECT_EQ(grid.text(1, pay), QStringLiteral("15"));

    // A query's rows can be edited through a handler too; the model never writes them.
    accept = true;
    // m still points to the grid's model after setRecordset. The alias 行 takes column 0, so 工资 is
    // at column 1.
    grid.setRecordset(d->query(QStringLiteral("SELECT rowid AS 行, 工资 FROM 人员")));
    const int q = grid.fieldColumn(QStringLiteral("工资"));
    EXPECT_TRUE(m->setData(m->index(0, q), QStringLiteral("1"), Qt::EditRole));
    EXPECT_EQ(edits.back().field, QStringLiteral("工资"));
}

// A typed cell takes no more characters than its field holds: 255 for a Text field, any for a memo.
TEST_F(GridFixture, TheCellEditorStopsAtTheFieldsWidth) {
    // AllEditTriggers lets grid.edit open an editor. Column 0 is Text, limited to 255 characters;
    // column 3 is a Memo, whose editor keeps 32767, the default maximum length of QLineEdit.
    grid.setEditable(true);
    grid.setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (const auto& [column, width] : {std::pair{0, 255}, std::pair{3, 32767}}) {
        grid.setCurrentRow(0, column);
        grid.edit(grid.model()->index(0, column));
        auto* editor = grid.viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor) << column;
        EXPECT_EQ(editor->maxLength(), width) << column;
        // Escape closes the editor, and sending DeferredDelete destroys it at once. Without that,
        // findChild in the next round could find the closed editor instead of the new one.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A field looked up by name that the rows lack is an error that names it, never the column -1 to read or
// write at; the probe for a field that may be absent says -1.
TEST_F(GridFixture, AFieldTheRowsLackIsAnErrorNeverAColumn) {
    // The query has only 姓名 and 备注. The absent names are 工资, an empty name, and 姓名 with a trailing
    // space; unlike columnOf, fieldColumn does not trim spaces. fieldColumn and fieldIndex throw
    // DbError, and for the grid the code is NoSuchObject with 没有此字段： and the name in the message.
    // findField and currentValue are the lookups that report absence without throwing.
    grid.setRecordset(d->query(QStringLiteral("SELECT 姓名, 备注 FROM 人员")));
    const db::Recordset& rs = grid.recordset();
    for (const char* field : {"工资", "", "姓名 "}) {
        SCOPED_TRACE(field);
        const QString name = QString::fromUtf8(field);
        try {
            (void)grid.fieldColumn(name);
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.code(), db::NoSuchObject);
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("没有此字段：") + name))
                << e.what();
        }
        EXPECT_THROW((void)rs.fieldIndex(name), db::DbError);
        EXPECT_EQ(rs.findField(name), -1);
        EXPECT_FALSE(grid.currentValue(name).isValid());
    }
    EXPECT_EQ(grid.fieldColumn(QStringLiteral("备注")), 1);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("备注")), 1);
    EXPECT_EQ(rs.findField(QStringLiteral("姓名")), 0);
}
