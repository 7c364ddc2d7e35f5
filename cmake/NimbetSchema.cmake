# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# nimbet_compile_schemas(<target> <output dir> <schema xml files...>)
# Compiles GSettings schema files into a folder of the build tree, for
# GSETTINGS_SCHEMA_DIR, so that tests never touch the machine's schemas.
find_program(GLIB_COMPILE_SCHEMAS glib-compile-schemas REQUIRED)

function(nimbet_compile_schemas target outdir)
    set(copies "")
    foreach(xml ${ARGN})
        get_filename_component(file ${xml} NAME)
        list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${xml} ${outdir}/${file})
    endforeach()
    add_custom_command(
        OUTPUT ${outdir}/gschemas.compiled
        COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
        ${copies}
        COMMAND ${GLIB_COMPILE_SCHEMAS} --strict ${outdir}
        DEPENDS ${ARGN}
        COMMENT "Compiling GSettings schemas into ${outdir}")
    add_custom_target(${target} ALL DEPENDS ${outdir}/gschemas.compiled)
endfunction()
