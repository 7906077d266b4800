#pragma once
// While it lives, the file rights of folders and files hold for this process even when it runs as the
// superuser (the rights that override them are set aside and given back afterwards), so that a folder
// made read-only is read-only for the program under test.
namespace testing_support {

class FileRightsHold {
  public:
    FileRightsHold();
    ~FileRightsHold();
    FileRightsHold(const FileRightsHold&) = delete;
    FileRightsHold& operator=(const FileRightsHold&) = delete;

  private:
    unsigned effective_ = 0;
    bool changed_ = false;
};

} // namespace testing_support
