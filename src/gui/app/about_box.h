#pragma once

#include <QDialog>

class QLabel;
class QTextBrowser;

namespace tallyra {

// The version the main window's caption and the About box show.
inline constexpr const char* kProgramVersion = "2.0.4 Build 0627";

// "About Tallyra": the program picture, name, version, the licence and the
// notices of the libraries the program is built on.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* Version;
    QLabel* Licence;
    QTextBrowser* Notices;
};

} // namespace tallyra
