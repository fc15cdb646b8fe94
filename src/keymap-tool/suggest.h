// plumtide-keymap suggest: the keyboard's word prediction run on text read from a stream.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Reads lines of text entered at the caret from `in` and prints the suggestions after each; see the
// README. `programDirectory` is where english.words is looked for without --words (empty: the
// current directory). Returns the exit code.
int suggestCommand(const std::vector<std::u16string>& args, const std::u16string& programDirectory, std::FILE* in,
                   std::FILE* out, std::FILE* err);
