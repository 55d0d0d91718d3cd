# What `cmake --install` puts under the prefix: the public library libtaviplatform.so.2 and the
# module in the library folder; the core they share, libtaviplatform_core, and the web display's
# module in its private folder lib/taviform, which promises nothing to programs outside; the
# taviform command, the runtime's public headers and the module's generated header, a CMake
# package and a pkg-config file, and the manual pages.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Each finds the core relative to itself, so the prefix may move and a program linking
# libtaviplatform needs no search path for the private folder. RUNPATH, not RPATH: LD_LIBRARY_PATH
# still comes first, as a developer expects.
set(taviform_private_libdir ${CMAKE_INSTALL_LIBDIR}/taviform)
set_target_properties(taviplatform taviform_module PROPERTIES INSTALL_RPATH "$ORIGIN/taviform")
set_target_properties(taviplatform_core taviform_serve PROPERTIES INSTALL_RPATH "$ORIGIN")
file(RELATIVE_PATH taviform_bin_to_private /${CMAKE_INSTALL_BINDIR} /${taviform_private_libdir})
set_target_properties(taviform PROPERTIES INSTALL_RPATH "$ORIGIN/${taviform_bin_to_private}")
foreach(target taviplatform taviplatform_core taviform_module taviform_serve taviform)
  target_link_options(${target} PRIVATE "LINKER:--enable-new-dtags")
endforeach()

# The module's header, written from its type library by the command that reads it back.
set(taviform_generated_include ${PROJECT_BINARY_DIR}/include)
set(taviform_module_header ${taviform_generated_include}/taviform/taviform.h)
add_custom_command(
  OUTPUT ${taviform_module_header}
  COMMAND ${CMAKE_COMMAND} -DTAVIFORM=$<TARGET_FILE:taviform> -DMODULE=$<TARGET_FILE:taviform_module>
          -DOUTPUT=${taviform_module_header} -P ${PROJECT_SOURCE_DIR}/cmake/WriteModuleHeader.cmake
  DEPENDS taviform taviform_module ${PROJECT_SOURCE_DIR}/cmake/WriteModuleHeader.cmake
  COMMENT "Writing the module's header from its type library")
add_custom_target(taviform_module_header ALL DEPENDS ${taviform_module_header})

install(TARGETS taviplatform taviform_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS taviplatform_core LIBRARY DESTINATION ${taviform_private_libdir} NAMELINK_SKIP)
install(TARGETS taviform_serve LIBRARY DESTINATION ${taviform_private_libdir})
install(TARGETS taviform RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/com/include/taviform
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${taviform_module_header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/taviform)

set(taviform_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Taviform)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TaviformConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TaviformConfig.cmake
  INSTALL_DESTINATION ${taviform_cmake_dir}
  PATH_VARS CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_BINDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TaviformConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TaviformConfig.cmake ${PROJECT_BINARY_DIR}/TaviformConfigVersion.cmake
        DESTINATION ${taviform_cmake_dir})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/man/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 FILES_MATCHING PATTERN "*.1")
# The web display's page, which `taviform serve` finds from the library folder of its module.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/host/web/ DESTINATION ${CMAKE_INSTALL_DATADIR}/taviform/web)

# The pkg-config file names its prefix relative to itself, so the installed tree may move.
file(RELATIVE_PATH taviform_pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${PROJECT_SOURCE_DIR}/cmake/taviform.pc.in ${PROJECT_BINARY_DIR}/taviform.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/taviform.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
