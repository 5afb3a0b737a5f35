#pragma once

#include "gui/session/text_widths.h"

#include <QPlainTextEdit>

namespace tallyra {

// The session's text control. A plain-text edit holding rich character
// formats: its layout works per visible block, so a session of a million
// lines appends, scrolls and searches without stalling (a QTextEdit lays out
// every appended line at once, about 60 us per report row). Each paragraph
// is shown with the tab stops of its block format (TabbedTextLayout), the
// stops that saving and printing use too.
//
// Copying a selection puts rich text (RTF and HTML, report tables as
// tables) and tab-separated plain text on the clipboard; pasting rich text
// keeps its formatting.
class SessionEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit SessionEdit(QWidget* parent = nullptr);

    // Widths of text in the fonts it is shown in.
    TextWidths& textWidths() { return widths_; }

  protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    mutable TextWidths widths_;
};

} // namespace tallyra
