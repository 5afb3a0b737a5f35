#pragma once

#include <string>
#include <string_view>

namespace tallyra {

// Formats `value` with a decimal picture, as every report number is printed:
//   0      a digit, printed even when it is a leading or trailing zero;
//   #      a digit, printed only when significant ("#" alone prints an
//          integer, and nothing at all for zero);
//   .      the decimal separator (omitted when no decimal digit is printed);
//   ,      thousands grouping of the integer part;
//   E+0 E-0 e+0 e-0  scientific notation (exponent digits as many as zeros);
//   'x' "x" quoted literal text; ';' separates positive;negative;zero sections;
//   anything else is a literal printed in place ("0.00 %" prints 95.00 % for
//   95: the value is not scaled).
// The value is first taken to 15 significant digits of its shortest decimal
// form, then rounded half away from zero at the last shown digit, so 2.675 with
// "0.00" gives 2.68 and 0.000005 with "0.00000" gives 0.00001. A value that
// rounds to zero prints without a minus sign. NaN prints "NAN", infinities
// "INF" and "-INF". An empty picture, or a fixed picture of a value with more
// than 18 integer digits, gives the general format (formatGeneralNumber).
// When full-precision numbers are switched on, the number is printed in its
// shortest round-trip form instead, between the picture's leading and
// trailing literals.
std::string formatReportNumber(double value, std::string_view format, char decimalSeparator);

// The same with the process-wide decimal separator (setReportDecimalSeparator).
std::string formatReportNumber(double value, std::string_view format);

// A report number that is NAN or INF is a result the data did not give:
// formatReportNumber counts each one it prints, and the command runner adds
// a warning to a run that printed any. Where a non-finite value is a right
// answer, the number is printed with the rule that says so.
enum class NonFiniteRule {
    Counted,         // NAN and INF count (formatReportNumber)
    InfinityAllowed, // INF is an answer (an open interval bound, a quantile at 1)
    Allowed,         // neither counts (a value the analysis never computes)
};
std::string formatReportNumber(double value, std::string_view format, NonFiniteRule rule);
// How many counted NAN and INF numbers have been printed so far.
long nonFiniteReportNumbers();

// A number in a chart's texts (series titles such as "CL = 0.0586", axis,
// limit and contour labels): always in its picture, whatever the
// full-precision switch, which changes the report's numbers only.
std::string formatChartNumber(double value, std::string_view format, char decimalSeparator);
std::string formatChartNumber(double value, std::string_view format);

// The decimal separator formatReportNumber uses when none is given: '.' until
// the program sets the user's locale separator at start-up.
void setReportDecimalSeparator(char separator);
char reportDecimalSeparator();

// Process-wide switch of the batch runner's --full-precision: report numbers
// print in their shortest round-trip form (at most 17 significant digits).
void setFullPrecisionNumbers(bool on);
bool fullPrecisionNumbers();

// The value as the picture shows it, read back as a number (values stored into
// worksheet cells are rounded as the report prints them). Not affected by the
// full-precision switch. NaN and infinities come back unchanged; a picture
// that prints nothing for zero ("#") gives 0; a finite value whose rounding
// would overflow (the largest double) comes back unchanged.
double roundToReportFormat(double value, std::string_view format);

// General number format of captions: up to 15 significant digits, no trailing
// zeros, scientific ("1E-5", "1.5E20") when the decimal exponent is below -4
// or above 14; NaN and infinities as "NAN", "INF", "-INF". 95 gives "95".
std::string formatGeneralNumber(double value, char decimalSeparator = '.');

} // namespace tallyra
