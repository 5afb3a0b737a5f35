#pragma once

#include <QPlainTextDocumentLayout>

namespace tallyra {

// The session's document layout: a plain-text layout (laid out lazily, block
// by block, so long sessions stay fast) that sets each block's text in the
// block's own tab stops instead of one set for the whole document, so every
// report table lines up on its own stops.
//
// The plain-text layout gives every block the document's default text
// option; each time a block's layout is asked for (painting, hit testing,
// cursor movement all ask through blockBoundingRect) a block with tab stops
// of its own is laid out again with them when it was not already.
class TabbedTextLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
  public:
    explicit TabbedTextLayout(QTextDocument* document);

    QRectF blockBoundingRect(const QTextBlock& block) const override;

  private:
    void layoutWithBlockTabs(const QTextBlock& block);
};

} // namespace tallyra
