/*
 * Clears the DAC override, read-search and file-owner bits from the process's effective
 * capabilities for the holder's life, then puts the saved set back.
 */
#include "tests/support/file_rights.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {
namespace {

bool getCaps(__user_cap_header_struct& h, __user_cap_data_struct (&d)[2]) {
    h.version = _LINUX_CAPABILITY_VERSION_3;
    h.pid = 0;
    return syscall(SYS_capget, &h, d) == 0;
}

constexpr unsigned overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

} // namespace

FileRightsHold::FileRightsHold() {
    __user_cap_header_struct h{};
    __user_cap_data_struct d[2]{};
    // When capget fails or none of the three bits is set, changed_ stays false and the destructor
    // restores nothing.
    if (!getCaps(h, d) || !(d[0].effective & overrides)) return;
    effective_ = d[0].effective;
    // Only the low word d[0] is touched; all three capabilities are numbered below 32.
    d[0].effective &= ~overrides;
    changed_ = syscall(SYS_capset, &h, d) == 0;
}

FileRightsHold::~FileRightsHold() {
    if (!changed_) return;
    __user_cap_header_struct h{};
    __user_cap_data_struct d[2]{};
    if (!getCaps(h, d)) return;
    d[0].effective = effective_;
    syscall(SYS_capset, &h, d);
}

} // namespace testing_support
