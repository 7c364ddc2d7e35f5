// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dockschema.h"

#include <gio/gio.h>

namespace DockSchema {

namespace {
GSettingsSchema *lookup()
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    return source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
}
} // namespace

bool installed()
{
    GSettingsSchema *schema = lookup();
    if (!schema)
        return false;
    g_settings_schema_unref(schema);
    return true;
}

bool usable()
{
    GSettingsSchema *schema = lookup();
    if (!schema)
        return false;
    bool textKey = false;
    // A relocatable schema cannot be opened without a path, which we do not know.
    if (g_settings_schema_get_path(schema) && g_settings_schema_has_key(schema, key)) {
        GSettingsSchemaKey *found = g_settings_schema_get_key(schema, key);
        textKey = g_variant_type_equal(g_settings_schema_key_get_value_type(found),
                                       G_VARIANT_TYPE_STRING);
        g_settings_schema_key_unref(found);
    }
    g_settings_schema_unref(schema);
    return textKey;
}

} // namespace DockSchema
