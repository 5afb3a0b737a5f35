#pragma once

#include <QObject>

class QDialog;

namespace tallyra {

// Every dialog of the program opens at a size that shows all of its content
// and its whole caption: grids as many rows (up to a dozen) and every
// column, the layout's size hint, and a width that keeps the caption from
// being elided. Installed once on the application; it acts when a dialog
// is shown, so no dialog has to remember it.
class DialogFitter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The size `dialog` needs, its grids sized first.
    static void fit(QDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tallyra
