#pragma once

#include "support/fake_workspace.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

namespace tallyra::test {

// Runs `action` once a modal dialog is showing: tests start a modal dialog
// with exec() and act on it from the event loop. When a dialog is about to
// be shown again (after refused data), this waits for it, up to 5 seconds.
inline void whenShown(std::function<void()> action, int tries = 500) {
    QTimer::singleShot(tries == 500 ? 0 : 10, [action = std::move(action), tries]() mutable {
        QWidget* shown = QApplication::activeModalWidget();
        if ((!shown || !shown->isVisible()) && tries > 0)
            return whenShown(std::move(action), tries - 1);
        action();
    });
}

// The modal dialog showing now, as the given class (null when it is not).
template <class Dialog>
Dialog* modal() {
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

// True when the session report holds `text`.
inline bool sessionContains(const FakeWorkspace& ws, const std::string& text) {
    return ws.session.plainText().find(text) != std::string::npos;
}

} // namespace tallyra::test
