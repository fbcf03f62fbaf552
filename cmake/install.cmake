# make install PREFIX=...: the header, the archive, the object as lib/divsc3.o,
# a CMake package (find_package(divsc3) -> divsc3::divsc3) and divsc3.pc.
include(CMakePackageConfigHelpers)

install(FILES include/divsc3.h DESTINATION include)
install(FILES ${DIVSC3_OBJECT} DESTINATION lib)
install(TARGETS divsc3 EXPORT divsc3Targets ARCHIVE DESTINATION lib)
install(EXPORT divsc3Targets NAMESPACE divsc3:: DESTINATION lib/cmake/divsc3)

configure_package_config_file(cmake/divsc3Config.cmake.in
  ${PROJECT_BINARY_DIR}/divsc3Config.cmake
  INSTALL_DESTINATION lib/cmake/divsc3)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/divsc3ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/divsc3Config.cmake
              ${PROJECT_BINARY_DIR}/divsc3ConfigVersion.cmake
        DESTINATION lib/cmake/divsc3)

if(DIVSC3_FREESTANDING)
  set(DIVSC3_PC_LIBS "")
else()
  set(DIVSC3_PC_LIBS " -lm")
endif()
configure_file(cmake/divsc3.pc.in ${PROJECT_BINARY_DIR}/divsc3.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/divsc3.pc DESTINATION lib/pkgconfig)
