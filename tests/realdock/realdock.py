#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Nimbet inside the real deepin 20 dock (dde-dock 5.5.81).

Builds the dock from its release tarball once per build tree, installs the
built plug-in into the dock's per-user plug-in folder of a private HOME, and
runs the dock under Xvfb on a private session bus with the stand-in session
services. It checks, from the dock's log, its D-Bus traffic and screenshots,
what a user of the dock would see: the plug-in is loaded and initialised once
the network service appears, the item shows and follows the load, its tooltip
and menu open, the settings dialog's OK reaches the dock's store and survives
a restart, no widget of ours makes the dock log a nameless-widget warning, and
the dock exits cleanly on SIGINT.

Exits 0 when every check held, 77 (skipped) when the dock's sources or a
package the dock needs are missing, 1 on the first check that failed.
"""

import argparse
import fcntl
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tarfile
import time

SKIPPED = 77
DOCK_TARBALL = "dde-dock-5.5.81.tar.xz"
STANDIN = "standin-daemons.py"
ACCESSIBILITY_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# What building and running the dock takes, as its folder's README lists it.
BUILD_PACKAGES = [
    "cmake", "g++", "pkg-config", "libdtkwidget-dev", "libdtkgui-dev", "libdtkcore-dev",
    "libdtkcore5-bin", "libdframeworkdbus-dev", "libgsettings-qt-dev", "libqt5x11extras5-dev",
    "libxcb-image0-dev", "libxcb-composite0-dev", "libxcb-ewmh-dev", "libxcb-icccm4-dev",
    "libxcb-damage0-dev", "libxtst-dev", "libxcursor-dev", "qttools5-dev", "qttools5-dev-tools",
    "qtbase5-private-dev", "libqt5svg5-dev", "libdbusmenu-qt5-dev",
]
RUN_PACKAGES = [
    "xvfb", "x11-utils", "xdotool", "imagemagick", "python3-dbus", "python3-gi", "dbus",
    "dde-qt5integration", "fonts-noto-cjk", "deepin-icon-theme", "at-spi2-core",
]

SCREEN_WIDTH, SCREEN_HEIGHT = 1920, 1080
# The stand-in puts the dock at the bottom, 40 px high, in efficient mode.
DOCK_HEIGHT = 40
DOCK_TOP = SCREEN_HEIGHT - DOCK_HEIGHT

# Every class that a widget of the item or of its dialogs is made of: the
# dock logs "accessibleFactory()Class: X cannot access" for a nameless one.
OUR_WIDGET_CLASSES = {
    "MainWidget", "TextLabel", "StreamChart", "TipsWidget", "Dock::TipsWidget",
    "pluginSettingDialog", "AboutDialog", "QDialog", "QDialogButtonBox", "QTabWidget",
    "QTabBar", "QStackedWidget", "QGroupBox", "QLabel", "QSpinBox", "QComboBox", "QLineEdit",
    "QCheckBox", "QPushButton", "QWidget",
}

# The dialog's form, in its own coordinates (src/ui_pluginsettingdialog.cpp).
CHECK_BOX = (30, 40, 121, 26)  # chartModeCheckBox
BUTTON_BOX = (520, 510, 166, 36)
ABOUT_BUTTON_BOX = (200, 240, 171, 32)  # src/ui_aboutdialog.cpp
SETTINGS_TITLE = "系统监控插件设置"
SETTING_COUNT = 39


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


# ---------------------------------------------------------------------------
# What the machine must have.

def missing_packages():
    if not shutil.which("dpkg-query"):
        return None
    missing = []
    for package in BUILD_PACKAGES + RUN_PACKAGES:
        result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package],
                                capture_output=True, text=True)
        if "install ok installed" not in result.stdout:
            missing.append(package)
    return missing


def check_machine(sources):
    if not os.path.isdir(sources):
        skip(f"the dock's sources are not there: {sources} "
             "(configure with -DNIMBET_DOCK_SOURCE_DIR=...)")
    for name in (DOCK_TARBALL, STANDIN):
        if not os.path.isfile(os.path.join(sources, name)):
            skip(f"{name} is missing from {sources}")
    missing = missing_packages()
    if missing is None:
        skip("dpkg-query is missing: the packages the dock needs cannot be checked")
    if missing:
        skip("packages the dock needs are missing (scripts/setup.sh installs them): "
             + " ".join(missing))
    # The dock also loads every plug-in of the system folder; a Nimbet
    # installed there would be a second item of the same name.
    if os.path.exists("/usr/lib/dde-dock/plugins/libnimbet.so"):
        skip("a system-wide Nimbet is installed in /usr/lib/dde-dock/plugins; the dock "
             "would load it next to the one under test")
    # With the dock's schema installed the plug-in keeps its settings in
    # GSettings, not in the dock's store this test reads.
    schemas = subprocess.run(["gsettings", "list-schemas"], capture_output=True,
                             text=True).stdout.split() if shutil.which("gsettings") else []
    if "com.deepin.dde.dock" in schemas:
        skip("the dock's GSettings schema is installed here, so the plug-in does not use "
             "the dock's own store that this test follows")


# ---------------------------------------------------------------------------
# Building the dock, once per build tree.

# The sanitizer build's dock carries AddressSanitizer itself: preloading its
# runtime into a dock built without it hangs the dock in its static
# initialisers (glibc's gettext lock is found broken), before main().
SANITIZED_DOCK_FLAGS = [
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -fsanitize=address -fno-omit-frame-pointer",
    "-DCMAKE_EXE_LINKER_FLAGS_RELWITHDEBINFO=-fsanitize=address",
]


def build_dock(sources, work, sanitize):
    """Returns the dock binary, building it first when the build tree has none
    for this tarball. Concurrent runs wait for each other on a lock."""
    tarball = os.path.join(sources, DOCK_TARBALL)
    # The dock's own CMakeLists.txt sets CMAKE_CXX_FLAGS and the linker flags
    # outright: extra flags go into the build type's.
    flags = SANITIZED_DOCK_FLAGS if sanitize else []
    with open(tarball, "rb") as f:
        digest = hashlib.sha256(f.read() + "\n".join(flags).encode()).hexdigest()
    root = os.path.join(work, "dde-dock")
    os.makedirs(root, exist_ok=True)
    binary = os.path.join(root, "build", "frame", "dde-dock")
    stamp = os.path.join(root, "built-from")
    with open(os.path.join(root, "lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if read(stamp) == digest and os.access(binary, os.X_OK):
            return binary
        note(f"building {DOCK_TARBALL} in {root} (once per build tree)")
        started = time.monotonic()
        source = os.path.join(root, "source")
        shutil.rmtree(source, ignore_errors=True)
        shutil.rmtree(os.path.join(root, "build"), ignore_errors=True)
        with tarfile.open(tarball) as archive:
            top = archive.getnames()[0].split("/")[0]
            archive.extractall(root)
        os.rename(os.path.join(root, top), source)
        # The dock's own plug-ins and tests are not needed: commented out in
        # this copy only.
        cmakelists = os.path.join(source, "CMakeLists.txt")
        text = read(cmakelists)
        edited = re.sub(r'^(\s*add_subdirectory\("(?:plugins|tests)"\))', r"#\1", text,
                        flags=re.MULTILINE)
        check(edited.count('#add_subdirectory("') == 2,
              "the dock's CMakeLists.txt has no plugins and tests folders to leave out")
        with open(cmakelists, "w") as f:
            f.write(edited)
        log_path = os.path.join(root, "build.log")
        with open(log_path, "w") as log:
            for command in (
                    ["cmake", "-S", source, "-B", os.path.join(root, "build"),
                     "-DCMAKE_BUILD_TYPE=RelWithDebInfo", *flags],
                    # The dock alone: its tests and plug-ins are left out above.
                    ["cmake", "--build", os.path.join(root, "build"), "--target", "dde-dock",
                     "-j", str(os.cpu_count() or 1)]):
                if subprocess.run(command, stdout=log, stderr=subprocess.STDOUT).returncode:
                    raise Failure(f"building the dock failed; see {log_path}")
        check(os.access(binary, os.X_OK), f"the dock's build made no {binary}")
        with open(stamp, "w") as f:
            f.write(digest)
        note(f"built the dock in {time.monotonic() - started:.0f} s")
        return binary


# ---------------------------------------------------------------------------
# The X server, the session bus and the processes on them.

class Session:
    def __init__(self, work, sources, dock, plugin, sanitizer_env):
        self.run_dir = os.path.join(work, "run")
        shutil.rmtree(self.run_dir, ignore_errors=True)
        self.home = os.path.join(self.run_dir, "home")
        self.plugins = os.path.join(self.home, ".local", "lib", "dde-dock", "plugins")
        runtime = os.path.join(self.run_dir, "runtime")
        os.makedirs(self.plugins)
        os.makedirs(os.path.join(self.home, ".config"))
        os.makedirs(runtime, mode=0o700)
        self.settings_file = os.path.join(self.home, "dock-plugin-settings.json")
        self.standin_script = os.path.join(sources, STANDIN)
        self.dock_binary = dock
        self.sanitizer_env = sanitizer_env
        self.processes = []
        self.runs = 0
        shutil.copy(plugin, os.path.join(self.plugins, "libnimbet.so"))
        # Not a plug-in at all: the dock must refuse it, which shows that its
        # refusals are seen here.
        open(os.path.join(self.plugins, "libnotaplugin.so"), "w").close()

        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("XDG_", "DBUS_", "QT_", "GSETTINGS_", "LC_",
                                           "ASAN_", "LSAN_", "UBSAN_", "LD_PRELOAD"))}
        self.env.update({
            "HOME": self.home,
            "XDG_RUNTIME_DIR": runtime,
            # The deepin platform theme: check boxes are drawn only with it.
            "XDG_CURRENT_DESKTOP": "Deepin",
            "QT_QPA_PLATFORM": "xcb",
            "GSETTINGS_BACKEND": "memory",
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "1",
        })

    def start(self, command, log_name, env=None, **kwargs):
        with open(os.path.join(self.run_dir, log_name), "w") as log:
            process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL, env=env or self.env,
                                       start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def log(self, name):
        return read(os.path.join(self.run_dir, name))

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
            process = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                       stdout=subprocess.PIPE, stderr=log,
                                       stdin=subprocess.DEVNULL, env=self.env, text=True,
                                       start_new_session=True)
        self.processes.append(process)
        address = process.stdout.readline().strip()
        check(address, "the session bus reported no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_accessibility_bus(self):
        """The accessibility bus a desktop session runs, with the screen reader
        switched on: only then does Qt ask the dock's accessibility factory
        about each widget, which is what logs a nameless one."""
        self.start([ACCESSIBILITY_LAUNCHER, "--launch-immediately", "--a11y=1",
                    "--screen-reader=1"], "at-spi-bus-launcher.log")

        def announced():
            result = subprocess.run(["xprop", "-root", "AT_SPI_BUS"], env=self.env,
                                    capture_output=True, text=True)
            return "unix:" in result.stdout
        wait_for("the accessibility bus to be announced on the X root window", announced, 10)
        self.accessibility_address = re.search(r'"(unix:[^"]+)"', subprocess.run(
            ["xprop", "-root", "AT_SPI_BUS"], env=self.env, capture_output=True,
            text=True).stdout).group(1)

    def accessible_names(self, application, timeout=10):
        return [name for name, _ in self.accessible_nodes(application, timeout)]

    def accessible_extents(self, application, wanted):
        """Where the node of that name is on the screen, as (x, y, width,
        height), or None."""
        for name, extents in self.accessible_nodes(application, with_extents=True):
            if name == wanted:
                return extents
        return None

    def accessible_nodes(self, application, timeout=10, with_extents=False):
        """The names (and, if asked, screen extents) in an application's
        accessibility tree, as a screen reader reads them from the
        accessibility bus."""
        import dbus
        bus = dbus.bus.BusConnection(self.accessibility_address)
        deadline = time.monotonic() + timeout
        accessible = "org.a11y.atspi.Accessible"

        def node(owner, path):
            return bus.get_object(owner, path, introspect=False)

        def name(owner, path):
            return str(node(owner, path).Get(accessible, "Name",
                                             dbus_interface=dbus.PROPERTIES_IFACE, timeout=2))

        def children(owner, path):
            return [(str(o), str(p)) for o, p in
                    node(owner, path).GetChildren(dbus_interface=accessible, timeout=2)]
        roots = children("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
        names = []
        for owner, path in roots:
            if name(owner, path) != application:
                continue
            queue = [(owner, path)]
            while queue and time.monotonic() < deadline and len(names) < 5000:
                here = queue.pop(0)
                extents = None
                if with_extents:
                    # 0: in screen coordinates.
                    extents = tuple(int(v) for v in node(*here).GetExtents(
                        dbus.UInt32(0), dbus_interface="org.a11y.atspi.Component", timeout=2))
                names.append((name(*here), extents))
                queue += children(*here)
        return names

    def stop(self, process, sig=signal.SIGTERM, timeout=10):
        """Signals one process we started and waits for it; returns its code."""
        if process.poll() is None:
            process.send_signal(sig)
            try:
                process.wait(timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
                raise Failure(f"{process.args[0]} did not end within {timeout} s of {sig.name}")
        return process.returncode

    def stop_all(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.kill()
                process.wait()

    # --- one start of the stand-in services and the dock

    def start_dock(self, network_after=None):
        """Starts the stand-in services and the dock, and returns once the dock
        shows its window and has loaded the plug-in: initialised it, or, with
        `network_after` seconds before the network service appears, put it off
        until then."""
        self.runs += 1
        loaded = ('"com.deepin.daemon.Network" daemon has not started, waiting for signal'
                  if network_after else 'init plugin finished:  "nimbet"')
        # The dock now and then dies at start, before it has loaded any
        # plug-in: connecting to a just-started X server, or on the fatal
        # "QThread: Destroyed while thread is still running" when it deletes
        # its plug-in loader threads. Then everything starts once more.
        for attempt in (1, 2, 3):
            name = f"{self.runs}-{attempt}"
            self.standin_log = f"standin-{name}.log"
            command = ["/usr/bin/python3", self.standin_script, "--settings", self.settings_file]
            command += ["--network-after", str(network_after)] if network_after else ["--network"]
            self.standin = self.start(command, self.standin_log)
            wait_for("the stand-in services", lambda: "owning com.deepin.dde.daemon.Dock"
                     in self.log(self.standin_log), 15)
            self.monitor_log = f"bus-{name}.log"
            self.monitor = self.start(["dbus-monitor", "--session"], self.monitor_log)
            wait_for("the bus monitor", lambda: "NameAcquired" in self.log(self.monitor_log), 10)

            # After three crashes it would start without plug-ins.
            cfg = os.path.join(self.home, ".config", "dde-cfg.ini")
            if os.path.exists(cfg):
                os.remove(cfg)
            self.dock_log = f"dock-{name}.log"
            env = dict(self.env)
            if self.sanitizer_env:
                env.update(self.sanitizer_env)
            self.dock = self.start([self.dock_binary], self.dock_log, env=env)

            def up():
                if self.dock.poll() is not None:
                    return "ended"
                if loaded in self.log(self.dock_log):
                    return self.find_dock_window()
                return None
            outcome = wait_for("the dock to show its window and load the plug-in", up, 30)
            if outcome != "ended":
                self.dock_window = outcome
                return
            log = self.log(self.dock_log)
            check(attempt < 3 and "init plugin" not in log,
                  f"the dock ended at start with code {self.dock.returncode}: " + log[-3000:])
            note(f"the dock died at start (code {self.dock.returncode}), before loading any "
                 "plug-in; once more")
            self.stop_services()

    def find_dock_window(self):
        for window in self.windows():
            if window[1:] == (0, DOCK_TOP, SCREEN_WIDTH, DOCK_HEIGHT):
                return window
        return None

    def stop_services(self):
        self.stop(self.monitor)
        self.stop(self.standin)

    # --- X

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env,
                                capture_output=True, text=True)
        return result.stdout

    def windows(self):
        """The dock's visible windows, as (id, x, y, width, height)."""
        found = []
        for window in self.xdotool("search", "--onlyvisible", "--class", "dde-dock").split():
            values = dict(line.split("=", 1) for line in
                          self.xdotool("getwindowgeometry", "--shell", window).split())
            if {"X", "Y", "WIDTH", "HEIGHT"} <= values.keys():
                found.append((window, int(values["X"]), int(values["Y"]),
                              int(values["WIDTH"]), int(values["HEIGHT"])))
        return found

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

    def window_named(self, title):
        ids = self.xdotool("search", "--onlyvisible", "--name", "^" + re.escape(title)).split()
        for window in self.windows():
            if window[0] in ids:
                return window
        return None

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

    def click(self, x, y, button=1):
        self.xdotool("mousemove", x, y)
        time.sleep(0.1)
        self.xdotool("click", button)


