# The compiler keeps the floors (platform and the programs beside it < state < physical <
# biology < recreation < display < the windows < shell). No target has the source root on its
# include path: a floor's files are compiled from a tree of links of their own under
# build/floors/<tree>, and that tree's root is the include directory its libraries hand on to
# the targets that link them. A file therefore sees its own tree and the trees of what its
# target links, nothing else. Because a quoted include is first looked up beside the including
# file, the files are compiled from their links, whose real directories keep ".." inside the
# tree; so an include that goes up the floors does not compile, whatever its spelling. What the
# include paths cannot stop (an absolute path, or ".." out of one tree into another) the floor
# guard does: each compile of a floor's file is run through cmake/floor_guard.py, which reads
# the compiler's list of the files it read and fails the compile when one lies outside the trees
# of the command's include folders.
set(KESTRAVA_FLOORS ${CMAKE_BINARY_DIR}/floors)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KESTRAVA_FLOOR_GUARD ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/floor_guard.py
    ${KESTRAVA_FLOORS} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} --)

# kestrava_floor(<target> <tree> PUBLIC|PRIVATE|INTERFACE <file>...): links each file (relative
# to the current source folder or absolute) into the tree at its place below the source root,
# builds the target from the links of its sources and headers through the floor guard, and adds
# the tree's root to the target's include directories with that scope.
function(kestrava_floor target tree scope)
    set(root ${KESTRAVA_FLOORS}/${tree})
    set(own)
    foreach(f ${ARGN})
        get_filename_component(f ${f} ABSOLUTE)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
        if(IS_SYMLINK ${f})
            message(FATAL_ERROR "${rel} is a symbolic link; a floor's files must be its own")
        endif()
        set(link ${root}/${rel})
        set(was "")
        if(IS_SYMLINK ${link})
            file(READ_SYMLINK ${link} was)
        endif()
        if(NOT was STREQUAL f)
            get_filename_component(dir ${link} DIRECTORY)
            file(MAKE_DIRECTORY ${dir})
            file(REMOVE ${link})
            file(CREATE_LINK ${f} ${link} SYMBOLIC)
        endif()
        set_property(GLOBAL APPEND PROPERTY KESTRAVA_FLOOR_LINKS ${link})
        if(f MATCHES "\\.(cpp|h)$")
            list(APPEND own ${link})
        endif()
    endforeach()
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL STATIC_LIBRARY)
        set_property(GLOBAL APPEND PROPERTY KESTRAVA_FLOOR_LIBS ${target})
    endif()
    if(NOT scope STREQUAL INTERFACE)
        target_sources(${target} PRIVATE ${own})
        set_target_properties(${target} PROPERTIES
            C_COMPILER_LAUNCHER "${KESTRAVA_FLOOR_GUARD};${CMAKE_C_COMPILER_LAUNCHER}"
            CXX_COMPILER_LAUNCHER "${KESTRAVA_FLOOR_GUARD};${CMAKE_CXX_COMPILER_LAUNCHER}")
    endif()
    target_include_directories(${target} ${scope} ${root})
endfunction()

# kestrava_floor_files(<out> <dir>... [MATCHING <regex>] [EXCLUDE <regex>]): every file below
# the folders (any kind: what a floor's file includes must be in its tree), picked up anew when
# one is added; MATCHING keeps and EXCLUDE drops those whose path below the source root matches.
function(kestrava_floor_files out)
    cmake_parse_arguments(F "" "MATCHING;EXCLUDE" "" ${ARGN})
    set(globs)
    foreach(dir ${F_UNPARSED_ARGUMENTS})
        list(APPEND globs ${CMAKE_SOURCE_DIR}/${dir}/*)
    endforeach()
    file(GLOB_RECURSE all CONFIGURE_DEPENDS ${globs})
    set(files)
    foreach(f ${all})
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
        # A link would carry another floor's files (or any folder's) into this floor's tree.
        if(IS_SYMLINK ${f})
            message(FATAL_ERROR "${rel} is a symbolic link inside a floor's folder; a floor's "
                                "files must be its own (copy the file or move it to its floor)")
        endif()
        if(rel MATCHES "(^|/)CMakeLists.txt$" OR (F_EXCLUDE AND rel MATCHES "${F_EXCLUDE}")
           OR (F_MATCHING AND NOT rel MATCHES "${F_MATCHING}"))
            continue()
        endif()
        list(APPEND files ${f})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Called once at the end of the configuration: a file removed from the sources leaves no link.
function(kestrava_floor_prune)
    get_property(links GLOBAL PROPERTY KESTRAVA_FLOOR_LINKS)
    file(GLOB_RECURSE present LIST_DIRECTORIES false ${KESTRAVA_FLOORS}/*)
    foreach(link ${present})
        if(NOT link IN_LIST links)
            file(REMOVE ${link})
        endif()
    endforeach()
endfunction()

# What a target links, directly or through the libraries it links, as target names (aliases
# resolved, generator expressions such as WHOLE_ARCHIVE looked into).
function(kestrava_linked_targets target out)
    set(seen)
    set(todo ${target})
    while(todo)
        list(POP_FRONT todo t)
        if(NOT TARGET ${t})
            continue()
        endif()
        get_target_property(aliased ${t} ALIASED_TARGET)
        if(aliased)
            set(t ${aliased})
        endif()
        if(t IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${t})
        set(deps)
        foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(v ${t} ${prop})
            if(v)
                list(APPEND deps ${v})
            endif()
        endforeach()
        foreach(d ${deps})
            string(REGEX REPLACE "^\\$<[A-Z_]+:([A-Z_]+,)?" "" d "${d}")
            string(REGEX REPLACE ">$" "" d "${d}")
            list(APPEND todo ${d})
        endforeach()
    endwhile()
    list(REMOVE_ITEM seen ${target})
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Called once at the end of the configuration: every floor's archive is checked against the
# archives below it (cmake/floor_links.py) as part of the build, so a call that goes up the
# floors fails the build even when it was written without an include.
function(kestrava_floor_link_check)
    get_property(libs GLOBAL PROPERTY KESTRAVA_FLOOR_LIBS)
    set(table)
    foreach(lib ${libs})
        kestrava_linked_targets(${lib} linked)
        set(below)
        foreach(l ${linked})
            if(l IN_LIST libs)
                list(APPEND below ${l})
            endif()
        endforeach()
        list(JOIN below "," below)
        string(APPEND table "${lib}\t$<TARGET_FILE:${lib}>\t${below}\n")
    endforeach()
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/floor_links.table CONTENT "${table}")
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/floor_links.ok
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/floor_links.py
                ${CMAKE_BINARY_DIR}/floor_links.table --stamp ${CMAKE_BINARY_DIR}/floor_links.ok
        DEPENDS ${libs} ${CMAKE_SOURCE_DIR}/cmake/floor_links.py
                ${CMAKE_BINARY_DIR}/floor_links.table
        COMMENT "Checking that each floor links against the floors below it alone"
        VERBATIM)
    add_custom_target(floor_links ALL DEPENDS ${CMAKE_BINARY_DIR}/floor_links.ok)
endfunction()
