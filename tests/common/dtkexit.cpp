// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Built into every test program and every host a test starts, so that a test
// that passed does not crash at its end inside DTK 6's own clean-up (see
// QtCompat::endDtkSettingsThread). Registered before DTK registers its clean-up
// with the application, it runs after it: Qt runs them in reverse order.
#include "qtcompat.h"

#include <QCoreApplication>

namespace {
void endDtkSettingsThreadWithTheApplication()
{
    qAddPostRoutine(QtCompat::endDtkSettingsThread);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(endDtkSettingsThreadWithTheApplication)
