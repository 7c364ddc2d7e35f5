// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The probes' command runner against popen and fgets, which it replaces: the
// same bytes for every output, collected through the event loop without
// stalling it, an upper limit on the wait for tools that hang or leave
// children behind, and nothing left afterwards, neither a process, a zombie
// nor a descriptor. The child gets none of the host's descriptors and no
// relative PATH entries, and signals or reads that fail with EINTR change
// nothing.
#include "alarmstorm.h"
#include "commandprobe.h"
#include "processwatch.h"
#include "shellchild.h"
#include "stallwatch.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using Outcome = CommandProbe::Outcome;

extern char **environ;

namespace {
// While set, making a process fails as it does when the process limit is
// reached. The calls are counted, with the flags of the last one.
bool failProcesses = false;
int cloneCalls = 0;
int lastCloneFlags = 0;
// While set, every other read from a non-blocking pipe fails with EINTR. A
// read that finds nothing waits for nothing, so a signal alone never
// interrupts the probe's reads; a host whose preloaded library or tracer
// restarts calls its own way can still make them fail so.
bool interruptPipeReads = false;
int interruptedReads = 0;
} // namespace

extern "C" ssize_t read(int fd, void *buffer, size_t size)
{
    using Read = ssize_t (*)(int, void *, size_t);
    static const Read next = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    if (interruptPipeReads) {
        static bool interruptThisOne = false;
        struct stat status;
        const int flags = ::fcntl(fd, F_GETFL);
        if (::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode) && flags >= 0
            && (flags & O_NONBLOCK)) {
            interruptThisOne = !interruptThisOne;
            if (interruptThisOne) {
                ++interruptedReads;
                errno = EINTR;
                return -1;
            }
        }
    }
    return next(fd, buffer, size);
}

extern "C" int clone(int (*function)(void *), void *stack, int flags, void *argument, ...)
{
    // The optional arguments go on as they came: Qt 6's QProcess makes its
    // children with clone too, and asks for a pidfd through them.
    va_list optional;
    va_start(optional, argument);
    void *parentTid = va_arg(optional, void *);
    void *tls = va_arg(optional, void *);
    void *childTid = va_arg(optional, void *);
    va_end(optional);
    // The runner's children share the host's memory until they run exec.
    const bool runners = (flags & (CLONE_VM | CLONE_VFORK)) == (CLONE_VM | CLONE_VFORK);
    if (runners) {
        ++cloneCalls;
        lastCloneFlags = flags;
        if (failProcesses) {
            errno = EAGAIN;
            return -1;
        }
    }
    using Clone = int (*)(int (*)(void *), void *, int, void *, ...);
    static const Clone next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    return next(function, stack, flags, argument, parentTid, tls, childTid);
}

namespace {

const int deadlineMs = 2000;
// Far beyond what reading a line, a kill or a reap costs, far below what one
// wait for a tool would.
const qint64 stallLimitMs = 100;

// What today's reader made of the command's output: null for no line.
QByteArray fgetsLine(const QByteArray &command, bool *gotLine)
{
    char buffer[1024];
    std::memset(buffer, 0, sizeof(buffer));
    FILE *stream = ::popen(command.constData(), "r");
    if (!stream) {
        *gotLine = false;
        return QByteArray();
    }
    *gotLine = std::fgets(buffer, CommandProbe::lineSize, stream) != nullptr;
    ::pclose(stream);
    return *gotLine ? QByteArray(buffer) : QByteArray();
}

// One command's run as the host sees it: the outcome, the line and when
// they came, and how long the event loop was held up meanwhile.
struct Run
{
    bool started = false;
    int error = 0;
    bool finished = false;
    Outcome outcome = Outcome::NotStarted;
    QByteArray line;
    qint64 elapsedMs = 0;
    qint64 longestStallMs = 0;
};

Run runCommand(CommandProbe *probe, const QByteArray &command, int timeoutMs = deadlineMs)
{
    Run run;
    StallWatch watch;
    QElapsedTimer clock;
    clock.start();
    const QMetaObject::Connection connection
        = QObject::connect(probe, &CommandProbe::finished, [&](Outcome outcome) {
              run.finished = true;
              run.outcome = outcome;
              run.line = probe->line();
              run.elapsedMs = clock.elapsed();
          });
    run.started = probe->start(command.constData(), timeoutMs);
    run.error = errno;
    // run.finished tells whether the wait ended in time.
    if (run.started)
        static_cast<void>(QTest::qWaitFor([&] { return run.finished; }, timeoutMs + 5000));
    run.longestStallMs = watch.longestStallMs();
    QObject::disconnect(connection);
    return run;
}

QByteArray stall(const Run &run)
{
    return "longest stall " + QByteArray::number(run.longestStallMs) + " ms";
}

QByteArray descriptorTarget(int fd)
{
    char target[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), target, sizeof(target));
    return length > 0 ? QByteArray(target, int(length)) : QByteArray();
}

