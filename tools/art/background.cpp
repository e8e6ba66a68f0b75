/*
 * Paints the scene by finding the frontmost layer at each sample point and averaging nine samples
 * per pixel. SceneAt asks for the stand and glass first, then ground, hills, moon and sky, and
 * adds the ball's halo to whatever lies behind the ball. The stars follow in a separate pass over
 * the averaged canvas, so they stay sharp, with IsOpenSky deciding where one may go.
 */
#include "art/background.h"

#include <cmath>

#include "art/night_sky.h"

namespace tools {
namespace {

constexpr int kSamplesPerAxis = 3;

// Light the ball throws on the ground around the foot of its stand, and the foot's shadow.
Colour LitGround(const Ball& ball, const SkinLayout& layout, double x, double y, Colour ground) {
    const double s = layout.scale;
    // The pool fades to 1/e at 62 design pixels sideways but at 13 up or down, so it seems to lie
    // flat on the ground.
    const double dx = (x - ball.centreX) / (62.0 * s);
    const double dy = (y - StandFootY(ball)) / (13.0 * s);
    const double pool = std::exp(-(dx * dx + dy * dy));
    ground = Add(ground, Scale(Colour{0.36, 0.22, 0.62}, 0.28 * pool));
    const double sx = (x - ball.centreX) / (StandFootHalfWidth(ball) * 1.2);
    const double sy = (y - StandFootY(ball)) / (4.0 * s);
    const double shadow = sx * sx + sy * sy;
    // The factor runs from 0.45 at the foot's centre to 1.0 at the shadow's edge, so no outline
    // shows there.
    return shadow < 1.0 ? Scale(ground, 0.45 + 0.55 * shadow) : ground;
}

Colour SceneAt(const SkinLayout& layout, const Ball& ball, double x, double y) {
    Colour colour;
    // The stand must be asked before the glass, since the two overlap and the first hit wins.
    if (StandAt(ball, x, y, colour) || GlassAt(ball, x, y, colour)) {
        return colour;
    }
    // The ball is placed in canvas pixels, but the landscape functions take design units.
    const double u = x / layout.scale;
    const double v = y / layout.scale;
    const Colour halo = HaloLight(ball, x, y);
    if (v >= NearGroundTop(u)) {
        return Add(LitGround(ball, layout, x, y, GroundAt(v)), Scale(halo, 0.25));
    }
    if (v >= FarHillTop(u)) {
        return Add(FarHillAt(u, v), Scale(halo, 0.45));
    }
    if (!MoonAt(u, v, colour)) {
        colour = SkyAt(u, v);
    }
    return Add(colour, halo);
}

struct SkyContext {
    const SkinLayout* layout;
    Ball ball;
};

bool IsOpenSky(double u, double v, const void* context) {
    // The context must point to a SkyContext; the callback type carries it as a bare pointer.
    const auto& sky = *static_cast<const SkyContext*>(context);
    const double s = sky.layout->scale;
    const double dx = u * s - sky.ball.centreX;
    const double dy = v * s - sky.ball.centreY;
    const double clearance = sky.ball.radius + 7.0 * s;
    // The margins leave room for a star's arms, which reach up to two design pixels from its
    // centre.
    return v < FarHillTop(u) - 3.0 && dx * dx + dy * dy > clearance * clearance && !NearMoon(u, v);
}

}  // namespace

Ball BallOf(const SkinLayout& layout) {
    return Ball{layout.ballCentreX, layout.ballCentreY, layout.ballRadius, 1234u};
}

Canvas PaintBackground(const SkinLayout& layout) {
    const Ball ball = BallOf(layout);
    Canvas canvas(layout.screenWidth, layout.screenHeight, Colour{});
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            Colour sum;
            for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
                for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
                    // Samples sit at 1/6, 1/2 and 5/6 of the pixel on each axis, evenly spread
                    // about its centre.
                    sum = Add(sum, SceneAt(layout, ball, x + (sx + 0.5) / kSamplesPerAxis,
                                           y + (sy + 0.5) / kSamplesPerAxis));
                }
            }
            canvas.At(x, y) = Scale(sum, 1.0 / (kSamplesPerAxis * kSamplesPerAxis));
        }
    }
    const SkyContext context{&layout, ball};
    PaintStars(canvas, layout.scale, IsOpenSky, &context);
    return canvas;
}

}  // namespace tools
