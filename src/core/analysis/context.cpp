#include "core/analysis/context.h"

#include "core/report/report_document.h"

namespace tallyra {

AnalysisContext::AnalysisContext() = default;
AnalysisContext::~AnalysisContext() = default;

ReportWriter& AnalysisContext::report() {
    if (!document_)
        document_ = std::make_unique<ReportDocument>();
    return *document_;
}

} // namespace tallyra
