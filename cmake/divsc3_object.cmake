# The compile flags of the routine's object, shared by the delivered object
# and by the variants that the tests build beside it.
#
# -march=i686 -O2 -fPIC    baseline i686, position-independent
# -fcf-protection=full     endbr32 at the entry and the IBT/SHSTK property, so
#                          that linking the object keeps CET on
# -fno-builtin-copysignf   the recovery step's sign transfers stay calls to
#                          the math library, as documented
# -ffp-contract=off        no fused operations: every operation rounds alone
# -frounding-math          honour the caller's dynamic rounding mode: no
#                          folding that assumes round-to-nearest
# -fno-optimize-sibling-calls
#                          the recovery step is called, not jumped to: as a
#                          sibling call, g++ copies the arguments back into
#                          their slots and keeps spare copies of them in x87
#                          registers on the ordinary path
# -fno-code-hoisting       each formula loads the operands it needs: hoisted
#                          above the formula choice, the loads fill the
#                          register stack, and g++ copies the values about
#                          instead of using them as memory operands
# -fno-exceptions -fno-rtti -fno-threadsafe-statics
#                          no C++ run-time support of any kind
set(DIVSC3_COMPILE_OPTIONS
    -march=i686 -O2 -fPIC -fcf-protection=full -fno-builtin-copysignf
    -ffp-contract=off -frounding-math -fno-optimize-sibling-calls
    -fno-code-hoisting -fno-exceptions -fno-rtti
    -fno-threadsafe-statics -Wall -Wextra -Werror)

# divsc3_add_object(<target> [FREESTANDING]): the routine as an object
# library, with the sign transfer done in line when FREESTANDING is given.
function(divsc3_add_object target)
  cmake_parse_arguments(ARG "FREESTANDING" "" "" ${ARGN})
  add_library(${target} OBJECT ${PROJECT_SOURCE_DIR}/src/divsc3.cpp)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)
  target_compile_options(${target} PRIVATE ${DIVSC3_COMPILE_OPTIONS})
  if(ARG_FREESTANDING)
    target_compile_definitions(${target} PRIVATE DIVSC3_FREESTANDING)
  endif()
endfunction()
