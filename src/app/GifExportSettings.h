#pragma once
// The animated GIF export's last choices in the settings store:
//   [GifExport]  Plays=0 (for ever) or 1 to 65536; Times=the number last typed; Optimize=true;
//                Scale=1 to 8

#include "document/gif/GifExportOptions.h"

class QSettings;

// Values absent or out of range leave what options and nTimes hold.
void ReadGifExportSettings(const QSettings& settings, GifExportOptions& options, int& nTimes);
void WriteGifExportSettings(QSettings& settings, const GifExportOptions& options, int nTimes);