// Run as the child, with --list-descriptors: prints every descriptor it was
// started with, "number:target" each, on one line.
int listDescriptors()
{
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return 1;
    std::vector<std::pair<int, std::string>> seen;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const int fd = std::atoi(entry->d_name);
        if (fd != ::dirfd(dir))
            seen.emplace_back(fd, descriptorTarget(fd).toStdString());
    }
    ::closedir(dir);
    std::sort(seen.begin(), seen.end());
    std::string text;
    for (const auto &descriptor : seen)
        text += std::to_string(descriptor.first) + ':' + descriptor.second + ' ';
    text += '\n';
    std::fputs(text.c_str(), stdout);
    return 0;
}

} // namespace

class TestCommandProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void spawnMethod();
    void sameBytesAsFgets_data();
    void sameBytesAsFgets();
    void hangs_data();
    void hangs();
    void cannotStart_data();
    void cannotStart();
    void destroyedWhileRunning_data();
    void destroyedWhileRunning();
    void childDescriptors_data();
    void childDescriptors();
    void childPath_data();
    void childPath();
    void alarmStormDuringRuns_data();
    void alarmStormDuringRuns();
    void alarmStormDuringDestruction();
    void toolsDieWithAKilledHost_data();
    void toolsDieWithAKilledHost();
    void childSignals();
    void pipeHiddenFromOtherChildren_data();
    void pipeHiddenFromOtherChildren();
    void hostIgnoringChildExits();

private:
    void checkNothingLeft(int descriptorsBefore);
    QByteArray marker;
};

void TestCommandProbe::initTestCase()
{
    // Every process a row starts carries this, however it was reparented.
    marker = "NIMBET_PROBE_MARK=" + QByteArray::number(::getpid());
    qputenv("NIMBET_PROBE_MARK", QByteArray::number(::getpid()));
}

void TestCommandProbe::init()
{
    failProcesses = false;
}

void TestCommandProbe::checkNothingLeft(int descriptorsBefore)
{
    QCOMPARE(ProcessWatch::openDescriptors(), descriptorsBefore);
    QCOMPARE(ProcessWatch::childrenAfterGrace(), QList<int>());
    QCOMPARE(ProcessWatch::markedAliveAfterGrace(marker), QList<int>());
}

void TestCommandProbe::spawnMethod()
{
    // One child per command, made in the host's memory rather than from a
    // copy of it: a fork of a dock of some hundred megabytes took
    // milliseconds of its GUI thread.
    cloneCalls = 0;
    CommandProbe probe;
    const Run run = runCommand(&probe, "echo started");
    QCOMPARE(run.line, QByteArray("started\n"));
    QCOMPARE(cloneCalls, 1);
    QCOMPARE(lastCloneFlags & (CLONE_VM | CLONE_VFORK), CLONE_VM | CLONE_VFORK);
}

void TestCommandProbe::sameBytesAsFgets_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("first of two lines") << QByteArray("printf 'first\\nsecond\\n'");
    QTest::newRow("grep's one line") << QByteArray("printf 'a\\nCore 0: +45.5\\n' | grep 'Core 0'");
    QTest::newRow("nothing printed") << QByteArray("true");
    QTest::newRow("empty line") << QByteArray("echo");
    QTest::newRow("no newline before the end") << QByteArray("printf 'abc'");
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
    QTest::newRow("line, then a child keeps the pipe") << QByteArray("sleep 60 & echo ready");
}

