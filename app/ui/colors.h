#pragma once
// The app's colours as named roles. colors.cpp holds the only colour values in the app; screens,
// painters and style sheets ask for a role.

#include <QColor>
#include <QString>

namespace quillory::ui {

enum class Role {
    // Brand and surfaces: the light tonal palette of a deep-purple seed.
    Primary,           // filled buttons, links, the selected chip, focused fields
    PrimaryHover,      // a filled primary button under the pointer
    OnPrimary,         // text and icons on Primary
    PrimaryContainer,  // outlined primary buttons under the pointer, alternate rows
    InversePrimary,    // the app bar
    Surface,           // the window
    SurfaceContainer,  // plain push buttons
    SurfaceLowest,     // cards and text fields
    OnSurface,         // text and icons on Surface
    InverseSurface,    // the plain message bar, tooltips
    InverseOnSurface,  // text and icons on InverseSurface and on the error and success bars
    Divider,           // hairlines between areas
    Outline,           // text field frames, the dashed "more" chip
    OutlineVariant,    // the extracted text's frame
    HoverOverlay,      // laid over a tool button under the pointer
    Shadow,            // shadows under floating things; layered shadows set their own alpha
    // Text and icons in greys, strongest first.
    TextStrong,     // chip labels, extracted text, the back arrow
    TextSecondary,  // row buttons, the no-results line
    TextMuted,      // use counts, placeholders, the search field's icon
    TextHint,       // hints, empty lists, an unset save folder
    // The form's colour code and the message bars.
    Error,           // a required value is missing or unusable; the error bar
    ErrorContainer,  // behind a failed read's message
    Warning,         // an amount of zero: allowed, but worth a look
    Vendor,          // the vendor is asked for; the focus ring of a chip
    Success,         // the success bar
    SuccessContainer,
    SuccessOutline,
    OnSuccessContainer,  // the proposed file name
    SuccessHeading,      // the proposed file name's heading
    // A destructive choice (replacing the favourites).
    Caution,
    CautionHover,
    CautionPressed,
    OnCaution,
    // The save-folder row.
    Amber,  // its folder icon
    AmberContainer,
    AmberOutline,
    // Containers.
    FormContainer,  // the receipt form
    FormOutline,
    InfoContainer,  // hint cards
    CodeContainer,  // behind the extracted text
    TileHover,      // a vendor tile under the pointer
    // Candidate chips.
    ChipFill,
    ChipFillHover,
    ChipOutline,
    OnChip,
    // Filled buttons that can't be used now.
    Disabled,
    OnDisabled,
    // The receipt preview.
    PreviewBand,        // the header band
    PreviewBandIcon,    // its icons
    PreviewBandText,    // its title
    PreviewBandHover,   // laid over its buttons under the pointer
    PreviewBody,        // the panel around the page view
    PreviewBackdrop,    // behind the pages
    OnPreviewBackdrop,  // the text shown when a PDF can't be shown
    Paper,              // a page while its image renders
    PageShadow,         // under each page
    GripFill,           // the resize grips
    GripIcon,
    CursorInk,   // the zoom-in cursor
    CursorHalo,  // around the cursor's ink, so it shows on dark pages too
};

// The number of roles; CursorHalo stays the last one.
inline constexpr int kRoleCount = static_cast<int>(Role::CursorHalo) + 1;

QColor color(Role role);
// The role's colour as a style-sheet value, alpha included.
QString css(Role role);

}  // namespace quillory::ui
