#pragma once
// The options of the picture and video imports that say how a picture becomes a frame, and the
// number checks their values share.

#include <cstddef>
#include <string>

#include "cli/CliCommon.h"
#include "raster/MonoConversion.h"

// The usage's words for the options below.
extern const char kConversionOptions[];

// Takes the option at args[i] and its value into conversion when it is one of --placement,
// --method, --level, --gamma, --contrast (i then names the value); false when it is not.
// Throws CCliUsageError for a bad value.
bool TakeConversionOption(const CliArgs& args, std::size_t& i, CPictureConversion& conversion);

// A whole number from nMin to nMax, or a CCliUsageError naming pszOption and the range.
int CliIntIn(const std::string& strWord, const char* pszOption, int nMin, int nMax);
// A decimal number from dMin to dMax, likewise.
double CliNumberIn(const std::string& strWord, const char* pszOption, double dMin, double dMax);
