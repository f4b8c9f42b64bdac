// The two memory limits a user may set in the settings store, group "Limits":
//   MemoryBudgetMiB  the largest animation (frames and canvas images) that is opened or built;
//   HistoryMiB       the bytes the undo history may hold.
// A missing or unusable value keeps the built-in default.
#pragma once

class QSettings;
class CKalvettoView;

void ApplyResourceLimits(const QSettings& settings, CKalvettoView& view);
