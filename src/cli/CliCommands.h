#pragma once
// The commands of kalvetto-cli. Each takes the words after its name and returns the exit code;
// failures throw (CCliError or a reader's exception) and main prints them as one line.

#include "cli/CliCommon.h"

int InfoCommand(const CliArgs& args);
int ExportGifCommand(const CliArgs& args);
int ExportBmpCommand(const CliArgs& args);
int ConvertCommand(const CliArgs& args);
int InsertCommand(const CliArgs& args);
int ExportPngCommand(const CliArgs& args);
int ExportSheetCommand(const CliArgs& args);
int ExportXbmCommand(const CliArgs& args);
int ExportCCommand(const CliArgs& args);
int ImportImagesCommand(const CliArgs& args);
int BackdropCommand(const CliArgs& args);
