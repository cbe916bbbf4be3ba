#include "engine/prefs/prefs_store.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/log/log.h"
#include "engine/math/float_chars.h"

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

// Log lines quote what the file holds; a huge file must not make a huge line.
std::string Bounded(std::string_view text, std::size_t limit = 160) {
    if (text.size() <= limit) return std::string(text);
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 character
    return fmt::format("{}... ({} bytes in all)", text.substr(0, cut), text.size());
}

// Entries skipped with a line each; past this, one line counts the rest.
constexpr int kSkipLines = 20;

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

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Reads the whole file, or says why it could not: it must be a regular file
// (a pipe would hang the start, a device never end) of at most kMaxFileBytes.
std::optional<std::string> ReadWhole(const fs::path& path, std::string& out) {
    // O_NONBLOCK: opening a pipe must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return "it could not be read (" + std::generic_category().message(errno) + ")";
    struct stat st {};
    std::optional<std::string> why;
    if (::fstat(fd, &st) != 0) {
        why = "it could not be read (" + std::generic_category().message(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        why = fmt::format("it is {}, not a settings file", KindOf(st.st_mode));
    } else if (static_cast<std::uintmax_t>(st.st_size) > PrefsStore::kMaxFileBytes) {
        why =
            fmt::format("it is {} bytes, more than a settings file can be ({})", st.st_size, PrefsStore::kMaxFileBytes);
    } else {
        // The size may change under us: never read past the limit.
        char buf[16384];
        while (true) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = "it could not be read (" + std::generic_category().message(errno) + ")";
                break;
            }
            if (n == 0) break;
            out.append(buf, static_cast<std::size_t>(n));
            if (out.size() > PrefsStore::kMaxFileBytes) {
                why = fmt::format("it is more than a settings file can be ({} bytes)", PrefsStore::kMaxFileBytes);
                break;
            }
        }
    }
    ::close(fd);
    return why;
}

