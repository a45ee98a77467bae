# cmake -DQML_DIR=<folder> -P CheckQmlLintClean.cmake
# Fails when a QML file turns a lint check off. Every file lints with every check on: what the
# lint reports is fixed, never silenced (ARCHITECTURE.md says how each Qt 6.4 limit is met).
file(GLOB_RECURSE files "${QML_DIR}/*.qml")
set(found "")
foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${QML_DIR}/.." "${file}")
    file(STRINGS "${file}" hits REGEX "qmllint[ \t]*(disable|enable)")
    list(LENGTH hits count)
    if(count GREATER 0)
        string(APPEND found "${shown}: ${count} qmllint disable comments\n")
    endif()
endforeach()
if(found)
    message(FATAL_ERROR "${found}" "Fix what the lint reports instead of turning it off.")
endif()
