/*
 * Writes the C source that stores compressed frames: a table of offsets, the code bytes and a
 * decode function that expands one frame. The comment writer and the table writer share the same
 * two helpers, so the size announced in the header matches the arrays that follow. The generated
 * decoder must agree with AppendFrameCode on the meaning of each control byte, so a change to one
 * needs the same change in the other.
 */
#include "document/export/CArrayDecoderSource.h"

#include <cstdint>

#include "document/export/CSourceText.h"
#include "document/io/Archive.h"

namespace {

// 16-bit offsets where the codes allow: two bytes a frame less of flash.
bool NarrowOffsets(const CCodedFrames& coded) {
    // The largest offset is the closing one, equal to the data's size, so 65535 bytes still fit 16
    // bits and 65536 do not.
    return coded.data.size() <= UINT16_MAX;
}

// Zero bytes of code would make an array of no elements, which C does not have.
std::size_t DataLength(const CCodedFrames& coded) {
    return coded.data.empty() ? 1 : coded.data.size();
}

}  // namespace

void WriteCodedComment(CArchive& ar, const std::string& strName, CArrayCompression compression,
                       const CCodedFrames& coded, std::size_t nRawBytes) {
    // Ten frames coded in 500 bytes have 11 offsets of 2 bytes each, which makes 522.
    const std::size_t nCoded =
        DataLength(coded) + coded.offsets.size() * (NarrowOffsets(coded) ? 2 : 4);
    const bool bDelta = compression == CArrayCompression::Delta;
    WriteText(ar, std::string("\n * ") +
                      (bDelta ? "Each frame is coded as its changes from the one before it"
                              : "Each frame is coded as runs of bytes") +
                      ": " + std::to_string(nCoded) + " bytes\n * (" + strName + "_data and " +
                      strName + "_offsets) for " + std::to_string(nRawBytes) +
                      " bytes of raw frames.\n * " + strName + "_decode(frame, i) fills frame (" +
                      strName + "_frame_bytes bytes) with frame i");
    // A delta frame leaves unchanged bytes alone, so the buffer must still hold the frame before
    // it. Runs write every byte and need no earlier frame.
    WriteText(ar, bDelta ? ";\n * call it for i = 0, 1, 2 ... in order on the same buffer "
                           "(frame 0 starts afresh)."
                         : ", in any order.");
}

void WriteCodedFrames(CArchive& ar, const std::string& strName, CArrayCompression compression,
                      const CCodedFrames& coded) {
    WriteText(ar,
              "/* Frame i's code runs from " + strName + "_data[" + strName +
                  "_offsets[i]] to the next frame's.\n"
                  " * Each step is a byte c: below 0x80, copy the next c + 1 bytes; below 0xC0, "
                  "repeat the\n"
                  " * next byte (c & 0x3F) + 2 times; else leave (c & 0x3F) + 1 bytes as they "
                  "are. */\n");
    WriteText(ar, std::string("static const ") + (NarrowOffsets(coded) ? "uint16_t " : "uint32_t ") +
                      strName + "_offsets[" + strName + "_count + 1] = {\n");
    // Eight offsets a line; the last one takes no comma.
    for (std::size_t i = 0; i < coded.offsets.size(); ++i) {
        WriteText(ar, (i % 8 == 0 ? "    " : " ") + std::to_string(coded.offsets[i]) +
                          (i + 1 < coded.offsets.size() ? (i % 8 == 7 ? ",\n" : ",") : "\n"));
    }
    WriteText(ar, "};\n\nstatic const uint8_t " + strName + "_data[" +
                      std::to_string(DataLength(coded)) + "] = {\n");
    CHexBytesWriter hex(ar, "    ", 16);
    for (BYTE b : coded.data)
        hex.Add(b);
    // Matches the length of 1 given by DataLength. The decoder never reads this byte: all offsets
    // are then 0, so each frame's code ends where it begins.
    if (coded.data.empty())
        hex.Add(0);
    hex.Finish();
    WriteText(ar, "};\n\n");

    const std::string p = strName + "_";
    WriteText(ar, "static inline void " + p + "decode(uint8_t *frame, uint32_t i)\n{\n");
    WriteText(ar, "    const uint8_t *p = " + p + "data + " + p + "offsets[i];\n");
    WriteText(ar, "    const uint8_t *const end = " + p + "data + " + p + "offsets[i + 1];\n");
    WriteText(ar, "    unsigned n;\n");
    // Frame 0 was coded against zeros, and its skipped bytes are right only if the buffer is
    // cleared first.
    if (compression == CArrayCompression::Delta) {
        WriteText(ar, "    if (i == 0)\n        for (n = 0; n < " + p +
                          "frame_bytes; ++n)\n            frame[n] = 0;\n");
    }
    // The loop ends when p equals end exactly, so each frame's code must finish on a whole step.
    // As an example, 0x82 0xFF writes four bytes of 0xFF and 0xC1 moves past two bytes without
    // writing them.
    WriteText(ar,
              "    while (p != end) {\n"
              "        const unsigned c = *p++;\n"
              "        if (c < 0x80u) {\n"
              "            for (n = c + 1u; n > 0u; --n)\n"
              "                *frame++ = *p++;\n"
              "        } else if (c < 0xC0u) {\n"
              "            const uint8_t b = *p++;\n"
              "            for (n = (c & 0x3Fu) + 2u; n > 0u; --n)\n"
              "                *frame++ = b;\n"
              "        } else {\n"
              "            frame += (c & 0x3Fu) + 1u;\n"
              "        }\n"
              "    }\n"
              "}\n\n");
}
