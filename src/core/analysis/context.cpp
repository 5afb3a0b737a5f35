/*
 * Gives AnalysisContext a recording default for everything the GUI would show. The report goes
 * into an owned ReportDocument made on first use, charts go into a vector whose index is the
 * ChartId, and output workbooks go into an owned list. Data warnings are kept once each and
 * written through report(), so an overridden report() also receives them.
 */
#include "core/analysis/context.h"

#include "core/report/report_document.h"
#include "core/worksheet/workbook.h"

#include <algorithm>

namespace tallyra {

AnalysisContext::AnalysisContext() = default;
AnalysisContext::~AnalysisContext() = default;

ReportWriter& AnalysisContext::report() {
    if (!document_)
        document_ = std::make_unique<ReportDocument>();
    return *document_;
}

void AnalysisContext::addDataWarning(const std::string& text) {
    if (std::find(dataWarnings_.begin(), dataWarnings_.end(), text) == dataWarnings_.end())
        dataWarnings_.push_back(text);
}

void AnalysisContext::writeDataWarnings() {
    std::vector<std::string> warnings;
    // Swapping empties the list before any line is written, so a warning added while writing waits
    // for the next call.
    warnings.swap(dataWarnings_);
    for (const std::string& text : warnings) {
        report().addReportLine(text);
        dataWarningWritten(text);
    }
}

ChartId AnalysisContext::showChart(const ChartSpec& chart) {
    charts_.push_back(chart);
    // Ids follow the vector index: the first chart is 0, the third 2.
    return static_cast<ChartId>(charts_.size()) - 1;
}

void AnalysisContext::updateChart(ChartId id, const ChartSpec& chart) {
    // Out-of-range ids, including -1 from findChart, change nothing.
    if (id >= 0 && id < static_cast<ChartId>(charts_.size()))
        charts_[static_cast<std::size_t>(id)] = chart;
}

ChartSpec AnalysisContext::chart(ChartId id) const {
    if (id >= 0 && id < static_cast<ChartId>(charts_.size()))
        return charts_[static_cast<std::size_t>(id)];
    return {};
}

ChartId AnalysisContext::findChart(const std::string& caption) const {
    for (std::size_t i = 0; i < charts_.size(); ++i)
        if (charts_[i].caption == caption)
            return static_cast<ChartId>(i);
    return -1;
}

std::vector<std::string> AnalysisContext::windowCaptions() const {
    std::vector<std::string> captions;
    for (const ChartSpec& c : charts_)
        captions.push_back(c.caption);
    return captions;
}

void AnalysisContext::playChartAnimation(ChartId id) { played_.push_back(id); }

Workbook& AnalysisContext::worksheetForOutput(Workbook& active) {
    // An empty active workbook is reused; only one holding cells makes a new owned workbook.
    if (active.isEmpty())
        return active;
    workbooks_.push_back(std::make_unique<Workbook>());
    return *workbooks_.back();
}

} // namespace tallyra
