/*
 * Checks help-page expansion. A "commands:" comment is replaced by reference sections for the
 * named commands, taken from a registry, and a "command-index" comment is replaced by a table of
 * every command. All other text, including other comments, stays as written. Unknown command names
 * and unclosed comments are refused with Error.
 */
#include "core/command/command.h"
#include "core/command/help_reference.h"
#include "core/error.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

CommandRegistry demoRegistry() {
    CommandRegistry registry;
    // Texts hold <, >, & and quotes so that escaping can be checked; zeta is added before alpha so
    // that the index order can be told apart from registration order.
    registry.add(Command{"zeta", "Last <by name>",
                         {{"vars", "the columns", ""},
                          {"alternative", "\"less than\" or not", "\"less than\""}},
                         {}});
    registry.add(Command{"alpha", "First & foremost", {}, {}});
    return registry;
}

TEST(HelpReference, MarkersBecomeTheCommandsReferenceAndOtherTextStays) {
    const std::string page = "<h1>T</h1><!-- a note --><!-- commands: zeta  alpha -->\n<p>end</p>";
    // Names come back in the marker's order, whatever blanks separate them.
    EXPECT_EQ(commandsOfHelpPage(page), (std::vector<std::string>{"zeta", "alpha"}));

    const std::string html = expandHelpPage(page, demoRegistry(), {});
    EXPECT_EQ(html.find("commands:"), std::string::npos);
    EXPECT_NE(html.find("<h1>T</h1><!-- a note -->"), std::string::npos);
    EXPECT_NE(html.find("\n<p>end</p>"), std::string::npos);
    // Both commands, in the marker's order, each with its anchor.
    const std::size_t zeta = html.find("<a name=\"command-zeta\">");
    const std::size_t alpha = html.find("<a name=\"command-alpha\">");
    ASSERT_NE(zeta, std::string::npos);
    ASSERT_NE(alpha, std::string::npos);
    EXPECT_LT(zeta, alpha);
    // Every option with its default; texts escaped; an empty default blank.
    EXPECT_NE(html.find("<td><code>vars</code></td><td></td><td>the columns</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<td><code>alternative</code></td><td><code>&quot;less than&quot;</code>"
                        "</td><td>&quot;less than&quot; or not</td>"),
              std::string::npos);
    EXPECT_NE(html.find("Last &lt;by name&gt;"), std::string::npos);
    EXPECT_NE(html.find("First &amp; foremost"), std::string::npos);
    // alpha has no options, so its section says so.
    EXPECT_NE(html.find("It takes no options."), std::string::npos);
}

TEST(HelpReference, IndexListsEveryCommandByNameLinkedToItsPage) {
    const std::string html =
        expandHelpPage("<!-- command-index -->", demoRegistry(), {{"zeta", "z.html"}});
    // The index sorts by name, so alpha comes first; it has no page in the map, so it is listed
    // without a link.
    const std::size_t alpha = html.find("<td><code>alpha</code></td><td>First &amp; foremost</td>");
    const std::size_t zeta = html.find("<a href=\"z.html#command-zeta\"><code>zeta</code></a>");
    ASSERT_NE(alpha, std::string::npos); // no page: listed without a link
    ASSERT_NE(zeta, std::string::npos);
    EXPECT_LT(alpha, zeta);
}

TEST(HelpReference, UnknownCommandsAndOpenCommentsAreRefused) {
    const struct {
        const char* page;
        const char* message;
    } cases[] = {
        {"<!-- commands: zeta omega -->",
         "The help page names the command 'omega', which does not exist."},
        {"<p><!-- commands: zeta</p>", "A comment of the help page is not closed."},
    };
    for (const auto& c : cases) {
        try {
            expandHelpPage(c.page, demoRegistry(), {});
            ADD_FAILURE() << c.page;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

} // namespace
} // namespace tallyra
