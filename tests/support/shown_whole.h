#pragma once
// Whether what a widget shows is seen whole on the real window: a date box's text beside its calendar
// button, a list's check boxes inside its visible part.
#include <QFont>
#include <QString>

class QDateTimeEdit;
class QListWidget;

namespace testing_support {

// The width the box's text needs in its font, and the width its text area gives it (the editor beside the
// calendar button, less the editor's own margins).
struct DateTextFit {
    int needed = 0;
    int room = 0;
    bool fits() const { return needed <= room; }
};
DateTextFit dateTextFit(QDateTimeEdit* box);

// The rows of the list whose check box (indicator and text) is cut at its top or foot: out of the list's
// visible part, lower than it needs, or painted over by another row; among the rows shown at all. Empty when
// every one shows whole.
QStringList rowsCut(QListWidget* list);

// The desktop's font made larger than the program's for the scope (pixels 0 keeps it), set back at its end.
class DesktopFont {
  public:
    explicit DesktopFont(int pixels);
    ~DesktopFont();
    DesktopFont(const DesktopFont&) = delete;
    DesktopFont& operator=(const DesktopFont&) = delete;

  private:
    QFont programFont_;
};

} // namespace testing_support
