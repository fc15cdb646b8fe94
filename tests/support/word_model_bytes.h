// Makes the bytes of a word model file from a few words (and word pairs), for the tests and the press fuzzer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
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

// A model of single words, each with how often it is seen, as a file's bytes.
inline std::string wordModelBytes(std::vector<std::pair<std::string, int>> counts)
{
    std::sort(counts.begin(), counts.end());
    double total = 0;
    for (const auto& count : counts)
        total += count.second;
    std::vector<TestWord> words;
    for (const auto& [text, seen] : counts)
        words.push_back({text, static_cast<uint16_t>(std::lround(-std::log(seen / total) * 256.0))});
    const std::vector<uint8_t> bytes = wordModelBytes(words, {});
    return {bytes.begin(), bytes.end()};
}
