// The key table's storage: one zero-filled block for the whole run.
#include "layout/keytable.h"

#include "layout/layout_legends.h"
#include "layout/options.h"

#include <cstdlib>
#include <cstring>

KeyTable* keyTable = nullptr;
PanelLayout panelLayout = PANEL_LAYOUT_DEFAULTS;
KeymapOptions keymapOptions = KEYMAP_OPTION_DEFAULTS;

KeyTable* allocateKeyTable()
{
    keyTable = static_cast<KeyTable*>(std::calloc(1, sizeof(KeyTable)));
    return keyTable;
}

void freeKeyTable()
{
    std::free(keyTable);
    keyTable = nullptr;
    resetLayoutLegends();
}

bool resetLayout()
{
    panelLayout = PANEL_LAYOUT_DEFAULTS;
    keymapOptions = KEYMAP_OPTION_DEFAULTS;
    // The kept legends belong to the keys about to be cleared, so they are dropped before the
    // table is refilled.
    resetLayoutLegends();
    if (!keyTable && !allocateKeyTable())
        return false;
    // A table reused from an earlier keymap still holds its keys; clearing it also sets count to
    // 0.
    std::memset(keyTable, 0, sizeof(KeyTable));
    return true;
}
