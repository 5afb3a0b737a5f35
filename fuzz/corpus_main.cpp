// Runs every file of a seed corpus once through a fuzz target: the corpora
// double as regression tests without libFuzzer.
//   tallyra_fuzz_corpus TARGET FOLDER

#include "fuzz_targets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tallyra_fuzz_corpus TARGET FOLDER\n";
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::cerr << "no corpus files in " << argv[2] << '\n';
        return 1;
    }
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (!tallyra::fuzz::runTarget(argv[1], reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                      bytes.size())) {
            std::cerr << "unknown target " << argv[1] << '\n';
            return 2;
        }
    }
    std::cout << files.size() << " inputs of " << argv[1] << " read\n";
    return 0;
}
