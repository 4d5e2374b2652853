# The compiler keeps the floors (platform and the programs beside it < state < physical <
# biology < recreation < display < the windows < shell). No target has the source root on its
# include path: a floor's files are compiled from a tree of links of their own under
# build/floors/<tree>, and that tree's root is the include directory its libraries hand on to
# the targets that link them. A file therefore sees its own tree and the trees of what its
# target links, nothing else. Because a quoted include is first looked up beside the including
# file, the files are compiled from their links, whose real directories keep ".." inside the
# tree; so an include that goes up the floors does not compile, whatever its spelling. What the
# include paths cannot stop (an absolute path, or ".." out of one tree into another) the floor
# guard does: each compile of a floor's file is run through the floor guard
# (cmake/floor_guard.cpp), which reads the compiler's list of the files it read and fails the
# compile when one lies outside the trees of the command's include folders.
set(KESTRAVA_FLOORS ${CMAKE_BINARY_DIR}/floors)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The guard runs in every compile of a floor's file, so it is a small program of its own, built
# here by the configuration (before any compile needs it, without the build's sanitizers) and
# again whenever its source changes.
set(guard_source ${CMAKE_CURRENT_LIST_DIR}/floor_guard.cpp)
set(KESTRAVA_FLOOR_GUARD_PROGRAM ${CMAKE_BINARY_DIR}/floor_guard/floor_guard)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${guard_source})
if(CMAKE_CXX_COMPILER AND (NOT EXISTS ${KESTRAVA_FLOOR_GUARD_PROGRAM}
                           OR ${guard_source} IS_NEWER_THAN ${KESTRAVA_FLOOR_GUARD_PROGRAM}))
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/floor_guard)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -O2 -Wall -Wextra ${guard_source}
                            -o ${KESTRAVA_FLOOR_GUARD_PROGRAM}.new
                    RESULT_VARIABLE failed ERROR_VARIABLE said)
    if(failed)
        message(FATAL_ERROR "the floor guard (${guard_source}) does not build:\n${said}")
    endif()
    file(RENAME ${KESTRAVA_FLOOR_GUARD_PROGRAM}.new ${KESTRAVA_FLOOR_GUARD_PROGRAM})
endif()
set(KESTRAVA_FLOOR_GUARD ${KESTRAVA_FLOOR_GUARD_PROGRAM} ${KESTRAVA_FLOORS} ${CMAKE_SOURCE_DIR}
    ${CMAKE_BINARY_DIR})

# The floors, low to high: the one place their order is said. Every tree stands on one floor
# (a tree named as a floor stands on it; the others are listed with theirs), and what a floor's
# target links and the include folders it is given are checked against this order when the
# build is configured (kestrava_floor_order_check), so that a link or an include folder that
# goes up the floors stops the configuration. The guard refuses a compile given a higher tree.
set(KESTRAVA_FLOOR_ORDER platform state physical biology recreation display windows shell)
# The platform's libraries and the programs beside it; the shell's driver beside its windows.
set(KESTRAVA_FLOOR_TREES_platform basic ui workbook inputs qt launcher dispatch dispatch_forms
    routing tools)
set(KESTRAVA_FLOOR_TREES_shell shell driver)
# What stands on the whole program (the tests' fixtures, the benchmarks, the sample's
# harnesses): it may use every floor, and no floor may use it.
set(KESTRAVA_ABOVE_FLOORS tests bench sample)

# The floors of the model's own folders, low to high: those above the platform and below the
# windows, each built from the folder of its name.
function(kestrava_model_floors out)
    list(FIND KESTRAVA_FLOOR_ORDER windows top)
    math(EXPR top "${top} - 1")
    list(SUBLIST KESTRAVA_FLOOR_ORDER 1 ${top} floors)
    set(${out} ${floors} PARENT_SCOPE)
endfunction()

