#include "core/error.h"
#include "core/stats/regression/mtx_mul_lin_reg.h"
#include "support/strd.h"

#include <Eigen/QR>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace tallyra {
namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// Log relative error: the number of significant digits that agree.
double lre(double value, double certified) {
    if (certified == 0) return value == 0 ? 15.0 : -std::log10(std::abs(value));
    const double rel = std::abs(value - certified) / std::abs(certified);
    return rel == 0 ? 15.0 : std::min(15.0, -std::log10(rel));
}

struct Certified {
    std::vector<double> b, se;
    double residualSD = 0, rSquared = 0;
};

// The certified block of a linear regression file: "B<j> estimate sd" lines,
// "Standard Deviation <value>" after "Residual", "R-Squared <value>".
Certified certifiedValues(const test::StrdFile& file) {
    Certified c;
    bool afterResidual = false;
    for (const std::string& line : file.header) {
        std::istringstream in(line);
        std::string first;
        in >> first;
        if (first.size() >= 2 && first[0] == 'B' && std::isdigit(first[1])) {
            double b = 0, se = 0;
            if (in >> b >> se) {
                c.b.push_back(b);
                c.se.push_back(se);
            }
        } else if (first == "Residual") {
            afterResidual = true;
        } else if (afterResidual && first == "Standard") {
            std::string word;
            in >> word >> c.residualSD;
            afterResidual = false;
        } else if (first == "R-Squared") {
            in >> c.rSquared;
        }
    }
    return c;
}

struct StrdCase {
    const char* name;
    int degree;    // polynomial in x of this degree; 0: the file's own predictors
    bool constant; // the model has a constant term
    double digits; // required log relative error
};

class StrdRegression : public ::testing::TestWithParam<StrdCase> {};

// Coefficients, standard errors, residual SD and R² against the certified
// values. Polynomial columns are x^j computed in double, as a worksheet
// holds them.
TEST_P(StrdRegression, ReachesCertifiedDigits) {
    const StrdCase& c = GetParam();
    const test::StrdFile file =
        test::readStrd(std::string(TALLYRA_TEST_DATA) + "/strd/regression/" + c.name + ".dat");
    const Certified cert = certifiedValues(file);
    const auto n = static_cast<Eigen::Index>(file.rows.size());
    const int p = c.degree ? c.degree : static_cast<int>(file.rows[0].size()) - 1;
    TMtxMulLinReg reg;
    reg.Y.resize(n);
    reg.A.resize(n, p);
    for (Eigen::Index i = 0; i < n; ++i) {
        const std::vector<double>& row = file.rows[static_cast<std::size_t>(i)];
        reg.Y(i) = row[0];
        for (int j = 0; j < p; ++j)
            reg.A(i, j) = c.degree ? std::pow(row[1], j + 1) : row[static_cast<std::size_t>(j) + 1];
    }
    reg.SetConstant(c.constant);
    reg.Recalc();
    const TRegResultClass& r = reg.RegressResult();
    ASSERT_EQ(static_cast<std::size_t>(r.b.size()), cert.b.size());
    for (Eigen::Index j = 0; j < r.b.size(); ++j) {
        EXPECT_GE(lre(r.b(j), cert.b[static_cast<std::size_t>(j)]), c.digits) << "B" << j;
        EXPECT_GE(lre(r.SE(j), cert.se[static_cast<std::size_t>(j)]), c.digits) << "SE" << j;
    }
    const TRegStatsClass& s = reg.RegressStatistics();
    EXPECT_GE(lre(std::sqrt(s.residualVariance), cert.residualSD), c.digits);
    EXPECT_GE(lre(s.rSquared, cert.rSquared), c.digits);
}

INSTANTIATE_TEST_SUITE_P(
    Certified, StrdRegression,
    ::testing::Values(StrdCase{"Norris", 1, true, 12}, StrdCase{"Pontius", 2, true, 12},
                      StrdCase{"NoInt1", 1, false, 12}, StrdCase{"NoInt2", 1, false, 12},
                      StrdCase{"Longley", 0, true, 12}, StrdCase{"Wampler1", 5, true, 12},
                      StrdCase{"Wampler2", 5, true, 12}, StrdCase{"Wampler3", 5, true, 12},
                      StrdCase{"Wampler4", 5, true, 12}, StrdCase{"Wampler5", 5, true, 12},
                      StrdCase{"Filip", 10, true, 7.5}),
    [](const auto& info) { return std::string(info.param.name); });

TMtxMulLinReg engine(VectorXd y, MatrixXd A) {
    TMtxMulLinReg reg;
    reg.Y = std::move(y);
    reg.A = std::move(A);
    return reg;
}

