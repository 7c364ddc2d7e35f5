// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Enumerations the dock shares with every plug-in it loads.
#ifndef DOCKCONSTANTS_H
#define DOCKCONSTANTS_H

#include <QMetaType>

namespace Dock {

// The edge of the screen the dock sits on. The dock publishes it as the
// application object's "Position" property, so the values are part of the
// contract with the host and must not be renumbered. The fixed underlying type
// makes every int a valid value: a dock newer or older than this list may send
// one it does not name.
enum Position : int { Top = 0, Right = 1, Bottom = 2, Left = 3 };

enum DisplayMode { Fashion = 0, Efficient = 1 };

// Where a plug-in loader host (deepin 23 and 25) puts a plug-in of this
// interface and what it lets the user do with it, read from the plug-in
// object's "pluginFlags" property as an int. Without the property the loader
// of deepin 25 shows nothing at all. The bits are the hosts' own; only those
// the item uses are named here.
enum PluginFlag : int {
    // On the dock itself, among the tray items, never folded into the
    // quick panel.
    InTrayArea = 0x10,
    // The user may drag it to another place along the dock...
    Draggable = 0x200,
    // ... and drop other items before it.
    AcceptsDrops = 0x400,
    // The user may hide it: the loader adds its own "Remove from dock" entry
    // to the item's menu, and the control centre lists it.
    Removable = 0x800,
};

// Left and right docks run vertically; top, bottom and any unnamed position
// horizontally.
constexpr bool isHorizontal(Position position)
{
    return position != Right && position != Left;
}

} // namespace Dock

Q_DECLARE_METATYPE(Dock::Position)
Q_DECLARE_METATYPE(Dock::DisplayMode)

#endif // DOCKCONSTANTS_H
