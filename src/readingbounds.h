// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a reading of the battery and temperature tools may be. The tools print
// whatever their sources hand them: a driver that misreads a register, or a
// tool that prints "+1e35°C", "inf" or "nan", must not show up as a figure.
// Every temperature source asks the same question here.
#ifndef READINGBOUNDS_H
#define READINGBOUNDS_H

namespace ReadingBounds {

// Silicon is rated for junction temperatures from −55 °C (the military grade,
// the coldest any part is specified for) to 150 °C (the hottest grade); a
// processor throttles and then switches itself off well below the upper end
// (Intel and AMD parts at about 100 to 130 °C). A sensor that reads outside
// this range is broken or was misread.
constexpr double lowestCpuTemperature = -55.0;
constexpr double highestCpuTemperature = 150.0;

// A laptop battery holds at most 100 Wh (the most an airline lets on board,
// which laptop makers keep to), and no laptop cell is charged or drained at
// more than five times its capacity per hour: 500 W. A rate below 0 is none
// the tooltip shows (it stands for "no battery" there).
constexpr double lowestBatteryRate = 0.0;
constexpr double highestBatteryRate = 500.0;

// True for a finite reading within the bounds above, both ends included.
bool isCpuTemperature(double celsius);
bool isBatteryRate(double watts);

} // namespace ReadingBounds

#endif // READINGBOUNDS_H
