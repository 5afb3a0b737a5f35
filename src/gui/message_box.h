#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tallyra {

// The program's message boxes. Every window shows its messages through these,
// so tests can replace the modal boxes with a recorder (setMessageHook).

enum class MessageKind {
    Message, // caption "Tallyra", OK button
    Warning, // warning icon, caption "Warning", OK button
};

// A modal message box captioned "Tallyra" with an OK button.
void showTallyraMessage(QWidget* parent, const QString& text);

// A modal warning dialog with an OK button (a non-numeric cell in a column).
void showTallyraWarning(QWidget* parent, const QString& text);

// Receives every message instead of a modal box while set.
using MessageHook = std::function<void(QWidget* parent, const QString& text, MessageKind kind)>;

// Installs `hook` (an empty hook restores the real boxes); returns the previous one.
MessageHook setMessageHook(MessageHook hook);

// Records messages for the lifetime of the object (tests).
class ScopedMessageRecorder {
  public:
    ScopedMessageRecorder();
    ~ScopedMessageRecorder();
    ScopedMessageRecorder(const ScopedMessageRecorder&) = delete;
    ScopedMessageRecorder& operator=(const ScopedMessageRecorder&) = delete;

    QStringList texts; // every text shown, in order
    QList<MessageKind> kinds;

  private:
    MessageHook previous_;
};

} // namespace tallyra
