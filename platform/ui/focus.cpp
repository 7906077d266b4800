#include "platform/ui/focus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>
#include <iterator>

namespace ui {
namespace {

class FocusColours : public QObject {
  public:
    FocusColours(QWidget* w, QColor leave) : QObject(w), leave_(leave) { w->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::FocusIn)
            setBackground(w, FocusColour);
        else if (e->type() == QEvent::FocusOut)
            setBackground(w, leave_);
        return false;
    }

  private:
    QColor leave_;
};

} // namespace

void setBackground(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QColor backgroundOf(const QWidget* w) {
    return w->palette().color(QPalette::Base);
}

void installFocusColours(QWidget* w, const QColor& leave) {
    new FocusColours(w, leave);
}

KeyChain::KeyChain(std::vector<QWidget*> boxes, std::function<void()> accept, bool arrows, QObject* parent)
    : QObject(parent), boxes_(std::move(boxes)), accept_(std::move(accept)), arrows_(arrows) {
    for (QWidget* b : boxes_)
        b->installEventFilter(this);
}

void KeyChain::alsoAcceptOnEnter(QWidget* w) {
    extraAccept_.push_back(w);
    w->installEventFilter(this);
}

bool KeyChain::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    for (QWidget* x : extraAccept_)
        if (x == o && enter) {
            accept_();
            return true;
        }
    const auto it = std::find(boxes_.begin(), boxes_.end(), static_cast<QWidget*>(o));
    if (it == boxes_.end()) return false;
    // A disabled or hidden box cannot take the focus: the chain goes on to the next one that can.
    auto takes = [](QWidget* b) { return b->isEnabled() && !b->isHidden(); };
    if (enter || (arrows_ && key == Qt::Key_Down)) {
        const auto next = std::find_if(it + 1, boxes_.end(), takes);
        if (next != boxes_.end())
            (*next)->setFocus();
        else if (enter)
            accept_();
        return true;
    }
    if (arrows_ && key == Qt::Key_Up) {
        const auto before = std::find_if(std::make_reverse_iterator(it), boxes_.rend(), takes);
        if (before != boxes_.rend()) (*before)->setFocus();
        return true;
    }
    return false;
}

FocusSteps::FocusSteps(QWidget* box, std::function<void()> entered, std::function<void()> left)
    : QObject(box), entered_(std::move(entered)), left_(std::move(left)) {
    box->installEventFilter(this);
}

bool FocusSteps::eventFilter(QObject*, QEvent* e) {
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) return false;
    // The reasons Qt gives the focus that goes to a pop-up or another window and back.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    const bool lending = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
    if (e->type() == QEvent::FocusOut) {
        // A drop-down that opens takes the focus out of the box twice (the pop-up, then its list): the
        // second is no leaving either.
        if (lending)
            lent_ = true;
        else if (!lent_ && left_)
            left_();
        return false;
    }
    // A window opening with the focus in the box gives it for the first time: the box lent nothing.
    const bool givenBack = lent_ && lending;
    lent_ = false;
    if (!givenBack && entered_) entered_();
    return false;
}

} // namespace ui
