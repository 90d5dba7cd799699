# Sourced by the CI scripts: the Linux builds they share, each configured in one place.
#   configure_gcc [FOLDER [OPTION...]]  build/ by default: the README's build, every warning an
#                                       error
#   configure_clang                     build-sanitize/: clang, every warning an error, every test
#                                       under AddressSanitizer and UndefinedBehaviorSanitizer, and
#                                       the fuzz targets (an optimised build, for the fuzzers'
#                                       speed, with the lines' debug information the sanitizers'
#                                       reports name, and no more)

configure_gcc() {
  cmake -S . -B "${1:-build}" -DWARNINGS_AS_ERRORS=ON "${@:2}"
}

configure_clang() {
  CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DWARNINGS_AS_ERRORS=ON
}
