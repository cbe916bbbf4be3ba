#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

// Paints draw lists on the page's 2D canvas. A frame's list is packed into
// one buffer of numbers and painted by a single call into the page's script,
// so a frame costs one crossing, not one per draw.
//
// Images are the SVG (or PNG) files below the assets folder, handed to the
// browser to decode on first use; a draw of one still decoding is skipped.
// The page repaints only the parts of the canvas whose draws changed.
class WebPainter : public DrawListPainter {
public:
    static constexpr std::size_t kNumbersPerCommand = 11;

    explicit WebPainter(std::string assets);

    void Paint(const DrawList& list) override;

    // Has the art of `list`'s images and texts made in quiet frames to come,
    // without painting it: a screen about to be shown then shows at once. `fresh`:
    // in place of what was wanted before, not besides it.
    void Prepare(const DrawList& list, bool fresh);

    // Hands every image below the assets folder to the browser now, so they
    // decode before they are first drawn rather than in that frame.
    void LoadAllImages();

    // Images still being decoded.
    static int ImagesPending();
    // Rasters of the art made so far, at the sizes it was drawn.
    static int RastersMade();

private:
    // Fills commands_ with `list`, as halfway_canvas_paint reads it.
    void Pack(const DrawList& list);
    // The browser's id for an image, or -1 when it has no file.
    int ImageId(const std::string& image);
    void LoadImagesBelow(const std::string& folder);

    std::string assets_;
    std::unordered_map<std::string, int> images_;
    std::vector<double> commands_;
};

}  // namespace engine
