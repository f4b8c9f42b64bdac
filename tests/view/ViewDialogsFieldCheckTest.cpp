// The dialogs' OK check, as a table of field texts.
#include <gtest/gtest.h>

#include "view/ViewDialogsFieldCheck.h"

namespace {

struct CheckCase {
    const char* text;
    int nMin;
    int nMax;
    FieldCheck expected;
    int nValue;  // the value after the check (starts at -12345)
};

class FieldCheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FieldCheckTable, ParsesAndChecks) {
    const CheckCase& c = GetParam();
    int nValue = -12345;
    EXPECT_EQ(CheckIntField(c.text, c.nMin, c.nMax, nValue), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(nValue, c.nValue) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, FieldCheckTable,
    ::testing::Values(
        // The size bounds of "New".
        CheckCase{"160", 8, 1024, FieldCheck::Ok, 160}, CheckCase{"8", 8, 1024, FieldCheck::Ok, 8},
        CheckCase{"1024", 8, 1024, FieldCheck::Ok, 1024},
        CheckCase{"7", 8, 1024, FieldCheck::OutOfRange, -12345},
        CheckCase{"1025", 8, 1024, FieldCheck::OutOfRange, -12345},
        // The default time of the properties dialog: 0 is a number, but out of range.
        CheckCase{"0", 1, 65535, FieldCheck::OutOfRange, -12345},
        CheckCase{"65535", 1, 65535, FieldCheck::Ok, 65535},
        CheckCase{"65536", 1, 65535, FieldCheck::OutOfRange, -12345},
        // Blanks before and after, signs, leading zeros.
        CheckCase{" \t 12 \t", 1, 30, FieldCheck::Ok, 12},
        CheckCase{"+5", 1, 30, FieldCheck::Ok, 5}, CheckCase{"-5", -10, 10, FieldCheck::Ok, -5},
        CheckCase{"007", 1, 30, FieldCheck::Ok, 7}, CheckCase{"0", 0, 1, FieldCheck::Ok, 0},
        CheckCase{"  0", 0, 1, FieldCheck::Ok, 0},
        CheckCase{"-3", 1, 10, FieldCheck::OutOfRange, -12345},
        // Not numbers: empty, lone sign, zero that does not start with 0, letters, inner blanks.
        CheckCase{"", 1, 10, FieldCheck::NotInteger, -12345},
        CheckCase{"   ", 1, 10, FieldCheck::NotInteger, -12345},
        CheckCase{"-", 1, 10, FieldCheck::NotInteger, -12345},
        CheckCase{"+", 1, 10, FieldCheck::NotInteger, -12345},
        CheckCase{"-0", 0, 10, FieldCheck::NotInteger, -12345},
        CheckCase{"12abc", 1, 100, FieldCheck::NotInteger, -12345},
        CheckCase{"abc", 1, 100, FieldCheck::NotInteger, -12345},
        CheckCase{"1 2", 1, 100, FieldCheck::NotInteger, -12345},
        CheckCase{"0x10", 0, 100, FieldCheck::NotInteger, -12345},
        CheckCase{"- 5", -10, 10, FieldCheck::NotInteger, -12345},
        CheckCase{"5\n", 1, 10, FieldCheck::NotInteger, -12345},
        // Far beyond int: out of range, never wrapped into range.
        CheckCase{"4294967300", 1, 10, FieldCheck::OutOfRange, -12345},
        CheckCase{"-4294967295", -10, 10, FieldCheck::OutOfRange, -12345},
        CheckCase{"99999999999999999999999", 1, 65535, FieldCheck::OutOfRange, -12345}));

TEST(FieldCheckMessage, FillsTheBounds) {
    EXPECT_EQ(FieldCheckMessage(FieldCheck::NotInteger, 8, 1024), "Enter an integer.");
    EXPECT_EQ(FieldCheckMessage(FieldCheck::OutOfRange, 8, 1024),
              "Enter an integer between 8 and 1024.");
    EXPECT_EQ(FieldCheckMessage(FieldCheck::OutOfRange, 1, 65535),
              "Enter an integer between 1 and 65535.");
    EXPECT_EQ(FieldCheckMessage(FieldCheck::Ok, 1, 10), "");
}

}  // namespace
