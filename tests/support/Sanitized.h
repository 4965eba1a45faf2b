#pragma once

namespace quellix::test {

// Whether the tests run under AddressSanitizer (a Debug build, many times slower). A case that exists
// for its size runs at a smaller one there, so that the sanitized suite ends well within its time on a
// loaded machine; its full size stays in the plain build and in bench/.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace quellix::test
