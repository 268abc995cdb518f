#include "platform/core/Math.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadPerDeg = kPi / 180.0;
constexpr double kDegPerRad = 180.0 / kPi;

// sin x and cos x for |x| <= pi/4 by their Taylor series, cut where the next term is below
// 1e-17: exact to the last bits of a double, so rounding to float gives the same float anywhere.
double SinSeries(double x) {
    const double z = x * x;
    double p = -1.0 / 1307674368000.0;  // -1/15!
    p = p * z + 1.0 / 6227020800.0;     // 1/13!
    p = p * z - 1.0 / 39916800.0;
    p = p * z + 1.0 / 362880.0;
    p = p * z - 1.0 / 5040.0;
    p = p * z + 1.0 / 120.0;
    p = p * z - 1.0 / 6.0;
    return x + x * z * p;
}

double CosSeries(double x) {
    const double z = x * x;
    double p = 1.0 / 20922789888000.0;  // 1/16!
    p = p * z - 1.0 / 87178291200.0;    // -1/14!
    p = p * z + 1.0 / 479001600.0;
    p = p * z - 1.0 / 3628800.0;
    p = p * z + 1.0 / 40320.0;
    p = p * z - 1.0 / 720.0;
    p = p * z + 1.0 / 24.0;
    p = p * z - 1.0 / 2.0;
    return 1.0 + z * p;
}

// atan a in radians for 0 <= a <= 1: two halvings (atan a = 2 atan(a / (1 + sqrt(1 + a^2))))
// bring a below tan(pi/16), where the alternating series reaches 1e-17 by its twelfth term.
double AtanUnit(double a) {
    a = a / (1.0 + std::sqrt(1.0 + a * a));
    a = a / (1.0 + std::sqrt(1.0 + a * a));
    const double z = a * a;
    double p = -1.0 / 23.0;
    for (int k = 21; k >= 3; k -= 2) p = p * z + ((k / 2) % 2 == 0 ? 1.0 : -1.0) / static_cast<double>(k);
    return 4.0 * (a + a * z * p);
}

}  // namespace

float Mathf::Atan2Deg(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double ax = std::fabs(static_cast<double>(x));
    const double ay = std::fabs(static_cast<double>(y));
    double degrees;
    if (ax == 0.0 && ay == 0.0) {
        degrees = 0.0;
    } else if (std::isinf(ax) && std::isinf(ay)) {
        degrees = 45.0;
    } else if (ay <= ax) {
        degrees = AtanUnit(ay / ax) * kDegPerRad;
    } else {
        degrees = 90.0 - AtanUnit(ax / ay) * kDegPerRad;
    }
    if (std::signbit(x)) degrees = 180.0 - degrees;
    return static_cast<float>(std::signbit(y) ? -degrees : degrees);
}

Vector2 Mathf::CosSinDeg(float degrees) {
    if (!std::isfinite(degrees)) return {degrees - degrees, degrees - degrees};
    // fmod and the multiples of 90 are exact, so the reduction itself loses nothing.
    const double turn = std::fmod(static_cast<double>(degrees), 360.0);
    const double quarter = std::floor(turn / 90.0 + 0.5);
    const double x = (turn - 90.0 * quarter) * kRadPerDeg;
    const double s = SinSeries(x);
    const double c = CosSeries(x);
    switch ((static_cast<int>(quarter) % 4 + 4) % 4) {
        case 0: return {static_cast<float>(c), static_cast<float>(s)};
        case 1: return {static_cast<float>(-s), static_cast<float>(c)};
        case 2: return {static_cast<float>(-c), static_cast<float>(-s)};
        default: return {static_cast<float>(s), static_cast<float>(-c)};
    }
}
