# The Windows side: dependencies and the helpers every subsystem's CMakeLists uses.

set(KORVID_DEPS "${CMAKE_SOURCE_DIR}/build/deps" CACHE PATH "Where scripts/setup.sh puts built dependencies")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(KORVID_ARCH x86_64)
else()
  set(KORVID_ARCH i686)
endif()

add_compile_definitions(UNICODE _UNICODE NOMINMAX STRICT _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0700)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# Every executable is self-contained (no mingw runtime DLLs beside it).
add_link_options(-static -static-libgcc -static-libstdc++)

# SQLite: a static library built from Debian's source by scripts/build-sqlite.sh.
set(_sqlite_lib "${KORVID_DEPS}/sqlite/${KORVID_ARCH}/libsqlite3.a")
if(NOT EXISTS "${_sqlite_lib}")
  message(FATAL_ERROR "SQLite for ${KORVID_ARCH} is missing: run scripts/setup.sh")
endif()
add_library(sqlite3 STATIC IMPORTED GLOBAL)
set_target_properties(sqlite3 PROPERTIES
  IMPORTED_LOCATION "${_sqlite_lib}"
  INTERFACE_INCLUDE_DIRECTORIES "${KORVID_DEPS}/sqlite/include")

# Boost headers through a folder that holds nothing but boost/, so the cross
# compiler never sees the rest of the host's /usr/include.
set(_boost_dir "${CMAKE_BINARY_DIR}/boost-include")
if(NOT EXISTS "${_boost_dir}/boost")
  file(MAKE_DIRECTORY "${_boost_dir}")
  file(CREATE_LINK /usr/include/boost "${_boost_dir}/boost" SYMBOLIC)
endif()
add_library(boost_headers INTERFACE)
target_include_directories(boost_headers SYSTEM INTERFACE "${_boost_dir}")

# GoogleTest compiled for the target from Debian's source.
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

# Tests run only in the x86_64 tree; the i686 tree only compiles them.
option(KORVID_RUN_TESTS "Register the test programs with ctest (run through Wine)" ON)
if(KORVID_RUN_TESTS)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/scripts/wine-run.sh")
  # The runner refuses what is not a Windows program (Wine would report 0
  # whatever it returned) and still runs one that is.
  add_test(NAME wine_run_refuses_other_programs
    COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/tests/wine-run-refuses.sh" $<TARGET_FILE:text_table_dump>)
  add_test(NAME wine_env_busy_prefix
    COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/tests/wine-env-busy-prefix.sh")
endif()

# korvid_add_test(<name> SOURCES ... LIBS ...): one test program per subsystem,
# since each Wine start costs time.
function(korvid_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gmock gtest_main)
  if(KORVID_RUN_TESTS)
    add_test(NAME ${name} COMMAND ${name})
    # All Wine programs of a run share one display and one window station:
    # one test program's windows take the activation and focus that
    # another's tests wait for, so these programs take turns.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_desktop)
  endif()
endfunction()

# korvid_add_subsystem(<name> DEPS ... [TEST_DEPS ...]): the folder's *.cpp as
# a static library, and its tests/*Test.cpp as the one test program <name>_tests.
# A folder without sources yet adds nothing.
function(korvid_add_subsystem name)
  cmake_parse_arguments(S "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${S_DEPS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*Test.cpp)
  if(tests)
    korvid_add_test(${name}_tests SOURCES ${tests} LIBS ${name} ${S_TEST_DEPS})
  endif()
endfunction()
