/*
 * Routes every program message either to an installed hook or to a modal Qt box whose caption and
 * icon follow its kind. The hook is one function-local static shared by the show functions and
 * setMessageHook. A ScopedMessageRecorder installs its recorder on construction and puts the
 * previous hook back on destruction, so recorders nest in stack order.
 */
#include "gui/message_box.h"

#include <QMessageBox>
#include <QStringList>

namespace tallyra {

namespace {

MessageHook& hook() {
    static MessageHook instance;
    return instance;
}

void show(QWidget* parent, const QString& text, MessageKind kind) {
    // A non-empty hook takes the message and no box appears.
    if (hook()) {
        hook()(parent, text, kind);
        return;
    }
    if (kind == MessageKind::Warning)
        QMessageBox::warning(parent, "Warning", text, QMessageBox::Ok);
    else
        QMessageBox::information(parent, "Tallyra", text, QMessageBox::Ok);
}

} // namespace

void showTallyraMessage(QWidget* parent, const QString& text) {
    show(parent, text, MessageKind::Message);
}

void showTallyraWarning(QWidget* parent, const QString& text) {
    show(parent, text, MessageKind::Warning);
}

MessageHook setMessageHook(MessageHook newHook) {
    MessageHook previous = std::move(hook());
    hook() = std::move(newHook);
    return previous;
}

ScopedMessageRecorder::ScopedMessageRecorder() {
    // The lambda captures this, so the destructor must reinstall the previous hook before the
    // lists go away.
    previous_ = setMessageHook([this](QWidget*, const QString& text, MessageKind kind) {
        texts.append(text);
        kinds.append(kind);
    });
}

ScopedMessageRecorder::~ScopedMessageRecorder() {
    setMessageHook(std::move(previous_));
}

} // namespace tallyra
