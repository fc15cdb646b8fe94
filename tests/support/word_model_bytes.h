// A word model's file bytes for tests: a few words and how often each is seen, no word pairs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline std::string wordModelBytes(std::vector<std::pair<std::string, int>> words)
{
    std::sort(words.begin(), words.end());
    double total = 0;
    for (const auto& word : words)
        total += word.second;
    std::string bytes = "PlumWrds";
    const auto put32 = [&](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    };
    std::string text;
    for (const auto& word : words)
        text += word.first;
    for (uint32_t value : {1u, static_cast<uint32_t>(words.size()), static_cast<uint32_t>(text.size()), 0u, 0u, 0u})
        put32(value);
    uint32_t end = 0;
    for (const auto& word : words)
        put32(end += static_cast<uint32_t>(word.first.size()));
    for (const auto& word : words) {
        const auto cost = static_cast<uint16_t>(std::lround(-std::log(word.second / total) * 256.0));
        bytes += static_cast<char>(cost & 0xFF);
        bytes += static_cast<char>(cost >> 8);
    }
    return bytes + text;
}
