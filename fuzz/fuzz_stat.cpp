// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as /proc/stat: the tick must neither crash nor
// report a load or use outside 0 to 100 %.
#include "fuzzplugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzKernelFile("stat", data, size);
}
