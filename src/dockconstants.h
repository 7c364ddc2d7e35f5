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
