# The Mac side: native g++ for the portable cores, GNUstep for the AppKit front ends.

enable_language(OBJCXX)
# -Wno-multichar: Mac four-character codes (OSType values such as 'desk').
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-multichar)

find_package(GTest REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
find_package(Threads REQUIRED)

# GNUstep's flags come from gnustep-config; the same sources build on a Mac.
execute_process(COMMAND gnustep-config --objc-flags OUTPUT_VARIABLE _gs_objc_flags OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND gnustep-config --gui-libs OUTPUT_VARIABLE _gs_gui_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(_gs_objc_flags UNIX_COMMAND "${_gs_objc_flags}")
separate_arguments(_gs_gui_libs UNIX_COMMAND "${_gs_gui_libs}")
add_library(gnustep_gui INTERFACE)
target_compile_options(gnustep_gui INTERFACE $<$<COMPILE_LANGUAGE:OBJCXX>:${_gs_objc_flags} -Wno-expansion-to-defined -Wno-subobject-linkage>)
target_link_libraries(gnustep_gui INTERFACE ${_gs_gui_libs})

# mac_add_app(<name> SOURCES ... LIBS ...): an application bundle <name>.app
# holding the executable and the GNUstep information list.
function(mac_add_app name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;RESOURCES" ${ARGN})
  set(bundle "${CMAKE_BINARY_DIR}/${name}.app")
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE gnustep_gui ${A_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${bundle}")
  set(MAC_APP_NAME ${name})
  set(MAC_APP_VERSION 1.0)
  configure_file("${CMAKE_SOURCE_DIR}/cmake/Info-gnustep.plist.in" "${bundle}/Resources/Info-gnustep.plist" @ONLY)
  foreach(res ${A_RESOURCES})
    get_filename_component(res_name "${res}" NAME)
    configure_file("${res}" "${bundle}/Resources/${res_name}" COPYONLY)
  endforeach()
endfunction()

# mac_add_test(<name> SOURCES ... LIBS ...)
function(mac_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
endfunction()
