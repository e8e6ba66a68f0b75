/*
 * Gives the colours and outlines of a night landscape in design units, and paints stars onto a
 * canvas. The sky, moon, hill and ground functions depend on the point alone; the caller picks
 * among them by comparing its row with FarHillTop and NearGroundTop. PaintStars works in canvas
 * pixels instead and asks its callback before placing a star. Its generator has a fixed seed, so
 * adding, removing or reordering random draws changes the whole star field.
 */
#include "art/night_sky.h"

#include <cmath>

#include "art/noise.h"

namespace tools {
namespace {

// The disc, its glow and the star-free zone all use these values, so the moon can be moved here
// alone.
constexpr double kMoonU = 203.0;
constexpr double kMoonV = 42.0;
constexpr double kMoonRadius = 11.5;

struct SkyStop {
    double v;
    Colour colour;
};

// Rows must rise strictly: SkyGradient takes the first stop at or below the point and divides by
// the gap between neighbours.
const SkyStop kSkyStops[] = {
    {0.0, {0.012, 0.016, 0.065}},
    {120.0, {0.035, 0.03, 0.13}},
    {200.0, {0.09, 0.05, 0.2}},
    {250.0, {0.2, 0.09, 0.29}},
};

Colour SkyGradient(double v) {
    const int last = static_cast<int>(std::size(kSkyStops)) - 1;
    if (v <= kSkyStops[0].v) {
        return kSkyStops[0].colour;
    }
    for (int i = 0; i < last; ++i) {
        if (v <= kSkyStops[i + 1].v) {
            // Row 160 lies between stops 120 and 200, so t is 0.5 and the two colours mix evenly.
            const double t = (v - kSkyStops[i].v) / (kSkyStops[i + 1].v - kSkyStops[i].v);
            return Mix(kSkyStops[i].colour, kSkyStops[i + 1].colour, SmoothStep(0.0, 1.0, t));
        }
    }
    return kSkyStops[last].colour;
}

// A faint band of distant stars and dust across the sky.
Colour MilkyWay(double u, double v) {
    // The band's centre slopes from row 30 at the left edge to row 162 at the right, and fades to
    // 1/e 34 rows away.
    const double across = (v - (30.0 + u * 0.55)) / 34.0;
    const double band = std::exp(-across * across);
    const double dust = FractalNoise(u * 0.045, v * 0.045, 4, 5u);
    const double amount = band * SmoothStep(0.35, 0.85, dust) * 0.09;
    return Colour{amount * 0.8, amount * 0.75, amount * 1.2};
}

struct Star {
    double u;
    double v;
    double brightness;
    int kind;  // 0 a point, 1 a small cross, 2 a sparkle
    Colour tint;
};

const Colour kStarTints[] = {{1.0, 1.0, 1.0}, {0.8, 0.88, 1.0}, {1.0, 0.92, 0.76}};

Star RandomStar(Random& random) {
    Star star;
    // Whole design pixels from 2 to 237, so a sparkle's two-pixel arms still fit between the side
    // edges.
    star.u = std::floor(random.Uniform(2.0, 238.0));
    star.v = std::floor(random.Uniform(2.0, 250.0));
    const double roll = random.Uniform();
    // About 5 percent sparkles, 17 percent crosses and the rest points.
    star.kind = roll < 0.05 ? 2 : roll < 0.22 ? 1 : 0;
    // Either branch takes one draw, so each star uses five numbers whatever its kind.
    star.brightness = star.kind == 0 ? random.Uniform(0.25, 0.75) : random.Uniform(0.7, 1.0);
    star.tint = kStarTints[random.Next() % 3];
    return star;
}

void PaintBlock(Canvas& canvas, int x, int y, int size, Colour tint, double amount) {
    for (int dy = 0; dy < size; ++dy) {
        for (int dx = 0; dx < size; ++dx) {
            canvas.Blend(x + dx, y + dy, tint, amount);
        }
    }
}

void PaintStar(Canvas& canvas, int scale, const Star& star) {
    const int x = static_cast<int>(star.u) * scale;
    const int y = static_cast<int>(star.v) * scale;
    // A point stays one canvas pixel even at scale 2, while the other kinds are built from
    // scale-sized blocks.
    if (star.kind == 0) {
        canvas.Blend(x, y, star.tint, star.brightness);
        return;
    }
    const double b = star.brightness;
    PaintBlock(canvas, x, y, scale, star.tint, b);
    const int arm = star.kind == 2 ? 2 : 1;
    for (int step = 1; step <= arm; ++step) {
        // A sparkle's arms fade in two steps, 0.6 then 0.25; a cross has one step at 0.35.
        const double fade = b * (star.kind == 2 ? (step == 1 ? 0.6 : 0.25) : 0.35);
        const int d = step * scale;
        PaintBlock(canvas, x - d, y, scale, star.tint, fade);
        PaintBlock(canvas, x + d, y, scale, star.tint, fade);
        PaintBlock(canvas, x, y - d, scale, star.tint, fade);
        PaintBlock(canvas, x, y + d, scale, star.tint, fade);
    }
    if (star.kind == 2) {
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) {
                PaintBlock(canvas, x + sx * scale, y + sy * scale, scale, star.tint, b * 0.18);
            }
        }
    }
}

}  // namespace

