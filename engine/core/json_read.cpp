#include "engine/core/json_read.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/json_scan.h"

namespace eng {

using nlohmann::json;

namespace {

// The library's own tree builder, with a count of open objects and lists and
// where each open one sits in the tree: a key given twice would otherwise keep
// the later value without a word, and an object that does not grow with a
// new key has had it before.
class CheckedBuilder {
public:
    explicit CheckedBuilder(json& out) : out_(out), dom_(out, true) {}
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    bool null() { return value() && dom_.null(); }
    bool boolean(bool v) { return value() && dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return value() && dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return value() && dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return value() && dom_.number_float(v, s); }
    bool string(string_t& v) { return value() && dom_.string(v); }
    bool binary(binary_t& v) { return value() && dom_.binary(v); }
    bool start_object(std::size_t n) { return enter(true) && dom_.start_object(n) && placed(); }
    bool key(string_t& v) {
        Open& o = open_.back();
        const std::size_t before = o.node->size();
        o.key = v;
        const bool ok = dom_.key(v);
        if (o.node->size() == before)
            throw JsonReadError("the key '" + v + "' is given twice in the object at " + pointer(open_.size() - 1));
        return ok;
    }
    bool end_object() {
        open_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return enter(false) && dom_.start_array(n) && placed(); }
    bool end_array() {
        open_.pop_back();
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
        return dom_.parse_error(at, token, e);
    }

private:
    struct Open {
        bool object;
        std::size_t items = 0;   // lists: values so far
        std::string key;         // objects: the key being read
        json* node = nullptr;    // the container in the tree (an open one's place does not move)
    };
    bool value() {
        if (!open_.empty() && !open_.back().object) ++open_.back().items;
        return true;
    }
    bool enter(bool object) {
        value();
        if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth))
            throw JsonReadError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        open_.push_back(Open{object, 0, {}, nullptr});
        return true;
    }
    // The container just opened: the root, the last item of its list, or its key's value.
    bool placed() {
        Open& o = open_.back();
        if (open_.size() == 1) {
            o.node = &out_;
        } else {
            Open& parent = open_[open_.size() - 2];
            o.node = parent.object ? &(*parent.node)[parent.key] : &parent.node->back();
        }
        return true;
    }
    // Where the open container `depth` sits, as a JSON pointer ("/objects/2/components/0").
    std::string pointer(std::size_t depth) const {
        std::string out;
        for (std::size_t i = 0; i < depth; ++i) {
            out += '/';
            if (!open_[i].object) {
                out += std::to_string(open_[i].items - 1);
                continue;
            }
            for (char c : open_[i].key) {
                if (c == '~') out += "~0";
                else if (c == '/') out += "~1";
                else out += c;
            }
        }
        return out.empty() ? "the top" : out;
    }
    json& out_;
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<Open> open_;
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
    // Well-formed files take the quick reader; the rest go to the library's for the message.
    json out;
    if (scanJson(text, out, kMaxJsonDepth)) return out;
    return parseJsonByLibrary(text, source, quote);
}

json parseJsonByLibrary(std::string_view text, const std::string& source, bool quote) {
    json out;
    CheckedBuilder builder(out);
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
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw JsonReadError(file.string() + ": cannot be read");
    // Read whole into one string of the file's size: no stream-to-stream copy.
    std::string text;
    const std::streamoff size = in.tellg();
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(text.data(), size);
        if (in.gcount() != size) throw JsonReadError(file.string() + ": cannot be read");
    } else {
        in.seekg(0);
        std::ostringstream rest;  // a file that tells no size (a pipe): read what comes
        rest << in.rdbuf();
        text = rest.str();
    }
    if (in.bad()) throw JsonReadError(file.string() + ": cannot be read");
    return parseJson(text, file.string(), quote);
}

}  // namespace eng
