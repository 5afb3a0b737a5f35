#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tallyra {

// The curves of the non-linear regression: seven fitted in closed form after
// a linearising transformation (0 … 6), nine fixed iterative curves (7 … 15)
// and the user-composed curve (16).

inline constexpr int kNonlinearModelCount = 17;
inline constexpr int kUserModel = 16;

// A model function f(B, x).
using RegressFunction = std::function<double(const std::vector<double>& b, double x)>;

// The model list items, in list order.
const std::vector<std::string>& nonlinearModelNames();
// The function and power items of the user model.
const std::vector<std::string>& userFunctionItems();
const std::vector<std::string>& userPowerItems();

bool isClosedFormModel(int model);
// The number of coefficients of a model.
int modelParameterCount(int model);
// The start values of the fixed iterative models 7 … 15.
std::vector<double> modelStartValues(int model);

// The user model a + b·F₁(x^p₁) + c·F₂(x^p₂), by item positions.
struct UserModel {
    int function1 = 0, power1 = 0, function2 = 0, power2 = 0;
};

// f(B, x) of an iterative model (7 … 16; `user` is used for 16).
RegressFunction iterativeModelFunction(int model, const UserModel& user = {});

// The points a closed-form model can use: models 0 (y > 0) and 2 (x > 0 and
// y > 0) drop the others, the rest use every point.
int closedFormUsablePoints(int model, const std::vector<double>& x, const std::vector<double>& y);

// The closed-form coefficients (a, b) or (a, b, c) of models 0 … 6.
// Models 1, 3, 4, 5 and 6 hold their sums and coefficients in single
// precision. Empty when no point is usable.
std::optional<std::vector<double>> closedFormFit(int model, const std::vector<double>& x,
                                                 const std::vector<double>& y);
// The fitted curve of a closed-form model at x.
double closedFormValue(int model, const std::vector<double>& coefficients, double x);

// "The regression equation is :  " is followed by this text: the model's
// equation with its coefficients in `format`.
std::string modelEquation(int model, const std::vector<double>& coefficients,
                          const std::string& format, const UserModel& user = {});

} // namespace tallyra
