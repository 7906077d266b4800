#pragma once
// The chooser of the opening balances to enter.
#include "hqshell/function_chooser.h"

namespace hqshell {

class OpeningBalanceChooser : public FunctionChooser {
    Q_OBJECT
  public:
    explicit OpeningBalanceChooser(QWidget* parent = nullptr);
};

} // namespace hqshell
