#pragma once
// Defines THREAD_CHECKED_BUILD when ThreadSanitizer watches this build (GCC
// says so with a macro, clang through __has_feature).
#if defined(__SANITIZE_THREAD__)
#define THREAD_CHECKED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define THREAD_CHECKED_BUILD 1
#endif
#endif
