/*
 * Reads a certified reference data file: the first 60 lines are kept as raw header text, and every
 * later line is split on whitespace into a row of doubles. certified() then finds a labelled value
 * in the header, and column() takes one field from each row.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tallyra::test {

// A certified reference data file: the header lines and the data lines
// (rows of numbers, from line 61 on).
struct StrdFile {
    std::vector<std::string> header;
    std::vector<std::vector<double>> rows;

    // The number after "label" ... ":" on the first header line holding it.
    double certified(const std::string& label) const {
        // The first header line that holds both the label and a later colon wins.
        for (const std::string& line : header) {
            auto at = line.find(label);
            if (at == std::string::npos)
                continue;
            auto colon = line.find(':', at);
            if (colon == std::string::npos)
                continue;
            // stod skips leading spaces and stops at the first character that is not part of a
            // number.
            return std::stod(line.substr(colon + 1));
        }
        throw std::runtime_error("no certified value " + label);
    }

    // Throws std::out_of_range when any row has too few fields.
    std::vector<double> column(std::size_t i) const {
        std::vector<double> out;
        for (const auto& row : rows)
            out.push_back(row.at(i));
        return out;
    }
};

inline StrdFile readStrd(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    StrdFile file;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Drops a trailing carriage return, so files with CRLF line endings read the same as LF
        // ones.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number <= 60) {
            file.header.push_back(line);
            continue;
        }
        std::istringstream fields(line);
        std::vector<double> row;
        std::string field;
        while (fields >> field)
            row.push_back(std::stod(field));
        // Blank data lines give empty rows and are skipped.
        if (!row.empty())
            file.rows.push_back(std::move(row));
    }
    return file;
}

} // namespace tallyra::test
