// The recording fake of the platform seam, linked into unit tests in place of a real platform.
#include "fake/fake_platform.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "keyboards/keyboard_tables.h"
#include "layout/u16text.h"
#include "layout/vkeynames.h"
#include "platform/platform.h"
#include "keyboards/us_english_keys.h"

namespace {

// One file as the fake holds it, either registered by path in the state or copied into each handle
// that platformOpenFile returns, so every handle keeps its own read position and starts reading at
// 0.
struct FakeFile {
    std::string bytes;
    bool unreadable = false;
    size_t position = 0; // reads go on where the last one stopped
};

// Both values are on the unwrapped clock: advanceTo fires a timer while its due time is before the
// target, then adds the interval to schedule the next tick.
struct FakeTimer {
    uint32_t interval = 0;
    uint64_t due = 0;
};

// There is one instance, and reset assigns a fresh one, so these defaults are what every test
// starts from: US English layout, repeat {1, 31}, the pointer button down, recording on, no
// handlers.
struct FakeState {
    std::map<std::u16string, FakeFile> files;
    int outOfMemoryShown = 0;
    int openFiles = 0;

    // Appended only while recording is on; clearCalls empties it without touching any other state.
    std::vector<std::string> calls;
    bool recording = true;
    int windowMoves = 0;
    // Written only when a running timer is stopped or restarted, read by deliverStaleTick, and
    // emptied when the window is destroyed.
    std::map<uint32_t, uint64_t> timerChanged; // when each timer was last stopped or restarted
    std::vector<fake::KeyEvent> keyEvents;
    // Holds each virtual key whose last event was a down; a second down of the same key adds
    // nothing. It also holds the left Ctrl that AltGr adds.
    std::set<uint16_t> held;
    std::vector<fake::CharacterEvent> characterEvents;
    // A set, so two downs of one unit count once and a single up removes it.
    std::set<char16_t> charactersHeld;
    std::map<uint8_t, uint32_t> scanCodes;
    const KeyboardLayout* layout = &usEnglishLayout();
    bool capsLock = false;
    KeyboardRepeatSettings repeat = {1, 31};
    uint64_t now = 0; // the clock without its wrap, so that timers stay in order across it
    std::map<uint32_t, FakeTimer> timers;
    bool captured = false;
    bool leaveWatched = false;
    // Starts down: platformPointerButtonDown reports down until setPointerButton changes it.
    bool pointerButtonDown = true;
    bool destroyed = false;
    fake::TimerHandler timerHandler = nullptr;
    fake::WindowHandler captureLostHandler = nullptr;
    fake::WindowHandler destroyHandler = nullptr;
    fake::FitHandler fitHandler = nullptr;
};

FakeState state;

// Used by platformSendKeyEvent: every down of the first flips capsLock, and while the layout has
// AltGr the third adds the second to held on down and removes it on up.
constexpr uint8_t VK_CAPITAL_KEY = 0x14;
constexpr uint8_t VK_LCONTROL_KEY = 0xA2;
constexpr uint8_t VK_RMENU_KEY = 0xA5;

// The call's text is made only when it is recorded.
template <typename Text>
void record(Text&& text)
{
    if (state.recording)
        state.calls.push_back(text());
}

// Clears the flag before the handler runs, so the loss is reported once per capture even when both
// a release and a destroy reach here, and a handler that releases again does not recurse.
void loseCapture(PlatformWindow* window)
{
    if (!state.captured)
        return;
    state.captured = false;
    if (state.captureLostHandler)
        state.captureLostHandler(window);
}

// The address is the fake window's handle; nothing is stored in it.
char windowTag;

// The only window the fake hands out; onWindow compares against it to mark calls made on any other
// window.
PlatformWindow* const anyWindow = reinterpret_cast<PlatformWindow*>(&windowTag);

// Window calls name the window only when it is not the fake's one, which would be a fault.
std::string onWindow(PlatformWindow* window)
{
    // The empty suffix keeps calls on the fake window in the plain form the header shows, such as
    // "update".
    return window == anyWindow ? "" : " on another window";
}

} // namespace

