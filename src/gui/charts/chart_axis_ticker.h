#pragma once

#include <qcustomplot.h>

namespace tallyra {

// A linear axis's ticks, as many as its length holds without the labels
// running into each other; whole-number steps for an axis whose data are
// whole numbers (counts, positions), so no tick falls between them.
class ReadableAxisTicker : public QCPAxisTicker {
public:
    explicit ReadableAxisTicker(QCPAxis* axis) : axis_(axis) {}

    void setIntegerSteps(bool on) { integerSteps_ = on; }
    bool integerSteps() const { return integerSteps_; }

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks,
                  QVector<QString>* tickLabels) override;

protected:
    double getTickStep(const QCPRange& range) override;

private:
    QCPAxis* axis_;
    bool integerSteps_ = false;
};

} // namespace tallyra
