#pragma once

#include "core/report/report_document.h"

#include <QFont>
#include <QFontMetricsF>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace tallyra {

// Widths of report text in points, measured with the fonts the text is shown
// in. ASCII text is summed from each font's cached character advances (fast
// enough for every appended line; kerning only ever makes the text
// narrower), other text is measured whole.
class TextWidths {
  public:
    // The widths of one font.
    class Face {
      public:
        explicit Face(const QFont& font);
        const QFont& font() const { return font_; }
        // The width of UTF-8 `text` in points.
        double points(std::string_view text) const;

      private:
        QFont font_;
        QFontMetricsF metrics_;
        std::array<double, 128> ascii_{};
    };

    // The face of `font` (kept for the next calls).
    const Face& face(const QFont& font);
    // The width of `text` set in `style` (its family, size, weight, slant).
    double points(std::string_view text, const TextStyle& style);
    // points() as the core's width function; valid while this object lives.
    TextWidthFunction function();

  private:
    std::vector<std::unique_ptr<Face>> faces_; // most recently used first
    TextStyle lastStyle_;
    const Face* lastStyleFace_ = nullptr;
};

// The font a report style is shown in.
QFont fontOf(const TextStyle& style);

} // namespace tallyra