Colour SkyAt(double u, double v) {
    Colour colour = Add(SkyGradient(v), MilkyWay(u, v));
    const double du = u - kMoonU;
    const double dv = v - kMoonV;
    const double distance = std::sqrt(du * du + dv * dv);
    // Inside the disc the distance is held at 0, so the glow is even there, including the shadowed
    // part; outside it falls to 1/e after 9 units.
    const double glow = std::exp(-std::max(0.0, distance - kMoonRadius) / 9.0);
    return Add(colour, Scale(Colour{0.2, 0.19, 0.26}, 0.45 * glow));
}

bool MoonAt(double u, double v, Colour& colour) {
    const double du = u - kMoonU;
    const double dv = v - kMoonV;
    if (du * du + dv * dv > kMoonRadius * kMoonRadius) {
        return false;
    }
    // A circle of radius 10.5, centred 5.5 right of and 3.5 above the moon's centre, is cut away,
    // leaving a crescent open to the upper right.
    const double cu = du - 5.5;
    const double cv = dv + 3.5;
    if (cu * cu + cv * cv < 10.5 * 10.5) {
        return false;  // the moon's shadowed part shows the sky
    }
    const double craters = FractalNoise(u * 0.35, v * 0.35, 3, 11u);
    colour = Mix(Colour{1.0, 0.95, 0.78}, Colour{0.86, 0.8, 0.66}, SmoothStep(0.5, 0.8, craters));
    return true;
}

bool NearMoon(double u, double v) {
    // Tests the whole disc plus a margin, so no star shines through the shadowed part that MoonAt
    // reports as sky.
    return std::hypot(u - kMoonU, v - kMoonV) < kMoonRadius + 4.5;
}

double FarHillTop(double u) {
    // The waves add up to at most 13.1, so the line stays between rows 225.9 and 252.1. It can dip
    // below the near ground's edge, which is why the ground is tested first.
    return 239.0 + 7.0 * std::sin(u * 0.045 + 0.6) + 4.5 * std::sin(u * 0.11 + 2.1) +
           1.6 * std::sin(u * 0.29 + 0.4);
}

double NearGroundTop(double u) {
    return 255.0 + 2.5 * std::sin(u * 0.03 + 1.2) + 1.5 * std::sin(u * 0.09 + 0.3);
}

Colour FarHillAt(double u, double v) {
    const Colour body{0.075, 0.045, 0.15};
    const double edge = v - FarHillTop(u);
    // Expects a point on or below the hill line; above it edge is negative and the rim light would
    // grow instead of fade.
    const double rim = std::exp(-edge / 1.2) * 0.6;
    return Add(body, Scale(Colour{0.22, 0.13, 0.34}, rim));
}

Colour GroundAt(double v) {
    return Mix(Colour{0.045, 0.03, 0.09}, Colour{0.018, 0.014, 0.045}, SmoothStep(255.0, 320.0, v));
}

void PaintStars(Canvas& canvas, int scale, OpenSkyTest isOpenSky, const void* context) {
    Random random(20240517u);
    const int wanted = 130;
    int placed = 0;
    // The attempt limit ends the loop even when the callback refuses nearly every point.
    for (int attempt = 0; attempt < 4000 && placed < wanted; ++attempt) {
        const Star star = RandomStar(random);
        if (!isOpenSky(star.u, star.v, context)) {
            continue;
        }
        PaintStar(canvas, scale, star);
        ++placed;
    }
    // The finer screen gets the faintest stars between the others, one pixel each.
    for (int extra = 0; scale > 1 && extra < 160; ++extra) {
        // All three numbers are drawn before the sky test, so a refused star does not shift the
        // draws of later ones.
        const double u = random.Uniform(1.0, 239.0);
        const double v = random.Uniform(1.0, 250.0);
        const double brightness = random.Uniform(0.15, 0.45);
        if (isOpenSky(u, v, context)) {
            // Scaling before truncation reaches the pixels between design positions: u = 10.5 at
            // scale 2 gives column 21.
            canvas.Blend(static_cast<int>(u * scale), static_cast<int>(v * scale),
                         kStarTints[extra % 3], brightness);
        }
    }
}

}  // namespace tools
