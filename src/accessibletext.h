// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader says about the item: the figures it shows, in words.
#ifndef ACCESSIBLETEXT_H
#define ACCESSIBLETEXT_H

#include "info.h"

#include <QString>

namespace AccessibleText {

// The name assistive tools announce for the item and its tooltip.
QString name();

// "CPU 12%, memory 35%, upload 1.2K/s, download 3.4K/s", from a sample's
// texts without the padding that lines them up on screen. Empty for a sample
// that has not been taken yet.
QString itemDescription(const Info &info);

} // namespace AccessibleText

#endif // ACCESSIBLETEXT_H
