// Enumerations the dock shares with every plug-in it loads.
#ifndef DOCKCONSTANTS_H
#define DOCKCONSTANTS_H

#include <QMetaType>

namespace Dock {

// The edge of the screen the dock sits on. The dock publishes it as the
// application object's "Position" property, so the values are part of the
// contract with the host and must not be renumbered.
enum Position { Top = 0, Right = 1, Bottom = 2, Left = 3 };

enum DisplayMode { Fashion = 0, Efficient = 1 };

// Top and bottom docks run horizontally; left and right ones vertically.
constexpr bool isHorizontal(Position position)
{
    return position == Top || position == Bottom;
}

} // namespace Dock

Q_DECLARE_METATYPE(Dock::Position)
Q_DECLARE_METATYPE(Dock::DisplayMode)

#endif // DOCKCONSTANTS_H
