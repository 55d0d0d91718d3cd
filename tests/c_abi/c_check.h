/* The check of the C-only test programs: a failed condition is printed and counted, and the
 * program ends with a failing status when any was. */
#ifndef TAVIFORM_TESTS_C_ABI_C_CHECK_H
#define TAVIFORM_TESTS_C_ABI_C_CHECK_H

#include <stdio.h>

static int failures = 0;
#define CHECK(condition)                                                                      \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            ++failures;                                                                       \
        }                                                                                     \
    } while (0)

#endif
