# The C++ of the app, one static library per layer (ARCHITECTURE.md draws the map). Each layer
# sees only its own include folders and those of the layers it links, all of them below it, so
# an include the wrong way fails to build.

# Qt SQL with the SQLite driver keeps the saved items on this machine.
find_package(Qt6 REQUIRED COMPONENTS Sql DBus)
# OpenSSL's libcrypto checks the Ed25519 signatures of updates. Only its headers are used at
# build time: the update layer loads the library when it first makes or checks a signature.
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
# The system keychain that keeps the member's session between runs.
find_package(Qt6Keychain REQUIRED)
# ICU's character properties decide which characters a forum handle may hold.
find_package(ICU REQUIRED COMPONENTS uc)

set(VELMORA_LAYER_HEADERS)

# velmora_add_layer(<name> DIRS <source folders> LINKS <libraries>): the library velmora_<name>
# of every .cpp and .h in those folders, which are also its public include folders.
function(velmora_add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DIRS;LINKS")
    set(sources)
    foreach(dir IN LISTS arg_DIRS)
        file(GLOB files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
        list(APPEND sources ${files})
    endforeach()
    qt_add_library(velmora_${name} STATIC ${sources})
    target_include_directories(velmora_${name} PUBLIC ${arg_DIRS})
    target_link_libraries(velmora_${name} PUBLIC ${arg_LINKS})
    # Compiling a layer needs only the headers below it, not their archives: the layers
    # compile side by side.
    set_target_properties(velmora_${name} PROPERTIES OPTIMIZE_DEPENDENCIES ON AUTOGEN_ORIGIN_DEPENDS OFF)
    # The QML module's type descriptions read these to describe the types it registers.
    qt_extract_metatypes(velmora_${name})
    list(FILTER sources INCLUDE REGEX "\\.h$")
    set(VELMORA_LAYER_HEADERS ${VELMORA_LAYER_HEADERS} ${sources} PARENT_SCOPE)
endfunction()

set(src ${PROJECT_SOURCE_DIR}/src)
file(GLOB VELMORA_RECORD_AREAS LIST_DIRECTORIES true ${src}/records/*)

velmora_add_layer(platform DIRS ${src}/platform LINKS
    Qt6::Core Qt6::Network Qt6::Sql Qt6::Gui Qt6::Qml Qt6::Quick QCoro6::Core QCoro6::Network)
target_link_libraries(velmora_platform PRIVATE Qt6Keychain::Qt6Keychain Qt6::DBus)
# The web engine is not linked: plugins/webengine is loaded when the first web view opens.
target_compile_definitions(velmora_platform PRIVATE VELMORA_PLUGIN_RELDIR="${VELMORA_PLUGIN_RELDIR}")

velmora_add_layer(api DIRS ${src}/api LINKS velmora_platform)
velmora_add_layer(records DIRS ${VELMORA_RECORD_AREAS} LINKS velmora_api)
velmora_add_layer(stores DIRS ${src}/stores LINKS velmora_records)
velmora_add_layer(update DIRS ${src}/update LINKS velmora_records)
target_include_directories(velmora_update PRIVATE ${OPENSSL_INCLUDE_DIR})
velmora_add_layer(design DIRS ${src}/design LINKS velmora_records)
# The symbols' own icon theme (SymbolIcon), at :/icons/velmora-symbols.
file(GLOB VELMORA_SYMBOL_THEME_FILES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/resources/icons/velmora-symbols/index.theme
    ${PROJECT_SOURCE_DIR}/resources/icons/velmora-symbols/actions/*.svg)
qt_add_resources(velmora_design "velmora_symbol_theme"
    PREFIX /icons
    BASE ${PROJECT_SOURCE_DIR}/resources/icons
    FILES ${VELMORA_SYMBOL_THEME_FILES})
# The screens: a folder per site area and `common`, each screen model in the same-named folder
# as its view in qml/. The screens are the QML module "Velmora.Screens": their C++ types register
# in their own headers (QML_ELEMENT), and src/screens/common/ForeignTypes.h names the few types
# of the layers below that QML uses.
file(GLOB VELMORA_SCREEN_AREAS LIST_DIRECTORIES true ${src}/screens/*)
list(FILTER VELMORA_SCREEN_AREAS EXCLUDE REGEX "\\.(h|cpp)$")
set(VELMORA_BELOW_SCREENS_HEADERS ${VELMORA_LAYER_HEADERS})
velmora_add_layer(screens DIRS ${VELMORA_SCREEN_AREAS} LINKS velmora_stores velmora_update velmora_design
    Qt6::QuickControls2)
target_link_libraries(velmora_screens PRIVATE ICU::uc)
qt_add_qml_module(velmora_screens
    URI Velmora.Screens
    VERSION 1.0
    CLASS_NAME VelmoraScreensPlugin
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Velmora/Screens
    NO_PLUGIN_OPTIONAL
    # The C++ types derive from QtQuick's; qmllint and the QML compiler need to know it.
    DEPENDENCIES QtQuick
)

# The top: the app layer, which is also the QML module "Velmora" with every view. A view that
# imports Velmora sees the screens too.
file(GLOB VELMORA_APP_SOURCES CONFIGURE_DEPENDS ${src}/app/*.cpp ${src}/app/*.h)
list(FILTER VELMORA_APP_SOURCES EXCLUDE REGEX "/src/app/main\\.cpp$")

file(GLOB_RECURSE VELMORA_QML_FILES CONFIGURE_DEPENDS
    RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/qml/*.qml)
foreach(f IN LISTS VELMORA_QML_FILES)
    # The design system keeps its folder in the module; the area folders are for people, and
    # their views sit at the module's top, where C++ and the tests load them by name.
    if(f MATCHES "^qml/DesignSystem/")
        string(REGEX REPLACE "^qml/" "" alias "${f}")
    else()
        get_filename_component(alias "${f}" NAME)
    endif()
    set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS "${alias}")
    get_filename_component(name "${f}" NAME_WE)
    # Singletons follow the naming rule: the design tokens begin with "Vm".
    if(name MATCHES "^Vm[A-Z]")
        set_source_files_properties(${f} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
endforeach()

qt_add_library(velmora_core STATIC)
qt_add_qml_module(velmora_core
    URI Velmora
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Velmora
    NO_PLUGIN_OPTIONAL
    DEPENDENCIES QtQuick
    IMPORTS Velmora.Screens
    QML_FILES ${VELMORA_QML_FILES}
    SOURCES ${VELMORA_APP_SOURCES}
)
target_include_directories(velmora_core PUBLIC ${src}/app)
# The C++ the QML compiler makes of the views nests lambdas whose parameters shadow the enclosing
# ones; it is not ours to mend, so -Wshadow is left out there.
get_target_property(VELMORA_QML_COMPILED_SOURCES velmora_core SOURCES)
list(FILTER VELMORA_QML_COMPILED_SOURCES INCLUDE REGEX "/\\.rcc/qmlcache/.*\\.cpp$")
set_source_files_properties(${VELMORA_QML_COMPILED_SOURCES} PROPERTIES COMPILE_OPTIONS -Wno-shadow)
# Each view compiles to a file of its own that includes the QML engine's headers and little else;
# parsing them takes most of its build time, so they are parsed once, as a precompiled header.
target_precompile_headers(velmora_core PRIVATE
    <QtQml/qqmlprivate.h> <QtQml/qqmlengine.h> <QtQml/qqmlcomponent.h> <QtQml/qqmlcontext.h>
    <QtQml/qjsengine.h> <QtQml/qjsvalue.h> <QtQml/qjsprimitivevalue.h>)
target_link_libraries(velmora_core PUBLIC velmora_screens velmora_screensplugin)
# The identifier that Info.json gives the app and that updates must carry.
set(VELMORA_BUNDLE_IDENTIFIER "org.velmora.desktop")
target_compile_definitions(velmora_core PUBLIC
    VELMORA_VERSION="${PROJECT_VERSION}"
    VELMORA_BUNDLE_IDENTIFIER="${VELMORA_BUNDLE_IDENTIFIER}")

qt_add_resources(velmora_core "velmora_app_resources"
    PREFIX /velmora
    BASE ${PROJECT_SOURCE_DIR}/resources
    FILES ${PROJECT_SOURCE_DIR}/resources/icons/velmora.svg)

# Only the screens and the app are QML modules, so a type of a layer below them is registered in
# src/screens/common/ForeignTypes.h; this fails the build when a header of theirs tries to.
set(VELMORA_LAYER_HEADER_LIST ${CMAKE_CURRENT_BINARY_DIR}/velmora_layer_headers.txt)
list(JOIN VELMORA_BELOW_SCREENS_HEADERS "\n" layer_header_lines)
file(CONFIGURE OUTPUT ${VELMORA_LAYER_HEADER_LIST} CONTENT "${layer_header_lines}\n")
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/velmora_qml_registration.checked
    COMMAND ${CMAKE_COMMAND} -DHEADER_LIST=${VELMORA_LAYER_HEADER_LIST}
            -DSTAMP=${CMAKE_CURRENT_BINARY_DIR}/velmora_qml_registration.checked
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckQmlRegistration.cmake
    DEPENDS ${VELMORA_BELOW_SCREENS_HEADERS} ${VELMORA_LAYER_HEADER_LIST}
            ${PROJECT_SOURCE_DIR}/cmake/CheckQmlRegistration.cmake
    VERBATIM)
add_custom_target(velmora_qml_registration_check
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/velmora_qml_registration.checked)
add_dependencies(velmora_screens velmora_qml_registration_check)
