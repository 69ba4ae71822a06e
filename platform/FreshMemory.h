#pragma once
// Fresh memory about to be filled whole: mapped in one step rather than a page at a
// time on first touch. On a virtual machine every first touch of a page traps, which
// can cost more than writing the page; asking for the pages at once halves that.
#include <cstddef>

namespace platform {

// Maps the pages that lie wholly inside [data, data + bytes) for writing. A hint:
// nothing happens where the system cannot do it (an older kernel), and small regions
// are left to their first touch.
void mapForWriting(void *data, std::size_t bytes);

} // namespace platform
