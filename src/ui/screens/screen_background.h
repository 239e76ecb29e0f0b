#pragma once

class QWidget;

// Paints the full-screen background of the start-up screens (login, loader, card PIN): the theme's
// primary colour, darkening towards the foot, so that white dots and keys stand out.
void paintScreenBackground(QWidget* screen);
