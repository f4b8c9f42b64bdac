// Prompts and tooltips are split at the first line break of an id's string.
#include <gtest/gtest.h>

#include "app/StringTable.h"

namespace {

struct SplitCase {
    unsigned nID;
    const char* prompt;
    const char* tooltip;
};

TEST(StringTable, SplitsPromptAndTooltip) {
    const SplitCase cases[] = {
        {57600, "Create a new animation", "Create"},
        {57604, "Save the animation under a different name", ""},  // no line break: no tooltip
        {59392, "Toggle toolbox", ""},                             // the "Toolbar" item
        {32777, "Toggle toolbar", "Toggle toolbar"},               // the "Toolbox" item
        {32807, "Change the pen width.", "Width pen"},
        {61204, "Change the pen width", "Pen width"},
        {32836, "Tone 100%", "Tone 100%"},
        {32849, "Tone 18,25%", "Tone 18,25%"},
        {32852, "Tone ~3%", "Tone ~3%"},
        {57619, "Open recently opened animation", ""},
        {32785, "", ""},  // a label's slot: just a line break
        {32808, "", ""},  // a label's slot without a string
        {32823, "", ""},  // the imports and "Insert bitmap" have none
        {148, "", ""},
        {32824, "", ""},
        {32820, "", ""},
        {61207, "", ""},
        {32782, "", ""},
        {32863, "", ""},
        {61233, "", ""},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(CommandPrompt(c.nID).toStdString(), c.prompt) << c.nID;
        EXPECT_EQ(CommandTooltip(c.nID).toStdString(), c.tooltip) << c.nID;
    }
}

}  // namespace
