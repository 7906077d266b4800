#pragma once
// The pictures of the main window and its choosers, drawn in code: picture buttons with a glyph
// and a caption, toolbar icons, the navigation buttons and the logo.
#include "mainwindow/image_list.h"

#include <QString>
#include <vector>

namespace mainwindow {

enum class Glyph {
    None,
    Partners,
    Book,
    Purchase,
    StockIn,
    StockOut,
    Sale,
    Stock,
    SalesReturn,
    PurchaseReturn,
    Surplus,
    Loss,
    Transfer,
    Cash,
    CashIn,
    CashOut,
    Ledger,
    Query,
    Report,
    Chart,
    Profit,
    Project,
    Price,
    Table,
    Accept,
    Quit
};

struct ButtonLook {
    QString caption;
    Glyph glyph = Glyph::None;
    bool button = true; // false: a picture that does not light up
};

// Two pictures per element, in element order: at rest, then lit. An element without a look leaves an
// empty pair so that element i still owns pictures 2i+1 and 2i+2.
ImageList drawButtonImages(const std::vector<ButtonLook>& looks, int width = 96, int height = 74);
// The navigation buttons: wider, caption beside the glyph.
ImageList drawNavigationImages(const std::vector<ButtonLook>& looks);
QPixmap drawToolIcon(Glyph g, int size = 24);
QPixmap drawChooserPicture(const QString& formName);
QPixmap drawLogo();
QPixmap drawMarker();

} // namespace mainwindow
