// A bar field: its value is the last whole number within range; setters and spins clamp.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

#include <vector>

#include "app/NumericField.h"

namespace {

struct Recorder {
    std::vector<int> values;
    explicit Recorder(CNumericField& f) {
        QObject::connect(&f, &CNumericField::valueChanged, [this](int v) { values.push_back(v); });
    }
};

TEST(NumericField, TypedTextOutOfRangeKeepsTheLastValue) {
    CNumericField pen(32807, 61204, 1, 64);
    pen.SetValue(5);
    Recorder r(pen);
    pen.Edit()->setText("70");  // typed: the text stays, the value passed on is the last one
    EXPECT_EQ(pen.Text(), "70");
    EXPECT_EQ(pen.Value(), 5);
    pen.Edit()->setText("abc");
    pen.Edit()->setText("");
    pen.Edit()->setText("64");
    EXPECT_EQ(r.values, (std::vector<int>{5, 5, 5, 64}));
}

TEST(NumericField, SettersClampTheLow16BitsAndSameTextRaisesNothing) {
    CNumericField zoom(32817, 61206, 1, 30);
    Recorder r(zoom);
    zoom.SetValue(31);
    EXPECT_EQ(zoom.Text(), "30");
    zoom.SetValue(30);  // same text: no change handling
    zoom.SetValue(0);
    EXPECT_EQ(zoom.Text(), "1");
    zoom.SetValue(0x10005);  // only the low 16 bits reach the field
    EXPECT_EQ(zoom.Text(), "5");
    zoom.SetValue(0xFFFF);  // -1 as a signed 16-bit number
    EXPECT_EQ(zoom.Text(), "1");
    EXPECT_EQ(r.values, (std::vector<int>{30, 1, 5, 1}));
}

TEST(NumericField, SpinsStopAtTheirBounds) {
    CNumericField eraser(32781, 32782, 1, 64);
    eraser.SetValue(63);
    eraser.Spin()->Up()->click();
    eraser.Spin()->Up()->click();
    EXPECT_EQ(eraser.Text(), "64");
    eraser.SetValue(1);
    Recorder r(eraser);
    eraser.Spin()->Down()->click();  // no wrap-around, and an unchanged text raises nothing
    EXPECT_EQ(eraser.Text(), "1");
    EXPECT_TRUE(r.values.empty());
}

TEST(NumericField, ShowsThousandsWithTheUsersSeparator) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    CNumericField duration(32786, 61205, 0, 32767);
    duration.SetValue(999);
    duration.Spin()->Up()->click();
    EXPECT_EQ(duration.Text(), "1,000");
    EXPECT_EQ(duration.Value(), 1000);
    duration.Edit()->setText("2,500");  // read back with the separator
    EXPECT_EQ(duration.Value(), 2500);
    QLocale::setDefault(previous);
}

TEST(NumericField, OutOfRangeDisplayRaisesNothing) {
    CNumericField duration(32786, 61205, 0, 32767);
    Recorder r(duration);
    duration.ShowOutOfRange(40000);
    EXPECT_EQ(duration.Text(), QLocale().toString(40000));
    EXPECT_TRUE(r.values.empty());
}

}  // namespace
