// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The probes' command runner against popen and fgets, which it replaces: the
// same bytes for every output, an upper limit on the wait for tools that hang
// or leave children behind, and nothing left afterwards, neither a process
// nor a descriptor.
#include "commandrunner.h"
#include "processwatch.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>

using CommandRunner::Outcome;
Q_DECLARE_METATYPE(Outcome)

namespace {
// A command line that contains it cannot be started, as when the process
// limit is reached.
const char unstartable[] = "cannot-start";
} // namespace

// A definition in the test program is found before the C library's, so the runner's calls arrive
// here. As with the real function, an error is the return value and not errno.
extern "C" int posix_spawn(pid_t *pid, const char *path, const posix_spawn_file_actions_t *actions,
                           const posix_spawnattr_t *attributes, char *const argv[],
                           char *const envp[])
{
    // The command text is the third argument, after the shell and its "-c". Testing the pointers
    // in order stops at the null that ends a shorter list.
    if (argv[0] && argv[1] && argv[2] && std::strstr(argv[2], unstartable))
        return EAGAIN;
    using Spawn = int (*)(pid_t *, const char *, const posix_spawn_file_actions_t *,
                          const posix_spawnattr_t *, char *const[], char *const[]);
    // RTLD_NEXT skips this definition and finds the library's; a plain call would end up here
    // again without end.
    static const Spawn next = reinterpret_cast<Spawn>(dlsym(RTLD_NEXT, "posix_spawn"));
    return next(pid, path, actions, attributes, argv, envp);
}

namespace {

const int deadlineMs = 2000;

// What today's reader made of the command's output: null for no line.
QByteArray fgetsLine(const QByteArray &command, bool *gotLine)
{
    // fgets() is given 1023 and so stores at most 1022 bytes and a terminator.
    char buffer[1024];
    std::memset(buffer, 0, sizeof(buffer));
    FILE *stream = ::popen(command.constData(), "r");
    if (!stream) {
        *gotLine = false;
        return QByteArray();
    }
    *gotLine = std::fgets(buffer, sizeof(buffer) - 1, stream) != nullptr;
    ::pclose(stream);
    // The conversion stops at the first zero byte, so the row with one inside the line yields "a".
    return *gotLine ? QByteArray(buffer) : QByteArray();
}

} // namespace

// The tests count the open descriptors, call CommandRunner::firstLine(), and let
// checkNothingLeft() compare afterwards. The count has to be taken right before the call, or other
// descriptors would be blamed on the runner.
class TestCommandRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameBytesAsFgets_data();
    void sameBytesAsFgets();
    void hangs_data();
    void hangs();
    void cannotStart_data();
    void cannotStart();

private:
    void checkNothingLeft(int descriptorsBefore);
    QByteArray marker;
};

void TestCommandRunner::initTestCase()
{
    // Every process a row starts carries this, however it was reparented.
    marker = "NIMBET_PROBE_MARK=" + QByteArray::number(::getpid());
    // Children inherit the variable. The test's own process number keeps two test programs running
    // at once from finding each other's processes.
    qputenv("NIMBET_PROBE_MARK", QByteArray::number(::getpid()));
}

void TestCommandRunner::checkNothingLeft(int descriptorsBefore)
{
    QCOMPARE(ProcessWatch::openDescriptors(), descriptorsBefore);
    // A process whose parent has exited is no longer a descendant found through its parent, so
    // children() alone would miss it; the marker finds it.
    QCOMPARE(ProcessWatch::children(), QList<int>());
    QCOMPARE(ProcessWatch::markedAliveAfterGrace(marker), QList<int>());
}

void TestCommandRunner::sameBytesAsFgets_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("first of two lines") << QByteArray("printf 'first\\nsecond\\n'");
    QTest::newRow("grep's one line") << QByteArray("printf 'a\\nCore 0: +45.5\\n' | grep 'Core 0'");
    QTest::newRow("nothing printed") << QByteArray("true");
    QTest::newRow("empty line") << QByteArray("echo");
    QTest::newRow("no newline before the end") << QByteArray("printf 'abc'");
    // Three rows around the limit of 1022 bytes: 1021 and a newline just fit, 1022 lose the
    // newline, and 1023 lose the last space too.
    QTest::newRow("1021 bytes and a newline") << QByteArray("printf '%1021s\\n' ''");
    QTest::newRow("1022 bytes and a newline") << QByteArray("printf '%1022s\\n' ''");
    QTest::newRow("1023 bytes and a newline") << QByteArray("printf '%1023s\\n' ''");
    QTest::newRow("line arrives in pieces")
        << QByteArray("printf 'ab'; sleep 0.2; printf 'cd\\nef'; sleep 0.2; echo gh");
    QTest::newRow("zero byte inside the line") << QByteArray("printf 'a\\000b\\n'");
    QTest::newRow("100 MB without a newline")
        << QByteArray("head -c 100000000 /dev/zero | tr '\\000' x");
    QTest::newRow("100 MB of lines") << QByteArray("yes 'a line' | head -c 100000000");
    QTest::newRow("tool not installed") << QByteArray("nimbet-no-such-tool 2>/dev/null");
    QTest::newRow("shell killed") << QByteArray("kill -9 $$");
    // The sleep keeps the pipe open for a minute, so the runner has to return at the newline and
    // not wait for the end of the output.
    QTest::newRow("line, then a child keeps the pipe") << QByteArray("sleep 60 & echo ready");
}

