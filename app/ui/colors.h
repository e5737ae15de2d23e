#pragma once
// The app's colours, derived from a deep-purple seed (light). Values follow the tonal
// palette of that seed; the form's colour code uses fixed red, orange, blue and green.

#include <QColor>

namespace quillory::ui::colors {

inline const QColor kPrimary{0x67, 0x4F, 0xA3};
inline const QColor kOnPrimary{0xFF, 0xFF, 0xFF};
inline const QColor kPrimaryContainer{0xEA, 0xDD, 0xFF};
inline const QColor kInversePrimary{0xD0, 0xBC, 0xFF};
inline const QColor kSurface{0xFE, 0xF7, 0xFF};
inline const QColor kOnSurface{0x1D, 0x1B, 0x20};

inline const QColor kRequired{0xD3, 0x2F, 0x2F};  // a required value is missing
inline const QColor kZero{0xF5, 0x7C, 0x00};      // an amount of zero, allowed
inline const QColor kVendor{0x19, 0x76, 0xD2};    // the vendor is asked for
inline const QColor kErrorBar{0xD3, 0x2F, 0x2F};
inline const QColor kSuccessBar{0x38, 0x8E, 0x3C};
inline const QColor kPlainBar{0x32, 0x2F, 0x35};

}  // namespace quillory::ui::colors
