#pragma once
// The chooser of the master-data lists.
#include "hqshell/function_chooser.h"

namespace mainwindow {

class MasterDataChooser : public FunctionChooser {
    Q_OBJECT
  public:
    explicit MasterDataChooser(QWidget* parent = nullptr);
};

} // namespace mainwindow
