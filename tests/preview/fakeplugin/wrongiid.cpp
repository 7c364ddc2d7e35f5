// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A Qt plug-in for some other host: the preview must refuse it by its
// interface id before it makes anything of it.
#include <QObject>
#include <QtPlugin>

class OtherHostPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.example.OtherHost.Plugin")
};

#include "wrongiid.moc"
