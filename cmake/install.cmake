# What `cmake --install` puts on a system: the shared library with its
# version, the public headers, the command, a CMake package
# (find_package(cobranca) gives cobranca::cobranca) and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(_headers
  ${PROJECT_SOURCE_DIR}/include/cobranca.h
  ${PROJECT_SOURCE_DIR}/include/cobranca_remessa.h
  ${PROJECT_SOURCE_DIR}/include/cobranca_retorno.h
  ${PROJECT_SOURCE_DIR}/include/cobranca_exports.def)
set(_incdir ${CMAKE_INSTALL_INCLUDEDIR}/cobranca)

target_include_directories(cobranca INTERFACE $<INSTALL_INTERFACE:${_incdir}>)
install(TARGETS cobranca EXPORT cobrancaTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS cobranca_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_headers} DESTINATION ${_incdir})
install(EXPORT cobrancaTargets NAMESPACE cobranca:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/cobranca)

file(WRITE ${PROJECT_BINARY_DIR}/cobrancaConfig.cmake.in
  "@PACKAGE_INIT@\ninclude(\"\${CMAKE_CURRENT_LIST_DIR}/cobrancaTargets.cmake\")\n")
configure_package_config_file(${PROJECT_BINARY_DIR}/cobrancaConfig.cmake.in
  ${PROJECT_BINARY_DIR}/cobrancaConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/cobranca)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/cobrancaConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/cobrancaConfig.cmake ${PROJECT_BINARY_DIR}/cobrancaConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/cobranca)

file(WRITE ${PROJECT_BINARY_DIR}/cobranca.pc.in [=[
prefix=@CMAKE_INSTALL_PREFIX@
libdir=${prefix}/@CMAKE_INSTALL_LIBDIR@
includedir=${prefix}/@CMAKE_INSTALL_INCLUDEDIR@/cobranca

Name: cobranca
Description: Remittance and return files of boleto collection for Brazilian banks
Version: @PROJECT_VERSION@
Libs: -L${libdir} -lcobranca
Cflags: -I${includedir}
]=])
configure_file(${PROJECT_BINARY_DIR}/cobranca.pc.in ${PROJECT_BINARY_DIR}/cobranca.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/cobranca.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
