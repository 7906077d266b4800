/*
 * Checks that a ValueTarget, made from a control with of() or from a table view's current cell
 * with currentCell(), writes a number or a text into it. A target whose control was deleted, or
 * one made by default, can be written without effect.
 */
#include "core/ui/value_target.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

using core::ui::ValueTarget;

TEST(ValueTargetTest, EachKindOfControlReceivesTheValue) {
    QLineEdit line;
    // A whole double such as 12.0 shows as "12", with no decimals.
    ValueTarget::of(&line).write(12.0);
    EXPECT_EQ(line.text(), QStringLiteral("12"));
    // A leading space survives the write, so the text is not trimmed.
    ValueTarget::of(&line).write(QStringLiteral(" 主仓库"));
    EXPECT_EQ(line.text(), QStringLiteral(" 主仓库"));

    QComboBox editable, listOnly;
    editable.setEditable(true);
    listOnly.addItems({QStringLiteral("并且"), QStringLiteral("或者")});
    ValueTarget::of(&editable).write(QStringLiteral("东仓"));
    EXPECT_EQ(editable.currentText(), QStringLiteral("东仓"));
    ValueTarget::of(&listOnly).write(QStringLiteral("或者"));
    EXPECT_EQ(listOnly.currentText(), QStringLiteral("或者"));
    ValueTarget::of(&listOnly).write(QStringLiteral("东仓"));
    EXPECT_EQ(listOnly.currentText(), QStringLiteral("或者"))
        << "a value the list does not offer changes nothing";

    QPlainTextEdit text;
    ValueTarget::of(&text).write(QStringLiteral("一\n二"));
    EXPECT_EQ(text.toPlainText(), QStringLiteral("一\n二"));

    QTableView grid;
    QStandardItemModel model(2, 2);
    grid.setModel(&model);
    grid.setCurrentIndex(model.index(1, 1));
    // Only the current cell (1,1) receives the value; cell (0,0) stays an empty QVariant.
    ValueTarget::currentCell(&grid).write(7.5);
    EXPECT_EQ(model.data(model.index(1, 1)), QVariant(7.5));
    EXPECT_EQ(model.data(model.index(0, 0)), QVariant());
}

TEST(ValueTargetTest, AControlThatIsGoneIsLeftAlone) {
    auto* line = new QLineEdit;
    const ValueTarget target = ValueTarget::of(line);
    delete line;
    target.write(QStringLiteral("x")); // must not touch freed memory
    ValueTarget().write(QStringLiteral("x"));
    // isSet stays true after the control is deleted, so it tells that a target was given a
    // control, not that the control still exists.
    EXPECT_FALSE(ValueTarget().isSet());
    EXPECT_TRUE(target.isSet());
}
