// Legends from the keyboard layout in use, written again when the layout or the panel's level changes.
#include "input/legends.h"

#include "input/input.h"
#include "input/words.h"
#include "layout/keytable.h"
#include "layout/layout_legends.h"
#include "layout/options.h"

namespace {

// What the legends were last written for.
struct LegendsShown {
    // Without this flag, the first refresh under a layout and levels that both equal the
    // zero-initialised fields would be skipped.
    bool written;
    uint32_t layout;
    unsigned levels;
};

LegendsShown shown = {};

// A left Alt counts for no level here, because modifierOf gives it MODIFIER_ALT without
// MODIFIER_RIGHT_ALT; only right Alt (0xA5) counts as AltGr.
unsigned panelLevels()
{
    const unsigned held = heldModifiers();
    unsigned levels = 0;
    if (held & MODIFIER_SHIFT)
        levels |= LEVEL_SHIFT;
    if (held & MODIFIER_RIGHT_ALT)
        levels |= LEVEL_ALTGR;
    if (platformCapsLockOn())
        levels |= LEVEL_CAPS_LOCK;
    return levels;
}

} // namespace

void refreshLayoutLegends(PlatformWindow* window)
{
    if (keymapOptions.legends != LegendSource::Layout || !keyTable)
        return;
    const uint32_t layout = platformKeyboardLayout();
    const unsigned levels = panelLevels();
    if (shown.written && shown.layout == layout && shown.levels == levels)
        return;
    bool changed[MAX_KEYS] = {};
    // If writing fails, shown is left unchanged, so the next call tries again.
    if (!writeLayoutLegends({nullptr, layout, platformKeyText, platformVirtualKeyAt}, levels, changed))
        return;
    shown = {true, layout, levels};
    for (int i = 0; window && i < keyTable->count; ++i) {
        if (changed[i])
            platformInvalidateRect(window, keyTable->keys[i].bounds);
    }
}

void refreshKeyLegends(PlatformWindow* window)
{
    refreshLayoutLegends(window);
    refreshWordKeys(window);
}

// With written false, the next refresh writes the legends whatever the layout and level are.
void resetLegends()
{
    shown = {};
}
