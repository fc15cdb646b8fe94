// Word keys on Windows: the model loaded after the first paint, and the watch that makes them forget.
#include "app/app_win32.h"

#include "app/keymap_path.h"
#include "input/words.h"
#include "layout/options.h"
#include "platform/window_win32.h"
#include "predict/predict.h"

void loadWords(HWND window)
{
    char16_t path[PATH_UNITS + 1] = {};
    GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(path), PATH_UNITS);
    buildKeymapPath(path, PATH_UNITS, keymapOptions.wordsNamed ? keymapOptions.wordsFile : DEFAULT_WORDS_FILE);
    // Without a model the word keys stay blank; the keyboard types as ever.
    loadWordModelFile(path);
    setLearning(keymapOptions.learn);
    startWordWatch(window);
}
