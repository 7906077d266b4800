#pragma once
// The chooser of the ways of issuing stock other than a sale.
#include "hqshell/function_chooser.h"

namespace hqshell {

class OtherStockOutChooser : public FunctionChooser {
    Q_OBJECT
  public:
    explicit OtherStockOutChooser(QWidget* parent = nullptr);
};

} // namespace hqshell
