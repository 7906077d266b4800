#pragma once
// The lock this program holds on its company file while the file is open (taken by
// company/company_lock.h); `Session::closeDatabases` lets it go with the connections.
#include "platform/os/file_lock.h"

#include <memory>

namespace core {

std::unique_ptr<os::FileLock>& companyFileLock();

} // namespace core