// Why the file as a whole cannot be used, or nothing if it can.
std::optional<std::string> CheckShape(const std::string& text, json& doc) {
    try {
        // Parsed from a string_view, as the editor's autosave is: one copy of
        // nlohmann's parser in the browser build.
        doc = json::parse(std::string_view(text));
    } catch (const json::exception& e) {  // a parse error, or a number too big for any type
        std::string what = e.what();
        // Drop nlohmann's "[json.exception.parse_error.101] " tag; players do not need it.
        if (const auto end = what.find("] "); what.starts_with("[") && end != std::string::npos) what.erase(0, end + 2);
        return "it is not valid JSON (" + Bounded(what) + ")";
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
    if (ec) {
        Log::Error(
            "Cannot use the settings folder {0} ({1}); going on with default settings, which will not be "
            "saved this session.",
            directory.string(), ec.message());
        return store;
    }
    store.file_ = directory / kFileName;
    if (::access(directory.c_str(), W_OK) != 0) {
        // The saved progress is still there to play from; only keeping new progress is impossible.
        Log::Error(
            "The settings folder {0} cannot be written ({1}); the saved settings were read, but progress "
            "made this session will not be saved.",
            directory.string(), std::generic_category().message(errno));
        store.access_ = Access::ReadOnlyFolder;
        store.Load();
        return store;
    }
    std::string why;
    switch (store.lock_.Take(directory, why)) {
        case StoreLock::Result::Held:
            break;
        case StoreLock::Result::HeldElsewhere:
            store.access_ = Access::OtherWriter;
            break;
        case StoreLock::Result::Unsupported:
            Log::Info(
                "The settings folder {0} cannot be locked ({1}); two copies of the program on it could "
                "overwrite each other's saves.",
                directory.string(), why);
            break;
    }
    store.Load();
    return store;
}

PrefsStore PrefsStore::InMemory() { return PrefsStore(); }

void PrefsStore::YieldToOtherWriter() {
    if (!IsPersistent()) return;
    access_ = Access::OtherWriter;
    lock_.Release();
}

bool PrefsStore::TakeOver() {
    if (!IsPersistent()) return true;
    if (access_ == Access::ReadOnlyFolder) return false;
    std::string why;
    if (lock_.Take(file_.parent_path(), why) == StoreLock::Result::HeldElsewhere) return false;
    access_ = Access::Writer;
    values_.clear();
    dirty_ = false;
    reported_.clear();
    Load();
    ++generation_;
    return true;
}

void PrefsStore::RequestTakeOver() {
    if (take_over_)
        take_over_();
    else
        TakeOver();
}

void PrefsStore::Load() {
    std::error_code ec;
    if (access_ == Access::Writer) {
        // Only a save that died before its rename leaves these; the real file
        // still holds the last complete save. A copy that is not the writer
        // leaves them: they may be the writer's save under way.
        for (const fs::path& temp : AtomicTempFiles(file_)) fs::remove(temp, ec);
    }
    const fs::file_status st = fs::symlink_status(file_, ec);
    if (st.type() == fs::file_type::not_found) return;

    std::string text;
    json doc;
    std::optional<std::string> why = ReadWhole(file_, text);
    if (!why) why = CheckShape(text, doc);
    if (why) {
        if (access_ != Access::Writer) {
            // The folder is not ours to change.
            Log::Error("Settings file {0} is unusable: {1}. Going on with default settings.", file_.string(), *why);
            return;
        }
        std::string move_error;
        if (const auto dest = MoveAside(file_, move_error)) {
            Log::Error("Settings file {0} is unusable: {1}. Moved it to {2}; going on with default settings.",
                       file_.string(), *why, dest->string());
        } else {
            Log::Error(
                "Settings file {0} is unusable: {1}. Could not move it aside ({2}), so it is left as it is "
                "and nothing will be saved this session; going on with default settings.",
                file_.string(), *why, move_error);
            file_.clear();
        }
        return;
    }

    int skipped = 0;
    for (const auto& [key, entry] : doc["values"].items()) {
        Decoded decoded = DecodeEntry(entry);
        if (!decoded.value) {
            if (++skipped <= kSkipLines) {
                Log::Error("Settings file {0}: skipping \"{1}\" because {2}.", file_.string(), Bounded(key, 64),
                           decoded.problem);
            }
            continue;
        }
        values_.insert_or_assign(key, std::move(*decoded.value));
    }
    if (skipped > kSkipLines) {
        Log::Error("Settings file {0}: skipped {1} more entries like those.", file_.string(), skipped - kSkipLines);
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

void PrefsStore::ReportBadValue(std::string_view key, std::string_view wanted) const {
    if (reported_.find(key) != reported_.end()) return;
    reported_.emplace(key);
    const auto it = values_.find(key);
    std::string held = "another type";
    if (const int* i = std::get_if<int>(&it->second))
        held = fmt::format("the int {}", *i);
    else if (const float* f = std::get_if<float>(&it->second))
        held = fmt::format("the float {}", *f);
    else
        held = fmt::format("the string \"{}\"", Bounded(std::get<std::string>(it->second), 40));
    Log::Error("Setting \"{0}\" holds {1}, not {2}; using the default instead.", Bounded(key, 64), held, wanted);
}

std::optional<int> PrefsStore::CheckedInt(std::string_view key, int min, int max) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const int* v = std::get_if<int>(&it->second);
    if (v != nullptr && *v >= min && *v <= max) return *v;
    ReportBadValue(key, fmt::format("an int from {} to {}", min, max));
    return std::nullopt;
}

std::optional<float> PrefsStore::CheckedFloat(std::string_view key, float min, float max) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const float* v = std::get_if<float>(&it->second);
    if (v != nullptr && std::isfinite(*v) && *v >= min && *v <= max) return *v;
    ReportBadValue(key, fmt::format("a float from {} to {}", min, max));
    return std::nullopt;
}

void PrefsStore::Put(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // Re-setting the same value (a slider left where it was) should not cost a write.
        // Floats compare by bits so that -0 and 0 count as different.
        const Value& old = it->second;
        const bool same =
            old.index() == value.index() &&
            (std::holds_alternative<float>(value) ? FloatBits(std::get<float>(old)) == FloatBits(std::get<float>(value))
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
    if (deferSaves_ && IsPersistent() && Writes()) {
        saveDue_ = saveDue_ || dirty_;
        return true;
    }
    return Write();
}

void PrefsStore::WriteDeferred() {
    if (!saveDue_) return;
    saveDue_ = false;
    Write();
}

bool PrefsStore::Write() {
    if (!IsPersistent()) {
        dirty_ = false;
        return true;
    }
    // Said once, when the store was opened; the changes stay in memory.
    if (!Writes()) return false;
    if (!dirty_) return true;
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
    saveDue_ = false;
    if (dirty_ && Writes()) Write();
}

}  // namespace engine
