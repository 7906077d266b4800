/*
 * Builds the shared entry frame in steps. The constructor makes the form and the two toolbars, and
 * subclasses then add boxes and rows with addBox and addRow. Last, finish lays everything out and
 * wires focus colours, tab order and Enter. Since finish walks Text1 only once, a box added after
 * it gets none of that wiring.
 */
#include "dialogs/entry_dialog.h"

#include "core/session.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/window_setup.h"

#include <QFormLayout>
#include <QHBoxLayout>

namespace dialogs {

EntryDialog::EntryDialog(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    form_ = new QFormLayout;
    // Clicks reach the subclass's pure virtual handlers through these lambdas, which run only on a
    // click, after construction is done.
    std::tie(Toolbar1, Toolbar2) = ui::KeyedToolBar::okAndNo(
        this, QStringLiteral("确定"), QStringLiteral("放弃"),
        [this](const QString& k) { Toolbar1_ButtonClick(k); },
        [this](const QString& k) { Toolbar2_ButtonClick(k); });
}

QLineEdit* EntryDialog::addBox(int index, const QString& label, bool password) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Text1_%1").arg(index));
    box->setMinimumWidth(200);
    if (password) box->setEchoMode(QLineEdit::Password);
    // Text1 is keyed by index, so a second box under the same index replaces the map entry while
    // the earlier box stays in the form.
    Text1[index] = box;
    form_->addRow(label, box);
    return box;
}

void EntryDialog::addRow(const QString& label, QWidget* w) {
    form_->addRow(label, w);
}

void EntryDialog::finish(bool closeBox, QWidget* extraAccept) {
    std::vector<QWidget*> boxes;
    const QColor leave = palette().color(QPalette::Window);
    // The std::map yields boxes in ascending index, so tab order and Enter movement follow the
    // indices, not the order the boxes were added.
    for (auto& [i, box] : Text1) {
        boxes.push_back(box);
        ui::installFocusColours(box, leave);
    }
    for (size_t i = 1; i < boxes.size(); ++i)
        setTabOrder(boxes[i - 1], boxes[i]);
    auto* chain = new ui::KeyChain(
        boxes, [this] { Toolbar1->press(QStringLiteral("OK")); }, true, this);
    if (extraAccept) {
        setTabOrder(boxes.back(), extraAccept);
        ui::installFocusColours(extraAccept, leave);
        chain->alsoAcceptOnEnter(extraAccept);
    }
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(Toolbar1);
    bar->addWidget(Toolbar2);
    bar->addStretch();
    // The dialog's own layout is created only here, so the form and toolbars appear only once
    // finish has run.
    auto* v = new QVBoxLayout(this);
    v->addLayout(form_);
    v->addLayout(bar);
    ui::setupFixedDialog(this, closeBox ? ui::CloseBox::Shown : ui::CloseBox::Hidden);
}

void EntryDialog::say(const QString& text) {
    prompts::prompts().message(text, prompts::Icon::Question, core::session().AppTitle);
}

void EntryDialog::focusBox(int index, bool selectAll) {
    Text1[index]->setFocus();
    if (selectAll) Text1[index]->selectAll();
}

} // namespace dialogs