# kestrava_floor_rank(<tree> <out>): the place of the tree's floor in the order (0 the lowest;
# the trees above every floor one past the highest) in <out>, its floor's name in <out>_NAME.
function(kestrava_floor_rank tree out)
    set(rank 0)
    foreach(floor ${KESTRAVA_FLOOR_ORDER})
        set(trees ${floor})
        if(DEFINED KESTRAVA_FLOOR_TREES_${floor})
            set(trees ${KESTRAVA_FLOOR_TREES_${floor}})
        endif()
        if(tree IN_LIST trees)
            set(${out} ${rank} PARENT_SCOPE)
            set(${out}_NAME ${floor} PARENT_SCOPE)
            return()
        endif()
        math(EXPR rank "${rank} + 1")
    endforeach()
    if(tree IN_LIST KESTRAVA_ABOVE_FLOORS)
        set(${out} ${rank} PARENT_SCOPE)
        set(${out}_NAME "above the floors" PARENT_SCOPE)
        return()
    endif()
    message(FATAL_ERROR "the tree ${tree} stands on no floor: name it among its floor's trees "
                        "(KESTRAVA_FLOOR_TREES_<floor> in cmake/floors.cmake)")
endfunction()

# The trees at or below a rank: what a target of that rank may be given.
function(kestrava_trees_below rank out)
    set(all)
    set(r 0)
    foreach(floor ${KESTRAVA_FLOOR_ORDER})
        if(r GREATER rank)
            break()
        endif()
        if(DEFINED KESTRAVA_FLOOR_TREES_${floor})
            list(APPEND all ${KESTRAVA_FLOOR_TREES_${floor}})
        else()
            list(APPEND all ${floor})
        endif()
        math(EXPR r "${r} + 1")
    endforeach()
    if(r LESS_EQUAL rank)
        list(APPEND all ${KESTRAVA_ABOVE_FLOORS})
    endif()
    set(${out} ${all} PARENT_SCOPE)
endfunction()

# kestrava_floor(<target> <tree> PUBLIC|PRIVATE|INTERFACE <file>...): links each file (relative
# to the current source folder or absolute) into the tree at its place below the source root,
# builds the target from the links of its sources and headers through the floor guard, and adds
# the tree's root to the target's include directories with that scope.
function(kestrava_floor target tree scope)
    set(root ${KESTRAVA_FLOORS}/${tree})
    kestrava_floor_rank(${tree} rank)
    get_target_property(was_tree ${target} KESTRAVA_FLOOR_TREE)
    if(was_tree AND NOT was_tree STREQUAL tree)
        message(FATAL_ERROR "${target} is given two trees, ${was_tree} and ${tree}")
    endif()
    set_target_properties(${target} PROPERTIES KESTRAVA_FLOOR_TREE ${tree})
    set_property(GLOBAL APPEND PROPERTY KESTRAVA_FLOOR_TARGETS ${target})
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
        kestrava_trees_below(${rank} trees)
        list(JOIN trees "," trees)
        set(guard ${KESTRAVA_FLOOR_GUARD} --trees ${trees}
            --generated ${CMAKE_BINARY_DIR}/floor_generated/${target}.list --)
        set_target_properties(${target} PROPERTIES
            C_COMPILER_LAUNCHER "${guard};${CMAKE_C_COMPILER_LAUNCHER}"
            CXX_COMPILER_LAUNCHER "${guard};${CMAKE_CXX_COMPILER_LAUNCHER}")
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
        kestrava_direct_links(${t} deps)
        list(APPEND todo ${deps})
    endwhile()
    list(REMOVE_ITEM seen ${target})
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# A target property's entries with the generator expressions that only wrap a path for the build
# unwrapped and those for an installation left out.
function(kestrava_plain_entries target prop out)
    set(plain)
    get_target_property(v ${target} ${prop})
    if(v)
        foreach(e ${v})
            if(e MATCHES "^\\$<INSTALL_INTERFACE:")
                continue()
            endif()
            string(REGEX REPLACE "^\\$<BUILD(_LOCAL)?_INTERFACE:(.*)>$" "\\2" e "${e}")
            list(APPEND plain ${e})
        endforeach()
    endif()
    set(${out} ${plain} PARENT_SCOPE)
