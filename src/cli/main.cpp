/*
 * Hands the arguments after the program name to the batch runner.
 */
#include "cli/batch_runner.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tallyra::runBatch(args, std::cout, std::cerr);
}