// Without a constant the residual variance divides by n − p: two points
// and one predictor leave one degree of freedom, not zero.
TEST(MulLinRegress, NoConstantUsesNMinusP) {
    TMtxMulLinReg reg = engine((VectorXd(2) << 1, 3).finished(), (MatrixXd(2, 1) << 1, 2).finished());
    reg.SetConstant(false);
    reg.Recalc();
    // b = (1 + 6)/5; residuals 1 − 1.4, 3 − 2.8
    EXPECT_NEAR(reg.RegressResult().b(0), 1.4, 1e-15);
    EXPECT_NEAR(reg.RegressStatistics().residualVariance, 0.16 + 0.04, 1e-14);
    EXPECT_EQ(reg.DegreesOfFreedom(), 1);
    EXPECT_TRUE(std::isfinite(reg.RegressResult().BCI(0, 0)));
}

// Integer weights fit like repeated rows, and SST = SSR + SSE about the
// weighted mean (an unweighted mean would give R² above 1 here).
TEST(MulLinRegress, WeightsActLikeRepeatedRows) {
    const VectorXd y = (VectorXd(5) << 1, 2, 2.5, 7, 3).finished();
    const MatrixXd A = (MatrixXd(5, 1) << 1, 2, 3, 4, 9).finished();
    const VectorXd w = (VectorXd(5) << 3, 1, 0, 2, 1).finished();
    TMtxMulLinReg weighted = engine(y, A);
    weighted.Weights = w;
    weighted.SetUseWeights(true);
    weighted.Recalc();

    VectorXd yr(7);
    MatrixXd Ar(7, 1);
    yr << 1, 1, 1, 2, 7, 7, 3;
    Ar << 1, 1, 1, 2, 4, 4, 9;
    TMtxMulLinReg repeated = engine(yr, Ar);
    repeated.Recalc();
    for (int j = 0; j < 2; ++j)
        EXPECT_NEAR(weighted.RegressResult().b(j), repeated.RegressResult().b(j), 1e-13);
    EXPECT_NEAR(weighted.RegressStatistics().rSquared, repeated.RegressStatistics().rSquared,
                1e-13);
    EXPECT_LE(weighted.RegressStatistics().rSquared, 1.0);
    // Fitted values and residuals are those of all five rows.
    ASSERT_EQ(weighted.RegressResult().Residuals.size(), 5);
    EXPECT_NEAR(weighted.RegressResult().Residuals(2),
                2.5 - weighted.RegressResult().YCalc(2), 1e-15);
}

TEST(MulLinRegress, RefusesAllZeroWeights) {
    TMtxMulLinReg reg = engine((VectorXd(3) << 1, 2, 4).finished(),
                               (MatrixXd(3, 1) << 1, 2, 3).finished());
    reg.Weights = VectorXd::Zero(3);
    reg.SetUseWeights(true);
    try {
        reg.Recalc();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "MulLinRegress : All weights are zero.");
    }
}

struct RankCase {
    const char* label;
    std::vector<std::vector<double>> columns; // predictors
    bool constant;
    std::string message;
};

// A design that is not of full column rank is refused before solving, with
// the name of the column the others already determine.
TEST(MulLinRegress, RefusesRankDeficientDesigns) {
    const std::vector<double> x1{1, 2, 3, 4, 5, 6}, x2{2, 1, 4, 3, 6, 8};
    std::vector<double> sum(6), zero(6, 0.0), flat(6, 4.25);
    for (int i = 0; i < 6; ++i)
        sum[static_cast<std::size_t>(i)] = x1[static_cast<std::size_t>(i)] + 0.1 * x2[static_cast<std::size_t>(i)];
    const std::string tail = " is a linear combination of the columns before it; the design is "
                             "not of full column rank.";
    const std::vector<RankCase> cases{
        {"combination", {x1, x2, sum}, true, "MulLinRegress : x3" + tail},
        {"constant predictor", {x1, flat}, true, "MulLinRegress : x2" + tail},
        {"zero column", {zero, x1}, false, "MulLinRegress : x1" + tail},
        {"same column twice", {x2, x1, x2}, false, "MulLinRegress : x3" + tail},
        {"too few rows",
         {{1, 2}, {3, 1}, {5, 5}},
         true,
         "MulLinRegress : 2 observations cannot determine 4 coefficients; x2 has no "
         "observations left."},
    };
    for (const RankCase& c : cases) {
        const auto n = static_cast<Eigen::Index>(c.columns[0].size());
        MatrixXd A(n, static_cast<Eigen::Index>(c.columns.size()));
        for (std::size_t j = 0; j < c.columns.size(); ++j)
            for (Eigen::Index i = 0; i < n; ++i)
                A(i, static_cast<Eigen::Index>(j)) = c.columns[j][static_cast<std::size_t>(i)];
        TMtxMulLinReg reg = engine(VectorXd::LinSpaced(n, 1, static_cast<double>(n)), A);
        reg.ColumnNames = {"x1", "x2", "x3"};
        reg.SetConstant(c.constant);
        try {
            reg.Recalc();
            ADD_FAILURE() << c.label;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), c.message) << c.label;
        }
    }
}

