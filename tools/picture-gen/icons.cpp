// icons.cpp -- the pointer, the lit flash icons and the locked silhouettes.
#include "icons.h"

#include <array>
#include <cmath>
#include <string_view>

namespace pathsong::art {
namespace {

// clang-format off
constexpr std::array<std::string_view, 19> kArrow{
    "W.................",
    "WW................",
    "WWW...............",
    "WWWW..............",
    "WWGWW.............",
    "WWGGWW............",
    "WWGGGWW...........",
    "WWGGGGWW..........",
    "WWGGGGGWW.........",
    "WWGGGGGGWW........",
    "WWGGGGGGGWW.......",
    "WWGGGGGWWWWW......",
    "WWGGWGGW..........",
    "WWGWWWGGW.........",
    "WWW..WGGW.........",
    "WW....WGGW........",
    "......WGGW........",
    ".......WWW........",
    "..................",
};

// A 9 by 11 sprite. Its '.' cells have no entry in kPadlockInk, whereas kArrowInk gives '.' a
// colour because the pointer's box has to be opaque.
constexpr std::array<std::string_view, 11> kPadlock{
    "..SSSSS..",
    ".SS...SS.",
    ".S.....S.",
    ".S.....S.",
    "KKKKKKKKK",
    "KGGGGGGGK",
    "KGGGKGGGK",
    "KGGKKKGGK",
    "KGGGKGGGK",
    "KGGGGGGGK",
    "KKKKKKKKK",
};
// clang-format on

constexpr std::array<Ink, 3> kArrowInk{{{'W', white}, {'G', silver}, {'.', black}}};
constexpr std::array<Ink, 3> kPadlockInk{{{'S', silver}, {'K', black}, {'G', gold}}};

constexpr double kPi = 3.14159265358979323846;

// Compares squared distances, so no root is needed. A point exactly on the radius counts as
// inside.
bool disc(double u, double v, double cu, double cv, double radius) {
  return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= radius * radius;
}

// Point in polygon by the even-odd rule.
template <std::size_t N>
bool inPolygon(double u, double v, const std::array<std::array<double, 2>, N>& points) {
  bool inside = false;
  // j trails i by one and starts at the last point, so the edge that closes the polygon is tested
  // as well.
  for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
    const auto& a = points[i];
    const auto& b = points[j];
    // Counts the edges that a ray towards larger u crosses. The first test lets an edge through
    // only if its ends lie on different sides of v, so a horizontal edge is skipped and the
    // division by b[1] - a[1] never meets zero. Using the same strict comparison for both ends
    // also keeps a shared vertex from being counted twice when the outline passes through it.
    if ((a[1] > v) != (b[1] > v) && u < (b[0] - a[0]) * (v - a[1]) / (b[1] - a[1]) + a[0]) {
      inside = !inside;
    }
  }
  return inside;
}

std::array<std::array<double, 2>, 10> starPoints() {
  std::array<std::array<double, 2>, 10> points{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Even points are the tips and odd points the notches between them, 36 degrees apart, starting
    // straight up because v grows downwards.
    const double radius = i % 2 == 0 ? 1.0 : 0.42;
    const double angle = -kPi / 2 + static_cast<double>(i) * kPi / 5;
    // The 0.08 centres the star by height: the top tip moves from -1.0 to -0.92 and the two lowest
    // tips from about 0.81 to 0.89.
    points[i] = {radius * std::cos(angle), radius * std::sin(angle) + 0.08};
  }
  return points;
}

bool star(double u, double v) {
  return inPolygon(u, v, starPoints());
}

bool heart(double u, double v) {
  // The classic implicit heart, turned upright and fitted to the square.
  const double x = u * 1.25;
  // The curve is defined with y upwards, hence the minus sign. At the middle of the square x is 0
  // and y is 0.3, so a is -0.91 and its cube is negative, which is inside.
  const double y = -v * 1.25 + 0.3;
  const double a = x * x + y * y - 1.0;
  return a * a * a - x * x * y * y * y <= 0.0;
}

// A pair of quavers joined by a beam.
bool note(double u, double v) {
  const auto head = [&](double cu, double cv) {
    // Dividing by the half-axes 0.36 and 0.26 turns the oval head into a unit circle, so the test
    // below can compare with 1.0.
    const double du = (u - cu) / 0.36;
    const double dv = (v - cv) / 0.26;
    // Note heads lean a little, as engraved ones do.
    const double ru = du * 0.94 + dv * 0.34;
    const double rv = dv * 0.94 - du * 0.34;
    return ru * ru + rv * rv <= 1.0;
  };
  // Each stem ends on the right flank of its head: the left head reaches -0.36 + 0.36 = 0.0 and
  // the right one 0.54 + 0.36 = 0.9, the right edges of the two stems. Move a head and its stem
  // together.
  const bool stems = (u > -0.12 && u < 0.0 && v > -0.78 && v < 0.55) ||
                     (u > 0.78 && u < 0.9 && v > -0.92 && v < 0.4);
  // The beam climbs to the right: its top is -0.78 at u = -0.12 and about -0.92 at u = 0.9, which
  // matches the tops of both stems.
  const double beamTop = -0.78 - (u + 0.12) * 0.14;
  const bool beam = u > -0.12 && u < 0.9 && v > beamTop && v < beamTop + 0.26;
  return head(-0.36, 0.58) || head(0.54, 0.43) || stems || beam;
}

bool silhouette(Silhouette s, double u, double v) {
  switch (s) {
    case Silhouette::moon:
      // A disc with a smaller one bitten out of its upper right leaves the crescent.
      return disc(u, v, 0, 0, 0.85) && !disc(u, v, 0.42, -0.2, 0.7);
    case Silhouette::diamond:
      return std::abs(u) * 1.15 + std::abs(v) <= 0.95;
    case Silhouette::drop:
      // The triangle's half-width grows from 0 at v = -0.95 to 1.27 * 0.47, about 0.6, at v =
      // 0.32. That is the disc's radius at its widest row, so the sides join without a step.
      return disc(u, v, 0, 0.32, 0.6) || (v < 0.32 && v > -0.95 && std::abs(u) < (v + 0.95) * 0.47);
    case Silhouette::clover:
      return disc(u, v, 0, -0.45, 0.4) || disc(u, v, -0.42, 0.05, 0.4) ||
             disc(u, v, 0.42, 0.05, 0.4) || (std::abs(u) < 0.09 && v > 0 && v < 0.95);
    case Silhouette::bolt:
      return inPolygon(u, v,
                       std::array<std::array<double, 2>, 6>{{{0.2, -0.95},
                                                             {-0.55, 0.12},
                                                             {-0.02, 0.12},
                                                             {-0.25, 0.95},
                                                             {0.6, -0.18},
                                                             {0.05, -0.18}}});
    case Silhouette::ring:
      return disc(u, v, 0, 0, 0.85) && !disc(u, v, 0, 0, 0.5);
  }
  // Reached only by a value that is none of the enumerators; nothing is then inside the shape.
  return false;
}

bool emblem(Emblem e, double u, double v) {
  switch (e) {
    case Emblem::note:
      return note(u, v);
    case Emblem::star:
      return star(u, v);
    case Emblem::heart:
      return heart(u, v);
  }
  return false;
}

std::uint8_t emblemColour(Emblem e) {
  switch (e) {
    case Emblem::note:
      return violet;
    case Emblem::star:
      return orange;
    case Emblem::heart:
      return red;
  }
  return black;
}

// The emblem's square: as large as the face allows, keeping a rim of glow around it.
Rect emblemSquare(Rect r, double share) {
  // The cast rounds down. A 40 by 50 icon at (161, 115) with share 0.78 gives 31.2, so side 31,
  // and the square runs from (165, 124) to (195, 154).
  const int side = static_cast<int>(std::min(r.width(), r.height()) * share);
  const int x = r.x1 + (r.width() - side) / 2;
  const int y = r.y1 + (r.height() - side) / 2;
  return {x, y, x + side - 1, y + side - 1};
}

// A glow that is brightest in the middle and falls off to gold at the rim.
void glowFace(Canvas& canvas, Rect r) {
  constexpr std::array<std::uint8_t, 3> kGlow{white, cream, gold};
  const double cx = (r.x1 + r.x2) / 2.0;
  const double cy = (r.y1 + r.y2) / 2.0;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      const double du = (x - cx) / (r.width() / 2.0);
      const double dv = (y - cy) / (r.height() / 2.0);
      // Dividing by the root of 2 brings t close to 1 in the corners, whatever the proportions of
      // the face.
      const double t = std::sqrt(du * du + dv * dv) / std::sqrt(2.0);
      // Maps t to a place on the ramp from 0 (white) through 1 (cream) to 2 (gold). Up to t = 0.13
      // the face is plain white, at about 0.47 it is cream, and from 0.8 outwards it is gold.
      const double position = std::clamp(t * 1.5 - 0.2, 0.0, 1.0) * 2.0;
      // Capped at 1 so that lower + 1 stays inside the three colours: position 2.0 gives lower 1
      // and a remainder of 1.0.
      const auto lower = std::min<std::size_t>(static_cast<std::size_t>(position), 1);
      const bool up = position - static_cast<double>(lower) > ditherThreshold(x, y);
      canvas.set(x, y, kGlow[lower + (up ? 1 : 0)]);
    }
  }
  // Comes after the loop, which would otherwise paint over the edge.
  bevel(canvas, r, white, orange, 1);
}

}  // namespace

