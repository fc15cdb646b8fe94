// Loading the word model: every size and order checked, so that prediction can trust what it reads.
#include "predict/word_model.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "predict/predict.h"

// The arrays are used where they lie in the file's bytes and read as native uint32_t and uint16_t
// values, so the host's byte order has to match the file's little-endian layout.
static_assert(std::endian::native == std::endian::little, "the model's arrays are used in place");

namespace {

// The first eight bytes of every model file, compared with memcmp, so no NUL is part of it.
constexpr char MAGIC[8] = {'P', 'l', 'u', 'm', 'W', 'r', 'd', 's'};
constexpr uint32_t VERSION = 1;
// The magic (8 bytes) plus six 32-bit numbers: 8 + 6 * 4 = 32.
constexpr size_t HEADER_BYTES = 32;

// The malloc block that the pointers in `model` point into; it is non-null exactly while a model
// is loaded, which wordModel and wordModelLoaded test.
uint8_t* modelBytes = nullptr;
WordModel model;
// Raised on each successful load and each free of a loaded model, so a holder of an earlier value
// can tell the model changed.
uint32_t generation = 0;

// memcpy reads the four bytes at any alignment; the value comes out in native order, which the
// static_assert requires to be little-endian.
uint32_t read32(const uint8_t* at)
{
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool wordUnit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'';
}

// ASCII only: 'A' to 'Z' move up 32 to lowercase, and every other byte is returned unchanged.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Whether word a sorts before word b by their lowercase.
bool lowerBefore(const char* a, uint32_t aUnits, const char* b, uint32_t bUnits)
{
    // Bytes are compared as unsigned after lowercasing. When one word is a prefix of the other,
    // the shorter sorts first, so "in" comes before "inch". Words equal by lowercase, such as
    // "may" and "May", are not before each other, so wordsFit rejects them as duplicates.
    for (uint32_t i = 0; i < aUnits && i < bUnits; ++i) {
        if (lower(a[i]) != lower(b[i]))
            return static_cast<unsigned char>(lower(a[i])) < static_cast<unsigned char>(lower(b[i]));
    }
    return aUnits < bUnits;
}

bool wordsFit(const WordModel& m, uint32_t textBytes)
{
    uint32_t start = 0;
    for (uint32_t w = 0; w < m.wordCount; ++w) {
        const uint32_t end = m.wordEnd[w];
        // end <= start also rejects empty words and ends that go backwards, which would otherwise
        // make end - start wrap around.
        if (end <= start || end - start > MAX_WORD_UNITS || end > textBytes)
            return false;
        for (uint32_t i = start; i < end; ++i) {
            if (!wordUnit(m.text[i]))
                return false;
        }
        if (w > 0) {
            // Word w - 1 has already passed these checks, so its start and length are sound here.
            const uint32_t before = wordStart(m, w - 1);
            if (!lowerBefore(m.text + before, start - before, m.text + start, end - start))
                return false;
        }
        start = end;
    }
    // The last word must end exactly at the text's end, so no bytes are left over. For example,
    // text "aI" with ends {1, 2} fits, but "Ia" fails because 'a' sorts before 'i'.
    return start == textBytes;
}

bool contextsFit(const WordModel& m, uint32_t successorCount)
{
    uint32_t start = 0;
    for (uint32_t c = 0; c < m.contextCount; ++c) {
        // The test is > rather than >=, so wordCount itself is accepted as the sentence-start
        // context. Each context word must be strictly larger than the one before it.
        if (m.contextWord[c] > m.wordCount || (c > 0 && m.contextWord[c] <= m.contextWord[c - 1]))
            return false;
        const uint32_t end = m.contextEnd[c];
        // Ends may repeat, which gives a context with no successors, but they never go backwards
        // or past S.
        if (end < start || end > successorCount)
            return false;
        for (uint32_t s = start; s < end; ++s) {
            if (m.successorWord[s] >= m.wordCount || (s > start && m.successorWord[s] <= m.successorWord[s - 1]))
                return false;
        }
        start = end;
    }
    return start == successorCount;
}

// The model the bytes make, false when they make none.
bool readModel(const uint8_t* bytes, size_t size, WordModel& m)
{
    // The header is checked first: the size must hold it, the magic must match, the version at
    // byte 8 must be 1, and the number at byte 28 must be 0.
    if (size < HEADER_BYTES || std::memcmp(bytes, MAGIC, sizeof MAGIC) != 0 || read32(bytes + 8) != VERSION ||
        read32(bytes + 28) != 0)
        return false;
    // The counts are widened to 64 bits, so the size sum below cannot overflow: each count is
    // below 2^32 and is multiplied by at most 8.
    const uint64_t words = read32(bytes + 12), textBytes = read32(bytes + 16), contexts = read32(bytes + 20),
                   successors = read32(bytes + 24);
    // The arrays must fill the file exactly. Each word takes 6 bytes (wordEnd 4, unigramCost 2),
    // each context 8, and each successor 6, plus one byte per text byte. For example, W=2, T=2,
    // C=S=0 needs 32+12+2 = 46 bytes.
    if (HEADER_BYTES + 6 * words + 8 * contexts + 6 * successors + textBytes != size)
        return false;
    m.wordCount = static_cast<uint32_t>(words);
    m.contextCount = static_cast<uint32_t>(contexts);
    const uint8_t* at = bytes + HEADER_BYTES;
    // Each call hands out the array at `at` and moves past it, so the order of the calls below
    // must match the file's array order.
    auto take32 = [&at](uint64_t count) {
        auto* array = reinterpret_cast<const uint32_t*>(at);
        at += 4 * count;
        return array;
    };
    auto take16 = [&at](uint64_t count) {
        auto* array = reinterpret_cast<const uint16_t*>(at);
        at += 2 * count;
        return array;
    };
    m.wordEnd = take32(words);
    m.contextWord = take32(contexts);
    m.contextEnd = take32(contexts);
    m.successorWord = take32(successors);
    m.unigramCost = take16(words);
    m.successorCost = take16(successors);
    m.text = reinterpret_cast<const char*>(at);
    // The pointers are set before the checks because the checks read through them. On false, `m`
    // is simply dropped.
    return wordsFit(m, static_cast<uint32_t>(textBytes)) && contextsFit(m, static_cast<uint32_t>(successors));
}

// Takes the bytes (allocated with malloc) as the model when they are one; frees them when not.
WordModelStatus adopt(uint8_t* bytes, size_t size)
{
    WordModel m;
    if (!readModel(bytes, size, m)) {
        std::free(bytes);
        return WordModelStatus::Damaged;
    }
    // The previous model was already freed by both loaders, so only a fully checked model replaces
    // the state.
    modelBytes = bytes;
    model = m;
    ++generation;
    return WordModelStatus::Loaded;
}

} // namespace

