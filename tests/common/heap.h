#pragma once

#include <malloc.h>

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALFWAY_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HALFWAY_TEST_ASAN 1
#endif
#ifdef HALFWAY_TEST_ASAN
// The runtime's own call; declared here because gcc ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace test {

// Bytes the program has allocated and not yet freed, from whichever allocator
// is in use (AddressSanitizer's under the sanitizers, glibc's otherwise).
inline std::size_t LiveHeapBytes() {
#ifdef HALFWAY_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace test
