/*
 * Parses JSON text in one forward pass by recursive descent, building the library's tree in place.
 * document() asks value() for the root, value() picks a reader by the first character, and
 * object() and array() share items(), which calls back into value() one level deeper. The readers
 * share one cursor, which they never put back on failure, so a scan that has returned false cannot
 * be resumed and leaves its output half built. scanJson turns exceptions into the same false, so
 * its caller has a single failure to handle.
 */
#include "engine/core/json_scan.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace eng {

using nlohmann::json;

namespace {

// Recursive descent over the text. Every failure returns false at once; the
// caller then runs the library's reader for the message.
class Scanner {
public:
    // Keeps pointers into the caller's text, which must outlive the scanner. No terminating zero
    // is needed, since reads are bounded by end_.
    Scanner(std::string_view text, int maxDepth) : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    // Anything but spaces left after the root value fails: "1 2" reads 1, then stops at the 2,
    // short of end_. Empty text fails in value().
    bool document(json& out) {
        space();
        if (!value(out, 0)) return false;
        space();
        return p_ == end_;
    }

private:
    void space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool literal(std::string_view word) {
        // The length is compared first, so the view never reaches past end_. What follows the word
        // is not looked at: "trueX" passes here and fails at whatever the caller expects next.
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    // `depth` counts the objects and lists around this value: the root has 0, and the 1 in "[[1]]"
    // has 2.
    bool value(json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return object(out, depth + 1);
            case '[': return array(out, depth + 1);
            case '"': {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                // Set before the spelling is checked, which is harmless because a failed scan
                // promises nothing about `out`.
                out = true;
                return literal("true");
            case 'f':
                out = false;
                return literal("false");
            case 'n':
                out = nullptr;
                return literal("null");
            default: return number(out);
        }
    }

    // The items of an object or a list, each read by `item`, split by commas and
    // ended by `close`; the opening character is under the cursor.
    template <class Item>
    bool items(char close, int depth, Item item) {
        // Tested before any item is read, so the limit bounds the recursion too: with a limit of
        // 64 the 64th nested container is read and the 65th refused.
        if (depth > maxDepth_) return false;
        ++p_;
        space();
        // An empty container is accepted only here. After a comma the loop goes straight to
        // item(), so "[1,]" fails when value() meets the bracket.
        if (p_ < end_ && *p_ == close) {
            ++p_;
            return true;
        }
        while (true) {
            if (!item()) return false;
            space();
            if (p_ == end_) return false;
            if (*p_ == close) {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            space();
        }
    }

    bool object(json& out, int depth) {
        out = json::object();
        // Refers to storage inside `out`, so `out` must not be assigned again while the members
        // are being read.
        auto& members = out.get_ref<json::object_t&>();
        std::string key;
        return items('}', depth, [&] {
            if (p_ == end_ || *p_ != '"') return false;
            // string() appends, and the key was moved from by the previous member, so it has to be
            // emptied first.
            key.clear();
            if (!string(key)) return false;
            space();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            space();
            // The member goes in as null and its value is then read directly into the tree, with
            // no temporary to move. For {"a":1,"a":2} the second "a" is not added and the scan
            // ends before the 2 is read.
            auto [at, added] = members.emplace(std::move(key), json());
            return added && value(at->second, depth);  // not added: a key given twice
        });
    }

    bool array(json& out, int depth) {
        out = json::array();
        auto& list = out.get_ref<json::array_t&>();
        // The reference from emplace_back stays valid during the nested read, because this list
        // grows again only after value() returns.
        return items(']', depth, [&] { return value(list.emplace_back(), depth); });
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool codeUnit(uint32_t& u) {
        if (end_ - p_ < 4) return false;
        u = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hex(p_[i]);
            if (h < 0) return false;
            u = u << 4 | static_cast<uint32_t>(h);
        }
        p_ += 4;
        return true;
    }

    // Writes one code point as UTF-8. 0xE9 takes the two-byte branch: 0xC0 | 3 is 0xC3 and 0x80 |
    // 0x29 is 0xA9. Surrogate halves must be joined before the call, as nothing here rejects them.
    static void append(std::string& s, uint32_t cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | cp >> 6);
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | cp >> 12);
            s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | cp >> 18);
            s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // One UTF-8 sequence of two to four bytes, as RFC 3629 allows them.
    bool multiByte() {
        // Reads without a bounds check, so each length test below has to stand before the b()
        // calls in its && chain. b(0) relies on string() calling only while text remains.
        const auto b = [&](int i) { return static_cast<unsigned char>(p_[i]); };
        const auto in = [](unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
        const unsigned char c = b(0);
        int n = 0;
        bool ok = false;
        // Lead bytes 0xC0 and 0xC1 could only spell ASCII in two bytes, and 0x80 to 0xBF are
        // continuation bytes. They match no branch, so `ok` stays false.
        if (in(c, 0xC2, 0xDF)) {
            n = 2;
            ok = end_ - p_ >= 2 && in(b(1), 0x80, 0xBF);
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above
            // 0x9F would encode a surrogate half.
            const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
            ok = end_ - p_ >= 3 && in(b(1), lo, hi) && in(b(2), 0x80, 0xBF);
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F
            // would pass U+10FFFF.
            const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
            ok = end_ - p_ >= 4 && in(b(1), lo, hi) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF);
        }
        if (!ok) return false;
        p_ += n;
        return true;
    }

