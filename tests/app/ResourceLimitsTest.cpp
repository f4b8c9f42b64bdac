/*
 * Writes limits as text into an ini file, applies them to a composed shell and compares the
 * process-wide memory budget and the view's history limit with the expected bytes. Values are in
 * MiB, so "512" becomes 512 << 20. A missing, zero, negative, fractional, non-numeric or too large
 * value gives the default, and one bad value does not spoil the other.
 */
#include "app/ResourceLimits.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "app/ShellFixture.h"
#include "document/MemoryBudget.h"

namespace {

struct LimitCase {
    const char* budget;   // Limits/MemoryBudgetMiB, or nullptr for none
    const char* history;  // Limits/HistoryMiB
    std::uint64_t nBudgetBytes;
    std::size_t nHistoryBytes;
};

TEST(ResourceLimits, SettingsSetTheBudgetsAndBadValuesKeepTheDefaults) {
    const LimitCase cases[] = {
        {nullptr, nullptr, kDefaultMemoryBudget, HISTORY_DEFAULT_BYTE_LIMIT},
        {"512", "64", std::uint64_t{512} << 20, std::size_t{64} << 20},
        {"0", "-3", kDefaultMemoryBudget, HISTORY_DEFAULT_BYTE_LIMIT},
        {"lots", "2.5", kDefaultMemoryBudget, HISTORY_DEFAULT_BYTE_LIMIT},
        {"99999999999", "1", kDefaultMemoryBudget, std::size_t{1} << 20},
    };
    QTemporaryDir dir;
    ShellFixture shell;
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.budget ? c.budget : "none");
        QSettings settings(dir.filePath("limits.ini"), QSettings::IniFormat);
        // The cases share one file, so the previous values must go.
        settings.clear();
        if (c.budget)
            settings.setValue("Limits/MemoryBudgetMiB", c.budget);
        if (c.history)
            settings.setValue("Limits/HistoryMiB", c.history);
        ApplyResourceLimits(settings, shell.View());
        EXPECT_EQ(GetMemoryBudget(), c.nBudgetBytes);
        EXPECT_EQ(shell.View().m_nHistoryByteLimit, c.nHistoryBytes);
    }
    // The budget outlives this shell, so later tests need the default back.
    SetMemoryBudget(kDefaultMemoryBudget);
}

}  // namespace