void TestCommandProbe::sameBytesAsFgets()
{
    QFETCH(QByteArray, command);
    bool expectLine = false;
    const QByteArray expected = fgetsLine(command, &expectLine);
    // What popen's command left running is not the runner's to clean up.
    for (int pid : ProcessWatch::markedAlive(marker))
        ::kill(pid, SIGKILL);
    QVERIFY(ProcessWatch::markedAliveAfterGrace(marker).isEmpty());

    const int descriptors = ProcessWatch::openDescriptors();
    const CalmReference calm = CalmReference::measure();
    CommandProbe probe;
    const Run run = runCommand(&probe, command);
    QVERIFY(run.started);
    QVERIFY(run.finished);
    QCOMPARE(run.outcome, expectLine ? Outcome::Line : Outcome::NoOutput);
    if (expectLine)
        QCOMPARE(run.line, expected);
    else
        QCOMPARE(run.line, QByteArray());
    QVERIFY2(run.elapsedMs < deadlineMs, QByteArray::number(run.elapsedMs).constData());
    QVERIFY2(run.longestStallMs < calm.stallLimit(stallLimitMs, deadlineMs),
             (stall(run) + "; " + calm.describe()).constData());
    QVERIFY(!probe.isRunning());
    // Reaped through the event loop, while the probe is still there.
    checkNothingLeft(descriptors);
}

void TestCommandProbe::hangs_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("sleeps") << QByteArray("sleep 60");
    QTest::newRow("exits, a child keeps the pipe") << QByteArray("sleep 60 & exit 0");
    QTest::newRow("grandchild of a pipeline keeps the pipe")
        << QByteArray("(sleep 60 &) | cat; exit 0");
    QTest::newRow("no newline, then silence") << QByteArray("printf 'abc'; sleep 60");
    QTest::newRow("ignores termination") << QByteArray("trap '' TERM HUP INT; sleep 60");
    QTest::newRow("trickles without a newline")
        << QByteArray("while :; do printf x; sleep 0.5; done");
}

void TestCommandProbe::hangs()
{
    QFETCH(QByteArray, command);
    const int descriptors = ProcessWatch::openDescriptors();
    const CalmReference calm = CalmReference::measure();
    CommandProbe probe;
    const Run run = runCommand(&probe, command);
    QVERIFY(run.started);
    QVERIFY(run.finished);
    QCOMPARE(run.outcome, Outcome::TimedOut);
    QCOMPARE(run.line, QByteArray());
    // Its whole deadline, and no more than a timer of that length takes on
    // this machine now.
    const QByteArray timing = QByteArray::number(run.elapsedMs) + " ms; " + calm.describe();
    QVERIFY2(run.elapsedMs >= deadlineMs - 10, timing.constData());
    QVERIFY2(run.elapsedMs < deadlineMs + calm.lateLimit(500, deadlineMs), timing.constData());
    QVERIFY2(run.longestStallMs < calm.stallLimit(stallLimitMs, deadlineMs),
             (stall(run) + "; " + calm.describe()).constData());
    checkNothingLeft(descriptors);
}

void TestCommandProbe::cannotStart_data()
{
    QTest::addColumn<bool>("noDescriptors");
    QTest::addColumn<int>("error");
    QTest::newRow("no process") << false << EAGAIN;
    QTest::newRow("no descriptors for the pipe") << true << EMFILE;
}

void TestCommandProbe::cannotStart()
{
    QFETCH(bool, noDescriptors);
    QFETCH(int, error);
    const int descriptors = ProcessWatch::openDescriptors();
    rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    QList<int> fillers;
    if (noDescriptors) {
        // One number left below the limit: a pipe needs two.
        rlimit tight = saved;
        tight.rlim_cur = static_cast<rlim_t>(descriptors + 8);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0;
             fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
            fillers << fd;
        QVERIFY(!fillers.isEmpty());
        ::close(fillers.takeLast());
    }
    failProcesses = !noDescriptors;
    CommandProbe probe;
    const Run run = runCommand(&probe, "echo x");
    failProcesses = false;
    for (int fd : fillers)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);

    QVERIFY(!run.started);
    QCOMPARE(run.error, error);
    QVERIFY(!run.finished);
    QVERIFY(!probe.isRunning());
    checkNothingLeft(descriptors);

    // Nothing of the failure stays with the probe.
    const Run again = runCommand(&probe, "echo x");
    QCOMPARE(again.outcome, Outcome::Line);
    QCOMPARE(again.line, QByteArray("x\n"));
}

