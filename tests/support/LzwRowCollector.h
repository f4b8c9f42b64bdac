// Collects the rows an LZW decoder hands out and checks their shape: numbered in order from 0,
// none empty or wider than the frame, and only the last one short. The tests report a fault as
// a failure, the fuzz harness as a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/gif/LzwDecoder.h"

namespace lzwtest {

class RowCollector : public ILzwRowSink {
  public:
    using FaultHandler = void (*)(const std::string& strFault);
    RowCollector(int nWidth, FaultHandler onFault) : m_nWidth(nWidth), m_onFault(onFault) {}

    void OnRow(std::int64_t nRow, const BYTE* p, int n) override {
        if (nRow != m_nRows)
            m_onFault("row " + std::to_string(nRow) + " where row " + std::to_string(m_nRows) +
                      " was due");
        ++m_nRows;
        if (m_bShort)
            m_onFault("a row after a short one");
        if (n <= 0 || n > m_nWidth) {
            m_onFault("a row of " + std::to_string(n) + " pixels in a frame " +
                      std::to_string(m_nWidth) + " wide");
            return;
        }
        m_bShort = n != m_nWidth;
        pixels.insert(pixels.end(), p, p + n);
    }

    std::vector<BYTE> pixels;

  private:
    int m_nWidth;
    FaultHandler m_onFault;
    std::int64_t m_nRows = 0;
    bool m_bShort = false;
};

}  // namespace lzwtest
