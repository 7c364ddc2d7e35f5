// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt 5's JSON parser never frees the objects and arrays it drops for repeated
// member names. A test or fuzz target that compares the store with Qt's own
// reading of such a text holds a QtMayLeak while Qt reads it: in a build with
// LeakSanitizer, nothing allocated meanwhile counts as a leak, while whatever
// the store reads outside stays checked.
#ifndef QTMAYLEAK_H
#define QTMAYLEAK_H

#if defined(__SANITIZE_ADDRESS__)
#    define NIMBET_HAS_LSAN 1
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer)
#        define NIMBET_HAS_LSAN 1
#    endif
#endif

#ifdef NIMBET_HAS_LSAN
#    include <sanitizer/lsan_interface.h>
#endif

class QtMayLeak
{
public:
    QtMayLeak()
    {
#ifdef NIMBET_HAS_LSAN
        __lsan_disable();
#endif
    }
    ~QtMayLeak()
    {
#ifdef NIMBET_HAS_LSAN
        __lsan_enable();
#endif
    }
    QtMayLeak(const QtMayLeak &) = delete;
    QtMayLeak &operator=(const QtMayLeak &) = delete;
};

#endif // QTMAYLEAK_H
