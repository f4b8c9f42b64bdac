#include "document/gif/GifLoopInfo.h"

#include <cstring>

namespace {

// Walks the blocks of a GIF89a data stream without decoding any image.
class BlockWalker {
  public:
    explicit BlockWalker(std::span<const BYTE> data) : m_data(data) {}

    int Plays() {
        // Header (6) and logical screen descriptor (7), then the global colour table.
        if (!Has(13) || std::memcmp(m_data.data(), "GIF", 3) != 0) {
            return 1;
        }
        const BYTE nPacked = m_data[10];
        m_nPos = 13;
        if (nPacked & 0x80) {
            m_nPos += 3u << ((nPacked & 7) + 1);
        }
        while (Has(1)) {
            const BYTE nIntroducer = m_data[m_nPos++];
            if (nIntroducer == 0x2C) {
                // Image descriptor (9 bytes after the separator), local table, code size.
                if (!Has(9)) {
                    break;
                }
                const BYTE nImagePacked = m_data[m_nPos + 8];
                m_nPos += 9;
                if (nImagePacked & 0x80) {
                    m_nPos += 3u << ((nImagePacked & 7) + 1);
                }
                m_nPos += 1;
                if (!SkipSubBlocks()) {
                    break;
                }
            } else if (nIntroducer == 0x21) {
                if (!Has(1)) {
                    break;
                }
                const BYTE nLabel = m_data[m_nPos++];
                if (nLabel == 0xFF && Has(12) && m_data[m_nPos] == 11 &&
                    (std::memcmp(&m_data[m_nPos + 1], "NETSCAPE2.0", 11) == 0 ||
                     std::memcmp(&m_data[m_nPos + 1], "ANIMEXTS1.0", 11) == 0)) {
                    m_nPos += 12;
                    // Readers follow the first one.
                    if (!m_bFound && Has(4) && m_data[m_nPos] >= 3 && m_data[m_nPos + 1] == 1) {
                        m_bFound = true;
                        const int nRepeats = m_data[m_nPos + 2] | (m_data[m_nPos + 3] << 8);
                        m_nPlays = nRepeats == 0 ? 0 : nRepeats + 1;
                    }
                }
                if (!SkipSubBlocks()) {
                    break;
                }
            } else {
                break;  // the trailer, or something no reader would go on past
            }
        }
        return m_nPlays;
    }

  private:
    bool Has(std::size_t n) const { return m_nPos <= m_data.size() && m_data.size() - m_nPos >= n; }

    // Past a run of sub-blocks and its terminator; false when the data ends first.
    bool SkipSubBlocks() {
        while (Has(1)) {
            const BYTE n = m_data[m_nPos++];
            if (n == 0) {
                return true;
            }
            m_nPos += n;
        }
        return false;
    }

    std::span<const BYTE> m_data;
    std::size_t m_nPos = 0;
    int m_nPlays = 1;
    bool m_bFound = false;
};

}  // namespace

int ReadGifPlays(std::span<const BYTE> data) {
    return BlockWalker(data).Plays();
}
