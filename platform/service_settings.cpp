/*
 * Turns settings text into a ServiceSettings, strictly. load() reads the file and passes its text
 * to parse(), which walks the document with one ObjectReader per object; each reader notes the
 * keys asked of it, and rejectUnknown() then refuses the rest. Absent fields keep their defaults,
 * while a wrong type, range or key throws ServiceSettingsError. Relative paths are anchored last.
 * describe() goes the other way and writes the settings out with the key masked.
 */
#include "platform/service_settings.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/json_read.h"
#include "platform/address_fetcher.h"

namespace platform {
namespace {

using nlohmann::json;

// Reads one JSON object strictly: every key must be known, every value of
// the right type and range; an error names the file and the dotted field.
class ObjectReader {
public:
    // Only a reference to `object` is kept, so the parsed document must outlive the reader.
    ObjectReader(const json& object, std::string source, std::string prefix)
        : object_(object), source_(std::move(source)), prefix_(std::move(prefix)) {}

    // With prefix "ads.appOpen." and key "duration" the message names 'ads.appOpen.duration'. As
    // this never returns, callers can use the value right after their check.
    [[noreturn]] void fail(const std::string& key, const std::string& problem) const {
        throw ServiceSettingsError(source_ + ": field '" + prefix_ + key + "' " + problem);
    }