namespace fake {

void reset()
{
    // Replaces everything, including handlers and the open-file count, so hooks must be set again
    // after each reset.
    state = FakeState{};
}

// Low byte first, then high byte: u'A' (0x0041) gives the two bytes 0x41 and 0x00.
std::string utf16le(std::u16string_view text)
{
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

void addFile(const std::u16string& path, const std::string& bytes)
{
    // Replaces any earlier entry for the same path, and reading starts again from 0.
    state.files[path] = FakeFile{bytes, false};
}

void addUnreadableFile(const std::u16string& path)
{
    // Opening succeeds, but every platformReadFile on the handle returns false.
    state.files[path] = FakeFile{{}, true};
}

int outOfMemoryShown()
{
    return state.outOfMemoryShown;
}

int openFiles()
{
    return state.openFiles;
}

PlatformWindow* window()
{
    return anyWindow;
}

const std::vector<std::string>& calls()
{
    return state.calls;
}

void clearCalls()
{
    state.calls.clear();
}

void recordCalls(bool on)
{
    state.recording = on;
}

int windowMoves()
{
    return state.windowMoves;
}

const std::vector<KeyEvent>& keyEvents()
{
    return state.keyEvents;
}

std::string keyName(uint16_t virtualKey)
{
    // Only codes up to 0xFF are looked up. Others, and codes without a name, print as hex: 0x3C
    // gives "0x3C", 0x100 gives "0x100", which still fits the buffer.
    const char16_t* name = virtualKey <= 0xFF ? virtualKeyName(static_cast<uint8_t>(virtualKey)) : nullptr;
    if (!name) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", virtualKey);
        return hex;
    }
    std::string text = utf16ToUtf8(name);
    // "VK_LSHIFT" becomes "LSHIFT"; a name without the prefix stays as it is.
    return text.starts_with("VK_") ? text.substr(3) : text;
}

std::string unitName(char16_t unit)
{
    // Printable ASCII except space and DEL prints as itself; a space prints as "U+0020".
    if (unit > 0x20 && unit < 0x7F)
        return std::string(1, static_cast<char>(unit));
    char hex[8];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(unit));
    return hex;
}

const std::vector<CharacterEvent>& characterEvents()
{
    return state.characterEvents;
}

int charactersHeld()
{
    return static_cast<int>(state.charactersHeld.size());
}

std::vector<std::string> keysHeld()
{
    std::vector<std::string> names;
    // The set is ordered, so the names come in ascending code order.
    for (uint16_t code : state.held)
        names.push_back(keyName(code));
    return names;
}

void setScanCode(uint8_t virtualKey, uint32_t scanCode)
{
    state.scanCodes[virtualKey] = scanCode;
}

bool setKeyboardLayout(const char* name)
{
    // An unknown name leaves the current layout in place and returns false.
    const KeyboardLayout* layout = findKeyboardLayout(name);
    if (layout)
        state.layout = layout;
    return layout != nullptr;
}

void setCapsLock(bool on)
{
    state.capsLock = on;
}

void setKeyboardRepeat(int32_t delay, int32_t speed)
{
    state.repeat = {delay, speed};
}

void onTimer(TimerHandler handler)
{
    state.timerHandler = handler;
}

void onCaptureLost(WindowHandler handler)
{
    state.captureLostHandler = handler;
}

void onDestroy(WindowHandler handler)
{
    state.destroyHandler = handler;
}

void onFit(FitHandler handler)
{
    state.fitHandler = handler;
}

bool captured()
{
    return state.captured;
}

bool leaveWatched()
{
    return state.leaveWatched;
}

void takeCaptureAway()
{
    loseCapture(anyWindow);
}

void setPointerButton(bool down)
{
    state.pointerButtonDown = down;
}

bool pointerButton()
{
    return state.pointerButtonDown;
}

bool destroyed()
{
    return state.destroyed;
}

uint32_t clock()
{
    return static_cast<uint32_t>(state.now);
}

void advanceTo(uint32_t time)
{
    // The unsigned difference wraps, so a time below the clock moves forward across 2^32: from
    // 0xFFFFFFF0 to 0x10 the unwrapped clock gains 32. Passing the current time moves nothing.
    const uint64_t target = state.now + static_cast<uint32_t>(time - clock());
    // Each round picks the earliest tick strictly before the target, and on a tie the lowest id. A
    // timer of 40 ms started at 1000 fires at 1040 when advancing to 1041, but not when advancing
    // to 1040.
    for (;;) {
        auto next = state.timers.end();
        for (auto it = state.timers.begin(); it != state.timers.end(); ++it) {
            if (it->second.due < target && (next == state.timers.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == state.timers.end())
            break;
        // The clock is set to the tick's time and the next tick is scheduled before the handler
        // runs, so the handler reads the tick's time and can stop or restart the timer.
        state.now = next->second.due;
        next->second.due += next->second.interval;
        if (state.timerHandler)
            state.timerHandler(anyWindow, next->first);
    }
    // No tick remains before the target, so the clock lands exactly on it.
    state.now = target;
}

bool deliverStaleTick(uint32_t id)
{
    auto changed = state.timerChanged.find(id);
    // The stop or restart must be recorded and at most STALE_TICK_MS old: a stop at 1000 still
    // delivers at 1050 but not at 1051. Timers and the call log stay as they are.
    if (changed == state.timerChanged.end() || state.now - changed->second > STALE_TICK_MS)
        return false;
    if (state.timerHandler)
        state.timerHandler(anyWindow, id);
    return true;
}

bool timerRunning(uint32_t id)
{
    return state.timers.contains(id);
}

uint32_t timerInterval(uint32_t id)
{
    auto found = state.timers.find(id);
    // A timer that is not running reports 0.
    return found == state.timers.end() ? 0 : found->second.interval;
}

} // namespace fake

// Registered paths come first. Any other path is read whole from the real file system in 4096-byte
// chunks, and null is returned only when that open fails.
PlatformFile* platformOpenFile(const char16_t* path)
{
    FakeFile file;
    auto found = state.files.find(path);
    if (found != state.files.end()) {
        file = found->second;
    } else {
        std::FILE* real = std::fopen(utf16ToUtf8(path).c_str(), "rb");
        if (!real)
            return nullptr;
        char chunk[4096];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, real)) > 0)
            file.bytes.append(chunk, got);
        std::fclose(real);
    }
    // Counts handles until platformCloseFile, so a test can check that every open was closed.
    ++state.openFiles;
    return reinterpret_cast<PlatformFile*>(new FakeFile(file));
}

