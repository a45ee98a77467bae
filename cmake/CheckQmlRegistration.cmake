# cmake -DHEADER_LIST=<file of header paths> -DSTAMP=<file> -P CheckQmlRegistration.cmake
# Fails when a header below the screens registers a QML type: only the screens and the app
# are QML modules, so such a type would stay unknown to QML without a word.
file(STRINGS "${HEADER_LIST}" headers)
foreach(header IN LISTS headers)
    file(STRINGS "${header}" hits REGEX "^[ \t]*QML_[A-Z_]+")
    if(hits)
        list(GET hits 0 first)
        string(STRIP "${first}" first)
        message(FATAL_ERROR "${header}: ${first}\n"
            "A type below the screens is registered with QML in src/screens/common/ForeignTypes.h "
            "(QML_FOREIGN), not in its own header.")
    endif()
endforeach()
file(TOUCH "${STAMP}")
