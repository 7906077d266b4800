#pragma once
// The chooser of the master-data lists.
#include "hqshell/function_chooser.h"

namespace hqshell {

class MasterDataChooser : public FunctionChooser {
    Q_OBJECT
  public:
    explicit MasterDataChooser(QWidget* parent = nullptr);
};

} // namespace hqshell
