// The archive's number and string encodings, and its end-of-file rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/io/Archive.h"

// The values are chosen so that the bytes count up from 1 to 7 only if each number is written
// lowest byte first.
TEST(Archive, NumbersAreLittleEndian) {
    std::vector<BYTE> out;
    CArchive ar(out);
    ar.WriteByte(0x01);
    ar.WriteWord(0x0302);
    ar.WriteDWord(0x07060504);
    EXPECT_EQ(out, (std::vector<BYTE>{1, 2, 3, 4, 5, 6, 7}));
    // Braces are needed here: with parentheses the line would declare a function named in.
    CArchive in{std::span<const BYTE>(out)};
    EXPECT_EQ(in.ReadByte(), 1);
    EXPECT_EQ(in.ReadWord(), 0x0302);
    EXPECT_EQ(in.ReadDWord(), 0x07060504u);
    EXPECT_THROW(in.ReadByte(), CArchiveException);
}

// Lengths up to 254 take one byte; 0xFF then announces a word, and 0xFFFF in that word a double
// word. 65534 already needs the longest form, because 0xFFFE in the word marks UTF-16.
TEST(Archive, StringLengthsTakeTheShortestForm) {
    struct Case {
        std::size_t nLength;
        std::vector<BYTE> prefix;
    };
    for (const Case& c :
         {Case{0, {0x00}}, Case{11, {0x0B}}, Case{254, {0xFE}}, Case{255, {0xFF, 0xFF, 0x00}},
          Case{65533, {0xFF, 0xFD, 0xFF}}, Case{65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
          Case{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}}) {
        const std::string str(c.nLength, 'k');
        std::vector<BYTE> out;
        CArchive ar(out);
        ar.WriteString(str);
        // This must stop the test on a mismatch, since the next check takes the prefix from out by
        // its expected size.
        ASSERT_EQ(out.size(), c.prefix.size() + c.nLength);
        EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + static_cast<long>(c.prefix.size())),
                  c.prefix)
            << c.nLength;
        CArchive in{std::span<const BYTE>(out)};
        EXPECT_EQ(in.ReadString(), str);
        EXPECT_EQ(in.GetBytesLeft(), 0u);
    }
}

TEST(Archive, Utf16StringsBecome8BitCharacters) {
    // 0xFF 0xFFFE marks UTF-16; the length (3 characters) follows in the usual form.
    const std::vector<BYTE> bytes = {0xFF, 0xFE, 0xFF, 0x03, 'K', 0, 0xE9, 0, 0x3A, 0x04};
    CArchive in{std::span<const BYTE>(bytes)};
    // 0xE9 fits in one byte and is kept; 0x043A does not and becomes a question mark.
    EXPECT_EQ(in.ReadString(), "K\xE9?");
    // The marker comes once: a file of nothing but markers is refused, not followed.
    std::vector<BYTE> markers;
    for (int i = 0; i < 100000; ++i)
        markers.insert(markers.end(), {0xFF, 0xFE, 0xFF});
    CArchive bad{std::span<const BYTE>(markers)};
    EXPECT_THROW(bad.ReadString(), CArchiveException);
    // Two markers of three bytes are consumed: the first is accepted, the second stands where the
    // length should be and ends the read.
    EXPECT_EQ(bad.GetBytesLeft(), markers.size() - 6);
}

TEST(Archive, ReadingPastTheEndFailsBeforeReading) {
    // The prefix promises five characters, but only two follow.
    const std::vector<BYTE> bytes = {0x05, 'K', 'A'};
    CArchive in{std::span<const BYTE>(bytes)};
    try {
        in.ReadString();
        FAIL() << "a cut string was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::Cause::EndOfFile);
    }
    // A fresh archive starts at the first byte, so the count left can be compared with all three.
    CArchive again{std::span<const BYTE>(bytes)};
    BYTE buf[4];
    EXPECT_THROW(again.Read(buf, 4), CArchiveException);
    EXPECT_EQ(again.GetBytesLeft(), 3u);  // nothing was consumed
    EXPECT_THROW(again.Skip(4), CArchiveException);
    // Unlike Read and Skip, Peek gives what there is when asked for too much.
    EXPECT_EQ(again.Peek(10).size(), 3u);
}
