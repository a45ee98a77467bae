# cmake -DQML_DIR=<folder> -DALLOWED=<file> -P CheckQmlLintClean.cmake
# Fails when a QML file turns a lint check off a number of times other than ALLOWED lists for it
# ("path count" lines, path below the project). Those files leave out the pragma that binds their
# components (in Qt 6.4 a Loader cannot create a bound component), so their ids inside components
# stay unknown to the lint, or call Qt.callLater, which the 6.4 lint takes for a property. Every
# other file lints with no check turned off. The counts only go down: lower a file's line as its
# marks go.
file(STRINGS "${ALLOWED}" lines)
set(allowed_files "")
foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^ ]+) ([0-9]+)$" matched "${line}")
    if(matched)
        list(APPEND allowed_files "${CMAKE_MATCH_1}")
        set("allowed_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
    endif()
endforeach()
file(GLOB_RECURSE files "${QML_DIR}/*.qml")
set(found "")
foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${QML_DIR}/.." "${file}")
    file(STRINGS "${file}" hits REGEX "qmllint[ \t]+disable")
    list(LENGTH hits count)
    set(limit 0)
    if(DEFINED "allowed_${shown}")
        set(limit "${allowed_${shown}}")
    endif()
    if(NOT count EQUAL limit)
        string(APPEND found "${shown}: ${count} qmllint disable comments, ${limit} allowed\n")
    endif()
endforeach()
if(found)
    message(FATAL_ERROR "${found}"
        "Fix what the lint reports instead of turning it off; when one goes, lower its count in "
        "${ALLOWED}.")
endif()
