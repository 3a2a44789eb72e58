#pragma once

// Whether the tests run under AddressSanitizer. Its shadow memory takes
// terabytes of address space, so a limit on the address space (RLIMIT_AS)
// cannot be used there, and it ends the program on a failed allocation
// instead of throwing std::bad_alloc.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
