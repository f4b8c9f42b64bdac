#pragma once
// The check that the settings dialogs run on OK, field by field: the text must read as a decimal
// integer and lie within the field's inclusive bounds. Plain so that it is tested without a window.

#include <string>
#include <string_view>

enum class FieldCheck {
    Ok,          // the value is in range
    NotInteger,  // "Enter an integer."
    OutOfRange,  // "Enter an integer between %1 and %2."
};

// Reads `text` as the dialogs read a number: leading spaces and tabs skipped, an optional sign,
// digits, then nothing but spaces and tabs. A text that comes out 0 without starting with the
// digit 0 (empty, a lone sign, "-0") is not a number. Values beyond int saturate, so that they
// fail the range check rather than wrap into it. Returns false when the text is not a number.
bool ParseDialogInt(std::string_view text, int& nValue);

// Parses `text` and checks it against nMin … nMax. On Ok, nValue holds the number; otherwise
// nValue is left as it was.
FieldCheck CheckIntField(std::string_view text, int nMin, int nMax, int& nValue);

// The message shown for a failed check ("" for Ok).
std::string FieldCheckMessage(FieldCheck result, int nMin, int nMax);