    // Asking is what makes a key known, even when it is absent, so each optional field must pass
    // through here before rejectUnknown(). An explicit null counts as present and then fails the
    // caller's type check.
    const json* find(const std::string& key) {
        known_.insert(key);
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    void boolean(const std::string& key, bool& out) {
        if (const json* v = find(key)) {
            if (!v->is_boolean()) fail(key, "must be true or false");
            out = v->get<bool>();
        }
    }

    void seconds(const std::string& key, double& out, bool positive = false) {
        if (const json* v = find(key)) {
            // Past eleven days a wait is a mistake, and its time in milliseconds would overflow.
            if (!v->is_number() || !(std::fabs(v->get<double>()) <= 1e6))
                fail(key, "must be a number of seconds up to 1000000");
            const double d = v->get<double>();
            // With `positive` a 0 is refused; without it 0 passes and -0.5 does not.
            if (positive ? d <= 0 : d < 0) fail(key, positive ? "must be more than 0" : "must not be negative");
            out = d;
        }
    }

    void count(const std::string& key, int& out) {
        if (const json* v = find(key)) {
            // A number written as 2.0 is floating point to the JSON library and is refused. The
            // range is tested as long long, so the later narrowing to int cannot overflow.
            if (!v->is_number_integer() || v->get<long long>() < 0 || v->get<long long>() > 1000000) {
                fail(key, "must be a whole number from 0");
            }
            out = v->get<int>();
        }
    }

    void text(const std::string& key, std::string& out) {
        if (const json* v = find(key)) {
            if (!v->is_string()) fail(key, "must be text");
            out = v->get<std::string>();
        }
    }

    void textList(const std::string& key, std::vector<std::string>& out) {
        if (const json* v = find(key)) {
            if (!v->is_array()) fail(key, "must be a list of texts");
            // The file's list replaces the default one instead of extending it, so an empty array
            // leaves no entries.
            out.clear();
            for (const json& item : *v) {
                if (!item.is_string()) fail(key, "must be a list of texts");
                out.push_back(item.get<std::string>());
            }
        }
    }

    /// The nested object at `key`, or null when absent.
    const json* object(const std::string& key) {
        const json* v = find(key);
        if (v && !v->is_object()) fail(key, "must be an object");
        return v;
    }

    // The child lengthens the prefix, "ads." and "banner" giving "ads.banner.", and starts with no
    // known keys, so it needs its own rejectUnknown() call.
    ObjectReader nested(const json& object, const std::string& key) const {
        return ObjectReader(object, source_, prefix_ + key + ".");
    }

    /// Call last: a key nobody asked for is a typo or a stale field.
    void rejectUnknown() const {
        for (const auto& [key, value] : object_.items()) {
            if (!known_.count(key)) {
                throw ServiceSettingsError(source_ + ": unknown field '" + prefix_ + key + "'");
            }
        }
    }

private:
    const json& object_;
    std::string source_;
    std::string prefix_;
    std::set<std::string> known_;
};

// For the banner `fullscreen` is false: showFailures and duration are never asked for, so
// rejectUnknown() refuses them there.
void readNetwork(ObjectReader& reader, AdNetworkSettings& out, bool fullscreen) {
    reader.boolean("fill", out.fill);
    reader.seconds("loadLatency", out.loadLatency);
    reader.count("loadFailures", out.loadFailures);
    if (fullscreen) {
        reader.count("showFailures", out.showFailures);
        reader.seconds("duration", out.duration, true);
    }
    if (const json* v = reader.find("revenue")) {
        // Unlike the waits, revenue has no upper limit, and 0 is accepted.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0) {
            reader.fail("revenue", "must be a number of dollars, not negative");
        }
        out.revenue = v->get<double>();
    }
    reader.rejectUnknown();
}

void readAds(ObjectReader& reader, ServiceSettings& s) {
    struct Kind {
        const char* key;
        // A reference into `s`, so readNetwork() fills the real settings in place.
        AdNetworkSettings& settings;
        bool fullscreen;
    };
    for (const Kind& k : {Kind{"interstitial", s.interstitial, true}, Kind{"rewardedVideo", s.rewardedVideo, true},
                          Kind{"banner", s.banner, false}, Kind{"appOpen", s.appOpen, true}}) {
        if (const json* o = reader.object(k.key)) {
            ObjectReader nested = reader.nested(*o, k.key);
            readNetwork(nested, k.settings, k.fullscreen);
        }
    }
    // An absent key leaves the Secret empty, but an explicit empty text is refused, as it is not 9
    // characters long.
    if (const json* v = reader.find("mediationAppKey")) {
        // The message never repeats the value: it is a secret even when wrong.
        if (!v->is_string() || !isValidMediationKey(v->get<std::string>())) {
            reader.fail("mediationAppKey", "must be 9 hexadecimal characters");
        }
        s.mediationAppKey = Secret(v->get<std::string>());
    }
    reader.text("appOpenAdUnitId", s.appOpenAdUnitId);
    // The default is not empty, so this fires only when the file itself gives an empty text.
    if (s.appOpenAdUnitId.empty()) reader.fail("appOpenAdUnitId", "must not be empty");
    reader.rejectUnknown();
}

void readConsent(ObjectReader& reader, ConsentSettings& c) {
    reader.boolean("required", c.required);
    reader.boolean("updateFails", c.updateFails);
    reader.seconds("updateLatency", c.updateLatency);
    reader.seconds("formSeconds", c.formSeconds, true);
    reader.textList("testDevices", c.testDevices);
    // Starting from the current value's text lets an absent field pass through the loop below and
    // match itself.
    std::string geography = toString(c.debugGeography);
    reader.text("debugGeography", geography);
    bool known = false;
    for (DebugGeography g : {DebugGeography::Disabled, DebugGeography::Eea, DebugGeography::NotEea}) {
        if (geography == toString(g)) {
            c.debugGeography = g;
            known = true;
        }
    }
    if (!known) reader.fail("debugGeography", "must be \"disabled\", \"eea\" or \"notEea\"");
    reader.rejectUnknown();
}

// With base "content/settings", "../values.json" becomes "content/values.json". The path is tidied
// as text only, without looking at the disk. Empty text must stay empty, because
// remoteSettingsAddress() reads it as "not set".
std::string resolve(const std::filesystem::path& baseDir, const std::string& address) {
    if (address.empty() || isHttpAddress(address)) return address;
    const std::filesystem::path p(address);
    return p.is_absolute() || baseDir.empty() ? address : (baseDir / p).lexically_normal().string();
}

}  // namespace

bool isValidMediationKey(const std::string& key) {
    if (key.size() != 9) return false;
    // Unsigned, because std::isxdigit is undefined for the negative values a plain char may hold.
    for (unsigned char c : key) {
        if (!std::isxdigit(c)) return false;
    }
    return true;
}

ServiceSettings ServiceSettings::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ServiceSettingsError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // A file named without a folder gives an empty base, and resolve() then leaves relative paths
    // as written.
    return parse(text.str(), file.string(), file.parent_path());
}

