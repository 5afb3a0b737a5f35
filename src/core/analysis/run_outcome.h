#pragma once

namespace tallyra {

// How a run that reads its data after its dialog has closed ends.
enum class RunOutcome {
    Reported,        // the report was written
    ShowDialogAgain, // the data were refused with a message; the dialog reopens for correction
    Stopped,         // ended with a message; nothing more happens
};

} // namespace tallyra
