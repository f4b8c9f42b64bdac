// The credit rows of the About box: names, addresses and version lines, kept in this one place.
#pragma once

struct AboutRow {
    const char* name;     // left: what the row credits
    const char* address;  // middle: the link button's caption and the page it opens
    const char* line1;    // right: version or credit line (may be empty)
    const char* line2;    // right, second label of the first row (may be empty)
};

inline constexpr AboutRow kAboutRows[4] = {
    {"Original", "https://kalvetto.example.org/", "Kalvetto,", "the frame by frame editor"},
    {"Linux edition", "https://kalvetto.example.org/linux/", "Kalvetto 1.9.8 EN for Linux", ""},
    {"Contributors", "https://kalvetto.example.org/contributors/", "Kalvetto contributors, 1.9.8",
     ""},
    {"Web site", "https://kalvetto.example.org/news/", "", ""},
};
