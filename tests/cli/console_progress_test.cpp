#include "cli/console_context.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace tallyra {
namespace {

// A run longer than 0.3 s draws its bar in place; a message first takes the
// bar off the line; without a terminal nothing is drawn.
TEST(ConsoleProgress, BarAfterAMomentClearedBeforeMessages) {
    for (bool terminal : {true, false}) {
        std::ostringstream err;
        ConsoleContext context(err);
        context.setProgressBar(terminal);
        context.runStarting();
        context.progress().step(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        context.progress().step(0.5);
        context.showMessage("Data null or error!");
        const std::string text = err.str();
        if (!terminal) {
            EXPECT_EQ(text, "Tallyra: Data null or error!\n");
            continue;
        }
        EXPECT_EQ(text, "\r[" + std::string(15, '#') + std::string(15, ' ') + "] 50 %" +
                            "\r\033[K" + "Tallyra: Data null or error!\n");
    }
}

} // namespace
} // namespace tallyra
