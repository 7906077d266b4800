#pragma once
// A small list dialog that gathers related commands under one picture button: the operator picks an
// entry, the chooser sets what the matching command sets and opens its window over itself, and stays
// open for the next entry.
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

namespace ui {
class KeyedToolBar;
}

namespace hqshell {

class FunctionChooser : public QDialog {
    Q_OBJECT
  public:
    QLabel* Label1;
    QListWidget* List1;
    ui::KeyedToolBar* Toolbar1; // "OK"
    ui::KeyedToolBar* Toolbar2; // "NO"
    QLabel* Image1;

    // The selected entry, empty when none is selected.
    QString selectedText() const;
    // Selects the entry with this text, as a click would; false when the list has no such entry or it
    // cannot be chosen.
    bool select(const QString& text);

    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar2_ButtonClick(const QString& key);

  protected:
    FunctionChooser(QWidget* parent, const QString& formName, const QString& caption, const QString& prompt,
                    const QString& noSelectionText, const QStringList& entries);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void accept() override;
    QString formName_;
    QString noSelectionText_;
};

} // namespace hqshell
