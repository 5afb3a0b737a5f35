#include "gui/workspace.h"

namespace tallyra {

namespace {
Workspace* currentWorkspace = nullptr;
}

Workspace* Workspace::current() { return currentWorkspace; }
void Workspace::setCurrent(Workspace* workspace) { currentWorkspace = workspace; }

} // namespace tallyra
