// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as one line of each kernel file: the parsers must store
// exactly what sscanf with the files' patterns stores, or abort.
#include "procparsers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool same, const char *what)
{
    // An abort is what the fuzzer records as a crash, so the input that caused the difference is
    // kept.
    if (!same) {
        std::fprintf(stderr, "%s differs from sscanf\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // At most what fgets leaves in the sampler's buffer.
    const size_t length = size < 1022 ? size : 1022;
    // The copy adds the end mark both sides need; a zero byte inside the input ends the line early
    // for both alike.
    std::vector<char> text(data, data + length);
    text.push_back('\0');
    const char *line = text.data();

    // Marks a column that was not stored. For "cpu  5 x", sscanf sets the first to 5 and leaves
    // nine at 777, and the parser must leave the same nine alone.
    const unsigned long long untouched = 777;
    unsigned long long expected[10];
    std::fill(std::begin(expected), std::end(expected), untouched);
    // The width of 16 splits longer numbers: 12345678901234567 fills one column with
    // 1234567890123456 and the next with 7.
    std::sscanf(line, "cpu  %16llu %16llu %16llu %16llu %16llu %16llu %16llu %16llu %16llu %16llu",
                &expected[0], &expected[1], &expected[2], &expected[3], &expected[4], &expected[5],
                &expected[6], &expected[7], &expected[8], &expected[9]);
    ProcParsers::CpuCounters c;
    // Same order as the sscanf arguments, since the two are compared by index.
    unsigned long long *columns[] = { &c.user, &c.nice,    &c.system, &c.idle,  &c.iowait,
                                      &c.irq,  &c.softirq, &c.steal,  &c.guest, &c.guestNice };
    for (unsigned long long *column : columns)
        *column = untouched;
    ProcParsers::parseCpuLine(line, &c);
    for (int i = 0; i < 10; ++i)
        check(*columns[i] == expected[i], "a stat column");

    char expectedWord[1024] = {};
    // Starts at zero while the parser's value starts at 777, so a line without a number passes
    // only if the parser stores 0 itself.
    unsigned long expectedValue = 0;
    std::sscanf(line, "%1023s %lu kB", expectedWord, &expectedValue);
    char word[1024];
    unsigned long value = untouched;
    ProcParsers::parseMeminfoLine(line, word, &value);
    check(std::strcmp(word, expectedWord) == 0, "the meminfo word");
    check(value == expectedValue, "the meminfo value");

    unsigned long expectedRx = 0;
    unsigned long expectedTx = 0;
    std::memset(expectedWord, 0, sizeof(expectedWord));
    // Seven counts are skipped between the two kept: "eth0: 1000 1 0 0 0 0 0 0 2000" gives 1000
    // and 2000.
    std::sscanf(line, "%1023s %lu %*lu %*lu %*lu %*lu %*lu %*lu %*lu %lu", expectedWord,
                &expectedRx, &expectedTx);
    unsigned long rx = untouched;
    unsigned long tx = untouched;
    ProcParsers::parseNetDevLine(line, word, &rx, &tx);
    check(std::strcmp(word, expectedWord) == 0, "the interface name");
    check(rx == expectedRx && tx == expectedTx, "an interface count");
    return 0;
}
