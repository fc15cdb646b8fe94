// The input module's process-wide state, defined in one place and put back as at start by resetInput.
#include "input/input.h"
#include "input/legends.h"

#include "input/auto_show.h"
#include "input/hover.h"
#include "input/scan.h"
#include "input/words.h"

// 0 or 1: pressKeyCode sets 1 for the Fn code, and releaseFnLayer puts it back to 0 unless a
// Locked key still holds the layer.
int fnLayer = 0;
uint32_t lastPressTime = 0;
// -1 matches no key index, so the next press is never taken as a second tap.
int lastPressKey = -1;
SlideState slideState = {0, SlideDirection::Show};
Press presses[PRESS_SLOTS] = {NO_PRESS, NO_PRESS, NO_PRESS, NO_PRESS, NO_PRESS, NO_PRESS,
                              NO_PRESS, NO_PRESS, NO_PRESS, NO_PRESS, NO_PRESS, NO_PRESS};
KeyRepeat keyRepeat = NO_REPEAT;
HeldCode heldCodes[MAX_KEYS] = {};
bool pointerCaptured = false;
bool slideTimerRunning = false;
Rect fittedScreen = {0, 0, 0, 0};
bool repaintDue[MAX_KEYS] = {};
int exitChoice = -1;

// Every variable goes back to its initializer, then each module clears its own state.
void resetInput()
{
    fnLayer = 0;
    lastPressTime = 0;
    lastPressKey = -1;
    slideState = {0, SlideDirection::Show};
    for (Press& press : presses)
        press = NO_PRESS;
    keyRepeat = NO_REPEAT;
    for (HeldCode& held : heldCodes)
        held = {false, 0, false, 0, 0};
    pointerCaptured = false;
    slideTimerRunning = false;
    fittedScreen = {0, 0, 0, 0};
    for (bool& due : repaintDue)
        due = false;
    // -1 means no Exit key is waiting for its second choice.
    exitChoice = -1;
    resetAutoShow();
    resetHover();
    resetScan();
    resetWords();
    resetLegends();
}
