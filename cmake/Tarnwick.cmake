include(GoogleTest)

set(TARNWICK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter)
# CI builds turn every warning into an error; local builds only warn.
option(TARNWICK_WERROR "Treat compiler warnings as errors" OFF)
if(TARNWICK_WERROR)
  list(APPEND TARNWICK_WARNINGS -Werror)
endif()
set(TARNWICK_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
# The project's libraries are static, as the game ships. Shared, each is on
# disk once instead of inside every test program that links it: a sanitizer
# build of static libraries takes about 10 GB.
option(TARNWICK_SHARED_LIBS "Build the project's libraries as shared libraries" OFF)
if(TARNWICK_SHARED_LIBS)
  set(TARNWICK_LIBRARY_KIND SHARED)
else()
  set(TARNWICK_LIBRARY_KIND STATIC)
endif()

function(tarnwick_common target)
  target_compile_options(${target} PRIVATE ${TARNWICK_WARNINGS})
  if(TARNWICK_SANITIZE)
    target_compile_options(${target} PRIVATE ${TARNWICK_SANITIZE_FLAGS})
    target_link_options(${target} PRIVATE ${TARNWICK_SANITIZE_FLAGS})
  endif()
endfunction()

# tarnwick_library(<name> [DEPS targets...])
# Builds every .cpp of the calling folder into a library (static unless
# TARNWICK_SHARED_LIBS). Includes are
# written from the repository root: #include "engine/core/Logger.h".
function(tarnwick_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} ${TARNWICK_LIBRARY_KIND} ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    tarnwick_common(${name})
    if(TARNWICK_SANITIZE)
      target_link_options(${name} INTERFACE ${TARNWICK_SANITIZE_FLAGS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tarnwick_test(<name> SOURCES files... DEPS targets...)
# One GoogleTest executable, registered with CTest twice over: as the whole
# program (label "program", what CI runs), and as one test per case
# (Suite.Case, label "case"), so `ctest -R Suite.Case` runs a case alone.
function(tarnwick_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tests_support GTest::gtest)
  tarnwick_common(${name})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900 LABELS program)
  # At the end of the folder, so the cases take the properties (an
  # environment) the folder gives the program after this call.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tarnwick_test_cases [[${name}]])")
endfunction()

# The cases of a test program, listed by the program itself when CTest
# starts (no program runs at build time, which a sanitizer build would slow).
function(tarnwick_test_cases name)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       PROPERTIES LABELS case TIMEOUT 900)
  # The program's environment, a list, would be split on its way through
  # the listing; a script read after the list sets it on every case whole.
  get_test_property(${name} ENVIRONMENT environment)
  if(environment)
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_case_environment.cmake")
    file(WRITE "${script}" "foreach(case IN LISTS ${name}_TESTS)\n"
                           "  set_tests_properties(\"\${case}\" PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
                           "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
  endif()
endfunction()