void TestCommandProbe::destroyedWhileRunning_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("runMs"); // how long the event loop runs before the host destroys it
    QTest::newRow("sleeps, destroyed at once") << QByteArray("sleep 60") << 0;
    QTest::newRow("sleeps") << QByteArray("sleep 60") << 100;
    QTest::newRow("ignores termination") << QByteArray("trap '' TERM HUP INT; sleep 60") << 100;
    QTest::newRow("exits, a child keeps the pipe") << QByteArray("sleep 60 & exit 0") << 100;
    QTest::newRow("part of a line, then silence") << QByteArray("printf abc; sleep 60") << 100;
}

void TestCommandProbe::destroyedWhileRunning()
{
    QFETCH(QByteArray, command);
    QFETCH(int, runMs);
    const int descriptors = ProcessWatch::openDescriptors();
    auto probe = std::make_unique<CommandProbe>();
    bool finished = false;
    connect(probe.get(), &CommandProbe::finished, [&finished] { finished = true; });
    QVERIFY(probe->start(command.constData(), deadlineMs));
    if (runMs > 0)
        QTest::qWait(runMs);
    QVERIFY(probe->isRunning());
    QVERIFY(!ProcessWatch::children().isEmpty());
    probe.reset();
    // Killed and reaped within the destructor: the host may unload the
    // code right after, and no event loop is needed for it.
    QCOMPARE(ProcessWatch::children(), QList<int>());
    QVERIFY(!finished);
    QCOMPARE(ProcessWatch::openDescriptors(), descriptors);
    QCOMPARE(ProcessWatch::markedAliveAfterGrace(marker), QList<int>());
}

void TestCommandProbe::childDescriptors_data()
{
    QTest::addColumn<QList<int>>("closed"); // standard descriptors the host runs without
    QTest::addColumn<bool>("leaky");        // the host holds descriptors without close-on-exec

    QTest::newRow("host descriptors without close-on-exec") << QList<int>() << true;
    QTest::newRow("standard descriptors closed") << QList<int> { 0, 1, 2 } << false;
    QTest::newRow("standard descriptors closed, others without close-on-exec")
        << QList<int> { 0, 1, 2 } << true;
    QTest::newRow("standard input closed") << QList<int> { 0 } << false;
    QTest::newRow("standard error closed") << QList<int> { 2 } << true;
}

void TestCommandProbe::childDescriptors()
{
    QFETCH(QList<int>, closed);
    QFETCH(bool, leaky);

    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    QVERIFY(!self.contains('\''));
    const QByteArray command = "'" + self + "' --list-descriptors";
    const QByteArray hostInput = descriptorTarget(STDIN_FILENO);
    const QByteArray hostError = descriptorTarget(STDERR_FILENO);

    // A file and a pipe opened the careless way, as a host's library might.
    QList<int> careless;
    QByteArray carelessPipe;
    if (leaky) {
        careless << ::open(self.constData(), O_RDONLY);
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        careless << ends[0] << ends[1];
        carelessPipe = descriptorTarget(ends[0]);
        QVERIFY(!careless.contains(-1));
        QVERIFY(careless.first() > STDERR_FILENO);
    }
    // Copies to put the standard descriptors back; close-on-exec, as the
    // child must not see them either.
    int saved[3];
    for (int fd = 0; fd < 3; ++fd)
        saved[fd] = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    for (int fd : closed)
        ::close(fd);
    // Nothing may be logged until they are back.
    CommandProbe probe;
    const Run run = runCommand(&probe, command);
    for (int fd = 0; fd < 3; ++fd) {
        ::dup2(saved[fd], fd);
        ::close(saved[fd]);
    }
    for (int fd : careless)
        ::close(fd);

    QVERIFY(run.started);
    QCOMPARE(run.outcome, Outcome::Line);
    const QList<QByteArray> seen = run.line.trimmed().split(' ');
    QCOMPARE(seen.size(), 3);
    const QByteArray devNull("/dev/null");
    QCOMPARE(seen[0], "0:" + (closed.contains(0) ? devNull : hostInput));
    QVERIFY2(seen[1].startsWith("1:pipe:["), seen[1].constData());
    QVERIFY(seen[1] != "1:" + carelessPipe);
    QCOMPARE(seen[2], "2:" + (closed.contains(2) ? devNull : hostError));
}

