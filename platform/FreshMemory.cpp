/*
 * Pre-faults a large fresh buffer for writing with one madvise call over the whole pages inside
 * it, skipping null, small or unknown-page-size cases.
 */
#include "platform/FreshMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace platform {

void mapForWriting(void *data, std::size_t bytes)
{
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    constexpr std::size_t kWorthIt = 64 * 1024;
    if (!data || bytes < kWorthIt || page == 0)
        return;
    // Start rounds up and end rounds down: with 4096-byte pages, data at 0x1010 and 70000 bytes
    // give from 0x2000 and to 0x12000.
    const std::uintptr_t from = (std::uintptr_t(data) + page - 1) & ~(page - 1);
    const std::uintptr_t to = (std::uintptr_t(data) + bytes) & ~(page - 1);
    if (to > from)
        (void)madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
}

} // namespace platform
