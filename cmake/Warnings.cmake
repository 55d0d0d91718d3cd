# The warning and sanitizer flags that every Taviform target shares.
add_library(taviform_flags INTERFACE)
target_compile_options(taviform_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough)
target_include_directories(taviform_flags INTERFACE ${PROJECT_SOURCE_DIR})
if(TAVIFORM_WERROR)
  target_compile_options(taviform_flags INTERFACE -Werror)
endif()
if(TAVIFORM_SANITIZE)
  target_compile_options(taviform_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
    # The instrumentation makes GCC report maybe-uninitialized inside the standard library's
    # <regex> and <functional>; the plain build keeps the warning.
    -Wno-maybe-uninitialized)
  target_link_options(taviform_flags INTERFACE -fsanitize=address,undefined)
endif()

# add_taviform_library(name [OBJECT] SOURCES... [DEPS targets...]): a static library, or with
# OBJECT a part whose code only reaches a program through the library that links it directly.
function(add_taviform_library name)
  cmake_parse_arguments(ARG "OBJECT" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_OBJECT)
    add_library(${name} OBJECT ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PUBLIC taviform_flags ${ARG_DEPS})
endfunction()

# add_taviform_test(name SOURCES... [DEPS targets...]): one GoogleTest binary registered with CTest.
function(add_taviform_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE taviform_flags ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TAVIFORM_LOCALE=en-US")
endfunction()