ServiceSettings ServiceSettings::parse(const std::string& text, const std::string& source,
                                       const std::filesystem::path& baseDir) {
    json doc;
    try {
        // Only the place: the parser's own message quotes the text, which may be the key.
        doc = eng::parseJson(text, source, /*quote=*/false);
    } catch (const eng::JsonReadError& e) {
        // Rethrown as the settings' own type, so callers handle malformed text and bad fields
        // alike.
        throw ServiceSettingsError(e.what());
    }
    // ObjectReader looks keys up by name, so an array or a bare value is turned away first.
    if (!doc.is_object()) throw ServiceSettingsError(source + ": must hold one JSON object");

    ServiceSettings s;
    ObjectReader root(doc, source, "");
    if (const json* o = root.object("ads")) {
        ObjectReader r = root.nested(*o, "ads");
        readAds(r, s);
    }
    if (const json* o = root.object("consent")) {
        ObjectReader r = root.nested(*o, "consent");
        readConsent(r, s.consent);
    }
    if (const json* o = root.object("analytics")) {
        ObjectReader r = root.nested(*o, "analytics");
        r.boolean("available", s.analytics.available);
        r.seconds("dependencyCheckLatency", s.analytics.dependencyCheckLatency);
        r.rejectUnknown();
    }
    if (const json* o = root.object("remoteSettings")) {
        ObjectReader r = root.nested(*o, "remoteSettings");
        r.text("address", s.remoteSettings.address);
        r.text("valuesFile", s.remoteSettings.valuesFile);
        r.rejectUnknown();
    }
    root.text("probeAddress", s.probeAddress);
    if (s.probeAddress.empty()) root.fail("probeAddress", "must not be empty");
    root.seconds("networkTimeout", s.networkTimeout, true);
    if (const json* o = root.object("store")) {
        ObjectReader r = root.nested(*o, "store");
        r.text("packageId", s.packageId);
        r.text("pageLink", s.storePageLink);
        // Must come before the link test: an empty identifier is found in any text, so that test
        // would pass.
        if (s.packageId.empty()) r.fail("packageId", "must not be empty");
        // The two fields must agree: changing packageId alone fails, since the default link still
        // carries the default identifier.
        if (s.storePageLink.find(s.packageId) == std::string::npos) {
            r.fail("pageLink", "must carry the package identifier \"" + s.packageId + "\"");
        }
        r.rejectUnknown();
    }
    // Comes after the last root field is asked for; any earlier, it would report valid keys as
    // unknown.
    root.rejectUnknown();

    // Done for defaults too: both remote sources are empty unless set, and stay so.
    s.remoteSettings.address = resolve(baseDir, s.remoteSettings.address);
    s.remoteSettings.valuesFile = resolve(baseDir, s.remoteSettings.valuesFile);
    s.probeAddress = resolve(baseDir, s.probeAddress);
    return s;
}

// `address` wins when both are set; with neither, the result is empty. The reference points into
// this object, so it must not outlive it.
const std::string& ServiceSettings::remoteSettingsAddress() const {
    return remoteSettings.address.empty() ? remoteSettings.valuesFile : remoteSettings.address;
}

// Meant for reading, not for parse(), which would refuse the masked or empty key and the banner's
// showFailures and duration.
std::string ServiceSettings::describe() const {
    auto network = [](const AdNetworkSettings& n) {
        // A list made up of pairs that start with a text becomes a JSON object; one lone value
        // among them would turn it into an array.
        return json{{"fill", n.fill},         {"loadLatency", n.loadLatency}, {"loadFailures", n.loadFailures},
                    {"showFailures", n.showFailures}, {"duration", n.duration},     {"revenue", n.revenue}};
    };
    json doc;
    doc["ads"] = {{"interstitial", network(interstitial)},
                  {"rewardedVideo", network(rewardedVideo)},
                  {"banner", network(banner)},
                  {"appOpen", network(appOpen)},
                  {"mediationAppKey", mediationAppKey.empty() ? "" : Secret::kRedacted},
                  {"appOpenAdUnitId", appOpenAdUnitId}};
    doc["consent"] = {{"required", consent.required},
                      {"updateFails", consent.updateFails},
                      {"updateLatency", consent.updateLatency},
                      {"formSeconds", consent.formSeconds},
                      {"testDevices", consent.testDevices},
                      {"debugGeography", toString(consent.debugGeography)}};
    doc["analytics"] = {{"available", analytics.available},
                        {"dependencyCheckLatency", analytics.dependencyCheckLatency}};
    doc["remoteSettings"] = {{"address", remoteSettings.address}, {"valuesFile", remoteSettings.valuesFile}};
    doc["probeAddress"] = probeAddress;
    doc["networkTimeout"] = networkTimeout;
    doc["store"] = {{"packageId", packageId}, {"pageLink", storePageLink}};
    // Without an indent the result is a single line, and nlohmann::json sorts keys by name, not in
    // the order given above.
    return doc.dump();
}

}  // namespace platform
