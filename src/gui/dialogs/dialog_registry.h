#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QWidget;

namespace tallyra {

class AnalysisDialog;

// The one place of the dialog life cycle: each analysis command has a slot
// holding its dialog, empty until the command is first used and emptied
// again by Cancel; lastDialog names the slot opened last, for "Edit Last
// Dialog".
class DialogRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<AnalysisDialog*(QWidget* parent)>;

    explicit DialogRegistry(QWidget* dialogParent, QObject* parent = nullptr);

    // Registers the dialog of a command; the factory runs on first use.
    void add(const QString& command, Factory factory);
    bool contains(const QString& command) const;
    // Every registered command, by name.
    QStringList commands() const;

    // The dialog in the command's slot, or null.
    AnalysisDialog* instance(const QString& command) const;

    // Creates the dialog on first use, shows it modally, then remembers the
    // command as lastDialog and runs any work the dialog left for after the
    // modal loop.
    void run(const QString& command);

    // True when a last dialog exists and its slot still holds it.
    bool canEditLastDialog() const;
    // Shows the last dialog again, with everything left in it.
    void editLastDialog();
    QString lastDialog() const { return lastDialog_; }

    // The dialog shown modally right now, or null.
    AnalysisDialog* runningDialog() const { return running_; }

signals:
    // lastDialog or the slot it names changed (Edit Last Dialog's enabling).
    void lastDialogChanged();
    // F1 in the dialog of `command`.
    void helpRequested(const QString& command, QWidget* dialog);

private:
    struct Slot {
        Factory factory;
        QPointer<AnalysisDialog> dialog;
    };
    void discard(const QString& command);

    QWidget* dialogParent_;
    std::map<QString, Slot> slots_;
    QString lastDialog_;
    QPointer<AnalysisDialog> running_;
};

} // namespace tallyra
