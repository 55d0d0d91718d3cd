# Builds a wheel of the Python package with Debian's interpreter and setuptools (no network, no
# index), the native libraries taken from the build folder; installs the wheel into a fresh virtual
# environment without system packages of each Python in WHEEL_PYTHONS (comma-separated; Debian's
# when the machine has no other), and runs the package's tests and the Python example (which prints
# examples/controls.expected) there. No installed prefix, TAVIFORM_LIBRARY, pkg-config or registry
# of the user's is involved: the package registers the module it holds in a registry of its own.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
unset(ENV{LD_LIBRARY_PATH})
unset(ENV{TAVIFORM_LIBRARY})
unset(ENV{TAVIFORM_REGISTRY})
set(ENV{PKG_CONFIG_PATH} ${WORK_DIR}/no-pkg-config)
set(ENV{XDG_CACHE_HOME} ${WORK_DIR}/cache)
set(ENV{PYTHONDONTWRITEBYTECODE} 1)

# pip builds in the folder it is given, so it gets a copy rather than the source tree.
file(COPY ${SOURCE_DIR}/python/ DESTINATION ${WORK_DIR}/python-package)
run_step("create the build environment" ${PYTHON} -m venv --system-site-packages ${WORK_DIR}/build-venv)
set(ENV{TAVIFORM_BUILD_DIR} ${BUILD_DIR})
run_step("build the wheel" ${WORK_DIR}/build-venv/bin/python -m pip wheel --no-build-isolation
         --check-build-dependencies --no-index --no-deps --disable-pip-version-check -w ${WORK_DIR}/dist
         ${WORK_DIR}/python-package)
unset(ENV{TAVIFORM_BUILD_DIR})
file(GLOB wheel ${WORK_DIR}/dist/taviform-*-py3-none-linux_*.whl)
if(NOT wheel)
  file(GLOB built ${WORK_DIR}/dist/*)
  message(FATAL_ERROR "the build made no wheel for any Python 3 of the platform: ${built}")
endif()

# A Python without wheel has setuptools but cannot build one, and a build in it must say so, not
# fail inside setuptools ("invalid command 'bdist_wheel'"): the build requirements are declared.
run_step("create a build environment without Debian's packages" ${PYTHON} -m venv ${WORK_DIR}/bare-venv)
execute_process(COMMAND ${WORK_DIR}/bare-venv/bin/python -m pip install --no-build-isolation
                        --check-build-dependencies --no-index --disable-pip-version-check ${WORK_DIR}/python-package
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0 OR NOT output MATCHES "missing: 'wheel'")
  message(FATAL_ERROR "a build without wheel does not name the missing requirement (${status}):\n${output}")
endif()

if(SANITIZE)
  # The bundled runtime is instrumented: its sanitizer runtime must be loaded before Python's own.
  execute_process(COMMAND ${C_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE asan
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${C_COMPILER} -print-file-name=libubsan.so OUTPUT_VARIABLE ubsan
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(preload "${asan}:${ubsan}")
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
endif()

string(REPLACE "," ";" interpreters "${WHEEL_PYTHONS}")
foreach(interpreter IN LISTS interpreters)
  cmake_path(GET interpreter PARENT_PATH bin)
  cmake_path(GET bin PARENT_PATH home)
  cmake_path(GET home FILENAME name)
  set(venv ${WORK_DIR}/venv-${name})
  set(run_dir ${WORK_DIR}/run-${name})
  file(MAKE_DIRECTORY ${run_dir})
  run_step("create a virtual environment of ${interpreter}" ${interpreter} -m venv ${venv})
  run_step("install the wheel" ${venv}/bin/python -m pip install --no-index --disable-pip-version-check ${wheel})
  set(ENV{LD_PRELOAD} "${preload}")
  # From a folder outside the source tree, so that only the installed package can be imported.
  run_step("the package's tests on ${interpreter}" ${venv}/bin/python -m unittest discover -s ${SOURCE_DIR}/python/tests
           -t ${SOURCE_DIR}/python/tests WORKING_DIRECTORY ${run_dir})
  run_example("examples/python on ${interpreter}" ${SOURCE_DIR}/examples/controls.expected
              ${CMAKE_COMMAND} -E chdir ${run_dir} ${venv}/bin/python ${SOURCE_DIR}/examples/python/controls.py)
  unset(ENV{LD_PRELOAD})
endforeach()

file(GLOB registries ${WORK_DIR}/cache/taviform/python/*/registry.reg)
if(NOT registries)
  message(FATAL_ERROR "the package registered its module in no registry of its own under ${WORK_DIR}/cache")
endif()
