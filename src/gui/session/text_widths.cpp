/*
 * Measures report text in points for the core's width function. Each Face caches the point
 * advances of the 128 ASCII characters in one font. faces_ keeps up to kKeptFaces faces with the
 * most recent at the front. points() also remembers the face of the last style, so consecutive
 * runs in one style skip the font lookup.
 */
#include "gui/session/text_widths.h"

#include "gui/session/report_text_document.h"

#include <QString>

namespace tallyra {

namespace {

constexpr std::size_t kKeptFaces = 16;

} // namespace

TextWidths::Face::Face(const QFont& font) : font_(font), metrics_(font) {
    // Font metrics give pixels; dividing by tabPixelsPerPoint converts them to points.
    double toPoints = 1 / tabPixelsPerPoint();
    for (int c = 0; c < 128; ++c)
        ascii_[static_cast<std::size_t>(c)] = metrics_.horizontalAdvance(QChar(c)) * toPoints;
}

double TextWidths::Face::points(std::string_view text) const {
    double sum = 0;
    for (unsigned char c : text) {
        // Any byte of 128 or more sends the whole string to be measured at once as UTF-8,
        // discarding the partial sum.
        if (c >= 128)
            return metrics_.horizontalAdvance(
                       QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) /
                   tabPixelsPerPoint();
        sum += ascii_[c];
    }
    return sum;
}

const TextWidths::Face& TextWidths::face(const QFont& font) {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i]->font() == font) {
            // A hit is swapped with the first face rather than shifted to the front.
            if (i > 0) std::swap(faces_[i], faces_[0]);
            return *faces_[0];
        }
    }
    // When full, the last face is dropped to make room.
    if (faces_.size() >= kKeptFaces) faces_.pop_back();
    faces_.insert(faces_.begin(), std::make_unique<Face>(font));
    lastStyleFace_ = nullptr; // may have been evicted
    return *faces_[0];
}

double TextWidths::points(std::string_view text, const TextStyle& style) {
    if (!lastStyleFace_ || !(style == lastStyle_)) {
        lastStyleFace_ = &face(fontOf(style));
        lastStyle_ = style;
    }
    return lastStyleFace_->points(text);
}

TextWidthFunction TextWidths::function() {
    return [this](std::string_view text, const TextStyle& style) { return points(text, style); };
}

QFont fontOf(const TextStyle& style) {
    QFont font(QString::fromStdString(style.family));
    // A style without a positive size takes kReportBaseSize.
    font.setPointSizeF(style.pointSize > 0 ? style.pointSize : kReportBaseSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

} // namespace tallyra
