#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant is a programmer error: it stops the program with the failed condition, in
// release builds too, instead of carrying on into undefined behaviour.
#define PLATFORM_CHECK(condition, message)                                                        \
    do {                                                                                          \
        if (!(condition)) [[unlikely]] {                                                          \
            std::fprintf(stderr, "check failed at %s:%d: %s (%s)\n", __FILE__, __LINE__, message, \
                         #condition);                                                             \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
