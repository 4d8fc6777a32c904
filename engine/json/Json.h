#pragma once
// JSON for the engine and the game: nlohmann-json with member order kept.
// Include this only from sources; it is heavy to compile.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vg {

using Json = nlohmann::ordered_json;

namespace json {

// Shortest text that reads back as the same float / double ("0.1", "1e+30").
std::string shortestText(float value);
std::string shortestText(double value);

// A JSON number holding a float so that dumping prints its shortest
// single-precision text (0.1f dumps as 0.1, not 0.10000000149011612).
Json fromFloat(float value);

// Deepest nesting of objects and arrays that tryParse accepts; real files
// stay far below it, and the readers of a tree recurse once per level.
constexpr int kMaxDepth = 512;

// Parses text; false (and a message with the line and column) on a syntax
// error, a number beyond a double, or nesting deeper than kMaxDepth. Never
// throws; out is left untouched on failure.
bool tryParse(std::string_view text, Json& out, std::string* error = nullptr);

// "number", "string", "object", ... for error messages.
const char* typeName(const Json& value);

}  // namespace json
}  // namespace vg
