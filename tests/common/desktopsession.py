# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private desktop session for the tests that run Nimbet in a real host.

What the drivers of the deepin 20 dock test (tests/realdock) and the plug-in
loader tests (tests/trayloader) share: checks and waits, a host built once per
build tree, and a session of their own in a run folder: an X server, a
session bus, the accessibility bus with a screen reader switched on, what a
screen reader reads there, screenshots and input. Every process started here
leads a process group of its own, and everything of each group ends with the
session, however the driver ends.
"""

import fcntl
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

SKIPPED = 77
# What building the deepin 20 dock takes, as the dock sources' README lists it;
# deepin 23's plug-in loader needs these too.
DTK5_HOST_BUILD_PACKAGES = [
    "cmake", "g++", "pkg-config", "libdtkwidget-dev", "libdtkgui-dev", "libdtkcore-dev",
    "libdtkcore5-bin", "libdframeworkdbus-dev", "libgsettings-qt-dev", "libqt5x11extras5-dev",
    "libxcb-image0-dev", "libxcb-composite0-dev", "libxcb-ewmh-dev", "libxcb-icccm4-dev",
    "libxcb-damage0-dev", "libxtst-dev", "libxcursor-dev", "qttools5-dev", "qttools5-dev-tools",
    "qtbase5-private-dev", "libqt5svg5-dev", "libdbusmenu-qt5-dev",
]
# What a private desktop session of these tests runs.
SESSION_PACKAGES = [
    "xvfb", "x11-utils", "xdotool", "imagemagick", "python3-dbus", "python3-gi", "dbus",
    "at-spi2-core", "libglib2.0-bin", "fonts-noto-cjk",
]
ACCESSIBILITY_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# What Nimbet shows, in every host.
SETTINGS_TITLE = "系统监控插件设置"
SETTING_COUNT = 39
MENU_TEXTS = ["刷新", "打开系统监视器", "设置", "关于"]
# The tooltip's lines, in order (src/nimbetplugin.cpp): what each is made of.
TOOLTIP_LINES = [r"CPU: +\d+%", r"MEM: .*=\s*\d+%", r"SWAP: .*=\s*\d+%", r"UP: .*/s",
                 r"DOWN:.*/s"]
SCREEN_WIDTH, SCREEN_HEIGHT = 1920, 1080


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def note(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


def skip(reason):
    print(f"SKIPPED: {reason}", flush=True)
    sys.exit(SKIPPED)


def wait_for(what, condition, timeout, interval=0.1):
    """Polls condition() until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def end_on_signals():
    """Turns SIGTERM and SIGHUP into a Failure, so that a driver stopped from
    outside (its time is up) still runs its clean-up."""
    def stop(signum, frame):
        raise Failure(f"stopped by {signal.Signals(signum).name}")
    for signum in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, stop)


def require_host(sources, files, packages, host):
    """Skips, saying why, unless the host's sources, the files of them the run
    needs and the Debian packages it builds and runs with are all there."""
    if not os.path.isdir(sources):
        skip(f"the dock's sources are not there: {sources} "
             "(configure with -DNIMBET_DOCK_SOURCE_DIR=...)")
    for name in files:
        if not os.path.isfile(os.path.join(sources, name)):
            skip(f"{name} is missing from {sources}")
    missing = missing_packages(packages)
    if missing is None:
        skip(f"dpkg-query is missing: the packages {host} needs cannot be checked")
    if missing:
        skip(f"packages {host} needs are missing (scripts/setup.sh installs them): "
             + " ".join(missing))


def missing_packages(packages):
    """The Debian packages of the list that are not installed, or None where
    dpkg-query is missing and nothing can be told."""
    if not shutil.which("dpkg-query"):
        return None
    missing = []
    for package in packages:
        result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package],
                                capture_output=True, text=True)
        # Unpacked and configured; its triggers may still be due while apt
        # runs elsewhere on the machine.
        if result.stdout.split()[-1:] not in (["installed"], ["triggers-pending"],
                                              ["triggers-awaited"]):
            missing.append(package)
    return missing


def digest_of(paths, *extra):
    """What a build is made from: the files' bytes and any extra text."""
    digest = hashlib.sha256()
    for path in paths:
        with open(path, "rb") as f:
            digest.update(f.read())
    digest.update("\n".join(extra).encode())
    return digest.hexdigest()


