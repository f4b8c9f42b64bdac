// The keys in force: the accelerator table and our own keys, with the changes the user made in
// "Keyboard shortcuts...", kept in the settings store. A key belongs to one command at most.
#pragma once

#include <QKeySequence>
#include <QString>

#include <optional>
#include <vector>

#include "app/Accelerators.h"

class QSettings;

class CKeyMap {
  public:
    CKeyMap();

    const std::vector<AccelEntry>& Entries() const { return m_entries; }
    // The keys of nID, in table order.
    std::vector<AccelEntry> KeysOf(UINT nID) const;
    // The command a key is bound to.
    std::optional<UINT> CommandOf(const AccelEntry& key) const;
    // Binds key to nID, after nID's own keys; replacing, when given, one of them. Refused (the
    // command that holds the key returned) when another command has it.
    std::optional<UINT> AddKey(UINT nID, const AccelEntry& key,
                               std::optional<AccelEntry> replacing = std::nullopt);
    void RemoveKey(UINT nID, const AccelEntry& key);
    void RestoreDefaults();
    bool IsDefault() const;

    // The commands whose keys differ from the defaults are stored, each as its list of keys.
    void Load(QSettings& settings);
    void Save(QSettings& settings) const;

    static bool SameKey(const AccelEntry& a, const AccelEntry& b);
    // "Ctrl+Shift+Z", or the character of a character entry ("+").
    static QString KeyText(const AccelEntry& key);
    static std::optional<AccelEntry> FromSequence(const QKeySequence& sequence);

  private:
    std::vector<AccelEntry> m_entries;
};
