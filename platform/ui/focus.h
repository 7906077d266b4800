#pragma once
// Entry-box behaviour shared by the dialogs: the focus colours, and moving between boxes with Enter
// and the arrow keys, Enter in the last box acting as the accept button.
#include <QColor>
#include <QObject>
#include <QWidget>
#include <functional>
#include <vector>

namespace ui {

inline const QColor FocusColour(192, 255, 255);

// Light cyan while the widget has the focus; `leave` (white unless given) once it is left.
void installFocusColours(QWidget* w, const QColor& leave = Qt::white);
// The background colour a widget shows now.
QColor backgroundOf(const QWidget* w);
void setBackground(QWidget* w, const QColor& c);

// Enter (and Down, when arrows are on) moves to the next box, Up to the previous one, passing over
// disabled and hidden boxes; Enter with no box left after it runs `accept`. Boxes may also list a box
// whose Enter runs accept though it is not last.
class KeyChain : public QObject {
  public:
    KeyChain(std::vector<QWidget*> boxes, std::function<void()> accept, bool arrows, QObject* parent);
    void alsoAcceptOnEnter(QWidget* w);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    std::vector<QWidget*> boxes_;
    std::vector<QWidget*> extraAccept_;
    std::function<void()> accept_;
    bool arrows_;
};

} // namespace ui
