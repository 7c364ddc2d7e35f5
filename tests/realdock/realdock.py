#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Nimbet inside the real deepin 20 dock (dde-dock 5.5.81).

Builds the dock from its release tarball once per build tree, installs the
built plug-in into the dock's per-user plug-in folder of a private HOME, and
runs the dock under Xvfb on a private session bus with the stand-in session
services. It checks, from the dock's log, its D-Bus traffic, what a screen
reader reads on the accessibility bus and screenshots, what a user of the
dock would see: the plug-in is loaded and initialised once the network
service appears, the item shows and follows the load, its tooltip tells its
lines, its menu shows its four entries, the settings dialog's OK reaches the
store and survives a restart, no widget of ours makes the dock log a
nameless-widget warning, and the dock exits cleanly on SIGINT. The store is
tried both ways a deepin 20 desktop may have it: without the dock's GSettings
schema (the values go to the dock's own store) and with it, compiled into the
run folder (the values go to its key).

Exits 0 when every check held, 77 (skipped) when the dock's sources or a
package the dock needs are missing, 1 on the first check that failed.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tarfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from desktopsession import (  # noqa: E402
    DTK5_HOST_BUILD_PACKAGES, MENU_TEXTS, SCREEN_HEIGHT, SCREEN_WIDTH, SESSION_PACKAGES,
    SETTING_COUNT, SETTINGS_TITLE, Desktop, Failure, bands, build_once, check, check_stored,
    check_tooltip, compile_schema, digest_of, end_on_signals, note, read, read_dock_key,
    report_failure, require_host, run_logged, skip, tooltip_lines, wait_for, wait_for_stored)

DOCK_TARBALL = "dde-dock-5.5.81.tar.xz"
STANDIN = "standin-daemons.py"
SCHEMA = os.path.join("schemas", "com.deepin.dde.dock.gschema.xml")

# What running the dock takes beyond a session of ours: the deepin theme.
RUN_PACKAGES = ["dde-qt5integration", "deepin-icon-theme"]

# The stand-in puts the dock at the bottom, 40 px high, in efficient mode.
DOCK_HEIGHT = 40
DOCK_TOP = SCREEN_HEIGHT - DOCK_HEIGHT
STRIP = (0, DOCK_TOP, SCREEN_WIDTH, DOCK_HEIGHT)

# Every class that a widget of the item or of its dialogs is made of: the
# dock logs "accessibleFactory()Class: X cannot access" for a nameless one,
# once for each class of its chain the dock's factory does not know. The
# combo boxes' popups are made of the last six.
OUR_WIDGET_CLASSES = {
    "MainWidget", "TextLabel", "StreamChart", "TipsWidget", "Dock::TipsWidget",
    "pluginSettingDialog", "AboutDialog", "QDialog", "QDialogButtonBox", "QTabWidget",
    "QTabBar", "QStackedWidget", "QGroupBox", "QLabel", "QSpinBox", "QComboBox", "QLineEdit",
    "QCheckBox", "QPushButton", "QWidget",
    "QComboBoxListView", "QListView", "QAbstractItemView", "QAbstractScrollArea",
    "QComboBoxPrivateContainer", "QComboBoxPrivateScroller",
}

# The dialog's form, in its own coordinates (src/ui_pluginsettingdialog.cpp).
CHECK_BOX = (30, 40, 121, 26)  # chartModeCheckBox
BUTTON_BOX = (520, 510, 166, 36)
ABOUT_BUTTON_BOX = (200, 240, 171, 32)  # src/ui_aboutdialog.cpp


def check_machine(sources):
    require_host(sources, (DOCK_TARBALL, STANDIN, SCHEMA),
                 DTK5_HOST_BUILD_PACKAGES + SESSION_PACKAGES + RUN_PACKAGES, "the dock")
    # The dock also loads every plug-in of the system folder; a Nimbet
    # installed there would be a second item of the same name.
    if os.path.exists("/usr/lib/dde-dock/plugins/libnimbet.so"):
        skip("a system-wide Nimbet is installed in /usr/lib/dde-dock/plugins; the dock "
             "would load it next to the one under test")
    # The runs without the schema need a machine without it: GSettings
    # always reads the system's schemas too.
    schemas = subprocess.run(["gsettings", "list-schemas"], capture_output=True,
                             text=True, env={"PATH": "/usr/bin:/bin"}).stdout.split()
    if "com.deepin.dde.dock" in schemas:
        skip("the dock's GSettings schema is installed system-wide, so the plug-in cannot be "
             "run without it, as on a deepin 20 desktop that lacks it")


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
    """The dock binary, built first when the build tree has none for this
    tarball and these flags."""
    tarball = os.path.join(sources, DOCK_TARBALL)
    # The dock's own CMakeLists.txt sets CMAKE_CXX_FLAGS and the linker flags
    # outright: extra flags go into the build type's.
    flags = SANITIZED_DOCK_FLAGS if sanitize else []
    root = os.path.join(work, "dde-dock")
    build_dir = os.path.join(root, "build")

    def build():
        source = os.path.join(root, "source")
        shutil.rmtree(source, ignore_errors=True)
        shutil.rmtree(build_dir, ignore_errors=True)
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
        if os.path.exists(log_path):
            os.remove(log_path)
        run_logged([["cmake", "-S", source, "-B", build_dir, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                     *flags],
                    # The dock alone: its tests and plug-ins are left out above.
                    ["cmake", "--build", build_dir, "--target", "dde-dock",
                     "-j", str(os.cpu_count() or 1)]],
                   log_path, what="building the dock")

    return build_once(root, digest_of([tarball], *flags),
                      os.path.join(build_dir, "frame", "dde-dock"), build, DOCK_TARBALL)


# ---------------------------------------------------------------------------
# The dock in a private desktop session.

class DockSession(Desktop):
    def __init__(self, work, sources, dock, plugin, sanitizer_env):
        super().__init__(os.path.join(work, "run"))
        self.plugins = os.path.join(self.home, ".local", "lib", "dde-dock", "plugins")
        os.makedirs(self.plugins)
        self.settings_file = os.path.join(self.home, "dock-plugin-settings.json")
        self.standin_script = os.path.join(sources, STANDIN)
        self.dock_binary = dock
        self.sanitizer_env = sanitizer_env
        self.schema_dir = compile_schema(os.path.join(sources, SCHEMA),
                                         os.path.join(self.run_dir, "schemas"))
        self.with_schema = False
        self.runs = 0
        shutil.copy(plugin, os.path.join(self.plugins, "libnimbet.so"))
        # Not a plug-in at all: the dock must refuse it, which shows that its
        # refusals are seen here.
        open(os.path.join(self.plugins, "libnotaplugin.so"), "w").close()
        self.env.update({
            # The deepin platform theme: check boxes are drawn only with it.
            "XDG_CURRENT_DESKTOP": "Deepin",
            "QT_QPA_PLATFORM": "xcb",
            "GSETTINGS_BACKEND": "memory",
        })

    def store_env(self):
        """The GSettings the dock sees: none of the dock's schema, or the
        schema of the run folder with a store that outlives the dock."""
        if not self.with_schema:
            return {"GSETTINGS_BACKEND": "memory"}
        return {"GSETTINGS_BACKEND": "keyfile", "GSETTINGS_SCHEMA_DIR": self.schema_dir}

    def gsettings_key(self):
        return read_dock_key(dict(self.env, **self.store_env()))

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
            env.update(self.store_env())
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
                # What the dock's crash log tells from here on is this run's.
                self.crashes_before = len(self.crash_signals())
                return
            log = self.log(self.dock_log)
            check(attempt < 3 and "init plugin" not in log,
                  f"the dock ended at start with code {self.dock.returncode}: " + log[-3000:])
            note(f"the dock died at start (code {self.dock.returncode}), before loading any "
                 "plug-in; once more")
            self.stop_services()

    def crash_signals(self):
        """The signals the dock's crash log names, oldest first."""
        return re.findall(r"crash signal number:(\d+)",
                          read(os.path.join(self.home, ".cache", "deepin", "dde-collapse.log")))

    def find_dock_window(self):
        for window in self.windows():
            if window[1:] == STRIP:
                return window
        return None

    def stop_services(self):
        self.stop(self.monitor)
        self.stop(self.standin)

    def windows(self, window_class="dde-dock"):
        return super().windows(window_class)

    def window_named(self, title):
        return super().window_named(title, "dde-dock")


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
    found = []
    for line in dock_log.splitlines():
        match = re.search(r"Class: (\S+) cannot access", line)
        if match and match.group(1) in OUR_WIDGET_CLASSES:
            found.append(line)
    return found


# ---------------------------------------------------------------------------
# The checks, in the order a user meets them.

def first_run(s, reference):
    """Loading, the deferred init, the item, tooltip, menu, both dialogs, and
    the values OK sends to the dock's store."""
    network_after = 6
    s.start_dock(network_after=network_after)
    note("the dock is up and waits for the network service")
    waiting = '"com.deepin.daemon.Network" daemon has not started, waiting for signal'
    check('init plugin:  "nimbet"' not in s.log(s.dock_log),
          "the plug-in was initialised before the network service appeared")
    # The dock as it is before the item shows, once it has settled.
    previous = [s.grab(*STRIP)]

    def settled():
        shot = s.grab(*STRIP)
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

    item, centre = wait_for_item(s, baseline)
    text_mode_dark = s.grab(*STRIP).dark_pixels()
    s.save_screen("2-item.png")
    note(f"the item shows at x {item[0]}-{item[0] + item[2] - 1}")

    s.follows_load(item)
    check_accessible_names(s, ["cpu and memory", "network rates"])

    # The tooltip on hover: a window of the dock above the item, whose lines
    # a screen reader reads.
    def tooltip():
        for window in s.windows():
            _, x, y, width, height = window
            # Its arrow reaches a little into the dock.
            if y < DOCK_TOP - 20 and y + height <= DOCK_TOP + DOCK_HEIGHT // 2 \
                    and x <= centre[0] <= x + width:
                return window
        return None
    s.xdotool("mousemove", *centre)
    wait_for("the tooltip", tooltip, 5)
    lines = wait_for("a screen reader to read the tooltip's lines",
                     lambda: tooltip_lines(s.accessible_nodes("dde-dock"), "Nimbet"), 5, 0.3)
    check_tooltip(lines)
    s.save_screen("3-tooltip.png")
    note("the tooltip appears on hover and reads: " + " | ".join(lines))

    # The dock's menu: four entries, 设置 opens the settings dialog.
    menu = open_menu(s, centre)
    entries = check_menu(s, menu, reference)
    s.save_screen("4-menu.png")
    s.click(menu[1] + menu[3] // 2, entries[2])
    dialog = s.settled_window("the settings dialog", lambda: s.window_named(SETTINGS_TITLE))
    check(dialog[3:] == (700, 550), f"the settings dialog is {dialog[3]}x{dialog[4]}")
    note("the menu shows " + ", ".join(MENU_TEXTS) + "; 设置 opens the settings dialog")

    # A screen reader walks the dialog: it reaches the combo boxes' popups.
    walk_and_check_nameless(s, "with the settings dialog open")
    accept_with_chart_mode(s, dialog)
    wait_for(f"{SETTING_COUNT} values in the dock's store",
             lambda: len(merged_settings(s.log(s.standin_log))[1]) >= SETTING_COUNT, 5)
    time.sleep(0.5)  # any call beyond them would have come with them
    calls, values = merged_settings(s.log(s.standin_log))
    check(calls == SETTING_COUNT and len(values) == SETTING_COUNT,
          f"OK sent {calls} calls with {len(values)} values, not {SETTING_COUNT}")
    check_stored(values, "the dock's store")
    note(f"OK sent the {SETTING_COUNT} values to the dock's store")

    # The about dialog, from the menu's last entry, closed with its OK.
    menu = open_menu(s, centre)
    entries = check_menu(s, menu, reference)
    s.click(menu[1] + menu[3] // 2, entries[3])
    about = s.settled_window("the about dialog", lambda: s.window_named("Dialog"))
    check(about[3:] == (400, 300), f"the about dialog is {about[3]}x{about[4]}")
    _, x, y, _, _ = about
    s.save_screen("6-about.png")
    bx, by, bw, bh = ABOUT_BUTTON_BOX
    s.click_until("the about dialog to close", (x + bx + bw // 4, y + by + bh // 2),
                  lambda: not s.window_named("Dialog"))
    note("关于 opens the about dialog")

    walk_and_check_nameless(s, "after both dialogs were open")
    stop_dock(s)
    return text_mode_dark


def wait_for_item(s, baseline=None):
    """The item's place once it shows: where its own widget is, by the
    accessibility tree (the dock's factory calls it "Form_" and its name in
    lower case), and, given a picture of the dock from before, drawn there.
    The dock widens the item over a few frames: it has shown once it stays
    put."""
    last_span = [None]

    def item_shown():
        extents = s.accessible_extents("dde-dock", "Form_nimbet")
        if not extents or extents[2] < 20 or extents[3] < 20 or baseline and not any(
                extents[0] <= column < extents[0] + extents[2]
                for column in baseline.columns_differing(s.grab(*STRIP))):
            last_span[0] = None
            return None
        settled = extents if extents == last_span[0] else None
        last_span[0] = extents
        return settled
    x, y, width, height = wait_for("the item to show", item_shown, 5, 0.2)
    check(DOCK_TOP <= y and y + height <= SCREEN_HEIGHT and x + width <= SCREEN_WIDTH,
          f"the item is at {x},{y} {width}x{height}, outside the dock")
    item = (x, DOCK_TOP, width, DOCK_HEIGHT)
    return item, (x + (width - 1) // 2, DOCK_TOP + DOCK_HEIGHT // 2)


def check_menu(s, menu, reference):
    """The dock's menu, its entries compared with the same four texts shown
    in a menu of the same style (the dock's accessibility tree lists none of
    a menu's entries); returns the y of each entry's middle on the screen."""
    shot = s.grab(*menu[1:])
    rows = reference.entry_rows(shot)
    check(rows is not None, f"the dock's menu ({menu[3]}x{menu[4]}) does not show "
          f"{MENU_TEXTS}, as a menu of the same style shows them; see the run folder's "
          "menu-reference.png")
    return [menu[2] + row for row in rows]


def accept_with_chart_mode(s, dialog):
    """Switches chart mode on and closes the dialog with OK."""
    _, x, y, _, _ = dialog
    box = (x + CHECK_BOX[0], y + CHECK_BOX[1], CHECK_BOX[2], CHECK_BOX[3])
    unchecked = s.grab(*box)
    s.click_until("the chart mode check box to be checked",
                  (box[0] + 10, box[1] + box[3] // 2),
                  lambda: s.grab(*box).data != unchecked.data)
    s.save_screen(f"{s.runs}-settings.png")
    # The deepin theme lays the buttons out as OK, Cancel.
    bx, by, bw, bh = BUTTON_BOX
    s.click_until("the settings dialog to close", (x + bx + bw // 4, y + by + bh // 2),
                  lambda: not s.window_named(SETTINGS_TITLE))


def open_menu(s, centre):
    known = {window[0] for window in s.windows()}
    s.click(*centre, button=3)

    def menu():
        for window in s.windows():
            if window[0] not in known and window[2] + window[4] <= DOCK_TOP + DOCK_HEIGHT:
                return window
        return None
    return s.settled_window("the dock's menu", menu)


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


def walk_and_check_nameless(s, when):
    """A screen reader's walk of the whole dock, then the dock's log: Qt asks
    the dock's factory about every widget the walk reaches."""
    s.accessible_nodes("dde-dock")
    lines = nameless_lines(s.log(s.dock_log))
    check(not lines, f"the dock logged nameless widgets of ours {when}:\n" + "\n".join(lines))
    note(f"no nameless-widget warning names a class of ours {when}")


def stop_dock(s):
    # The dock's SIGINT handler calls exit() right away, and exit() hangs
    # when the signal lands inside one of Qt's blocking D-Bus calls, which
    # its accessibility bridge makes while it answers a screen reader.
    s.wait_idle(s.dock)
    code = s.stop(s.dock, signal.SIGINT)
    log = s.log(s.dock_log)
    check(code == 0, f"the dock exited with {code} on SIGINT")
    for sign in ("AddressSanitizer", "runtime error:", "LeakSanitizer", "Segmentation fault"):
        check(sign not in log, f"the dock's log reports '{sign}'")
    # The dock logs SIGINT as a crash too; a start it died at and that was
    # made again is left out.
    signals = s.crash_signals()[s.crashes_before:]
    check(all(number == str(int(signal.SIGINT)) for number in signals),
          f"the dock recorded crash signals {signals}")
    note("the dock exited cleanly on SIGINT")
    s.stop_services()


def shows_charts(s, text_mode_dark):
    """Chart mode: three charts of 40 x 28 px on a half-transparent black,
    where the text mode had light text (the charts' lines are too short to
    look for on an idle machine)."""
    wait_for("the charts after the restart",
             lambda: s.grab(*STRIP).dark_pixels() > text_mode_dark + 2 * 40 * 28, 5, 0.2)
    check_accessible_names(s, ["cpu chart", "memory chart", "network chart"])


def second_run(s, text_mode_dark):
    """A restart with the same store shows what OK stored."""
    s.start_dock()
    served = [line for line in s.log(s.standin_log).splitlines() if "GetPluginSettings ->" in line]
    check(served and '"chartModeCheckBox": true' in served[0],
          "the restarted dock was not served the stored values")
    shows_charts(s, text_mode_dark)
    s.save_screen("7-restarted.png")
    note("the restarted dock shows the stored settings (chart mode)")
    walk_and_check_nameless(s, "after the restart")
    stop_dock(s)


def schema_runs(s, reference, text_mode_dark):
    """The same round trip on a desktop that has the dock's GSettings schema,
    as deepin 20 desktops do: OK writes the dock's key, not the dock's own
    store, and a restarted dock shows what the key holds."""
    s.with_schema = True
    # A fresh store on both sides: the runs before left chart mode in the
    # dock's own one.
    os.remove(s.settings_file)
    s.start_dock()
    check(s.gsettings_key() == {}, "the dock's key holds values before the dialog's OK")
    _, centre = wait_for_item(s)
    menu = open_menu(s, centre)
    entries = check_menu(s, menu, reference)
    s.click(menu[1] + menu[3] // 2, entries[2])
    dialog = s.settled_window("the settings dialog", lambda: s.window_named(SETTINGS_TITLE))
    accept_with_chart_mode(s, dialog)
    wait_for_stored(lambda: s.gsettings_key().get("nimbet", {}), "the dock's key")
    calls, _ = merged_settings(s.log(s.standin_log))
    check(calls == 0, f"with the schema, OK still sent {calls} calls to the dock's own store")
    note(f"with the dock's schema, OK wrote the {SETTING_COUNT} values into its key, none into "
         "the dock's store")
    walk_and_check_nameless(s, "with the schema, after the dialog")
    stop_dock(s)

    s.start_dock()
    shows_charts(s, text_mode_dark)
    s.save_screen(f"{s.runs}-restarted-with-schema.png")
    note("the restarted dock shows what the key holds (chart mode)")
    stop_dock(s)


class MenuReference:
    """The entries a menu of this desktop's style shows for the four texts,
    drawn by tests/realdock/menureference.cpp in the same session: the dock's
    menu shows those texts when it is pixel for pixel the same."""

    def __init__(self, session, binary, texts):
        self.session, self.binary, self.texts = session, binary, texts
        self.image = None
        self.rows = None

    def load(self):
        s = self.session
        log = "menu-reference.log"
        helper = s.start([self.binary, "100", "100", *self.texts], log)
        try:
            shown = wait_for("the reference menu", lambda: re.search(
                r"^menu (\d+) (\d+) (\d+) (\d+)$", s.log(log), re.MULTILINE), 10)
            entries = [(int(top), int(height)) for top, height in re.findall(
                r"^entry (\d+) (\d+)$", s.log(log), re.MULTILINE)]
            check(len(entries) == len(self.texts), "the reference menu has other entries")
            place = tuple(int(value) for value in shown.groups())
            # Drawn once it holds more than a background and stays the same.
            last = [None]

            def drawn():
                shot = s.grab(*place)
                same = last[0] is not None and shot.data == last[0].data
                last[0] = shot
                return shot if same and len(set(shot.data)) >= 8 else None
            self.image = wait_for("the reference menu to draw", drawn, 5, 0.25)
            s.save_screen("menu-reference.png")
            self.rows = [top + height // 2 for top, height in entries]
        finally:
            s.stop(helper)

    def entry_rows(self, shot):
        """The y of each entry's middle in a picture holding the reference
        menu, pixel for pixel, anywhere in it (a menu's window may carry a
        frame of the platform theme around it); else None."""
        if self.image is None:
            self.load()
        ref = self.image
        stride, ref_stride = shot.width * 3, ref.width * 3
        for dy in range(shot.height - ref.height + 1):
            for dx in range(shot.width - ref.width + 1):
                if all(shot.data[(dy + y) * stride + dx * 3:(dy + y) * stride + dx * 3 + ref_stride]
                       == ref.data[y * ref_stride:(y + 1) * ref_stride]
                       for y in range(ref.height)):
                    return [dy + row for row in self.rows]
        return None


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
    walk_and_check_nameless(s, "at the left edge")
    stop_dock(s)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sources", required=True, help="folder with the dock's tarball")
    parser.add_argument("--plugin", required=True, help="the built libnimbet.so")
    parser.add_argument("--menu-reference", required=True,
                        help="the built menureference, the menu the dock's is held against")
    parser.add_argument("--work", required=True, help="folder in the build tree to work in")
    parser.add_argument("--sanitize", action="store_true",
                        help="build the dock with AddressSanitizer, for a plug-in built with it")
    args = parser.parse_args()

    check_machine(args.sources)
    end_on_signals()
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
        session = DockSession(args.work, args.sources, dock, args.plugin, sanitizer_env)
        try:
            run_started = time.monotonic()
            session.start_display()
            session.start_bus()
            session.start_accessibility_bus()
            reference = MenuReference(session, args.menu_reference, MENU_TEXTS)
            text_mode_dark = first_run(session, reference)
            second_run(session, text_mode_dark)
            left_edge_run(session)
            schema_runs(session, reference, text_mode_dark)
            note(f"all checks held; the dock ran for {time.monotonic() - run_started:.0f} s")
        finally:
            session.stop_all()
    except Failure as failure:
        log = getattr(session, "dock_log", None)
        report_failure(failure, "dock", log and os.path.join(session.run_dir, log),
                       os.path.join(args.work, "run"))
        return 1
    note(f"done in {time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
