#include "core/stats/tests/test_report.h"

#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/tests/hypothesis_test.h"

namespace tallyra {

namespace {

constexpr const char* kFormat = "0.0000";

const char* resultText(THypothesisResult result) {
    switch (result) {
    case THypothesisResult::hrNotReject:
        return "Hypothesis not rejected.";
    case THypothesisResult::hrReject:
        return "Hypothesis rejected.";
    case THypothesisResult::hrNan:
        break;
    }
    return "Could not calculate the null hypothesis result.Data error!";
}

} // namespace

TestReportTexts testReportTexts(std::string title, double confidenceLevel,
                                const TMtxHypothesisTest& engine) {
    TestReportTexts t;
    t.title = std::move(title);
    const float percent = static_cast<float>(confidenceLevel * 100);
    t.intervalCaption =
        formatGeneralNumber(percent, reportDecimalSeparator()) + "% Confidence Interval :";
    const auto [lower, upper] = engine.ConfidenceInterval();
    // A one-sided interval is open (INF); a test that has no interval (the
    // sign test) shows NAN for it; neither is a failure. A test that could
    // not be computed says so in its result and its p value.
    const NonFiniteRule bound = NonFiniteRule::Allowed;
    t.interval = "[ " + formatReportNumber(lower, kFormat, bound) + " , " +
                 formatReportNumber(upper, kFormat, bound) + " ]";
    t.result = resultText(engine.Result());
    t.pValue = formatReportNumber(engine.Significance(), kFormat);
    return t;
}

void writeTestReport(ReportWriter& report, const TestReportTexts& texts) {
    report.addReportLine("");
    report.addReportTitle(texts.title);
    report.addReportLine("");
    report.addReportHeader(texts.intervalCaption);
    report.addReportLine(texts.interval);
    report.addReportLine("");
    report.addReportHeader("Result:");
    report.addReportLine(texts.result);
    report.addReportLine("");
    report.addReportHeader("P Value:");
    report.addReportLine(texts.pValue);
}

} // namespace tallyra
