// tallyra-help-pages SOURCE OUTPUT: builds the help folder the program
// shows. Every .html page of SOURCE is written to OUTPUT with its command
// markers replaced by the reference generated from the command registry
// (see core/command/help_reference.h); other files (the style sheet) are
// copied. Run at build time, so the pages always match the commands.

#include "core/command/command.h"
#include "core/command/help_reference.h"
#include "core/error.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace tallyra;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error("Cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw Error("Cannot write " + path.string());
}

int buildPages(const fs::path& source, const fs::path& output) {
    std::map<fs::path, std::string> pages; // file name -> source text
    std::vector<fs::path> others;
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        if (!entry.is_regular_file())
            continue;
        if (entry.path().extension() == ".html")
            pages[entry.path().filename()] = readFile(entry.path());
        else
            others.push_back(entry.path());
    }

    // Each command is documented on one page, where F1 in its dialog leads.
    std::map<std::string, std::string> pageOfCommand;
    for (const auto& [name, text] : pages)
        for (const std::string& command : commandsOfHelpPage(text)) {
            const auto [at, added] = pageOfCommand.emplace(command, name.string());
            if (!added)
                throw Error("The command '" + command + "' is documented on both " + at->second +
                            " and " + name.string() + ".");
        }

    // A page removed from the sources leaves the folder too.
    fs::create_directories(output);
    for (const fs::directory_entry& entry : fs::directory_iterator(output))
        if (entry.is_regular_file() && !fs::exists(source / entry.path().filename()))
            fs::remove(entry.path());
    for (const auto& [name, text] : pages)
        writeFile(output / name, expandHelpPage(text, commandRegistry(), pageOfCommand));
    for (const fs::path& file : others)
        fs::copy_file(file, output / file.filename(), fs::copy_options::overwrite_existing);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: tallyra-help-pages SOURCE-FOLDER OUTPUT-FOLDER\n";
        return 2;
    }
    try {
        return buildPages(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "tallyra-help-pages: " << e.what() << "\n";
        return 1;
    }
}