void TestCommandRunner::sameBytesAsFgets()
{
    QFETCH(QByteArray, command);
    bool expectLine = false;
    const QByteArray expected = fgetsLine(command, &expectLine);
    // What popen's command left running is not the runner's to clean up.
    for (int pid : ProcessWatch::markedAlive(marker))
        ::kill(pid, SIGKILL);
    // Otherwise a process left by popen() would be counted against the runner below.
    QVERIFY(ProcessWatch::markedAliveAfterGrace(marker).isEmpty());

    const int descriptors = ProcessWatch::openDescriptors();
    char buffer[1024];
    // Filled with a byte other than zero, so a missing terminator shows as extra characters after
    // the line.
    std::memset(buffer, 0x55, sizeof(buffer));
    QElapsedTimer clock;
    clock.start();
    const Outcome outcome
        = CommandRunner::firstLine(command.constData(), buffer, sizeof(buffer) - 1, deadlineMs);
    const qint64 elapsed = clock.elapsed();

    QCOMPARE(outcome, expectLine ? Outcome::Line : Outcome::NoOutput);
    if (expectLine)
        QCOMPARE(QByteArray(buffer), expected);
    QVERIFY2(elapsed < deadlineMs, QByteArray::number(elapsed).constData());
    checkNothingLeft(descriptors);
}

void TestCommandRunner::hangs_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("sleeps") << QByteArray("sleep 60");
    // The shell is gone at once, but the sleep holds the pipe: neither a newline nor an end ever
    // arrives within the limit.
    QTest::newRow("exits, a child keeps the pipe") << QByteArray("sleep 60 & exit 0");
    QTest::newRow("grandchild of a pipeline keeps the pipe")
        << QByteArray("(sleep 60 &) | cat; exit 0");
    QTest::newRow("no newline, then silence") << QByteArray("printf 'abc'; sleep 60");
    // Ignored signals stay ignored in the sleep the shell starts, so only SIGKILL ends it.
    QTest::newRow("ignores termination") << QByteArray("trap '' TERM HUP INT; sleep 60");
    // A byte comes every half second. A limit that started anew with each byte would never be
    // reached; it must cover the whole call.
    QTest::newRow("trickles without a newline")
        << QByteArray("while :; do printf x; sleep 0.5; done");
}

void TestCommandRunner::hangs()
{
    QFETCH(QByteArray, command);
    const int descriptors = ProcessWatch::openDescriptors();
    char buffer[1024];
    QElapsedTimer clock;
    clock.start();
    errno = 0;
    const Outcome outcome
        = CommandRunner::firstLine(command.constData(), buffer, sizeof(buffer) - 1, deadlineMs);
    // Saved at once, as the calls that follow may change errno.
    const int error = errno;
    const qint64 elapsed = clock.elapsed();

    QCOMPARE(outcome, Outcome::TimedOut);
    QCOMPARE(error, ETIMEDOUT);
    // With a limit of 2000 ms, 1990 to 2499 pass: a little less for rounding, more for killing and
    // cleaning up.
    QVERIFY2(elapsed >= deadlineMs - 10 && elapsed < deadlineMs + 500,
             QByteArray::number(elapsed).constData());
    checkNothingLeft(descriptors);
}

void TestCommandRunner::cannotStart_data()
{
    QTest::addColumn<bool>("noDescriptors");
    QTest::addColumn<int>("error");
    QTest::newRow("no process") << false << EAGAIN;
    QTest::newRow("no descriptor for the pipe") << true << EMFILE;
}

void TestCommandRunner::cannotStart()
{
    QFETCH(bool, noDescriptors);
    QFETCH(int, error);
    const int descriptors = ProcessWatch::openDescriptors();
    rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    QList<int> fillers;
    if (noDescriptors) {
        // Every number below the limit taken: the pipe cannot be made.
        rlimit tight = saved;
        // Only the soft limit is lowered, so it can be raised again without privileges. The 8
        // leaves some numbers free for the loop to take.
        tight.rlim_cur = static_cast<rlim_t>(descriptors + 8);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0;
             fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
            fillers << fd;
        QVERIFY(!fillers.isEmpty());
    }
    char buffer[1024];
    // A command that was not started must leave the caller's buffer as it was.
    std::strcpy(buffer, "untouched");
    errno = 0;
    // With no descriptors left an ordinary command will do; the other row uses the text that makes
    // posix_spawn() above fail.
    const Outcome outcome = CommandRunner::firstLine(noDescriptors ? "echo x" : "cannot-start",
                                                     buffer, sizeof(buffer) - 1, deadlineMs);
    const int reported = errno;
    // Undone before the checks, because a failing QCOMPARE returns from the function and would
    // leave later tests without descriptors.
    for (int fd : fillers)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);

    QCOMPARE(outcome, Outcome::NotStarted);
    QCOMPARE(reported, error);
    QCOMPARE(QByteArray(buffer), QByteArray("untouched"));
    checkNothingLeft(descriptors);
}

QTEST_GUILESS_MAIN(TestCommandRunner)
#include "tst_commandrunner.moc"
