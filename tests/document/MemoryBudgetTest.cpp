// The budget's refusal says how much was needed and how much is allowed, in figures that differ.
#include <gtest/gtest.h>

#include <string>

#include "document/MemoryBudget.h"

namespace {

// Restores the process-wide budget after each case.
class BudgetScope {
  public:
    explicit BudgetScope(std::uint64_t n) : m_nSaved(GetMemoryBudget()) { SetMemoryBudget(n); }
    ~BudgetScope() { SetMemoryBudget(m_nSaved); }

  private:
    std::uint64_t m_nSaved;
};

std::string Refusal(std::uint64_t nFrames, CSize size) {
    try {
        CheckMemoryBudget(nFrames, size);
    } catch (const CMemoryBudgetException& e) {
        return e.what();
    }
    return {};
}

TEST(MemoryBudget, TheMessageShowsNeedAndBudgetInAUnitWhereTheyDiffer) {
    const std::uint64_t kGiB = std::uint64_t{1} << 30;
    struct Case {
        const char* name;
        std::uint64_t nBudget;
        std::uint64_t nFrames;
        CSize size;
        const char* needAndBudget;
    };
    // 1024 x 1024 frames: 131,328 bytes each with their bookkeeping; the canvas 22,020,096 (five
    // colour images of 4 bytes a pixel and eight frames of history).
    const Case cases[] = {
        {"far over", 2 * kGiB, 40000, CSize(1024, 1024),
         "needs 4.9 GiB of memory, more than the 2.0 GiB allowed"},
        {"just over", 2 * kGiB, 16186, CSize(1024, 1024),
         "needs 2048.2 MiB of memory, more than the 2048.0 MiB allowed"},
        {"in MiB", 64 << 20, 400, CSize(1024, 1024),
         "needs 71.1 MiB of memory, more than the 64.0 MiB allowed"},
        {"bytes apart", 22020096 + 131328 - 1, 1, CSize(1024, 1024),
         "needs 22151424 bytes of memory, more than the 22151423 bytes allowed"},
    };
    for (const Case& c : cases) {
        BudgetScope scope(c.nBudget);
        const std::string text = Refusal(c.nFrames, c.size);
        EXPECT_NE(text.find(c.needAndBudget), std::string::npos) << c.name << ": " << text;
    }
}

TEST(MemoryBudget, FramesLargerThanAnyBitmapNameTheLimit) {
    const std::string text = Refusal(1, CSize(65535, 65535));
    EXPECT_NE(text.find("65535 x 65535"), std::string::npos) << text;
    EXPECT_NE(text.find("32768 pixels each way"), std::string::npos) << text;
}

}  // namespace
