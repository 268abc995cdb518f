// Draws every sprite of the game into the folder given on the command line.
// Optional further arguments restrict drawing to the named sprites (for quick iteration).

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Picture.h"
#include "Required.h"

namespace {

// Only collects names, sizes and draw functions; no drawing happens until Render calls them. The
// order here is the order in which sprites are written.
PictureList AllPictures() {
    PictureList list;
    AddBalls(list);
    AddBlocks(list);
    AddCombos(list);
    AddBanners(list);
    AddPanels(list);
    AddParticles(list);
    AddLogos(list);
    AddIcons(list);
    AddCurrency(list);
    AddRocket(list);
    AddMedals(list);
    AddBadges(list);
    AddFlags(list);
    AddProfiles(list);
    AddGames(list);
    AddAppIcon(list);
    return list;
}

bool Render(const Picture& p, const std::filesystem::path& dir) {
    const Canvas canvas(p.width, p.height);
    p.draw(canvas.Context());
    // A cairo context keeps its first error and ignores later drawing, so one check after the
    // whole picture catches a failure at any step.
    if (cairo_status(canvas.Context()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: drawing %s failed: %s\n", p.name.c_str(),
                     cairo_status_to_string(cairo_status(canvas.Context())));
        return false;
    }
    const std::string path = (dir / (p.name + ".png")).string();
    if (!canvas.SavePng(path)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Reads the file back: it must decode as PNG with the size the picture declares.
bool Verify(const Picture& p, const std::filesystem::path& dir) {
    const std::string path = (dir / (p.name + ".png")).string();
    // On failure cairo returns a surface in an error state, not null, so the status can be queried
    // and the surface destroyed either way.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(s) == p.width &&
                    cairo_image_surface_get_height(s) == p.height;
    cairo_surface_destroy(s);
    if (!ok) std::fprintf(stderr, "artgen: %s is not a %dx%d PNG\n", path.c_str(), p.width, p.height);
    return ok;
}

// A duplicate name ends the check at once, since both pictures would write the same file. Missing
// names are all reported before it fails, so one run shows the full list. Pictures that are not
// required are allowed.
bool CoversRequired(const PictureList& list) {
    std::set<std::string> names;
    for (const Picture& p : list) {
        if (!names.insert(p.name).second) {
            std::fprintf(stderr, "artgen: sprite %s is drawn twice\n", p.name.c_str());
            return false;
        }
    }
    bool ok = true;
    for (const std::string& name : RequiredSprites()) {
        if (names.count(name) == 0) {
            std::fprintf(stderr, "artgen: no drawing for required sprite %s\n", name.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

// Pads to at least two digits and never cuts: 7 gives "07", 100 gives "100".
std::string TwoDigits(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", i);
    return buf;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: salvo_artgen OUTPUT_DIR [NAME...]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // Empty when only the folder is given, which means every sprite is drawn.
    const std::set<std::string> only(argv + 2, argv + argc);
    // Creates missing parent folders too, and an existing folder is left as it is.
    std::filesystem::create_directories(dir);

    const PictureList list = AllPictures();
    // Checks the full list before anything is drawn, even when only a few sprites were asked for.
    if (!CoversRequired(list)) return 1;
    int failures = 0;
    for (const Picture& p : list) {
        if (!only.empty() && only.count(p.name) == 0) continue;
        // Verify runs only after Render has written the file. A failure is counted and the loop
        // goes on, so the other sprites are still produced, but the exit code becomes 1.
        if (!Render(p, dir) || !Verify(p, dir)) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
