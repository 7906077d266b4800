#pragma once
// Entry-box behaviour shared by the dialogs: the focus colours, moving between boxes with Enter and the
// arrow keys, Enter in the last box acting as the accept button, and the steps a box runs when it is
// entered and left.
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

// The steps a box runs when the user enters it and when the user leaves it: `entered` each time the focus
// comes into the box (a key such as Tab, a click, a shortcut, the program moving it there, the box's
// window opening with the focus in it), `left` each time it goes on from the box to another control. The
// focus the box lends and gets back is neither: lent to its own drop-down (or another pop-up) or to
// another window (a message box, another program), it comes back when that closes or the box's window is
// active again. Either step may be empty. Made on the box, whose child it is.
class FocusSteps : public QObject {
  public:
    FocusSteps(QWidget* box, std::function<void()> entered, std::function<void()> left = {});

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    std::function<void()> entered_;
    std::function<void()> left_;
    bool lent_ = false; // the box gave the focus away without being left
};

} // namespace ui
