/*
 * Loads and saves the onion skin's colours and switches through two tables, each pairing a
 * settings key with a pointer to a COnionOptions member. Reading and writing loop over the same
 * tables, so an entry added to one takes part in both directions.
 */
#include "app/OnionSkinSettings.h"

#include <QColor>
#include <QSettings>

namespace {

struct ColourKey {
    const char* pszKey;
    std::optional<COLORREF> COnionOptions::*pColour;
};
constexpr ColourKey kColours[] = {
    {"OnionSkin/PreviousColour", &COnionOptions::crPrev},
    {"OnionSkin/NextColour", &COnionOptions::crNext},
    {"OnionSkin/FixedColour", &COnionOptions::crFixed},
};

struct SwitchKey {
    const char* pszKey;
    bool COnionOptions::*pSwitch;
};
constexpr SwitchKey kSwitches[] = {
    {"OnionSkin/Fade", &COnionOptions::bFade},
    {"OnionSkin/Loop", &COnionOptions::bLoop},
    {"OnionSkin/OverBlack", &COnionOptions::bOnBlack},
};

}  // namespace

void ReadOnionSkinSettings(const QSettings& settings, COnionOptions& options) {
    for (const ColourKey& key : kColours) {
        // A missing key reads as an empty string, which the length test below turns away.
        const QString strName = settings.value(QString::fromLatin1(key.pszKey)).toString();
        // Only "#rrggbb": a name Qt would also take ("red", "#rgb") is not what this writes.
        if (strName.size() != 7 || !strName.startsWith(QLatin1Char('#')))
            continue;
        const QColor c = QColor::fromString(strName);
        if (c.isValid())
            options.*key.pColour = RGB(c.red(), c.green(), c.blue());
    }
    for (const SwitchKey& key : kSwitches) {
        // An absent key gives an invalid QVariant; without the test, toBool would turn it into
        // false and overwrite the option.
        const QVariant value = settings.value(QString::fromLatin1(key.pszKey));
        if (value.isValid())
            options.*key.pSwitch = value.toBool();
    }
}

void WriteOnionSkinSettings(QSettings& settings, const COnionOptions& options) {
    for (const ColourKey& key : kColours) {
        const std::optional<COLORREF>& cr = options.*key.pColour;
        if (cr) {
            const QColor c(GetRValue(*cr), GetGValue(*cr), GetBValue(*cr));
            // name() gives the seven characters the reader insists on: RGB(255, 128, 0) becomes
            // "#ff8000".
            settings.setValue(QString::fromLatin1(key.pszKey), c.name());
        } else {
            // A colour saved earlier would otherwise come back on the next read.
            settings.remove(QString::fromLatin1(key.pszKey));
        }
    }
    for (const SwitchKey& key : kSwitches)
        settings.setValue(QString::fromLatin1(key.pszKey), options.*key.pSwitch);
}
