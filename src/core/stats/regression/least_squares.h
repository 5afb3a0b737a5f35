#pragma once

#include <Eigen/Core>

#include <vector>

namespace tallyra {

// The predictor columns of a design, each `rows` contiguous values, read
// where they lie (a matrix's columns or a worksheet's) instead of copied.
struct PredictorColumns {
    Eigen::Index rows = 0;
    std::vector<const double*> columns;

    Eigen::Index cols() const { return static_cast<Eigen::Index>(columns.size()); }
    // The columns of `A`, valid while A is.
    static PredictorColumns of(const Eigen::MatrixXd& A);
};

// How a least-squares problem was solved (for tests and the benchmark).
enum class LeastSquaresPrecision {
    Double,     // double QR, corrected semi-normal equations in long double
    LongDouble, // long double QR, refined with quadruple-precision residuals
};

// The least-squares solution of X b ≈ y, with everything the regression
// reports need.
struct LeastSquaresSolution {
    Eigen::VectorXd b;         // coefficients, one per column of X
    Eigen::MatrixXd V;         // (XᵀX)⁻¹, k × k
    Eigen::VectorXd fitted;    // X b
    Eigen::VectorXd residuals; // y − X b, each rounded once from extended precision
    double conditionEstimate = 0; // of X with its columns equilibrated
    LeastSquaresPrecision precision = LeastSquaresPrecision::Double;
    // When X is not of full column rank: the first column (0-based) that is,
    // to working accuracy, a linear combination of the columns before it (an
    // all-zero column included; with fewer rows than columns the first
    // surplus column), and nothing else is computed. -1 otherwise.
    int dependentColumn = -1;
};

// Solves min ‖y − X b‖ for the design X = [1 | A] (`constant`) or X = A by
// column-pivoted Householder QR of X (never the
// normal equations); the double factor comes from a QR of row blocks, so
// the design is never copied whole. A design not of full column rank is found from the
// same factorisation (dependentColumn) and not solved. Columns are first scaled by powers of two (exactly) to comparable norms.
// When the condition estimate of the scaled X is small the double factor is
// used in the corrected semi-normal equations with long double residuals;
// otherwise X is factorised again in long double and the solution refined
// on the augmented system with quadruple-precision residuals (Björck), until
// the correction no longer changes the coefficients. `rowScale`, when
// not empty, multiplies the rows of X and y before solving (the square roots
// of weights); fitted values and residuals are those of the unscaled rows.
LeastSquaresSolution solveLeastSquares(const PredictorColumns& A, bool constant,
                                       const Eigen::VectorXd& y,
                                       const Eigen::VectorXd& rowScale = {});
LeastSquaresSolution solveLeastSquares(const Eigen::MatrixXd& A, bool constant,
                                       const Eigen::VectorXd& y,
                                       const Eigen::VectorXd& rowScale = {});

} // namespace tallyra
