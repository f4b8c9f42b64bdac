#pragma once
// Message maps: each concern lists the commands it answers, one entry a command or a range of
// ids, and one dispatcher reads the lists. Adding a command is adding its entry.

#include <span>

#include "view/CmdUI.h"

// Whether a command runs when its update handler has just disabled it (as Undo with nothing to
// undo, or Previous on the first frame: the key or the button still sends the id).
enum class RunWhen { Always, Enabled };

template <class T>
struct TCommandEntry {
    // What runs the command: without the id, or with it (for a range, or a handler several
    // entries share).
    struct Run {
        constexpr Run(void (T::*pfn)()) : pfnPlain(pfn) {}
        constexpr Run(void (T::*pfn)(UINT nID)) : pfnWithId(pfn) {}
        void (T::*pfnPlain)() = nullptr;
        void (T::*pfnWithId)(UINT) = nullptr;
    };
    // What says the command's state (the item's id is ui.m_nID); none leaves the item as the
    // shell made it.
    using Update = void (T::*)(CCmdUI& ui);

    constexpr TCommandEntry(UINT nID, Run run, Update update = nullptr,
                            RunWhen when = RunWhen::Always)
        : nFirst(nID), nLast(nID), run(run), update(update), when(when) {}
    constexpr TCommandEntry(UINT nFirstID, UINT nLastID, Run run, Update update = nullptr,
                            RunWhen when = RunWhen::Always)
        : nFirst(nFirstID), nLast(nLastID), run(run), update(update), when(when) {}

    bool Holds(UINT nID) const { return nID >= nFirst && nID <= nLast; }

    UINT nFirst;
    UINT nLast;
    Run run;
    Update update;
    RunWhen when;
};

template <class T>
using TCommandMap = std::span<const TCommandEntry<T>>;

template <class T>
const TCommandEntry<T>* FindCommand(TCommandMap<T> map, UINT nID) {
    for (const TCommandEntry<T>& entry : map) {
        if (entry.Holds(nID))
            return &entry;
    }
    return nullptr;
}

// The entry's update handler on ui; false when the entry has none.
template <class T>
bool UpdateCommand(T& target, const TCommandEntry<T>& entry, CCmdUI& ui) {
    if (entry.update == nullptr)
        return false;
    (target.*entry.update)(ui);
    return true;
}

template <class T>
void RunCommand(T& target, const TCommandEntry<T>& entry, UINT nID) {
    if (entry.when == RunWhen::Enabled) {
        CCmdUI ui(nID);
        if (UpdateCommand(target, entry, ui) && !ui.m_bEnabled)
            return;
    }
    if (entry.run.pfnPlain != nullptr)
        (target.*entry.run.pfnPlain)();
    else
        (target.*entry.run.pfnWithId)(nID);
}