// n = k: the fixed statistics and zero standard errors; an exact fit with
// residual degrees of freedom left: F infinite with probability 0.
// Designs of many thousand rows are factorised block by block: the result
// must be that of one factorisation of the whole design, with and without
// weights, and a dependent column must still be found across the blocks.
TEST(MulLinRegress, TallDesignsAcrossRowBlocks) {
    const Eigen::Index n = 10007, p = 3;
    MatrixXd A(n, p);
    VectorXd y(n), w(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const double t = static_cast<double>(i);
        A(i, 0) = std::round(1000 * std::sin(0.37 * t)) / 100;
        A(i, 1) = std::round(1000 * std::cos(0.11 * t + 1)) / 100 + 50;
        A(i, 2) = static_cast<double>(i % 17);
        y(i) = 3 + 0.5 * A(i, 0) - 2 * A(i, 1) + 0.25 * A(i, 2) + std::sin(7.1 * t);
        w(i) = 1 + i % 3;
    }
    MatrixXd X(n, p + 1);
    X.col(0).setOnes();
    X.rightCols(p) = A;
    for (bool weighted : {false, true}) {
        SCOPED_TRACE(weighted ? "weighted" : "unweighted");
        const VectorXd s = weighted ? VectorXd(w.cwiseSqrt()) : VectorXd::Ones(n);
        const VectorXd expected = (s.asDiagonal() * X).colPivHouseholderQr().solve(s.asDiagonal() * y);
        const LeastSquaresSolution fit =
            weighted ? MulLinRegress(y, A, true, w) : MulLinRegress(y, A, true);
        ASSERT_EQ(fit.b.size(), p + 1);
        for (Eigen::Index j = 0; j <= p; ++j)
            EXPECT_NEAR(fit.b(j), expected(j), 1e-11 * std::abs(expected(j)));
        EXPECT_NEAR(fit.residuals(n - 1), y(n - 1) - X.row(n - 1).dot(expected), 1e-10);
    }
    MatrixXd dependent(n, p + 1);
    dependent.leftCols(p) = A;
    dependent.col(p) = A.col(0) - A.col(2);
    EXPECT_THROW(
        {
            try {
                MulLinRegress(y, dependent, true, {"a", "b", "c", "d"});
            } catch (const Error& e) {
                EXPECT_NE(std::string(e.what()).find("d is a linear combination"), std::string::npos)
                    << e.what();
                throw;
            }
        },
        Error);
}

TEST(RegressTest, FixedValuesAndPerfectFit) {
    TMtxMulLinReg saturated =
        engine((VectorXd(2) << 1, 5).finished(), (MatrixXd(2, 1) << 1, 2).finished());
    saturated.Recalc();
    const TRegStatsClass& s = saturated.RegressStatistics();
    EXPECT_EQ(s.residualVariance, 0);
    EXPECT_EQ(s.rSquared, 1);
    EXPECT_EQ(s.adjustedRSquared, 0);
    EXPECT_EQ(s.fValue, 0);
    EXPECT_EQ(s.fProbability, 1);
    EXPECT_EQ(saturated.RegressResult().SE(1), 0);

    TMtxMulLinReg exact = engine((VectorXd(4) << 3, 5, 7, 9).finished(),
                                 (MatrixXd(4, 1) << 1, 2, 3, 4).finished());
    exact.Recalc();
    EXPECT_TRUE(std::isinf(exact.RegressStatistics().fValue));
    EXPECT_EQ(exact.RegressStatistics().fProbability, 0);
    EXPECT_EQ(exact.RegressStatistics().rSquared, 1);
}

// A lengths mismatch keeps the routine's own message.
TEST(RegressTest, LengthMessages) {
    MatrixXd V = MatrixXd::Identity(1, 1);
    VectorXd se;
    TRegStatsClass stats;
    const VectorXd y = VectorXd::Ones(3), w = VectorXd::Ones(2);
    EXPECT_THROW(
        {
            try {
                RegressTest(y, VectorXd::Ones(2), y, V, nullptr, true, stats, se);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "RegressTest: Y.Length <> YCalc.Length");
                throw;
            }
        },
        Error);
    try {
        RegressTest(y, y, y, V, &w, true, stats, se);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "RegressTest: Weights.Length <> Y.Length");
    }
}

} // namespace
} // namespace tallyra