class Image:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.data[offset:offset + 3])

    def columns_differing(self, other):
        """The x of every column in which the two images differ."""
        stride = self.width * 3
        return sorted({(i % stride) // 3 for i in range(len(self.data))
                       if self.data[i] != other.data[i]})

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

    def dark_pixels(self):
        """How many pixels are darker than mid grey in every channel."""
        return sum(1 for i in range(0, len(self.data), 3)
                   if max(self.data[i], self.data[i + 1], self.data[i + 2]) < 128)


def bands(rows):
    """Runs of consecutive numbers, as (first, last) pairs."""
    runs = []
    for row in rows:
        if runs and row == runs[-1][1] + 1:
            runs[-1][1] = row
        else:
            runs.append([row, row])
    return [tuple(run) for run in runs]


def merged_settings(standin_log):
    """The plug-in values the dock sent to its store, in order of arrival."""
    values = {}
    calls = 0
    for line in standin_log.splitlines():
        marker = "MergePluginSettings "
        if marker in line:
            calls += 1
            values.update(json.loads(line.split(marker, 1)[1]).get("nimbet", {}))
    return calls, values


def nameless_lines(dock_log):
    return [line for line in dock_log.splitlines()
            if re.search(r"Class: (\S+) cannot access", line)
            and re.search(r"Class: (\S+) cannot access", line).group(1) in OUR_WIDGET_CLASSES]


