# The routine's object is compiled by the one command line below and by no
# other.  Its flags are part of its contract: nothing from CMAKE_CXX_FLAGS,
# the build type, CPPFLAGS, LTO or other settings reaches it, so every build
# with the same compiler gives the same code.
#
# -m32 -march=i686         baseline 32-bit x86 (fucomi needs the i686), or
# -m64 -march=x86-64       baseline 64-bit x86, for the x86-64 routine,
# -mno-red-zone            with nothing kept below the stack pointer, so
#                          that code built with -mno-red-zone can call it
# -O2 -fPIC                position-independent, as every module links it
# -fcf-protection=full     endbr32 or endbr64 at each entry and the IBT/SHSTK
#                          property, so that linking the object keeps CET on
# -fno-builtin-copysignf   the recovery step's sign transfers stay calls to
#                          the math library, as documented
# -ffp-contract=off        no fused operations: every operation rounds alone
# -frounding-math          honour the caller's dynamic rounding mode: no
#                          folding that assumes round-to-nearest
# -fno-exceptions -fno-rtti -fno-threadsafe-statics
#                          no C++ run-time support of any kind
# -fasynchronous-unwind-tables
#                          call-frame information right at every
#                          instruction, not only at calls, so that a
#                          profiler or debugger that stops anywhere can walk
#                          out (clang's i386 default is the latter)
# The ordinary path is assembly, so that no compiler's choices change it;
# these flags shape only the recovery step.
set(DIVSC3_TARGET_OPTIONS_i386 -m32 -march=i686)
set(DIVSC3_TARGET_OPTIONS_x86_64 -m64 -march=x86-64 -mno-red-zone)
set(DIVSC3_TARGET_OPTIONS ${DIVSC3_TARGET_OPTIONS_${DIVSC3_ARCH}})
set(DIVSC3_COMMON_OPTIONS
    -std=gnu++20 -O2 -fPIC -fcf-protection=full
    -fno-builtin-copysignf -ffp-contract=off -frounding-math -fno-exceptions
    -fno-rtti -fno-threadsafe-statics -fasynchronous-unwind-tables -Wall -Wextra)
if(DIVSC3_WERROR)
  list(APPEND DIVSC3_COMMON_OPTIONS -Werror)
endif()

# divsc3_add_routine(<target> OUTPUT <object> COMPILER <c++> [SOURCE <file>]
#                    [ARCH <architecture>] [FREESTANDING | COPYSIGNF]):
# the custom target <target> builds the routine's object from
# src/<architecture>/<file> (divsc3.cpp, the standard routine, by default;
# the configuration's architecture unless ARCH names the other) with the
# given compiler, with the sign transfer done in line (FREESTANDING) or by
# copysignf calls (COPYSIGNF); the configuration's choice, DIVSC3_FREESTANDING,
# unless one of the two is given.  The object's path is the target's
# DIVSC3_OBJECT_FILE property, and its way of transferring signs, freestanding
# or copysignf, its DIVSC3_SIGNS property.
function(divsc3_add_routine target)
  cmake_parse_arguments(ARG "FREESTANDING;COPYSIGNF" "OUTPUT;COMPILER;SOURCE;ARCH" "" ${ARGN})
  if(NOT ARG_SOURCE)
    set(ARG_SOURCE divsc3.cpp)
  endif()
  if(NOT ARG_ARCH)
    set(ARG_ARCH ${DIVSC3_ARCH})
  endif()
  if(ARG_FREESTANDING AND ARG_COPYSIGNF)
    message(FATAL_ERROR "divsc3_add_routine(${target}): FREESTANDING or COPYSIGNF, not both")
  endif()
  set(definitions "")
  set(signs copysignf)
  if(ARG_FREESTANDING OR (DIVSC3_FREESTANDING AND NOT ARG_COPYSIGNF))
    set(definitions -DDIVSC3_FREESTANDING)
    set(signs freestanding)
  endif()
  set(source ${PROJECT_SOURCE_DIR}/src/${ARG_ARCH}/${ARG_SOURCE})
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${ARG_COMPILER} ${DIVSC3_TARGET_OPTIONS_${ARG_ARCH}} ${DIVSC3_COMMON_OPTIONS}
            ${definitions}
            -I${PROJECT_SOURCE_DIR}/include -I${PROJECT_SOURCE_DIR}/src -MD -MF ${ARG_OUTPUT}.d
            -c ${source} -o ${ARG_OUTPUT}
    DEPFILE ${ARG_OUTPUT}.d
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/include/divsc3.h
            ${PROJECT_SOURCE_DIR}/src/smith.h ${PROJECT_SOURCE_DIR}/src/smith_x87.inc
            ${PROJECT_SOURCE_DIR}/src/correctly_rounded.h
            ${PROJECT_SOURCE_DIR}/src/correctly_rounded_x87.inc
            ${PROJECT_SOURCE_DIR}/src/entry.inc ${PROJECT_SOURCE_DIR}/src/x86_64/operands.inc
            ${PROJECT_SOURCE_DIR}/src/nan_path.h
            ${PROJECT_SOURCE_DIR}/src/x87_only.h
            ${PROJECT_SOURCE_DIR}/cmake/divsc3_object.cmake
    COMMENT "Compiling the routine with ${ARG_COMPILER}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
  set_target_properties(${target} PROPERTIES DIVSC3_OBJECT_FILE ${ARG_OUTPUT}
                                             DIVSC3_SIGNS ${signs})
endfunction()

# divsc3_derived_object(<target> <routine> <output> OBJCOPY-ARGS...): the
# routine's object rewritten by objcopy (a symbol renamed, say, so that a
# program can link both routines), as a target that divsc3_link_routine
# takes.
function(divsc3_derived_object target routine output)
  get_target_property(object ${routine} DIVSC3_OBJECT_FILE)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_OBJCOPY} ${ARGN} ${object} ${output}
                     DEPENDS ${routine} ${object})
  add_custom_target(${target} DEPENDS ${output})
  get_target_property(signs ${routine} DIVSC3_SIGNS)
  set_target_properties(${target} PROPERTIES DIVSC3_OBJECT_FILE ${output}
                                             DIVSC3_SIGNS ${signs})
endfunction()

# divsc3_link_routine(<executable> <routine target>): links the routine's
# object itself into <executable>, ahead of any library, and checks after
# each link that the executable took __divsc3 from it.  A binary that would
# import __divsc3 from a shared library is deleted and the build fails.
function(divsc3_link_routine executable routine)
  get_target_property(object ${routine} DIVSC3_OBJECT_FILE)
  target_sources(${executable} PRIVATE ${object})
  add_dependencies(${executable} ${routine})
  target_include_directories(${executable} PRIVATE ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${executable} PRIVATE m)
  divsc3_check_linked(${executable})
endfunction()

function(divsc3_check_linked executable)
  add_custom_command(TARGET ${executable} POST_BUILD
    COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/takes_our_divsc3.sh
            $<TARGET_FILE:${executable}>
    VERBATIM)
endfunction()
