#pragma once

namespace tallyra {

class CommandRegistry;

// The commands that make a script independent of the worksheet that happens
// to be active:
//   open file=PATH  opens a worksheet file (a relative path from the script's
//                   folder); it becomes the active worksheet;
//   use sheet=NAME  makes an open worksheet active by its caption
//                   (WorkSheet2) or its file's name, or else makes the sheet
//                   of that name (Sheet2) current in the active worksheet.
void registerWorksheetCommands(CommandRegistry& registry);

} // namespace tallyra
