#pragma once

#include <string_view>

namespace tallyra {

// Whether a spreadsheet number format (of .xls and .xlsx alike) shows dates
// or times: the built-in formats that do (14 to 22, 27 to 36, 45 to 47, 50
// to 58) and codes with day, month, year, hour or second letters outside
// quoted texts, escapes and colours ("yyyy-mm-dd", "[h]:mm", not
// "0.00\" days\"").
bool isDateFormat(int id, std::string_view code);

} // namespace tallyra