def build_once(root, digest, product, build, what):
    """Returns `product` (a path under `root`), running build() first unless
    the folder holds one built from the same `digest`. Runs in other build
    trees or of other tests that share the folder wait for each other on a
    lock. build() returns nothing and raises Failure when it fails."""
    os.makedirs(root, exist_ok=True)
    stamp = os.path.join(root, "built-from")
    with open(os.path.join(root, "lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if read(stamp) == digest and os.path.exists(product):
            return product
        note(f"building {what} in {root} (once per build tree)")
        started = time.monotonic()
        cpu_before = os.times()
        if os.path.exists(stamp):
            os.remove(stamp)
        build()
        check(os.path.exists(product), f"building {what} made no {product}")
        with open(stamp, "w") as f:
            f.write(digest)
        cpu = os.times()
        used = (cpu.children_user - cpu_before.children_user
                + cpu.children_system - cpu_before.children_system)
        note(f"built {what} in {time.monotonic() - started:.0f} s ({used:.0f} s of CPU)")
        return product


def run_logged(commands, log_path, env=None, what="the build"):
    """Runs each command in turn, all output into one log; fails on the
    first that fails, naming the log."""
    with open(log_path, "a") as log:
        for command in commands:
            log.write("$ " + " ".join(command) + "\n")
            log.flush()
            if subprocess.run(command, stdout=log, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, env=env).returncode:
                raise Failure(f"{what} failed; see {log_path}")


def compile_schema(schema_xml, folder):
    """The dock's GSettings schema compiled into a folder of its own, for
    GSETTINGS_SCHEMA_DIR."""
    os.makedirs(folder, exist_ok=True)
    shutil.copy(schema_xml, folder)
    result = subprocess.run(["glib-compile-schemas", folder], capture_output=True, text=True)
    check(result.returncode == 0, f"glib-compile-schemas failed: {result.stderr}")
    return folder


def group_alive(group):
    try:
        os.killpg(group, 0)
        return True
    except (ProcessLookupError, PermissionError):
        return False


def unmount_below(folder):
    """Unmounts what an earlier run left mounted inside the folder, which
    would keep it from being removed."""
    folder = os.path.abspath(folder)
    with open("/proc/self/mounts") as mounts:
        points = [line.split()[1] for line in mounts]
    for point in sorted(points, reverse=True):
        point = point.replace("\\040", " ")
        if point.startswith(folder + "/"):
            subprocess.run(["umount", "-l", point], capture_output=True)


class Desktop:
    """One run folder with the processes of one test in it."""

    def __init__(self, run_dir):
        self.run_dir = run_dir
        unmount_below(run_dir)
        shutil.rmtree(run_dir, ignore_errors=True)
        os.makedirs(run_dir)
        self.home = os.path.join(run_dir, "home")
        runtime = os.path.join(run_dir, "runtime")
        os.makedirs(os.path.join(self.home, ".config"))
        os.makedirs(runtime, mode=0o700)
        self.processes = []
        self.accessibility_address = None
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("XDG_", "DBUS_", "QT_", "GSETTINGS_", "LC_",
                                           "ASAN_", "LSAN_", "UBSAN_", "LD_PRELOAD",
                                           "LD_LIBRARY_PATH", "DISPLAY", "WAYLAND_",
                                           "TMPDIR", "GIO_"))}
        # Temporary files of its own too: a host that lets only one instance
        # run per user keeps its lock there (the deepin 20 dock does), and
        # another test's host may be running on the machine.
        temporary = os.path.join(run_dir, "tmp")
        os.makedirs(temporary)
        self.env.update({
            "HOME": self.home,
            "TMPDIR": temporary,
            # GIO's own local files only: the desktop's file system daemons,
            # which the bus would start, mount a file system in the runtime
            # folder.
            "GIO_USE_VFS": "local",
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "1",
        })

    # --- processes

    def start(self, command, log_name, env=None, **kwargs):
        """Starts a process at the head of a process group of its own, its
        output in a log of the run folder."""
        with open(os.path.join(self.run_dir, log_name), "w") as log:
            process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL, env=env or self.env,
                                       start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def log(self, name):
        return read(os.path.join(self.run_dir, name))

    @staticmethod
    def end_group(process, sig=signal.SIGKILL):
        """Signals what is left of a process's group: the children it started
        (a bus launcher's daemon) do not end with it."""
        try:
            os.killpg(process.pid, sig)
        except (ProcessLookupError, PermissionError):
            pass

    def stop(self, process, sig=signal.SIGTERM, timeout=10):
        """Signals one process we started and waits for it, then ends what
        is left of its group; returns its exit code."""
        try:
            if process.poll() is None:
                process.send_signal(sig)
                try:
                    process.wait(timeout)
                except subprocess.TimeoutExpired:
                    self.dump_threads(process)
                    process.kill()
                    process.wait()
                    raise Failure(f"{process.args[0]} did not end within {timeout} s of "
                                  f"{sig.name}")
            return process.returncode
        finally:
            self.end_group(process)

    @staticmethod
    def wait_idle(process, timeout=3):
        """Waits until a process has spent no CPU time for a third of a
        second, or for `timeout` seconds: a host still answering the screen
        reader's last walk is then done with it."""
        def cpu():
            try:
                with open(f"/proc/{process.pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                return int(fields[11]) + int(fields[12])
            except (OSError, IndexError):
                return None
        deadline = time.monotonic() + timeout
        last = cpu()
        while time.monotonic() < deadline:
            time.sleep(1 / 3)
            now = cpu()
            if now is None or now == last:
                return
            last = now

    def dump_threads(self, process):
        """Where each thread of a process that hangs is, into the run folder,
        where gdb is there to tell."""
        if not shutil.which("gdb"):
            return
        name = f"threads-{process.pid}.log"
        with open(os.path.join(self.run_dir, name), "w") as log:
            subprocess.run(["gdb", "-p", str(process.pid), "-batch", "-ex",
                            "thread apply all bt"], stdout=log, stderr=subprocess.STDOUT,
                           stdin=subprocess.DEVNULL, timeout=60)
        note(f"the threads of {process.args[0]} as it hung: {name}")

    def stop_all(self):
        """Ends every process group started here, the newest first: SIGTERM
        first, so that a service can undo what it set up, then SIGKILL."""
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
            self.end_group(process, signal.SIGTERM)
            try:
                process.wait(3)
            except subprocess.TimeoutExpired:
                pass
            deadline = time.monotonic() + 3
            while group_alive(process.pid) and time.monotonic() < deadline:
                time.sleep(0.05)
            process.kill()
            process.wait()
            self.end_group(process)
        self.processes = []

    # --- the X server and the buses

    def start_display(self):
        read_end, write_end = os.pipe()
        command = ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                   f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp", "-noreset"]
        self.start(command, "xvfb.log", pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            display = pipe.readline().strip()
        check(display.isdigit(), "Xvfb reported no display number")
        self.env["DISPLAY"] = ":" + display
        wait_for("the X server to accept connections",
                 lambda: subprocess.run(["xdpyinfo"], env=self.env,
                                        capture_output=True).returncode == 0, 10)

    def start_bus(self):
        with open(os.path.join(self.run_dir, "bus-daemon.log"), "w") as log:
            # Its address lies in the run folder, so that a daemon left behind
            # can be told as this run's.
            process = subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--print-address",
                 "--address=unix:dir=" + self.env["XDG_RUNTIME_DIR"]],
                stdout=subprocess.PIPE, stderr=log, stdin=subprocess.DEVNULL, env=self.env,
                text=True, start_new_session=True)
        self.processes.append(process)
        address = process.stdout.readline().strip()
        check(address, "the session bus reported no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_accessibility_bus(self):
        """The accessibility bus a desktop session runs, with the screen reader
        switched on: only then does Qt answer on it, and ask a host's
        accessibility factory about each widget."""
        self.start([ACCESSIBILITY_LAUNCHER, "--launch-immediately", "--a11y=1",
                    "--screen-reader=1"], "at-spi-bus-launcher.log")

        def announced():
            result = subprocess.run(["xprop", "-root", "AT_SPI_BUS"], env=self.env,
                                    capture_output=True, text=True)
            found = re.search(r'"(unix:[^"]+)"', result.stdout)
            return found.group(1) if found else None
        self.accessibility_address = wait_for(
            "the accessibility bus to be announced on the X root window", announced, 10)

    # --- what a screen reader reads

    def _accessibility(self):
        import dbus
        return dbus, dbus.bus.BusConnection(self.accessibility_address)

    @staticmethod
    def _read_node(dbus, bus, owner, path, above=()):
        """One node as a screen reader reads it, with the (owner, path) of
        each of its children."""
        node = bus.get_object(owner, path, introspect=False)
        accessible = "org.a11y.atspi.Accessible"

        def prop(name):
            return node.Get(accessible, name, dbus_interface=dbus.PROPERTIES_IFACE, timeout=2)
        entry = {
            "name": str(prop("Name")),
            "role": str(node.GetRoleName(dbus_interface=accessible, timeout=2)),
            "description": str(prop("Description")),
            "above": above,
        }
        try:
            # 0: in screen coordinates.
            entry["extents"] = tuple(int(v) for v in node.GetExtents(
                dbus.UInt32(0), dbus_interface="org.a11y.atspi.Component", timeout=2))
        except dbus.DBusException:
            entry["extents"] = None
        children = [(str(o), str(p)) for o, p in
                    node.GetChildren(dbus_interface=accessible, timeout=2)]
        return entry, children

    def accessible_nodes(self, application, timeout=10):
        """The nodes of an application's accessibility tree as a screen reader
        reads them from the accessibility bus: dicts of name, role,
        description, extents (x, y, width, height on the screen) and the
        names of the nodes above it. Popup menus are no part of the tree
        (see focused_siblings)."""
        dbus, bus = self._accessibility()
        deadline = time.monotonic() + timeout
        found = []
        try:
            apps = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                                  introspect=False).GetChildren(
                dbus_interface="org.a11y.atspi.Accessible", timeout=2)
            for owner, path in ((str(o), str(p)) for o, p in apps):
                entry, children = self._read_node(dbus, bus, owner, path)
                if entry["name"] != application:
                    continue
                found.append(entry)
                queue = [(o, p, (entry["name"],)) for o, p in children]
                while queue and time.monotonic() < deadline and len(found) < 5000:
                    owner, path, above = queue.pop(0)
                    entry, children = self._read_node(dbus, bus, owner, path, above)
                    found.append(entry)
                    queue += [(o, p, above + (entry["name"],)) for o, p in children]
        except dbus.DBusException as error:
            # A window that closes while it is read: what was read stands.
            note(f"the accessibility tree changed while it was read: {error.get_dbus_name()}")
        return found

    def watch_focus(self):
        """Asks the applications on the accessibility bus to tell of each
        change of focus, as a screen reader does, and logs what they tell: a
        popup menu is no child of its application in the tree, and a screen
        reader reaches it through the focus of its entries."""
        dbus, self.focus_listener = self._accessibility()
        registry = self.focus_listener.get_object("org.a11y.atspi.Registry",
                                                  "/org/a11y/atspi/registry", introspect=False)
        registry.RegisterEvent("focus:", dbus.Array([], signature="s"), "",
                               dbus_interface="org.a11y.atspi.Registry")
        self.focus_log = "accessibility-focus.log"
        self.start(["dbus-monitor", "--address", self.accessibility_address,
                    "type='signal',interface='org.a11y.atspi.Event.Focus'"], self.focus_log)
        wait_for("the focus monitor", lambda: "NameAcquired" in self.log(self.focus_log)
                 or "NameLost" in self.log(self.focus_log), 10)

    def focus_events(self):
        """How many focus changes were told so far."""
        return len(re.findall(r"member=Focus$", self.log(self.focus_log), re.MULTILINE))

    def focused_siblings(self, after=0):
        """The node that got the focus last, after the first `after` focus
        events, and the nodes beside it (a menu's entries, for an entry):
        (focused entry, [entries of its parent]), or None."""
        told = re.findall(r"sender=(\S+) -> .*? path=([^;]+); "
                          r"interface=org\.a11y\.atspi\.Event\.Focus; member=Focus$",
                          self.log(self.focus_log), re.MULTILINE)[after:]
        if not told:
            return None
        owner, path = told[-1]
        dbus, bus = self._accessibility()
        try:
            focused, _ = self._read_node(dbus, bus, owner, path)
            parent_owner, parent_path = bus.get_object(owner, path, introspect=False).Get(
                "org.a11y.atspi.Accessible", "Parent", dbus_interface=dbus.PROPERTIES_IFACE,
                timeout=2)
            parent, children = self._read_node(dbus, bus, str(parent_owner), str(parent_path))
            return focused, [parent] + [self._read_node(dbus, bus, o, p, (parent["name"],))[0]
                                        for o, p in children]
        except dbus.DBusException:
            return None

    def accessible_names(self, application, timeout=10):
        return [entry["name"] for entry in self.accessible_nodes(application, timeout)]

    def accessible_extents(self, application, wanted):
        """Where the node of that name is on the screen, or None."""
        for entry in self.accessible_nodes(application):
            if entry["name"] == wanted:
                return entry["extents"]
        return None

    # --- X

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env,
                                capture_output=True, text=True)
        return result.stdout

    def windows(self, window_class):
        """The visible windows of an application class, as (id, x, y, width,
        height)."""
        found = []
        for window in self.xdotool("search", "--onlyvisible", "--class", window_class).split():
            values = dict(line.split("=", 1) for line in
                          self.xdotool("getwindowgeometry", "--shell", window).split())
            if {"X", "Y", "WIDTH", "HEIGHT"} <= values.keys():
                found.append((window, int(values["X"]), int(values["Y"]),
                              int(values["WIDTH"]), int(values["HEIGHT"])))
        return found

    def window_named(self, title, window_class=None):
        """The visible window whose title begins with `title`, of that class
        if one is given, as (id, x, y, width, height); or None."""
        ids = self.xdotool("search", "--onlyvisible", "--name", "^" + re.escape(title)).split()
        if window_class:
            return next((window for window in self.windows(window_class) if window[0] in ids),
                        None)
        for window in ids:
            values = dict(line.split("=", 1) for line in
                          self.xdotool("getwindowgeometry", "--shell", window).split())
            if {"X", "Y", "WIDTH", "HEIGHT"} <= values.keys():
                return (window, int(values["X"]), int(values["Y"]), int(values["WIDTH"]),
                        int(values["HEIGHT"]))
        return None

    def settled_window(self, what, find, timeout=5):
        """A window once it has drawn and stays where it is: Qt may move a
        dialog after mapping it."""
        last = [None]

        def settled():
            window = find()
            if not window or len(set(self.grab(*window[1:]).data)) < 8:
                last[0] = None
                return None
            same = window == last[0]
            last[0] = window
            return window if same else None
        return wait_for(what, settled, timeout, 0.25)

    def grab(self, x, y, width, height):
        result = subprocess.run(["import", "-window", "root", "-crop",
                                 f"{width}x{height}+{x}+{y}", "-depth", "8", "rgb:-"],
                                env=self.env, capture_output=True)
        check(result.returncode == 0 and len(result.stdout) == width * height * 3,
              f"screenshot failed: {result.stderr.decode(errors='replace')}")
        return Image(width, height, result.stdout)

    def save_screen(self, name):
        subprocess.run(["import", "-window", "root", os.path.join(self.run_dir, name)],
                       env=self.env, capture_output=True)

    def follows_load(self, area):
        """The pixels of the area change within three seconds of a short CPU
        load."""
        before = self.grab(*area)
        # Busy shells with no children, so that ending them ends the load.
        loads = [subprocess.Popen(["sh", "-c", "while :; do :; done"], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                 for _ in range(min(2, os.cpu_count() or 1))]
        try:
            started = time.monotonic()
            wait_for("the item's pixels to change under load",
                     lambda: self.grab(*area).data != before.data, 3, 0.2)
            note(f"the item changed {time.monotonic() - started:.1f} s into the load")
        finally:
            for load in loads:
                load.kill()
                load.wait()

    def click(self, x, y, button=1):
        self.xdotool("mousemove", x, y)
        time.sleep(0.1)
        self.xdotool("click", button)

    def click_until(self, what, point, done, timeout=3):
        """Clicks, and waits for what the click should do. Without a window
        manager the first click into a window just mapped is now and then
        lost (a second one always arrives): then it clicks once more."""
        for attempt in (1, 2):
            self.click(*point)
            try:
                return wait_for(what, done, timeout)
            except Failure:
                if attempt == 2:
                    raise
                note(f"the click for {what} had no effect; once more")


class Image:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.data[offset:offset + 3])

    def rows_with_ink(self, margin):
        """The rows, inside a margin, holding a pixel other than the most
        common colour (the background)."""
        counts = {}
        for y in range(self.height):
            for x in range(self.width):
                counts[self.pixel(x, y)] = counts.get(self.pixel(x, y), 0) + 1
        background = max(counts, key=counts.get)
        return [y for y in range(margin, self.height - margin)
                if any(self.pixel(x, y) != background
                       for x in range(margin, self.width - margin))]

    def columns_differing(self, other):
        """The x of every column in which the two images differ."""
        stride = self.width * 3
        return sorted({(i % stride) // 3 for i in range(len(self.data))
                       if self.data[i] != other.data[i]})

    def dark_pixels(self):
        """How many pixels are darker than mid grey in every channel."""
        return sum(1 for i in range(0, len(self.data), 3)
                   if max(self.data[i], self.data[i + 1], self.data[i + 2]) < 128)


