#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Nimbet inside the real plug-in loader of deepin 23 or deepin 25.

The dock of deepin 23 (dde-tray-loader 1.0.x, Qt 5 / DTK 5) and of deepin 25
(dde-tray-loader 2.x, Qt 6 / DTK 6) runs each dock plug-in in a process of
its own, trayplugin-loader, which shows the plug-in's windows through the
dock's private Wayland protocol. This test builds that loader from its
sources in NIMBET_DOCK_SOURCE_DIR once per build tree (2.x also needs DTK 6
with dtkwidget, built once from the same folder where the system lacks it),
and runs it on the module made for that host with -platform xcb, under Xvfb,
on a private session bus with the accessibility bus of a desktop and the
dock's GSettings schema compiled into the run folder. It checks what a user
would see, reading texts as a screen reader does: the loader takes the module
and asks for its flags without failing, the item shows and follows a short
CPU load, its tooltip tells its lines on hover, its menu holds the four
entries (and the loader's own "Remove from dock"), 设置 opens the settings
dialog, OK writes all its values into the dock's GSettings key, a restarted
loader shows what the key holds (chart mode), and the loader ends cleanly on
SIGTERM, as the dock ends it.

Exits 0 when every check held, 77 (skipped) when the sources or a package
are missing, 1 on the first check that failed.
"""

import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from desktopsession import (  # noqa: E402
    DTK5_HOST_BUILD_PACKAGES, MENU_TEXTS, SESSION_PACKAGES, SETTING_COUNT, SETTINGS_TITLE,
    Desktop, Failure, build_once, check, check_tooltip, compile_schema, digest_of,
    end_on_signals, menu_entries, note, read, read_dock_key, report_failure, require_host,
    run_logged, tooltip_lines, wait_for, wait_for_stored)

SCHEMA = os.path.join("schemas", "com.deepin.dde.dock.gschema.xml")
LOADER_DIR = "tray-loader"
DTK6_DIR = "dtk6"
DTK6_MODULES = ["dtkcommon", "dtklog", "dtkcore", "dtkgui"]

# What building each loader takes, as tray-loader/build-tray-loader.sh lists
# it (2.x: with dtk6/apt-packages.txt), and running it beyond a session of
# ours: the deepin theme for the Qt 5 one.
BUILD_PACKAGES = {
    "1.0.9": DTK5_HOST_BUILD_PACKAGES + [
        "xz-utils", "extra-cmake-modules", "qtwayland5-private-dev", "libqt5waylandclient5-dev",
        "qtwayland5-dev-tools", "libxkbcommon-dev", "libwayland-dev"],
    "2.0.38": ["cmake", "g++", "pkg-config", "xz-utils", "ninja-build", "qt6-base-dev",
               "qt6-base-private-dev"],
}
RUN_PACKAGES = {"1.0.9": ["dde-qt5integration"], "2.0.38": []}

# The entry the loader adds to the menu of a plug-in whose flags let the user
# remove it (src/loader/pluginitem.cpp); not translated under LANG=C.
REMOVE_TEXT = "Remove from dock"
REFUSALS = ["Failed to load plugin", "uses incompatible Qt library", "get interface failed",
            "Failed to get valid interface", "No valid plugins were loaded",
            "failed to pluginFlags"]


def check_machine(args):
    sources = args.sources
    needed = [os.path.join(LOADER_DIR, f"dde-tray-loader-{args.version}.tar.xz"),
              os.path.join(LOADER_DIR, f"trayloader-{args.version}-harness.patch"),
              os.path.join(LOADER_DIR, "build-tray-loader.sh"), SCHEMA]
    if args.version != "1.0.9":
        needed.append(os.path.join(DTK6_DIR, "build-dtk6.sh"))
    packages = BUILD_PACKAGES[args.version] + SESSION_PACKAGES + RUN_PACKAGES[args.version]
    # The list of what DTK 6 builds with comes with its sources.
    require_host(sources, needed, [], "the loader")
    if args.version != "1.0.9":
        packages += read(os.path.join(sources, DTK6_DIR, "apt-packages.txt")).split()
    require_host(sources, [], packages, "the loader")


# ---------------------------------------------------------------------------
# Building DTK 6's widgets and the loader, once.

def dtk6_prefixes(args):
    """The DTK 6 prefixes the 2.x loader builds and runs with, dtkwidget's
    first: the system's (no prefix) where it has DTK 6's widgets; else
    dtkwidget built once against the DTK 6 this build uses, beside that DTK's
    prefix where it is one (every build tree on that DTK shares it), or in
    this test's folder against the system's."""
    base = [args.dtk6_prefix] if args.dtk6_prefix else []
    if not base and subprocess.run(["pkg-config", "--exists", "dtk6widget"]).returncode == 0:
        return []
    script = os.path.join(args.sources, DTK6_DIR, "build-dtk6.sh")
    root = (os.path.join(os.path.dirname(args.dtk6_prefix.rstrip("/")), "dtkwidget")
            if args.dtk6_prefix else os.path.join(args.work, "dtkwidget"))
    prefix = os.path.join(root, "prefix")
    tarballs = sorted(os.path.join(args.sources, DTK6_DIR, name)
                      for name in os.listdir(os.path.join(args.sources, DTK6_DIR))
                      if name.startswith("dtkwidget"))
    # Rebuilt when DTK 6 below it was.
    below = read(os.path.join(args.dtk6_prefix, ".nimbet-dtk6-built")) if base else "system"
    env = dict(os.environ, JOBS=str(args.jobs), CMAKE_PREFIX_PATH=":".join(base))

    def build():
        run_logged([[script, os.path.join(root, "src"), prefix, "dtkwidget"]],
                   os.path.join(root, "build.log"), env=env, what="building dtkwidget")
    build_once(root, digest_of(tarballs + [script], below), os.path.join(prefix, "lib"), build,
               "DTK 6's dtkwidget")
    return [prefix] + base


def build_loader(args, prefixes):
    version = args.version
    folder = os.path.join(args.sources, LOADER_DIR)
    script = os.path.join(folder, "build-tray-loader.sh")
    root = os.path.join(args.work, f"loader-{version}")
    out = os.path.join(root, "out")
    env = dict(os.environ, JOBS=str(args.jobs))
    flags = []
    if args.sanitize:
        # The module's sanitizers need their runtime in the loader:
        # preloading it into an uninstrumented host breaks such hosts at start.
        flags = ["-fsanitize=address", "-fno-omit-frame-pointer"]
        env.update(CXXFLAGS=" ".join(flags), LDFLAGS="-fsanitize=address")
    command = [script, version, out]
    if version != "1.0.9":
        # The script takes one DTK 6 prefix (the system's where it has DTK 6
        # itself); CMake finds the others through the environment's search
        # path.
        command.append(prefixes[0] if prefixes else "/usr")
        env["CMAKE_PREFIX_PATH"] = ":".join(prefixes[1:])

    def build():
        log = os.path.join(root, "build.log")
        if os.path.exists(log):
            os.remove(log)
        run_logged([command], log, env=env, what=f"building trayplugin-loader {version}")
    sources = [os.path.join(folder, name) for name in (
        f"dde-tray-loader-{version}.tar.xz", f"trayloader-{version}-harness.patch",
        "build-tray-loader.sh")]
    below = [read(os.path.join(prefix, "..", "built-from")) for prefix in prefixes[:1]]
    return build_once(root, digest_of(sources, *flags, *prefixes, *below),
                      os.path.join(out, "build", "src", "loader", "trayplugin-loader"), build,
                      f"trayplugin-loader {version}")


# ---------------------------------------------------------------------------
# The loader in a private desktop session.

class LoaderSession(Desktop):
    def __init__(self, args, loader, prefixes):
        super().__init__(os.path.join(args.work, f"run-{args.version}"))
        self.version = args.version
        self.loader = loader
        self.plugins = os.path.join(self.run_dir, "plugins")
        os.makedirs(self.plugins)
        self.module = os.path.join(self.plugins, "libnimbet.so")
        with open(args.module, "rb") as source, open(self.module, "wb") as copy:
            copy.write(source.read())
        self.schema_dir = compile_schema(os.path.join(args.sources, SCHEMA),
                                         os.path.join(self.run_dir, "schemas"))
        libraries = [os.path.join(os.path.dirname(loader), "..", "..", "plugins")]
        libraries += [os.path.join(prefix, "lib") for prefix in prefixes]
        self.env.update({
            "XDG_CURRENT_DESKTOP": "Deepin",
            "QT_QPA_PLATFORM": "xcb",
            # The loader names each call it makes into the plug-in.
            "QT_LOGGING_RULES": "*.debug=true;qt.*.debug=false",
            # A store that outlives the loader, as the desktop's does.
            "GSETTINGS_BACKEND": "keyfile",
            "GSETTINGS_SCHEMA_DIR": self.schema_dir,
            "LD_LIBRARY_PATH": ":".join(libraries),
        })
        if prefixes:
            self.env["XDG_DATA_DIRS"] = ":".join(
                [os.path.join(prefix, "share") for prefix in prefixes] + ["/usr/share"])
        if args.sanitize:
            # Leaks are left to the other tests: the loader ends on SIGTERM
            # without freeing what it holds.
            self.env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=0"
            self.env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
        self.runs = 0

    def start_loader(self):
        """Starts the loader on the module, the way the dock starts it, and
        returns once it has added the item."""
        self.runs += 1
        self.loader_log = f"loader-{self.runs}.log"
        # It starts a bus monitor first: the loader's crash handler tells of a
        # crash through the notification service.
        self.monitor_log = f"bus-{self.runs}.log"
        self.monitor = self.start(["dbus-monitor", "--session"], self.monitor_log)
        wait_for("the bus monitor", lambda: "NameAcquired" in self.log(self.monitor_log), 10)
        self.process = self.start([self.loader, "-p", self.module, "-platform", "xcb"],
                                  self.loader_log)

        def added():
            check(self.process.poll() is None,
                  f"the loader ended at start with code {self.process.returncode}:\n"
                  + self.log(self.loader_log)[-3000:])
            return 'itemAdded: "nimbet"' in self.log(self.loader_log)
        wait_for("the loader to add the item", added, 30)

    def stop_loader(self):
        """Ends the loader as the dock does, and checks it went quietly."""
        code = self.stop(self.process, signal.SIGTERM)
        log = self.log(self.loader_log)
        check(code == -signal.SIGTERM, f"the loader ended with {code} on SIGTERM, not by it")
        for sign in ("AddressSanitizer", "runtime error:", "LeakSanitizer", "Segmentation fault",
                     "QThread: Destroyed while thread"):
            check(sign not in log, f"the loader's log reports '{sign}'")
        time.sleep(0.3)
        check("Tray Plugin Crashed" not in self.log(self.monitor_log),
              "the loader sent its crash notification")
        self.stop(self.monitor)
        note("the loader ended on SIGTERM, without a crash or a sanitizer's finding")

    def nodes(self):
        return self.accessible_nodes("nimbet")


def node_named(nodes, name, roles=None):
    for entry in nodes:
        if entry["name"] == name and (roles is None or entry["role"] in roles) \
                and entry["extents"] and entry["extents"][2] > 0 and entry["extents"][3] > 0:
            return entry
    return None


PARTS = {"CPU and memory", "Network rates", "CPU chart", "Memory chart", "Network chart"}


def item_node(s):
    """Where the item is drawn: around its labels or charts, by the names
    screen readers know them by, once they have been laid out and stay put
    (the item is empty until its first sample)."""
    seen = []

    def settled():
        parts = [entry["extents"] for entry in s.nodes()
                 if entry["name"] in PARTS and entry["extents"] and entry["extents"][2] > 0]
        area = None
        if parts:
            left, top = min(p[0] for p in parts), min(p[1] for p in parts)
            area = (left, top, max(p[0] + p[2] for p in parts) - left,
                    max(p[1] + p[3] for p in parts) - top)
        seen.append(area)
        last = seen[-5:]
        return last[0] if len(last) == 5 and last[0] and last.count(last[0]) == 5 else None
    return wait_for("the item to be laid out", settled, 10, 0.2)


# Under xcb the loader's windows all open at 0,0: the dock places them, over
# its own Wayland protocol. The test places the item's window, as the dock
# would, away from there, where the tooltip and the menu open.
ITEM_PLACE = (300, 200)


def place_item(s, item):
    """Moves the window holding the item to ITEM_PLACE; returns where the
    item is then."""
    window = next((window for window in s.windows("") if window[1] <= item[0]
                   and window[2] <= item[1] and item[0] + item[2] <= window[1] + window[3]
                   and item[1] + item[3] <= window[2] + window[4] and window[3] < 1920),
                  None)
    check(window, f"no window of the loader holds the item at {item}")
    s.xdotool("windowmove", window[0], *ITEM_PLACE)
    moved = wait_for("the item to move", lambda: (lambda area: area if area[:2] != item[:2]
                                                   else None)(item_node(s)), 5, 0.2)
    return moved


def centre(extents):
    x, y, width, height = extents
    return x + width // 2, y + height // 2


# ---------------------------------------------------------------------------
# The checks, in the order a user meets them.

def loaded(s):
    log = s.log(s.loader_log)
    refused = [line for line in log.splitlines() if any(sign in line for sign in REFUSALS)]
    check(not refused, "the loader refused or half took the module:\n" + "\n".join(refused))
    note("the loader took the module and read its flags")


def first_run(s):
    s.start_loader()
    loaded(s)
    item = place_item(s, item_node(s))
    note(f"the item shows at {item[0]},{item[1]}, {item[2]}x{item[3]}")
    check_accessible_names(s, ["CPU and memory", "Network rates"])
    s.follows_load(item)

    known = {window[0] for window in s.windows("")}
    s.xdotool("mousemove", *centre(item))
    wait_for("the tooltip's window", lambda: {window[0] for window in s.windows("")} - known, 5)
    lines = wait_for("a screen reader to read the tooltip's lines",
                     lambda: tooltip_lines(s.nodes(), "Nimbet"), 5, 0.3)
    check_tooltip(lines)
    s.save_screen("1-tooltip.png")
    note("the tooltip appears on hover and reads: " + " | ".join(lines))

    entries, setting = open_menu(s, item)
    s.save_screen("2-menu.png")
    s.click(*centre(setting["extents"]))
    dialog = s.settled_window("the settings dialog",
                              lambda: s.window_named(SETTINGS_TITLE))
    check(dialog[3:] == (700, 550), f"the settings dialog is {dialog[3]}x{dialog[4]}")
    note("the menu holds " + ", ".join(entries) + "; 设置 opens the settings dialog")

    chart_mode = node_named(s.nodes(), "使用图表模式", ("check box",))
    check(chart_mode, "the dialog's chart mode check box has no place on the screen")
    box = chart_mode["extents"]
    unchecked = s.grab(*box)
    s.click_until("the chart mode check box to be checked",
                  (box[0] + 10, box[1] + box[3] // 2),
                  lambda: s.grab(*box).data != unchecked.data)
    s.save_screen("3-settings.png")
    ok = node_named(s.nodes(), "OK", ("push button",))
    check(ok, "the settings dialog's OK has no place on the screen")
    s.click_until("the settings dialog to close", centre(ok["extents"]),
                  lambda: not s.window_named(SETTINGS_TITLE))
    wait_for_stored(lambda: read_dock_key(s.env).get("nimbet", {}), "the dock's key")
    note(f"OK wrote the {SETTING_COUNT} values into the dock's GSettings key")
    s.stop_loader()


def second_run(s):
    """A restarted loader shows what the key holds."""
    s.start_loader()
    loaded(s)
    item_node(s)
    check_accessible_names(s, ["CPU chart", "Memory chart", "Network chart"])
    s.save_screen("4-restarted.png")
    note("the restarted loader shows the stored settings (chart mode)")
    s.stop_loader()


def check_accessible_names(s, names):
    found = wait_for(f"a screen reader to find {', '.join(names)}", lambda: (
        lambda present: present if all(name in present for name in names) else None)(
            {entry["name"] for entry in s.nodes()}), 5, 0.3)
    check(all(name in found for name in names), f"the tree lacks one of {names}")
    note("a screen reader finds " + ", ".join(names))


def open_menu(s, item):
    """Right-clicks the item and walks its menu with the arrow keys, as a
    screen reader's user does: returns the entries it reads, and the entry
    for 设置."""
    known = {window[0] for window in s.windows("")}
    told = s.focus_events()
    s.click(*centre(item), button=3)
    wait_for("the item's menu", lambda: {window[0] for window in s.windows("")} - known, 5)
    s.xdotool("key", "Down")
    focused = wait_for("a screen reader to be told of the menu's first entry",
                       lambda: s.focused_siblings(told), 5, 0.2)
    first, nodes = focused
    entries = menu_entries(nodes)
    expected = MENU_TEXTS + [REMOVE_TEXT]
    check(first["name"] == MENU_TEXTS[0] and entries == expected,
          f"the menu holds {entries}, first {first['name']!r}, not {expected}")
    setting = node_named(nodes, "设置", ("menu item",))
    check(setting, "the menu's 设置 has no place on the screen")
    return entries, setting


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True, choices=sorted(BUILD_PACKAGES),
                        help="the dde-tray-loader release to build and run")
    parser.add_argument("--sources", required=True, help="the dock sources folder")
    parser.add_argument("--module", required=True, help="the built module for that host")
    parser.add_argument("--work", required=True, help="folder in the build tree to work in")
    parser.add_argument("--dtk6-prefix", default="",
                        help="the prefix this build's DTK 6 is in, if not the system's")
    parser.add_argument("--sanitize", action="store_true",
                        help="build the loader with AddressSanitizer, for a module built with it")
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1),
                        help="parallel jobs for the builds")
    args = parser.parse_args()

    check_machine(args)
    end_on_signals()
    started = time.monotonic()
    session = None
    try:
        prefixes = dtk6_prefixes(args) if args.version != "1.0.9" else []
        loader = build_loader(args, prefixes)
        session = LoaderSession(args, loader, prefixes)
        try:
            run_started = time.monotonic()
            session.start_display()
            session.start_bus()
            session.start_accessibility_bus()
            session.watch_focus()
            first_run(session)
            second_run(session)
            note(f"all checks held; the loader ran for {time.monotonic() - run_started:.0f} s")
        finally:
            session.stop_all()
    except Failure as failure:
        log = getattr(session, "loader_log", None)
        report_failure(failure, "loader", log and os.path.join(session.run_dir, log),
                       session.run_dir if session else args.work)
        return 1
    note(f"done in {time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
