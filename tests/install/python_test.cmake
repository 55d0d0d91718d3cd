# Installs the build into WORK_DIR/prefix and registers the installed module, installs the Python
# package with pip into a virtual environment (no network: Debian's setuptools, no index), and runs
# the package's tests and the Python example (which prints examples/controls.expected); the package
# finds the runtime through pkg-config.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

set(prefix ${WORK_DIR}/prefix)
install_and_register(${prefix})

# pip builds in the folder it is given, so it gets a copy rather than the source tree.
file(COPY ${SOURCE_DIR}/python/ DESTINATION ${WORK_DIR}/python-package)
run_step("create the virtual environment" ${PYTHON} -m venv --system-site-packages ${WORK_DIR}/venv)
set(python ${WORK_DIR}/venv/bin/python)
run_step("pip install ./python" ${python} -m pip install --no-build-isolation --check-build-dependencies
         --no-index --disable-pip-version-check ${WORK_DIR}/python-package)

# A Python that is not Debian's has setuptools but no wheel, and a build in it must say so, not
# fail inside setuptools ("invalid command 'bdist_wheel'"): the build requirements are declared.
run_step("create a virtual environment without Debian's packages" ${PYTHON} -m venv ${WORK_DIR}/bare-venv)
execute_process(COMMAND ${WORK_DIR}/bare-venv/bin/python -m pip install --no-build-isolation
                        --check-build-dependencies --no-index --disable-pip-version-check ${WORK_DIR}/python-package
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0 OR NOT output MATCHES "missing: 'wheel'")
  message(FATAL_ERROR "a build without wheel does not name the missing requirement (${status}):\n${output}")
endif()

set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
unset(ENV{TAVIFORM_LIBRARY})
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
if(SANITIZE)
  # The installed runtime is instrumented: its sanitizer runtime must be loaded before Python's own.
  execute_process(COMMAND ${C_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE asan
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${C_COMPILER} -print-file-name=libubsan.so OUTPUT_VARIABLE ubsan
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(ENV{LD_PRELOAD} "${asan}:${ubsan}")
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
endif()
# From a folder outside the source tree, so that only the installed package can be imported.
run_step("the package's tests" ${python} -m unittest discover -s ${SOURCE_DIR}/python/tests -t ${SOURCE_DIR}/python/tests
         WORKING_DIRECTORY ${WORK_DIR})
run_example("examples/python" ${SOURCE_DIR}/examples/controls.expected ${python} ${SOURCE_DIR}/examples/python/controls.py)
