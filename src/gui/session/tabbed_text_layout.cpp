/*
 * Lays a block out again with its own tab stops whenever the plain-text layout asks for its
 * bounding rectangle. Blocks without stops, and blocks already laid out with the same stops, are
 * left as they are. Other blocks are broken into lines the way the base layout does it. The
 * block's line count is then updated, so the document size follows.
 */
#include "gui/session/tabbed_text_layout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <climits>
#include <cmath>

namespace tallyra {

TabbedTextLayout::TabbedTextLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

QRectF TabbedTextLayout::blockBoundingRect(const QTextBlock& block) const {
    // The base override is const, so the cast lets it update the block's layout before the base
    // reads its size.
    const_cast<TabbedTextLayout*>(this)->layoutWithBlockTabs(block);
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void TabbedTextLayout::layoutWithBlockTabs(const QTextBlock& block) {
    if (!block.isValid()) return;
    QList<QTextOption::Tab> tabs = block.blockFormat().tabPositions();
    if (tabs.isEmpty()) return; // the default option is right
    QTextLayout* layout = block.layout();
    // A line count above zero shows the block was laid out; matching stops mean it was done here
    // already, so repeated painting does not lay it out again.
    if (layout->lineCount() > 0 && layout->textOption().tabs() == tabs) return;

    // As the plain-text layout lays a block out, with the block's stops.
    QTextDocument* doc = document();
    QTextOption option = doc->defaultTextOption();
    option.setTabs(tabs);
    layout->setTextOption(option);
    const qreal margin = doc->documentMargin();
    // The width the view gave the layout (or the longest line, when longer).
    const qreal width = frameBoundingRect(doc->rootFrame()).width();
    // A zero width means the view has given no width yet; lines then wrap only at INT_MAX.
    qreal available = width > 0 ? width : qreal(INT_MAX);
    available -= 2 * margin;
    qreal height = 0;
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);
        line.setLineWidth(available);
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0) height += std::ceil(line.leading());
    }
    layout->endLayout();

    const int before = doc->lineCount();
    // Hidden blocks count zero lines.
    const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
    // A changed line count changes the document height, so listeners such as the view's scroll
    // range are told.
    if (doc->lineCount() != before) emit documentSizeChanged(documentSize());
}

} // namespace tallyra
