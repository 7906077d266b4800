#pragma once
// The chooser of the ways of receiving stock other than a purchase.
#include "hqshell/function_chooser.h"

namespace hqshell {

class OtherStockInChooser : public FunctionChooser {
    Q_OBJECT
  public:
    explicit OtherStockInChooser(QWidget* parent = nullptr);
};

} // namespace hqshell
