#include "dialogs/text_entry_box.h"

#include "core/hand_over.h"
#include "core/messages.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace core {

TextEntryBox::TextEntryBox(ValueTarget target, QWidget* owner) : QDialog(owner), target_(std::move(target)) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("录入框"));
    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->addButton(QStringLiteral("append0"), QStringLiteral("选择"));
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
    Text1->setPlainText(handOver().EntryText);
    ui::installFocusColours(Text1);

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
            tell(TooLongText.arg(text.size()).arg(target_.maxLength()), ui::Icon::Exclamation);
            Text1->setFocus();
            return;
        }
        hide();
        target_.write(vb::BlankIfEmpty(text));
        accept();
    } else if (key == QLatin1String("append2")) {
        reject();
    }
}

void ShowTextEntryBox(QWidget* owner, const ValueTarget& target) {
    TextEntryBox box(target, owner);
    ui::showModal(&box);
}

} // namespace core
