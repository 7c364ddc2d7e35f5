// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef FIELDSCANNER_H
#define FIELDSCANNER_H

#include <cstddef>

// Reads a line as std::sscanf reads it for the few directives the kernel
// files' patterns are made of: a literal character, "%Ns" and "%lu" or
// "%Nllu", each conversion skipping the white space before it as a space in
// the pattern would. Every call consumes exactly what sscanf would and returns
// false where sscanf would stop, storing its value only on success. sscanf
// gets there through the whole of the C library's format machinery, which on
// every tick costs more than the rest of the parse.
class FieldScanner
{
public:
    explicit FieldScanner(const char *text)
        : m_next(text)
    { }

    // An ordinary character of the pattern: no white space is skipped.
    bool literal(char expected);

    // "%Ns" with N = width: up to width characters that are not white space,
    // and a terminating NUL, into word (which holds width + 1 bytes).
    bool word(char *word, size_t width);

    // "%llu" or, with a width, "%Nllu": an optional sign and decimal digits,
    // the sign counting towards the width. As strtoull converts them: past
    // the largest value the result is that value, and a minus sign negates
    // modulo 2^64.
    bool number(unsigned long long *value, int width = 0);
    // "%lu", as strtoul converts.
    bool number(unsigned long *value);
    // "%*lu": read as "%lu" and dropped.
    bool skipNumber();

private:
    void skipSpace();

    const char *m_next;
};

#endif // FIELDSCANNER_H
