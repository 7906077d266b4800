/*
 * Builds the chooser dialog at fixed positions: a picture, the prompt, a single-selection list of
 * entries, and one toolbar for OK and one for quitting. Enter in the list, a double-click and
 * every OK toolbar button all go to Toolbar1_ButtonClick and then to the overridden accept, which
 * opens the window of the selected entry through chooserEntry(formName, text). Because accept
 * never calls QDialog::accept, the dialog stays open after each launch. Only Toolbar2 closes it.
 */
#include "hqshell/function_chooser.h"

#include "core/session.h"
#include "hqshell/hq_tables.h"
#include "mainwindow/button_pictures.h"
#include "mainwindow/shell_lookups.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/keyed_toolbar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

namespace hqshell {

FunctionChooser::FunctionChooser(QWidget* parent, const QString& formName, const QString& caption,
                                 const QString& prompt, const QString& noSelectionText,
                                 const QStringList& entries)
    : QDialog(parent), formName_(formName), noSelectionText_(noSelectionText) {
    setObjectName(formName);
    setWindowTitle(caption);
    // CustomizeWindowHint with only the title and close hints leaves out the minimize and maximize
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Every child widget below is placed with absolute coordinates inside this 400×300 area.
    setFixedSize(400, 300);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(mainwindow::drawChooserPicture(formName));
    Image1->setGeometry(16, 16, 72, 72);

    Label1 = new QLabel(prompt, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(100, 16, 284, 24);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // With single selection, the first selected item that selectedText reads is the only one.
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setGeometry(100, 44, 284, 180);
    for (const QString& e : entries) {
        auto* item = new QListWidgetItem(e, List1);
        // An entry whose target has no opener is shown but cannot be chosen.
        if (!mainwindow::isAvailable(chooserEntry(formName, e))) item->setFlags(Qt::NoItemFlags);
    }
    List1->installEventFilter(this);
    // A double-click takes the same path as pressing OK, so it gets the same empty-selection
    // message.
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this] { Toolbar1_ButtonClick(QStringLiteral("OK")); });

    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->addButton(QStringLiteral("OK"), QStringLiteral("确  定"))
        ->setIcon(mainwindow::drawToolIcon(mainwindow::Glyph::Accept));
    Toolbar1->setGeometry(196, 232, 90, 60);
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &FunctionChooser::Toolbar1_ButtonClick);

    Toolbar2 = new ui::KeyedToolBar(this);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->addButton(QStringLiteral("NO"), QStringLiteral("退  出"))
        ->setIcon(mainwindow::drawToolIcon(mainwindow::Glyph::Quit));
    Toolbar2->setGeometry(294, 232, 90, 60);
    connect(Toolbar2, &ui::KeyedToolBar::buttonClick, this, &FunctionChooser::Toolbar2_ButtonClick);
}

QString FunctionChooser::selectedText() const {
    const auto items = List1->selectedItems();
    // An empty result is what accept treats as no selection.
    return items.isEmpty() ? QString() : items.first()->text();
}

bool FunctionChooser::select(const QString& text) {
    // Only exact text matches count; if several entries share a text, the first one is used.
    const auto found = List1->findItems(text, Qt::MatchExactly);
    if (found.isEmpty() || !(found.first()->flags() & Qt::ItemIsSelectable)) return false;
    // Both the current item and the selection are set, as a mouse click would set them.
    List1->setCurrentItem(found.first());
    found.first()->setSelected(true);
    return true;
}

// Every button of the first toolbar accepts.
void FunctionChooser::Toolbar1_ButtonClick(const QString&) {
    accept();
}

void FunctionChooser::Toolbar2_ButtonClick(const QString&) {
    // done() closes the dialog directly and goes around the overridden accept.
    done(QDialog::Rejected);
}

void FunctionChooser::accept() {
    const QString text = selectedText();
    if (text.isEmpty()) {
        // A Question message titled with the application's title; the dialog stays open so an
        // entry can still be picked.
        prompts::prompts().message(noSelectionText_, prompts::Icon::Question, core::session().AppTitle);
        return;
    }
    // The entry's window opens with this chooser as its parent, and the chooser itself is not
    // closed.
    mainwindow::launch(chooserEntry(formName_, text), nullptr, this);
}

bool FunctionChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Toolbar1_ButtonClick(QStringLiteral("OK"));
            // Returning true consumes the key, so neither the list nor the dialog's own Enter
            // handling acts on it.
            return true;
        }
    }
    // Every other event, and keys on other watched objects, get the default handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace hqshell
#include "moc_function_chooser.cpp"
