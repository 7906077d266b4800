#pragma once
// An ordered list of pictures, numbered from 1 as the picture buttons and toolbars count them.
#include <QPixmap>
#include <vector>

namespace mainwindow {

class ImageList {
  public:
    void add(const QPixmap& p) { pictures_.push_back(p); }
    int count() const { return static_cast<int>(pictures_.size()); }
    // Picture number n (1-based); an empty picture outside the list.
    QPixmap picture(int n) const { return n >= 1 && n <= count() ? pictures_[n - 1] : QPixmap(); }

  private:
    std::vector<QPixmap> pictures_;
};

} // namespace mainwindow
