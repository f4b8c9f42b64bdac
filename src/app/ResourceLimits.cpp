/*
 * Reads two sizes in MiB from the settings and turns them into byte limits, one for
 * SetMemoryBudget and one for the view's undo history.
 */
#include "app/ResourceLimits.h"

#include <QSettings>

#include <cstdint>

#include "document/MemoryBudget.h"
#include "view/KalvettoView.h"

namespace {

// A whole number of MiB from 1 to 1 TiB, or 0 when the setting is absent or unusable.
std::uint64_t ReadMiB(const QSettings& settings, const char* pszKey) {
    bool bOk = false;
    const qulonglong nMiB =
        settings.value(QStringLiteral("Limits/") + QLatin1String(pszKey)).toULongLong(&bOk);
    // The upper bound also keeps the callers' shift by 20 within 64 bits: the largest value, 2^20
    // MiB, becomes 2^40 bytes.
    return bOk && nMiB >= 1 && nMiB <= (qulonglong{1} << 20) ? nMiB : 0;
}

}  // namespace

void ApplyResourceLimits(const QSettings& settings, CKalvettoView& view) {
    const std::uint64_t nBudgetMiB = ReadMiB(settings, "MemoryBudgetMiB");
    SetMemoryBudget(nBudgetMiB ? nBudgetMiB << 20 : kDefaultMemoryBudget);
    const std::uint64_t nHistoryMiB = ReadMiB(settings, "HistoryMiB");
    view.SetHistoryByteLimit(nHistoryMiB ? static_cast<std::size_t>(nHistoryMiB << 20)
                                         : HISTORY_DEFAULT_BYTE_LIMIT);
}
