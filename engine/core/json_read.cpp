#include "engine/core/json_read.h"

#include <fstream>
#include <sstream>

namespace eng {

using nlohmann::json;

namespace {

// The library's own tree builder, with a count of open objects and lists.
class DepthLimitedBuilder {
public:
    explicit DepthLimitedBuilder(json& out) : dom_(out, true) {}
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
    bool string(string_t& v) { return dom_.string(v); }
    bool binary(binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return enter() && dom_.start_object(n); }
    bool key(string_t& v) { return dom_.key(v); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return enter() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
        return dom_.parse_error(at, token, e);
    }

private:
    bool enter() {
        if (++depth_ <= kMaxJsonDepth) return true;
        throw JsonReadError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int depth_ = 0;
};

std::string lineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

json parseJson(std::string_view text, const std::string& source, bool quote) {
    json out;
    DepthLimitedBuilder builder(out);
    try {
        json::sax_parse(text, &builder);
    } catch (const JsonReadError& e) {
        throw JsonReadError(source + ": " + e.what());
    } catch (const json::parse_error& e) {
        throw JsonReadError(source + ": not valid JSON (" + lineAndColumn(text, e.byte) + ")" +
                            (quote ? std::string(": ") + e.what() : std::string()));
    } catch (const json::exception& e) {
        // Numbers too large for a double ("1e999") come as range errors.
        throw JsonReadError(source + ": not valid JSON" + (quote ? std::string(": ") + e.what() : std::string()));
    }
    return out;
}

json readJsonFile(const std::filesystem::path& file, bool quote) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) throw JsonReadError(file.string() + ": is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw JsonReadError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw JsonReadError(file.string() + ": cannot be read");
    return parseJson(text.str(), file.string(), quote);
}

}  // namespace eng