bool platformReadFile(PlatformFile* handle, void* buffer, size_t capacity, size_t* bytesRead)
{
    auto* file = reinterpret_cast<FakeFile*>(handle);
    *bytesRead = 0;
    if (file->unreadable)
        return false;
    *bytesRead = std::min(capacity, file->bytes.size() - file->position);
    std::memcpy(buffer, file->bytes.data() + file->position, *bytesRead);
    file->position += *bytesRead;
    return true;
}

bool platformWriteFile(const char16_t* path, const void* data, size_t size)
{
    // Written to the real file system, where a test reads what a tool wrote.
    std::FILE* file = std::fopen(utf16ToUtf8(path).c_str(), "wb");
    if (!file)
        return false;
    // The file is closed even after a short write; a short write or a failed close returns false.
    const bool whole = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && whole;
}

void platformCloseFile(PlatformFile* handle)
{
    // Each close undoes one open: the count drops and the handle's copy is freed.
    --state.openFiles;
    delete reinterpret_cast<FakeFile*>(handle);
}

void platformShowOutOfMemory()
{
    ++state.outOfMemoryShown;
}

void platformSendKeyEvent(uint16_t virtualKey, uint16_t scanCode, uint32_t flags)
{
    // Every event is logged before the held set changes; an up removes the key whether or not it
    // was down.
    const bool up = (flags & KEY_EVENT_UP) != 0;
    state.keyEvents.push_back({virtualKey, scanCode, flags});
    if (up)
        state.held.erase(virtualKey);
    else
        state.held.insert(virtualKey);
    // Every down flips Caps Lock, repeated downs included; ups change nothing.
    if (!up && virtualKey == VK_CAPITAL_KEY)
        state.capsLock = !state.capsLock;
    // The system's own left Ctrl beside AltGr: it goes up with AltGr only while the layout has AltGr.
    if (virtualKey == VK_RMENU_KEY && state.layout->altGr) {
        if (up)
            state.held.erase(VK_LCONTROL_KEY);
        else
            state.held.insert(VK_LCONTROL_KEY);
    }
    record([&] { return std::string((up ? "up " : "down ") + fake::keyName(virtualKey)); });
}

char16_t platformKeyCharacter(uint8_t virtualKey, bool shift)
{
    record([&] { return std::string("character ") + (shift ? "shift " : "") + fake::keyName(virtualKey); });
    // The US layout has its own character table. Other layouts give 0 unless the key yields
    // exactly one unit that is not dead.
    if (state.layout == &usEnglishLayout())
        return usEnglishCharacter(virtualKey, shift);
    char16_t units[2];
    bool dead = false;
    return keyboardKeyText(*state.layout, virtualKey, shift ? LEVEL_SHIFT : 0, units, &dead) == 1 && !dead ? units[0]
                                                                                                           : 0;
}

// A layout asked by its identifier, as the system answers for any layout it has.
const KeyboardLayout& askedLayout(uint32_t layout)
{
    // An identifier the tables do not know falls back to the layout currently set.
    const KeyboardLayout* asked = keyboardLayoutById(layout);
    return asked ? *asked : *state.layout;
}

int platformKeyText(uint32_t layout, uint8_t virtualKey, unsigned levels, char16_t* out, bool* dead)
{
    return keyboardKeyText(askedLayout(layout), virtualKey, levels, out, dead);
}

uint8_t platformVirtualKeyAt(uint32_t layout, uint16_t scanCode)
{
    return keyboardVirtualKeyAt(askedLayout(layout), scanCode);
}

uint32_t platformKeyboardLayout()
{
    return state.layout->id;
}

bool platformKeyDown(uint8_t virtualKey)
{
    return state.held.count(virtualKey) != 0;
}

bool platformCapsLockOn()
{
    return state.capsLock;
}

