#pragma once
// The benchmarks build into one program, `benchmarks`: each bench_<name>.cpp
// registers its main function under its file's name, and the program runs
// the one its first argument names (bench/CMakeLists.txt):
//
//   build/bench/benchmarks bench_posting [its arguments]
//
// Each file's contents live in a namespace of its own (the files compile
// together). A file with a plain main() builds as a program of its own.

namespace kzm_bench {

struct Registration {
    Registration(const char* file, int (*main)(int argc, char** argv));
};

} // namespace kzm_bench

#define KZM_BENCH(function) [[maybe_unused]] const ::kzm_bench::Registration kzmBenchRegistration(__FILE__, function);
