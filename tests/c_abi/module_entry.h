/* The C-only test programs' way into the module: loaded once from TAVIFORM_MODULE_PATH, each
 * entry point found by name. A module that does not load, or lacks the entry, ends the program
 * with a failing status, since no check can run without it. */
#ifndef TAVIFORM_TESTS_C_ABI_MODULE_ENTRY_H
#define TAVIFORM_TESTS_C_ABI_MODULE_ENTRY_H

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

static void* module_entry(const char* name)
{
    static void* module = NULL;
    if (module == NULL)
        module = dlopen(TAVIFORM_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (module == NULL) {
        fprintf(stderr, "cannot load the module: %s\n", dlerror());
        exit(1);
    }
    void* entry = dlsym(module, name);
    if (entry == NULL) {
        fprintf(stderr, "the module or its runtime lacks the entry point %s\n", name);
        exit(1);
    }
    return entry;
}

#endif
