/*
 * Holds the key bindings as one flat vector, filled from the default tables and scanned from the
 * front at each lookup. Single-key edits go through AddKey and RemoveKey, and AddKey asks
 * CommandOf first, so a key that another command holds stays there. Save writes just the commands
 * whose keys differ from the defaults. Load goes back to the defaults and lays the stored lists
 * over them, so a command that was not stored takes whatever the defaults are at that time.
 */
#include "app/KeyMap.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

std::vector<AccelEntry> DefaultEntries() {
    std::vector<AccelEntry> entries = AcceleratorTable();
    const std::vector<AccelEntry>& added = AddedAcceleratorTable();
    entries.insert(entries.end(), added.begin(), added.end());
    return entries;
}

const char kGroup[] = "shortcuts";
// Marks a stored character entry: the character "+" is kept as "char:+", which cannot be mistaken
// for the text of a key combination.
const char kCharPrefix[] = "char:";

}  // namespace

CKeyMap::CKeyMap() : m_entries(DefaultEntries()) {}

// The command id is not compared. Once either side has a character, only the characters count, so
// a character entry never equals a key-code entry, whose character is null.
bool CKeyMap::SameKey(const AccelEntry& a, const AccelEntry& b) {
    if (!a.chCharacter.isNull() || !b.chCharacter.isNull())
        return a.chCharacter == b.chCharacter;
    return a.nKey == b.nKey && a.modifiers == b.modifiers;
}

// PortableText does not depend on the user's language, which lets StoredText use the same text for
// the settings.
QString CKeyMap::KeyText(const AccelEntry& key) {
    if (!key.chCharacter.isNull())
        return QString(key.chCharacter);
    return QKeySequence(QKeyCombination(key.modifiers, static_cast<Qt::Key>(key.nKey)))
        .toString(QKeySequence::PortableText);
}

// Takes the first combination only: "Ctrl+K, Ctrl+C" gives Ctrl+K. The id is left 0 for AddKey to
// fill in.
std::optional<AccelEntry> CKeyMap::FromSequence(const QKeySequence& sequence) {
    if (sequence.isEmpty())
        return std::nullopt;
    const QKeyCombination combination = sequence[0];
    // Drops the other modifier bits, such as the keypad's, which would make SameKey tell apart two
    // otherwise equal keys.
    const Qt::KeyboardModifiers modifiers =
        combination.keyboardModifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int nKey = combination.key();
    if (nKey == 0 || nKey == Qt::Key_unknown || nKey == Qt::Key_Shift ||
        nKey == Qt::Key_Control || nKey == Qt::Key_Alt || nKey == Qt::Key_Meta)
        return std::nullopt;
    return AccelEntry{QChar(), nKey, modifiers, 0};
}

std::vector<AccelEntry> CKeyMap::KeysOf(UINT nID) const {
    std::vector<AccelEntry> keys;
    std::copy_if(m_entries.begin(), m_entries.end(), std::back_inserter(keys),
                 [nID](const AccelEntry& e) { return e.nID == nID; });
    return keys;
}

std::optional<UINT> CKeyMap::CommandOf(const AccelEntry& key) const {
    for (const AccelEntry& e : m_entries)
        if (SameKey(e, key))
            return e.nID;
    return std::nullopt;
}

// The conflict check comes before any change, so a refusal leaves the replaced key in place too.
// No value returned means that nID now holds the key, whether it was added or already there.
std::optional<UINT> CKeyMap::AddKey(UINT nID, const AccelEntry& key,
                                    std::optional<AccelEntry> replacing) {
    const std::optional<UINT> nHolder = CommandOf(key);
    if (nHolder && *nHolder != nID)
        return nHolder;
    if (replacing)
        RemoveKey(nID, *replacing);
    // Looked up again because RemoveKey may just have taken this very key away; if nID still holds
    // it, a second entry would be a duplicate.
    if (!CommandOf(key)) {
        AccelEntry entry = key;
        entry.nID = nID;
        m_entries.push_back(entry);
    }
    return std::nullopt;
}

