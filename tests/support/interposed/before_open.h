#pragma once
// Every open of a file by name in this program (the C library's open, through which Qt's files, the engine
// and the os helpers open theirs), shown before it is made: a test changes what stands at a path at the
// very moment the program opens it, after every look the program took at it, as another program could,
// with nothing left to timing. The opens of every thread are shown, one at a time, while the object lives;
// the opens `seen` makes itself are not shown to it. It stands in for the C library's open, so it is
// linked only into the test programs that use it (tests/CMakeLists.txt), not into the shared support.
#include <QByteArray>
#include <functional>

namespace testing_support {

class BeforeOpen {
  public:
    explicit BeforeOpen(std::function<void(const QByteArray& path)> seen);
    // Waits for an open being shown.
    ~BeforeOpen();
    BeforeOpen(const BeforeOpen&) = delete;
    BeforeOpen& operator=(const BeforeOpen&) = delete;
};

} // namespace testing_support
