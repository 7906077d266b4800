/*
 * Runs the 录入框 dialog, which edits a text and writes it to the opener's target. The box starts
 * with the hand-over's EntryText. 选择, or Enter when the options allow it, checks the target's
 * length limit, hides the dialog, writes the text and accepts. 退出 rejects without writing.
 * ShowTextEntryBox builds the dialog on the stack and shows it modally.
 */
#include "dialogs/text_entry_box.h"

#include "core/hand_over.h"
#include "core/messages.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace dialogs {

TextEntryBox::TextEntryBox(core::ui::ValueTarget target, QWidget* owner,
                           const core::TextEntryOptions& options)
    : QDialog(owner), target_(std::move(target)) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("录入框"));
    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    // Either way the first slot keeps the key "append0", which Toolbar1_ButtonClick ignores.
    if (options.captionedFirstButton)
        Toolbar1->addButton(QStringLiteral("append0"), QStringLiteral("选择"));
    else
        Toolbar1->addGap(QStringLiteral("append0"));
    Toolbar1->addButton(QStringLiteral("append1"), QStringLiteral("选择"), QStringLiteral("选入所输入内容"));
    Toolbar1->addSeparator()->setObjectName(QStringLiteral("line2"));
    Toolbar1->addButton(QStringLiteral("append2"), QStringLiteral("退出"), QStringLiteral("退出"));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this,
            [this](const QString& k) { Toolbar1_ButtonClick(k); });

    Label1 = new QLabel(QStringLiteral("请输入数据："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: blue"));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setPlainText(core::handOver().EntryText);
    ui::installFocusColours(Text1);
    // Without enterAccepts no filter is installed, so eventFilter never sees Text1's keys and
    // Enter breaks the line.
    if (options.enterAccepts) Text1->installEventFilter(this);

    auto* v = new QVBoxLayout(this);
    v->addWidget(Toolbar1);
    v->addWidget(Label1);
    v->addWidget(Text1, 1);
    // 4335 x 3765 twips
    setFixedSize(289, 251);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::centreOnScreen(this);
    Text1->setFocus();
}

void TextEntryBox::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("append1")) {
        const QString text = Text1->toPlainText();
        // More than the place takes is refused here, and the text stays for the user to shorten.
        if (target_.maxLength() > 0 && text.size() > target_.maxLength()) {
            core::tell(TooLongText.arg(text.size()).arg(target_.maxLength()), prompts::Icon::Exclamation);
            Text1->setFocus();
            return;
        }
        // The dialog hides before the write, and is accepted only after it.
        hide();
        target_.write(vb::BlankIfEmpty(text));
        accept();
    } else if (key == QLatin1String("append2")) {
        reject();
    }
}

// Only with the options' `enterAccepts`: Enter accepts; with Shift or Ctrl it still breaks the line.
bool TextEntryBox::eventFilter(QObject* o, QEvent* e) {
    if (o == Text1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            Toolbar1_ButtonClick(QStringLiteral("append1"));
            // Consuming the key keeps the editor from inserting a line break into the text that
            // was just written.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void ShowTextEntryBox(QWidget* owner, const core::ui::ValueTarget& target,
                      const core::TextEntryOptions& options) {
    TextEntryBox box(target, owner, options);
    ui::showModal(&box);
}

} // namespace dialogs
