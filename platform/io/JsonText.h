#pragma once
// The JSON of files from outside the program (content, sprite sheets, bindings, the build's
// index, the bot's skills). Lists and objects nested deeper than kJsonDepthLimit are refused as
// the text is parsed: copying, comparing or printing a value walks it by recursion, so a file
// of a million '[' would otherwise overflow the stack wherever it was next copied. The game's
// own files nest at most 12 deep.
#include <nlohmann/json.hpp>
#include <string>

namespace draug {

constexpr int kJsonDepthLimit = 64;

// Parses `text` into `out` (comments allowed if `comments`). False on failure, with `error`
// "bad JSON: ..." or "refused, lists and objects nested more than 64 deep", for the caller to
// put after the file's name.
bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string& error, bool comments = true);

}  // namespace draug
