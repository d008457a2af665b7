// main() of the benchmarks' program: runs the benchmark named by the first
// argument with the arguments after it.
#include "benchmain.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace kzm_bench {
namespace {

struct Entry {
    std::string name; // the file's name without folder and suffix
    int (*main)(int, char**) = nullptr;
};

std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

Registration::Registration(const char* file, int (*main)(int, char**))
{
    std::string name = file;
    name = name.substr(name.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    Entries().push_back({name, main});
}

} // namespace kzm_bench

int main(int argc, char** argv)
{
    for (const kzm_bench::Entry& e : kzm_bench::Entries()) {
        if (argc < 2 || e.name != argv[1]) continue;
        // The benchmark sees its arguments as if it were a program of its own.
        std::vector<char*> args(argv, argv + argc);
        args.erase(args.begin() + 1);
        const int n = int(args.size());
        args.push_back(nullptr);
        // A benchmark that stops on a failure says why and keeps the figures
        // it printed before (stdout to a file is buffered until the end).
        try {
            return e.main(n, args.data());
        } catch (const std::exception& failure) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s stopped: %s\n", argv[1], failure.what());
            return 1;
        }
    }
    std::fprintf(stderr, "usage: %s BENCHMARK [its arguments]\nbenchmarks:\n", argc ? argv[0] : "benchmarks");
    for (const kzm_bench::Entry& e : kzm_bench::Entries()) std::fprintf(stderr, "  %s\n", e.name.c_str());
    return 2;
}
