/*
 * Tests the checks behind variable-picking dialogs: selectionLines splits a list box's text into
 * entries, and checkVariablesSelected, validateVariables and validateVariable decide whether a
 * selection is usable, posting one exact message through the context when it is not.
 * validateVariables gives a three-way PredictorCheck in which ClearPredictors marks selections
 * that parse but reuse a column, kept apart from Invalid ones.
 */
#include "core/worksheet/selection_checks.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::RecordingContext;

TEST(SelectionChecks, LinesDropBlankOnes) {
    // CRLF and LF both end a line, blank and whitespace-only lines are dropped, and repeats stay
    // in order.
    EXPECT_EQ(selectionLines("C1:a\r\nC2:b\n\n  \nC1:a\n"),
              (std::vector<std::string>{"C1:a", "C2:b", "C1:a"}));
    EXPECT_TRUE(selectionLines("").empty());
}

TEST(SelectionChecks, SeveralVariablesNeedOne) {
    RecordingContext ctx;
    // The empty selection adds one message and the accepted one adds none.
    EXPECT_FALSE(checkVariablesSelected({}, ctx));
    EXPECT_TRUE(checkVariablesSelected({"C1:a"}, ctx));
    EXPECT_EQ(ctx.messages, std::vector<std::string>{"Please select one or more Variables"});
}

TEST(SelectionChecks, ResponseAndPredictorsInTheirOrder) {
    // Empty response or predictors give the "Too few items" text with no space before the line
    // break; an unparsable reference such as "Cy:y" or "bad" gives the same words with a space
    // there, so the text must match exactly. A response repeated among the predictors and a
    // repeated predictor each have their own message.
    const struct {
        const char* response;
        std::vector<std::string> predictors;
        PredictorCheck result;
        const char* message;
    } cases[] = {
        {"", {"C2:x"}, PredictorCheck::Invalid,
         "Invalid response and predictors variable.\r\nToo few items."},
        {"C1:y", {}, PredictorCheck::Invalid,
         "Invalid response and predictors variable.\r\nToo few items."},
        {"Cy:y", {"C2:x"}, PredictorCheck::Invalid,
         "Invalid response and predictors variable. \r\nToo few items."},
        {"C1:y", {"C2:x", "bad"}, PredictorCheck::Invalid,
         "Invalid response and predictors variable. \r\nToo few items."},
        {"C1:y", {"C2:x", "C1:y"}, PredictorCheck::ClearPredictors,
         "Use different columns for each of the following:predicators and response variable."},
        {"C1:y", {"C2:x", "C3:z", "C2:x"}, PredictorCheck::ClearPredictors,
         "Duplicated items.Use 1 or more distinct numeric columns of equal length."},
        {"C1:y", {"C2:x", "C3:z"}, PredictorCheck::Valid, ""},
    };
    for (const auto& c : cases) {
        RecordingContext ctx;
        EXPECT_EQ(validateVariables(c.response, c.predictors, ctx), c.result) << c.message;
        EXPECT_EQ(ctx.messages, *c.message ? std::vector<std::string>{c.message}
                                           : std::vector<std::string>{});
    }
}

TEST(SelectionChecks, SingleVariable) {
    RecordingContext ctx;
    // "C4:" is valid with an empty name; "" and "Weight" each add "Data null or error." ending in
    // a period, not the exclamation mark of the counting message.
    EXPECT_TRUE(validateVariable("C4:", ctx));
    EXPECT_FALSE(validateVariable("", ctx));
    EXPECT_FALSE(validateVariable("Weight", ctx));
    EXPECT_EQ(ctx.messages, std::vector<std::string>(2, "Data null or error."));
}

} // namespace
} // namespace tallyra