void CKeyMap::RemoveKey(UINT nID, const AccelEntry& key) {
    std::erase_if(m_entries,
                  [&](const AccelEntry& e) { return e.nID == nID && SameKey(e, key); });
}

void CKeyMap::RestoreDefaults() {
    m_entries = DefaultEntries();
}

// Order counts as well as content: a default key removed and added again goes to the end of the
// list.
bool CKeyMap::IsDefault() const {
    const std::vector<AccelEntry> defaults = DefaultEntries();
    return defaults.size() == m_entries.size() &&
           std::equal(defaults.begin(), defaults.end(), m_entries.begin(),
                      [](const AccelEntry& a, const AccelEntry& b) {
                          return a.nID == b.nID && SameKey(a, b);
                      });
}

namespace {

QString StoredText(const AccelEntry& key) {
    return key.chCharacter.isNull() ? CKeyMap::KeyText(key)
                                    : QString::fromLatin1(kCharPrefix) + key.chCharacter;
}

std::optional<AccelEntry> FromStoredText(const QString& text) {
    if (text.startsWith(QLatin1String(kCharPrefix))) {
        const QString ch = text.mid(static_cast<qsizetype>(std::strlen(kCharPrefix)));
        if (ch.size() != 1)
            return std::nullopt;
        return AccelEntry{ch[0], 0, {}, 0};
    }
    return CKeyMap::FromSequence(QKeySequence::fromString(text, QKeySequence::PortableText));
}

}  // namespace

void CKeyMap::Save(QSettings& settings) const {
    // Clears the old choices first, or a command now back at its defaults would keep its stale
    // entry.
    settings.remove(QLatin1String(kGroup));
    const std::vector<AccelEntry> defaults = DefaultEntries();
    // Both lists are needed: a command stripped of its keys appears only in the defaults, one
    // without default keys only in m_entries.
    std::set<UINT> ids;
    for (const std::vector<AccelEntry>* list : {&defaults, &m_entries})
        for (const AccelEntry& e : *list)
            ids.insert(e.nID);
    settings.beginGroup(QLatin1String(kGroup));
    for (UINT nID : ids) {
        const std::vector<AccelEntry> keys = KeysOf(nID);
        std::vector<AccelEntry> defaultKeys;
        std::copy_if(defaults.begin(), defaults.end(), std::back_inserter(defaultKeys),
                     [nID](const AccelEntry& e) { return e.nID == nID; });
        const bool bSame = keys.size() == defaultKeys.size() &&
                           std::equal(keys.begin(), keys.end(), defaultKeys.begin(), SameKey);
        if (bSame)
            continue;
        QStringList texts;
        for (const AccelEntry& key : keys)
            texts << StoredText(key);
        // An empty list is a command whose keys were all taken away.
        settings.setValue(QString::number(nID), texts.isEmpty() ? QStringList{QString()} : texts);
    }
    settings.endGroup();
}

// Works in two passes. If two commands swapped keys, adding in the first pass would be refused
// while the other command still held its default key.
void CKeyMap::Load(QSettings& settings) {
    RestoreDefaults();
    settings.beginGroup(QLatin1String(kGroup));
    const QStringList ids = settings.childKeys();
    // A stored choice replaces the command's keys; a key stored twice, or unreadable, is
    // skipped rather than taken from another command.
    for (const QString& strID : ids) {
        bool bOk = false;
        const UINT nID = strID.toUInt(&bOk);
        if (!bOk)
            continue;
        // KeysOf returns a copy, so RemoveKey can shrink m_entries during this loop.
        for (const AccelEntry& key : KeysOf(nID))
            RemoveKey(nID, key);
    }
    for (const QString& strID : ids) {
        bool bOk = false;
        const UINT nID = strID.toUInt(&bOk);
        if (!bOk)
            continue;
        // The single empty string stored for a command without keys yields no entry here, so the
        // command stays without any.
        for (const QString& text : settings.value(strID).toStringList())
            if (const std::optional<AccelEntry> key = FromStoredText(text))
                AddKey(nID, *key);
    }
    settings.endGroup();
}
