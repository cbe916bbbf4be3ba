#include "engine/prefs/prefs_store.h"

#include "engine/log/log.h"
#include "engine/math/float_chars.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// JSON numbers are doubles. Writing the shortest digits that name the float
// keeps the file readable ("0.7", not "0.699999988079071"). A rare few floats
// (7.038531e-26 is one) have shortest digits that, read as a double and then
// narrowed, land on a neighbour; those are written in full instead.
// std::bit_cast, which not every standard library has yet.
std::uint32_t FloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double EncodeFloat(float value) {
    char buf[64];
    const auto shortest = FloatToChars(buf, buf + sizeof buf, value);
    double d = 0.0;
    const auto parsed = CharsToDouble(buf, shortest.ptr, d);
    if (shortest.ec == std::errc() && parsed.ec == std::errc() &&
        FloatBits(static_cast<float>(d)) == FloatBits(value)) {
        return d;
    }
    return static_cast<double>(value);
}

struct Decoded {
    std::optional<std::variant<int, float, std::string>> value;
    std::string problem;
};

Decoded Problem(std::string text) { return {std::nullopt, std::move(text)}; }

Decoded DecodeEntry(const json& entry) {
    if (!entry.is_object()) return Problem("it is not an object");
    const auto i = entry.find("int");
    const auto f = entry.find("float");
    const auto s = entry.find("string");
    const int kinds = (i != entry.end()) + (f != entry.end()) + (s != entry.end());
    if (kinds != 1) return Problem("it needs exactly one of \"int\", \"float\" or \"string\"");

    if (i != entry.end()) {
        constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        if (i->is_number_unsigned()) {
            const auto u = i->get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(kMax)) return {static_cast<int>(u), {}};
        } else if (i->is_number_integer()) {
            const auto n = i->get<std::int64_t>();
            if (n >= kMin && n <= kMax) return {static_cast<int>(n), {}};
        } else {
            return Problem("its \"int\" is not a whole number");
        }
        return Problem("its \"int\" does not fit in 32 bits");
    }
    if (f != entry.end()) {
        if (!f->is_number()) return Problem("its \"float\" is not a number");
        const double d = f->get<double>();
        // Anything below the midpoint between FLT_MAX and 2^128 rounds to a
        // finite float; that includes "3.4028235e+38", the spelling of FLT_MAX.
        // Checked before the cast, as narrowing an out-of-range double is undefined.
        constexpr double kLimit = 0x1.ffffffp127;
        if (!(std::fabs(d) < kLimit)) {
            return Problem("its \"float\" is out of range");
        }
        return {static_cast<float>(d), {}};
    }
    if (!s->is_string()) return Problem("its \"string\" is not a string");
    return {s->get<std::string>(), {}};
}

// Reads the whole file, or says why it could not.
std::optional<std::string> ReadWhole(const fs::path& path, std::string& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::generic_category().message(errno);
    char buf[16384];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) out.append(buf, n);
    const int err = errno;
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::generic_category().message(err);
    return std::nullopt;
}

// Why the file as a whole cannot be used, or nothing if it can.
std::optional<std::string> CheckShape(const std::string& text, json& doc) {
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // a parse error, or a number too big for any type
        std::string what = e.what();
        // Drop nlohmann's "[json.exception.parse_error.101] " tag; players do not need it.
        if (const auto end = what.find("] "); what.starts_with("[") && end != std::string::npos) what.erase(0, end + 2);
        return "it is not valid JSON (" + what + ")";
    }
    if (!doc.is_object()) return std::string("its top level is not a JSON object");
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer() || *format != PrefsStore::kFormat) {
        return fmt::format("it does not say \"format\": {}", PrefsStore::kFormat);
    }
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return std::string("its \"values\" is not a JSON object");
    return std::nullopt;
}

// Finds the first free prefs.json.corrupt[-N] name and moves the file there,
// so an earlier moved-aside file is never overwritten.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    for (int n = 1; n < 10000; ++n) {
        fs::path dest = file;
        dest += n == 1 ? std::string(".corrupt") : ".corrupt-" + std::to_string(n);
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(dest, ec);
        if (st.type() != fs::file_type::not_found) continue;
        fs::rename(file, dest, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        return dest;
    }
    error = "too many moved-aside files already";
    return std::nullopt;
}

}  // namespace