void pointerArrow(Canvas& canvas, int x, int y) {
  sprite(canvas, x, y, kArrow, kArrowInk);
}

void litIcon(Canvas& canvas, Rect r, Emblem e) {
  glowFace(canvas, r);
  const Rect square = emblemSquare(r, 0.78);
  // A dark rim one pixel wide makes the emblem crisp against the glow.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const Rect moved{square.x1 + dx, square.y1 + dy, square.x2 + dx, square.y2 + dy};
      // Nine copies shifted by up to one pixel add up to a thickened emblem. The coloured one must
      // follow them, since it leaves only their outer rim showing.
      shape(canvas, moved, night, [e](double u, double v) { return emblem(e, u, v); });
    }
  }
  shape(canvas, square, emblemColour(e), [e](double u, double v) { return emblem(e, u, v); });
}

void lockedIcon(Canvas& canvas, Rect r, Silhouette s) {
  const Rect square = emblemSquare(r, 0.62);
  // A shadow two pixels down and to the right, drawn first so that the grey shape covers most of
  // it.
  shape(canvas, {square.x1 + 2, square.y1 + 2, square.x2 + 2, square.y2 + 2}, night,
        [s](double u, double v) { return silhouette(s, u, v); });
  shape(canvas, square, ash, [s](double u, double v) { return silhouette(s, u, v); });
  // Drawn last, over the silhouette. The 9 by 11 padlock leaves 8 columns free to its right and 6
  // rows below it within `r`.
  sprite(canvas, r.x2 - 16, r.y2 - 16, kPadlock, kPadlockInk);
}

}  // namespace pathsong::art
