# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Qt Linguist files in the tree, compiled with lrelease at build time and
# embedded as resources, so that a module the dock loads alone, or a program,
# carries its translations in every package and both Qt flavours.
find_package(${NIMBET_QT} ${NIMBET_QT_MIN} REQUIRED COMPONENTS LinguistTools)

# nimbet_add_translations(<name> PREFIX <resource folder> OUTPUT_VARIABLE <var>
#                         TS_FILES <files...> SOURCES <folders or files...>)
# Compiles each .ts file into <name>_<language>.qm and embeds them under
# :/<resource folder>; <var> receives the generated source to compile into the
# binary. The target <name>_lupdate brings the .ts files up to date with the
# texts in SOURCES (paths relative to the top of the tree); the target
# update_translations runs every such target.
function(nimbet_add_translations name)
    cmake_parse_arguments(T "" "PREFIX;OUTPUT_VARIABLE" "TS_FILES;SOURCES" ${ARGN})
    set(qm_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_qm)
    set(qm_files "")
    set(qrc_entries "")
    foreach(ts ${T_TS_FILES})
        get_filename_component(ts ${ts} ABSOLUTE)
        get_filename_component(base ${ts} NAME_WE)
        set(qm ${qm_dir}/${base}.qm)
        add_custom_command(OUTPUT ${qm}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_dir}
            COMMAND ${NIMBET_QT}::lrelease -silent -nounfinished ${ts} -qm ${qm}
            DEPENDS ${ts}
            COMMENT "Compiling the translation ${base}"
            VERBATIM)
        list(APPEND qm_files ${qm})
        string(APPEND qrc_entries "        <file alias=\"${base}.qm\">${qm}</file>\n")
    endforeach()

    set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc)
    file(WRITE ${qrc}.in
        "<RCC>\n    <qresource prefix=\"/${T_PREFIX}\">\n${qrc_entries}    </qresource>\n</RCC>\n")
    configure_file(${qrc}.in ${qrc} COPYONLY)
    set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}.cpp)
    add_custom_command(OUTPUT ${cpp}
        COMMAND ${NIMBET_QT}::rcc --name ${name} --output ${cpp} ${qrc}
        DEPENDS ${qrc} ${qm_files}
        COMMENT "Embedding the translations of ${name}"
        VERBATIM)
    # Built once, before the binaries that compile the source: more than one
    # target lists it.
    add_custom_target(${name} DEPENDS ${cpp})
    set(${T_OUTPUT_VARIABLE} ${cpp} PARENT_SCOPE)

    # Locations and vanished texts are left out, so that a run changes the
    # files only where a text changed.
    set(ts_files "")
    foreach(ts ${T_TS_FILES})
        get_filename_component(ts ${ts} ABSOLUTE)
        list(APPEND ts_files ${ts})
    endforeach()
    add_custom_target(${name}_lupdate
        COMMAND ${NIMBET_QT}::lupdate -silent -locations none -no-obsolete -no-ui-lines
                ${T_SOURCES} -ts ${ts_files}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "Updating the translations of ${name} from the sources"
        VERBATIM)
    if(NOT TARGET update_translations)
        add_custom_target(update_translations)
    endif()
    add_dependencies(update_translations ${name}_lupdate)
endfunction()
