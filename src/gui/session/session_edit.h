#pragma once

#include <QPlainTextEdit>

namespace tallyra {

// The session's text control. A plain-text edit holding rich character
// formats: its layout works per visible block, so a session of a million
// lines appends, scrolls and searches without stalling (a QTextEdit lays out
// every appended line at once, about 60 us per report row). It shows one set
// of tab stops for the whole text; each paragraph keeps its own in its block
// format for saving and printing.
//
// Copying a selection puts rich text (RTF and HTML) and tab-separated plain
// text on the clipboard; pasting rich text keeps its formatting.
class SessionEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit SessionEdit(QWidget* parent = nullptr);

  protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace tallyra
