/*
 * Loads and saves the GIF export choices. Each value is checked separately on reading, so a bad
 * entry leaves its own choice alone and the rest still load; writing does no checks.
 */
#include "app/GifExportSettings.h"

#include <QSettings>

namespace {

// A whole number from nMin to GifExportOptions::kMaxPlays, or -1.
int ReadPlays(const QSettings& settings, const QString& strKey, int nMin) {
    bool bOk = false;
    // An absent or non-numeric entry clears bOk and gives -1; its plain result 0 would pass as a
    // valid Plays value.
    const int n = settings.value(strKey).toInt(&bOk);
    return bOk && n >= nMin && n <= GifExportOptions::kMaxPlays ? n : -1;
}

}  // namespace

void ReadGifExportSettings(const QSettings& settings, GifExportOptions& options, int& nTimes) {
    if (const int n = ReadPlays(settings, QStringLiteral("GifExport/Plays"), 0); n >= 0)
        options.nPlays = n;
    // Times starts at 1, so a stored 0 is refused here though Plays accepts it.
    if (const int n = ReadPlays(settings, QStringLiteral("GifExport/Times"), 1); n >= 1)
        nTimes = n;
    const QVariant optimize = settings.value(QStringLiteral("GifExport/Optimize"));
    // Without this test an absent entry would read as false and select No.
    if (optimize.isValid())
        options.optimize = optimize.toBool() ? GifOptimize::Yes : GifOptimize::No;
    bool bOk = false;
    const int nScale = settings.value(QStringLiteral("GifExport/Scale")).toInt(&bOk);
    if (bOk && nScale >= 1 && nScale <= GifExportOptions::kMaxScale)
        options.nScale = nScale;
}

void WriteGifExportSettings(QSettings& settings, const GifExportOptions& options, int nTimes) {
    settings.setValue(QStringLiteral("GifExport/Plays"), options.nPlays);
    settings.setValue(QStringLiteral("GifExport/Times"), nTimes);
    settings.setValue(QStringLiteral("GifExport/Optimize"), options.optimize == GifOptimize::Yes);
    settings.setValue(QStringLiteral("GifExport/Scale"), options.nScale);
}
