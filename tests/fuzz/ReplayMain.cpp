// Without libFuzzer: runs a fuzz target once on every file named (or in every folder named),
// so that the seed corpora and every input a fuzzer once found stay checked by ctest.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    int runs = 0;
    auto run = [&](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++runs;
    };
    for (int i = 1; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto& f : fs::recursive_directory_iterator(argv[i]))
                if (f.is_regular_file()) run(f.path());
        } else {
            run(argv[i]);
        }
    }
    std::printf("%d inputs ran without a fault\n", runs);
    return runs > 0 ? 0 : 1;
}
