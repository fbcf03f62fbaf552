# cmake --install: the header; libdivsc3.a and the object as
# <libdir>/divsc3.o; the correctly rounded object's archive
# libdivsc3_correctly_rounded.a and object <libdir>/divsc3_correctly_rounded.o;
# a CMake package (divsc3::divsc3 and divsc3::correctly_rounded for the
# archives, divsc3::object and divsc3::correctly_rounded_object for the
# objects) in <libdir>/cmake/divsc3, for i686 with the i686 toolchain file
# beside it; divsc3.pc in <libdir>/pkgconfig and the licence in the
# documentation folder.  The directories are GNUInstallDirs'
# (-DCMAKE_INSTALL_LIBDIR=lib/i386-linux-gnu or lib/x86_64-linux-gnu for a
# multiarch layout, where both architectures' installations live side by
# side) and DESTDIR is honoured.  The package and the .pc file find the rest
# of the installation relative to themselves, so an installed tree can be
# moved.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(DIVSC3_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/divsc3)
set(DIVSC3_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(DIVSC3_INSTALL_OBJECT ${CMAKE_INSTALL_LIBDIR}/divsc3.o)
set(DIVSC3_INSTALL_CORRECTLY_ROUNDED_OBJECT ${CMAKE_INSTALL_LIBDIR}/divsc3_correctly_rounded.o)

install(FILES include/divsc3.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${DIVSC3_OBJECT} ${DIVSC3_CORRECTLY_ROUNDED_OBJECT}
        DESTINATION ${CMAKE_INSTALL_LIBDIR})
set_target_properties(divsc3_correctly_rounded PROPERTIES EXPORT_NAME correctly_rounded)
install(TARGETS divsc3 divsc3_correctly_rounded EXPORT divsc3Targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT divsc3Targets NAMESPACE divsc3:: DESTINATION ${DIVSC3_INSTALL_CMAKEDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A 32-bit consumer on an x86-64 host configures with it.
if(DIVSC3_ARCH STREQUAL "i386")
  install(FILES cmake/i686-linux-gnu.cmake DESTINATION ${DIVSC3_INSTALL_CMAKEDIR})
  set(DIVSC3_ARCH_NAME "32-bit x86 (i686)")
  set(DIVSC3_POINTER_SIZE 4)
else()
  set(DIVSC3_ARCH_NAME "x86-64")
  set(DIVSC3_POINTER_SIZE 8)
endif()

# Only the freestanding object does without the math library (copysignf).
if(DIVSC3_FREESTANDING)
  set(DIVSC3_CONFIG_LIBS "")
  set(DIVSC3_PC_LIBS "")
else()
  set(DIVSC3_CONFIG_LIBS "m")
  set(DIVSC3_PC_LIBS " -lm")
endif()

configure_package_config_file(cmake/divsc3Config.cmake.in
  ${PROJECT_BINARY_DIR}/divsc3Config.cmake
  INSTALL_DESTINATION ${DIVSC3_INSTALL_CMAKEDIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR DIVSC3_INSTALL_OBJECT
            DIVSC3_INSTALL_CORRECTLY_ROUNDED_OBJECT)
# The version file leaves the pointer size alone (ARCH_INDEPENDENT), so that a
# consumer of the other architecture reaches divsc3Config.cmake, which turns
# it away with a message that says what to do, not only "(32bit)".
write_basic_package_version_file(${PROJECT_BINARY_DIR}/divsc3ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/divsc3Config.cmake
              ${PROJECT_BINARY_DIR}/divsc3ConfigVersion.cmake
        DESTINATION ${DIVSC3_INSTALL_CMAKEDIR})

# The .pc file's prefix is found from ${pcfiledir}, whatever the libdir's
# depth; libdir and includedir are taken relative to that prefix.
file(RELATIVE_PATH DIVSC3_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
# file(RELATIVE_PATH) ends a path to an ancestor with a slash.
string(REGEX REPLACE "/$" "" DIVSC3_PC_TO_PREFIX "${DIVSC3_PC_TO_PREFIX}")
file(RELATIVE_PATH DIVSC3_PC_LIBDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH DIVSC3_PC_INCLUDEDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/divsc3.pc.in ${PROJECT_BINARY_DIR}/divsc3.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/divsc3.pc DESTINATION ${DIVSC3_INSTALL_PKGCONFIGDIR})
