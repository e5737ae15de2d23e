#pragma once
// The app's icons: Material Symbols SVG files (app/ui/icons/) compiled into the resources and
// drawn in one colour at whatever size and device pixel ratio they are shown at.

#include <QColor>
#include <QIcon>
#include <QString>

namespace quillory::ui {

enum class Icon {
    PdfDocument,        // picture_as_pdf: the preview toggle while the preview is hidden
    PdfDocumentFilled,  // picture_as_pdf-fill: … while it shows
    Settings,           // settings
    Folder,             // folder-fill
    FileOpen,           // file_open
    CheckCircle,        // check_circle
    Search,             // search
    DropDown,           // arrow_drop_down
    Error,              // error
    Close,              // close
    Add,                // add
    Edit,               // edit
    Upload,             // upload
    Download,           // download
    Back,               // arrow_back
    SearchOff,          // search_off
    DragHandle,         // drag_indicator
    FitPage,            // fit_screen
    OpenInFull,         // open_in_full: arrows to the upper-right and lower-left corners
    ZoomIn,             // zoom_in
};

// The number of icons; ZoomIn stays the last one.
inline constexpr int kIconCount = static_cast<int>(Icon::ZoomIn) + 1;

enum class Flip { None, Horizontal };

// The icon's SVG in the resources.
QString iconResource(Icon icon);

// `icon` in `color` (its alpha included); Flip::Horizontal gives its mirror image. The
// disabled mode draws it at 38 % of that alpha.
QIcon icon(Icon icon, const QColor& color, Flip flip = Flip::None);

}  // namespace quillory::ui