def report_failure(failure, host, log_path, run_dir):
    """Says what failed, with the end of the host's log: from a sanitizer's
    report where there is one, which says more than the wait that then timed
    out."""
    print(f"FAILED: {failure}", flush=True)
    if log_path:
        lines = read(log_path).splitlines()
        report = [i for i, line in enumerate(lines)
                  if re.search(r"ERROR: AddressSanitizer|runtime error:", line)]
        if report:
            print(f"The {host} ended on a sanitizer's finding ({log_path}):", flush=True)
        else:
            print(f"The end of {log_path}:", flush=True)
        print("\n".join(lines[report[0]:report[0] + 40] if report else lines[-30:]), flush=True)
    print(f"Logs and screenshots: {run_dir}", flush=True)


def bands(rows):
    """Runs of consecutive numbers, as (first, last) pairs."""
    runs = []
    for row in rows:
        if runs and row == runs[-1][1] + 1:
            runs[-1][1] = row
        else:
            runs.append([row, row])
    return [tuple(run) for run in runs]


def read_dock_key(env):
    """The plug-in document in the dock's GSettings key, read through GIO as
    the desktop's own tools read it, in the environment given."""
    result = subprocess.run(["gsettings", "get", "com.deepin.dde.dock", "plugin-settings"],
                            env=env, capture_output=True, text=True)
    check(result.returncode == 0, f"gsettings could not read the key: {result.stderr}")
    from gi.repository import GLib
    text = GLib.Variant.parse(GLib.VariantType.new("s"), result.stdout.strip()).get_string()
    return json.loads(text) if text.strip() else {}


