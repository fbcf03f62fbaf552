# Run by gdb -batch -x on the unwind checks' program: stops at the entry of
# __divsc3, then steps every instruction that the call executes, in the
# routine and in whatever it jumps to or calls, until control is back in
# unwind_caller.  Beside the stepping it keeps the true chain of active
# calls: a call instruction opens a frame with its return address and the
# stack pointer that the return gives back, the frame ends when its return
# address leaves the stack, and a jump replaces a frame without a trace.  At
# each instruction gdb's unwinding must give exactly that chain, frame after
# frame, each return address with its stack pointer, ending in unwind_caller
# at the call's return address, and go on to main.  A frame found through a
# wrong CFA offset has neither the return address nor the stack pointer.
#
# A signal handler or an interrupt may write anything below the stack
# pointer at any instruction, where the caller was built with -mno-red-zone
# (a kernel, say) or has no red zone (i386): before each step the script
# writes a pattern over the 128 bytes there, and prints the quotient's bits
# as the call returns them, which must be the program's own, run outside gdb.
#
# Environment: DIVSC3_SIZE, the routine's size from the symbol table, and
# DIVSC3_MUST_REACH, a function whose entry the call must pass through
# (copysignf in the recovery step), or empty.
import os

import gdb

CALLER = "unwind_caller"
MAX_STEPS = 20000
# gcc's PIC code calls a thunk of this name, which each object carries, with
# call-frame information, in a section group; the linker keeps the first
# copy it meets, and clang++'s link meets glibc's crti.o first, whose copy
# has none.  Its two instructions (a load and a return) are not the
# routine's, and are not checked.
THUNK = "__x86.get_pc_thunk."
# What the script writes below the stack pointer: 1.2942... as binary32 in
# every 4 bytes, finite, so that an operand lost to it gives a wrong
# quotient; a NaN would send the standard routine down its NaN path, which
# starts again from the registers.
CLOBBER = b"\xa5\xa5\xa5\x3f" * 32


def finish(failures, message):
    print(("FAIL: " if failures else "ok: ") + message)
    gdb.execute("kill", to_string=True)
    gdb.execute("quit %d" % (1 if failures else 0))


# The stack pointer's name and the address size: the program is i386 or
# x86-64 code.
POINTER = gdb.lookup_type("void").pointer().sizeof
SP = "rsp" if POINTER == 8 else "esp"
ADDRESS = "unsigned long" if POINTER == 8 else "unsigned int"


def register(frame, name):
    return int(frame.read_register(name)) & ((1 << (8 * POINTER)) - 1)


def describe(frame):
    return "%s at %#x" % (frame.name() or "??", frame.pc())


def trace():
    frames, frame = [], gdb.newest_frame()
    while frame is not None and len(frames) < 64:
        frames.append(describe(frame))
        frame = frame.older()
    return " <- ".join(frames)


# Where gdb's unwinding from the current instruction departs from `chain`,
# the (return address, stack pointer) pairs of the active calls, innermost
# first, or None.
def unwind_fault(chain):
    frame = gdb.newest_frame()
    for return_address, sp in chain:
        frame = frame.older()
        if frame is None:
            return "the walk stops before the return address %#x" % (
                return_address)
        if frame.pc() != return_address or register(frame, SP) != sp:
            return "unwound to %s, stack pointer %#x, where the return " \
                "address is %#x, stack pointer %#x" % (
                    describe(frame), register(frame, SP), return_address,
                    sp)
    if frame.name() != CALLER:
        return "the frame at the return address is %s" % describe(frame)
    while frame is not None and frame.name() != "main":
        frame = frame.older()
    if frame is None:
        return "the walk stops before main"
    return None


gdb.execute("set pagination off")
gdb.execute("set confirm off")
gdb.execute("set startup-with-shell off")
gdb.execute("set suppress-cli-notifications on")
size = int(os.environ["DIVSC3_SIZE"], 0)
must_reach = os.environ.get("DIVSC3_MUST_REACH", "")
# The program's own __divsc3, found before any shared library is loaded: a
# run-time library that defines one too (libgcc_s, which clang++ links)
# would otherwise take the name.
gdb.execute("starti", to_string=True)
routine = int(gdb.parse_and_eval("(%s)&__divsc3" % ADDRESS))
gdb.Breakpoint("*%#x" % routine, internal=True)
gdb.execute("continue", to_string=True)
frame = gdb.newest_frame()
start = frame.pc()
if frame.name() != "__divsc3":
    finish(1, "the program did not stop at __divsc3 but in %s" %
           describe(frame))
caller_sp = register(frame, SP) + POINTER
return_address = int(
    gdb.parse_and_eval("*(%s *) %d" % (ADDRESS, caller_sp - POINTER)))

architecture = gdb.newest_frame().architecture()
chain = [(return_address, caller_sp)]
failures, inside, outside, passed, functions = 0, 0, 0, set(), set()
for _ in range(MAX_STEPS):
    frame = gdb.newest_frame()
    pc, sp = frame.pc(), register(frame, SP)
    # A call's frame is gone once its return address is off the stack.
    while chain and sp >= chain[0][1]:
        chain.pop(0)
    if not chain:
        if pc != return_address:
            finish(1, "the stack was unwound past the call, at %s" %
                   describe(frame))
        break
    if start <= pc < start + size:
        inside += 1
    else:
        outside += 1
        functions.add(frame.name() or "??")
    passed.add(pc)
    fault = None if (frame.name() or "").startswith(THUNK) else \
        unwind_fault(chain)
    if fault is not None:
        failures += 1
        if failures <= 3:
            print("FAIL: at %s: %s\n  %s" % (describe(frame), fault, trace()))
    gdb.selected_inferior().write_memory(sp - len(CLOBBER), CLOBBER)
    instruction = architecture.disassemble(pc)[0]
    after = pc + instruction["length"]
    gdb.execute("stepi", to_string=True)
    # The call to the next instruction by which position-independent code
    # learns its address opens no frame: its return address is popped.
    mnemonic = [w for w in instruction["asm"].split()
                if w not in ("notrack", "bnd")][0]
    if mnemonic.startswith("call") and gdb.newest_frame().pc() != after:
        chain.insert(0, (after, sp))
else:
    finish(1, "no return to %s after %d instructions" % (CALLER, MAX_STEPS))

if inside == 0:
    finish(1, "no instruction of __divsc3 was stepped")
# The quotient's parts as bits, where the convention returns them.
if POINTER == 8:
    parts = [int(gdb.parse_and_eval("$xmm0.v4_int32[%d]" % i)) for i in (0, 1)]
else:
    parts = [int(gdb.parse_and_eval("$" + r)) for r in ("eax", "edx")]
print("quotient: %08x %08x" % tuple(p & 0xffffffff for p in parts))
summary = "%d instructions in __divsc3 and %d beyond it (%s), %d of them " \
    "unwound wrongly" % (inside, outside, ", ".join(sorted(functions)) or
                         "none", failures)
if must_reach and int(gdb.parse_and_eval(
        "(%s) &%s" % (ADDRESS, must_reach))) not in passed:
    print("FAIL: the call never entered %s" % must_reach)
    failures += 1
finish(failures, summary)