PrefsStore PrefsStore::Open(fs::path directory) {
    PrefsStore store;
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (!ec && !fs::is_directory(directory, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (!ec && ::access(directory.c_str(), W_OK) != 0) ec = std::error_code(errno, std::generic_category());
    if (ec) {
        Log::Error("Cannot use the settings folder {0} ({1}); going on with default settings, which will not be "
                   "saved this session.",
                   directory.string(), ec.message());
        return store;
    }
    store.file_ = directory / kFileName;
    // Only a save that died before its rename leaves this; the real file still
    // holds the last complete save.
    fs::remove(AtomicTempPath(store.file_), ec);
    store.Load();
    return store;
}

PrefsStore PrefsStore::InMemory() { return PrefsStore(); }

void PrefsStore::Load() {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(file_, ec);
    if (st.type() == fs::file_type::not_found) return;

    std::string text;
    json doc;
    std::optional<std::string> why;
    if (auto err = ReadWhole(file_, text)) {
        why = "it could not be read (" + *err + ")";
    } else {
        why = CheckShape(text, doc);
    }
    if (why) {
        std::string move_error;
        if (const auto dest = MoveAside(file_, move_error)) {
            Log::Error("Settings file {0} is unusable: {1}. Moved it to {2}; going on with default settings.",
                       file_.string(), *why, dest->string());
        } else {
            Log::Error("Settings file {0} is unusable: {1}. Could not move it aside ({2}), so it is left as it is "
                       "and nothing will be saved this session; going on with default settings.",
                       file_.string(), *why, move_error);
            file_.clear();
        }
        return;
    }

    for (const auto& [key, entry] : doc["values"].items()) {
        Decoded decoded = DecodeEntry(entry);
        if (!decoded.value) {
            Log::Error("Settings file {0}: skipping \"{1}\" because {2}.", file_.string(), key, decoded.problem);
            continue;
        }
        values_.insert_or_assign(key, std::move(*decoded.value));
    }
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::pair<std::string, PrefsStore::Type>> PrefsStore::Keys() const {
    std::vector<std::pair<std::string, Type>> keys;
    for (const auto& [key, value] : values_) keys.emplace_back(key, static_cast<Type>(value.index()));
    return keys;
}

int PrefsStore::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PrefsStore::GetString(std::string_view key, std::string fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::move(fallback);
}

void PrefsStore::Put(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // Re-setting the same value (a slider left where it was) should not cost a write.
        // Floats compare by bits so that -0 and 0 count as different.
        const Value& old = it->second;
        const bool same = old.index() == value.index() &&
                          (std::holds_alternative<float>(value)
                               ? FloatBits(std::get<float>(old)) ==
                                     FloatBits(std::get<float>(value))
                               : old == value);
        if (same) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
}

void PrefsStore::SetInt(std::string_view key, int value) { Put(key, value); }

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("Not storing setting \"{0}\": {1} is not a finite number.", key, value);
        return;
    }
    Put(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string value) { Put(key, std::move(value)); }

void PrefsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PrefsStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::string PrefsStore::Serialize() const {
    json values = json::object();
    for (const auto& [key, value] : values_) {
        json entry = json::object();
        if (const int* i = std::get_if<int>(&value)) {
            entry["int"] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            entry["float"] = EncodeFloat(*f);
        } else {
            entry["string"] = std::get<std::string>(value);
        }
        values[key] = std::move(entry);
    }
    json doc = json::object();
    doc["format"] = kFormat;
    doc["values"] = std::move(values);
    // Invalid UTF-8 (from a bad SetString) becomes U+FFFD instead of failing the save.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool PrefsStore::Save() {
    if (!IsPersistent()) {
        dirty_ = false;
        return true;
    }
    // The player may have deleted the folder while the game was running.
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    if (auto error = WriteFileAtomically(file_, Serialize(), write_hook_)) {
        Log::Error("{0} The changed settings are kept and will be saved again later.", *error);
        return false;
    }
    dirty_ = false;
    ++writes_;
    return true;
}

void PrefsStore::SaveIfDirty() {
    if (dirty_) Save();
}

}  // namespace engine
