/*
 * Small helpers behind the windows' menus, toolbars and grid events. One asks for a value of a
 * grid column and moves both the recordset and the grid to the first matching row. Another checks
 * that a condition row has its field and operator boxes filled. Others give an empty cell a
 * default value by its field type, open the help file from the program folder, and start the
 * desktop calculator.
 */
#include "dialogs/form_helpers.h"

#include "core/edition.h"
#include "core/messages.h"
#include "core/session.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/desktop/desktop.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>

namespace dialogs {
namespace {

// The caption is trimmed because it is used as a field name; the result is empty when there is no
// grid or model.
QString columnCaption(const QAbstractItemView* grid, int column) {
    if (!grid || !grid->model()) return {};
    return vb::Trim(grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
}

} // namespace

int FindRowByValue(const db::Recordset& rs, const QString& field, const QString& answer) {
    const int f = rs.findField(field);
    if (f < 0) return -1;
    // Only the stored value is trimmed, and the comparison is case-sensitive, so callers pass an
    // answer that is already trimmed.
    return rs.findRow(f, [&](const QVariant& v) { return vb::Trim(v.toString()) == answer; });
}

void FindRecordByInput(QAbstractItemView* grid, int column, db::Recordset& data) {
    const QString caption = columnCaption(grid, column);
    const auto typed =
        prompts::prompts().input(QStringLiteral("请输入：") + caption, core::session().AppTitle, QString());
    // Cancel gives no value, which reads as "" and returns below, just like a blank answer.
    const QString answer = vb::Trim(typed.value_or(QString()));
    if (answer.isEmpty()) return;
    int row = FindRowByValue(data, caption, answer);
    if (row < 0) {
        core::tell(QStringLiteral("没有找到！"), prompts::Icon::Question);
        // With no match the last row becomes current; an empty recordset gives -1 here, and the
        // next line then leaves everything as it is.
        row = data.recordCount() - 1;
    }
    if (row < 0) return;
    data.moveTo(row);
    // A model that loads lazily may not yet hold the row, so it fetches more until the row exists
    // or nothing more can be fetched.
    if (grid && grid->model())
        while (row >= grid->model()->rowCount() && grid->model()->canFetchMore({}))
            grid->model()->fetchMore({});
    // If the model still has too few rows, the recordset has moved but the grid's current cell
    // stays where it was.
    if (grid && grid->model() && row < grid->model()->rowCount()) {
        const QModelIndex i = grid->model()->index(row, column);
        grid->setCurrentIndex(i);
        grid->scrollTo(i);
    }
}

ConditionRowGap conditionRowGap(const QString& fieldText, const QString& operatorText) {
    // The field box is checked first, so a row with both boxes empty reports Field.
    if (vb::Trim(fieldText).isEmpty()) return ConditionRowGap::Field;
    if (vb::Trim(operatorText).isEmpty()) return ConditionRowGap::Operator;
    return ConditionRowGap::None;
}

bool CheckFieldAndOperator(QComboBox* fieldBox, QComboBox* operatorBox) {
    switch (conditionRowGap(fieldBox->currentText(), operatorBox->currentText())) {
    case ConditionRowGap::Field:
        core::tell(QStringLiteral("请正确选择字段！"), prompts::Icon::Question);
        fieldBox->setFocus();
        return false;
    case ConditionRowGap::Operator:
        core::tell(QStringLiteral("请正确选择运算符！"), prompts::Icon::Question);
        operatorBox->setFocus();
        return false;
    case ConditionRowGap::None:
        break;
    }
    return true;
}

std::optional<QVariant> EmptyFieldDefault(db::FieldType type, const QDate& today) {
    switch (type) {
    case db::FieldType::Date:
        return QVariant(today);
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return QVariant(QStringLiteral(" "));
    case db::FieldType::Double:
        return QVariant(0.0);
    default:
        return std::nullopt;
    }
}

void FillEmptyFieldDefault(QAbstractItemView* grid, const db::Recordset& data) {
    if (!grid || !grid->model()) return;
    const QModelIndex cell = grid->currentIndex();
    if (!cell.isValid()) return;
    // Only text that is exactly empty gets a default; a cell holding " " (the Text default) counts
    // as filled.
    if (!grid->model()->data(cell, Qt::DisplayRole).toString().isEmpty()) return;
    const QString caption = columnCaption(grid, cell.column());
    const int f = data.fieldIndex(caption);
    // Types with no default leave the cell empty; the value is written through the model's
    // EditRole, as an edit.
    if (const auto v = EmptyFieldDefault(data.fieldType(f), QDate::currentDate()))
        grid->model()->setData(cell, *v, Qt::EditRole);
}

QString HelpFilePath(const QString& fileName) {
    // An empty name falls back to the edition's help file; QDir::filePath returns an absolute name
    // unchanged.
    return QDir(os::programFolder()).filePath(fileName.isEmpty() ? core::edition().helpFile : fileName);
}

void ShowHelp(const QString& fileName) {
    const QString path = HelpFilePath(fileName);
    // Checking that the file exists first lets a missing file and a failed launch give different
    // messages.
    if (!os::fileExists(path)) {
        core::tell(QStringLiteral("没找到帮助文件，请与软件供应商联系！"), prompts::Icon::Error);
        return;
    }
    if (!desktop::openWithDesktop(path))
        core::tell(QStringLiteral("启动帮助程序失败！"), prompts::Icon::Error);
}

void RunCalculator() {
    const QString calculator = desktop::findCalculator();
    // When no calculator is found, startProgram is never called.
    if (calculator.isEmpty() || !desktop::startProgram(calculator, {}))
        core::tell(QStringLiteral("没找到计算器程序！"), prompts::Icon::Question);
}

} // namespace dialogs
