// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef DOCKSCHEMA_H
#define DOCKSCHEMA_H

// The dock's GSettings schema and the key in which plug-ins share one JSON
// document of settings.
namespace DockSchema {

constexpr const char id[] = "com.deepin.dde.dock";
constexpr const char key[] = "plugin-settings";

// Whether the schema is installed at all.
bool installed();

// Whether the schema is installed and GSettings can open it and read the key
// as text. GLib aborts the process on a key the schema lacks or a value of the
// wrong type, and dock versions differ in what they install, so the schema is
// inspected first; one that fails is treated as not installed.
bool usable();

} // namespace DockSchema

#endif // DOCKSCHEMA_H
