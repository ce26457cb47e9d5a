# Cross build for 64-bit IBM Z (s390x), a big-endian machine, with Debian's cross compiler
# (g++-s390x-linux-gnu); the tests run under user-mode emulation (qemu-user's qemu-s390x), which
# finds the target's C and C++ runtime libraries under /usr/s390x-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L /usr/s390x-linux-gnu)
