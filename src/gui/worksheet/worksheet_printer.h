#pragma once

class QPrinter;
class QTableView;

namespace tallyra {

class WorksheetModel;

// Prints the used range of the model's current sheet with column letters
// and row numbers, in the view's column widths and cell formats: down the
// rows first, then across the columns. Returns the number of pages printed,
// 0 when the sheet is empty. Throws Error when the printer cannot start.
int printWorksheet(QPrinter& printer, const WorksheetModel& model, const QTableView& view);

} // namespace tallyra