endfunction()

# The targets a target names in its links (generator expressions such as LINK_ONLY looked into).
function(kestrava_direct_links target out)
    set(direct)
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        kestrava_plain_entries(${target} ${prop} v)
        foreach(d ${v})
            string(REGEX REPLACE "^\\$<[A-Z_]+:([A-Z_]+,)?" "" d "${d}")
            string(REGEX REPLACE ">$" "" d "${d}")
            if(TARGET ${d})
                list(APPEND direct ${d})
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES direct)
    set(${out} ${direct} PARENT_SCOPE)
endfunction()

# The order checked: each floor's target may link, directly or through any target between, only
# targets of its own floor and those below, and may be given (as its own or from what it links)
# only the trees of those floors as include folders, and no folder of the sources: a floor sees
# the sources through its tree alone. Every fault is named; any of them stops the configuration.
# (The folders floors, sources and build are the caller's, as real paths.)
function(kestrava_floor_order_check t)
    get_target_property(tree ${t} KESTRAVA_FLOOR_TREE)
    kestrava_floor_rank(${tree} rank)
    # What it links, followed through the targets of no floor (an interface target, an
    # alias) to the floors' targets, whose own links are checked as theirs.
    kestrava_direct_links(${t} direct)
    set(bridges)
    foreach(d ${direct})
        set(todo ${d})
        set(seen)
        while(todo)
            list(POP_FRONT todo u)
            get_target_property(aliased ${u} ALIASED_TARGET)
            if(aliased)
                set(u ${aliased})
            endif()
            if(u IN_LIST seen OR u STREQUAL t)
                continue()
            endif()
            list(APPEND seen ${u})
            get_target_property(utree ${u} KESTRAVA_FLOOR_TREE)
            if(NOT utree)
                list(APPEND bridges ${u})
                kestrava_direct_links(${u} next)
                list(APPEND todo ${next})
                continue()
            endif()
            kestrava_floor_rank(${utree} urank)
            if(urank GREATER rank)
                set(how "")
                if(NOT u STREQUAL d)
                    set(how " (through ${d})")
                endif()
                message(SEND_ERROR "${t}, on the floor ${rank_NAME}, links ${u}${how}, which "
                        "is on the floor ${urank_NAME} above it: a floor links only its own "
                        "and those below (the order is KESTRAVA_FLOOR_ORDER, "
                        "cmake/floors.cmake); set a hook from the higher floor instead")
            endif()
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES bridges)
    # The include folders the target is given: its own and those the targets of no floor it
    # links hand on (a floor's target hands on only what is checked as its own).
    set(folders)
    get_target_property(kind ${t} TYPE)
    if(NOT kind STREQUAL INTERFACE_LIBRARY)
        kestrava_plain_entries(${t} INCLUDE_DIRECTORIES v)
        foreach(f ${v})
            list(APPEND folders "${f}|${t}")
        endforeach()
    endif()
    foreach(u ${t} ${bridges})
        kestrava_plain_entries(${u} INTERFACE_INCLUDE_DIRECTORIES v)
        foreach(f ${v})
            list(APPEND folders "${f}|${u}")
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    foreach(entry ${folders})
        string(REGEX MATCH "^(.*)\\|([^|]*)$" _ "${entry}")
        set(f ${CMAKE_MATCH_1})
        set(from ${CMAKE_MATCH_2})
        if(from STREQUAL t)
            set(how "")
        else()
            set(how " (from ${from})")
        endif()
        if(f MATCHES "\\$<")
            continue()  # known only when generated; the floor guard checks the compile's own
        endif()
        get_filename_component(f "${f}" ABSOLUTE)
        file(REAL_PATH "${f}" f)
        file(RELATIVE_PATH in_floors ${floors} ${f})
        file(RELATIVE_PATH in_source ${sources} ${f})
        file(RELATIVE_PATH in_build ${build} ${f})
        if(NOT in_floors MATCHES "^\\.\\.(/|$)" AND NOT f STREQUAL floors)
            string(REGEX REPLACE "/.*" "" ftree "${in_floors}")
            kestrava_floor_rank(${ftree} frank)
            if(frank GREATER rank)
                message(SEND_ERROR "${t}, on the floor ${rank_NAME}, is given the include "
                        "folder ${f}${how}, the tree ${ftree} of the floor ${frank_NAME} "
                        "above it: a floor sees only its own tree and those below")
            endif()
        elseif(f STREQUAL floors
               OR (NOT in_source MATCHES "^\\.\\.(/|$)" AND in_build MATCHES "^\\.\\.(/|$)"))
            message(SEND_ERROR "${t}, on the floor ${rank_NAME}, is given the include folder "
                    "${f}${how}, which holds more than its floor: a floor sees the sources "
                    "through its own tree and those below alone")
        endif()
    endforeach()