void TestCommandProbe::childPath_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("hostPath");
    QTest::addColumn<QByteArray>("childPath");

    const QByteArray fallback("/usr/local/bin:/usr/bin:/bin");
    QTest::newRow("absolute folders") << true << QByteArray("/opt/tools/bin:/usr/bin:/bin")
                                      << QByteArray("/opt/tools/bin:/usr/bin:/bin");
    QTest::newRow("empty entry first")
        << true << QByteArray(":/usr/bin:/bin") << QByteArray("/usr/bin:/bin");
    QTest::newRow("empty entry last")
        << true << QByteArray("/usr/bin:/bin:") << QByteArray("/usr/bin:/bin");
    QTest::newRow("empty entry inside")
        << true << QByteArray("/usr/bin::/bin") << QByteArray("/usr/bin:/bin");
    QTest::newRow("dot and relative folders")
        << true << QByteArray(".:bin:/usr/bin:./tools:../x:/bin") << QByteArray("/usr/bin:/bin");
    QTest::newRow("odd but absolute")
        << true << QByteArray("//usr/bin/:/bin/./") << QByteArray("//usr/bin/:/bin/./");
    QTest::newRow("nothing absolute") << true << QByteArray(".:bin::") << fallback;
    QTest::newRow("empty") << true << QByteArray() << fallback;
    QTest::newRow("unset") << false << QByteArray() << fallback;
}

void TestCommandProbe::childPath()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, hostPath);
    QFETCH(QByteArray, childPath);
    const QByteArray path = qgetenv("PATH");
    if (set)
        qputenv("PATH", hostPath);
    else
        qunsetenv("PATH");
    CommandProbe probe;
    const Run run = runCommand(&probe, "echo \"$PATH $NIMBET_PROBE_MARK\"");
    qputenv("PATH", path);

    QCOMPARE(run.outcome, Outcome::Line);
    // The rest of the environment goes along unchanged.
    QCOMPARE(run.line, childPath + ' ' + QByteArray::number(::getpid()) + '\n');
}

void TestCommandProbe::alarmStormDuringRuns_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("line at once") << QByteArray("echo ready") << deadlineMs << Outcome::Line
                                  << QByteArray("ready\n");
    QTest::newRow("line in pieces") << QByteArray("printf 'ab'; sleep 0.2; printf 'cd\\nef'")
                                    << deadlineMs << Outcome::Line << QByteArray("abcd\n");
    QTest::newRow("no output") << QByteArray("sleep 0.2") << deadlineMs << Outcome::NoOutput
                               << QByteArray();
    QTest::newRow("hangs") << QByteArray("sleep 60") << 300 << Outcome::TimedOut << QByteArray();
}

void TestCommandProbe::alarmStormDuringRuns()
{
    QFETCH(QByteArray, command);
    QFETCH(int, timeoutMs);
    QFETCH(Outcome, outcome);
    QFETCH(QByteArray, line);
    const int descriptors = ProcessWatch::openDescriptors();
    CommandProbe probe;
    Run run;
    const sig_atomic_t before = AlarmStorm::count();
    const int interruptedBefore = interruptedReads;
    {
        // Short runs are repeated until the storm has hit them often.
        AlarmStorm storm;
        interruptPipeReads = true;
        QElapsedTimer clock;
        clock.start();
        do
            run = runCommand(&probe, command, timeoutMs);
        while (clock.elapsed() < 200 && run.outcome == outcome && run.line == line);
        interruptPipeReads = false;
    }
    QVERIFY(run.started);
    QCOMPARE(run.outcome, outcome);
    QCOMPARE(run.line, line);
    QVERIFY2(AlarmStorm::count() - before > 100,
             QByteArray::number(AlarmStorm::count() - before).constData());
    // Every row with output had its reads interrupted.
    if (outcome == Outcome::Line)
        QVERIFY(interruptedReads > interruptedBefore);
    checkNothingLeft(descriptors);
}

void TestCommandProbe::alarmStormDuringDestruction()
{
    // The destructor's wait for the killed shell is interrupted again and
    // again; each time the shell must still be reaped before it returns.
    const int descriptors = ProcessWatch::openDescriptors();
    QList<int> left;
    int destroyed = 0;
    {
        AlarmStorm storm;
        for (; destroyed < 40 && left.isEmpty(); ++destroyed) {
            auto probe = std::make_unique<CommandProbe>();
            if (!probe->start("sleep 60", deadlineMs))
                break;
            QTest::qWait(5);
            probe.reset();
            left = ProcessWatch::children();
        }
    }
    QCOMPARE(left, QList<int>());
    QCOMPARE(destroyed, 40);
    QCOMPARE(ProcessWatch::openDescriptors(), descriptors);
    QCOMPARE(ProcessWatch::markedAliveAfterGrace(marker), QList<int>());
}

