# Sourced by the CI scripts: the Linux builds they share, each configured in one place.
#   configure_gcc    build/: the README's build, every warning an error
#   configure_clang  build-sanitize/: clang, every warning an error, every test under
#                    AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets (an
#                    optimised build, for the fuzzers' speed)

configure_gcc() {
  cmake -S . -B build -DWARNINGS_AS_ERRORS=ON
}

configure_clang() {
  CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON \
    -DWARNINGS_AS_ERRORS=ON
}
