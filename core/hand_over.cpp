/*
 * One HandOver serves the whole run; it is made on the first call and shared by every caller.
 */
#include "core/hand_over.h"

namespace core {

HandOver& handOver() {
    static HandOver h;
    return h;
}

} // namespace core