# ---------------------------------------------------------------------------
# The checks, in the order a user meets them.

def first_run(s):
    """Loading, the deferred init, the item, tooltip, menu, both dialogs, and
    the values OK sends to the dock's store."""
    network_after = 6
    s.start_dock(network_after=network_after)
    note("the dock is up and waits for the network service")
    waiting = '"com.deepin.daemon.Network" daemon has not started, waiting for signal'
    check('init plugin:  "nimbet"' not in s.log(s.dock_log),
          "the plug-in was initialised before the network service appeared")
    # The dock as it is before the item shows, once it has settled.
    strip = (0, DOCK_TOP, SCREEN_WIDTH, DOCK_HEIGHT)
    previous = [s.grab(*strip)]

    def settled():
        shot = s.grab(*strip)
        same = shot.data == previous[0].data
        previous[0] = shot
        return same
    wait_for("the dock to settle before the network service appears", settled, 5, 0.3)
    baseline = previous[0]
    check("owning com.deepin.daemon.Network" not in s.log(s.standin_log),
          f"the dock took more than {network_after} s to settle; no picture before the item")
    s.save_screen("1-before-init.png")

    wait_for("the network service", lambda: "owning com.deepin.daemon.Network"
             in s.log(s.standin_log), network_after + 10)
    wait_for("the plug-in's init", lambda: 'init plugin finished:  "nimbet"'
             in s.log(s.dock_log), 10)
    log = s.log(s.dock_log)
    check(log.index(waiting) < log.index("daemon started, init plugin")
          < log.index('init plugin:  "nimbet"'),
          "init ran before the dock saw the network service")
    check(log.count('init plugin:  "nimbet"') == 1, "init ran more than once")
    note("init ran once the network service appeared")

    # The loader accepted it, and refused the file that is not a plug-in, so
    # a refusal would have been seen.
    wait_for("the dock to refuse the file that is no plug-in",
             lambda: "not compatible" in s.log(s.monitor_log), 10)
    bus = s.log(s.monitor_log)
    check("libnotaplugin.so is not compatible" in bus,
          "the refusal notification for the control file is missing from the bus")
    check("libnimbet.so is not compatible" not in bus,
          "the dock sent the 'not compatible' notification for Nimbet")
    log = s.log(s.dock_log)
    check(re.search(r"api version not matched.*libnotaplugin\.so", log),
          "the dock's log lacks the refusal of the control file")
    check(not re.search(r"api version not matched.*libnimbet\.so", log),
          "the dock's log says Nimbet's api version does not match")
    failed = [line for line in log.splitlines()
              if "load plugin failed" in line and "libnotaplugin.so" not in line]
    check(not failed, "the dock failed to load a plug-in: " + "\n".join(failed))
    note("the loader accepted the plug-in")

    # The item shows: what changed against the picture before init.
    def item_shown():
        # Where the item's own widget is, by the accessibility tree (the
        # dock's factory calls it "Form_" and its name in lower case), and
        # whether it is drawn there. The dock widens the item over a few
        # frames: it has shown once it stays put.
        extents = s.accessible_extents("dde-dock", "Form_nimbet")
        if not extents or extents[2] < 20 or extents[3] < 20 or not any(
                extents[0] <= column < extents[0] + extents[2]
                for column in baseline.columns_differing(s.grab(*strip))):
            last_span[0] = None
            return None
        settled = extents if extents == last_span[0] else None
        last_span[0] = extents
        return settled
    last_span = [None]
    x, y, width, height = wait_for("the item to show", item_shown, 5, 0.2)
    check(DOCK_TOP <= y and y + height <= SCREEN_HEIGHT and x + width <= SCREEN_WIDTH,
          f"the item is at {x},{y} {width}x{height}, outside the dock")
    item_left, item_right = x, x + width - 1
    text_mode_dark = s.grab(*strip).dark_pixels()
    s.save_screen("2-item.png")
    item = (item_left, DOCK_TOP, item_right - item_left + 1, DOCK_HEIGHT)
    centre = (item_left + (item_right - item_left) // 2, DOCK_TOP + DOCK_HEIGHT // 2)
    note(f"the item shows at x {item_left}-{item_right}")

    # Its pixels follow a short CPU load within three seconds.
    before = s.grab(*item)
    # Busy shells with no children, so that ending them ends the load.
    loads = [subprocess.Popen(["sh", "-c", "while :; do :; done"], stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
             for _ in range(min(2, os.cpu_count() or 1))]
    try:
        started = time.monotonic()
        wait_for("the item's pixels to change under load",
                 lambda: s.grab(*item).data != before.data, 3, 0.2)
        note(f"the item changed {time.monotonic() - started:.1f} s into the load")
    finally:
        for load in loads:
            load.kill()
            load.wait()

    check_accessible_names(s, ["cpu and memory", "network rates"])

    # The tooltip on hover: a window of the dock above the item.
    def tooltip():
        for window in s.windows():
            _, x, y, width, height = window
            # Its arrow reaches a little into the dock.
            if y < DOCK_TOP - 20 and y + height <= DOCK_TOP + DOCK_HEIGHT // 2 \
                    and x <= centre[0] <= x + width:
                return window
        return None
    s.xdotool("mousemove", *centre)
    tip = wait_for("the tooltip", tooltip, 5)
    shot = s.grab(*tip[1:])
    # CPU, memory, swap, upload and download.
    lines = len(bands(shot.rows_with_ink(4)))
    check(lines >= 5, f"the tooltip shows {lines} lines of text, not five")
    s.save_screen("3-tooltip.png")
    note("the tooltip appears on hover")

    # The dock's menu: four entries, 设置 opens the settings dialog.
    menu = open_menu(s, centre)
    entries = menu_entries(s, menu)
    check(len(entries) == 4, f"the menu shows {len(entries)} entries, not 4")
    s.save_screen("4-menu.png")
    s.click(menu[1] + menu[3] // 2, menu[2] + sum(entries[2]) // 2)
    dialog = s.settled_window("the settings dialog", lambda: s.window_named(SETTINGS_TITLE))
    check(dialog[3:] == (700, 550), f"the settings dialog is {dialog[3]}x{dialog[4]}")
    note("the menu shows four entries; 设置 opens the settings dialog")

    # Chart mode on, then OK: every value goes to the dock's store.
    _, x, y, _, _ = dialog
    box = (x + CHECK_BOX[0], y + CHECK_BOX[1], CHECK_BOX[2], CHECK_BOX[3])
    unchecked = s.grab(*box)
    click_until(s, "the chart mode check box to be checked",
                (box[0] + 10, box[1] + box[3] // 2), lambda: s.grab(*box).data != unchecked.data)
    s.save_screen("5-settings.png")
    # The deepin theme lays the buttons out as OK, Cancel.
    bx, by, bw, bh = BUTTON_BOX
    click_until(s, "the settings dialog to close", (x + bx + bw // 4, y + by + bh // 2),
                lambda: not s.window_named(SETTINGS_TITLE))
    wait_for(f"{SETTING_COUNT} values in the dock's store",
             lambda: len(merged_settings(s.log(s.standin_log))[1]) >= SETTING_COUNT, 5)
    time.sleep(0.5)  # any call beyond them would have come with them
    calls, values = merged_settings(s.log(s.standin_log))
    check(calls == SETTING_COUNT and len(values) == SETTING_COUNT,
          f"OK sent {calls} calls with {len(values)} values, not {SETTING_COUNT}")
    check(values.get("chartModeCheckBox") is True,
          f"chart mode reached the store as {values.get('chartModeCheckBox')!r}")
    check(values.get("updateIntervalSpinBox") == 1000 and values.get("cpuDiyWordLineEdit")
          == "CPU:", f"the store holds other values than the dialog showed: {values}")
    note(f"OK sent the {SETTING_COUNT} values to the dock's store")

    # The about dialog, from the menu's last entry, closed with its OK.
    menu = open_menu(s, centre)
    entries = menu_entries(s, menu)
    s.click(menu[1] + menu[3] // 2, menu[2] + sum(entries[3]) // 2)
    about = s.settled_window("the about dialog", lambda: s.window_named("Dialog"))
    check(about[3:] == (400, 300), f"the about dialog is {about[3]}x{about[4]}")
    _, x, y, _, _ = about
    s.save_screen("6-about.png")
    bx, by, bw, bh = ABOUT_BUTTON_BOX
    click_until(s, "the about dialog to close", (x + bx + bw // 4, y + by + bh // 2),
                lambda: not s.window_named("Dialog"))
    note("关于 opens the about dialog")

    check_nameless(s)
    stop_dock(s)
    return text_mode_dark


def click_until(s, what, point, done, timeout=3):
    """Clicks, and waits for what the click should do. Without a window
    manager the first click into a window the dock has just mapped is now and
    then lost (a second one always arrives): then it clicks once more."""
    for attempt in (1, 2):
        s.click(*point)
        try:
            return wait_for(what, done, timeout)
        except Failure:
            if attempt == 2:
                raise
            note(f"the click for {what} had no effect; once more")


def open_menu(s, centre):
    known = {window[0] for window in s.windows()}
    s.click(*centre, button=3)

    def menu():
        for window in s.windows():
            if window[0] not in known and window[2] + window[4] <= DOCK_TOP + DOCK_HEIGHT:
                return window
        return None
    return s.settled_window("the dock's menu", menu)


def menu_entries(s, menu):
    shot = s.grab(*menu[1:])
    return bands(shot.rows_with_ink(6))


def check_accessible_names(s, names):
    """The item's parts, by name, in the dock's tree on the accessibility bus:
    the dock's accessibility factory is asked about our widgets, so the check
    for its nameless-widget warnings has something to watch."""
    # The dock's factory writes names as a role prefix and the name in lower
    # case: "Label_cpu and memory".
    found = {name.split("_", 1)[-1] for name in s.accessible_names("dde-dock")}
    missing = [name for name in names if name not in found]
    check(not missing, f"the dock's accessibility tree lacks {missing}; it holds {sorted(found)}")
    note("a screen reader finds " + ", ".join(names) + " in the dock")


def check_nameless(s):
    lines = nameless_lines(s.log(s.dock_log))
    check(not lines, "the dock logged nameless widgets of ours:\n" + "\n".join(lines))
    note("no nameless-widget warning names a class of ours")


def stop_dock(s):
    code = s.stop(s.dock, signal.SIGINT)
    log = s.log(s.dock_log)
    check(code == 0, f"the dock exited with {code} on SIGINT")
    for sign in ("AddressSanitizer", "runtime error:", "LeakSanitizer", "Segmentation fault"):
        check(sign not in log, f"the dock's log reports '{sign}'")
    crashes = read(os.path.join(s.home, ".cache", "deepin", "dde-collapse.log"))
    signals = re.findall(r"crash signal number:(\d+)", crashes)
    check(all(number == str(int(signal.SIGINT)) for number in signals),
          f"the dock recorded crash signals {signals}")
    note("the dock exited cleanly on SIGINT")
    s.stop_services()


def second_run(s, text_mode_dark):
    """A restart with the same settings file shows what OK stored."""
    s.start_dock()
    served = [line for line in s.log(s.standin_log).splitlines() if "GetPluginSettings ->" in line]
    check(served and '"chartModeCheckBox": true' in served[0],
          "the restarted dock was not served the stored values")
    # Chart mode: three charts of 40 x 28 px on a half-transparent black,
    # where the text mode had light text (the charts' lines are too short to
    # look for on an idle machine).
    strip = (0, DOCK_TOP, SCREEN_WIDTH, DOCK_HEIGHT)
    wait_for("the charts after the restart",
             lambda: s.grab(*strip).dark_pixels() > text_mode_dark + 2 * 40 * 28, 5, 0.2)
    s.save_screen("7-restarted.png")
    check_accessible_names(s, ["cpu chart", "memory chart", "network chart"])
    note("the restarted dock shows the stored settings (chart mode)")
    check_nameless(s)
    stop_dock(s)


def left_edge_run(s):
    """Text mode with the dock moved to the left edge at its smallest width,
    40 px, where the two lines need more at their usual size: the text is
    drawn smaller, inside the dock, rather than cut on both sides."""
    with open(s.settings_file, encoding="utf-8") as f:
        stored = json.load(f)
    stored.setdefault("nimbet", {})["chartModeCheckBox"] = False
    with open(s.settings_file, "w", encoding="utf-8") as f:
        json.dump(stored, f)
    s.start_dock()
    # As the control centre moves it: the daemon's Position property.
    subprocess.run(["dbus-send", "--session", "--type=method_call", "--print-reply",
                    "--dest=com.deepin.dde.daemon.Dock", "/com/deepin/dde/daemon/Dock",
                    "org.freedesktop.DBus.Properties.Set", "string:com.deepin.dde.daemon.Dock",
                    "string:Position", "variant:int32:3"], env=s.env, capture_output=True,
                   check=True)
    dock = wait_for("the dock at the left edge", lambda: next(
        (w for w in s.windows() if w[1] == 0 and w[3] == DOCK_HEIGHT and w[4] > 200), None), 10)
    _, dock_x, _, dock_width, _ = dock
    last = [None]

    def item_settled():
        extents = s.accessible_extents("dde-dock", "Form_nimbet")
        settled = extents if extents and extents == last[0] and extents[3] > 20 else None
        last[0] = extents
        return settled
    x, y, width, height = wait_for("the item at the left edge", item_settled, 10, 0.3)
    s.save_screen("8-left-edge.png")
    check(dock_x <= x and x + width <= dock_x + dock_width,
          f"the item spans x {x} to {x + width - 1}, beyond the dock's {dock_width} px")
    # The text's columns, against the dock's background around it.
    shot = s.grab(dock_x, y, dock_width, height)
    counts = {}
    for row in range(shot.height):
        for column in range(shot.width):
            counts[shot.pixel(column, row)] = counts.get(shot.pixel(column, row), 0) + 1
    background = max(counts, key=counts.get)
    inked = [column for column in range(shot.width)
             if any(shot.pixel(column, row) != background for row in range(shot.height))]
    check(inked, "the item at the left edge shows no text")
    check(inked[0] > 0 or inked[-1] < shot.width - 1,
          f"the text runs over both sides of the dock (columns {inked[0]} to {inked[-1]})")
    check(len(bands(shot.rows_with_ink(0))) >= 4, "the item at the left edge shows fewer than "
          "four lines of text")
    note(f"at the left edge the text fits the dock's {dock_width} px (columns {inked[0]} to "
         f"{inked[-1]})")
    check_nameless(s)
    stop_dock(s)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sources", required=True, help="folder with the dock's tarball")
    parser.add_argument("--plugin", required=True, help="the built libnimbet.so")
    parser.add_argument("--work", required=True, help="folder in the build tree to work in")
    parser.add_argument("--sanitize", action="store_true",
                        help="build the dock with AddressSanitizer, for a plug-in built with it")
    args = parser.parse_args()

    check_machine(args.sources)
    started = time.monotonic()
    session = None
    try:
        dock = build_dock(args.sources, args.work, args.sanitize)
        sanitizer_env = None
        if args.sanitize:
            # Leaks are left to the other tests: the dock never deletes its
            # plug-ins, and ends without freeing what it holds.
            sanitizer_env = {"ASAN_OPTIONS": "detect_leaks=0:abort_on_error=0",
                             "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1"}
        session = Session(args.work, args.sources, dock, args.plugin, sanitizer_env)
        try:
            run_started = time.monotonic()
            session.start_display()
            session.start_bus()
            session.start_accessibility_bus()
            text_mode_dark = first_run(session)
            second_run(session, text_mode_dark)
            left_edge_run(session)
            note(f"all checks held; the dock ran for {time.monotonic() - run_started:.0f} s")
        finally:
            session.stop_all()
    except Failure as failure:
        print(f"FAILED: {failure}", flush=True)
        if session and getattr(session, "dock_log", None):
            lines = session.log(session.dock_log).splitlines()
            # A sanitizer's report ends the dock; it says more than the wait
            # that then timed out.
            report = [i for i, line in enumerate(lines)
                      if re.search(r"ERROR: AddressSanitizer|runtime error:", line)]
            shown = lines[report[0]:report[0] + 40] if report else lines[-30:]
            if report:
                print(f"The dock ended on a sanitizer's finding ({session.dock_log}):", flush=True)
            else:
                print(f"The end of {session.dock_log}:", flush=True)
            print("\n".join(shown), flush=True)
        print(f"Logs and screenshots: {os.path.join(args.work, 'run')}", flush=True)
        return 1
    note(f"done in {time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