    // Starts on the opening quote and ends past the closing one. Text is added to `out`, so the
    // caller passes it empty.
    bool string(std::string& out) {
        ++p_;  // '"'
        while (true) {
            // A plain stretch at once: printable ASCII and whole UTF-8 sequences.
            const char* from = p_;
            while (p_ < end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
                    ++p_;
                } else if (c >= 0x80) {
                    if (!multiByte()) return false;
                } else {
                    break;
                }
            }
            out.append(from, static_cast<size_t>(p_ - from));
            if (p_ == end_) return false;
            // The cursor now stands on a quote, a backslash or a control character, the only bytes
            // that end the stretch above without failing.
            const char c = *p_++;
            if (c == '"') return true;
            if (c != '\\' || p_ == end_) return false;  // a control character, or a cut escape
            switch (*p_++) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t u = 0;
                    if (!codeUnit(u)) return false;
                    if (u >= 0xDC00 && u <= 0xDFFF) return false;  // a low half alone
                    if (u >= 0xD800 && u <= 0xDBFF) {
                        uint32_t low = 0;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!codeUnit(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        // Each half carries ten bits: D83D then DE00 gives 0x10000 + (0x3D << 10)
                        // + 0x200 = 0x1F600.
                        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    }
                    append(out, u);
                    break;
                }
                default: return false;
            }
        }
    }

    // As the library reads numbers: a whole number is unsigned (or signed with a
    // minus) while it fits 64 bits, else a double, which must be finite.
    bool number(json& out) {
        const char* start = p_;
        bool negative = false, whole = true;
        if (*p_ == '-') {
            negative = true;
            ++p_;
        }
        if (p_ == end_) return false;
        // A leading zero stands alone: "012" leaves the cursor on the 1, which the caller then
        // refuses.
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        } else {
            return false;
        }
        if (p_ < end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        // from_chars reads as strtod does in the C locale, whatever the process's
        // locale; out of range it refuses, and the checked reader decides.
        if (whole) {
            // "-0" is stored as the integer 0, while "-0.0" goes on to the double below and keeps
            // its sign.
            if (negative) {
                int64_t v = 0;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = static_cast<json::number_integer_t>(v);
                    return true;
                }
            } else {
                uint64_t v = 0;
                auto r = std::from_chars(start, p_, v);
                // A whole number too large for 64 bits, such as 18446744073709551616, fails this
                // test and falls through to be read again from `start` as a double.
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = static_cast<json::number_unsigned_t>(v);
                    return true;
                }
            }
        }
        double d = 0;
        auto r = std::from_chars(start, p_, d);
        if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return false;
        out = d;
        return true;
    }

    // The next unread character; p_ never passes end_, and end_ itself is never read.
    const char* p_;
    const char* end_;
    int maxDepth_;
};

}  // namespace

bool scanJson(std::string_view text, json& out, int maxDepth) {
    try {
        return Scanner(text, maxDepth).document(out);
    } catch (const std::exception&) {
        return false;  // out of memory on a huge file: the checked reader says so
    }
}

}  // namespace eng
