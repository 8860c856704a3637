# Sourced: tsy_build ARCH [extra cmake args...] configures and builds build/ARCH.
tsy_build() {
  local arch="$1"; shift
  local dir="$TSY_BUILD_ROOT/$arch"
  cmake -S "$TSY_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$TSY_ROOT/cmake/toolchain-$arch.cmake" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
