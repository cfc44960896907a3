#include "io/JsonText.h"

namespace draug {

namespace {

using nlohmann::json;

// The parser's own builder of the value, which keeps its nesting on the heap, told of every
// list and object as it opens: the one past the limit stops the parse there.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    using json_sax_dom_parser::json_sax_dom_parser;
    bool start_object(std::size_t size) { return Open() && json_sax_dom_parser::start_object(size); }
    bool start_array(std::size_t size) { return Open() && json_sax_dom_parser::start_array(size); }
    bool end_object() { return Close() && json_sax_dom_parser::end_object(); }
    bool end_array() { return Close() && json_sax_dom_parser::end_array(); }

private:
    bool Open() { return ++depth_ <= kJsonDepthLimit; }
    bool Close() {
        --depth_;
        return true;
    }
    int depth_ = 0;
};

}  // namespace

bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string& error, bool comments) {
    json parsed;
    try {
        DepthLimitedBuilder builder(parsed, /*allow_exceptions=*/true);
        // With exceptions allowed, a parse that returns false is one the builder stopped.
        if (json::sax_parse(text, &builder, json::input_format_t::json, /*strict=*/true, comments)) {
            out = std::move(parsed);
            return true;
        }
        error = "refused, lists and objects nested more than " + std::to_string(kJsonDepthLimit) + " deep";
    } catch (const json::exception& e) {
        // parse_error, and out_of_range for a number no double holds (1e999).
        error = std::string("bad JSON: ") + e.what();
    }
    out = nullptr;
    return false;
}

}  // namespace draug
