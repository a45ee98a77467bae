# The one library that holds all C++ of the app; it is also the QML module "Velmora".
file(GLOB_RECURSE VELMORA_SOURCES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
list(FILTER VELMORA_SOURCES EXCLUDE REGEX "/src/app/main\\.cpp$")

file(GLOB_RECURSE VELMORA_QML_FILES CONFIGURE_DEPENDS
    RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/qml/*.qml)
foreach(f IN LISTS VELMORA_QML_FILES)
    string(REGEX REPLACE "^qml/" "" alias "${f}")
    set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS "${alias}")
    get_filename_component(name "${f}" NAME_WE)
    # Singletons follow the naming rule: the design tokens begin with "Vm".
    if(name MATCHES "^Vm[A-Z]")
        set_source_files_properties(${f} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
endforeach()

# Qt SQL with the SQLite driver keeps the saved items on this machine.
find_package(Qt6 REQUIRED COMPONENTS Sql)

qt_add_library(velmora_core STATIC)
qt_add_qml_module(velmora_core
    URI Velmora
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Velmora
    NO_PLUGIN_OPTIONAL
    # The C++ types derive from QtQuick's; qmllint and the QML compiler need to know it.
    DEPENDENCIES QtQuick
    QML_FILES ${VELMORA_QML_FILES}
    SOURCES ${VELMORA_SOURCES}
)

file(GLOB VELMORA_SOURCE_DIRS LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/src/*)
target_include_directories(velmora_core PUBLIC ${VELMORA_SOURCE_DIRS})
# OpenSSL's libcrypto checks the Ed25519 signatures of updates.
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
target_link_libraries(velmora_core PUBLIC
    Qt6::Core Qt6::Network Qt6::Sql Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2
    QCoro6::Core QCoro6::Network OpenSSL::Crypto)
# The web engine is not linked: plugins/webengine is loaded when the first web view opens.
target_compile_definitions(velmora_core PRIVATE
    VELMORA_PLUGIN_RELDIR="${VELMORA_PLUGIN_RELDIR}")
# The system keychain that keeps the member's session between runs.
find_package(Qt6Keychain REQUIRED)
target_link_libraries(velmora_core PUBLIC Qt6Keychain::Qt6Keychain)
# The identifier that Info.json gives the app and that updates must carry.
set(VELMORA_BUNDLE_IDENTIFIER "org.velmora.desktop")
target_compile_definitions(velmora_core PUBLIC
    VELMORA_VERSION="${PROJECT_VERSION}"
    VELMORA_BUNDLE_IDENTIFIER="${VELMORA_BUNDLE_IDENTIFIER}")

qt_add_resources(velmora_core "velmora_app_resources"
    PREFIX /velmora
    BASE ${PROJECT_SOURCE_DIR}/resources
    FILES ${PROJECT_SOURCE_DIR}/resources/icons/velmora.svg)
