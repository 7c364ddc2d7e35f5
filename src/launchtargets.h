// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the system monitor is launched: newer desktops launch applications
// through the application manager, older ones only have the session manager's
// start manager. Both ways of reaching the session bus send the same calls.
#ifndef LAUNCHTARGETS_H
#define LAUNCHTARGETS_H

namespace LaunchTargets {

constexpr char applicationManager[] = "org.desktopspec.ApplicationManager1";
constexpr char applicationPath[] = "/org/desktopspec/ApplicationManager1/deepin_2dsystem_2dmonitor";
constexpr char applicationInterface[] = "org.desktopspec.ApplicationManager1.Application";

constexpr char sessionManager[] = "com.deepin.SessionManager";
constexpr char startManagerPath[] = "/com/deepin/StartManager";
constexpr char startManagerInterface[] = "com.deepin.StartManager";
constexpr char desktopFile[] = "/usr/share/applications/deepin-system-monitor.desktop";

constexpr char launchMethod[] = "Launch";

} // namespace LaunchTargets

#endif // LAUNCHTARGETS_H
