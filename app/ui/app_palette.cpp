/*
 * Maps Qt's palette roles onto the app's colour roles, so widgets without a style sheet of their
 * own follow the theme.
 */
#include "app_palette.h"

#include "colors.h"

namespace quillory::ui {

// Starts from a default QPalette, so roles not set here keep Qt's colours. setColor without a
// group sets the colour for every colour group.
QPalette applicationPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, color(Role::Surface));
    palette.setColor(QPalette::WindowText, color(Role::OnSurface));
    palette.setColor(QPalette::Base, color(Role::SurfaceLowest));
    palette.setColor(QPalette::AlternateBase, color(Role::PrimaryContainer));
    palette.setColor(QPalette::Text, color(Role::OnSurface));
    palette.setColor(QPalette::Button, color(Role::SurfaceContainer));
    // Button text uses the primary colour rather than the surface text colour, so plain buttons
    // read as actions.
    palette.setColor(QPalette::ButtonText, color(Role::Primary));
    palette.setColor(QPalette::Highlight, color(Role::Primary));
    palette.setColor(QPalette::HighlightedText, color(Role::OnPrimary));
    palette.setColor(QPalette::Link, color(Role::Primary));
    palette.setColor(QPalette::ToolTipBase, color(Role::InverseSurface));
    palette.setColor(QPalette::ToolTipText, color(Role::InverseOnSurface));
    palette.setColor(QPalette::PlaceholderText, color(Role::TextMuted));
    return palette;
}

}  // namespace quillory::ui
