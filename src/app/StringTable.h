// The string resource of each command id: the status prompt, then after "\n" the tooltip.
#pragma once

#include <QString>

// The whole string of an id; empty when the id has none.
QString CommandString(unsigned nID);
// The text before the first line break: the prompt pane 0 shows while the id is pointed at.
QString CommandPrompt(unsigned nID);
// The text after the first line break; empty when the string has no line break.
QString CommandTooltip(unsigned nID);

// Idle text of the message pane.
inline constexpr const char* kIdleText = "Ready";
// The application title: caption of its message boxes.
inline constexpr const char* kAppTitle = "Kalvetto";
// Window title field of the document template.
inline constexpr const char* kWindowTitle = "Kalvetto 1.9.8 EN";
