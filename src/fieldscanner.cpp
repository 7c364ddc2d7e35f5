// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fieldscanner.h"

#include <cctype>
#include <limits>

namespace {

bool isSpace(char c)
{
    // What sscanf takes for white space follows the locale, as isspace does.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits and the sign as strtoul or strtoull of type T converts them;
// a width below 1 sets no limit.
template<typename T>
bool scanNumber(const char *&next, int width, T *value)
{
    if (width <= 0)
        width = -1;
    const char *p = next;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
        if (width > 0)
            --width;
    }
    const char *digits = p;
    bool overflow = false;
    T magnitude = 0;
    const T limit = std::numeric_limits<T>::max();
    while (width != 0 && isDigit(*p)) {
        const T digit = T(*p - '0');
        if (magnitude > (limit - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
        ++p;
        if (width > 0)
            --width;
    }
    if (p == digits) {
        // A sign alone is no number; sscanf stops after it.
        next = p;
        return false;
    }
    next = p;
    if (overflow)
        *value = limit;
    else
        *value = negative ? T(0) - magnitude : magnitude;
    return true;
}

} // namespace

void FieldScanner::skipSpace()
{
    while (isSpace(*m_next))
        ++m_next;
}

bool FieldScanner::literal(char expected)
{
    if (*m_next == '\0' || *m_next != expected)
        return false;
    ++m_next;
    return true;
}

bool FieldScanner::word(char *word, size_t width)
{
    skipSpace();
    if (*m_next == '\0')
        return false;
    size_t length = 0;
    while (length < width && *m_next != '\0' && !isSpace(*m_next))
        word[length++] = *m_next++;
    word[length] = '\0';
    return true;
}

bool FieldScanner::number(unsigned long long *value, int width)
{
    skipSpace();
    if (*m_next == '\0')
        return false;
    return scanNumber(m_next, width, value);
}

bool FieldScanner::number(unsigned long *value)
{
    skipSpace();
    if (*m_next == '\0')
        return false;
    return scanNumber(m_next, 0, value);
}

bool FieldScanner::skipNumber()
{
    unsigned long dropped;
    return number(&dropped);
}