void platformSendCharacter(char16_t unit, bool up)
{
    bool command = false;
    // True when any of these codes is held, including the left Ctrl that AltGr adds, so a
    // character typed with AltGr counts as one typed with a command key.
    for (int key : {0x11, 0x12, 0x5B, 0x5C, 0xA2, 0xA3, 0xA4, 0xA5})
        command = command || state.held.count(static_cast<uint16_t>(key)) != 0;
    state.characterEvents.push_back({unit, up, command});
    // A repeated down of a unit still down is the same unit held, as a repeat of a key is.
    if (!up)
        state.charactersHeld.insert(unit);
    else
        state.charactersHeld.erase(unit);
    record([&] { return std::string(up ? "char up " : "char ") + fake::unitName(unit); });
}

uint32_t platformScanCode(uint8_t virtualKey)
{
    record([&] { return std::string("scan " + fake::keyName(virtualKey)); });
    auto found = state.scanCodes.find(virtualKey);
    // A key without a set scan code answers 0.
    return found == state.scanCodes.end() ? 0 : found->second;
}

KeyboardRepeatSettings platformKeyboardRepeatSettings()
{
    record([&] { return std::string("repeat settings"); });
    return state.repeat;
}

uint32_t platformMilliseconds()
{
    record([&] { return std::string("clock"); });
    return fake::clock();
}

void platformInvalidateRect(PlatformWindow* window, const Rect& rect)
{
    record([&] {
        return std::string("invalidate " + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                           std::to_string(rect.right) + "," + std::to_string(rect.bottom) + onWindow(window));
    });
}

void platformUpdateWindow(PlatformWindow* window)
{
    record([&] { return std::string("update" + onWindow(window)); });
}

void platformMoveWindow(PlatformWindow* window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint)
{
    // Counts every call, including one that moves the window to where it already is.
    ++state.windowMoves;
    // A window that moves away under the pointer may never report the leave it was asked for.
    state.leaveWatched = false;
    record([&] {
        return std::string("move " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                           std::to_string(height) + (repaint ? "" : " norepaint") + onWindow(window));
    });
}

void platformDestroyWindow(PlatformWindow* window)
{
    record([&] { return std::string("destroy" + onWindow(window)); });
    // The flag is set and the teardown runs while the timers still exist, so the teardown's stop
    // calls are recorded; any timers left afterwards are dropped below.
    state.destroyed = true;
    if (state.destroyHandler)
        state.destroyHandler(window);
    // A destroyed window receives nothing more, not even a tick already queued.
    state.timers.clear();
    state.timerChanged.clear();
    // The capture goes with the window, and its report may come after the teardown.
    loseCapture(window);
}

void platformCapturePointer(PlatformWindow* window)
{
    record([&] { return std::string("capture" + onWindow(window)); });
    // Capturing again while captured reports no loss.
    state.captured = true;
    // The capture ends the system's watch for the pointer's leave.
    state.leaveWatched = false;
}

void platformReleasePointer()
{
    record([&] { return std::string("release capture"); });
    // Reports the loss to the handler synchronously, and only if the pointer was captured.
    loseCapture(anyWindow);
}

void platformTrackPointerLeave(PlatformWindow* window)
{
    record([&] { return std::string("track leave" + onWindow(window)); });
    state.leaveWatched = true;
}

bool platformPointerButtonDown()
{
    return state.pointerButtonDown;
}

void platformStartTimer(PlatformWindow* window, uint32_t id, uint32_t intervalMs, uint32_t toleranceMs)
{
    record([&] {
        return std::string("timer " + std::to_string(id) + " start " + std::to_string(intervalMs) +
                           (toleranceMs ? " ~" + std::to_string(toleranceMs) : "") + onWindow(window));
    });
    // Only a timer that ran can have a tick queued.
    if (state.timers.contains(id))
        state.timerChanged[id] = state.now;
    // A start replaces any earlier schedule and counts from now: started at 1000 with 40 ms, the
    // first tick is due at 1040.
    state.timers[id] = {intervalMs, state.now + intervalMs};
}

void platformStopTimer(PlatformWindow* window, uint32_t id)
{
    record([&] { return std::string("timer " + std::to_string(id) + " stop" + onWindow(window)); });
    // Stopping a timer that is not running is recorded as a call but leaves no stale tick to
    // deliver.
    if (state.timers.erase(id) == 1)
        state.timerChanged[id] = state.now;
}

void platformFitWindowToScreen(PlatformWindow* window, const Rect& screen)
{
    record([&] {
        return std::string("fit " + std::to_string(screen.left) + "," + std::to_string(screen.top) + "," +
                           std::to_string(screen.right) + "," + std::to_string(screen.bottom) + onWindow(window));
    });
    // The handler runs inside this call, after the call has been recorded.
    if (state.fitHandler)
        state.fitHandler(window, screen);
}
