#include "engine/web/web_painter.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/file/read_file.h"
#include "engine/log/log.h"
#include "engine/web/web_canvas.h"

namespace engine {
namespace {

double Byte(float channel) { return static_cast<double>(std::clamp(std::lround(channel * 255.0f), 0l, 255l)); }

// Art files are small; anything past this is not one.
constexpr std::size_t kMaxArtBytes = 16u << 20;

bool ReadFile(const std::string& path, std::string& out) {
    return ReadFileUpTo(path, kMaxArtBytes, out) == ReadResult::Ok && out.size() <= kMaxArtBytes;
}

}  // namespace

WebPainter::WebPainter(std::string assets) : assets_(std::move(assets)) {}

int WebPainter::ImagesPending() { return halfway_canvas_images_pending(); }
int WebPainter::RastersMade() { return halfway_canvas_rasters_made(); }

void WebPainter::LoadAllImages() { LoadImagesBelow(""); }

void WebPainter::LoadImagesBelow(const std::string& folder) {
    // dirent rather than std::filesystem, which would add a seventh to the download.
    DIR* dir = opendir((assets_ + "/" + folder).c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        const std::string below = folder.empty() ? name : folder + "/" + name;
        const std::size_t dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
        if (extension == ".svg" || extension == ".png") {
            // Named as draws name them: the path below the folder, without its extension.
            ImageId(below.substr(0, below.size() - extension.size()));
        } else if (extension.empty()) {
            LoadImagesBelow(below);
        }
    }
}

int WebPainter::ImageId(const std::string& image) {
    if (const auto it = images_.find(image); it != images_.end()) return it->second;
    int id = -1;
    std::string bytes;
    if (ReadFile(assets_ + "/" + image + ".svg", bytes)) {
        id = halfway_canvas_add_image(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 1);
    } else if (ReadFile(assets_ + "/" + image + ".png", bytes)) {
        id = halfway_canvas_add_image(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0);
    } else {
        Log::Error("Image {0} not found in {1} (as .svg or .png); it is left out.", image, assets_);
    }
    images_.emplace(image, id);
    return id;
}

// The browser is given every draw and repaints only where the picture
// changed from the last frame (web_canvas.js), rather than keeping pictures
// of the still layers: in headless Chromium at 4x CPU throttling, repainting
// a kept picture of the board whenever a hand moved made the 95th percentile
// frame 46-59 ms, against 23 ms drawing the tiles (tests/web/measure.js).
void WebPainter::Paint(const DrawList& list) {
    Pack(list);
    const Color clear = list.ClearColor();
    halfway_canvas_paint(commands_.data(), commands_.size() / kNumbersPerCommand, static_cast<int>(Byte(clear.r)),
                         static_cast<int>(Byte(clear.g)), static_cast<int>(Byte(clear.b)));
}

void WebPainter::Prepare(const DrawList& list, bool fresh) {
    Pack(list);
    halfway_canvas_prepare(commands_.data(), commands_.size() / kNumbersPerCommand, fresh ? 1 : 0);
}

void WebPainter::Pack(const DrawList& list) {
    commands_.clear();
    commands_.reserve(list.Size() * kNumbersPerCommand);
    for (const DrawCommand& command : list.Commands()) {
        switch (command.kind) {
            case DrawCommand::Kind::Image: {
                const DrawImage& d = list.Image(command);
                if (!(d.size.x > 0.0f && d.size.y > 0.0f) || Byte(d.tint.a) == 0.0) break;
                const int id = ImageId(d.image);
                if (id < 0) break;
                commands_.insert(commands_.end(),
                                 {0.0, static_cast<double>(id), d.center.x, d.center.y, d.size.x, d.size.y, d.angle,
                                  Byte(d.tint.r), Byte(d.tint.g), Byte(d.tint.b), Byte(d.tint.a)});
                break;
            }
            case DrawCommand::Kind::Rect: {
                const DrawRect& d = list.Rectangle(command);
                if (Byte(d.color.a) == 0.0) break;
                commands_.insert(commands_.end(),
                                 {1.0, d.center.x, d.center.y, d.size.x, d.size.y, d.angle, Byte(d.color.r),
                                  Byte(d.color.g), Byte(d.color.b), Byte(d.color.a), 0.0});
                break;
            }
            case DrawCommand::Kind::Text: {
                const DrawText& d = list.Text(command);
                if (d.utf8.empty() || Byte(d.color.a) == 0.0) break;
                // The text stays where it is until the call below returns.
                commands_.insert(
                    commands_.end(),
                    {2.0, static_cast<double>(reinterpret_cast<std::uintptr_t>(d.utf8.data())),
                     static_cast<double>(d.utf8.size()), std::round(d.topLeft.x), std::round(d.topLeft.y), d.pixelSize,
                     Byte(d.color.r), Byte(d.color.g), Byte(d.color.b), Byte(d.color.a), 0.0});
                break;
            }
        }
    }
}

}  // namespace engine
