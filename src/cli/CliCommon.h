#pragma once
// What every kalvetto-cli command shares: its error type and the way inputs are opened.

#include <stdexcept>
#include <string>
#include <vector>

#include "document/Backdrop.h"
#include "document/OpenDocument.h"
#include "document/export/PngWriter.h"

class CKalvettoDoc;

// A failure whose message is complete as it stands (main prints it after "kalvetto-cli: ").
class CCliError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A command line that does not fit the command: main prints the message and the usage, exit 2.
class CCliUsageError : public CCliError {
  public:
    using CCliError::CCliError;
};

// The words after the command's name.
using CliArgs = std::vector<std::string>;

// Opens a file by content, as File Open does; reader failures that do not name the file get
// its name in front.
DocumentFormat OpenCliInput(CKalvettoDoc& doc, const std::string& strPath);

// Takes every "--no-backdrop" out of args: LeaveOut when there was one. Every export takes it.
BackdropUse TakeBackdropOption(CliArgs& args);

// Takes "--compress best" out of args (export-png, export-sheet): Best when it was there.
PngCompression TakePngCompressionOption(CliArgs& args);

// A whole decimal number, or a CCliUsageError of pszRule ("--columns must be a number of 1 or
// more") and the word.
int ParseCliInt(const std::string& str, const char* pszRule);

// AT of a BASE of nFrames frames: the index of a frame before which the new frames go; a
// CCliUsageError that gives the valid range otherwise.
int ParseFrameIndex(const std::string& str, int nFrames);
