/*
 * Reads the text of a dialog field as an integer, checks it against inclusive bounds and words the
 * failure. CheckIntField relies on ParseDialogInt and keeps text that is no number apart from a
 * number out of range; both write the caller's value only on success.
 */
#include "view/ViewDialogsFieldCheck.h"

#include <climits>
#include <cstdint>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool ParseDialogInt(std::string_view text, int& nValue) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const char chFirst = i < text.size() ? text[i] : '\0';

    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        bNegative = text[i] == '-';
        ++i;
    }
    // Accumulate with saturation: one past INT_MAX is enough to be out of every range.
    std::int64_t nMagnitude = 0;
    const std::size_t nDigitsStart = i;
    while (i < text.size() && IsDigit(text[i])) {
        // Growth stops once the magnitude passes INT_MAX + 1, so it stays far below the 64-bit
        // limit, while i still moves over the remaining digits for the check at the end.
        if (nMagnitude <= std::int64_t{INT_MAX} + 1) {
            nMagnitude = nMagnitude * 10 + (text[i] - '0');
        }
        ++i;
    }
    const bool bHasDigits = i > nDigitsStart;
    std::int64_t nSigned = bNegative ? -nMagnitude : nMagnitude;
    if (nSigned > INT_MAX)
        nSigned = INT_MAX;
    if (nSigned < INT_MIN)
        nSigned = INT_MIN;
    const int nParsed = bHasDigits ? static_cast<int>(nSigned) : 0;

    // "abc" ends here as well, since without digits nParsed is 0. "0x5" gets past and fails below,
    // where the x is left over.
    if (nParsed == 0 && chFirst != '0')
        return false;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i != text.size())
        return false;
    nValue = nParsed;
    return true;
}

FieldCheck CheckIntField(std::string_view text, int nMin, int nMax, int& nValue) {
    int nParsed = 0;
    if (!ParseDialogInt(text, nParsed))
        return FieldCheck::NotInteger;
    if (nParsed < nMin || nParsed > nMax)
        return FieldCheck::OutOfRange;
    nValue = nParsed;
    return FieldCheck::Ok;
}

std::string FieldCheckMessage(FieldCheck result, int nMin, int nMax) {
    switch (result) {
        case FieldCheck::Ok:
            return {};
        case FieldCheck::NotInteger:
            return "Enter an integer.";
        case FieldCheck::OutOfRange:
            return "Enter an integer between " + std::to_string(nMin) + " and " +
                   std::to_string(nMax) + ".";
    }
    return {};
}
