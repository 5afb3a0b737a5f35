#pragma once

#include <exception>

namespace tallyra {

// Thrown out of work the user asked to stop. Runners catch it apart from
// Error: a cancelled run is not a failed one.
class RunCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The run was cancelled."; }
};

// How far long work has come, and the place where it stops when the user
// asks. Work calls step() between its pieces (a column, a class, an
// iteration, a block of rows), only at points where stopping leaves nothing
// half-done; the runner decides whether a stop is still clean (nothing has
// been written into a worksheet yet) and otherwise lets the work finish.
class Progress {
public:
    virtual ~Progress() = default;
    // `fraction` of the work is done (0 to 1; negative when unknown).
    // Throws RunCancelled when the user asked to stop.
    virtual void step(double fraction) { (void)fraction; }

    // Piece `index` of `count` equal pieces is about to start.
    void part(long long index, long long count) {
        step(count > 0 ? static_cast<double>(index) / static_cast<double>(count) : -1.0);
    }
};

// Work run where nobody watches or stops it.
inline Progress& noProgress() {
    static Progress none;
    return none;
}

} // namespace tallyra
