/*
 * Computes the light of a glass ball, its halo and its stand for one point at a time, keeping no
 * state between calls. GlassAt and StandAt convert the point to ball radii from the centre, return
 * false outside their shape with colour untouched, and otherwise build the colour up in layers.
 * Both can claim the same point low on the ball, so a caller must ask StandAt first. Sums may pass
 * 1.0 and are left for the canvas reduction to clamp.
 */
#include "art/crystal_ball.h"

#include <algorithm>
#include <cmath>

#include "art/noise.h"

namespace tools {
namespace {

// The stand's outline, in units of the ball's radius from its centre, y downwards.
constexpr double kRimY = 0.773;
constexpr double kRimHalfWidth = 0.68;
// How far the front of the rim dips below its ends, which makes the rim look like a ring seen from
// slightly above.
constexpr double kRimDepth = 0.075;
constexpr double kBowlBottomY = 1.06;
constexpr double kStemBottomY = 1.14;
constexpr double kFootBottomY = 1.30;
constexpr double kFootHalfWidth = 0.62;

const Colour kGlassCore{0.035, 0.02, 0.12};
const Colour kGlassEdge{0.19, 0.11, 0.43};
const Colour kHeartGlow{0.24, 0.11, 0.44};
const Colour kMistViolet{0.52, 0.28, 0.82};
const Colour kMistCyan{0.26, 0.55, 0.86};
const Colour kRimLight{0.58, 0.48, 0.98};
const Colour kHaloColour{0.42, 0.27, 0.86};
const Colour kBronzeDark{0.22, 0.11, 0.05};
const Colour kBronzeMid{0.70, 0.47, 0.19};
const Colour kBronzeLight{1.0, 0.87, 0.52};

// The mist swirls round the centre, more strongly near it.
Colour Mist(const Ball& ball, double nx, double ny, double t) {
    // The turn is 2.4 radians at the centre and falls to none at the glass edge, which bends the
    // noise into a spiral.
    const double angle = 2.4 * (1.0 - t);
    const double rx = nx * std::cos(angle) - ny * std::sin(angle);
    const double ry = nx * std::sin(angle) + ny * std::cos(angle);
    const double density = FractalNoise(rx * 2.3 + 7.0, ry * 2.3 + 3.0, 4, ball.seed);
    // Another seed and frequency keep the tint from simply following the density.
    const double tint = FractalNoise(rx * 1.4 + 1.0, ry * 1.4 + 9.0, 3, ball.seed + 17);
    const double lower = 0.55 + 0.45 * SmoothStep(-0.7, 0.7, ny);
    // Thins the mist to 30 percent in the middle, where the answer area lies.
    const double outer = 0.3 + 0.7 * SmoothStep(0.25, 0.95, t);
    // Density below 0.42 yields no mist at all, which leaves clear gaps between the wisps.
    const double amount = SmoothStep(0.42, 0.8, density) * lower * outer * 0.5;
    return Scale(Mix(kMistViolet, kMistCyan, SmoothStep(0.35, 0.7, tint)), amount);
}

// A window's reflection: a crescent along the upper left of the glass and a bright spot.
Colour Highlight(double nx, double ny) {
    // The inner circle is shifted to the lower right, so only the upper left edge lies far from
    // it. Point (-0.66, -0.66) is 1.07 away and fully lit; (0.66, 0.66) is 0.79 away, below 0.86,
    // and gets nothing.
    const double ox = nx - 0.09;
    const double oy = ny - 0.11;
    const double inner = std::sqrt(ox * ox + oy * oy);
    const double t = std::sqrt(nx * nx + ny * ny);
    // The second step has its edges reversed, so the crescent fades out again just inside the
    // glass edge.
    const double crescent = SmoothStep(0.86, 0.93, inner) * SmoothStep(0.985, 0.93, t);
    // The lower bound on t avoids dividing by zero at the ball's centre.
    const double towardsLight = Clamp01((-nx - ny) / std::max(t, 1e-9) * 0.5 + 0.5);
    double light = 0.34 * crescent * SmoothStep(0.55, 1.0, towardsLight);
    const double sx = nx + 0.42;
    const double sy = ny + 0.47;
    const double spot = (sx * sx + sy * sy) / (0.075 * 0.075);
    light += spot < 1.0 ? 0.5 * (1.0 - spot) * (1.0 - spot) : 0.0;
    const double haze = (sx * sx + sy * sy) / (0.2 * 0.2);
    light += haze < 1.0 ? 0.1 * (1.0 - haze) : 0.0;
    return Colour{light, light, light * 1.05};
}

double StandHalfWidth(double ny) {
    // The bowl narrows as a quarter ellipse from 0.68 at the rim to 0.2, the stem widens from 0.19
    // to 0.24, and the foot spreads from there to 0.62. The caller keeps ny between rim and foot
    // bottom.
    if (ny <= kBowlBottomY) {
        const double s = (ny - kRimY) / (kBowlBottomY - kRimY);
        return 0.2 + (kRimHalfWidth - 0.2) * std::sqrt(std::max(0.0, 1.0 - s * s));
    }
    if (ny <= kStemBottomY) {
        const double s = (ny - kBowlBottomY) / (kStemBottomY - kBowlBottomY);
        return 0.19 + 0.05 * s * s;
    }
    const double s = (ny - kStemBottomY) / (kFootBottomY - kStemBottomY);
    return 0.24 + (kFootHalfWidth - 0.24) * std::pow(SmoothStep(0.0, 1.0, s), 0.6);
}

// Polished metal turned on a lathe: lit from the upper left, with one bright streak.
Colour Bronze(double across) {
    // Across runs from -1 at the left outline to 1 at the right; facing is how directly the round
    // surface turns to the viewer, 1 in the middle and 0 at the outlines.
    const double facing = std::sqrt(std::max(0.0, 1.0 - across * across));
    const double lambert = Clamp01(facing * 0.75 - across * 0.35);
    Colour colour = Mix(kBronzeDark, kBronzeMid, lambert);
    const double streak = std::exp(-((across + 0.42) / 0.13) * ((across + 0.42) / 0.13));
    colour = Add(colour, Scale(kBronzeLight, 0.75 * streak));
    return Scale(colour, 0.6 + 0.4 * facing);
}

}  // namespace

bool GlassAt(const Ball& ball, double x, double y, Colour& colour) {
    const double nx = (x - ball.centreX) / ball.radius;
    const double ny = (y - ball.centreY) / ball.radius;
    const double t = std::sqrt(nx * nx + ny * ny);
    if (t > 1.0) {
        return false;
    }
    // The power keeps the dark core wide: halfway out, only 18 percent of the edge colour is mixed
    // in.
    colour = Mix(kGlassCore, kGlassEdge, std::pow(t, 2.5));
    const double heart = (1.0 - t * t) * (1.0 - t * t);
    colour = Add(colour, Scale(kHeartGlow, 0.38 * heart));
    colour = Add(colour, Mist(ball, nx, ny, t));
    colour = Add(colour, Highlight(nx, ny));
    const double lowerRim = SmoothStep(0.72, 1.0, t) * SmoothStep(0.1, 0.9, ny);
    colour = Add(colour, Scale(kMistCyan, 0.35 * lowerRim));
    // The rim is measured in pixels, with a floor of 1.2, so that it stays visible on a small
    // ball; above a radius of 84 it grows with the ball.
    const double edgePixels = (1.0 - t) * ball.radius;
    const double rimWidth = std::max(1.2, ball.radius / 70.0);
    colour =
        Add(colour,
            Scale(kRimLight, 0.75 * std::exp(-(edgePixels / rimWidth) * (edgePixels / rimWidth))));
    return true;
}

Colour HaloLight(const Ball& ball, double x, double y) {
    const double dx = x - ball.centreX;
    const double dy = y - ball.centreY;
    const double outside = std::sqrt(dx * dx + dy * dy) - ball.radius;
    if (outside < 0.0) {
        return Colour{};
    }
    // A tight glow hugs the edge and a weaker one reaches further out; together they start at 0.58
    // of the halo colour.
    const double near = std::exp(-outside / (0.07 * ball.radius));
    const double far = std::exp(-outside / (0.32 * ball.radius));
    return Scale(kHaloColour, 0.42 * near + 0.16 * far);
}

bool StandAt(const Ball& ball, double x, double y, Colour& colour) {
    const double nx = (x - ball.centreX) / ball.radius;
    const double ny = (y - ball.centreY) / ball.radius;
    // Besides rejecting most points early, this keeps ny in the range StandHalfWidth expects.
    if (ny < kRimY || ny > kFootBottomY || std::abs(nx) > kRimHalfWidth) {
        return false;
    }
    const double rimFront =
        kRimY +
        kRimDepth * std::sqrt(std::max(0.0, 1.0 - (nx / kRimHalfWidth) * (nx / kRimHalfWidth)));
    const double halfWidth = StandHalfWidth(ny);
    // Points above the rim's front edge are left to the glass, which shows inside the ring.
    if (ny < rimFront || std::abs(nx) > halfWidth) {
        return false;
    }
    const double pixel = 1.0 / 88.0;  // one pixel of the 240-wide design
    colour = Bronze(nx / halfWidth);
    if (ny - rimFront < 2.2 * pixel) {
        colour = Add(Scale(colour, 0.6), Scale(Add(kBronzeLight, kRimLight), 0.4));
    }
    const double grooveA = kRimY + 0.12;
    const double grooveB = kStemBottomY + 0.015;
    for (double groove : {grooveA, grooveB}) {
        // Each groove is a dark line with a light one just below it, as if cut into the metal.
        // Where the two ranges meet, the dark line wins.
        if (std::abs(ny - groove) < 0.6 * pixel) {
            colour = Scale(colour, 0.45);
        } else if (std::abs(ny - groove - 1.1 * pixel) < 0.55 * pixel) {
            colour = Add(Scale(colour, 0.7), Scale(kBronzeLight, 0.3));
        }
    }
    // Reversed edges: the ball's glow is full at the rim and gone 0.25 radii below it.
    const double glow = SmoothStep(kRimY + 0.25, kRimY, ny);
    colour = Add(colour, Scale(kHaloColour, 0.25 * glow));
    return true;
}

double StandFootY(const Ball& ball) {
    return ball.centreY + kFootBottomY * ball.radius;
}

double StandFootHalfWidth(const Ball& ball) {
    return kFootHalfWidth * ball.radius;
}

}  // namespace tools
