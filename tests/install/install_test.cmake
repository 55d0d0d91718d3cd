# Installs the build into WORK_DIR/prefix, registers the installed module, and builds and runs the
# C and C++ examples against the prefix, once through find_package and once through pkg-config, each
# printing examples/controls.expected; then checks that the installed `taviform serve` serves the
# page installed beside it.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

set(prefix ${WORK_DIR}/prefix)
install_and_register(${prefix})
foreach(example c cpp)
  set(build ${WORK_DIR}/find-package-${example})
  run_step("configure examples/${example}" ${CMAKE_COMMAND} -S ${EXAMPLES_DIR}/${example} -B ${build}
           -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER}
           -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_C_FLAGS=${FLAGS}" "-DCMAKE_CXX_FLAGS=${FLAGS}")
  run_step("build examples/${example}" ${CMAKE_COMMAND} --build ${build})
  run_example("run examples/${example} (find_package)" ${EXAMPLES_DIR}/controls.expected ${build}/controls)
endforeach()

set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
execute_process(COMMAND pkg-config --cflags --libs taviform OUTPUT_VARIABLE pkg_flags
                RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND pkg-config --variable=libdir taviform OUTPUT_VARIABLE libdir
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know the installed taviform.pc")
endif()
separate_arguments(pkg_flags UNIX_COMMAND "${pkg_flags}")
separate_arguments(extra_flags UNIX_COMMAND "${FLAGS}")
run_step("build examples/c (pkg-config)" ${C_COMPILER} -std=c11 -Wall -Wextra -Werror ${extra_flags}
         ${EXAMPLES_DIR}/c/controls.c ${pkg_flags} -Wl,-rpath,${libdir} -o ${WORK_DIR}/controls-c)
run_example("run examples/c (pkg-config)" ${EXAMPLES_DIR}/controls.expected ${WORK_DIR}/controls-c)
run_step("build examples/cpp (pkg-config)" ${CXX_COMPILER} -std=c++17 -Wall -Wextra -Werror ${extra_flags}
         ${EXAMPLES_DIR}/cpp/controls.cpp ${pkg_flags} -Wl,-rpath,${libdir} -o ${WORK_DIR}/controls-cpp)
run_example("run examples/cpp (pkg-config)" ${EXAMPLES_DIR}/controls.expected ${WORK_DIR}/controls-cpp)

run_step("taviform serve (the installed page)" ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/serve_check.py ${prefix})