namespace {

// Run as a host with --probe COMMAND: starts the command and waits for ever,
// until the test kills it.
int hostProbe(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CommandProbe probe;
    if (!probe.start(argv[2], 600000))
        return 3;
    return app.exec();
}

// Live processes carrying marker that run the program name.
int runningMarked(const QByteArray &marker, const QByteArray &name)
{
    int count = 0;
    for (int pid : ProcessWatch::markedAlive(marker)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        count += comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name;
    }
    return count;
}

} // namespace

void TestCommandProbe::toolsDieWithAKilledHost_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("sleeps"); // sleep processes the command runs at once
    QTest::addColumn<int>("signal");
    // A killed host runs no destructor and kills nothing itself.
    for (int signal : { SIGKILL, SIGTERM }) {
        const char *name = signal == SIGKILL ? "SIGKILL" : "SIGTERM";
        QTest::addRow("hung tool, %s", name) << QByteArray("sleep 60") << 1 << signal;
        QTest::addRow("pipeline, %s", name) << QByteArray("sleep 60 | sleep 61") << 2 << signal;
        QTest::addRow("tool left running behind, %s", name)
            << QByteArray("sleep 60 & sleep 61") << 2 << signal;
        QTest::addRow("tools ignore hangups, %s", name)
            << QByteArray("trap '' HUP TERM INT; sleep 60 | sleep 61") << 2 << signal;
    }
}

void TestCommandProbe::toolsDieWithAKilledHost()
{
    QFETCH(QByteArray, command);
    QFETCH(int, sleeps);
    QFETCH(int, signal);
    const QByteArray mark = QByteArray::number(::getpid()) + "-host";
    const QByteArray hostMarker = "NIMBET_PROBE_MARK=" + mark;
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NIMBET_PROBE_MARK"), QString::fromLatin1(mark));
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::ForwardedChannels);
    host.start(QCoreApplication::applicationFilePath(),
               { QStringLiteral("--probe"), QString::fromLatin1(command) });
    QVERIFY2(host.waitForStarted(), qPrintable(host.errorString()));
    const bool running
        = QTest::qWaitFor([&] { return runningMarked(hostMarker, "sleep") == sleeps; }, 10000);
    ::kill(pid_t(host.processId()), signal);
    QVERIFY(host.waitForFinished(10000));
    const QList<int> left = ProcessWatch::markedAliveAfterGrace(hostMarker);
    for (int pid : left)
        ::kill(pid, SIGKILL);
    QVERIFY2(running, "the tools never ran");
    QCOMPARE(host.exitStatus(), QProcess::CrashExit);
    QCOMPARE(left, QList<int>());
}

void TestCommandProbe::childSignals()
{
    // A host that ignores and blocks signals of its own: the tools get the
    // dispositions and the mask a new process has. (As any command sh runs
    // in the background, they ignore SIGINT and SIGQUIT, which nobody sends
    // a tool without a terminal.)
    const QList<int> ignored { SIGPIPE, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGCHLD };
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    QList<struct sigaction> saved;
    for (int signal : ignored) {
        struct sigaction previous
        {
        };
        ::sigaction(signal, &ignore, &previous);
        saved << previous;
    }
    sigset_t blocked;
    sigset_t savedMask;
    sigemptyset(&blocked);
    for (int signal : { SIGUSR2, SIGTERM, SIGWINCH })
        sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, &savedMask);
    CommandProbe probe;
    const Run run
        = runCommand(&probe, "grep -E '^Sig(Blk|Ign):' /proc/self/status | tr '\\n\\t' '  '; echo");
    pthread_sigmask(SIG_SETMASK, &savedMask, nullptr);
    for (int i = 0; i < ignored.size(); ++i)
        ::sigaction(ignored[i], &saved[i], nullptr);

    QCOMPARE(run.outcome, Outcome::Line);
    const QList<QByteArray> fields = run.line.simplified().split(' ');
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields[0], QByteArray("SigBlk:"));
    QCOMPARE(fields[1].toULongLong(nullptr, 16), 0ULL);
    QCOMPARE(fields[2], QByteArray("SigIgn:"));
    quint64 hostIgnored = 0;
    for (int signal : ignored)
        hostIgnored |= 1ULL << (signal - 1);
    QCOMPARE(fields[3].toULongLong(nullptr, 16) & hostIgnored, 0ULL);
}

