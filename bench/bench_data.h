#pragma once

// Data files shared by the benchmarks, written once into the temporary
// folder and reused by later runs.

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr int kRows = 1'000'000;
constexpr int kCols = 10;

// A 1,000,000 x 10 sheet of numbers with a header row, written once as text
// (about 100 MB: values with up to 8 significant digits).
const std::filesystem::path& bigTextFile() {
    static const std::filesystem::path path = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / "tallyra-bench-1Mx10.txt";
        if (std::filesystem::exists(p))
            return p;
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> value(-1000.0, 1000.0);
        std::ofstream out(p, std::ios::binary);
        std::string line;
        for (int c = 1; c <= kCols; ++c)
            line += (c > 1 ? "\tVar" : "Var") + std::to_string(c);
        out << line << '\n';
        char buffer[32];
        for (int r = 0; r < kRows; ++r) {
            line.clear();
            for (int c = 0; c < kCols; ++c) {
                if (c > 0)
                    line.push_back('\t');
                double v = std::round(value(rng) * 10000.0) / 10000.0;
                auto res = std::to_chars(buffer, buffer + sizeof buffer, v);
                line.append(buffer, res.ptr);
            }
            line.push_back('\n');
            out << line;
        }
        return p;
    }();
    return path;
}

// The same sheet as CSV: the text file with commas for tabs.
[[maybe_unused]] const std::filesystem::path& bigCsvFile() {
    static const std::filesystem::path path = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / "tallyra-bench-1Mx10.csv";
        if (std::filesystem::exists(p))
            return p;
        std::ifstream in(bigTextFile(), std::ios::binary);
        std::ofstream out(p, std::ios::binary);
        std::string block(1 << 20, '\0');
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount()) {
            block.resize(static_cast<std::size_t>(in.gcount()));
            for (char& c : block)
                if (c == '\t')
                    c = ',';
            out << block;
            block.resize(1 << 20);
        }
        return p;
    }();
    return path;
}

} // namespace