def wait_for_stored(read_member, where):
    """Nimbet's values once all of them are in a store, checked against what
    the settings dialog showed with chart mode switched on."""
    stored = wait_for(f"{SETTING_COUNT} values in {where}", lambda: (
        lambda member: member if len(member) >= SETTING_COUNT else None)(read_member()), 5, 0.2)
    check(len(stored) == SETTING_COUNT,
          f"{where} holds {len(stored)} values for nimbet, not {SETTING_COUNT}")
    check_stored(stored, where)
    return stored


def check_stored(values, where):
    check(values.get("chartModeCheckBox") is True,
          f"chart mode reached {where} as {values.get('chartModeCheckBox')!r}")
    check(values.get("updateIntervalSpinBox") == 1000 and values.get("cpuDiyWordLineEdit")
          == "CPU:", f"{where} holds other values than the dialog showed: {values}")


def check_tooltip(lines):
    check(len(lines) == len(TOOLTIP_LINES) and all(
        re.match(pattern, line) for pattern, line in zip(TOOLTIP_LINES, lines)),
        f"the tooltip reads {lines}, not CPU, MEM, SWAP, UP and DOWN lines")


def tooltip_lines(nodes, tip_name):
    """The lines of a tooltip as a screen reader reads them: the description
    of the tooltip of that name."""
    for entry in nodes:
        if entry["role"] == "tool tip" and entry["name"] == tip_name and entry["description"]:
            return entry["description"].splitlines()
    return None


def menu_entries(nodes):
    """The texts of the menu entries among the nodes, in order."""
    return [entry["name"] for entry in nodes
            if entry["role"] in ("menu item", "check menu item")]
