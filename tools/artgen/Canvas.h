#pragma once

#include <cairo.h>

#include <string>

// An ARGB image surface with its drawing context, freed together.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Context() const { return cr; }
    cairo_surface_t* Surface() const { return surface; }

    // Writes the picture as PNG; false when the file could not be written.
    bool SavePng(const std::string& path) const;

private:
    cairo_surface_t* surface;
    cairo_t* cr;
};
