#pragma once

#include "cli/batch_runner.h"

#include <sstream>
#include <string>
#include <vector>

namespace tallyra::test {

// What one run of the batch runner printed, and its exit code.
struct BatchResult {
    int code;
    std::string out, err;
};

inline BatchResult batch(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = runBatch(args, out, err);
    return {code, out.str(), err.str()};
}

} // namespace tallyra::test