const WordModel* wordModel()
{
    return modelBytes ? &model : nullptr;
}

WordModelStatus loadWordModel(const uint8_t* bytes, size_t size)
{
    // Freeing first means any failure below leaves no model.
    freeWordModel();
    if (size > MAX_WORD_MODEL_BYTES)
        return WordModelStatus::TooLarge;
    // One byte more than asked, so that an empty file still gets a block of its own.
    auto* copy = static_cast<uint8_t*>(std::malloc(size + 1));
    if (!copy)
        return WordModelStatus::OutOfMemory;
    // With size 0 memcpy is skipped, so `bytes` is never passed to it. The empty block then fails
    // readModel as Damaged, since it is shorter than the header.
    if (size > 0)
        std::memcpy(copy, bytes, size);
    return adopt(copy, size);
}

WordModelStatus loadWordModelFile(const char16_t* path)
{
    freeWordModel();
    PlatformFile* file = platformOpenFile(path);
    if (!file)
        return WordModelStatus::Missing;
    // Read whole in one block one byte larger than the largest model: a file that fills it is too large.
    auto* bytes = static_cast<uint8_t*>(std::malloc(MAX_WORD_MODEL_BYTES + 1));
    if (!bytes) {
        platformCloseFile(file);
        return WordModelStatus::OutOfMemory;
    }
    size_t size = 0;
    bool readable = true;
    // Each read asks only for the room left in the block. The loop stops at the end of the file,
    // on a read error, or once the extra byte is filled.
    while (size <= MAX_WORD_MODEL_BYTES) {
        size_t got = 0;
        readable = platformReadFile(file, bytes + size, MAX_WORD_MODEL_BYTES + 1 - size, &got);
        if (!readable || got == 0)
            break;
        size += got;
    }
    platformCloseFile(file);
    if (!readable || size > MAX_WORD_MODEL_BYTES) {
        std::free(bytes);
        // A failed read counts as Missing even when some bytes arrived. A size above the limit
        // means the file filled the extra byte.
        return readable ? WordModelStatus::TooLarge : WordModelStatus::Missing;
    }
    // Only what the file holds is kept.
    if (auto* fitted = static_cast<uint8_t*>(std::realloc(bytes, size + 1)))
        bytes = fitted;
    return adopt(bytes, size);
}

uint32_t wordModelGeneration()
{
    return generation;
}

void freeWordModel()
{
    if (!modelBytes)
        return;
    std::free(modelBytes);
    modelBytes = nullptr;
    // The generation is raised only when a model was actually freed.
    ++generation;
}

bool wordModelLoaded()
{
    return modelBytes != nullptr;
}

const char* wordModelProblem(WordModelStatus status)
{
    switch (status) {
    case WordModelStatus::Loaded: return nullptr;
    case WordModelStatus::Missing: return "the file cannot be opened or read";
    case WordModelStatus::Damaged:
        return "the file is not a word model: its header, sizes or word lists do not fit together";
    case WordModelStatus::TooLarge: return "the file is larger than a word model can be (8 MiB)";
    case WordModelStatus::OutOfMemory: return "there is not enough memory to load it";
    }
    // Reached only for a value outside the enumerators.
    return "the file is not a word model";
}
