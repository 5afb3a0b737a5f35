#pragma once

#include <Eigen/Core>

namespace tallyra {

// How a least-squares problem was solved (for tests and the benchmark).
enum class LeastSquaresPrecision {
    Double,     // double QR, coefficients refined with long double residuals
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

// Solves min ‖y − X b‖ by column-pivoted Householder QR of X (never the
// normal equations). A design not of full column rank is found from the
// same factorisation (dependentColumn) and not solved. Columns are first scaled by powers of two (exactly) to comparable norms.
// The factorisation is done in double when the condition estimate of the
// scaled X is small and in long double otherwise; the coefficients are then
// refined (Björck's refinement of the augmented system, residuals in a
// wider type) until the correction no longer changes them. `rowScale`, when
// not empty, multiplies the rows of X and y before solving (the square roots
// of weights); fitted values and residuals are those of the unscaled rows.
LeastSquaresSolution solveLeastSquares(const Eigen::MatrixXd& X, const Eigen::VectorXd& y,
                                       const Eigen::VectorXd& rowScale = {});

} // namespace tallyra
