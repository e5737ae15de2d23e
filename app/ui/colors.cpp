/*
 * Gives each colour role its colour through a switch. Two helpers build opaque or translucent
 * colours from RGB values, and css turns a role's colour into style-sheet text. Some roles share a
 * value, for example FormContainer and InfoContainer, so that each one can change on its own.
 */
#include "colors.h"

namespace quillory::ui {

namespace {

// QColor::fromRgb ignores the alpha byte of a QRgb, so 0x674FA3 gives a fully opaque colour.
QColor rgb(QRgb value) {
    return QColor::fromRgb(value);
}

// The alpha is set after construction because fromRgb always yields 255.
QColor rgba(QRgb value, int alpha) {
    QColor colour = QColor::fromRgb(value);
    colour.setAlpha(alpha);
    return colour;
}

}  // namespace

QColor color(Role role) {
    switch (role) {
        case Role::Primary:
            return rgb(0x674FA3);
        case Role::PrimaryHover:
            // Follows Primary: darker(115) divides the HSV value by 1.15, so Primary's brightest
            // channel of 163 becomes about 142.
            return color(Role::Primary).darker(115);
        case Role::OnPrimary:
            return rgb(0xFFFFFF);
        case Role::PrimaryContainer:
            return rgb(0xEADDFF);
        case Role::InversePrimary:
            return rgb(0xD0BCFF);
        case Role::Surface:
            return rgb(0xFEF7FF);
        case Role::SurfaceContainer:
            return rgb(0xF3EDF7);
        case Role::SurfaceLowest:
            return rgb(0xFFFFFF);
        case Role::OnSurface:
            return rgb(0x1D1B20);
        case Role::InverseSurface:
            return rgb(0x322F35);
        case Role::InverseOnSurface:
            return rgb(0xFFFFFF);
        case Role::Divider:
            return rgb(0xE0E0E0);
        case Role::Outline:
            return rgb(0x9E9E9E);
        case Role::OutlineVariant:
            return rgb(0xBDBDBD);
        case Role::HoverOverlay:
            return rgba(0x000000, 20);  // 8 %
        case Role::Shadow:
            // An alpha of 90 out of 255 is about 35 % black.
            return rgba(0x000000, 90);
        case Role::TextStrong:
            return rgb(0x212121);
        case Role::TextSecondary:
            return rgb(0x616161);
        case Role::TextMuted:
            return rgb(0x757575);
        case Role::TextHint:
            return rgb(0x9E9E9E);
        case Role::Error:
            return rgb(0xD32F2F);
        case Role::ErrorContainer:
            return rgb(0xFFEBEE);
        case Role::Warning:
            return rgb(0xF57C00);
        case Role::Vendor:
            return rgb(0x1976D2);
        case Role::Success:
            return rgb(0x388E3C);
        case Role::SuccessContainer:
            return rgb(0xE8F5E9);
        case Role::SuccessOutline:
            return rgb(0x66BB6A);
        case Role::OnSuccessContainer:
            return rgb(0x1B5E20);
        case Role::SuccessHeading:
            return rgb(0x2E7D32);
        case Role::Caution:
            return rgb(0xFF9800);
        case Role::CautionHover:
            return rgb(0xFB8C00);
        case Role::CautionPressed:
            return rgb(0xEF6C00);
        case Role::OnCaution:
            return rgb(0xFFFFFF);
        case Role::Amber:
            return rgb(0xFFA000);
        case Role::AmberContainer:
            return rgb(0xFFF8E1);
        case Role::AmberOutline:
            return rgb(0xFFE082);
        case Role::FormContainer:
            return rgb(0xE3F2FD);
        case Role::FormOutline:
            return rgb(0x90CAF9);
        case Role::InfoContainer:
            return rgb(0xE3F2FD);
        case Role::CodeContainer:
            return rgb(0xF5F5F5);
        case Role::TileHover:
            return rgb(0xEEF2F7);
        case Role::ChipFill:
            return rgb(0xEEEEEE);
        case Role::ChipFillHover:
            return rgb(0xE0E0E0);
        case Role::ChipOutline:
            return rgb(0xBDBDBD);
        case Role::OnChip:
            return rgb(0x212121);
        case Role::Disabled:
            return rgb(0xBDBDBD);
        case Role::OnDisabled:
            return rgb(0xF5F5F5);
        case Role::PreviewBand:
            return rgb(0x424242);
        case Role::PreviewBandIcon:
            // An alpha of 178 out of 255 is about 70 % white.
            return rgba(0xFFFFFF, 178);
        case Role::PreviewBandText:
            return rgb(0xFFFFFF);
        case Role::PreviewBandHover:
            return rgba(0xFFFFFF, 30);
        case Role::PreviewBody:
            return rgb(0xEEEEEE);
        case Role::PreviewBackdrop:
            return rgb(0x9E9E9E);
        case Role::OnPreviewBackdrop:
            return rgb(0xFFFFFF);
        case Role::Paper:
            return rgb(0xFFFFFF);
        case Role::PageShadow:
            return rgba(0x000000, 22);
        case Role::GripFill:
            return rgba(0xFFFFFF, 200);
        case Role::GripIcon:
            return rgba(0x000000, 150);
        case Role::CursorInk:
            return rgb(0x212121);
        case Role::CursorHalo:
            return rgb(0xFFFFFF);
    }
    // Reached only for a value outside the enumerators, such as an int cast to Role; it returns an
    // invalid QColor. With no default case, a role added without a case triggers compiler switch
    // warnings.
    return {};
}

// Opaque colours come back as "#rrggbb". Translucent ones come back in rgba form; HoverOverlay,
// for example, gives "rgba(0, 0, 0, 20)".
QString css(Role role) {
    const QColor colour = color(role);
    if (colour.alpha() == 255) {
        return colour.name();
    }
    // The alpha as 0 … 255, which style sheets read as such.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

}  // namespace quillory::ui
