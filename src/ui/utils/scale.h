#pragma once

#include <QMargins>
#include <QSize>

// Every size on screen goes through here, so that the whole interface can be scaled at once
// (1.0 normally; larger on terminals whose screens need it).
class Scale {
public:
    static double factor();
    static void setFactor(double factor);

    // Logical pixels scaled and rounded to whole pixels.
    static int px(double logical);
    static double exact(double logical);
    static QSize size(double width, double height);
    static QMargins margins(double left, double top, double right, double bottom);
    // A font size in pixels.
    static int fontPx(double logical) { return px(logical); }
};
