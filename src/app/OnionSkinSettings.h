#pragma once
// The onion skin's options in the settings store, under "OnionSkin/". A colour the user never
// chose is not stored, so that it keeps following the overlay strength's tint.

#include "view/OnionSkin.h"

class QSettings;

// Takes what the store holds; a missing or unreadable value leaves its option as it was.
void ReadOnionSkinSettings(const QSettings& settings, COnionOptions& options);
void WriteOnionSkinSettings(QSettings& settings, const COnionOptions& options);
