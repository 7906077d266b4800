#pragma once
// A folder in which nothing can be written while the object lives, made so in one of two ways: by its
// rights (read and enter only; the rights that override them are set aside when the tests run as the
// superuser), or as a drive of its own mounted read-only, where the system allows one to be mounted.
// `fill` puts what the folder is to hold before it turns read-only.
#include "tests/support/file_rights.h"

#include <QString>
#include <functional>
#include <memory>

namespace testing_support {

class ReadOnlyFolder {
  public:
    enum class Way { Rights, ReadOnlyDrive };
    ReadOnlyFolder(QString folder, Way way, const std::function<void()>& fill = {});
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when the way cannot be had here (no drive can be mounted): nothing was changed.
    bool ready() const { return ready_; }

  private:
    QString folder_;
    Way way_;
    bool ready_ = false;
    std::unique_ptr<FileRightsHold> rights_;
};

} // namespace testing_support
