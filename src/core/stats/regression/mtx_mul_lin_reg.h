#pragma once

#include "core/stats/regression/least_squares.h"

#include <Eigen/Core>

#include <string>
#include <vector>

namespace tallyra {

// The coefficients of a fitted linear model and what follows from them.
struct TRegResultClass {
    Eigen::VectorXd b;         // k coefficients; b(0) is the constant when there is one
    Eigen::VectorXd SE;        // their standard errors
    Eigen::MatrixXd BCI;       // k × 2 confidence limits: lower, upper
    Eigen::VectorXd YCalc;     // fitted values, n
    Eigen::VectorXd Residuals; // y − ŷ, n
};

// The five statistics of a fit.
struct TRegStatsClass {
    double residualVariance = 0;
    double rSquared = 0;
    double adjustedRSquared = 0;
    double fValue = 0;
    double fProbability = 0;
};

// Least squares of y on the design X = [1 | A] (constant) or X = A. Returns
// b, V = (XᵀX)⁻¹, ŷ and the residuals (solveLeastSquares). Throws Error
// "MulLinRegress: y.Length <> A.Rows" on unequal lengths, and, with the
// prefix "MulLinRegress : ", a message naming the first column of the design
// that is a linear combination of the others (`columnNames` name A's
// columns; "column j" otherwise).
LeastSquaresSolution MulLinRegress(const Eigen::VectorXd& y, const Eigen::MatrixXd& A,
                                   bool constant,
                                   const std::vector<std::string>& columnNames = {});

// The weighted form: minimises Σ wᵢ(yᵢ − xᵢb)², so V = (XᵀWX)⁻¹; ŷ and the
// residuals are those of the unweighted rows. Rows of weight 0 do not count
// in the fit. Also throws "MulLinRegress: Y.Length<>Weights.Length", and
// "MulLinRegress : All weights are zero." when no row counts.
LeastSquaresSolution MulLinRegress(const Eigen::VectorXd& y, const Eigen::MatrixXd& A,
                                   bool constant, const Eigen::VectorXd& weights,
                                   const std::vector<std::string>& columnNames = {});

// The same two on predictor columns read in place.
LeastSquaresSolution MulLinRegress(const Eigen::VectorXd& y, const PredictorColumns& A,
                                   bool constant,
                                   const std::vector<std::string>& columnNames = {});
LeastSquaresSolution MulLinRegress(const Eigen::VectorXd& y, const PredictorColumns& A,
                                   bool constant, const Eigen::VectorXd& weights,
                                   const std::vector<std::string>& columnNames = {});

// The statistics of a fit and the covariance of b: with n = length of y, k
// = size of V and d = n − k, the residual variance SSE/d, R² = SSR/SST,
// adjusted R² = 1 − (1 − R²)(n − 1)/d, F = (SSR/dfR)/s² (dfR = k − 1 with a
// constant, k without) and its upper-tail probability with (dfR, d) degrees
// of freedom. Sums are weighted when `weights` is given (wᵢ as read, not
// normalised) and centred on the weighted mean Σwy/Σw (0 without constant),
// so SST = SSR + SSE. d ≤ 0 gives the fixed values 0, 1, 0, 0, 1; s² = 0
// gives F = +∞ and probability 0. V is scaled by s² into the covariance of
// b; `SE` receives the square roots of its diagonal. Throws Error
// "RegressTest: Y.Length <> YCalc.Length" or "RegressTest: Weights.Length
// <> Y.Length".
void RegressTest(const Eigen::VectorXd& y, const Eigen::VectorXd& yCalc,
                 const Eigen::VectorXd& residuals, Eigen::MatrixXd& V,
                 const Eigen::VectorXd* weights, bool constant, TRegStatsClass& stats,
                 Eigen::VectorXd& SE);

// The regression engine: set the data and settings, Recalc, read the
// results. Changing Alpha, Constant or UseWeights marks the results stale
// (and recomputes at once when AutoUpdate is on).
class TMtxMulLinReg {
public:
    Eigen::VectorXd Y;
    Eigen::MatrixXd A;
    // The predictors read in place (a worksheet's columns, which must outlive
    // the engine's use); when set they take the place of A.
    PredictorColumns Columns;
    Eigen::VectorXd Weights;
    // Names of A's columns for the rank-deficiency message.
    std::vector<std::string> ColumnNames;
    bool AutoUpdate = false;

    double Alpha() const { return alpha_; }
    bool Constant() const { return constant_; }
    bool UseWeights() const { return useWeights_; }
    void SetAlpha(double alpha);
    void SetConstant(bool constant);
    void SetUseWeights(bool useWeights);

    // MulLinRegress, RegressTest, then the confidence limits b ± t*·se with
    // t* the Student-t quantile at 1 − α/2 with n − k degrees of freedom.
    void Recalc();
    bool Stale() const { return stale_; }
    // The predictors in use: Columns when set, otherwise A's columns.
    PredictorColumns Predictors() const;

    const TRegResultClass& RegressResult() const { return result_; }
    const TRegStatsClass& RegressStatistics() const { return stats_; }
    // The covariance matrix of b.
    const Eigen::MatrixXd& Covariance() const { return V_; }
    // Residual degrees of freedom n − k.
    int DegreesOfFreedom() const { return dfE_; }
    LeastSquaresPrecision Precision() const { return precision_; }

private:
    void changed();

    double alpha_ = 0.05;
    bool constant_ = true;
    bool useWeights_ = false;
    bool stale_ = true;
    int dfE_ = 0;
    TRegResultClass result_;
    TRegStatsClass stats_;
    Eigen::MatrixXd V_;
    LeastSquaresPrecision precision_ = LeastSquaresPrecision::Double;
};

} // namespace tallyra
