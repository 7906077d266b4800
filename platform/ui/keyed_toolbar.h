#pragma once
// A toolbar whose buttons are told apart by key strings ("OK", "NO", "append2", ...).
#include <QAction>
#include <QStyle>
#include <QToolBar>
#include <functional>
#include <utility>

class QMenu;

namespace ui {

class KeyedToolBar : public QToolBar {
    Q_OBJECT
  public:
    explicit KeyedToolBar(QWidget* parent = nullptr);
    // A toolbar of one button, named `objectName` ("Toolbar1").
    static KeyedToolBar* withButton(QWidget* parent, const QString& objectName, const QString& key,
                                    const QString& caption);
    // The two one-button toolbars of a dialog's foot: "Toolbar1" (key "OK") and "Toolbar2" (key "NO")
    // under their captions, each press handed with its key to its handler while the dialog lives.
    static std::pair<KeyedToolBar*, KeyedToolBar*> okAndNo(QWidget* dialog, const QString& okCaption,
                                                           const QString& noCaption,
                                                           const std::function<void(const QString&)>& onOk,
                                                           const std::function<void(const QString&)>& onNo);
    QAction* addButton(const QString& key, const QString& caption, const QString& toolTip = QString());
    // A button showing one of the style's standard icons.
    QAction* addButton(const QString& key, const QString& caption, const QString& toolTip,
                       QStyle::StandardPixmap icon);
    // An empty gap 150 twips wide, named `key`.
    void addGap(const QString& key);
    // The button's drop-down arrow opens `menu` below it; its face still presses the button. Once the
    // menu closes the button is at rest unless the pointer is on it.
    void setDropDownMenu(QAction* button, QMenu* menu);
    // The button of a key (none for the empty key: a button without a key is found by its caption).
    QAction* button(const QString& key) const;
    QStringList keys() const;
    // Presses the button as a click would (nothing when it is missing or disabled).
    void press(const QString& key);

  signals:
    void buttonClick(const QString& key);
};

} // namespace ui
