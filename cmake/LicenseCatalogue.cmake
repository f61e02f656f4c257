# The licence catalogue: generated when the program is built, from what the program really ships
# (scripts/licenses/license_catalogue.py), and compiled into it as a resource of its own
# (":/licenses/catalogue.json", read only when the licence page opens).
#
# The program's shared libraries are read from a probe: an executable linked exactly like the program
# but with nothing of its code, so generating the catalogue never waits for the program that contains it.
# The test license_catalogue_matches_the_program then checks the catalogue against the real program.

# Debian's interpreter (scripts/setup installs it) before any other on the PATH; the script needs only its
# standard library.
if(NOT Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "Python interpreter for build scripts")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

file(STRINGS ${PROJECT_SOURCE_DIR}/host/lib/app_identity.h CALMORA_VERSION_LINE REGEX "kVersion = \"")
string(REGEX REPLACE ".*kVersion = \"([^\"]+)\".*" "\\1" CALMORA_APP_VERSION "${CALMORA_VERSION_LINE}")

set(CALMORA_LICENSE_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/licenses/license_catalogue.py)
set(CALMORA_LICENSE_CATALOGUE ${CMAKE_BINARY_DIR}/licenses/catalogue.json)

# Qt plugins the program loads at run time, which a packaged build carries beside it: the X11 window
# system, the compose-key input context it loads for text entry, and the SVG image reader behind the
# style sheet's pictures.
# Debian's Qt does not load the plugins' CMake packages with their modules; they are found here.
set(CALMORA_RUNTIME_PLUGINS)
foreach(plugin QXcbIntegrationPlugin QComposePlatformInputContextPlugin QSvgPlugin)
  if(NOT TARGET Qt6::${plugin})
    find_package(Qt6${plugin} CONFIG QUIET HINTS ${Qt6Gui_DIR})
  endif()
  if(TARGET Qt6::${plugin})
    list(APPEND CALMORA_RUNTIME_PLUGINS --plugin $<TARGET_FILE:Qt6::${plugin}>)
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT plugin STREQUAL "QComposePlatformInputContextPlugin")
    message(FATAL_ERROR "Qt plugin ${plugin} not found: the licence catalogue cannot list what it loads")
  endif()
endforeach()

set(CALMORA_LICENSE_ARGUMENTS
  --build-dir ${CMAKE_BINARY_DIR}
  --ninja ${CMAKE_MAKE_PROGRAM}
  --fonts-dir ${PROJECT_SOURCE_DIR}/resources/fonts
  --debian-licenses ${PROJECT_SOURCE_DIR}/scripts/licenses/debian-licenses.json
  --app-version ${CALMORA_APP_VERSION}
  ${CALMORA_RUNTIME_PLUGINS})

# Adds the catalogue to `program`, whose libraries are `libraries` (the same list it links).
function(calmora_add_license_catalogue program)
  set(probe ${program}_license_probe)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/license_probe.cpp "int main() { return 0; }\n")
  add_executable(${probe} ${CMAKE_CURRENT_BINARY_DIR}/license_probe.cpp)
  target_link_libraries(${probe} PRIVATE ${ARGN})
  # The probe uses nothing, so a linker that drops unused libraries would drop them all.
  target_link_options(${probe} PRIVATE LINKER:--no-as-needed)
  set_target_properties(${probe} PROPERTIES AUTOMOC OFF AUTORCC OFF)

  # A new package comes with a change of sources.json, which regenerates the catalogue as well.
  file(GLOB_RECURSE npm_files ${PROJECT_SOURCE_DIR}/resources/fonts/npm/*)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/license_catalogue.stamp)
  # The catalogue is rewritten only when its content changes, so an unchanged one rebuilds nothing.
  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${CALMORA_LICENSE_CATALOGUE}
    COMMAND ${Python3_EXECUTABLE} ${CALMORA_LICENSE_SCRIPT} generate --output ${CALMORA_LICENSE_CATALOGUE}
            --binary $<TARGET_FILE:${probe}> --ninja-target ${probe} ${CALMORA_LICENSE_ARGUMENTS}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${probe} ${CALMORA_LICENSE_SCRIPT} ${PROJECT_SOURCE_DIR}/scripts/licenses/debian-licenses.json
            ${PROJECT_SOURCE_DIR}/resources/fonts/sources.json ${PROJECT_SOURCE_DIR}/resources/fonts/fonts.qrc
            ${npm_files}
    COMMENT "Generating the licence catalogue"
    VERBATIM)
  add_custom_target(${program}_license_catalogue DEPENDS ${stamp})
  add_dependencies(${program} ${program}_license_catalogue)
  qt_add_resources(${program} calmora_licenses
    PREFIX /licenses
    BASE ${CMAKE_BINARY_DIR}/licenses
    FILES ${CALMORA_LICENSE_CATALOGUE})
endfunction()
