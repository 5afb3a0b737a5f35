#pragma once

#include <QDialog>

namespace tallyra {

// "About Tallyra": the program picture, name, version and legal notice.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace tallyra
