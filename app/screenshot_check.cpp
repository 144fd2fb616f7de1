// Checks the window's screenshots of one battle (setup.png, fight.png, result.png with their .json): both
// sides' colours on the battlefield, every listed button's text drawn over its background, and the result
// page not a copy of the fight. Prints what is wrong and exits 1; 0 when every picture is right.
#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

// One screenshot with the description saved beside it. It owns its surface and frees it at the
// end, so hand it on by reference: a copy would free the same surface twice.
struct Picture {
    SDL_Surface* surface = nullptr;
    nlohmann::json info;
    ~Picture() { SDL_FreeSurface(surface); }
    // Reads four bytes per pixel in the order Load converts to, and steps down rows by pitch,
    // because SDL may pad a row beyond w * 4 bytes. There is no bounds check, so callers keep x
    // and y inside the surface.
    void Pixel(int x, int y, int& r, int& g, int& b) const {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint8* p = row + x * 4;
        r = p[0];
        g = p[1];
        b = p[2];
    }
};

// Checks go on after a failure, so one run reports several problems; main turns the count into the
// exit code.
int failures = 0;

void Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    ++failures;
}

// Fills the picture from name.png and name.json. main stops at the first false, since the later
// checks read both the surface and the info.
bool Load(const std::string& dir, const std::string& name, Picture& out) {
    SDL_Surface* loaded = IMG_Load((dir + "/" + name + ".png").c_str());
    if (!loaded) {
        Fail(name + ".png: cannot be read: " + IMG_GetError());
        return false;
    }
    // PNG files come in several pixel layouts; one common format lets Pixel read the bytes
    // directly. The loaded surface is no longer needed after the copy.
    out.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    std::ifstream file(dir + "/" + name + ".json");
    try {
        // A missing file gives the parser empty input, which throws as malformed JSON does, so
        // both end in the same message.
        out.info = nlohmann::json::parse(file);
    } catch (const std::exception& error) {
        Fail(name + ".json: " + error.what());
        return false;
    }
    return out.surface != nullptr;
}

// Pixels within a few levels of the colour.
int CountColour(const Picture& picture, const nlohmann::json& colour) {
    int want[3];
    // Colours are listed as fractions of 1 and compared as bytes: 0.5 becomes 128, so channel
    // values from 122 to 134 match.
    for (int i = 0; i < 3; ++i) want[i] = static_cast<int>(std::lround(colour[i].get<double>() * 255));
    int count = 0;
    for (int y = 0; y < picture.surface->h; ++y) {
        for (int x = 0; x < picture.surface->w; ++x) {
            int r, g, b;
            picture.Pixel(x, y, r, g, b);
            if (std::abs(r - want[0]) <= 6 && std::abs(g - want[1]) <= 6 && std::abs(b - want[2]) <= 6)
                ++count;
        }
    }
    return count;
}

// A button's text shows as pixels that differ clearly from the colour most of its rectangle has.
void CheckButtons(const std::string& name, const Picture& picture) {
    const nlohmann::json& buttons = picture.info["buttons"];
    if (buttons.empty()) Fail(name + ": no button with a text is listed");
    for (const nlohmann::json& button : buttons) {
        // The rectangle is x, y, width, height from the top left, cut to the picture so that Pixel
        // stays in range. With [10.6, 20.2, 100.5, 30] the columns run from 10 up to but not
        // including 111, the rows from 20 to 50.
        int x0 = std::max(0, static_cast<int>(button["rect"][0].get<double>()));
        int y0 = std::max(0, static_cast<int>(button["rect"][1].get<double>()));
        int x1 = std::min(picture.surface->w, static_cast<int>(button["rect"][0].get<double>() +
                                                               button["rect"][2].get<double>()));
        int y1 = std::min(picture.surface->h, static_cast<int>(button["rect"][1].get<double>() +
                                                               button["rect"][3].get<double>()));
        std::map<int, int> histogram;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                int r, g, b;
                picture.Pixel(x, y, r, g, b);
                // Packs the colour into one key, red highest: (255, 128, 0) becomes 0xFF8000.
                ++histogram[(r << 16) | (g << 8) | b];
            }
        }
        // A rectangle cut down to nothing leaves no colour to pick, and the search below would
        // then dereference end().
        if (histogram.empty()) {
            Fail(name + ": button " + button["name"].get<std::string>() + " lies outside the picture");
            continue;
        }
        // The commonest colour counts as the background; on a tie the smallest key wins, as the
        // map is sorted.
        auto background =
            std::max_element(histogram.begin(), histogram.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        int inked = 0;
        for (const auto& [colour, count] : histogram) {
            int distance = std::abs(((colour >> 16) & 255) - ((background >> 16) & 255)) +
                           std::abs(((colour >> 8) & 255) - ((background >> 8) & 255)) +
                           std::abs((colour & 255) - (background & 255));
            // The distance sums all three channels: grey 180 on grey 200 gives exactly 60 and is
            // not counted, white on grey 40 gives 645 and is.
            if (distance > 60) inked += count;
        }
        if (inked < 8)
            Fail(name + ": the text '" + button["text"].get<std::string>() + "' of button " +
                 button["name"].get<std::string>() + " is not drawn (" + std::to_string(inked) + " pixels)");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tovarin_screenshot_check DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    Picture setup, fight, result;
    // Short-circuits, so the first picture that fails to load ends the run before anything is
    // compared.
    if (!Load(dir, "setup", setup) || !Load(dir, "fight", fight) || !Load(dir, "result", result)) return 1;

    const nlohmann::json& sides = fight.info["sides"];
    if (sides.size() != 2) Fail("fight: two sides expected, " + std::to_string(sides.size()) + " listed");
    for (const nlohmann::json& side : sides) {
        int count = CountColour(fight, side);
        if (count < 200)
            Fail("fight: the side colour " + side.dump() + " shows on " + std::to_string(count) + " pixels");
    }
    CheckButtons("setup", setup);
    CheckButtons("fight", fight);
    CheckButtons("result", result);

    // The loop below uses the fight's size for both pictures, so the sizes must match first.
    if (fight.surface->w != result.surface->w || fight.surface->h != result.surface->h) {
        Fail("result: not the fight's size");
    } else {
        long differing = 0;
        for (int y = 0; y < fight.surface->h; ++y) {
            for (int x = 0; x < fight.surface->w; ++x) {
                int r1, g1, b1, r2, g2, b2;
                fight.Pixel(x, y, r1, g1, b1);
                result.Pixel(x, y, r2, g2, b2);
                if (r1 != r2 || g1 != g2 || b1 != b2) ++differing;
            }
        }
        long total = static_cast<long>(fight.surface->w) * fight.surface->h;
        // Fails when under a twentieth of the pixels changed: at 1280x720 that is fewer than 46080
        // of 921600.
        if (differing * 20 < total)
            Fail("result: hardly differs from the fight (" + std::to_string(differing) + " pixels)");
    }
    if (failures == 0) std::printf("Screenshots in %s are right\n", dir.c_str());
    return failures == 0 ? 0 : 1;
}