endfunction()

# What the build generates for each floor's target, the only files of the build folder (outside
# the floor trees) its compiles may read besides those their commands name: the target's sources
# written by the build ("file" lines) and its folder of Qt's generated code ("autogen" lines,
# whose moc and resource files alone count). A header copied by hand into the build is none.
function(kestrava_floor_declare_generated t)
    get_target_property(kind ${t} TYPE)
    if(kind STREQUAL INTERFACE_LIBRARY)
        return()
    endif()
    set(text "")
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(srcs ${t} SOURCES)
    foreach(f ${srcs})
        if(f MATCHES "\\$<")
            continue()
        endif()
        get_filename_component(f "${f}" ABSOLUTE BASE_DIR ${dir})
        file(REAL_PATH "${f}" f)
        file(RELATIVE_PATH in_build ${build} ${f})
        file(RELATIVE_PATH in_floors ${floors} ${f})
        if(NOT in_build MATCHES "^\\.\\.(/|$)" AND in_floors MATCHES "^\\.\\.(/|$)")
            string(APPEND text "file\t${f}\n")
        endif()
    endforeach()
    set(auto OFF)
    foreach(prop AUTOMOC AUTORCC AUTOUIC)
        get_target_property(wanted ${t} ${prop})
        if(wanted)
            set(auto ON)
        endif()
    endforeach()
    if(auto)
        get_target_property(autogen ${t} AUTOGEN_BUILD_DIR)
        if(NOT autogen)
            get_target_property(bin ${t} BINARY_DIR)
            set(autogen ${bin}/${t}_autogen)
        endif()
        string(APPEND text "autogen\t${autogen}\n")
    endif()
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/floor_generated/${t}.list CONTENT "${text}")
endfunction()

# Called once at the end of the configuration: the floors' order checked, what the build
# generates for each floor declared to the guard, and the link check set up.
function(kestrava_floor_checks)
    get_property(targets GLOBAL PROPERTY KESTRAVA_FLOOR_TARGETS)
    list(REMOVE_DUPLICATES targets)
    file(REAL_PATH ${KESTRAVA_FLOORS} floors)
    file(REAL_PATH ${CMAKE_SOURCE_DIR} sources)
    file(REAL_PATH ${CMAKE_BINARY_DIR} build)
    foreach(t ${targets})
        kestrava_floor_order_check(${t})
        kestrava_floor_declare_generated(${t})
    endforeach()
    kestrava_floor_link_check()
endfunction()

# Every floor's archive is checked against the archives below it (cmake/floor_links.py) as part
# of the build, so a call that goes up the floors, or a weak stand-in for a higher floor's
# procedure, fails the build even when it was written without an include.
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
        get_target_property(tree ${lib} KESTRAVA_FLOOR_TREE)
        kestrava_floor_rank(${tree} rank)
        string(APPEND table "${lib}\t$<TARGET_FILE:${lib}>\t${below}\t${rank}\n")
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
