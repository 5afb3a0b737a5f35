#pragma once

#include <stdexcept>
#include <string>

namespace tallyra {

// The one exception type of the core. Its text is what the user sees: the
// command boundary (GUI message box or batch console) shows it unchanged.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text) : std::runtime_error(text) {}
};

} // namespace tallyra