void TestCommandProbe::pipeHiddenFromOtherChildren_data()
{
    QTest::addColumn<bool>("standardClosed");
    QTest::newRow("standard descriptors open") << false;
    // The pipe's ends then come out as 0 and 1 and are moved up.
    QTest::newRow("standard descriptors closed") << true;
}

void TestCommandProbe::pipeHiddenFromOtherChildren()
{
    // While a probe runs, the host starts programs of its own, in whatever
    // careless way: none may see the probe's pipe, or the probe would never
    // see its end while that program runs.
    QFETCH(bool, standardClosed);
    const auto pipes = [] {
        QSet<QByteArray> found;
        for (int fd = 0; fd < 1024; ++fd) {
            const QByteArray target = descriptorTarget(fd);
            if (target.startsWith("pipe:"))
                found << target;
        }
        return found;
    };
    // The host's own program writes into this one.
    int ends[2] = { -1, -1 };
    QCOMPARE(::pipe(ends), 0);
    const QSet<QByteArray> before = pipes();
    int saved[3];
    for (int fd = 0; fd < 3; ++fd)
        saved[fd] = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    if (standardClosed) {
        for (int fd = 0; fd < 3; ++fd)
            ::close(fd);
    }
    CommandProbe probe;
    const bool started = probe.start("sleep 60", deadlineMs);
    const QSet<QByteArray> probePipes = pipes() - before;
    // Started without any care for descriptors, as a host's library might.
    pid_t other = -1;
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        char *const argv[] = { const_cast<char *>(self.constData()),
                               const_cast<char *>("--list-descriptors"), nullptr };
        if (::posix_spawn(&other, self.constData(), &actions, nullptr, argv, environ) != 0)
            other = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
    }
    for (int fd = 0; fd < 3; ++fd) {
        ::dup2(saved[fd], fd);
        ::close(saved[fd]);
    }
    QByteArray listed;
    char buffer[4096];
    for (ssize_t got; ends[0] >= 0 && (got = ::read(ends[0], buffer, sizeof(buffer))) > 0;)
        listed.append(buffer, int(got));
    if (ends[0] >= 0)
        ::close(ends[0]);
    if (other > 0)
        ::waitpid(other, nullptr, 0);

    QVERIFY(started);
    QCOMPARE(probePipes.size(), 1); // our end; the shell's went with it
    QVERIFY2(other > 0, "the host's own program did not start");
    QVERIFY2(listed.contains("1:pipe:"), listed.constData());
    for (const QByteArray &pipe : probePipes)
        QVERIFY2(!listed.contains(pipe), listed.constData());
}

void TestCommandProbe::hostIgnoringChildExits()
{
    // The kernel reaps the shells of a host that ignores SIGCHLD: once the
    // shell is gone the watch for it ends, instead of looking for it ever
    // more slowly for the probe's whole life.
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    struct sigaction saved
    {
    };
    ::sigaction(SIGCHLD, &ignore, &saved);
    const int descriptors = ProcessWatch::openDescriptors();
    CommandProbe probe;
    QList<Outcome> outcomes;
    for (const QByteArray &command : { QByteArray("echo x; sleep 60"), QByteArray("sleep 60") })
        outcomes
            << runCommand(&probe, command, command.startsWith("echo") ? deadlineMs : 300).outcome;
    const auto watching = [&probe] {
        const QList<QTimer *> timers = probe.findChildren<QTimer *>();
        return std::any_of(timers.begin(), timers.end(),
                           [](const QTimer *timer) { return timer->isActive(); });
    };
    const bool ended = QTest::qWaitFor([&] { return !watching(); }, 3000);
    ::sigaction(SIGCHLD, &saved, nullptr);
    QCOMPARE(outcomes, (QList<Outcome> { Outcome::Line, Outcome::TimedOut }));
    QVERIFY2(ended, "the probe still watches for shells the kernel has reaped");
    QCOMPARE(ProcessWatch::openDescriptors(), descriptors);
    QCOMPARE(ProcessWatch::markedAliveAfterGrace(marker), QList<int>());
}

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--list-descriptors") == 0)
        return listDescriptors();
    if (argc == 3 && std::strcmp(argv[1], "--probe") == 0)
        return hostProbe(argc, argv);
    QCoreApplication app(argc, argv);
    TestCommandProbe test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandprobe.moc"
