#pragma once

#include <cstddef>

namespace engine {

// The canvas's size in pixels and in CSS pixels, and its top-left on the
// page (CSS pixels), as halfway_canvas_geometry writes them.
struct CanvasGeometry {
    double width = 0.0, height = 0.0;
    double cssWidth = 0.0, cssHeight = 0.0;
    double left = 0.0, top = 0.0;
};
static_assert(sizeof(CanvasGeometry) == 6 * sizeof(double));

}  // namespace engine

// The calls into the page's canvas script (web_canvas.js), shared by the
// painter and the text layouter.
extern "C" {
int halfway_canvas_init(const char* selector);
int halfway_canvas_add_image(const unsigned char* bytes, std::size_t length, int svg);
int halfway_canvas_images_pending();
// Marks the start of a frame's work: the painter spends less on new art in a frame already long,
// and more while no one plays (`unhurried`).
void halfway_canvas_frame_began(int unhurried);
double halfway_canvas_line_height(double size);
double halfway_canvas_text_width(const char* utf8, std::size_t length, double size);
void halfway_canvas_paint(const double* commands, std::size_t count, int r, int g, int b);
// Queues the rasters the image and text draws among `commands` will copy, to be made while no one plays;
// `fresh`: in place of those queued before.
void halfway_canvas_prepare(const double* commands, std::size_t count, int fresh);
// Rasters made so far, for the page's tests.
int halfway_canvas_rasters_made();
void halfway_canvas_geometry(engine::CanvasGeometry* out);
}

namespace engine {

inline CanvasGeometry ReadCanvasGeometry() {
    CanvasGeometry geometry;
    halfway_canvas_geometry(&geometry);
    return geometry;
}

}  // namespace engine
