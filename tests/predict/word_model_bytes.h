// Makes the bytes of a word model file from a few words, for the tests and the fuzzer's seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestWord {
    std::string text; // as written; the list is sorted by lowercase
    uint16_t cost;    // -ln P in 1/256 nats
};

struct TestContext {
    uint32_t word;                                         // index in the words, or their count for a sentence's start
    std::vector<std::pair<uint32_t, uint16_t>> successors; // by increasing word
};

inline std::vector<uint8_t> wordModelBytes(const std::vector<TestWord>& words, const std::vector<TestContext>& contexts)
{
    std::vector<uint8_t> bytes{'P', 'l', 'u', 'm', 'W', 'r', 'd', 's'};
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    std::string text;
    size_t successors = 0;
    for (const TestContext& context : contexts)
        successors += context.successors.size();
    for (const TestWord& word : words)
        text += word.text;
    for (uint32_t header :
         {1u, uint32_t(words.size()), uint32_t(text.size()), uint32_t(contexts.size()), uint32_t(successors), 0u})
        put(header, 4);
    size_t end = 0;
    for (const TestWord& word : words)
        put(uint32_t(end += word.text.size()), 4);
    for (const TestContext& context : contexts)
        put(context.word, 4);
    end = 0;
    for (const TestContext& context : contexts)
        put(uint32_t(end += context.successors.size()), 4);
    for (const TestContext& context : contexts)
        for (const auto& successor : context.successors)
            put(successor.first, 4);
    for (const TestWord& word : words)
        put(word.cost, 2);
    for (const TestContext& context : contexts)
        for (const auto& successor : context.successors)
            put(successor.second, 2);
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}
