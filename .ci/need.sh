# Sourced by the CI scripts: each names what it runs, and whatever of it a fresh machine lacks is
# installed in one go from Debian's packages.
#   need_command COMMAND PACKAGE  a program on the PATH
#   need_file PATH PACKAGE        a file: a header, a library, a source tree
#   need_clang_runtimes           clang with the runtimes of its sanitizers and of libFuzzer
#   use_ccache                    ccache, and every build configured afterwards compiles through it
#   install_needed                installs what the calls before it found missing

needed=()

need_command() {
  command -v "$1" >/dev/null || needed+=("$2")
}

need_file() {
  [ -e "$1" ] || needed+=("$2")
}

# Told the one way that holds for any clang version: link a program with every runtime the
# sanitizer build and the fuzzers use. libclang-rt-dev brings those of Debian's default clang.
need_clang_runtimes() {
  local probe
  probe=$(mktemp -d)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/probe.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
    >/dev/null 2>&1 || needed+=(clang libclang-rt-dev)
  rm -rf "$probe"
}

# A build folder configured anew (build-nogtest beside build) or a fresh clone in another folder
# reuses the objects already compiled. Paths inside the clone are hashed relative to its root, so
# that any clone finds the objects of another; depend mode takes the compiler's own list of
# headers instead of running the preprocessor first, so that compiling what is not in the cache
# costs no more than without ccache. The cache is ccache's own (CCACHE_DIR, by default in the home
# folder), kept from run to run.
use_ccache() {
  need_command ccache ccache
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR=$PWD CCACHE_DEPEND=1 CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros
}

# Stages of .ci/run that run side by side may install at the same time: apt takes one at a time.
install_needed() {
  [ ${#needed[@]} -gt 0 ] || return 0
  flock /tmp/ferrowmoor-ci-apt.lock sh -c 'apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"' sh "${needed[@]}"
  needed=()
}
