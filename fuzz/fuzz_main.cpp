// libFuzzer entry: the target is chosen at compile time.

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tallyra::fuzz::runTarget(TALLYRA_FUZZ_TARGET, data, size);
    return 0;
}
